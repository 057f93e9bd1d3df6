#pragma once

// Timing in fresh processes: a benchmark program runs itself again as a child
// (`--fresh-child MODE DIR COUNT`) so that memory, caches and the allocator
// start as they do when a user starts the editor.

#ifdef __linux__

#include "bench/plainbuffer.h"
#include "bench/timing.h"
#include "gamefiles/gamepaths.h"
#include "gamefiles/mapstatics.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

// The files a load of `dir`'s "map0.mul" reads: the map, the four picture
// files and, where there are any, the map's statics.
struct LoadFiles {
    explicit LoadFiles(const std::filesystem::path& dir) : map(dir / "map0.mul")
    {
        all = {map, dir / kArtIdxFile, dir / kArtFile, dir / kTexIdxFile, dir / kTexMapsFile};
        for (const std::string& name : {staticsIndexName(0), staticsDataName(0)})
            if (std::filesystem::exists(dir / name))
                all.push_back(dir / name);
    }
    double mebibytes() const
    {
        std::uintmax_t sum = 0;
        for (const auto& f : all)
            sum += std::filesystem::file_size(f);
        return static_cast<double>(sum) / (1024.0 * 1024.0);
    }
    std::filesystem::path map;
    std::vector<std::filesystem::path> all;
};

// What a fresh process holds: resident bytes now (not the peak).
inline double residentMiB()
{
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f || std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
        std::abort();
    std::fclose(f);
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

// The floor of a load at the editor's start: each file read with read() into
// memory fresh from the system, as the smallest program would, of the page
// kind the program's own buffers ask for (bench/plainbuffer.h).
inline void readIntoFreshMemory(const std::vector<std::filesystem::path>& files)
{
    for (const auto& path : files) {
        const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
        const PlainBuffer buffer(size);
        auto* bytes = reinterpret_cast<char*>(buffer.data());
        const int fd = ::open(path.c_str(), O_RDONLY);
        std::size_t done = 0;
        while (fd >= 0 && done < size) {
            const ssize_t n = ::read(fd, bytes + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        if (fd < 0 || done != size)
            std::abort();
        benchmark::DoNotOptimize(bytes[size - 1]);
        ::close(fd);
    }
}

// The figures a fresh process of this program prints for `mode` ("read" or
// "load") on the game folder `dir`, with `loads` loads.
inline std::vector<double> freshRun(const char* mode, const std::filesystem::path& dir,
                                    int loads = 1)
{
    static const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command =
        "'" + self + "' --fresh-child " + mode + " '" + dir.string() + "' " + std::to_string(loads);
    std::FILE* child = ::popen(command.c_str(), "r");
    if (!child)
        std::abort();
    std::vector<double> figures;
    double v = 0;
    while (std::fscanf(child, "%lf", &v) == 1)
        figures.push_back(v);
    if (::pclose(child) != 0 || figures.empty())
        std::abort();
    return figures;
}

// Times, in fresh processes of this program, the smallest program reading
// the load's files of `dir` into fresh memory ("read") and three loads in a
// row ("load"), and reports each load against it and what the process held
// after the three against the files' size.
inline void runFreshLoads(benchmark::State& state, const std::filesystem::path& dir)
{
    double floorMs = 0, first = 0, second = 0, third = 0, resident = 0;
    for (auto _ : state) {
        floorMs += freshRun("read", dir).front();
        const std::vector<double> load = freshRun("load", dir, 3);
        first += load.at(0);
        second += load.at(1);
        third += load.at(2);
        resident += load.at(3);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["fresh_read_ms"] = floorMs / n;
    state.counters["first_load_ms"] = first / n;
    state.counters["first_over_fresh_read"] = first / floorMs;
    state.counters["second_over_fresh_read"] = second / floorMs;
    state.counters["third_over_fresh_read"] = third / floorMs;
    state.counters["files_MiB"] = LoadFiles(dir).mebibytes();
    state.counters["resident_after_3_loads_MiB"] = resident / n;
}

#endif
