// Art containers: the land art reader on any bytes, in memory and, when the
// first byte is odd, from a file, which must give the same images; every
// record it makes lies in its data image, which is never larger than the
// container, and every land picture decodes.

#include "fuzz/fuzzinput.h"
#include "gamefiles/artcontainer.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/tileart.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const bool fromFile = (in.byte() & 1) != 0;
    const auto bytes = in.rest();
    std::string inMemory, onDisk;
    try {
        LandArtImages images = readLandArt(bytes, "c");
        fuzzRequire(images.index.size() == std::size_t{kLandArtIndices} * 12,
                    "a record for every land index");
        fuzzRequire(images.data.size() <= bytes.size(),
                    "the land art is no larger than its container");
        for (std::size_t at = 0; at < images.index.size(); at += 12) {
            const std::uint32_t offset = readLe32(images.index.data() + at);
            const std::uint32_t length = readLe32(images.index.data() + at + 4);
            fuzzRequire(offset == 0xFFFFFFFFU ? length == 0 : length <= images.data.size() - offset,
                        "a record's bytes lie in the data image");
        }
        if (fromFile) {
            const LandArtImages again =
                readLandArtContainer(writeScratchFile("artLegacyMUL.uop", bytes));
            fuzzRequire(again.index == images.index && again.data == images.data,
                        "the file gives the images the bytes give");
        }
        const TileArt art(std::move(images.index), std::move(images.data), ByteBuffer{},
                          ByteBuffer{});
        for (int id = 0; id < kLandArtIndices; ++id) {
            Picture picture;
            if (art.LoadLandArtPicture(static_cast<std::uint16_t>(id), picture))
                fuzzRequire(picture.pixels.size() == 45 * 45, "land art is 45 x 45");
        }
    } catch (const GlebeError& e) {
        if (fromFile) {
            // The file is refused as the bytes are (its name aside).
            try {
                readLandArtContainer(writeScratchFile("artLegacyMUL.uop", bytes));
                fuzzFailure("the file is read where the bytes are refused");
            } catch (const GlebeError&) {
            }
        }
    }
    return 0;
}
