#pragma once

#include "gamefiles/radarcolors.h"

#include <cstdint>
#include <filesystem>
#include <vector>

// PNG pictures of the command-line program, written atomically.

// Writes an 8-bit RGB picture; pixel (x, y) at y * width + x. Throws GlebeError.
void writeRgbPng(const std::filesystem::path& path, const std::vector<Rgb>& pixels, int width,
                 int height);

// Writes a 16-bit grey picture; pixel (x, y) at y * width + x. Throws GlebeError.
void writeGrey16Png(const std::filesystem::path& path, const std::vector<std::uint16_t>& pixels,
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
