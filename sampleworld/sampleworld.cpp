#include "sampleworld/sampleworld.h"

#include "sampleworld/clientworld.h"
#include "sampleworld/diffsets.h"
#include "sampleworld/outputfile.h"
#include "sampleworld/samplemaps.h"
#include "sampleworld/samplestatics.h"

#include "gamefiles/fileio.h"
#include "gamefiles/mapcontainer.h"

#include <algorithm>

void writeSampleWorld(const std::filesystem::path& dir)
{
    using namespace sampleworld;
    writeGameDirectory(dir);

    // The largest map holds every map of the same height and block order as
    // its first bytes (the terrain is one function of x and y), so it is
    // generated once and the others, the diff sets' map included, are cut
    // from it.
    const MapVariant& largest = *std::max_element(
        kMapVariants.begin(), kMapVariants.end(),
        [](const MapVariant& a, const MapVariant& b) { return blockBytesOf(a) < blockBytesOf(b); });
    const std::vector<std::uint8_t> largestMap = buildMapBytes(largest);
    for (const MapVariant& variant : kMapVariants) {
        const auto file = sampleMapPath(dir, variant);
        if (blocksArePrefix(variant, largest))
            writeMapFromPrefix(file, variant, largestMap);
        else
            writeMap(file, variant);
    }
    // The statics of each map number, in the game directory where the editor
    // looks for them, laid out for the number's widest map: a narrower map of
    // the same number and block height reads the first block columns.
    for (const MapVariant& variant : kMapVariants) {
        const bool widest =
            std::none_of(kMapVariants.begin(), kMapVariants.end(), [&](const MapVariant& other) {
                return other.fileName == variant.fileName && other.fileSize > variant.fileSize;
            });
        const std::optional<int> number = mapNumberOfName(std::string(variant.fileName));
        if (!widest || !number)
            continue;
        writeSampleStatics(dir, *number, variant, readWholeGameFile(sampleMapPath(dir, variant)));
    }
    // The container holds the bytes of the plain file beside it.
    const std::filesystem::path container = sampleContainerPath(dir);
    const ByteBuffer tokuno = readWholeGameFile(container.parent_path() / "map4.mul");
    writeFileParts(container, {buildMapContainer(tokuno, 4)});
    // The same world as current clients lay it out, from the files above.
    writeClientWorld(dir);
    if (largest.blockHeight == kDiffBlockRows && largest.width / 8 >= kDiffBlockColumns)
        writeDiffSetsFrom(dir / "diff", largestMap);
    else
        writeDiffSets(dir / "diff");
}
