#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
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
// error to /dev/null); aborts unless it exits with 0. The program runs under
// /usr/bin/time, which reports its peak memory: a child forked from this
// process would count the benchmark's own memory as its peak.
inline ChildRun runChild(const std::filesystem::path& program,
                         const std::vector<std::string>& arguments,
                         const std::filesystem::path& output = "/dev/null")
{
    ChildRun run;
#ifndef _WIN32
    char peakFile[] = "/tmp/childrun-XXXXXX";
    const int peakFd = ::mkstemp(peakFile);
    if (peakFd < 0)
        std::abort();
    ::close(peakFd);
    std::vector<std::string> words{"/usr/bin/time", "-f", "%M", "-o", peakFile, program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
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
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        std::abort();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::ifstream peak(peakFile);
    double kib = 0;
    if (!(peak >> kib))
        std::abort();
    run.peakMiB = kib / 1024.0;
    std::filesystem::remove(peakFile);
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
