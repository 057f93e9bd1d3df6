#pragma once

#include "gamefiles/bigbuffer.h"
#include "gamefiles/binaryfile.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

// The statics of a map ("staidx0.mul" and "statics0.mul"), read only to
// compare an original and a modified set block by block. Both are handled as
// 768 block columns of 512 blocks, whatever the real size of the files.

inline constexpr int kStaticBlockColumns = 768;
inline constexpr int kStaticBlocksPerColumn = 512;
inline constexpr std::size_t kStaticIndexRecords = 393216; // 768 x 512
inline constexpr std::size_t kStaticIndexRecBytes = 12;
inline constexpr std::size_t kStaticIndexBytes = 4718592; // records x 12
inline constexpr std::size_t kStaticRecBytes = 7;
// Offset of an index record whose block has no statics.
inline constexpr std::uint32_t kNoStatics = 0xFFFFFFFF;

// One 12-byte record of the statics index (little-endian in the file).
struct TStaticIndexRec {
    std::uint32_t Offset = 0; // first byte of the block's records, kNoStatics: none
    std::uint32_t Length = 0; // bytes of the block's records, a multiple of 7
    std::uint32_t Extra = 0;  // not interpreted; takes part in the CRC only
};

// The whole index in memory: record of block (bx, by) at bx * 512 + by.
class TStaticIndex
{
public:
    TStaticIndex() : records_(kStaticIndexRecords) {}

    TStaticIndexRec& operator[](std::size_t n) { return records_[n]; }
    const TStaticIndexRec& operator[](std::size_t n) const { return records_[n]; }
    TStaticIndexRec& at(int bx, int by) { return records_[recordNumber(bx, by)]; }
    const TStaticIndexRec& at(int bx, int by) const { return records_[recordNumber(bx, by)]; }
    std::size_t size() const { return records_.size(); }

    static std::size_t recordNumber(int bx, int by)
    {
        return static_cast<std::size_t>(bx) * kStaticBlocksPerColumn + static_cast<std::size_t>(by);
    }

private:
    // Held in reusable big-buffer memory: a diff reads two indexes on every
    // run, and their first touch would cost more than reading them.
    std::vector<TStaticIndexRec, BigBufferAllocator<TStaticIndexRec>> records_;
};

// One static object: 7 opaque bytes, copied and compared as they are.
using TStaticRec = std::array<std::uint8_t, kStaticRecBytes>;
static_assert(sizeof(TStaticRec) == kStaticRecBytes,
              "records are read and written as packed bytes");

// One block's statics. Blocks of any size are held whole (not only up to 2048
// records); two blocks are the same when count and records agree.
struct TStaticBlock {
    std::uint32_t Count = 0;         // number of records
    std::vector<TStaticRec> Records; // exactly Count records, in file order
};

// Percentage 0..100 of a long operation; may be empty.
using ProgressFn = std::function<void(int)>;
// Lets pending window events run during a long operation; may be empty.
using EventsFn = std::function<void()>;

// Fills all 393216 records from the first 4718592 bytes of `indexFile`,
// reporting 0, then bx * 100 / 768 after each block column, then 100, and
// letting events run after each column. Throws GlebeError "Cannot open file
// ..." or, for a shorter file, "Read beyond end of file".
void ReadStaticIndex(const std::filesystem::path& indexFile, TStaticIndex& index,
                     const ProgressFn& progress = {}, const EventsFn& events = {});

// Exclusive-or of all 32-bit words of the index, from 0; lets events run after
// each block column.
std::uint32_t StaticIndexCrc(const TStaticIndex& index, const EventsFn& events = {});
// The same CRC from an index file's bytes: of their first 4718592, which
// the caller has checked are there (a longer file's other records count not).
std::uint32_t StaticIndexCrc(std::span<const std::uint8_t> indexFileBytes);

// The statics of one block from the data file. An Offset of 0xFFFFFFFF gives
// an empty block without opening the file. Throws GlebeError "Cannot open
// file ...", "StaticPointer.Length is not a multiple of SizeOf(TStaticRec)"
// or "Read beyond end of file"; `block` is empty then.
void GetStaticBlock(const std::filesystem::path& dataFile, const TStaticIndexRec& StaticPointer,
                    TStaticBlock& block);
// As above, on a data file the caller keeps open (for many blocks in a row).
void GetStaticBlock(BinaryFile& dataFile, const TStaticIndexRec& StaticPointer,
                    TStaticBlock& block);

// Same Offset and same Length; Extra is not compared.
bool SameIndexRec(const TStaticIndexRec& a, const TStaticIndexRec& b);

// Same count and the same records in the same order.
bool SameStaticBlock(const TStaticBlock& a, const TStaticBlock& b);

// Writes the block's records at the end of `out` and points `rec` at them
// (Offset = the former size, Length = Count * 7; Extra stays). Throws
// GlebeError "Unable to write to ...", and "Range check error" when the end
// of the file lies at or beyond 0xFFFFFFFF, which an Offset cannot name (that
// value means "no statics"); `rec` and the file are unchanged then.
void AppendStaticBlock(BinaryFile& out, TStaticIndexRec& rec, const TStaticBlock& block);
