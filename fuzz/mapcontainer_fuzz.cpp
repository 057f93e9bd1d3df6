// Map containers: the table reader and the map assembly on any bytes, the
// map number taken from the first byte. A map that assembles goes back into
// the container without a change, and a changed map written through the
// positions the map tools write by reads back as written, which no two
// entries sharing bytes would let it. One input in sixteen is also read from
// a file, which must give the same layout.

#include "fuzz/fuzzinput.h"
#include "gamefiles/binaryfile.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapplacement.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace
{

bool sameLayout(const ContainerLayout& a, const ContainerLayout& b)
{
    const auto sameEntry = [](const ContainerEntry& x, const ContainerEntry& y) {
        return x.headerPosition == y.headerPosition && x.headerLength == y.headerLength &&
               x.storedSize == y.storedSize && x.nameHash == y.nameHash;
    };
    return a.version == b.version && a.tables == b.tables &&
           std::equal(a.entries.begin(), a.entries.end(), b.entries.begin(), b.entries.end(),
                      sameEntry);
}

// The layout the file reader gives, or its error's text.
std::optional<ContainerLayout> layoutFromFile(std::span<const std::uint8_t> bytes,
                                              std::string& error)
{
    BinaryFile file = BinaryFile::openRead(writeScratchFile("c.uop", bytes));
    try {
        return readContainerLayout(file, "c");
    } catch (const GlebeError& e) {
        error = e.what();
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const int mapNumber = in.byte() % 6;
    const auto bytes = in.rest();
    std::optional<ContainerLayout> layout;
    std::string refusal;
    try {
        layout = readContainerLayout(bytes, "c");
    } catch (const GlebeError& e) {
        refusal = e.what();
    }
    if (alsoThroughFile(size)) {
        std::string fileRefusal;
        const auto fromFile = layoutFromFile(bytes, fileRefusal);
        fuzzRequire(layout ? fromFile && sameLayout(*fromFile, *layout) : fileRefusal == refusal,
                    "the file reader gives the same layout or the same refusal");
    }
    if (!layout)
        return 0;
    for (const ContainerEntry& e : layout->entries)
        fuzzRequire(e.headerPosition != 0 && e.dataPosition() + e.storedSize <= bytes.size(),
                    "an entry's data lies inside the container");
    try {
        const std::vector<ContainerEntry> pieces = mapPieces(*layout, mapNumber, "c");
        const ByteBuffer map = assembleMap(bytes, pieces);
        std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
        putMapIntoContainer(copy, pieces, map, "c");
        fuzzRequire(std::equal(copy.begin(), copy.end(), bytes.begin(), bytes.end()),
                    "the assembled map goes back unchanged");

        // Every map byte changed, written run by run as a copy writes it.
        ByteBuffer changed(map.begin(), map.end());
        for (std::uint8_t& b : changed)
            b = static_cast<std::uint8_t>(~b);
        const MapPlacement placement = MapPlacement::ofPieces(pieces);
        placement.forEachRun(0, changed.size(),
                             [&](std::uint64_t at, std::size_t offset, std::size_t length) {
                                 std::memcpy(copy.data() + at, changed.data() + offset, length);
                             });
        fuzzRequire(assembleMap(copy, pieces) == changed,
                    "a map written into the container reads back as written");
        fuzzRequire(sameLayout(readContainerLayout(copy, "c"), *layout),
                    "writing the map leaves the tables");
    } catch (const GlebeError&) {
    }
    return 0;
}
