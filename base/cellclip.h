#pragma once

#include "base/cellarea.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Copied cells on the system clipboard: a format of the program's own, which
// another editor window or run reads back whole, and a text form for other
// programs.

// The clipboard type of the program's own format.
inline constexpr std::string_view kCellClipType = "application/x-orvane-glebecraft-cells";

// The largest side of a copied area: the widest map.
inline constexpr int kCellClipLargestSide = 7168;

// The area as bytes: "GLBCELLS", format version 1, width and height (16-bit),
// then each cell's tile id (16-bit) and altitude (signed byte), row by row,
// all little-endian.
std::vector<std::uint8_t> encodeCellClip(const CellArea& area);

// The area the bytes hold. Throws GlebeError "The clipboard holds no map
// cells." for bytes of another kind, another version, a side of 0 or above
// kCellClipLargestSide, or a length that does not match the sides.
CellArea decodeCellClip(std::span<const std::uint8_t> bytes);

// The text form: a first line "cells WIDTH HEIGHT", then a line a row, its
// cells separated by tabs, each "$TILE ALTITUDE" with the tile in four
// hexadecimal digits ("$0003 -5").
std::string cellClipText(const CellArea& area);
