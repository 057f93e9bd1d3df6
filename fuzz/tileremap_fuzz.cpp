// Tile remap lists ("copy --remap FILE") on any text, and the altitude shift
// of the copied cells. A list that is read holds one pair for each line that
// is not blank, and every pair applies once; a refused list is refused with
// the reader's own error. The first byte is the altitude shift.

#include "base/cellrecast.h"
#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"

#include <algorithm>
#include <string_view>

namespace
{

bool blankLine(std::string_view line)
{
    return line.find_first_not_of(" \t\r") == std::string_view::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    CellRecast recast;
    recast.zShift = static_cast<std::int8_t>(in.byte()) * 2;
    const std::string_view text = asText(in.rest());
    try {
        recast.remap = TileRemap::parse(text);
    } catch (const GlebeError&) {
        return 0;
    }
    std::size_t pairs = 0;
    for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        pairs += blankLine(rest.substr(0, end)) ? 0 : 1;
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    fuzzRequire(recast.remap.size() == pairs, "a pair for each line that is not blank");
    fuzzRequire(recast.remap.empty() == (pairs == 0), "empty exactly without pairs");

    // Tiles and altitudes from the text's own bytes, so the pairs it names come up.
    for (std::size_t i = 0; i + 2 < text.size() && i < 256; i += 3) {
        const auto tile = static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[i]) |
                                                     static_cast<std::uint8_t>(text[i + 1]) << 8);
        const auto altitude = static_cast<std::int8_t>(text[i + 2]);
        bool clamped = false;
        const MapCell cell = recast.apply(MapCell{tile, altitude}, clamped);
        const int shifted = altitude + recast.zShift;
        fuzzRequire(cell.altitude == std::clamp(shifted, -128, 127),
                    "the altitude shifted and held to -128..127");
        fuzzRequire(clamped == (shifted < -128 || shifted > 127), "clamped exactly when held");
        fuzzRequire(cell.tileId == recast.remap.apply(tile), "the cell's tile remapped once");
    }
    return 0;
}
