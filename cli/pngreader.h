#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

// Reads a PNG picture as grey a row at a time, so a picture as large as a
// map is never held whole (an interlaced one excepted, whose rows come in
// passes).

// Receives the picture's size before its first row; throws to stop.
using GreySizeCheck = std::function<void(int width, int height)>;
// Receives row `y`, top to bottom, as 16-bit values.
using GreyRowSink = std::function<void(int y, std::span<const std::uint16_t> row)>;

// Hands the size of the PNG picture at `path` to `size` and then every row
// to `row`. A plain 8-bit grey value v comes as v * 256, a 16-bit one as it
// is; every other kind of PNG (palette, colour, transparency, fewer bits)
// is made grey by the luminance of its colour, whatever its transparency.
// Throws GlebeError "Cannot open file ..." as openRegularFile does, "... is
// no PNG picture ..." for another kind of file, "Cannot read the picture
// ..." for a damaged picture, and what the callbacks throw.
void readGreyPngRows(const std::filesystem::path& path, const GreySizeCheck& size,
                     const GreyRowSink& row);
