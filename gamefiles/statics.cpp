#include "gamefiles/statics.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/messages.h"

#include <cstring>
#include <limits>
#include <string>

namespace
{

constexpr std::size_t kColumnBytes = kStaticBlocksPerColumn * kStaticIndexRecBytes;
// Columns read in one call: 393216 bytes, a whole number of pages, so the
// read goes straight into the buffer in one system call.
constexpr int kColumnsPerRead = 64;
static_assert(kStaticBlockColumns % kColumnsPerRead == 0);

} // namespace

void ReadStaticIndex(const std::filesystem::path& indexFile, TStaticIndex& index,
                     const ProgressFn& progress, const EventsFn& events)
{
    if (progress)
        progress(0);
    BinaryFile file = BinaryFile::openRead(indexFile);
    ByteBuffer chunk(kColumnBytes * kColumnsPerRead);
    for (int bx = 0; bx < kStaticBlockColumns; ++bx) {
        const std::size_t inChunk = static_cast<std::size_t>(bx % kColumnsPerRead);
        if (inChunk == 0)
            file.read(chunk);
        const std::uint8_t* column = chunk.data() + inChunk * kColumnBytes;
        const std::size_t first = TStaticIndex::recordNumber(bx, 0);
        for (std::size_t i = 0; i < kStaticBlocksPerColumn; ++i) {
            const std::uint8_t* p = column + i * kStaticIndexRecBytes;
            index[first + i] = TStaticIndexRec{readLe32(p), readLe32(p + 4), readLe32(p + 8)};
        }
        if (progress)
            progress(bx * 100 / kStaticBlockColumns);
        if (events)
            events();
    }
    if (progress)
        progress(100);
}

std::uint32_t StaticIndexCrc(const TStaticIndex& index, const EventsFn& events)
{
    std::uint32_t crc = 0;
    for (int bx = 0; bx < kStaticBlockColumns; ++bx) {
        const std::size_t first = TStaticIndex::recordNumber(bx, 0);
        for (std::size_t i = first; i < first + kStaticBlocksPerColumn; ++i)
            crc ^= index[i].Offset ^ index[i].Length ^ index[i].Extra;
        if (events)
            events();
    }
    return crc;
}

std::uint32_t StaticIndexCrc(std::span<const std::uint8_t> indexFileBytes)
{
    // Exclusive-or works byte by byte, so the bytes are taken eight at a time
    // in any byte order (64 a step) and the eight left are read as two words
    // at the end.
    constexpr std::size_t kWords = 8;
    static_assert(kStaticIndexBytes % (kWords * 8) == 0);
    std::uint64_t wide = 0;
    for (std::size_t at = 0; at < kStaticIndexBytes; at += kWords * 8) {
        std::uint64_t words[kWords];
        std::memcpy(words, indexFileBytes.data() + at, sizeof words);
        for (const std::uint64_t word : words)
            wide ^= word;
    }
    std::uint8_t folded[sizeof wide];
    std::memcpy(folded, &wide, sizeof wide);
    return readLe32(folded) ^ readLe32(folded + 4);
}

void GetStaticBlock(BinaryFile& dataFile, const TStaticIndexRec& StaticPointer, TStaticBlock& block)
{
    block.Count = 0;
    block.Records.clear();
    if (StaticPointer.Offset == kNoStatics)
        return;
    dataFile.seek(StaticPointer.Offset);
    if (StaticPointer.Length % kStaticRecBytes != 0)
        throw GlebeError(std::string(msg::StaticLengthNotMultiple));
    // A damaged record may claim gigabytes; a block cannot reach past the file.
    if (std::uint64_t{StaticPointer.Offset} + StaticPointer.Length > dataFile.size())
        throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
    const std::uint32_t count = StaticPointer.Length / kStaticRecBytes;
    // Held whole however many records the block has, so nothing is cut off.
    block.Records.resize(count);
    try {
        dataFile.read(std::span(reinterpret_cast<std::uint8_t*>(block.Records.data()),
                                block.Records.size() * kStaticRecBytes));
    } catch (...) {
        block.Records.clear();
        throw;
    }
    block.Count = count;
}

void GetStaticBlock(const std::filesystem::path& dataFile, const TStaticIndexRec& StaticPointer,
                    TStaticBlock& block)
{
    block.Count = 0;
    block.Records.clear();
    if (StaticPointer.Offset == kNoStatics)
        return;
    BinaryFile file = BinaryFile::openRead(dataFile);
    GetStaticBlock(file, StaticPointer, block);
}

bool SameIndexRec(const TStaticIndexRec& a, const TStaticIndexRec& b)
{
    return a.Offset == b.Offset && a.Length == b.Length;
}

bool SameStaticBlock(const TStaticBlock& a, const TStaticBlock& b)
{
    return a.Count == b.Count && a.Records == b.Records;
}

void AppendStaticBlock(BinaryFile& out, TStaticIndexRec& rec, const TStaticBlock& block)
{
    if (block.Records.size() < block.Count ||
        block.Count > std::numeric_limits<std::uint32_t>::max() / kStaticRecBytes)
        throw GlebeError(std::string(msg::RangeCheckError));
    // An Offset of 0xFFFFFFFF would read back as a block without statics.
    const std::uint64_t end = out.size();
    if (end >= kNoStatics)
        throw GlebeError(std::string(msg::RangeCheckError));
    out.seek(end);
    rec.Offset = static_cast<std::uint32_t>(end);
    rec.Length = block.Count * static_cast<std::uint32_t>(kStaticRecBytes);
    out.write(std::span(reinterpret_cast<const std::uint8_t*>(block.Records.data()),
                        static_cast<std::size_t>(block.Count) * kStaticRecBytes));
}
