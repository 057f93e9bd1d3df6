// Decoding tile pictures as the map grid does on every repaint, from a small
// game directory written by the benchmark: pictures per second per decoder.

#include "gamefiles/tileart.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include <benchmark/benchmark.h>

#include <random>

namespace
{

constexpr std::uint16_t kSmallTextures = 0x100; // ids 0x000-0x0FF: 64 x 64
constexpr std::uint16_t kLargeTextures = 0x100; // ids 0x100-0x1FF: 128 x 128
constexpr std::uint16_t kTileCount = 0x400;

void appendEntry(Bytes& index, Bytes& data, std::uint16_t id, std::size_t length, std::mt19937& gen)
{
    put32(index, id * 12u, static_cast<std::uint32_t>(data.size()));
    put32(index, id * 12u + 4, static_cast<std::uint32_t>(length));
    for (std::size_t i = 0; i < length; ++i)
        data.push_back(static_cast<std::uint8_t>(gen() & 0x7F));
}

// Every id has land art; the first half also has a texture.
const TileArt& art()
{
    static const TileArt loaded = [] {
        const TempDir dir;
        Bytes texIdx(kTileCount * 12u, 0xFF), texMaps, artIdx(kTileCount * 12u, 0xFF), artData;
        std::mt19937 gen(3);
        for (std::uint16_t id = 0; id < kTileCount; ++id) {
            if (id < kSmallTextures)
                appendEntry(texIdx, texMaps, id, 8192, gen);
            else if (id < kSmallTextures + kLargeTextures)
                appendEntry(texIdx, texMaps, id, 32768, gen);
            appendEntry(artIdx, artData, id, 2048, gen);
        }
        dir.write("texidx.mul", texIdx);
        dir.write("texmaps.mul", texMaps);
        dir.write("artidx.mul", artIdx);
        dir.write("art.mul", artData);
        return TileArt::load(dir.path());
    }();
    return loaded;
}

template <typename Decode>
void decodeLoop(benchmark::State& state, std::uint16_t first, std::uint16_t count, Decode decode)
{
    const TileArt& a = art();
    Picture picture;
    std::uint16_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decode(a, static_cast<std::uint16_t>(first + n), picture));
        benchmark::DoNotOptimize(picture.pixels.data());
        n = static_cast<std::uint16_t>((n + 1) % count);
    }
    state.counters["pictures"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Texture64(benchmark::State& state)
{
    decodeLoop(state, 0, kSmallTextures, [](const TileArt& a, std::uint16_t id, Picture& p) {
        return a.LoadTexturePicture(id, p);
    });
}

void BM_Texture128(benchmark::State& state)
{
    decodeLoop(
        state, kSmallTextures, kLargeTextures,
        [](const TileArt& a, std::uint16_t id, Picture& p) { return a.LoadTexturePicture(id, p); });
}

void BM_LandArt(benchmark::State& state)
{
    decodeLoop(state, 0, kTileCount, [](const TileArt& a, std::uint16_t id, Picture& p) {
        return a.LoadLandArtPicture(id, p);
    });
}

// The grid's rule over a mix of textured and land-art-only tiles, with a
// fresh picture each time as a cell draw makes it.
void BM_TilePictureFresh(benchmark::State& state)
{
    decodeLoop(state, 0, kTileCount, [](const TileArt& a, std::uint16_t id, Picture&) {
        return tilePicture(a, id, DecoderRange::MainWindow, true).width;
    });
}

} // namespace

BENCHMARK(BM_Texture64);
BENCHMARK(BM_Texture128);
BENCHMARK(BM_LandArt);
BENCHMARK(BM_TilePictureFresh);

BENCHMARK_MAIN();
