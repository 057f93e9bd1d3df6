#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

// Seconds the action takes, for benchmarks that time two sides in one run.
inline double secondsOf(auto&& action)
{
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A copy that is on disk when it returns, as a save or a new map file is:
// the fair baseline for a flushed write (a plain copy leaves its pages to be
// written later).
inline void flushedCopy(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
#ifndef _WIN32
    const int fd = ::open(to.c_str(), O_RDONLY);
    if (fd < 0 || ::fsync(fd) != 0)
        std::abort();
    ::close(fd);
#endif
}
