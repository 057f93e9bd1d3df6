#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/radarcolors.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

// A "radarcol.mul" of `bytes` bytes whose word n is n ^ key.
Bytes radarFile(std::size_t bytes, std::uint16_t key)
{
    Bytes file;
    for (std::size_t n = 0; 2 * n < bytes; ++n)
        put16(file, 2 * n, static_cast<std::uint16_t>(n ^ key));
    file.resize(bytes);
    return file;
}

} // namespace

TEST(RadarColorToRgb, TimesEightWithoutRounding)
{
    struct Case {
        std::uint16_t word;
        Rgb rgb;
    };
    const Case cases[] = {
        {0x7FFF, {248, 248, 248}}, {0x7C00, {248, 0, 0}}, {0x03E0, {0, 248, 0}},
        {0x001F, {0, 0, 248}},     {0x8000, {0, 0, 0}},   {0x0421, {8, 8, 8}},
        {0x1502, {40, 64, 16}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RadarColorToRgb(c.word), c.rgb) << std::hex << c.word;
}

TEST(RadarColors, LoadsTheLandTilesOnlyAndReloadsFromAnotherDirectory)
{
    TempDir first, second;
    first.write("RadarCol.MUL", radarFile(65536, 0x1234));
    second.write("radarcol.mul", radarFile(32766, 0x4321));

    auto colors = std::make_unique<RadarColors>();
    EXPECT_EQ((*colors)[5], 0);
    colors->load(first.path());
    EXPECT_EQ((*colors)[0], 0x1234);
    EXPECT_EQ((*colors)[16382], 16382 ^ 0x1234);
    EXPECT_EQ((*colors)[16383], 0);
    EXPECT_EQ((*colors)[32767], 0);
    EXPECT_EQ((*colors)[40000], 0); // beyond the table: black

    colors->load(second.path());
    EXPECT_EQ((*colors)[0], 0x4321);
    EXPECT_EQ((*colors)[16382], 16382 ^ 0x4321);
}

TEST(RadarColors, FailuresKeepWhatWasNotReplaced)
{
    TempDir loaded, missing;
    loaded.write("radarcol.mul", radarFile(32766, 0x1111));

    RadarColors colors;
    colors.load(loaded.path());

    try {
        colors.load(missing.path());
        ADD_FAILURE() << "load without a file succeeded";
    } catch (const GlebeError& e) {
        const std::string text = e.what();
        EXPECT_TRUE(text.starts_with("Cannot open file \"")) << text;
        EXPECT_NE(text.find("radarcol.mul\". "), std::string::npos) << text;
    }
    EXPECT_EQ(colors[7], 7 ^ 0x1111);
}

// A damaged file is named, with what is wrong with it.
TEST(RadarColors, ShortFileIsNamedAndKeepsTheRestOfTheTable)
{
    struct Case {
        std::size_t bytes;
        std::size_t wordsReplaced;
    };
    const Case cases[] = {{0, 0}, {101, 50}, {32765, 16382}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        TempDir loaded, damaged;
        loaded.write("radarcol.mul", radarFile(32766, 0x1111));
        damaged.write("RadarCol.mul", radarFile(c.bytes, 0x2222));
        RadarColors colors;
        colors.load(loaded.path());
        try {
            colors.load(damaged.path());
            ADD_FAILURE() << "short file loaded";
        } catch (const GlebeError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "Stream read error: \"" + (damaged / "RadarCol.mul").string() +
                          "\" is too short: it holds " + std::to_string(c.bytes) +
                          " bytes, 32766 are needed.");
        }
        if (c.wordsReplaced > 0) {
            EXPECT_EQ(colors[c.wordsReplaced - 1], (c.wordsReplaced - 1) ^ 0x2222);
        }
        EXPECT_EQ(colors[c.wordsReplaced], c.wordsReplaced ^ 0x1111);
        EXPECT_EQ(colors[16382], 16382 ^ 0x1111);
    }
}

// Item colours follow the land's in the same file, whose length varies with
// the client; each load replaces what an earlier, longer file gave.
TEST(RadarColors, ItemColoursComeFromTheFileAsFarAsItReachesAndAreNeutralBeyond)
{
    constexpr std::size_t base = RadarColors::kItemBase;
    struct Case {
        const char* what;
        std::size_t bytes;
        std::size_t firstNeutral; // item id of the first entry the file lacks
    };
    const Case cases[] = {
        {"ends inside the items, in a word", 2 * (base + 0x200) + 1, 0x200},
        {"holds id 0xFFDC", 2 * (base + 0xFFDD), 0xFFDD},
        {"land colours only", 32768, 0},
        {"every id and more", 2 * (base + RadarColors::kItemIds) + 10, RadarColors::kItemIds},
    };
    TempDir full;
    full.write("radarcol.mul", radarFile(2 * (base + RadarColors::kItemIds), 0x5555));
    auto fresh = std::make_unique<RadarColors>();
    EXPECT_EQ(fresh->itemColor(0), kNeutralItemColor);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        dir.write("RADARCOL.MUL", radarFile(c.bytes, 0x2222));
        auto colors = std::make_unique<RadarColors>();
        colors->load(full.path());
        colors->loadItemColors(full.path());
        colors->loadItemColors(dir.path());
        auto word = [](std::size_t id) { return static_cast<std::uint16_t>((base + id) ^ 0x2222); };
        if (c.firstNeutral > 0) {
            EXPECT_EQ(colors->itemColor(0), word(0));
            EXPECT_EQ(colors->itemColor(c.firstNeutral - 1), word(c.firstNeutral - 1));
        }
        EXPECT_EQ(colors->itemColor(c.firstNeutral), kNeutralItemColor);
        EXPECT_EQ(colors->itemColor(0xFFFF),
                  c.firstNeutral > 0xFFFF ? word(0xFFFF) : kNeutralItemColor);
        EXPECT_EQ(colors->itemColor(RadarColors::kItemIds), kNeutralItemColor);
        // Nothing of the longer file is left behind, not even for a land id.
        if (base + c.firstNeutral < RadarColors::kSize) {
            EXPECT_EQ((*colors)[base + c.firstNeutral], 0);
        }
        // The land colours are load()'s alone.
        EXPECT_EQ((*colors)[16382], 16382 ^ 0x5555);
        EXPECT_EQ((*colors)[16383], 0);
    }
}
