// Radar colours: loading "radarcol.mul" (found in any case) of any length,
// then looking up every id, those beyond the table included.

#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/radarcolors.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const bool upperCase = (in.byte() & 1) != 0;
    const auto file = writeScratchFile(upperCase ? "radar/RadarCol.MUL" : "radar/radarcol.mul",
                                       in.rest());
    static RadarColors colors;
    try {
        colors.load(file.parent_path());
    } catch (const GlebeError&) {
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
