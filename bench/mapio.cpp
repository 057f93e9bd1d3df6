// Loading and saving a full-size map against the plain file operations they
// are built on: a whole-file fread and a file copy (plain, and flushed to disk
// as the save is). The *Ratio benchmarks time
// both sides in the same iteration and report map time / plain time.

#include "bench/freshprocess.h"
#include "bench/plainbuffer.h"
#include "bench/timing.h"
#include "document/mapdocument.h"
#include "gamefiles/bigbuffer.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/mapstatics.h"
#include "gamefiles/mapvariant.h"
#include "gamefiles/tileart.h"
#include "sampleworld/samplestatics.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/tempdir.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

constexpr std::uintmax_t kMapBytes = 89915392; // 7168 x 4096

// A folder with a full-size "map0.mul" of varied content, made once per run.
class MapFolder
{
public:
    MapFolder()
    {
        std::vector<std::uint8_t> bytes(kMapBytes);
        std::mt19937 gen(1);
        for (std::size_t i = 0; i < bytes.size(); i += 4) {
            const std::uint32_t v = gen();
            for (std::size_t k = 0; k < 4 && i + k < bytes.size(); ++k)
                bytes[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
        }
        dir_.write("map0.mul", bytes);
    }
    fs::path map() const { return dir_ / "map0.mul"; }
    fs::path target() const { return dir_ / "saved" / "map0.mul"; }
    fs::path copyTarget() const { return dir_ / "copied" / "map0.mul"; }

private:
    TempDir dir_;
};

const MapFolder& folder()
{
    static MapFolder f;
    fs::create_directories(f.target().parent_path());
    fs::create_directories(f.copyTarget().parent_path());
    return f;
}

// The map read as a plain program reads it: one fread into a buffer of the
// page kind the map's own buffer has, left uninitialised (bench/plainbuffer.h).
void plainRead(const fs::path& path)
{
    const PlainBuffer bytes(static_cast<std::size_t>(fs::file_size(path)));
    readPlainly(path, bytes);
    benchmark::DoNotOptimize(bytes.data());
}

void plainCopy(const fs::path& from, const fs::path& to)
{
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
}

void BM_LoadMapImage(benchmark::State& state)
{
    const auto& f = folder();
    for (auto _ : state)
        benchmark::DoNotOptimize(MapImage::load(f.map()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMapBytes));
}

void BM_PlainRead(benchmark::State& state)
{
    const auto& f = folder();
    for (auto _ : state)
        plainRead(f.map());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMapBytes));
}

void BM_SaveMapImage(benchmark::State& state)
{
    const auto& f = folder();
    const MapImage image = MapImage::load(f.map());
    for (auto _ : state)
        image.save(f.target());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMapBytes));
}

void BM_PlainCopy(benchmark::State& state)
{
    const auto& f = folder();
    for (auto _ : state)
        plainCopy(f.map(), f.copyTarget());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMapBytes));
}

void BM_FlushedCopy(benchmark::State& state)
{
    const auto& f = folder();
    for (auto _ : state)
        flushedCopy(f.map(), f.copyTarget());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMapBytes));
}

void BM_LoadRatio(benchmark::State& state)
{
    const auto& f = folder();
    double load = 0, plain = 0;
    for (auto _ : state) {
        load += secondsOf([&] { benchmark::DoNotOptimize(MapImage::load(f.map())); });
        plain += secondsOf([&] { plainRead(f.map()); });
    }
    state.counters["load_over_fread"] = load / plain;
}

// The sample world's game directory with its biggest map beside the four
// picture files, made once per run.
class GameFolder
{
public:
    GameFolder()
    {
        writeGameDirectory(dir_.path());
        const fs::path map = writeMap(dir_ / "map0.mul", kMapVariants[0]);
        // The map's statics, which a load reads with it.
        sampleworld::writeSampleStatics(dir_.path(), 0, kMapVariants[0],
                                        MapImage::load(map).bytes());
    }
    const fs::path& dir() const { return dir_.path(); }
    // The map and the four picture files (not the statics), what
    // loadWithPictures reads.
    std::vector<fs::path> files() const
    {
        const std::vector<fs::path> all = LoadFiles(dir_.path()).all;
        return {all.begin(), all.begin() + 5};
    }

private:
    TempDir dir_;
};

// Reads every file into one buffer that outlives the run: the cost of the
// reading alone, with no fresh memory to touch after the first round.
void readIntoReusedBuffer(const std::vector<fs::path>& files, std::vector<std::uint8_t>& buffer)
{
    for (const auto& path : files) {
        const auto size = static_cast<std::size_t>(fs::file_size(path));
        if (buffer.size() < size)
            buffer.resize(size);
        std::FILE* f = std::fopen(path.string().c_str(), "rb");
        if (!f || std::fread(buffer.data(), 1, size, f) != size)
            std::abort();
        std::fclose(f);
    }
}

void loadWithPictures(const GameFolder& game)
{
    benchmark::DoNotOptimize(MapImage::load(game.dir() / "map0.mul"));
    benchmark::DoNotOptimize(TileArt::load(game.dir()));
}

// Loading the biggest map and the picture files as the editor does, against
// reading the same files into a reused buffer. Both sides are warmed once
// first, as the reused buffer is; the first load (fresh memory, as at the
// editor's start) is reported on its own.
void BM_LoadWithPicturesRatio(benchmark::State& state)
{
    static const GameFolder game;
    std::vector<std::uint8_t> buffer;
    readIntoReusedBuffer(game.files(), buffer);
    state.counters["first_load_ms"] = 1000 * secondsOf([&] { loadWithPictures(game); });
    double load = 0, plain = 0;
    for (auto _ : state) {
        load += secondsOf([&] { loadWithPictures(game); });
        plain += secondsOf([&] { readIntoReusedBuffer(game.files(), buffer); });
    }
    state.counters["load_ms"] = 1000 * load / static_cast<double>(state.iterations());
    state.counters["reused_read_ms"] = 1000 * plain / static_cast<double>(state.iterations());
    state.counters["load_over_reused_read"] = load / plain;
}

#ifdef __linux__
// Runs in a child process made by freshRun: prints one line of figures.
// "read": milliseconds of readIntoFreshMemory. "load N": milliseconds of each
// of N editor loads in a row (each read while the previous map is held, as
// the editor does), then the resident MiB after the last one.
int runFreshChild(char** argv)
{
    const fs::path dir = argv[3];
    const LoadFiles files(dir);
    if (std::strcmp(argv[2], "read") == 0) {
        std::printf("%f\n", 1000 * secondsOf([&] { readIntoFreshMemory(files.all); }));
        return 0;
    }
    const std::vector<fs::path> staticsFiles{dir / staticsIndexName(0), dir / staticsDataName(0)};
    if (std::strcmp(argv[2], "readstatics") == 0) {
        std::printf("%f\n", 1000 * secondsOf([&] { readIntoFreshMemory(staticsFiles); }));
        return 0;
    }
    if (std::strcmp(argv[2], "statics") == 0) {
        const double before = residentMiB();
        std::optional<std::string> problem;
        MapStatics statics;
        const double ms = 1000 * secondsOf([&] {
                              statics = MapStatics::read(staticsFiles[0], staticsFiles[1],
                                                         kMapVariants[0].width / 8,
                                                         kMapVariants[0].blockHeight, problem);
                          });
        if (problem || statics.empty())
            return 1;
        std::printf("%f %f\n", ms, residentMiB() - before);
        return 0;
    }
    if (std::strcmp(argv[2], "bigbuffer") == 0) {
        std::printf("%f\n", 1000 * secondsOf([&] {
                                benchmark::DoNotOptimize(readWholeGameFile(files.map).data());
                            }));
        return 0;
    }
    if (std::strcmp(argv[2], "plainbuffer") == 0) {
        // What any program gets from malloc: 4 KiB pages, no request.
        std::printf("%f\n", 1000 * secondsOf([&] {
                                const auto size =
                                    static_cast<std::size_t>(fs::file_size(files.map));
                                auto* bytes = static_cast<std::uint8_t*>(std::malloc(size));
                                std::FILE* f = std::fopen(files.map.c_str(), "rb");
                                if (!bytes || !f || std::fread(bytes, 1, size, f) != size)
                                    std::abort();
                                std::fclose(f);
                                benchmark::DoNotOptimize(bytes[size - 1]);
                                std::free(bytes);
                            }));
        return 0;
    }
    const int loads = std::atoi(argv[4]);
    MapDocument document;
    for (int i = 0; i < loads; ++i)
        std::printf("%f ", 1000 * secondsOf([&] { document.load(files.map, dir); }));
    std::printf("%f\n", residentMiB());
    return 0;
}

// The editor's Load (map, pictures and statics) in a fresh process, its
// first, second and third load, against the smallest program that reads the
// same files into fresh memory in a fresh process, and what the process holds
// after three loads against the files' size.
void BM_FreshLoadRatio(benchmark::State& state)
{
    static const GameFolder game;
    runFreshLoads(state, game.dir());
}
#endif

#ifdef __linux__
// A whole map read into the program's buffer for game files in a fresh
// process, against the same read into a plain malloc buffer: 30 runs of each,
// taking turns, so that what the system's memory looks like changes under
// both alike. The median and the slowest run of each side.
void BM_FreshBufferTail(benchmark::State& state)
{
    const fs::path dir = folder().map().parent_path();
    const auto medianAndMax = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return std::pair(v[v.size() / 2], v.back());
    };
    for (auto _ : state) {
        std::vector<double> big, plain;
        for (int run = 0; run < 30; ++run) {
            big.push_back(freshRun("bigbuffer", dir).front());
            plain.push_back(freshRun("plainbuffer", dir).front());
        }
        const auto [bigMedian, bigMax] = medianAndMax(big);
        const auto [plainMedian, plainMax] = medianAndMax(plain);
        state.counters["big_median_ms"] = bigMedian;
        state.counters["big_max_ms"] = bigMax;
        state.counters["plain_median_ms"] = plainMedian;
        state.counters["plain_max_ms"] = plainMax;
        state.counters["median_over_plain"] = bigMedian / plainMedian;
        state.counters["max_over_plain"] = bigMax / plainMax;
    }
}

// Reading the statics of the biggest map in a fresh process against reading
// their two files into fresh memory, and what the read statics hold against
// the files' size.
void BM_FreshStaticsRatio(benchmark::State& state)
{
    static const GameFolder game;
    const double filesMiB = static_cast<double>(fs::file_size(game.dir() / staticsIndexName(0)) +
                                                fs::file_size(game.dir() / staticsDataName(0))) /
                            (1024.0 * 1024.0);
    double floorMs = 0, readMs = 0, held = 0;
    for (auto _ : state) {
        floorMs += freshRun("readstatics", game.dir()).front();
        const std::vector<double> read = freshRun("statics", game.dir());
        readMs += read.at(0);
        held += read.at(1);
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["fresh_read_ms"] = floorMs / n;
    state.counters["statics_ms"] = readMs / n;
    state.counters["statics_over_fresh_read"] = readMs / floorMs;
    state.counters["files_MiB"] = filesMiB;
    state.counters["held_MiB"] = held / n;
}
#endif

void BM_SaveRatio(benchmark::State& state)
{
    const auto& f = folder();
    const MapImage image = MapImage::load(f.map());
    double save = 0, copy = 0, flushed = 0;
    for (auto _ : state) {
        save += secondsOf([&] { image.save(f.target()); });
        copy += secondsOf([&] { plainCopy(f.map(), f.copyTarget()); });
        flushed += secondsOf([&] { flushedCopy(f.map(), f.copyTarget()); });
    }
    state.counters["save_over_copy"] = save / copy;
    state.counters["save_over_flushed_copy"] = save / flushed;
}

} // namespace

BENCHMARK(BM_LoadMapImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMapImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlushedCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadRatio)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadWithPicturesRatio)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_SaveRatio)->Unit(benchmark::kMillisecond)->Iterations(10);
#ifdef __linux__
BENCHMARK(BM_FreshLoadRatio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FreshStaticsRatio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FreshBufferTail)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

int main(int argc, char** argv)
{
#ifdef __linux__
    if (argc > 4 && std::strcmp(argv[1], "--fresh-child") == 0)
        return runFreshChild(argv);
#endif
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
