// Map containers: the table reader and the map assembly on any bytes, the
// map number taken from the first byte; a map that assembles goes back into
// the container without a change.

#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapcontainer.h"

#include <algorithm>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const int mapNumber = in.byte() % 6;
    const auto bytes = in.rest();
    try {
        const ContainerLayout layout = readContainerLayout(bytes, "c");
        for (const ContainerEntry& e : layout.entries)
            fuzzRequire(e.headerPosition != 0 && e.dataPosition() + e.storedSize <= bytes.size(),
                        "an entry's data lies inside the container");
        const std::vector<ContainerEntry> pieces = mapPieces(layout, mapNumber, "c");
        const ByteBuffer map = assembleMap(bytes, pieces);
        std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
        putMapIntoContainer(copy, pieces, map, "c");
        fuzzRequire(std::equal(copy.begin(), copy.end(), bytes.begin(), bytes.end()),
                    "the assembled map goes back unchanged");
    } catch (const GlebeError&) {
    }
    return 0;
}
