// The map tools against a plain copy of the same file flushed to disk, timed
// in the same iteration: the enlargement of a 6144 x 4096 map, a full-map
// copy of 6144 x 4096 cells into a 7168 x 4096 map, and the overview pixels of
// the biggest map. The *Ratio counters are tool time / plain time.

#include "gamefiles/mapimage.h"
#include "gamefiles/mapvariant.h"
#include "tests/support/tempdir.h"
#include "tools/mapcopy.h"
#include "tools/mapextend.h"
#include "tools/mapoverview.h"
#include "bench/timing.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <vector>


namespace fs = std::filesystem;

namespace
{

constexpr std::uintmax_t kFeluccaBytes = 77070336;  // 6144 x 4096
constexpr std::uintmax_t kLargestBytes = 89915392; // 7168 x 4096

std::vector<std::uint8_t> randomBytes(std::size_t size, unsigned seed)
{
    std::vector<std::uint8_t> bytes(size);
    std::mt19937 gen(seed);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t v = gen();
        for (std::size_t k = 0; k < 4 && i + k < bytes.size(); ++k)
            bytes[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    return bytes;
}

// A folder with a full 6144 x 4096 and a full 7168 x 4096 map, made once.
class MapFolder
{
public:
    MapFolder()
    {
        dir_.write("src/map0.mul", randomBytes(kFeluccaBytes, 1));
        dir_.write("dst/map1.mul", randomBytes(kLargestBytes, 2));
        fs::create_directories(dir_ / "out");
    }
    fs::path felucca() const { return dir_ / "src" / "map0.mul"; }
    fs::path largest() const { return dir_ / "dst" / "map1.mul"; }
    fs::path enlarged() const { return dir_ / "out" / "map0.mul"; }
    fs::path plainCopy() const { return dir_ / "out" / "copy.mul"; }

private:
    TempDir dir_;
};

const MapFolder& folder()
{
    static MapFolder f;
    return f;
}

EnlargeDisplay quietDisplay()
{
    return EnlargeDisplay{[](int) {}, [](int) {}, [](const std::string&) {}, [] {}};
}

void BM_EnlargeRatio(benchmark::State& state)
{
    const auto& f = folder();
    double tool = 0, plain = 0;
    for (auto _ : state) {
        tool += secondsOf([&] { enlargeMap(f.felucca(), "6144x4096", f.enlarged(), quietDisplay()); });
        plain += secondsOf([&] { flushedCopy(f.felucca(), f.plainCopy()); });
    }
    state.counters["enlarge_s"] = tool / static_cast<double>(state.iterations());
    state.counters["flushed_copy_s"] = plain / static_cast<double>(state.iterations());
    state.counters["enlarge_over_flushed_copy"] = tool / plain;
}

void BM_MapCopyRatio(benchmark::State& state)
{
    const auto& f = folder();
    MapCopyRequest request{f.felucca(), f.largest(), 512, 512, 0, 0, 6143, 4095, 1024, 0};
    double tool = 0, plain = 0;
    for (auto _ : state) {
        tool += secondsOf([&] { copyMapRectangle(request, [](int) {}, [] {}); });
        plain += secondsOf([&] { flushedCopy(f.largest(), f.plainCopy()); });
    }
    state.counters["copy_s"] = tool / static_cast<double>(state.iterations());
    state.counters["flushed_copy_s"] = plain / static_cast<double>(state.iterations());
    state.counters["copy_over_flushed_copy"] = tool / plain;
}

void BM_OverviewLargestMap(benchmark::State& state)
{
    const MapVariant& largest = kMapVariants[0];
    const MapImage map(randomBytes(largest.fileSize, 3), largest);
    RadarColors colors;
    const OverviewSize size = *overviewSize(largest.sizeText);
    for (auto _ : state)
        benchmark::DoNotOptimize(overviewPixels(map.bytes(), size, colors));
}

// The floor under the overview: touching the one cell of every block, which
// lie 196 bytes apart over the whole image, with no colour work.
void BM_OverviewMemoryFloor(benchmark::State& state)
{
    const MapVariant& largest = kMapVariants[0];
    const std::vector<std::uint8_t> bytes = randomBytes(largest.fileSize, 3);
    for (auto _ : state) {
        unsigned sum = 0;
        for (std::size_t at = 31; at + 2 <= bytes.size(); at += 196)
            sum += bytes[at] | (bytes[at + 1] << 8);
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_EnlargeRatio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_MapCopyRatio)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OverviewLargestMap)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OverviewMemoryFloor)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
