#include "base/cellclip.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/messages.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace
{
constexpr std::string_view kMagic = "GLBCELLS";
constexpr std::uint16_t kVersion = 1;
constexpr std::size_t kHeaderSize = 8 + 2 + 2 + 2;
constexpr std::size_t kCellSize = 3;
} // namespace

std::vector<std::uint8_t> encodeCellClip(const CellArea& area)
{
    std::vector<std::uint8_t> out(kHeaderSize + area.cells.size() * kCellSize);
    std::copy(kMagic.begin(), kMagic.end(), out.begin());
    putLe16(out.data() + 8, kVersion);
    putLe16(out.data() + 10, static_cast<std::uint16_t>(area.width));
    putLe16(out.data() + 12, static_cast<std::uint16_t>(area.height));
    std::uint8_t* at = out.data() + kHeaderSize;
    for (const MapCell& cell : area.cells) {
        putLe16(at, cell.tileId);
        at[2] = static_cast<std::uint8_t>(cell.altitude);
        at += kCellSize;
    }
    return out;
}

CellArea decodeCellClip(std::span<const std::uint8_t> bytes)
{
    const auto refuse = [] { return GlebeError(std::string(msg::NotCopiedCells)); };
    if (bytes.size() < kHeaderSize || !std::equal(kMagic.begin(), kMagic.end(), bytes.begin()) ||
        readLe16(bytes.data() + 8) != kVersion)
        throw refuse();
    const int width = readLe16(bytes.data() + 10);
    const int height = readLe16(bytes.data() + 12);
    if (width < 1 || height < 1 || width > kCellClipLargestSide || height > kCellClipLargestSide)
        throw refuse();
    // The length is checked before the cells are made: a few bytes claiming
    // the largest area would otherwise cost its memory first.
    if (bytes.size() != kHeaderSize + static_cast<std::size_t>(width) *
                                          static_cast<std::size_t>(height) * kCellSize)
        throw refuse();
    CellArea area = CellArea::blank(width, height);
    std::size_t at = kHeaderSize;
    for (MapCell& cell : area.cells) {
        cell.tileId = readLe16(bytes.data() + at);
        cell.altitude = static_cast<std::int8_t>(bytes[at + 2]);
        at += kCellSize;
    }
    return area;
}

std::string cellClipText(const CellArea& area)
{
    std::string text =
        "cells " + std::to_string(area.width) + " " + std::to_string(area.height) + "\n";
    text.reserve(text.size() + area.cells.size() * 10);
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const MapCell& cell = area.at(x, y);
            std::array<char, 16> item{};
            std::snprintf(item.data(), item.size(), "%s$%04X %d", x > 0 ? "\t" : "", cell.tileId,
                          cell.altitude);
            text += item.data();
        }
        text += '\n';
    }
    return text;
}
