#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

// An 8-bit-per-channel colour.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour a static item is shown in when "radarcol.mul" holds no entry
// for its id (older clients' files end before the ids of newer items): a mid
// grey that shows on dark and light ground alike.
inline constexpr std::uint16_t kNeutralItemColor = 0x4210;

// The radar colours (5-5-5 words) of "radarcol.mul": the land tiles at
// entries 0-16383, then the static items at entry 16384 + item id, for every
// item id 0-0xFFFF. All entries are 0 (black) until a load.
class RadarColors
{
public:
    // The entries operator[] answers for (land tile ids); ids from kSize on
    // lie beyond it.
    static constexpr std::size_t kSize = 32768;
    // load() reads the land tiles 0-16382 only; entry 16383 always stays 0.
    static constexpr std::size_t kLoadedEntries = 16383;
    // The entry of item id 0, and the number of item ids.
    static constexpr std::size_t kItemBase = 16384;
    static constexpr std::size_t kItemIds = 65536;

    RadarColors() : table_(kItemBase + kItemIds) {}

    // Entry `id` as a land tile's colour. An id of kSize or more (only
    // damaged maps hold one) is black.
    std::uint16_t operator[](std::size_t id) const { return id < kSize ? table_[id] : 0; }

    // Replaces entries 0-16382 with the words of `gameDir`/"radarcol.mul".
    // Throws GlebeError "Cannot open file ..." (table unchanged) when the file
    // cannot be opened, and "Stream read error: "<path>" is too short ..." when
    // it is shorter than 32766 bytes (the entries read up to there are already
    // replaced).
    void load(const std::filesystem::path& gameDir);

    // Replaces the item entries with those the same file holds, as far as it
    // reaches; the entries of ids past its end become 0 and those ids take
    // kNeutralItemColor in itemColor(). Throws GlebeError "Cannot open file
    // ..." only (table unchanged).
    void loadItemColors(const std::filesystem::path& gameDir);

    // The colour word of static item `id`: the file's word when the last
    // loadItemColors() read one for it, else kNeutralItemColor (also before
    // any load and for an id beyond 0xFFFF).
    std::uint16_t itemColor(std::size_t id) const
    {
        return id < loadedItems_ ? table_[kItemBase + id] : kNeutralItemColor;
    }

private:
    // Held on the heap: 160 KiB would crowd the stack of whoever keeps a
    // table as a local.
    std::vector<std::uint16_t> table_;
    // Item ids 0 to loadedItems_ - 1 hold a word of the file.
    std::size_t loadedItems_ = 0;
};

// The screen colour of a 5-5-5 word: each channel times 8, without rounding.
constexpr Rgb RadarColorToRgb(std::uint16_t c)
{
    return Rgb{static_cast<std::uint8_t>(((c >> 10) & 31) * 8),
               static_cast<std::uint8_t>(((c >> 5) & 31) * 8),
               static_cast<std::uint8_t>((c & 31) * 8)};
}
