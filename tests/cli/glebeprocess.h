#pragma once

// Runs the built command-line program from the tests, through the shell.

#include "tests/support/tempdir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

inline std::string quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs "glebe ARGS" with its output in files of `dir`. `prefix` is shell text
// put before the program (a limit, a change of user); `timeout` stops a run
// that hangs (exit code 124 then).
inline RunResult glebe(const TempDir& dir, const std::string& args, const std::string& prefix = "",
                       int timeout = 120)
{
    const std::filesystem::path out = dir / "stdout.txt";
    const std::filesystem::path err = dir / "stderr.txt";
    const std::string command = prefix + " timeout " + std::to_string(timeout) + " '" + GLEBE_CLI +
                                "' " + args + " >" + quoted(out) + " 2>" + quoted(err);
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
