#pragma once

#include "editing/cavepatterns.h"

#include <optional>
#include <string_view>

// One line of a custom brush, column "," row "," tile, as in "0,2,$01DB".
// Each number may be decimal or hexadecimal with leading spaces; trailing
// white space after the tile is ignored. A line without exactly three
// numbers, or whose tile lies outside 0 ... 65535, gives nothing: it is
// skipped when the brush is stamped.
std::optional<StampCellSpec> ParseBrushLine(std::string_view line);
