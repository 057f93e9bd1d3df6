#include "cli/pngrows.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <random>
#include <vector>

namespace
{

// What zlib's own inflater makes of the pieces one after the other, told
// to expect `size` bytes; empty when it finds the stream broken (a bad
// header, block or check sum).
std::optional<std::vector<std::uint8_t>> inflated(const DeflatedRows& deflated, std::size_t size)
{
    std::vector<std::uint8_t> stream;
    for (const std::span<const std::uint8_t> piece : deflated.pieces())
        stream.insert(stream.end(), piece.begin(), piece.end());
    std::vector<std::uint8_t> out(size + 1);
    uLongf length = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &length, stream.data(), static_cast<uLong>(stream.size())) != Z_OK)
        return std::nullopt;
    out.resize(length);
    return out;
}

// The rows as the picture's data holds them: each led by filter byte 0.
std::vector<std::uint8_t> unfilteredRows(const std::vector<std::uint8_t>& pixels,
                                         std::size_t rowBytes)
{
    std::vector<std::uint8_t> rows;
    for (std::size_t at = 0; at < pixels.size(); at += rowBytes) {
        rows.push_back(0);
        rows.insert(rows.end(), pixels.begin() + static_cast<std::ptrdiff_t>(at),
                    pixels.begin() + static_cast<std::ptrdiff_t>(at + rowBytes));
    }
    return rows;
}

} // namespace

// Pieces deflated apart join into one stream of the rows, whatever the
// number of pieces (more than the rows, too) and the level.
TEST(DeflatePngRows, PiecesJoinIntoOneStreamOfTheRows)
{
    // 900 rows of 768 pixels: runs of a few colours, with noise between them.
    const std::size_t rowBytes = 768 * 3;
    std::vector<std::uint8_t> picture(rowBytes * 900);
    std::mt19937 random(3);
    for (std::size_t i = 0; i < picture.size(); ++i)
        picture[i] = (i / 97) % 5 == 0 ? static_cast<std::uint8_t>(random())
                                       : static_cast<std::uint8_t>(i / 300);
    const std::vector<std::uint8_t> oneRow{1, 2, 3, 4, 5, 6};
    const std::vector<std::uint8_t> none;
    const struct {
        const std::vector<std::uint8_t>* pixels;
        std::size_t rowBytes;
        int level;
        std::size_t parts;
    } cases[] = {
        {&picture, rowBytes, 1, 1}, {&picture, rowBytes, 1, 2}, {&picture, rowBytes, 1, 7},
        {&picture, rowBytes, 0, 3}, {&picture, rowBytes, 9, 4}, {&oneRow, 6, 6, 8},
        {&oneRow, 3, 1, 0},         {&none, 3, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pixels->size() << " bytes in rows of " << c.rowBytes
                                        << ", level " << c.level << ", " << c.parts << " parts");
        const auto pieces = deflatePngRows(*c.pixels, c.rowBytes, c.level, c.parts);
        ASSERT_TRUE(pieces);
        const auto rows = unfilteredRows(*c.pixels, c.rowBytes);
        EXPECT_EQ(inflated(*pieces, rows.size()), rows);
    }
    EXPECT_FALSE(deflatePngRows(picture, rowBytes, 10, 2));
}
