#include "editing/custombrush.h"

#include "base/numbertext.h"
#include "base/programdir.h"
#include "editing/brushline.h"
#include "gamefiles/fileio.h"
#include "gamefiles/filename.h"
#include "gamefiles/textfile.h"

#include <algorithm>
#include <cstdio>

namespace fs = std::filesystem;

namespace
{

constexpr std::string_view kExtension = ".brs";
constexpr std::string_view kNoDrawText = "NODRAW";

std::string fileNameOf(std::string_view name)
{
    return std::string(name) + std::string(kExtension);
}

} // namespace

fs::path brushDirectory()
{
    return resolveNoCase(programDirectory(), progfiles::BrushesDir);
}

fs::path brushFilePath(std::string_view name)
{
    requirePlainFileName(name);
    return resolveNoCase(brushDirectory(), fileNameOf(name));
}

std::vector<std::string> brushNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(brushDirectory(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = utf8Name(it->path().filename());
        // ".brs" alone would be a brush without a name, which nobody can choose.
        if (file.size() > kExtension.size() && asciiLower(file).ends_with(kExtension))
            names.push_back(file.substr(0, file.size() - kExtension.size()));
    }
    // The order the original platform lists a folder in, the same on every file system.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = asciiLower(a);
        const std::string lb = asciiLower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

bool brushFileExists(std::string_view name)
{
    if (!isPlainFileName(name))
        return false;
    const auto file = findNoCase(brushDirectory(), fileNameOf(name));
    std::error_code ec;
    return file && fs::is_regular_file(*file, ec);
}

std::vector<std::string> readBrushLines(std::string_view name)
{
    return readTextLines(brushFilePath(name));
}

void writeBrush(std::string_view name, const std::vector<std::string>& lines)
{
    writeTextLines(brushFilePath(name), lines);
}

std::string brushCellText(int tile)
{
    if (tile == BrushPattern::NoDraw)
        return std::string(kNoDrawText);
    char text[16];
    std::snprintf(text, sizeof text, "$%04X", static_cast<unsigned>(tile) & 0xFFFFu);
    return text;
}

int brushCellTile(std::string_view text)
{
    if (text.empty() || text == kNoDrawText)
        return BrushPattern::NoDraw;
    return StrToInt(text.substr(0, 5));
}

std::vector<std::string> brushLinesFromPattern(const BrushPattern& pattern)
{
    std::vector<std::string> lines;
    for (int c = 0; c < pattern.columns; ++c)
        for (int r = 0; r < pattern.rows; ++r)
            if (const int tile = pattern.cell(c, r); tile != BrushPattern::NoDraw)
                lines.push_back(std::to_string(c) + "," + std::to_string(r) + "," +
                                brushCellText(tile));
    return lines;
}

BrushPattern brushPatternFromLines(const std::vector<std::string>& lines)
{
    BrushPattern pattern;
    pattern.columns = 1;
    pattern.rows = 1;
    for (const std::string& line : lines) {
        const auto cell = ParseBrushLine(line);
        if (!cell)
            continue;
        pattern.setCell(cell->column, cell->row, cell->tileId);
        pattern.columns = std::max(pattern.columns, cell->column + 1);
        pattern.rows = std::max(pattern.rows, cell->row + 1);
    }
    return pattern;
}
