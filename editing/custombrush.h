#pragma once

#include "editing/brushline.h"

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Custom brushes: small tile patterns kept one per file, "<name>.brs" in the
// "brushes" folder of the program directory. Each file holds one line per
// cell that carries a tile, column "," row "," "$" and four upper-case hex
// digits ("2,1,$01D4"), column by column, every line ended by CR LF. The
// pattern's size is not stored; it follows from the largest column and row.

// The brush folder, "brushes" in the program directory (found in any case).
std::filesystem::path brushDirectory();

// The file of the brush `name` ("<name>.brs", found in any case). Throws
// GlebeError "The name ... is not a valid file name." for a name that would
// leave the folder (empty, ".", "..", or holding "/" or "\").
std::filesystem::path brushFilePath(std::string_view name);

// Names of the brushes: the entries of the brush folder ending in ".brs" (any
// case; folders too) without that ending, ordered by name as the folder lists
// them. A missing folder gives none.
std::vector<std::string> brushNames();

// True when `name` is a plain name whose brush file exists as a file.
bool brushFileExists(std::string_view name);

// The lines of the brush file `name`. Throws GlebeError for a name that is
// not plain, or "Cannot open file ..." when the file cannot be read.
std::vector<std::string> readBrushLines(std::string_view name);

// Replaces the brush file `name` by `lines` (CR LF endings). Throws GlebeError
// for a name that is not plain, "Cannot create file ..." (a missing brush
// folder among others) or "Unable to write to ...".
void writeBrush(std::string_view name, const std::vector<std::string>& lines);

// The pattern a brush is drawn in: up to 10 x 10 cells, each a tile id or
// NoDraw (the map cell under it stays as it is). Cells outside the current
// column and row counts keep their value but belong to no brush.
struct BrushPattern {
    static constexpr int MaxSize = kBrushMaxSize;
    static constexpr int NoDraw = -1;

    int columns = 5;
    int rows = 5;
    std::array<int, MaxSize* MaxSize> cells = filled(NoDraw);

    int cell(int column, int row) const { return cells[index(column, row)]; }
    void setCell(int column, int row, int tile) { cells[index(column, row)] = tile; }

private:
    static constexpr std::size_t index(int column, int row)
    {
        return static_cast<std::size_t>(row * MaxSize + column);
    }
    static constexpr std::array<int, MaxSize * MaxSize> filled(int value)
    {
        std::array<int, MaxSize * MaxSize> a{};
        a.fill(value);
        return a;
    }
};

// The text a pattern cell shows: "NODRAW", or "$" and four upper-case hex
// digits ("$01DB").
std::string brushCellText(int tile);
// The tile of a cell text: NoDraw for "NODRAW" and the empty text, otherwise
// its first five characters as an integer ("$01DB" gives 475). Throws
// GlebeError "''%s'' is not a valid integer value" for anything else.
int brushCellTile(std::string_view text);

// The lines of the brush file for `pattern`: for every column, top to bottom,
// one line per cell that holds a tile; cells outside the column and row counts
// are left out, so an all-NoDraw pattern gives no line.
std::vector<std::string> brushLinesFromPattern(const BrushPattern& pattern);

// The pattern of a brush file's lines: as large as its largest column and row
// need, at least 1 x 1, the other cells NoDraw. A line ParseBrushLine gives
// nothing for is skipped, as stamping skips it.
BrushPattern brushPatternFromLines(const std::vector<std::string>& lines);
