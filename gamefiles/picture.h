#pragma once

#include <cstdint>
#include <vector>

// A tile picture: width x height words of 5-5-5 colour (bits 10-14 red, 5-9
// green, 0-4 blue, bit 15 ignored), row by row from the top. A new picture is
// one white pixel, the look of a tile that has no picture.
struct Picture {
    int width = 1;
    int height = 1;
    std::vector<std::uint16_t> pixels = {0x7FFF};
};
