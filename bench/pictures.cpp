// Decoding tile pictures as the map grid does on every repaint, from a small
// game directory written by the benchmark: pictures per second per decoder.

#include "gamefiles/tileart.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kSmallTextures = 0x100; // ids 0x000-0x0FF: 64 x 64
constexpr std::uint16_t kLargeTextures = 0x100; // ids 0x100-0x1FF: 128 x 128
constexpr std::uint16_t kTileCount = 0x400;

void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

void appendEntry(Bytes& index, Bytes& data, std::uint16_t id, std::size_t length, std::mt19937& gen)
{
    put32(index, id * 12u, static_cast<std::uint32_t>(data.size()));
    put32(index, id * 12u + 4, static_cast<std::uint32_t>(length));
    for (std::size_t i = 0; i < length; ++i)
        data.push_back(static_cast<std::uint8_t>(gen() & 0x7F));
}

void writeFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Every id has land art; the first half also has a texture.
const TileArt& art()
{
    static const TileArt loaded = [] {
        std::random_device rd;
        const fs::path dir =
            fs::temp_directory_path() / ("glebe-bench-pictures-" + std::to_string(rd()));
        fs::create_directories(dir);
        Bytes texIdx(kTileCount * 12u, 0xFF), texMaps, artIdx(kTileCount * 12u, 0xFF), artData;
        std::mt19937 gen(3);
        for (std::uint16_t id = 0; id < kTileCount; ++id) {
            if (id < kSmallTextures)
                appendEntry(texIdx, texMaps, id, 8192, gen);
            else if (id < kSmallTextures + kLargeTextures)
                appendEntry(texIdx, texMaps, id, 32768, gen);
            appendEntry(artIdx, artData, id, 2048, gen);
        }
        writeFile(dir / "texidx.mul", texIdx);
        writeFile(dir / "texmaps.mul", texMaps);
        writeFile(dir / "artidx.mul", artIdx);
        writeFile(dir / "art.mul", artData);
        TileArt result = TileArt::load(dir);
        std::error_code ec;
        fs::remove_all(dir, ec);
        return result;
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
