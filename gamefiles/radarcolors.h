#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

// An 8-bit-per-channel colour.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The radar colour of every tile id (5-5-5 words), as "radarcol.mul" gives
// them for the land tiles. All entries are 0 (black) until a load.
class RadarColors
{
public:
    static constexpr std::size_t kSize = 32768;
    // load() reads the land tiles 0-16382 only; entry 16383 always stays 0.
    static constexpr std::size_t kLoadedEntries = 16383;

    // Entry `id`. An id beyond the table (only damaged maps hold one) is black.
    std::uint16_t operator[](std::size_t id) const { return id < kSize ? table_[id] : 0; }

    // Replaces entries 0-16382 with the words of `gameDir`/"radarcol.mul".
    // Throws GlebeError "Cannot open file ..." (table unchanged) when the file
    // cannot be opened, and "Stream read error: "<path>" is too short ..." when
    // it is shorter than 32766 bytes (the entries read up to there are already
    // replaced).
    void load(const std::filesystem::path& gameDir);

    // The colours of the statics: entries from kItemBase on, read from the
    // same file. A file that ends before them (older clients) leaves them
    // black, as does an item id beyond the table. Throws GlebeError
    // "Cannot open file ..." only.
    void loadItemColors(const std::filesystem::path& gameDir);
    static constexpr std::size_t kItemBase = 16384;
    // The colour word of static item `id`.
    std::uint16_t itemColor(std::size_t id) const { return (*this)[kItemBase + id]; }

private:
    std::array<std::uint16_t, kSize> table_{};
};

// The screen colour of a 5-5-5 word: each channel times 8, without rounding.
constexpr Rgb RadarColorToRgb(std::uint16_t c)
{
    return Rgb{static_cast<std::uint8_t>(((c >> 10) & 31) * 8),
               static_cast<std::uint8_t>(((c >> 5) & 31) * 8),
               static_cast<std::uint8_t>((c & 31) * 8)};
}
