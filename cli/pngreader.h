#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>

// Reads a PNG grey picture a row at a time, so a picture as large as a map
// is never held whole.

// Receives the picture's size before its first row; throws to stop.
using GreySizeCheck = std::function<void(int width, int height)>;
// Receives row `y`, top to bottom, as 16-bit values: an 8-bit value v as v * 256.
using GreyRowSink = std::function<void(int y, std::span<const std::uint16_t> row)>;

// When `path` holds a PNG picture of plain 8- or 16-bit grey (no
// transparency, not interlaced), hands its size to `size` and then every
// row to `row`, and answers true. Answers false, before anything is handed
// on, for every other picture, which the caller reads another way. Throws
// GlebeError "Cannot open file ..." as openRegularFile does, "Cannot read
// the picture ..." for a damaged picture, and what the callbacks throw.
bool readGreyPngRows(const std::filesystem::path& path, const GreySizeCheck& size,
                     const GreyRowSink& row);
