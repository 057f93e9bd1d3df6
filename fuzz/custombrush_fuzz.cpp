// Custom brush files: the lines of any file made into a pattern, each line
// and cell text on its own, and the pattern written back and read again.

#include "editing/brushline.h"
#include "editing/custombrush.h"
#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/textfile.h"

#include <algorithm>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::string> lines = splitTextLines(asText({data, size}));
    // Each line as a cell text too; a few are enough, errors are slow to throw.
    for (const std::string& line : std::span(lines).first(std::min<std::size_t>(lines.size(), 8))) {
        if (const auto cell = ParseBrushLine(line))
            (void)brushCellText(cell->tileId);
        try {
            (void)brushCellText(brushCellTile(line));
        } catch (const GlebeError&) {
        }
    }
    const BrushPattern pattern = brushPatternFromLines(lines);
    fuzzRequire(pattern.columns >= 1 && pattern.columns <= BrushPattern::MaxSize &&
                    pattern.rows >= 1 && pattern.rows <= BrushPattern::MaxSize,
                "a pattern is 1 x 1 to 10 x 10");
    const BrushPattern again = brushPatternFromLines(brushLinesFromPattern(pattern));
    for (int c = 0; c < pattern.columns; ++c)
        for (int r = 0; r < pattern.rows; ++r)
            fuzzRequire(again.cell(c, r) == pattern.cell(c, r), "a written brush reads back");
    return 0;
}
