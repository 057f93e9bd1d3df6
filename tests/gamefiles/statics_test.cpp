#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/statics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

void putIndex(Bytes& index, int bx, int by, std::uint32_t offset, std::uint32_t length,
              std::uint32_t extra)
{
    const std::size_t at = static_cast<std::size_t>(bx) * 6144 + static_cast<std::size_t>(by) * 12;
    put32(index, at, offset);
    put32(index, at + 4, length);
    put32(index, at + 8, extra);
}

// Statics data whose byte n is n mod 251, so every record is distinct.
Bytes staticsData(std::size_t size)
{
    Bytes data(size);
    for (std::size_t n = 0; n < size; ++n)
        data[n] = static_cast<std::uint8_t>(n % 251);
    return data;
}

TStaticBlock blockOf(std::initializer_list<TStaticRec> records)
{
    return TStaticBlock{static_cast<std::uint32_t>(records.size()), records};
}

std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const GlebeError& e) {
        return e.what();
    }
    return "(no error)";
}

} // namespace

TEST(ReadStaticIndex, FillsEveryRecordAndReportsProgressPerColumn)
{
    TempDir dir;
    Bytes file(kStaticIndexBytes + 12, 0);
    putIndex(file, 0, 0, 0xFFFFFFFF, 35, 9);
    putIndex(file, 1, 2, 1000, 35, 0x01020304);
    putIndex(file, 767, 511, 0xA0B0C0D0, 7, 0xFFFFFFFF);
    putIndex(file, 768, 0, 5, 5, 5); // beyond the 393216 records: never read
    const auto path = dir.write("staidx0.mul", file);

    TStaticIndex index;
    std::vector<int> progress;
    int events = 0;
    ReadStaticIndex(
        path, index, [&](int p) { progress.push_back(p); }, [&] { ++events; });

    EXPECT_EQ(index.at(0, 0).Offset, 0xFFFFFFFFu);
    EXPECT_EQ(index.at(0, 0).Extra, 9u);
    EXPECT_EQ(index[1 * 512 + 2].Offset, 1000u);
    EXPECT_EQ(index.at(1, 2).Length, 35u);
    EXPECT_EQ(index.at(1, 2).Extra, 0x01020304u);
    EXPECT_EQ(index.at(767, 511).Offset, 0xA0B0C0D0u);
    EXPECT_EQ(index.size(), kStaticIndexRecords);

    ASSERT_EQ(progress.size(), 770u);
    EXPECT_EQ(progress.front(), 0);
    EXPECT_EQ(progress[1], 0);    // after column 0
    EXPECT_EQ(progress[768], 99); // after column 767: 767 * 100 / 768
    EXPECT_EQ(progress.back(), 100);
    EXPECT_EQ(events, 768);

    // Empty callbacks are allowed.
    ReadStaticIndex(path, index);
}

TEST(ReadStaticIndex, MissingOrShortFileFails)
{
    TempDir dir;
    const auto shortIndex = dir.write("staidx0.mul", Bytes(kStaticIndexBytes - 1, 0));
    TStaticIndex index;
    EXPECT_EQ(errorOf([&] { ReadStaticIndex(shortIndex, index); }), "Read beyond end of file");
    EXPECT_TRUE(errorOf([&] {
                    ReadStaticIndex(dir / "none.mul", index);
                }).starts_with("Cannot open file \""));
}

TEST(StaticIndexCrc, ExclusiveOrOfEveryWord)
{
    TStaticIndex index;
    EXPECT_EQ(StaticIndexCrc(index), 0u);
    index.at(5, 6).Extra = 0x80000001;
    EXPECT_EQ(StaticIndexCrc(index), 0x80000001u);
    index.at(767, 511).Offset = 0x0000FFFF;
    index.at(0, 0).Length = 0x00FF00FF;
    int events = 0;
    EXPECT_EQ(StaticIndexCrc(index, [&] { ++events; }), 0x80000001u ^ 0x0000FFFFu ^ 0x00FF00FFu);
    EXPECT_EQ(events, 768);
}

TEST(StaticIndexCrc, FromTheFileBytesAsFromTheIndexTheyHold)
{
    // Any words, and a record past the index that counts not.
    const Bytes bytes = randomBytes(kStaticIndexBytes + 12, 7);
    TempDir dir;
    TStaticIndex index;
    ReadStaticIndex(dir.write("staidx0.mul", bytes), index);
    EXPECT_NE(StaticIndexCrc(index), 0u);
    EXPECT_EQ(StaticIndexCrc(bytes), StaticIndexCrc(index));
}

TEST(GetStaticBlock, ReadsTheRecordsTheIndexPointsAt)
{
    TempDir dir;
    const Bytes data = staticsData(30000);
    const auto path = dir.write("statics0.mul", data);

    struct Case {
        TStaticIndexRec rec;
        std::string error; // empty: read
        std::uint32_t count;
    };
    const Case cases[] = {
        {{0xFFFFFFFF, 35, 1}, "", 0},
        {{0xFFFFFFFF, 36, 1}, "", 0},
        {{1000, 35, 1}, "", 5},
        {{1000, 0, 1}, "", 0},
        {{29993, 7, 1}, "", 1},
        {{100, 3000 * 7, 1}, "", 3000}, // more than 2048 records: held whole
        {{1000, 36, 1}, "StaticPointer.Length is not a multiple of SizeOf(TStaticRec)", 0},
        {{29994, 7, 1}, "Read beyond end of file", 0},
        {{40000, 7, 1}, "Read beyond end of file", 0},
        {{0, 4200000000u, 1}, "Read beyond end of file", 0}, // damaged: nothing allocated
    };
    for (const Case& c : cases) {
        TStaticBlock block = blockOf({TStaticRec{9, 9, 9, 9, 9, 9, 9}});
        const std::string error = errorOf([&] { GetStaticBlock(path, c.rec, block); });
        EXPECT_EQ(error, c.error.empty() ? "(no error)" : c.error)
            << c.rec.Offset << ", " << c.rec.Length;
        ASSERT_EQ(block.Count, c.count) << c.rec.Offset << ", " << c.rec.Length;
        ASSERT_EQ(block.Records.size(), c.count);
        for (std::uint32_t r = 0; r < c.count; ++r)
            for (std::size_t b = 0; b < 7; ++b)
                ASSERT_EQ(block.Records[r][b], data[c.rec.Offset + r * 7 + b]);
    }

    // The empty-block rule holds even without a data file.
    TStaticBlock block;
    GetStaticBlock(dir / "none.mul", TStaticIndexRec{0xFFFFFFFF, 35, 0}, block);
    EXPECT_EQ(block.Count, 0u);
    EXPECT_TRUE(errorOf([&] {
                    GetStaticBlock(dir / "none.mul", TStaticIndexRec{0, 36, 0}, block);
                }).starts_with("Cannot open file \""));
}

TEST(StaticComparison, IndexRecordsAndBlocks)
{
    EXPECT_TRUE(SameIndexRec({1000, 35, 1}, {1000, 35, 2}));
    EXPECT_FALSE(SameIndexRec({1000, 35, 1}, {1000, 42, 1}));
    EXPECT_FALSE(SameIndexRec({1000, 35, 1}, {1007, 35, 1}));

    TempDir dir;
    const auto path = dir.write("statics0.mul", staticsData(100));
    TStaticBlock empty, readEmpty;
    GetStaticBlock(path, TStaticIndexRec{0xFFFFFFFF, 35, 0}, empty);
    GetStaticBlock(path, TStaticIndexRec{50, 0, 0}, readEmpty);
    EXPECT_TRUE(SameStaticBlock(empty, readEmpty));

    const TStaticRec a{1, 2, 3, 4, 5, 6, 7}, b{1, 2, 3, 4, 5, 6, 8};
    EXPECT_TRUE(SameStaticBlock(blockOf({a, b}), blockOf({a, b})));
    EXPECT_FALSE(SameStaticBlock(blockOf({a, b}), blockOf({b, a})));
    EXPECT_FALSE(SameStaticBlock(blockOf({a}), blockOf({a, a})));
    EXPECT_FALSE(SameStaticBlock(blockOf({}), blockOf({TStaticRec{}})));
}

TEST(AppendStaticBlock, WritesAtTheEndAndPointsTheRecordThere)
{
    TempDir dir;
    const auto path = dir / "patch.ogc";
    {
        BinaryFile out = BinaryFile::create(path);
        out.write(Bytes(10, 0xEE));
        out.seek(0); // not at the end: appending still goes there

        const TStaticRec a{1, 2, 3, 4, 5, 6, 7}, b{8, 9, 10, 11, 12, 13, 14};
        TStaticIndexRec rec{0, 0, 77};
        AppendStaticBlock(out, rec, blockOf({a, b, a}));
        EXPECT_EQ(rec.Offset, 10u);
        EXPECT_EQ(rec.Length, 21u);
        EXPECT_EQ(rec.Extra, 77u);

        TStaticIndexRec emptyRec{5, 5, 5};
        AppendStaticBlock(out, emptyRec, TStaticBlock{});
        EXPECT_EQ(emptyRec.Offset, 31u);
        EXPECT_EQ(emptyRec.Length, 0u);
    }
    Bytes expected(10, 0xEE);
    for (const Bytes& r :
         {Bytes{1, 2, 3, 4, 5, 6, 7}, Bytes{8, 9, 10, 11, 12, 13, 14}, Bytes{1, 2, 3, 4, 5, 6, 7}})
        expected.insert(expected.end(), r.begin(), r.end());
    EXPECT_EQ(readFile(path), expected);
}

TEST(AppendStaticBlock, AnOffsetThatWouldMeanNoStaticsIsARangeError)
{
    struct Case {
        std::uint64_t size; // of the output file before the append (sparse)
        std::string error;
    };
    const Case cases[] = {
        {0xFFFFFFFEull, "(no error)"},
        {0xFFFFFFFFull, "Range check error"},
        {0x100000000ull, "Range check error"},
    };
    const TStaticRec a{1, 2, 3, 4, 5, 6, 7};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        TempDir dir;
        const auto path = dir / "patch.ogc";
        TStaticIndexRec rec{5, 14, 9};
        {
            BinaryFile out = BinaryFile::create(path);
            std::filesystem::resize_file(path, c.size);
            EXPECT_EQ(errorOf([&] { AppendStaticBlock(out, rec, blockOf({a})); }), c.error);
        }
        if (c.error == "(no error)") {
            EXPECT_EQ(rec.Offset, static_cast<std::uint32_t>(c.size));
            EXPECT_EQ(rec.Length, 7u);
            EXPECT_EQ(std::filesystem::file_size(path), c.size + 7);
            BinaryFile in = BinaryFile::openRead(path);
            TStaticBlock back;
            GetStaticBlock(in, rec, back);
            EXPECT_TRUE(SameStaticBlock(back, blockOf({a})));
        } else {
            EXPECT_EQ(rec.Offset, 5u);
            EXPECT_EQ(rec.Length, 14u);
            EXPECT_EQ(std::filesystem::file_size(path), c.size);
        }
        EXPECT_EQ(rec.Extra, 9u);
    }
}
