// Copied cells as the clipboard hands them back: the decoder on any bytes.
// What it accepts encodes back to the very same bytes, has sides within the
// largest map and a text form of one line a row; what it refuses is refused
// with its own error. The decoder must check the claimed sides against the
// length before it makes the cells, which the run's malloc limit catches.

#include "base/cellclip.h"
#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"

#include <algorithm>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    CellArea area;
    try {
        area = decodeCellClip(bytes);
    } catch (const GlebeError&) {
        return 0;
    }
    fuzzRequire(area.width >= 1 && area.height >= 1 && area.width <= kCellClipLargestSide &&
                    area.height <= kCellClipLargestSide,
                "the sides lie within the largest map");
    fuzzRequire(area.cells.size() ==
                    static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height),
                "a cell for every place of the area");
    const std::vector<std::uint8_t> again = encodeCellClip(area);
    fuzzRequire(std::equal(again.begin(), again.end(), bytes.begin(), bytes.end()),
                "the cells encode to the bytes they came from");
    const std::string text = cellClipText(area);
    fuzzRequire(text.starts_with("cells " + std::to_string(area.width) + " " +
                                 std::to_string(area.height) + "\n"),
                "the text starts with the sides");
    fuzzRequire(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) ==
                    static_cast<std::size_t>(area.height) + 1,
                "the text has a line a row after its first");
    return 0;
}
