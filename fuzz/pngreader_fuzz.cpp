// PNG pictures as "heightmap import" reads them, from a file of any bytes.
// The reader gives the size once, then every row in order with a value for
// each column; a plain 8-bit grey picture comes in steps of 256. Only
// GlebeError may escape, and the size check stops a picture larger than a
// run should read, as the import stops one of another size than the map.
//
// Input:
//   byte   flags: 1 every chunk's CRC is put right by the target,
//          2 the IDAT chunks hold the picture's filtered rows uncompressed
//          and the target deflates them into one IDAT
//   rest   the file: the signature and the chunks (length, type, data, CRC)
//
// Without either flag the rest is the file as it is.

#include "cli/pngreader.h"
#include "fuzz/fuzzinput.h"
#include "gamefiles/glebeerror.h"

#include <zlib.h>

#include <cstring>
#include <optional>
#include <vector>

namespace
{

using Bytes = std::vector<std::uint8_t>;

// Pictures up to this many pixels are read; larger ones are refused by the
// size check, which then throws as the import does.
constexpr std::uint64_t kLargestPixels = 1 << 18;

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t readBe32(const std::uint8_t* p)
{
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void putBe32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void putChunk(Bytes& out, const char* type, const std::uint8_t* data, std::size_t length,
              bool rightCrc, std::uint32_t givenCrc)
{
    putBe32(out, static_cast<std::uint32_t>(length));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + length);
    const auto crc =
        crc32(crc32(0, nullptr, 0), out.data() + typeAt, static_cast<uInt>(4 + length));
    putBe32(out, rightCrc ? static_cast<std::uint32_t>(crc) : givenCrc);
}

// What the reader is known to give for the file, from its first chunk.
struct Header {
    bool plain8BitGrey = false;
};

// The file the input describes (see the input layout above).
Bytes pictureFile(std::uint8_t flags, std::span<const std::uint8_t> rest, Header& header)
{
    if ((flags & 3) == 0 || rest.size() < sizeof kSignature)
        return Bytes(rest.begin(), rest.end());
    Bytes out(rest.begin(), rest.begin() + sizeof kSignature);
    Bytes rows;
    std::optional<std::size_t> firstData; // where the one deflated IDAT goes
    bool transparency = false;
    std::size_t at = sizeof kSignature;
    while (rest.size() - at >= 12) {
        const std::uint32_t length = readBe32(rest.data() + at);
        if (length > rest.size() - at - 12)
            break;
        char type[4];
        std::memcpy(type, rest.data() + at + 4, 4);
        const std::uint8_t* chunk = rest.data() + at + 8;
        const std::uint32_t crc = readBe32(chunk + length);
        if (at == sizeof kSignature && std::memcmp(type, "IHDR", 4) == 0 && length >= 13)
            header.plain8BitGrey = chunk[8] == 8 && chunk[9] == 0;
        transparency = transparency || std::memcmp(type, "tRNS", 4) == 0;
        if ((flags & 2) && std::memcmp(type, "IDAT", 4) == 0) {
            rows.insert(rows.end(), chunk, chunk + length);
            if (!firstData)
                firstData = out.size();
        } else {
            putChunk(out, type, chunk, length, flags & 1, crc);
        }
        at += 12 + length;
    }
    out.insert(out.end(), rest.begin() + static_cast<std::ptrdiff_t>(at), rest.end());
    if (firstData) {
        uLongf deflatedSize = compressBound(static_cast<uLong>(rows.size()));
        Bytes deflated(deflatedSize);
        if (compress2(deflated.data(), &deflatedSize, rows.data(), static_cast<uLong>(rows.size()),
                      1) != Z_OK)
            fuzzFailure("zlib deflates the rows");
        Bytes idat;
        putChunk(idat, "IDAT", deflated.data(), deflatedSize, flags & 1, 0);
        out.insert(out.begin() + static_cast<std::ptrdiff_t>(*firstData), idat.begin(), idat.end());
    }
    header.plain8BitGrey = header.plain8BitGrey && !transparency;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    const std::uint8_t flags = in.byte();
    Header header;
    const Bytes file = pictureFile(flags, in.rest(), header);

    int width = -1;
    int height = -1;
    int nextRow = 0;
    bool steps = true;
    try {
        readGreyPngRows(
            writeScratchFile("heights.png", file),
            [&](int w, int h) {
                fuzzRequire(width < 0, "the size comes once");
                fuzzRequire(w > 0 && h > 0, "a picture has pixels");
                width = w;
                height = h;
                if (static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h) > kLargestPixels)
                    throw GlebeError("larger than a run reads");
            },
            [&](int y, std::span<const std::uint16_t> row) {
                fuzzRequire(width > 0, "the size comes before the rows");
                fuzzRequire(y == nextRow && y < height,
                            "the rows come in order, within the picture");
                fuzzRequire(row.size() == static_cast<std::size_t>(width),
                            "a value for each column");
                for (const std::uint16_t value : row)
                    steps = steps && (value & 0xFF) == 0;
                ++nextRow;
            });
    } catch (const GlebeError&) {
        return 0;
    }
    fuzzRequire(width > 0 && nextRow == height, "a read picture gave all its rows");
    fuzzRequire(!header.plain8BitGrey || steps, "8-bit grey comes in steps of 256");
    return 0;
}
