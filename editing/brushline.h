#pragma once

#include "editing/cavepatterns.h"

#include <optional>
#include <string_view>

// A brush pattern is at most this many cells across and down.
inline constexpr int kBrushMaxSize = 10;

// One line of a custom brush, column "," row "," tile, as in "0,2,$01DB".
// Each number may be decimal or hexadecimal with leading spaces; trailing
// white space after the tile is ignored. A line without exactly three
// numbers, whose column or row lies outside 0 ... kBrushMaxSize - 1, or whose
// tile lies outside 0 ... 65535, gives nothing. This is the one rule for
// brush lines: a line the brush dialog cannot show is not stamped either.
std::optional<StampCellSpec> ParseBrushLine(std::string_view line);
