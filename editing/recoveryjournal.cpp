#include "editing/recoveryjournal.h"

#include "editing/editingmessages.h"
#include "gamefiles/fileio.h"
#include "gamefiles/filestamp.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"

#include <cerrno>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

constexpr std::string_view kMark = "GLJOURN1";
constexpr std::size_t kRecordSize = 7;
// No path of any file system comes near this; a longer length is damage.
constexpr std::uint32_t kMaxPathBytes = 64 * 1024;

void put32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void put64(std::vector<std::uint8_t>& out, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void putText(std::vector<std::uint8_t>& out, const std::string& text)
{
    put32(out, static_cast<std::uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Reads the header's fields front to back; every read checks that its bytes
// are there before it takes them.
class Cursor
{
public:
    explicit Cursor(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::size_t left() const { return bytes_.size() - pos_; }
    std::size_t pos() const { return pos_; }

    bool mark()
    {
        if (left() < kMark.size() ||
            std::string_view(reinterpret_cast<const char*>(bytes_.data()), kMark.size()) != kMark)
            return false;
        pos_ += kMark.size();
        return true;
    }
    std::optional<std::uint64_t> u64()
    {
        if (left() < 8)
            return std::nullopt;
        std::uint64_t v = 0;
        for (int i = 7; i >= 0; --i)
            v = (v << 8) | bytes_[pos_ + static_cast<std::size_t>(i)];
        pos_ += 8;
        return v;
    }
    std::optional<std::string> text()
    {
        if (left() < 4)
            return std::nullopt;
        const std::uint32_t length = readLe32(bytes_.data() + pos_);
        if (length > kMaxPathBytes || left() - 4 < length)
            return std::nullopt;
        pos_ += 4;
        std::string t(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
                      bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + length));
        pos_ += length;
        return t;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
    std::size_t pos_ = 0;
};

} // namespace

std::optional<MapFileStamp> mapFileStamp(const fs::path& file)
{
    // Not which file it is: a journal outlives a restart of the machine, and
    // device numbers need not.
    const auto stamp = fileStamp(file);
    if (!stamp)
        return std::nullopt;
    return MapFileStamp{stamp->size, stamp->modified};
}

std::vector<std::uint8_t> encodeJournalHeader(const RecoveryJournalHeader& header)
{
    std::vector<std::uint8_t> out(kMark.begin(), kMark.end());
    putText(out, utf8Name(header.mapPath));
    putText(out, utf8Name(header.gameDir));
    put64(out, header.stamp.size);
    put64(out, static_cast<std::uint64_t>(header.stamp.modified));
    return out;
}

void appendJournalRecord(std::vector<std::uint8_t>& out, const JournalRecord& record)
{
    std::uint8_t bytes[kRecordSize];
    putLe16(bytes, static_cast<std::uint16_t>(record.x));
    putLe16(bytes + 2, static_cast<std::uint16_t>(record.y));
    putLe16(bytes + 4, record.cell.tileId);
    bytes[6] = static_cast<std::uint8_t>(record.cell.altitude);
    out.insert(out.end(), bytes, bytes + kRecordSize);
}

std::optional<RecoveryJournal> decodeRecoveryJournal(const std::vector<std::uint8_t>& bytes)
{
    Cursor in(bytes);
    if (!in.mark())
        return std::nullopt;
    const auto mapPath = in.text();
    if (!mapPath || mapPath->empty())
        return std::nullopt;
    const auto gameDir = in.text();
    if (!gameDir)
        return std::nullopt;
    const auto size = in.u64();
    if (!size)
        return std::nullopt;
    const auto modified = in.u64();
    if (!modified)
        return std::nullopt;

    RecoveryJournal journal;
    journal.header.mapPath = pathFromUtf8(*mapPath);
    journal.header.gameDir = pathFromUtf8(*gameDir);
    journal.header.stamp = MapFileStamp{*size, static_cast<std::int64_t>(*modified)};
    const std::size_t count = in.left() / kRecordSize;
    journal.records.reserve(count);
    const std::uint8_t* p = bytes.data() + in.pos();
    for (std::size_t i = 0; i < count; ++i, p += kRecordSize)
        journal.records.push_back({readLe16(p), readLe16(p + 2),
                                   MapCell{readLe16(p + 4), static_cast<std::int8_t>(p[6])}});
    return journal;
}

std::optional<RecoveryJournal> readRecoveryJournal(const fs::path& file)
{
    try {
        return decodeRecoveryJournal(readWholeFile(file));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

JournalFit journalFit(const RecoveryJournalHeader& header)
{
    const auto now = mapFileStamp(header.mapPath);
    if (!now)
        return JournalFit::MapGone;
    if (now->size != header.stamp.size)
        return JournalFit::MapResized;
    if (now->modified != header.stamp.modified)
        return JournalFit::MapChanged;
    return JournalFit::Matches;
}

// --- Writer ------------------------------------------------------------------

RecoveryJournalWriter::RecoveryJournalWriter(fs::path file) : file_(std::move(file)) {}

RecoveryJournalWriter::~RecoveryJournalWriter() = default;

void RecoveryJournalWriter::start(RecoveryJournalHeader header)
{
    discard();
    header_ = std::move(header);
}

void RecoveryJournalWriter::discard()
{
    header_.reset();
    pending_.clear();
    // Closed first: an open file cannot be deleted everywhere.
    out_.close();
    std::error_code ignored;
    fs::remove(file_, ignored);
}

void RecoveryJournalWriter::add(int x, int y, MapCell cell)
{
    if (header_)
        appendJournalRecord(pending_, JournalRecord{x, y, cell});
}

void RecoveryJournalWriter::flush()
{
    if (!header_ || pending_.empty())
        return;
    errno = 0;
    if (!out_.is_open()) {
        std::error_code ignored;
        fs::create_directories(file_.parent_path(), ignored);
        errno = 0;
        // A journal left from before start() belongs to other changes.
        out_.open(file_, std::ios::binary | std::ios::trunc);
        if (out_) {
            const auto head = encodeJournalHeader(*header_);
            out_.write(reinterpret_cast<const char*>(head.data()),
                       static_cast<std::streamsize>(head.size()));
        }
    }
    if (out_) {
        out_.write(reinterpret_cast<const char*>(pending_.data()),
                   static_cast<std::streamsize>(pending_.size()));
        out_.flush();
    }
    pending_.clear();
    if (!out_) {
        // A stream may fail without the system naming a reason.
        const int error = errno != 0 ? errno : EIO;
        header_.reset();
        out_.close();
        throw GlebeError(editmsg::changesUnprotected(systemReason(error)));
    }
}

// --- Where the journal lives -----------------------------------------------

fs::path recoveryJournalFile(const fs::path& dataDir, int slot)
{
    if (slot <= 1)
        return dataDir / "unsaved-map.journal";
    return dataDir / ("unsaved-map-" + std::to_string(slot) + ".journal");
}

namespace
{
fs::path& recoveryDir()
{
    static fs::path dir;
    return dir;
}
} // namespace

const fs::path& recoveryDirectory()
{
    return recoveryDir();
}

void setRecoveryDirectory(const fs::path& dir)
{
    recoveryDir() = dir;
}
