#include "cli/pngrows.h"

#define ZLIB_CONST
#include <zlib.h>

#include <algorithm>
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

struct Part {
    std::span<const std::uint8_t> rows; // whole rows of the picture
    DeflatedPiece out;
    std::size_t capacity = 0;
    uLong adler = 0;
    bool done = false;
};

// Room for `more` bytes after what `part` holds. The buffer is never
// filled with zeros first: only the pages written are ever touched.
void makeRoom(Part& part, std::size_t more)
{
    if (part.capacity - part.out.size >= more)
        return;
    const std::size_t capacity = std::max(part.capacity * 2, part.out.size + more);
    auto bytes = std::make_unique_for_overwrite<std::uint8_t[]>(capacity);
    if (part.out.size > 0)
        std::memcpy(bytes.get(), part.out.bytes.get(), part.out.size);
    part.out.bytes = std::move(bytes);
    part.capacity = capacity;
}

// Deflates one piece as raw deflate data, the first after the stream's
// header: the last ends the stream, every other ends with a sync flush (an
// empty stored block) on a byte boundary.
void deflatePart(Part& part, std::size_t rowBytes, int level, bool first, bool last)
{
    static constexpr std::uint8_t kNoFilter = 0;
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    const std::size_t rows = rowBytes == 0 ? 0 : part.rows.size() / rowBytes;
    makeRoom(part, deflateBound(&stream, static_cast<uLong>(part.rows.size() + rows)) + 64);
    if (first) {
        putHeader(part.out.bytes.get(), level);
        part.out.size = kHeaderBytes;
    }
    part.adler = adler32(0, nullptr, 0);
    // Each row as two pieces of input, its filter byte and its pixels; the
    // last flush after them.
    std::size_t piece = 0;
    const std::size_t pieces = rows * 2;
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
        const std::size_t room = part.capacity - part.out.size;
        stream.next_out = part.out.bytes.get() + part.out.size;
        stream.avail_out = static_cast<uInt>(std::min<std::size_t>(room, 1u << 30));
        const uInt given = stream.avail_out;
        const int flush = fed ? (last ? Z_FINISH : Z_SYNC_FLUSH) : Z_NO_FLUSH;
        const int result = deflate(&stream, flush);
        part.out.size += given - stream.avail_out;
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

std::optional<std::vector<DeflatedPiece>> deflatePngRows(std::span<const std::uint8_t> pixels,
                                                         std::size_t rowBytes, int level,
                                                         std::size_t parts)
{
    if (level < 0 || level > 9 || rowBytes == 0 || rowBytes > (1u << 30))
        return std::nullopt;
    const std::size_t rows = pixels.size() / rowBytes;
    parts = std::clamp<std::size_t>(parts, 1, std::max<std::size_t>(rows, 1));
    std::vector<Part> pieces(parts);
    for (std::size_t i = 0; i < parts; ++i) {
        const std::size_t begin = rows * i / parts;
        const std::size_t end = rows * (i + 1) / parts;
        pieces[i].rows = pixels.subspan(begin * rowBytes, (end - begin) * rowBytes);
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
        adler = adler32_combine(adler, piece.adler,
                                static_cast<z_off_t>(piece.rows.size() + rowsIn));
    }
    Part& end = pieces.back();
    makeRoom(end, kCheckBytes);
    for (int shift = 24; shift >= 0; shift -= 8)
        end.out.bytes[end.out.size++] = static_cast<std::uint8_t>(adler >> shift);
    std::vector<DeflatedPiece> out;
    out.reserve(parts);
    for (Part& piece : pieces)
        out.push_back(std::move(piece.out));
    return out;
}

std::size_t deflatePartsFor(std::size_t size)
{
    const std::size_t processors = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(size / kMinPartBytes, 1, std::min(processors, kMaxParts));
}
