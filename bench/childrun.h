#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

// A program run to its end in a child process, as a shell runs it: its time
// from start to exit and its peak memory (resident set), for benchmarks of
// whole commands.
struct ChildRun {
    double seconds = 0;
    double peakMiB = 0;
};

// Runs `program` with `arguments`, standard output to `output` (standard
// error to /dev/null); aborts unless it exits with 0.
inline ChildRun runChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                         const std::filesystem::path& output = "/dev/null")
{
    ChildRun run;
#ifndef _WIN32
    std::vector<char*> argv;
    std::string name = program.string();
    argv.push_back(name.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open("/dev/null", O_WRONLY);
        if (out < 0 || err < 0 || ::dup2(out, 1) < 0 || ::dup2(err, 2) < 0)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        std::abort();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
#else
    (void)program;
    (void)arguments;
    (void)output;
    std::abort();
#endif
    return run;
}

// The command-line program beside the benchmark (both live in build/bin), or
// the one $GLEBE_PROGRAM names, so that another build can be measured with
// the same benchmark.
inline std::filesystem::path glebeProgram()
{
    if (const char* named = std::getenv("GLEBE_PROGRAM"))
        return named;
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "glebe";
}
