#pragma once

#include "gamefiles/radarcolors.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// PNG pictures of the command-line program, written atomically to a file or
// to standard output.

// Where a picture goes: the file, or standard output when empty.
using PictureTarget = std::optional<std::filesystem::path>;

// Writes an 8-bit RGB picture; pixel (x, y) at y * width + x. Throws GlebeError.
void writeRgbPng(const PictureTarget& target, const std::vector<Rgb>& pixels, int width,
                 int height);

// Writes a 16-bit grey picture; pixel (x, y) at y * width + x. Throws GlebeError.
void writeGrey16Png(const PictureTarget& target, const std::vector<std::uint16_t>& pixels,
                    int width, int height);

// A grey picture read as 16-bit values: an 8-bit grey value v becomes v * 256,
// a picture in colour is first made grey. Throws GlebeError when the file is
// no picture.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint16_t> pixels;
};
GreyPicture readGreyPicture(const std::filesystem::path& path);
