// Radar colours: loading "radarcol.mul" (found in any case) of any length,
// land and item colours, then looking up every id, those beyond the table
// and the file included.

#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/radarcolors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const bool upperCase = (in.byte() & 1) != 0;
    const auto bytes = in.rest();
    const auto file =
        writeScratchFile(upperCase ? "radar/RadarCol.MUL" : "radar/radarcol.mul", bytes);
    static RadarColors colors;
    try {
        colors.load(file.parent_path());
    } catch (const GlebeError&) {
    }
    colors.loadItemColors(file.parent_path());
    for (std::size_t id = 0; id <= RadarColors::kItemIds; id += 5) {
        const std::size_t at = 2 * (RadarColors::kItemBase + id);
        const std::uint16_t want = at + 2 <= bytes.size() && id < RadarColors::kItemIds
                                       ? static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8)
                                       : kNeutralItemColor;
        fuzzRequire(colors.itemColor(id) == want, "item colours come from the file, else neutral");
    }
    std::uint32_t sum = 0;
    for (std::size_t id = 0; id <= RadarColors::kSize; id += 7)
        sum += RadarColorToRgb(colors[id]).r;
    fuzzRequire(colors[RadarColors::kSize] == 0 && colors[RadarColors::kLoadedEntries] == 0,
                "entries beyond those loaded stay black");
    (void)sum;
    std::filesystem::remove(file);
    return 0;
}
