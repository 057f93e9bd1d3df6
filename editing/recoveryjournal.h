#pragma once

#include "gamefiles/mapimage.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// The recovery journal of an unsaved map: every cell write since the map was
// last loaded or saved, appended in batches to one file in the user's data
// folder, so that a crash of the editor loses seconds of work, not hours.
//
// Layout, all numbers little-endian:
//   header  "GLJOURN1", u32 map path length + its UTF-8 bytes, u32 game
//           folder length + its UTF-8 bytes, u64 map file size, i64 map
//           file modification time (std::filesystem file clock ticks)
//   records 7 bytes each: u16 x, u16 y, u16 tile id, i8 altitude
// Replaying the records in order gives the cells as they were last written.
// A crash may cut the file anywhere; a cut last record is left out.

// What identifies the map file on disk that a journal's records apply to.
struct MapFileStamp {
    std::uint64_t size = 0;
    std::int64_t modified = 0;
    friend bool operator==(const MapFileStamp&, const MapFileStamp&) = default;
};

// The stamp of `file` as it is now; empty when it is gone or cannot be read.
std::optional<MapFileStamp> mapFileStamp(const std::filesystem::path& file);

struct RecoveryJournalHeader {
    std::filesystem::path mapPath;
    // The game folder the map was loaded with (its pictures and colours).
    std::filesystem::path gameDir;
    MapFileStamp stamp;
};

struct JournalRecord {
    int x = 0;
    int y = 0;
    MapCell cell;
    friend bool operator==(const JournalRecord&, const JournalRecord&) = default;
};

struct RecoveryJournal {
    RecoveryJournalHeader header;
    std::vector<JournalRecord> records;
};

// The bytes of a header and of one record, as the writer appends them.
std::vector<std::uint8_t> encodeJournalHeader(const RecoveryJournalHeader& header);
void appendJournalRecord(std::vector<std::uint8_t>& out, const JournalRecord& record);

// Decodes a whole journal. Empty when the header is not a journal's (wrong
// mark, a length that runs past the end, a cut header). Records stop at the
// last complete one.
std::optional<RecoveryJournal> decodeRecoveryJournal(const std::vector<std::uint8_t>& bytes);

// Reads and decodes the journal file; empty when it cannot be read or is no
// journal.
std::optional<RecoveryJournal> readRecoveryJournal(const std::filesystem::path& file);

// How the map file the journal names stands to the file its records were
// made on.
enum class JournalFit {
    Matches,    // same size and modification time: the records apply as made
    MapChanged, // same size, written since: the cells exist, their neighbours may differ
    MapResized, // another size: the records would land on other cells
    MapGone,    // the file is gone or cannot be looked at
};
JournalFit journalFit(const RecoveryJournalHeader& header);

// Collects cell writes and appends them to the journal file. The file is
// made with the first flush after start(), so a map that is loaded and never
// changed leaves no journal behind.
class RecoveryJournalWriter
{
public:
    explicit RecoveryJournalWriter(std::filesystem::path file);
    ~RecoveryJournalWriter();
    RecoveryJournalWriter(const RecoveryJournalWriter&) = delete;
    RecoveryJournalWriter& operator=(const RecoveryJournalWriter&) = delete;

    const std::filesystem::path& file() const { return file_; }

    // A map was loaded or saved: any journal of earlier changes is deleted
    // and the writes from now on belong to `header`'s map.
    void start(RecoveryJournalHeader header);
    // Deletes the journal and records nothing until the next start().
    void discard();
    // True between start() and discard().
    bool active() const { return header_.has_value(); }
    // True once a flush since start() made the journal file.
    bool hasFile() const { return out_.is_open(); }

    // Keeps one cell write for the next flush; ignored while not active.
    void add(int x, int y, MapCell cell);
    // Bytes kept since the last flush.
    std::size_t pendingBytes() const { return pending_.size(); }
    // Hands the kept writes to the file (a write() of the system, not only a
    // buffer of the process). Throws GlebeError "Unsaved changes cannot be
    // protected against a crash: <reason>" when the file cannot be written;
    // the kept writes are then dropped and the journal stops.
    void flush();

private:
    std::filesystem::path file_;
    std::optional<RecoveryJournalHeader> header_;
    std::vector<std::uint8_t> pending_;
    std::ofstream out_;
};

// Editors running at once each keep their journal in a slot of their own.
inline constexpr int kRecoveryJournalSlots = 8;

// The journal's file of `slot` (1 ... kRecoveryJournalSlots) in `dataDir`.
std::filesystem::path recoveryJournalFile(const std::filesystem::path& dataDir, int slot = 1);

// The user's data folder where the editor keeps its journal; empty (no
// journal) until the program or a test sets it.
const std::filesystem::path& recoveryDirectory();
void setRecoveryDirectory(const std::filesystem::path& dir);
