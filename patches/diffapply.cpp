#include "patches/diffapply.h"

#include "gamefiles/binaryfile.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedfile.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using namespace diffpatch;

std::string diffapplymsg::unknownVersion(std::uint32_t version)
{
    return "The diff patch has version " + std::to_string(version) + "; only version " +
           std::to_string(kVersion) + " can be applied.";
}

namespace
{

std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value));
    return text;
}

[[noreturn]] void fail(std::string_view text)
{
    throw GlebeError(std::string(text));
}

void report(const ProgressFn& progress, int percent)
{
    if (progress)
        progress(percent);
}

// True when [position, position + length) lies inside a file of `size` bytes.
bool inside(std::uint64_t position, std::uint64_t length, std::uint64_t size)
{
    return position <= size && length <= size - position;
}

void appendBlock(std::vector<std::uint8_t>& statics, TStaticIndexRec& rec,
                 std::span<const std::uint8_t> records)
{
    if (statics.size() >= kNoStatics)
        fail(msg::RangeCheckError);
    rec.Offset = static_cast<std::uint32_t>(statics.size());
    rec.Length = static_cast<std::uint32_t>(records.size());
    statics.insert(statics.end(), records.begin(), records.end());
}

void putIndexRec(std::vector<std::uint8_t>& index, std::size_t n, const TStaticIndexRec& rec)
{
    std::uint8_t* p = index.data() + n * kStaticIndexRecBytes;
    putLe32(p, rec.Offset);
    putLe32(p + 4, rec.Length);
    putLe32(p + 8, rec.Extra);
}

TStaticIndexRec indexRec(const std::vector<std::uint8_t>& index, std::size_t n)
{
    const std::uint8_t* p = index.data() + n * kStaticIndexRecBytes;
    return TStaticIndexRec{readLe32(p), readLe32(p + 4), readLe32(p + 8)};
}

// Records a patch leaves alone, told apart a stretch at a time: most of a
// patch's table is "unchanged", and blocks without statics are common.
constexpr std::size_t kStretch = 64;
static_assert(kNoStatics == kNone && kStaticIndexRecords % kStretch == 0 &&
              kStaticBlocksPerColumn % kStretch == 0 && kMapEntryBytes <= kStaticsEntryBytes);

// Whether `bytes` (at most a stretch of statics table entries) are all 0xFF:
// table entries that are all "unchanged".
bool allUnchanged(const std::uint8_t* bytes, std::size_t count)
{
    static const std::array<std::uint8_t, kStretch* kStaticsEntryBytes> unchanged = [] {
        std::array<std::uint8_t, kStretch * kStaticsEntryBytes> all{};
        all.fill(0xFF);
        return all;
    }();
    return std::memcmp(bytes, unchanged.data(), count) == 0;
}

std::uint32_t offsetBits(const std::uint8_t* record)
{
    std::uint32_t offset;
    std::memcpy(&offset, record, sizeof offset);
    return offset;
}

// Whether none of the stretch of index records from `index` holds statics:
// their offsets are all 0xFFFFFFFF exactly when they are so in any byte
// order. Eight records a step.
bool noStatics(const std::uint8_t* index)
{
    constexpr std::size_t r = kStaticIndexRecBytes;
    std::uint32_t all = kNoStatics;
    for (const std::uint8_t* p = index; p < index + kStretch * r; p += 8 * r)
        all &= offsetBits(p) & offsetBits(p + r) & offsetBits(p + 2 * r) & offsetBits(p + 3 * r) &
               offsetBits(p + 4 * r) & offsetBits(p + 5 * r) & offsetBits(p + 6 * r) &
               offsetBits(p + 7 * r);
    return all == kNoStatics;
}

// Whether the map table's entries from `n` on are a whole stretch of
// "unchanged" ones, which the passes over the table step over.
bool unchangedMapStretch(const std::uint8_t* table, std::size_t n, std::size_t end)
{
    return n % kStretch == 0 && n + kStretch <= end &&
           allUnchanged(table + n * kMapEntryBytes, kStretch * kMapEntryBytes);
}

// The unchanged records of `rec` in the original data file `data`, checked
// as GetStaticBlock checks them.
std::span<const std::uint8_t> originalRecords(std::span<const std::uint8_t> data,
                                              const TStaticIndexRec& rec)
{
    if (rec.Length % kStaticRecBytes != 0)
        fail(msg::StaticLengthNotMultiple);
    if (!inside(rec.Offset, rec.Length, data.size()))
        fail(msg::ReadBeyondEndOfFile);
    return data.subspan(rec.Offset, rec.Length);
}

// The new statics pair. Records past the patch's 768 x 512 blocks (a larger
// index) are kept as unchanged blocks. The original index is read once: its
// bytes give the CRC and are the new index but for the records that change.
void applyStatics(std::span<const std::uint8_t> patch, const TGCDInfo& info,
                  const DiffFileSet& original, DiffSetBytes& out, const ProgressFn& progress)
{
    readWholeFile(original.staIdx, out.staIdx);
    if (out.staIdx.size() < kStaticIndexBytes)
        fail(msg::ReadBeyondEndOfFile);
    const std::uint32_t crc = StaticIndexCrc(out.staIdx);
    if (crc != info.OrigStaIdxCrc)
        fail(diffapplymsg::staticsIndexMismatch(crc, info.OrigStaIdxCrc));
    // The original data file is read whole in one go: its blocks are taken
    // in index order, which need not be the file's, and a read per block
    // would cost several system calls each.
    const std::vector<std::uint8_t> data = readWholeFile(original.statics);
    if (data.size() != info.OrigStaticsSize)
        fail(diffapplymsg::staticsSizeMismatch(data.size(), info.OrigStaticsSize));
    report(progress, 10);

    out.staIdx.resize(out.staIdx.size() / kStaticIndexRecBytes * kStaticIndexRecBytes);
    // The modified data file's size, as the patch tells it, saves regrowing.
    out.statics.reserve(info.ModStaticsSize);
    const std::size_t records = out.staIdx.size() / kStaticIndexRecBytes;
    const std::uint8_t* table = patch.data() + info.StaticsIndexPos;
    for (std::size_t n = 0; n < records; ++n) {
        if (n % kStretch == 0 && n + kStretch <= kStaticIndexRecords &&
            allUnchanged(table + n * kStaticsEntryBytes, kStretch * kStaticsEntryBytes) &&
            noStatics(out.staIdx.data() + n * kStaticIndexRecBytes)) {
            if (n % kStaticBlocksPerColumn == 0)
                report(progress, 10 + static_cast<int>(n * 50 / records));
            n += kStretch - 1;
            continue;
        }
        TStaticIndexRec rec = indexRec(out.staIdx, n);
        const std::uint32_t position =
            n < kStaticIndexRecords ? readLe32(table + n * kStaticsEntryBytes) : kNone;
        const std::uint32_t length =
            n < kStaticIndexRecords ? readLe32(table + n * kStaticsEntryBytes + 4) : kNone;
        if (position != kNone) {
            // Replaced: the patch's records.
            if (length % kStaticRecBytes != 0 || !inside(position, length, patch.size()))
                fail(diffapplymsg::DamagedPatch);
            appendBlock(out.statics, rec, patch.subspan(position, length));
        } else if (length == 0) {
            // Emptied.
            rec.Offset = kNoStatics;
            rec.Length = 0;
        } else if (length == kNone) {
            // Unchanged: the original's records, moved into the new data file.
            if (rec.Offset != kNoStatics)
                appendBlock(out.statics, rec, originalRecords(data, rec));
        } else {
            fail(diffapplymsg::DamagedPatch);
        }
        putIndexRec(out.staIdx, n, rec);
        if (n % kStaticBlocksPerColumn == 0)
            report(progress, 10 + static_cast<int>(n * 50 / records));
    }
}

// Where block `n` of the patch's map table lies in the map.
std::uint64_t mapBlockAt(std::size_t n)
{
    return (n / kStaticBlocksPerColumn) * kMapColumnBytes +
           (n % kStaticBlocksPerColumn) * kMapBlockBytes;
}

// Checks every map block of the patch against the patch's length and the
// original map's `mapSize`, in table order, and that the map covers the
// columns of the check value.
void checkMapBlocks(std::span<const std::uint8_t> patch, const TGCDInfo& info,
                    std::uint64_t mapSize)
{
    const std::uint8_t* table = patch.data() + info.MapIndexPos;
    for (std::size_t n = 0; n < kStaticIndexRecords; ++n) {
        if (unchangedMapStretch(table, n, kStaticIndexRecords)) {
            n += kStretch - 1;
            continue;
        }
        const std::uint32_t position = readLe32(table + n * kMapEntryBytes);
        if (position == kNone)
            continue;
        if (!inside(position, kMapBlockBytes, patch.size()))
            fail(diffapplymsg::DamagedPatch);
        if (!inside(mapBlockAt(n), kMapBlockBytes, mapSize))
            fail(diffapplymsg::MapTooSmall);
    }
    if (mapSize < std::uint64_t{kMapCrcColumns} * kMapColumnBytes)
        fail(msg::ReadBeyondEndOfFile);
}

// Puts the patch's blocks into `bytes`, the map from block column
// `firstColumn` on, and answers their share of the check value. The blocks
// are checked (checkMapBlocks) and `bytes` ends at a column's end or the
// map's, so every block lies wholly in one run.
std::uint32_t patchMapColumns(std::span<const std::uint8_t> patch, const TGCDInfo& info,
                              std::size_t firstColumn, std::span<std::uint8_t> bytes)
{
    const std::uint8_t* table = patch.data() + info.MapIndexPos;
    const std::uint64_t start = firstColumn * kMapColumnBytes;
    const std::size_t columns = (bytes.size() + kMapColumnBytes - 1) / kMapColumnBytes;
    const std::size_t first = firstColumn * kStaticBlocksPerColumn;
    const std::size_t end = std::min(kStaticIndexRecords, first + columns * kStaticBlocksPerColumn);
    for (std::size_t n = first; n < end; ++n) {
        if (unchangedMapStretch(table, n, end)) {
            n += kStretch - 1;
            continue;
        }
        const std::uint32_t position = readLe32(table + n * kMapEntryBytes);
        if (position != kNone)
            std::memcpy(bytes.data() + (mapBlockAt(n) - start), patch.data() + position,
                        kMapBlockBytes);
    }
    return MapColumnsCrc(bytes, firstColumn);
}

void applyMap(std::span<const std::uint8_t> patch, const TGCDInfo& info, DiffSetBytes& out)
{
    checkMapBlocks(patch, info, out.map.size());
    const std::uint32_t crc = patchMapColumns(patch, info, 0, out.map);
    if (crc != info.ModMapCrc)
        fail(diffapplymsg::mapMismatch(crc, info.ModMapCrc));
}

// The statics pair of the modified set: patched, or the original's when the
// patch holds no statics.
void modifiedStatics(std::span<const std::uint8_t> patch, const TGCDInfo& info,
                     const DiffFileSet& original, DiffSetBytes& out, const ProgressFn& progress)
{
    if (info.StaticsIndexPos != kNone) {
        out.statics.clear();
        applyStatics(patch, info, original, out, progress);
    } else {
        readWholeFile(original.staIdx, out.staIdx);
        readWholeFile(original.statics, out.statics);
    }
}

} // namespace

std::string diffapplymsg::staticsIndexMismatch(std::uint32_t found, std::uint32_t expected)
{
    return "The original statics index does not match the patch: its CRC is " + hex(found) +
           ", the patch was made from " + hex(expected) + ".";
}

std::string diffapplymsg::staticsSizeMismatch(std::uint64_t found, std::uint32_t expected)
{
    return "The original statics file does not match the patch: it has " + std::to_string(found) +
           " bytes, the patch was made from " + std::to_string(expected) + ".";
}

std::string diffapplymsg::mapMismatch(std::uint32_t found, std::uint32_t expected)
{
    return "The original map does not match the patch: the patched map's CRC is " + hex(found) +
           ", the modified map's is " + hex(expected) + ".";
}

namespace
{

// Makes `folder` and the folders above it that are missing, noting each one
// made (outermost first). Throws "Cannot create file ..." naming the folder.
void makeFolders(const fs::path& folder, std::vector<fs::path>& made)
{
    if (folder.empty())
        return;
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path f = folder; !f.empty() && !fs::exists(f, ec); f = f.parent_path()) {
        missing.push_back(f);
        if (f == f.parent_path())
            break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!fs::create_directory(*it, ec) && ec)
            throw GlebeError(msg::cannotCreateFile(displayPath(*it), ec.message()));
        made.push_back(*it);
    }
}

} // namespace

TGCDInfo readDiffPatchHeader(std::span<const std::uint8_t> patch)
{
    if (patch.size() < kHeaderBytes)
        fail(diffapplymsg::NotADiffPatch);
    // The signature as the generation writes it.
    const auto signature = TGCDInfo{}.bytes();
    if (std::memcmp(patch.data(), signature.data(), kVersionAt) != 0)
        fail(diffapplymsg::NotADiffPatch);
    const std::uint32_t version = readLe32(patch.data() + kVersionAt);
    if (version != kVersion)
        fail(diffapplymsg::unknownVersion(version));
    TGCDInfo info;
    info.StaticsIndexPos = readLe32(patch.data() + kStaticsIndexPosAt);
    info.OrigStaIdxCrc = readLe32(patch.data() + kOrigStaIdxCrcAt);
    info.OrigStaticsSize = readLe32(patch.data() + kOrigStaticsSizeAt);
    info.ModStaIdxCrc = readLe32(patch.data() + kModStaIdxCrcAt);
    info.ModStaticsSize = readLe32(patch.data() + kModStaticsSizeAt);
    info.MapIndexPos = readLe32(patch.data() + kMapIndexPosAt);
    info.ModMapCrc = readLe32(patch.data() + kModMapCrcAt);
    if (info.StaticsIndexPos != kNone &&
        !inside(info.StaticsIndexPos, kStaticsTableBytes, patch.size()))
        fail(diffapplymsg::DamagedPatch);
    if (info.MapIndexPos != kNone && !inside(info.MapIndexPos, kMapTableBytes, patch.size()))
        fail(diffapplymsg::DamagedPatch);
    return info;
}

DiffSetBytes applyDiffPatch(std::span<const std::uint8_t> patch, const DiffFileSet& original,
                            const ProgressFn& progress)
{
    DiffSetBytes out;
    applyDiffPatch(patch, original, out, progress);
    return out;
}

void applyDiffPatch(std::span<const std::uint8_t> patch, const DiffFileSet& original,
                    DiffSetBytes& out, const ProgressFn& progress)
{
    report(progress, 0);
    const TGCDInfo info = readDiffPatchHeader(patch);
    modifiedStatics(patch, info, original, out, progress);
    report(progress, 60);
    readWholeFile(original.map, out.map);
    report(progress, 80);
    if (info.MapIndexPos != kNone)
        applyMap(patch, info, out);
    report(progress, 100);
}

void applyDiffPatchFile(const fs::path& patchFile, const DiffFileSet& original,
                        const DiffFileSet& output, const ProgressFn& progress)
{
    const std::vector<std::uint8_t> patch = readWholeFile(patchFile);
    report(progress, 0);
    const TGCDInfo info = readDiffPatchHeader(patch);
    DiffSetBytes result;
    modifiedStatics(patch, info, original, result, progress);
    report(progress, 60);
    // The map passes through a piece at a time, patched and folded into its
    // check value on the way, so it is never held whole. Its blocks are
    // checked first; its check value is known only at its end, before the
    // three files are put in place.
    BinaryFile map = BinaryFile::openRead(original.map);
    const std::uint64_t mapSize = map.size();
    const bool patchesMap = info.MapIndexPos != kNone;
    if (patchesMap)
        checkMapBlocks(patch, info, mapSize);
    // The output folders are made only once the checks before the map's
    // check value have passed, and go again when anything after fails.
    std::vector<fs::path> madeFolders;
    try {
        for (const fs::path& file : {output.staIdx, output.statics, output.map})
            makeFolders(file.parent_path(), madeFolders);
        StagedFile staIdx, statics, mapOut;
        staIdx.create(output.staIdx);
        statics.create(output.statics);
        mapOut.create(output.map);
        staIdx.write(result.staIdx);
        statics.write(result.statics);
        constexpr std::size_t kColumnsPerPiece = 8;
        std::vector<std::uint8_t> piece(kColumnsPerPiece * kMapColumnBytes);
        std::uint32_t crc = 0;
        for (std::uint64_t at = 0; at < mapSize; at += piece.size()) {
            const auto bytes = std::span(piece).first(
                static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), mapSize - at)));
            map.read(bytes);
            if (patchesMap)
                crc ^= patchMapColumns(patch, info, static_cast<std::size_t>(at / kMapColumnBytes),
                                       bytes);
            mapOut.write(bytes);
            report(progress, 60 + static_cast<int>(at * 40 / mapSize));
        }
        if (patchesMap && crc != info.ModMapCrc)
            fail(diffapplymsg::mapMismatch(crc, info.ModMapCrc));
        report(progress, 100);
        // The set is one change: all three new files or all three old ones.
        StagedFile* const set[] = {&staIdx, &statics, &mapOut};
        commitTogether(set);
    } catch (...) {
        std::error_code ignored;
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
            fs::remove(*it, ignored); // only while empty
        throw;
    }
}
