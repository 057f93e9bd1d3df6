// Diff patches as "apply-diff" reads them: the header reader on the raw
// input, and the whole application on a patch built from the input (its
// header fields, sparse entries of the two tables and a data area) against a
// small original set, so that the checks past the header are reached.

#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "patches/diffapply.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace diffpatch;

namespace
{

// A statics index with three blocks of statics, their data file, and a map
// of two block columns (too small for its CRC value). The index has all
// 768 x 512 records when the statics are patched; otherwise three, so that
// a patch of the map alone does not copy 4.5 MB of index each run.
struct OriginalSet {
    DiffFileSet files;
    std::uint32_t staIdxCrc = 0;
    std::uint32_t staticsSize = 0;

    explicit OriginalSet(bool wholeIndex)
    {
        const std::string folder = wholeIndex ? "whole/" : "small/";
        std::vector<std::uint8_t> index(wholeIndex ? kStaticIndexBytes : 3 * kStaticIndexRecBytes,
                                        0xFF);
        const auto point = [&](std::size_t n, std::uint32_t offset, std::uint32_t length) {
            putLe32(index.data() + n * kStaticIndexRecBytes, offset);
            putLe32(index.data() + n * kStaticIndexRecBytes + 4, length);
        };
        point(0, 0, 14);
        point(1, 14, 7);
        point(index.size() / kStaticIndexRecBytes - 1, 7, 7);
        std::vector<std::uint8_t> statics(21);
        for (std::size_t i = 0; i < statics.size(); ++i)
            statics[i] = static_cast<std::uint8_t>(i * 37);
        std::vector<std::uint8_t> map(2 * kMapColumnBytes, 0x11);
        files.staIdx = writeScratchFile(folder + "staidx0.mul", index);
        files.statics = writeScratchFile(folder + "statics0.mul", statics);
        files.map = writeScratchFile(folder + "map0.mul", map);
        if (wholeIndex) {
            TStaticIndex records;
            ReadStaticIndex(files.staIdx, records);
            staIdxCrc = StaticIndexCrc(records);
        }
        staticsSize = static_cast<std::uint32_t>(statics.size());
    }
};

void applyPatch(std::span<const std::uint8_t> patch, const OriginalSet& original)
{
    try {
        (void)readDiffPatchHeader(patch);
        const DiffSetBytes out = applyDiffPatch(patch, original.files, [](int percent) {
            fuzzRequire(percent >= 0 && percent <= 100, "progress stays in 0..100");
        });
        fuzzRequire(out.staIdx.size() % kStaticIndexRecBytes == 0, "whole index records");
    } catch (const GlebeError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const OriginalSet small(false);
    static const OriginalSet whole(true);
    FuzzInput in(data, size);
    const std::uint8_t flags = in.byte();
    if (flags & 1) {
        applyPatch(in.rest(), small);
        return 0;
    }
    const bool statics = flags & 2;
    const OriginalSet& original = statics ? whole : small;
    const bool map = flags & 4;
    const bool rawPositions = flags & 8;

    TGCDInfo info;
    const std::uint32_t version = in.dword();
    info.StaticsIndexPos = in.dword();
    info.OrigStaIdxCrc = in.dword();
    info.OrigStaticsSize = in.dword();
    info.ModStaIdxCrc = in.dword();
    info.ModStaticsSize = in.dword();
    info.MapIndexPos = in.dword();
    info.ModMapCrc = in.dword();
    const std::size_t staticsTable = kHeaderBytes;
    const std::size_t mapTable = staticsTable + (statics ? kStaticsTableBytes : 0);
    const std::size_t dataStart = mapTable + (map ? kMapTableBytes : 0);
    if (!rawPositions) {
        info.StaticsIndexPos = statics ? static_cast<std::uint32_t>(staticsTable) : kNone;
        info.MapIndexPos = map ? static_cast<std::uint32_t>(mapTable) : kNone;
    }
    if (!(flags & 16)) {
        info.OrigStaIdxCrc = original.staIdxCrc;
        info.OrigStaticsSize = original.staticsSize;
    }

    // Reused: the tables alone are 4.5 MB.
    static std::vector<std::uint8_t> patch;
    patch.assign(dataStart, 0xFF);
    const auto header = info.bytes();
    std::copy(header.begin(), header.end(), patch.begin());
    if (flags & 32)
        putLe32(patch.data() + kVersionAt, version);

    const int entries = in.byte();
    for (int i = 0; i < entries; ++i) {
        const std::size_t n = in.dword() % kStaticIndexRecords;
        std::uint32_t position = in.dword();
        const std::uint32_t length = in.dword();
        // Positions count from the data area unless they are "none".
        if (position != kNone && !rawPositions)
            position += static_cast<std::uint32_t>(dataStart);
        if (statics) {
            putLe32(patch.data() + staticsTable + n * kStaticsEntryBytes, position);
            putLe32(patch.data() + staticsTable + n * kStaticsEntryBytes + 4, length);
        }
        if (map)
            putLe32(patch.data() + mapTable + n * kMapEntryBytes, (flags & 64) ? length : position);
    }
    const auto tail = in.rest();
    patch.insert(patch.end(), tail.begin(), tail.end());
    applyPatch(patch, original);
    return 0;
}
