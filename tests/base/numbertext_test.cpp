#include "base/numbertext.h"
#include "gamefiles/glebeerror.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{

struct IntCase {
    const char* text;
    std::optional<std::int32_t> value; // empty: must fail
};

const IntCase kIntCases[] = {
    {"0", 0},
    {"42", 42},
    {"   42", 42},
    {"+7", 7},
    {"-128", -128},
    {"$1A", 0x1A},
    {"$ff", 0xFF},
    {"x10", 16},
    {"X10", 16},
    {"0x3F1A", 0x3F1A},
    {"0XaB", 0xAB},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"$FFFFFFFF", -1},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"42 ", std::nullopt},
    {"4 2", std::nullopt},
    {"abc", std::nullopt},
    {"-", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"$G1", std::nullopt},
    {"+-1", std::nullopt},
    {"- 1", std::nullopt},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"$100000000", std::nullopt},
    {"1.5", std::nullopt},
};

TEST(StrToInt, AcceptsEveryFormAndRejectsTheRest)
{
    for (const IntCase& c : kIntCases) {
        SCOPED_TRACE(c.text);
        if (c.value) {
            EXPECT_EQ(StrToInt(c.text), *c.value);
        } else {
            try {
                StrToInt(c.text);
                ADD_FAILURE() << "accepted";
            } catch (const GlebeError& e) {
                EXPECT_EQ(std::string(e.what()),
                          std::string("''") + c.text + "'' is not a valid integer value");
            }
        }
    }
}

TEST(StrToInt, TileIdWithoutPrefixIsHexadecimal)
{
    EXPECT_EQ(TileIdTextToInt("1D3"), 0x1D3);
    EXPECT_EQ(TileIdTextToInt("0003"), 3);
    EXPECT_THROW(TileIdTextToInt("1G"), GlebeError);
}

TEST(SpacedHex, FormatsTheLowBytes)
{
    EXPECT_EQ(IntToSpacedHex(418, 2), "01 A2");
    EXPECT_EQ(IntToSpacedHex(3, 2), "00 03");
    EXPECT_EQ(IntToSpacedHex(0x3F1A, 1), "1A");
    EXPECT_EQ(IntToSpacedHex(0x123456, 3), "12 34 56");
    EXPECT_EQ(IntToSpacedHex(-1, 4), "FF FF FF FF");
    EXPECT_EQ(IntToSpacedHex(0x12345, 2), "23 45");
}

TEST(SpacedHex, ParsesWithBlanksAnywhereAndRejectsOtherForms)
{
    for (const char* text : {"3f1a", "3F 1A", "3 F 1 A", "  3F1A  "})
        EXPECT_EQ(SpacedHexToInt(text), 0x3F1A) << text;
    EXPECT_EQ(SpacedHexToInt(IntToSpacedHex(65535, 2)), 65535);
    for (const char* text : {"3F1", "3F 1A 00", "3G 1A", "3F\t1A", ""}) {
        try {
            SpacedHexToInt(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const GlebeError& e) {
            EXPECT_STREQ(e.what(), "Input not SpacedHex");
        }
    }
}

} // namespace
