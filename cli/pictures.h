#pragma once

#include "gamefiles/radarcolors.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// PNG pictures of the command-line program, written atomically to a file or
// to standard output.

// Where a picture goes: the file, or standard output when empty.
using PictureTarget = std::optional<std::filesystem::path>;

// The zlib level of pictures that take no level from the command line:
// the fastest, as an overview is small whatever the level.
inline constexpr int kDefaultPngCompression = 1;

// Writes an 8-bit RGB picture; pixel (x, y) at y * width + x. Throws GlebeError.
void writeRgbPng(const PictureTarget& target, std::span<const Rgb> pixels, int width, int height);

// Makes the rows of a picture: hands them, top to bottom, to the sink it is given.
using Grey16Rows =
    std::function<void(const std::function<void(std::span<const std::uint16_t>)>& row)>;

// Writes a 16-bit grey picture of `width` x `height` pixels whose rows come
// from `rows`, each encoded as it comes, at zlib level `compression` (0..9).
// Throws GlebeError.
void writeGrey16Png(const PictureTarget& target, int width, int height, int compression,
                    const Grey16Rows& rows);
