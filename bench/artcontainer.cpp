// A Load of a game folder laid out as current clients ship it (the land art
// in "artLegacyMUL.uop") against a Load of the same world laid out
// classically ("artidx.mul" and "art.mul"), both timed in the same
// iteration: the biggest map and the picture files (loadGameFiles), and the
// picture files alone (TileArt::load). The container holds 43,760 entries as
// a client's does: the land pictures, then item pictures of typical sizes
// that are never read.
//   range 0: the sample world's own land art (a few dozen pictures);
//   range 1: a picture at every land index 0 to 0x3FFF, as a client's art
//            has (the sample world's pictures in turn), 32 MiB of land art.

#include "bench/timing.h"
#include "gamefiles/gamefiles.h"
#include "gamefiles/gamepaths.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/mapvariant.h"
#include "gamefiles/tileart.h"
#include "sampleworld/clientart.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace
{

constexpr std::uint32_t kClientArtEntries = 43760;

// Every land index gets the picture of a sample tile, taken in turn.
void fillEveryLandIndex(Bytes& artIdx, Bytes& art)
{
    const std::vector<SampleTile> tiles = sampleTiles();
    Bytes pictures;
    for (const SampleTile& tile : tiles) {
        const std::uint32_t offset = readLe32(artIdx.data() + std::size_t{tile.id} * 12);
        pictures.insert(pictures.end(), art.begin() + offset,
                        art.begin() + offset + kSampleLandArtLength);
    }
    art.clear();
    for (int id = 0; id < kSampleArtRecords; ++id) {
        const std::size_t from =
            (static_cast<std::size_t>(id) % tiles.size()) * kSampleLandArtLength;
        putIndexRecord(artIdx, static_cast<std::uint16_t>(id),
                       static_cast<std::int32_t>(art.size()), kSampleLandArtLength);
        art.insert(art.end(), pictures.begin() + from,
                   pictures.begin() + from + kSampleLandArtLength);
    }
}

// The biggest map, and classic/ and client/, each with the textures of the
// sample world; classic/ with its art pair, client/ with the container made
// from it.
class ArtFolders
{
public:
    explicit ArtFolders(bool everyLandIndex)
    {
        writeGameDirectory(classic());
        writeMap(map(), kMapVariants[0]);
        Bytes artIdx = readFile(classic() / kArtIdxFile);
        Bytes art = readFile(classic() / kArtFile);
        if (everyLandIndex) {
            fillEveryLandIndex(artIdx, art);
            dir_.write("classic/artidx.mul", artIdx);
            dir_.write("classic/art.mul", art);
        }
        std::uint32_t landEntries = 0;
        for (std::size_t at = 0; at < artIdx.size(); at += 12)
            landEntries += readLe32(artIdx.data() + at) != 0xFFFFFFFFU ? 1 : 0;
        dir_.write(
            std::string("client/") + kArtContainerFile,
            sampleworld::buildClientArtContainer(artIdx, art, kClientArtEntries - landEntries));
        for (const char* name : {kTexIdxFile, kTexMapsFile})
            fs::copy_file(classic() / name, client() / name);
    }
    fs::path map() const { return dir_ / "map0.mul"; }
    fs::path classic() const { return dir_ / "classic"; }
    fs::path client() const { return dir_ / "client"; }

private:
    TempDir dir_;
};

const ArtFolders& folders(bool everyLandIndex)
{
    if (everyLandIndex) {
        static const ArtFolders full(true);
        return full;
    }
    static const ArtFolders sample(false);
    return sample;
}

void BM_ClientArtLoadRatio(benchmark::State& state)
{
    const ArtFolders& f = folders(state.range(0) != 0);
    const auto load = [&](const fs::path& dir) {
        benchmark::DoNotOptimize(loadGameFiles(f.map(), dir));
    };
    const auto art = [](const fs::path& dir) { benchmark::DoNotOptimize(TileArt::load(dir)); };
    // Both warmed once, so neither pays for the first touch of its memory alone.
    load(f.classic());
    load(f.client());
    double classic = 0, client = 0, classicArt = 0, clientArt = 0;
    bool clientFirst = false;
    for (auto _ : state) {
        // Each side goes first in every other round: neither always finds the
        // memory the other just gave back.
        const auto timeClassic = [&] {
            classic += secondsOf([&] { load(f.classic()); });
            classicArt += secondsOf([&] { art(f.classic()); });
        };
        const auto timeClient = [&] {
            client += secondsOf([&] { load(f.client()); });
            clientArt += secondsOf([&] { art(f.client()); });
        };
        if (clientFirst) {
            timeClient();
            timeClassic();
        } else {
            timeClassic();
            timeClient();
        }
        clientFirst = !clientFirst;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["classic_load_ms"] = 1000 * classic / n;
    state.counters["client_load_ms"] = 1000 * client / n;
    state.counters["load_client_over_classic"] = client / classic;
    state.counters["classic_art_ms"] = 1000 * classicArt / n;
    state.counters["client_art_ms"] = 1000 * clientArt / n;
    state.counters["art_client_over_classic"] = clientArt / classicArt;
    state.counters["container_MiB"] =
        static_cast<double>(fs::file_size(f.client() / kArtContainerFile)) / (1024.0 * 1024.0);
}

} // namespace

BENCHMARK(BM_ClientArtLoadRatio)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(40);

BENCHMARK_MAIN();
