// Diff patches as "apply-diff" reads them. The input describes a patch
// compactly: which tables it holds, a few header fields, the table entries
// that are not "unchanged" and a data area. The target lays that out as a
// whole patch (the tables keep their full size, but are reset entry by entry
// between runs, not rebuilt) and applies it to a small original set in the
// scratch folder, written once; the modified set's buffers are kept from run
// to run, so a run allocates none of its megabytes anew. Only GlebeError may
// escape; where the description fixes the outcome, the reader must fail
// exactly when a table entry is damaged and otherwise give the new statics
// pair byte for byte.
//
// Input:
//   byte   flags: 1 statics table, 2 map table, 4 checked header fields from
//          the input (else the original set's), 8 table positions from the
//          input, 16 version from the input, 32 the rest is the whole patch
//   dword  original index CRC, original statics size, modified map CRC   (flag 4)
//   dword  statics table position, map table position                    (flag 8)
//   dword  version                                                       (flag 16)
//   byte   entry count, then per entry
//          byte   kind: bit 0 the map table (else statics); bits 1-2:
//                 0 a block of the data area, 1 emptied (map: none),
//                 2 unchanged, 3 raw position and length (two dwords) follow
//          3 bytes block number (modulo 393216)
//          word   offset into the data area
//          byte   records (statics length: 7 bytes each)
//   rest   the data area
//
// The map part can never succeed here: its check value covers 767 block
// columns (75 MB), far more than a run may read. Its checks before that are
// reached.

#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "patches/diffapply.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

using namespace diffpatch;

namespace
{

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kStaticsTableAt = kHeaderBytes;
constexpr std::size_t kMapTableAt = kStaticsTableAt + kStaticsTableBytes;
constexpr std::size_t kDataAt = kMapTableAt + kMapTableBytes;
// Records of the original index: one past the patch's blocks.
constexpr std::size_t kOriginalRecords = kStaticIndexRecords + 1;

// The original set. Its index has the full size only where a patch holds
// statics (the reader needs all records then); elsewhere a short one keeps
// the run from copying 4.5 MB. Records without statics have length 35, so
// that a record taken over unread shows.
struct OriginalSet {
    DiffFileSet files;
    Bytes index;
    Bytes statics;
    Bytes map;
    std::uint32_t indexCrc = 0;

    explicit OriginalSet(bool wholeIndex)
    {
        const std::string folder = wholeIndex ? "whole/" : "small/";
        const std::size_t records = wholeIndex ? kOriginalRecords : 3;
        index.resize(records * kStaticIndexRecBytes);
        for (std::size_t n = 0; n < records; ++n)
            point(n, kNone, 35, static_cast<std::uint32_t>(n));
        for (int i = 0; i < 35; ++i)
            statics.push_back(static_cast<std::uint8_t>(i * 37));
        point(0, 7, 14, 1);
        point(1, 0, 7, 2);
        point(records - 2, 21, 7, 3);
        point(records - 1, 28, 7, 4);
        map.assign(4 * kMapBlockBytes, 0x11);
        files.staIdx = writeScratchFile(folder + "staidx0.mul", index);
        files.statics = writeScratchFile(folder + "statics0.mul", statics);
        files.map = writeScratchFile(folder + "map0.mul", map);
        for (std::size_t i = 0; wholeIndex && i < kStaticIndexBytes; i += 4)
            indexCrc ^= readLe32(index.data() + i);
    }

    void point(std::size_t n, std::uint32_t offset, std::uint32_t length, std::uint32_t extra)
    {
        std::uint8_t* p = index.data() + n * kStaticIndexRecBytes;
        putLe32(p, offset);
        putLe32(p + 4, length);
        putLe32(p + 8, extra);
    }
    TStaticIndexRec record(std::size_t n) const
    {
        const std::uint8_t* p = index.data() + n * kStaticIndexRecBytes;
        return {readLe32(p), readLe32(p + 4), readLe32(p + 8)};
    }
};

// The patch buffer: header, both tables, data area. The tables stay all
// "unchanged" between runs; the entries a run sets are put back afterwards.
class PatchBuffer
{
public:
    PatchBuffer() : bytes_(kDataAt, 0xFF) {}

    Bytes& bytes() { return bytes_; }
    void set(std::size_t at, std::uint32_t value)
    {
        putLe32(bytes_.data() + at, value);
        touched_.push_back(at);
    }
    void reset()
    {
        for (const std::size_t at : touched_)
            putLe32(bytes_.data() + at, kNone);
        touched_.clear();
        bytes_.resize(kDataAt);
    }

private:
    Bytes bytes_;
    std::vector<std::size_t> touched_;
};

bool inside(std::uint64_t position, std::uint64_t length, std::uint64_t size)
{
    return position <= size && length <= size - position;
}

struct Expected {
    Bytes index; // the records of `changed`, in that order
    std::vector<std::size_t> changed;
    Bytes statics;
};

// The new statics pair as the entries define it; empty when an entry is
// damaged. Every block is visited in index order, as the new data file holds them.
std::optional<Expected>
expectedStatics(const OriginalSet& o,
                const std::map<std::size_t, std::pair<std::uint32_t, std::uint32_t>>& entries,
                std::size_t patchSize, const Bytes& patch)
{
    std::vector<std::size_t> blocks{0, 1, kOriginalRecords - 2, kOriginalRecords - 1};
    for (const auto& entry : entries)
        blocks.push_back(entry.first);
    std::sort(blocks.begin(), blocks.end());
    blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());

    Expected out;
    for (const std::size_t n : blocks) {
        TStaticIndexRec rec = o.record(n);
        const auto entry = entries.find(n);
        const auto [position, length] =
            entry == entries.end() ? std::pair(kNone, kNone) : entry->second;
        if (position != kNone) {
            if (length % kStaticRecBytes != 0 || !inside(position, length, patchSize))
                return std::nullopt;
            rec.Offset = static_cast<std::uint32_t>(out.statics.size());
            rec.Length = length;
            out.statics.insert(out.statics.end(), patch.begin() + position,
                               patch.begin() + position + length);
        } else if (length == 0) {
            rec.Offset = kNoStatics;
            rec.Length = 0;
        } else if (length != kNone) {
            return std::nullopt;
        } else if (rec.Offset != kNoStatics) {
            const auto from = o.statics.begin() + rec.Offset;
            rec.Offset = static_cast<std::uint32_t>(out.statics.size());
            out.statics.insert(out.statics.end(), from, from + rec.Length);
        }
        out.changed.push_back(n);
        for (const std::uint32_t v : {rec.Offset, rec.Length, rec.Extra})
            for (int i = 0; i < 4; ++i)
                out.index.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    return out;
}

// The new index equals the original but for the records of `changed`.
bool sameIndex(const Bytes& got, const OriginalSet& o, const Expected& e)
{
    if (got.size() != o.index.size())
        return false;
    std::size_t from = 0;
    for (std::size_t i = 0; i < e.changed.size(); ++i) {
        const std::size_t at = e.changed[i] * kStaticIndexRecBytes;
        if (std::memcmp(got.data() + from, o.index.data() + from, at - from) != 0 ||
            std::memcmp(got.data() + at, e.index.data() + i * kStaticIndexRecBytes,
                        kStaticIndexRecBytes) != 0)
            return false;
        from = at + kStaticIndexRecBytes;
    }
    return std::memcmp(got.data() + from, o.index.data() + from, got.size() - from) == 0;
}

// The modified set, or null when the reader refuses the patch. The set's
// buffers are the same from run to run, so a run allocates none of them.
const DiffSetBytes* applyPatch(std::span<const std::uint8_t> patch, const OriginalSet& original)
{
    static DiffSetBytes out;
    int last = 0;
    try {
        applyDiffPatch(patch, original.files, out, [&last](int percent) {
            fuzzRequire(percent >= last && percent <= 100, "progress rises within 0..100");
            last = percent;
        });
        return &out;
    } catch (const GlebeError&) {
        return nullptr;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const OriginalSet small(false);
    static const OriginalSet whole(true);
    static PatchBuffer buffer;

    FuzzInput in(data, size);
    const std::uint8_t flags = in.byte();
    if (flags & 32) {
        (void)applyPatch(in.rest(), small);
        return 0;
    }
    const bool statics = flags & 1;
    const bool map = flags & 2;
    const OriginalSet& original = statics ? whole : small;

    TGCDInfo info;
    info.StaticsIndexPos = statics ? static_cast<std::uint32_t>(kStaticsTableAt) : kNone;
    info.MapIndexPos = map ? static_cast<std::uint32_t>(kMapTableAt) : kNone;
    info.OrigStaIdxCrc = original.indexCrc;
    info.OrigStaticsSize = static_cast<std::uint32_t>(original.statics.size());
    if (flags & 4) {
        info.OrigStaIdxCrc = in.dword();
        info.OrigStaticsSize = in.dword();
        info.ModMapCrc = in.dword();
    }
    if (flags & 8) {
        info.StaticsIndexPos = in.dword();
        info.MapIndexPos = in.dword();
    }
    const std::uint32_t version = (flags & 16) ? in.dword() : kVersion;

    Bytes& patch = buffer.bytes();
    const auto header = info.bytes();
    std::copy(header.begin(), header.end(), patch.begin());
    putLe32(patch.data() + kVersionAt, version);

    // The last entry of a block wins, as in the table.
    std::map<std::size_t, std::pair<std::uint32_t, std::uint32_t>> staticsEntries;
    for (int count = in.byte(); count > 0; --count) {
        const std::uint8_t kind = in.byte();
        std::size_t n = in.byte();
        n |= static_cast<std::size_t>(in.word()) << 8;
        n %= kStaticIndexRecords;
        const std::uint32_t position = static_cast<std::uint32_t>(kDataAt) + in.word();
        const std::uint32_t records = in.byte();
        std::pair<std::uint32_t, std::uint32_t> entry;
        switch ((kind >> 1) & 3) {
        case 0:
            entry = {position, records * static_cast<std::uint32_t>(kStaticRecBytes)};
            break;
        case 1:
            entry = {kNone, 0};
            break;
        case 2:
            entry = {kNone, kNone};
            break;
        default:
            entry.first = in.dword();
            entry.second = in.dword();
            break;
        }
        if (kind & 1) {
            buffer.set(kMapTableAt + n * kMapEntryBytes, entry.first);
        } else {
            buffer.set(kStaticsTableAt + n * kStaticsEntryBytes, entry.first);
            buffer.set(kStaticsTableAt + n * kStaticsEntryBytes + 4, entry.second);
            staticsEntries[n] = entry;
        }
    }
    const auto area = in.rest();
    patch.insert(patch.end(), area.begin(), area.end());

    const DiffSetBytes* const out = applyPatch(patch, original);
    // The outcome is fixed where the header is the one the original set needs.
    if (!(flags & (4 | 8)) && version == kVersion) {
        const auto expected = statics
                                  ? expectedStatics(original, staticsEntries, patch.size(), patch)
                                  : std::optional<Expected>(Expected{});
        if (!expected || map) {
            fuzzRequire(!out, "a damaged entry or a map part of a small map fails");
        } else {
            fuzzRequire(out != nullptr, "a sound patch of the statics applies");
            fuzzRequire(out->map == original.map, "the map stays without a map part");
            if (statics) {
                fuzzRequire(sameIndex(out->staIdx, original, *expected),
                            "the new index as the entries define it");
                fuzzRequire(out->statics == expected->statics,
                            "the new statics as the entries define them");
            } else {
                fuzzRequire(out->staIdx == original.index && out->statics == original.statics,
                            "the statics stay without a statics part");
            }
        }
    }
    buffer.reset();
    return 0;
}
