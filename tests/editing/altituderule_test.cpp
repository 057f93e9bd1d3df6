#include "editing/altituderule.h"
#include "editing/brushline.h"
#include "editing/cavepatterns.h"
#include "editing/randomsource.h"
#include "gamefiles/glebeerror.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace
{

struct AltitudeCase {
    AltitudeMode mode;
    const char* z;
    int before;
    int after;
};

const AltitudeCase kAltitudeCases[] = {
    {AltitudeMode::AddZ, "5", 125, 127},           {AltitudeMode::AddZ, "-5", 10, 5},
    {AltitudeMode::SubtractZ, "-10", 0, 10},       {AltitudeMode::SubtractZ, "100", -100, -128},
    {AltitudeMode::SetToZ, "-128", 50, -128},      {AltitudeMode::SetToZ, "$10", -3, 16},
    {AltitudeMode::OnlyChangeTile, "100", -7, -7},
};

TEST(ApplyAltitudeMode, ModesAndClamp)
{
    RandomSource random(1);
    for (const AltitudeCase& c : kAltitudeCases) {
        SCOPED_TRACE(c.z);
        AltitudeSettings settings{c.mode, c.z, false, "x"};
        EXPECT_EQ(ApplyAltitudeMode(c.before, settings, random), c.after);
    }
}

struct RangeCase {
    long long range;
    long long lo;
    long long hi;
};

TEST(ApplyAltitudeMode, RandomOffsetCoversItsRange)
{
    const RangeCase cases[] = {{0, 0, 0}, {2, -2, 2}, {-1, 0, 0}, {-5, -4, 4}, {1, -1, 1}};
    RandomSource random(3);
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.range);
        std::map<long long, int> seen;
        for (int i = 0; i < 500; ++i)
            ++seen[randomAltitudeOffset(c.range, random)];
        EXPECT_EQ(seen.begin()->first, c.lo);
        EXPECT_EQ(seen.rbegin()->first, c.hi);
        EXPECT_EQ(static_cast<long long>(seen.size()), c.hi - c.lo + 1);
    }
}

TEST(ApplyAltitudeMode, RandomOffsetIsClampedAndDrawnInEveryMode)
{
    RandomSource random(5);
    std::map<int, int> atTop;
    std::map<int, int> unchanged;
    for (int i = 0; i < 300; ++i) {
        ++atTop[ApplyAltitudeMode(0, {AltitudeMode::SetToZ, "127", true, "2"}, random)];
        ++unchanged[ApplyAltitudeMode(0, {AltitudeMode::OnlyChangeTile, "0", true, "2"}, random)];
    }
    EXPECT_EQ(atTop.begin()->first, 125);
    EXPECT_EQ(atTop.rbegin()->first, 127);
    EXPECT_EQ(unchanged.size(), 5u);

    EXPECT_EQ(ApplyAltitudeMode(9, {AltitudeMode::OnlyChangeTile, "0", true, "0"}, random), 9);
    EXPECT_THROW(ApplyAltitudeMode(9, {AltitudeMode::OnlyChangeTile, "0", true, ""}, random),
                 GlebeError);
    // R is read only when the offset is on.
    EXPECT_EQ(ApplyAltitudeMode(9, {AltitudeMode::OnlyChangeTile, "0", false, ""}, random), 9);
}

TEST(RandomSource, SameSeedSameNumbers)
{
    RandomSource a(42);
    RandomSource b(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(a.uniform(-100, 100), b.uniform(-100, 100));
}

TEST(RandomSource, DrawsEveryValueOfTheRangeAndNoOther)
{
    RandomSource random(7);
    const std::pair<std::int64_t, std::int64_t> ranges[] = {{-3, 3}, {0, 1}, {5, 5}, {-128, 127}};
    for (const auto& [lo, hi] : ranges) {
        std::set<std::int64_t> seen;
        for (int i = 0; i < 4000; ++i)
            seen.insert(random.uniform(lo, hi));
        EXPECT_EQ(*seen.begin(), lo) << lo << ".." << hi;
        EXPECT_EQ(*seen.rbegin(), hi) << lo << ".." << hi;
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(hi - lo + 1)) << lo << ".." << hi;
    }
}

TEST(ParseBrushLine, Forms)
{
    struct Case {
        const char* line;
        std::optional<StampCellSpec> cell;
    };
    const Case cases[] = {
        {"0,2,$01DB", StampCellSpec{0, 2, 475}},
        {"3, 1, 467", StampCellSpec{3, 1, 467}},
        {"1,1,$FFFF \t\r", StampCellSpec{1, 1, 0xFFFF}},
        {"9,9,0", StampCellSpec{9, 9, 0}},
        {"-1,2,0", std::nullopt},
        {"1,-2,0", std::nullopt},
        {"10,2,0", std::nullopt},
        {"1,10,0", std::nullopt},
        {"", std::nullopt},
        {"1,2", std::nullopt},
        {"1,2,3,4", std::nullopt},
        {"1 ,2,3", std::nullopt},
        {"a,2,3", std::nullopt},
        {"1,2,", std::nullopt},
        {"1,2,$10000", std::nullopt},
        {"1,2,-1", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto cell = ParseBrushLine(c.line);
        ASSERT_EQ(cell.has_value(), c.cell.has_value());
        if (cell) {
            EXPECT_EQ(cell->column, c.cell->column);
            EXPECT_EQ(cell->row, c.cell->row);
            EXPECT_EQ(cell->tileId, c.cell->tileId);
        }
    }
}

TEST(CavePatterns, EachButtonStampsItsPartOfTheSet)
{
    const std::uint16_t set[3][3] = {
        {0x1D3, 0x1D4, 0x1D5}, {0x1DA, 0x1DB, 0x1D6}, {0x1D9, 0x1D8, 0x1D7}};
    // Each button's part of the set: first column, first row, columns, rows.
    struct Part {
        int button, column, row, columns, rows;
    };
    const Part parts[] = {{1, 0, 0, 3, 2},  {2, 1, 0, 2, 3},  {3, 0, 1, 3, 2},  {4, 0, 0, 2, 3},
                          {5, 0, 0, 3, 3},  {6, 1, 1, 1, 1},  {7, 0, 0, 1, 1},  {8, 1, 0, 1, 1},
                          {9, 2, 0, 1, 1},  {10, 0, 1, 1, 1}, {11, 2, 1, 1, 1}, {12, 0, 2, 1, 1},
                          {13, 1, 2, 1, 1}, {14, 2, 2, 1, 1}};
    for (const Part& part : parts) {
        SCOPED_TRACE(part.button);
        const auto pattern = cavePattern(part.button);
        ASSERT_EQ(pattern.size(), static_cast<std::size_t>(part.columns * part.rows));
        std::size_t i = 0;
        for (int dr = 0; dr < part.rows; ++dr)
            for (int dc = 0; dc < part.columns; ++dc, ++i) {
                EXPECT_EQ(pattern[i].column, dc);
                EXPECT_EQ(pattern[i].row, dr);
                EXPECT_EQ(pattern[i].tileId, set[part.row + dr][part.column + dc]);
            }
    }
    EXPECT_TRUE(cavePattern(0).empty());
    EXPECT_TRUE(cavePattern(15).empty());
}

} // namespace
