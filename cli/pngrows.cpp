#include "cli/pngrows.h"

#include "gamefiles/bigbuffer.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <thread>

namespace
{

// Below this a piece costs more in starting a thread and in lost matches
// than it saves.
constexpr std::size_t kMinPartBytes = std::size_t{1} << 18;
// More threads gain little on a picture of a few MiB.
constexpr std::size_t kMaxParts = 8;
constexpr std::size_t kHeaderBytes = 2;
constexpr std::size_t kCheckBytes = 4;
// What a compressor of window 15 and memory level 8 asks for, a little over
// 256 KiB in five pieces; more comes from the heap.
constexpr std::size_t kCompressorBytes = std::size_t{288} << 10;
constexpr std::size_t kAlign = 64;

constexpr std::size_t aligned(std::size_t bytes)
{
    return (bytes + kAlign - 1) / kAlign * kAlign;
}

// The two bytes before the deflate data: 32 KiB window, and the level as
// zlib itself names it, made a multiple of 31 as the format asks.
void putHeader(std::uint8_t* to, int level)
{
    const unsigned cmf = 0x78;
    const unsigned flevel = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned flg = flevel << 6;
    flg += 31 - (cmf * 256 + flg) % 31;
    to[0] = static_cast<std::uint8_t>(cmf);
    to[1] = static_cast<std::uint8_t>(flg);
}

// One piece: its rows, and its places in the shared block, for its
// compressor's memory and for its output.
struct Part {
    std::span<const std::uint8_t> rows;
    std::span<std::uint8_t> compressorRoom;
    std::size_t compressorUsed = 0;
    std::uint8_t* out = nullptr;
    std::size_t capacity = 0;
    std::size_t size = 0;
    std::unique_ptr<std::uint8_t[]> grown;
    uLong adler = 0;
    bool done = false;
};

// The compressor's memory comes from the piece's place in the block: the
// block is touched page by page only where used, and on a huge page not at
// all; on a virtual machine each first touch of a 4 KiB page costs more
// than deflating it.
voidpf compressorAlloc(voidpf opaque, uInt items, uInt size)
{
    Part& part = *static_cast<Part*>(opaque);
    const std::size_t bytes = static_cast<std::size_t>(items) * size;
    if (part.compressorUsed + aligned(bytes) > part.compressorRoom.size())
        return std::malloc(bytes);
    void* at = part.compressorRoom.data() + part.compressorUsed;
    part.compressorUsed += aligned(bytes);
    return at;
}

void compressorFree(voidpf opaque, voidpf address)
{
    const Part& part = *static_cast<const Part*>(opaque);
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    const auto room = reinterpret_cast<std::uintptr_t>(part.compressorRoom.data());
    if (at < room || at >= room + part.compressorRoom.size())
        std::free(address);
}

// Room for `more` bytes after the piece's output: beyond its place in the
// block, the output moves to the heap.
void makeRoom(Part& part, std::size_t more)
{
    if (part.capacity - part.size >= more)
        return;
    const std::size_t capacity = std::max(part.capacity * 2, part.size + more);
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (part.size > 0)
        std::memcpy(bytes.get(), part.out, part.size);
    part.grown = std::move(bytes);
    part.out = part.grown.get();
    part.capacity = capacity;
}

// Deflates one piece as raw deflate data, the first after the stream's
// header: the last ends the stream, every other ends with a sync flush (an
// empty stored block) on a byte boundary.
void deflatePart(Part& part, std::size_t rowBytes, int level, bool first, bool last)
{
    static constexpr std::uint8_t kNoFilter = 0;
    z_stream stream{};
    stream.zalloc = compressorAlloc;
    stream.zfree = compressorFree;
    stream.opaque = &part;
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    if (first) {
        makeRoom(part, kHeaderBytes);
        putHeader(part.out, level);
        part.size = kHeaderBytes;
    }
    part.adler = adler32(0, nullptr, 0);
    // Each row as two pieces of input, its filter byte and its pixels; the
    // last flush after them.
    const std::size_t pieces = part.rows.size() / rowBytes * 2;
    std::size_t piece = 0;
    bool fed = pieces == 0;
    for (;;) {
        if (stream.avail_in == 0 && !fed) {
            const bool filter = piece % 2 == 0;
            stream.next_in = filter ? &kNoFilter : part.rows.data() + piece / 2 * rowBytes;
            stream.avail_in = static_cast<uInt>(filter ? 1 : rowBytes);
            part.adler = adler32_z(part.adler, stream.next_in, stream.avail_in);
            fed = ++piece == pieces;
        }
        makeRoom(part, 1);
        const auto room =
            static_cast<uInt>(std::min<std::size_t>(part.capacity - part.size, 1u << 30));
        stream.next_out = part.out + part.size;
        stream.avail_out = room;
        const int flush = fed ? (last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH;
        const int result = deflate(&stream, flush);
        part.size += room - stream.avail_out;
        if (result == Z_STREAM_END) {
            part.done = last;
            break;
        }
        // Room left after a sync flush: the piece is out whole.
        if (flush == Z_SYNC_FLUSH && result == Z_OK && stream.avail_out > 0) {
            part.done = true;
            break;
        }
        if (result == Z_STREAM_ERROR || (result == Z_BUF_ERROR && stream.avail_out > 0))
            break;
    }
    deflateEnd(&stream);
}

} // namespace

void DeflatedRows::BlockDeleter::operator()(std::uint8_t* block) const
{
    freeBigBuffer(block, size);
}

std::optional<DeflatedRows> deflatePngRows(std::span<const std::uint8_t> pixels,
                                           std::size_t rowBytes, int level, std::size_t parts)
{
    if (level < 0 || level > 9 || rowBytes == 0 || rowBytes > (1u << 30))
        return std::nullopt;
    const std::size_t rows = pixels.size() / rowBytes;
    parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(rows, 1));
    std::vector<Part> pieces(parts);
    // One block for every compressor and its output (the most deflate can
    // make of the piece, the stream's header and check sum, a sync flush).
    std::size_t blockBytes = 0;
    std::vector<std::size_t> outBytes(parts);
    for (std::size_t i = 0; i < parts; ++i) {
        const std::size_t begin = rows * i / parts;
        const std::size_t end = rows * (i + 1) / parts;
        pieces[i].rows = pixels.subspan(begin * rowBytes, (end - begin) * rowBytes);
        const std::size_t input = pieces[i].rows.size() + (end - begin);
        outBytes[i] =
            aligned(compressBound(static_cast<uLong>(input)) + kHeaderBytes + kCheckBytes + kAlign);
        blockBytes += kCompressorBytes + outBytes[i];
    }
    DeflatedRows result;
    result.block_ = std::unique_ptr<std::uint8_t, DeflatedRows::BlockDeleter>(
        static_cast<std::uint8_t*>(allocateBigBuffer(blockBytes)),
        DeflatedRows::BlockDeleter{blockBytes});
    std::uint8_t* place = result.block_.get();
    for (std::size_t i = 0; i < parts; ++i) {
        pieces[i].compressorRoom = {place, kCompressorBytes};
        pieces[i].out = place + kCompressorBytes;
        pieces[i].capacity = outBytes[i];
        place += kCompressorBytes + outBytes[i];
    }
    {
        std::vector<std::jthread> helpers;
        for (std::size_t i = 1; i < parts; ++i)
            helpers.emplace_back(deflatePart, std::ref(pieces[i]), rowBytes, level, false,
                                 i + 1 == parts);
        deflatePart(pieces.front(), rowBytes, level, true, parts == 1);
    }
    uLong adler = adler32(0, nullptr, 0);
    for (const Part& piece : pieces) {
        if (!piece.done)
            return std::nullopt;
        const std::size_t rowsIn = piece.rows.size() / rowBytes;
        adler =
            adler32_combine(adler, piece.adler, static_cast<z_off_t>(piece.rows.size() + rowsIn));
    }
    Part& end = pieces.back();
    makeRoom(end, kCheckBytes);
    for (int shift = 24; shift >= 0; shift -= 8)
        end.out[end.size++] = static_cast<std::uint8_t>(adler >> shift);
    for (Part& piece : pieces) {
        result.pieces_.emplace_back(piece.out, piece.size);
        if (piece.grown)
            result.grown_.push_back(std::move(piece.grown));
    }
    return result;
}

std::size_t deflatePartsFor(std::size_t size)
{
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(size / kMinPartBytes, 1, std::min(processors, kMaxParts));
}
