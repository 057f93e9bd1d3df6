// The recovery journal. The decoder answers through an optional, so it may
// throw nothing at all. Any bytes it accepts encode back to themselves, but
// for a cut last record. Read a second way, the input describes a journal
// (map path, game folder, stamp, records) that our writer encodes; that
// journal decodes as written, whole and cut anywhere, and now and then
// through the writer's file.

#include "editing/recoveryjournal.h"
#include "fuzz/fuzzinput.h"
#include "gamefiles/fileio.h"

#include <algorithm>
#include <vector>

namespace
{

constexpr std::size_t kRecordBytes = 7;

using Bytes = std::vector<std::uint8_t>;

std::optional<RecoveryJournal> decode(const Bytes& bytes)
{
    try {
        return decodeRecoveryJournal(bytes);
    } catch (...) {
        fuzzFailure("the decoder throws nothing");
    }
}

Bytes encode(const RecoveryJournal& journal)
{
    Bytes bytes = encodeJournalHeader(journal.header);
    for (const JournalRecord& record : journal.records)
        appendJournalRecord(bytes, record);
    return bytes;
}

bool sameJournal(const RecoveryJournal& a, const RecoveryJournal& b, std::size_t records)
{
    return a.header.mapPath == b.header.mapPath && a.header.gameDir == b.header.gameDir &&
           a.header.stamp == b.header.stamp && a.records.size() == records &&
           std::equal(a.records.begin(), a.records.end(), b.records.begin());
}

std::uint64_t qword(FuzzInput& in)
{
    const std::uint64_t low = in.dword();
    return low | (static_cast<std::uint64_t>(in.dword()) << 32);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Bytes raw(data, data + size);
    if (const auto journal = decode(raw)) {
        const Bytes again = encode(*journal);
        fuzzRequire(again.size() <= raw.size() && raw.size() - again.size() < kRecordBytes &&
                        std::equal(again.begin(), again.end(), raw.begin()),
                    "an accepted journal encodes to its bytes but a cut last record");
    }

    FuzzInput in(data, size);
    RecoveryJournal written;
    const auto mapPath = in.part();
    written.header.mapPath = pathFromUtf8(asText(mapPath));
    written.header.gameDir = pathFromUtf8(asText(in.part()));
    written.header.stamp.size = qword(in);
    written.header.stamp.modified = static_cast<std::int64_t>(qword(in));
    const std::size_t cut = in.word();
    const auto recordBytes = in.rest();
    for (std::size_t at = 0; at + kRecordBytes <= recordBytes.size(); at += kRecordBytes) {
        FuzzInput r(recordBytes.data() + at, kRecordBytes);
        const int x = r.word();
        const int y = r.word();
        const std::uint16_t tileId = r.word();
        written.records.push_back({x, y, MapCell{tileId, static_cast<std::int8_t>(r.byte())}});
    }

    const Bytes bytes = encode(written);
    const auto whole = decode(bytes);
    // A journal always names its map.
    fuzzRequire(whole.has_value() == !mapPath.empty(),
                "our journal is accepted when it names a map");
    if (!whole)
        return 0;
    fuzzRequire(sameJournal(*whole, written, written.records.size()),
                "our journal reads as written");

    const std::size_t headerBytes = bytes.size() - written.records.size() * kRecordBytes;
    const std::size_t keep = bytes.size() - std::min(cut, bytes.size());
    const auto shortened =
        decode(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(keep)));
    if (keep < headerBytes)
        fuzzRequire(!shortened, "a cut header is no journal");
    else
        fuzzRequire(shortened &&
                        sameJournal(*shortened, written, (keep - headerBytes) / kRecordBytes),
                    "a cut journal keeps its whole records");

    if (alsoThroughFile(size) && !written.records.empty()) {
        const auto file = fuzzScratchDir() / "unsaved-map.journal";
        RecoveryJournalWriter writer(file);
        writer.start(written.header);
        // Two batches, split where the cut says.
        const std::size_t split = cut % (written.records.size() + 1);
        for (std::size_t i = 0; i < written.records.size(); ++i) {
            if (i == split)
                writer.flush();
            const JournalRecord& r = written.records[i];
            writer.add(r.x, r.y, r.cell);
        }
        writer.flush();
        const auto fromFile = readRecoveryJournal(file);
        fuzzRequire(fromFile && sameJournal(*fromFile, written, written.records.size()),
                    "the writer's file reads as written");
        writer.discard();
    }
    return 0;
}
