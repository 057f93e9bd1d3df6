#include "patches/diffapply.h"

#include "gamefiles/fileio.h"
#include "gamefiles/stagedfile.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/messages.h"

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
static_assert(kNoStatics == kNone && kStaticIndexRecords % kStretch == 0 && kStaticBlocksPerColumn % kStretch == 0);

// Whether `bytes` are all 0xFF: table entries that are all "unchanged".
bool allUnchanged(const std::uint8_t* bytes, std::size_t count)
{
    static const std::array<std::uint8_t, kStretch * kStaticsEntryBytes> unchanged = [] {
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
               offsetBits(p + 4 * r) & offsetBits(p + 5 * r) & offsetBits(p + 6 * r) & offsetBits(p + 7 * r);
    return all == kNoStatics;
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
    BinaryFile data = BinaryFile::openRead(original.statics);
    const std::uint64_t dataSize = data.size();
    if (dataSize != info.OrigStaticsSize)
        fail(diffapplymsg::staticsSizeMismatch(dataSize, info.OrigStaticsSize));
    report(progress, 10);

    out.staIdx.resize(out.staIdx.size() / kStaticIndexRecBytes * kStaticIndexRecBytes);
    const std::size_t records = out.staIdx.size() / kStaticIndexRecBytes;
    const std::uint8_t* table = patch.data() + info.StaticsIndexPos;
    TStaticBlock block;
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
        const std::uint32_t position = n < kStaticIndexRecords ? readLe32(table + n * kStaticsEntryBytes) : kNone;
        const std::uint32_t length = n < kStaticIndexRecords ? readLe32(table + n * kStaticsEntryBytes + 4) : kNone;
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
            if (rec.Offset != kNoStatics) {
                GetStaticBlock(data, rec, block);
                appendBlock(out.statics, rec,
                            std::span(reinterpret_cast<const std::uint8_t*>(block.Records.data()),
                                      static_cast<std::size_t>(block.Count) * kStaticRecBytes));
            }
        } else {
            fail(diffapplymsg::DamagedPatch);
        }
        putIndexRec(out.staIdx, n, rec);
        if (n % kStaticBlocksPerColumn == 0)
            report(progress, 10 + static_cast<int>(n * 50 / records));
    }
}

void applyMap(std::span<const std::uint8_t> patch, const TGCDInfo& info, DiffSetBytes& out)
{
    const std::uint8_t* table = patch.data() + info.MapIndexPos;
    for (std::size_t n = 0; n < kStaticIndexRecords; ++n) {
        if (n % kStretch == 0 && allUnchanged(table + n * kMapEntryBytes, kStretch * kMapEntryBytes)) {
            n += kStretch - 1;
            continue;
        }
        const std::uint32_t position = readLe32(table + n * kMapEntryBytes);
        if (position == kNone)
            continue;
        if (!inside(position, kMapBlockBytes, patch.size()))
            fail(diffapplymsg::DamagedPatch);
        const std::uint64_t at = (n / kStaticBlocksPerColumn) * kMapColumnBytes +
                                 (n % kStaticBlocksPerColumn) * kMapBlockBytes;
        if (!inside(at, kMapBlockBytes, out.map.size()))
            fail(diffapplymsg::MapTooSmall);
        std::memcpy(out.map.data() + at, patch.data() + position, kMapBlockBytes);
    }
    const std::uint32_t crc = MapBytesCrc(out.map);
    if (crc != info.ModMapCrc)
        fail(diffapplymsg::mapMismatch(crc, info.ModMapCrc));
}

} // namespace

std::string diffapplymsg::staticsIndexMismatch(std::uint32_t found, std::uint32_t expected)
{
    return "The original statics index does not match the patch: its CRC is " + hex(found) +
           ", the patch was made from " + hex(expected) + ".";
}

std::string diffapplymsg::staticsSizeMismatch(std::uint64_t found, std::uint32_t expected)
{
    return "The original statics file does not match the patch: it has " +
           std::to_string(found) + " bytes, the patch was made from " + std::to_string(expected) +
           ".";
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

void applyDiffPatch(std::span<const std::uint8_t> patch, const DiffFileSet& original, DiffSetBytes& out,
                    const ProgressFn& progress)
{
    report(progress, 0);
    const TGCDInfo info = readDiffPatchHeader(patch);
    if (info.StaticsIndexPos != kNone) {
        out.statics.clear();
        applyStatics(patch, info, original, out, progress);
    } else {
        readWholeFile(original.staIdx, out.staIdx);
        readWholeFile(original.statics, out.statics);
    }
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
    const DiffSetBytes result = applyDiffPatch(patch, original, progress);
    // The output folders are made only once every check has passed, and go
    // again when the files cannot be written into them.
    std::vector<fs::path> madeFolders;
    try {
        for (const fs::path& file : {output.staIdx, output.statics, output.map})
            makeFolders(file.parent_path(), madeFolders);
        StagedFile staIdx, statics, map;
        staIdx.create(output.staIdx);
        statics.create(output.statics);
        map.create(output.map);
        staIdx.write(result.staIdx);
        statics.write(result.statics);
        map.write(result.map);
        // The set is one change: all three new files or all three old ones.
        StagedFile* const set[] = {&staIdx, &statics, &map};
        commitTogether(set);
    } catch (...) {
        std::error_code ignored;
        for (auto it = madeFolders.rbegin(); it != madeFolders.rend(); ++it)
            fs::remove(*it, ignored); // only while empty
        throw;
    }
}
