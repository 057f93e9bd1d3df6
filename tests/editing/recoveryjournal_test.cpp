#include "editing/recoveryjournal.h"
#include "gamefiles/glebeerror.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace fs = std::filesystem;

namespace
{

const std::vector<JournalRecord> kRecords = {
    {0, 0, MapCell{0x0003, 0}},
    {7167, 4095, MapCell{0xFFFF, -128}},
    {12, 34, MapCell{0x01D3, 127}},
    {12, 34, MapCell{0x0004, -5}}, // the same cell again: the last one wins
};

RecoveryJournalHeader sampleHeader(const TempDir& tmp)
{
    const fs::path map =
        tmp.writeText(reinterpret_cast<const char*>(u8"Kärte/map0.mul"), "0123456789");
    return {map, tmp / "game dir", *mapFileStamp(map)};
}

void expectSameHeader(const RecoveryJournalHeader& a, const RecoveryJournalHeader& b)
{
    EXPECT_EQ(a.mapPath, b.mapPath);
    EXPECT_EQ(a.gameDir, b.gameDir);
    EXPECT_EQ(a.stamp, b.stamp);
}

TEST(RecoveryJournal, WriterAppendsBatchesThatReadBackInOrder)
{
    TempDir tmp;
    const RecoveryJournalHeader header = sampleHeader(tmp);
    const fs::path file = tmp / "data/unsaved.journal";
    RecoveryJournalWriter writer(file);
    writer.start(header);
    writer.flush();
    // A map that was loaded and never changed leaves no journal.
    EXPECT_FALSE(fs::exists(file));

    writer.add(kRecords[0].x, kRecords[0].y, kRecords[0].cell);
    writer.add(kRecords[1].x, kRecords[1].y, kRecords[1].cell);
    writer.flush();
    const auto firstBatch = readRecoveryJournal(file);
    ASSERT_TRUE(firstBatch);
    EXPECT_EQ(firstBatch->records,
              std::vector<JournalRecord>(kRecords.begin(), kRecords.begin() + 2));
    const auto sizeAfterFirst = fs::file_size(file);

    writer.add(kRecords[2].x, kRecords[2].y, kRecords[2].cell);
    writer.add(kRecords[3].x, kRecords[3].y, kRecords[3].cell);
    EXPECT_EQ(writer.pendingBytes(), 14u);
    writer.flush();
    // Appended, not rewritten: the second batch adds its records only.
    EXPECT_EQ(fs::file_size(file), sizeAfterFirst + 14);
    const auto journal = readRecoveryJournal(file);
    ASSERT_TRUE(journal);
    expectSameHeader(journal->header, header);
    EXPECT_EQ(journal->records, kRecords);
    EXPECT_EQ(journalFit(journal->header), JournalFit::Matches);

    // A save starts afresh: the old journal goes at once.
    writer.start(header);
    EXPECT_FALSE(fs::exists(file));
    writer.add(1, 2, MapCell{5, 6});
    writer.flush();
    ASSERT_TRUE(readRecoveryJournal(file));
    EXPECT_EQ(readRecoveryJournal(file)->records,
              (std::vector<JournalRecord>{{1, 2, MapCell{5, 6}}}));

    writer.discard();
    EXPECT_FALSE(fs::exists(file));
    writer.add(1, 2, MapCell{5, 6});
    writer.flush();
    EXPECT_FALSE(fs::exists(file));
}

// A crash can cut the file at any byte: a cut in the header is no journal,
// a cut in a record leaves out that record and keeps every one before it.
TEST(RecoveryJournal, CutAtEveryByteKeepsTheCompleteRecordsOnly)
{
    TempDir tmp;
    const RecoveryJournalHeader header = sampleHeader(tmp);
    const Bytes head = encodeJournalHeader(header);
    Bytes whole = head;
    for (const JournalRecord& r : kRecords)
        appendJournalRecord(whole, r);

    for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        const auto journal = decodeRecoveryJournal(
            Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut)));
        if (cut < head.size()) {
            EXPECT_FALSE(journal);
            continue;
        }
        ASSERT_TRUE(journal);
        expectSameHeader(journal->header, header);
        const std::size_t complete = (cut - head.size()) / 7;
        EXPECT_EQ(journal->records,
                  std::vector<JournalRecord>(
                      kRecords.begin(), kRecords.begin() + static_cast<std::ptrdiff_t>(complete)));
    }
}

TEST(RecoveryJournal, ChangedOrMissingMapFileIsToldApart)
{
    struct Case {
        const char* name;
        void (*change)(const fs::path& map);
        JournalFit fit;
    };
    const Case cases[] = {
        {"untouched", [](const fs::path&) {}, JournalFit::Matches},
        {"grown", [](const fs::path& map) { fs::resize_file(map, fs::file_size(map) + 1); },
         JournalFit::MapResized},
        {"shrunk, same time",
         [](const fs::path& map) {
             const auto time = fs::last_write_time(map);
             fs::resize_file(map, fs::file_size(map) - 1);
             fs::last_write_time(map, time);
         },
         JournalFit::MapResized},
        {"same size, newer",
         [](const fs::path& map) {
             fs::last_write_time(map, fs::last_write_time(map) + std::chrono::seconds(3));
         },
         JournalFit::MapChanged},
        {"same size, older by a nanosecond",
         [](const fs::path& map) {
             fs::last_write_time(map, fs::last_write_time(map) - std::chrono::nanoseconds(1));
         },
         JournalFit::MapChanged},
        {"gone", [](const fs::path& map) { fs::remove(map); }, JournalFit::MapGone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const RecoveryJournalHeader header = sampleHeader(tmp);
        c.change(header.mapPath);
        // Read back through the file, as the start-up does.
        const fs::path file = tmp / "j";
        RecoveryJournalWriter writer(file);
        writer.start(header);
        writer.add(1, 1, MapCell{1, 1});
        writer.flush();
        const auto journal = readRecoveryJournal(file);
        ASSERT_TRUE(journal);
        EXPECT_EQ(journalFit(journal->header), c.fit);
    }
}

TEST(RecoveryJournal, BadHeaderIsRefused)
{
    TempDir tmp;
    const Bytes good = encodeJournalHeader(sampleHeader(tmp));
    const auto withLength = [&](std::uint32_t length) {
        Bytes b(good.begin(), good.begin() + 8);
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        b.insert(b.end(), good.begin() + 12, good.end());
        return b;
    };
    struct Case {
        const char* name;
        Bytes bytes;
    };
    Bytes otherMark = good;
    otherMark[7] = '2';
    const Case cases[] = {
        {"empty", {}},
        {"other mark", otherMark},
        {"map path longer than the file", withLength(static_cast<std::uint32_t>(good.size()))},
        {"map path length beyond any path", withLength(0xFFFFFFF0u)},
        {"empty map path", withLength(0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodeRecoveryJournal(c.bytes));
    }
    EXPECT_FALSE(readRecoveryJournal(tmp / "none"));
    // A folder in the journal's place cannot be read.
    fs::create_directories(tmp / "folder");
    EXPECT_FALSE(readRecoveryJournal(tmp / "folder"));
}

// The data folder cannot be made where a file stands, for root too.
TEST(RecoveryJournal, WriteFailureIsReportedAndEndsTheJournal)
{
    TempDir tmp;
    tmp.writeText("blocker", "x");
    RecoveryJournalWriter writer(tmp / "blocker/unsaved.journal");
    writer.start(sampleHeader(tmp));
    writer.add(1, 1, MapCell{1, 1});
    try {
        writer.flush();
        FAIL() << "no error";
    } catch (const GlebeError& e) {
#ifdef _WIN32
        // Windows finds no folder of that name rather than a file in the way.
        EXPECT_STREQ(
            e.what(),
            "Unsaved changes cannot be protected against a crash: No such file or directory");
#else
        EXPECT_STREQ(e.what(),
                     "Unsaved changes cannot be protected against a crash: Not a directory");
#endif
    }
    EXPECT_FALSE(writer.active());
    EXPECT_EQ(writer.pendingBytes(), 0u);
}

} // namespace
