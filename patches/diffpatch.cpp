#include "patches/diffpatch.h"

#include "gamefiles/bigbuffer.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/mapsource.h"
#include "gamefiles/messages.h"
#include "gamefiles/outputcheck.h"
#include "gamefiles/stagedfile.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace diffpatch;

namespace
{

constexpr std::size_t kBlocks = kStaticIndexRecords;
constexpr std::size_t kWriteBufferBytes = std::size_t{1} << 20;
// Map block columns read in one call: 802816 bytes, a whole number of pages,
// so each read goes straight into the buffer in one system call.
constexpr int kMapColumnsPerRead = 8;
static_assert(kStaticBlockColumns % kMapColumnsPerRead == 0);

[[noreturn]] void rangeCheckError()
{
    throw GlebeError(std::string(msg::RangeCheckError));
}

// Appends to the staged patch through a large buffer; every position it
// hands out is checked against the 32-bit limit before it is used.
class PatchWriter
{
public:
    PatchWriter(StagedFile& file, std::uint64_t lastPosition)
        : file_(file), lastPosition_(lastPosition), buffer_(kWriteBufferBytes)
    {
    }

    // The current end of the patch as a position that can be written.
    std::uint32_t position() const
    {
        const std::uint64_t end = file_.size() + used_;
        if (end > lastPosition_)
            rangeCheckError();
        return static_cast<std::uint32_t>(end);
    }

    void append(std::span<const std::uint8_t> bytes)
    {
        if (used_ + bytes.size() > buffer_.size())
            flush();
        if (bytes.size() >= buffer_.size()) {
            file_.write(bytes);
        } else if (!bytes.empty()) { // an emptied block has no bytes, nor an address
            std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        }
    }

    void flush()
    {
        file_.write(std::span(buffer_).first(used_));
        used_ = 0;
    }

private:
    StagedFile& file_;
    std::uint64_t lastPosition_;
    ByteBuffer buffer_;
    std::size_t used_ = 0;
};

// Reads a map's block columns in runs of several, handing them out one at a
// time; the reads stop at `columns`, so nothing past them is needed. A
// container's map is read through its entries.
class MapColumnReader
{
public:
    MapColumnReader(const fs::path& path, int columns)
        : map_(MapSource::open(path)), columns_(columns),
          chunk_(kMapColumnBytes * kMapColumnsPerRead)
    {
    }

    // The next block column.
    std::span<const std::uint8_t> next()
    {
        const int inChunk = read_ % kMapColumnsPerRead;
        if (inChunk == 0) {
            const int count = std::min(kMapColumnsPerRead, columns_ - read_);
            map_.read(static_cast<std::uint64_t>(read_) * kMapColumnBytes,
                      std::span(chunk_).first(static_cast<std::size_t>(count) * kMapColumnBytes));
        }
        ++read_;
        return std::span(chunk_).subspan(static_cast<std::size_t>(inChunk) * kMapColumnBytes,
                                         kMapColumnBytes);
    }

private:
    MapSource map_;
    int columns_;
    int read_ = 0;
    ByteBuffer chunk_;
};

void startPhase(const DiffHooks& hooks, std::string_view text)
{
    if (hooks.startPhase)
        hooks.startPhase(text);
}

void report(const ProgressFn& progress, int percent)
{
    if (progress)
        progress(percent);
}

void letEventsRun(const EventsFn& events)
{
    if (events)
        events();
}

std::uint32_t foldColumn(std::span<const std::uint8_t> column)
{
    // The exclusive-or of the 32-bit words is the two halves of the
    // exclusive-or of the 64-bit words folded together; four lanes let the
    // loop run at the speed of memory.
    static_assert(kMapColumnBytes % 32 == 0);
    std::array<std::uint64_t, 4> lanes{};
    for (std::size_t i = 0; i < kMapColumnBytes; i += 32)
        for (std::size_t lane = 0; lane < lanes.size(); ++lane)
            lanes[lane] ^= readLe64(column.data() + i + 8 * lane);
    const std::uint64_t all = lanes[0] ^ lanes[1] ^ lanes[2] ^ lanes[3];
    return static_cast<std::uint32_t>(all) ^ static_cast<std::uint32_t>(all >> 32);
}

std::uint32_t dataFileSize(BinaryFile& file)
{
    const std::uint64_t size = file.size();
    if (size > 0xFFFFFFFFu)
        rangeCheckError();
    return static_cast<std::uint32_t>(size);
}

// Writes a table column by column with the phase's progress steps.
void writeTable(PatchWriter& out, const ByteBuffer& table, std::size_t columnBytes,
                const ProgressFn& progress, const DiffHooks& hooks)
{
    for (int bx = 0; bx < kStaticBlockColumns; ++bx) {
        out.append(
            std::span(table).subspan(static_cast<std::size_t>(bx) * columnBytes, columnBytes));
        report(progress, bx * 100 / kStaticBlockColumns);
        letEventsRun(hooks.events);
    }
}

void generateStatics(const fs::path& origStaIdx, const fs::path& origStatics,
                     const fs::path& modStaIdx, const fs::path& modStatics, PatchWriter& out,
                     TGCDInfo& info, const ProgressFn& progress, const DiffHooks& hooks)
{
    // Every entry starts as "unchanged".
    ByteBuffer table(kStaticsTableBytes, 0xFF);
    TStaticIndex orig;
    TStaticIndex mod;

    startPhase(hooks, PhaseStatics);
    ReadStaticIndex(origStaIdx, orig, progress, hooks.events);
    ReadStaticIndex(modStaIdx, mod, progress, hooks.events);
    info.OrigStaIdxCrc = StaticIndexCrc(orig, hooks.events);
    info.ModStaIdxCrc = StaticIndexCrc(mod, hooks.events);
    BinaryFile origData = BinaryFile::openRead(origStatics);
    info.OrigStaticsSize = dataFileSize(origData);
    BinaryFile modData = BinaryFile::openRead(modStatics);
    info.ModStaticsSize = dataFileSize(modData);

    TStaticBlock origBlock;
    TStaticBlock modBlock;
    for (int bx = 0; bx < kStaticBlockColumns; ++bx) {
        for (int by = 0; by < kStaticBlocksPerColumn; ++by) {
            const std::size_t n = TStaticIndex::recordNumber(bx, by);
            const TStaticIndexRec& o = orig[n];
            const TStaticIndexRec& m = mod[n];
            std::uint8_t* entry = table.data() + n * kStaticsEntryBytes;
            if (m.Offset == kNoStatics) {
                putLe32(entry + 4, 0);
                continue;
            }
            // Records the index places alike are taken as the same without reading them.
            if (SameIndexRec(o, m))
                continue;
            GetStaticBlock(origData, o, origBlock);
            GetStaticBlock(modData, m, modBlock);
            if (SameStaticBlock(origBlock, modBlock))
                continue;
            const std::uint32_t at = out.position();
            out.append(std::span(reinterpret_cast<const std::uint8_t*>(modBlock.Records.data()),
                                 static_cast<std::size_t>(modBlock.Count) * kStaticRecBytes));
            putLe32(entry, at);
            putLe32(entry + 4, modBlock.Count * static_cast<std::uint32_t>(kStaticRecBytes));
        }
        report(progress, bx * 100 / kStaticBlockColumns);
        letEventsRun(hooks.events);
    }

    info.StaticsIndexPos = out.position();
    startPhase(hooks, PhaseStaticsIndex);
    writeTable(out, table, kStaticBlocksPerColumn * kStaticsEntryBytes, progress, hooks);
}

// The progress of the check value's pass after `columns` block columns.
int crcProgress(int columns)
{
    const std::int64_t folded = std::int64_t{columns} * kStaticBlocksPerColumn;
    return static_cast<int>(folded * 100 / static_cast<std::int64_t>(kBlocks));
}

// The blocks in which the modified map differs, one flag per block in block
// order, and which block columns hold any.
struct ChangedBlocks {
    std::vector<bool> blocks = std::vector<bool>(kBlocks);
    std::vector<bool> columns = std::vector<bool>(kStaticBlockColumns);
};

// The check value's pass over the modified map, with its progress steps,
// reading the original map alongside: noting the changed blocks on the way
// leaves the map phase only the changed columns to read again, so each map
// is read once in full instead of the modified one twice.
std::uint32_t scanMaps(const fs::path& origMap, const fs::path& modMap, ChangedBlocks& changed,
                       const ProgressFn& progress, const EventsFn& events)
{
    report(progress, 0);
    MapColumnReader mod(modMap, kStaticBlockColumns);
    MapColumnReader orig(origMap, kStaticBlockColumns);
    std::uint32_t crc = 0;
    for (int bx = 0; bx < kStaticBlockColumns; ++bx) {
        const auto modColumn = mod.next();
        const auto origColumn = orig.next();
        if (std::memcmp(origColumn.data(), modColumn.data(), kMapColumnBytes) != 0) {
            changed.columns[static_cast<std::size_t>(bx)] = true;
            for (int by = 0; by < kStaticBlocksPerColumn; ++by) {
                const std::size_t at = static_cast<std::size_t>(by) * kMapBlockBytes;
                if (std::memcmp(origColumn.data() + at, modColumn.data() + at, kMapBlockBytes) != 0)
                    changed.blocks[TStaticIndex::recordNumber(bx, by)] = true;
            }
        }
        // The steps of the check value alone; the last column is only compared.
        if (bx < kMapCrcColumns) {
            crc ^= foldColumn(modColumn);
            report(progress, crcProgress(bx + 1));
            letEventsRun(events);
        }
    }
    report(progress, 100);
    return crc;
}

void generateMap(const fs::path& origMap, const fs::path& modMap, PatchWriter& out, TGCDInfo& info,
                 const ProgressFn& progress, const DiffHooks& hooks)
{
    ByteBuffer table(kMapTableBytes, 0xFF);
    ChangedBlocks changed;
    info.ModMapCrc = scanMaps(origMap, modMap, changed, progress, hooks.events);

    startPhase(hooks, PhaseMap);
    MapSource mod = MapSource::open(modMap);
    ByteBuffer column(kMapColumnBytes);
    for (int bx = 0; bx < kStaticBlockColumns; ++bx) {
        if (changed.columns[static_cast<std::size_t>(bx)]) {
            mod.read(static_cast<std::uint64_t>(bx) * kMapColumnBytes, column);
            for (int by = 0; by < kStaticBlocksPerColumn; ++by) {
                const std::size_t n = TStaticIndex::recordNumber(bx, by);
                if (!changed.blocks[n])
                    continue;
                const std::uint32_t position = out.position();
                out.append(std::span(column).subspan(static_cast<std::size_t>(by) * kMapBlockBytes,
                                                     kMapBlockBytes));
                putLe32(table.data() + n * kMapEntryBytes, position);
            }
        }
        report(progress, bx * 100 / kStaticBlockColumns);
        letEventsRun(hooks.events);
    }

    info.MapIndexPos = out.position();
    startPhase(hooks, PhaseMapIndex);
    writeTable(out, table, kStaticBlocksPerColumn * kMapEntryBytes, progress, hooks);
}

} // namespace

std::array<std::uint8_t, kHeaderBytes> TGCDInfo::bytes() const
{
    std::array<std::uint8_t, kHeaderBytes> header{};
    constexpr std::string_view signature = "OGPatch";
    for (std::size_t i = 0; i < signature.size(); ++i)
        putLe16(header.data() + 2 * i, static_cast<std::uint16_t>(signature[i]));
    putLe32(header.data() + kVersionAt, kVersion);
    putLe32(header.data() + kStaticsIndexPosAt, StaticsIndexPos);
    putLe32(header.data() + kOrigStaIdxCrcAt, OrigStaIdxCrc);
    putLe32(header.data() + kOrigStaticsSizeAt, OrigStaticsSize);
    putLe32(header.data() + kModStaIdxCrcAt, ModStaIdxCrc);
    putLe32(header.data() + kModStaticsSizeAt, ModStaticsSize);
    putLe32(header.data() + kMapIndexPosAt, MapIndexPos);
    putLe32(header.data() + kModMapCrcAt, ModMapCrc);
    return header;
}

void GenerateDiffPatch(const fs::path& origStaIdx, const fs::path& origStatics,
                       const fs::path& origMap, const fs::path& modStaIdx,
                       const fs::path& modStatics, const fs::path& modMap,
                       const fs::path& patchFile, const ProgressFn& progress, DiffParts parts,
                       const DiffHooks& hooks)
{
    if (!parts.statics && !parts.map)
        throw GlebeError(std::string(diffpatch::NoPartChosen));
    const fs::path inputs[] = {origStaIdx, origStatics, origMap, modStaIdx, modStatics, modMap};
    refuseOutputThatIsInput(patchFile, inputs);
    // Made before anything is read, so a patch that cannot be written costs no reading.
    StagedFile file;
    file.create(patchFile);
    PatchWriter out(file, hooks.lastPosition);
    TGCDInfo info;
    // Room for the header, which is written last over these bytes.
    out.append(info.bytes());

    if (parts.statics)
        generateStatics(origStaIdx, origStatics, modStaIdx, modStatics, out, info, progress, hooks);
    if (parts.map)
        generateMap(origMap, modMap, out, info, progress, hooks);

    out.flush();
    const auto header = info.bytes();
    file.writeAt(0, header);
    file.commit();
}

std::uint32_t MapFileCrc(const fs::path& mapFile, const ProgressFn& progress,
                         const EventsFn& events)
{
    report(progress, 0);
    MapColumnReader file(mapFile, kMapCrcColumns);
    std::uint32_t crc = 0;
    for (int bx = 0; bx < kMapCrcColumns; ++bx) {
        crc ^= foldColumn(file.next());
        report(progress, crcProgress(bx + 1));
        letEventsRun(events);
    }
    report(progress, 100);
    return crc;
}

std::uint32_t MapBytesCrc(std::span<const std::uint8_t> map)
{
    if (map.size() < std::size_t{kMapCrcColumns} * kMapColumnBytes)
        throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
    return MapColumnsCrc(map, 0);
}

std::uint32_t MapColumnsCrc(std::span<const std::uint8_t> columns, std::size_t firstColumn)
{
    std::uint32_t crc = 0;
    for (std::size_t bx = firstColumn, at = 0;
         bx < std::size_t{kMapCrcColumns} && at + kMapColumnBytes <= columns.size();
         ++bx, at += kMapColumnBytes)
        crc ^= foldColumn(columns.subspan(at, kMapColumnBytes));
    return crc;
}

void ReadMapBlock(const fs::path& mapFile, int bx, int by,
                  std::span<std::uint8_t, kMapBlockBytes> block)
{
    std::fill(block.begin(), block.end(), std::uint8_t{0});
    if (bx < 0 || by < 0 || bx >= kStaticBlockColumns || by >= kStaticBlocksPerColumn)
        return;
    BinaryFile file = BinaryFile::openRead(mapFile);
    file.seek(static_cast<std::uint64_t>(bx) * kMapColumnBytes +
              static_cast<std::uint64_t>(by) * kMapBlockBytes);
    file.read(block);
}

std::uint32_t AppendMapBlock(BinaryFile& patch, std::span<const std::uint8_t, kMapBlockBytes> block)
{
    const std::uint64_t end = patch.size();
    if (end >= kNone)
        rangeCheckError();
    patch.seek(end);
    patch.write(block);
    return static_cast<std::uint32_t>(end);
}
