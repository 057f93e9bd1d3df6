#pragma once

// Runs the built command-line program from the tests, through the shell.

#include "tests/support/tempdir.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <pty.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

inline std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// The first line of standard error `err` that does not start with
// "glebe: " (another library's own line), or empty when there is none.
inline std::string foreignLine(const std::string& err)
{
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("glebe: "))
            return line.empty() ? "(an empty line)" : line;
    return {};
}

// Runs "glebe ARGS" with its output in files of `dir`. `prefix` is shell text
// put before the program (a limit, a change of user); `timeout` stops a run
// that hangs (exit code 124 then); `program` is the built program or a copy
// of it.
inline RunResult glebe(const TempDir& dir, const std::string& args, const std::string& prefix = "",
                       int timeout = 120, const std::filesystem::path& program = GLEBE_CLI)
{
    const std::filesystem::path out = dir / "stdout.txt";
    const std::filesystem::path err = dir / "stderr.txt";
    const std::string command = prefix + " timeout " + std::to_string(timeout) + " " +
                                quoted(program) + " " + args + " >" + quoted(out) + " 2>" +
                                quoted(err);
    const int status = std::system(command.c_str());
    RunResult result;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto text = [](const std::filesystem::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    result.out = text(out);
    result.err = text(err);
    return result;
}

// Runs "glebe ARGS" with standard error on a pseudo-terminal, as a user in a
// terminal sees it; standard output goes to a file of `dir`, or to the
// terminal as well with `outputOnTerminal`. The terminal is raw, so `err`
// holds the program's bytes as written.
inline RunResult glebeOnTerminal(const TempDir& dir, const std::string& args,
                                 bool outputOnTerminal = false)
{
    RunResult result;
    termios raw{};
    cfmakeraw(&raw);
    int terminal = -1;
    int programSide = -1;
    if (openpty(&terminal, &programSide, nullptr, &raw, nullptr) != 0)
        return result;
    const std::string command = "timeout 120 '" + std::string(GLEBE_CLI) + "' " + args +
                                (outputOnTerminal ? "" : " >" + quoted(dir / "stdout.txt"));
    const pid_t child = fork();
    if (child == 0) {
        dup2(programSide, STDERR_FILENO);
        if (outputOnTerminal)
            dup2(programSide, STDOUT_FILENO);
        close(programSide);
        close(terminal);
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(programSide);
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n > 0)
            result.err.append(buffer, static_cast<std::size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            break; // the program's side is closed
    }
    close(terminal);
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}
