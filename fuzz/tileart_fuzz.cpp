// Texture and land art pictures: the two decoders on index and data images
// cut from the input, for ids the input names and the ids at the ends of
// the indexes, in both id ranges.

#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/tileart.h"

#include <vector>

namespace
{

std::vector<std::uint8_t> bytesOf(std::span<const std::uint8_t> part)
{
    return {part.begin(), part.end()};
}

void decode(const TileArt& art, std::uint16_t id)
{
    for (const DecoderRange range : {DecoderRange::MainWindow, DecoderRange::Dialog}) {
        Picture picture;
        if (art.LoadTexturePicture(id, picture, range))
            fuzzRequire(picture.pixels.size() ==
                            static_cast<std::size_t>(picture.width) * picture.height,
                        "a texture fills its picture");
        if (art.LoadLandArtPicture(id, picture, range))
            fuzzRequire(picture.width == 45 && picture.pixels.size() == 45 * 45,
                        "land art is 45 x 45");
        const Picture shown = tilePicture(art, id, range, (id & 1) != 0);
        fuzzRequire(!shown.pixels.empty(), "every tile shows a picture");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    std::vector<std::uint16_t> ids(in.byte() % 9);
    for (auto& id : ids)
        id = in.word();
    auto artIdx = bytesOf(in.part());
    auto art = bytesOf(in.part());
    auto texIdx = bytesOf(in.part());
    auto texMaps = bytesOf(in.rest());
    // Ids at the ends of the indexes and just past them.
    for (const std::size_t records : {artIdx.size() / 12, texIdx.size() / 12})
        for (std::size_t back = 0; back <= 2 && back <= records; ++back)
            ids.push_back(static_cast<std::uint16_t>(records - back));
    ids.push_back(0xFFFF);
    try {
        const TileArt tiles(std::move(artIdx), std::move(art), std::move(texIdx),
                            std::move(texMaps));
        for (const std::uint16_t id : ids)
            decode(tiles, id);
        decode(TileArt(), ids.front());
    } catch (const GlebeError&) {
    }
    return 0;
}
