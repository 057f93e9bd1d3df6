#include "cli/pngreader.h"

#include "cli/climessages.h"
#include "cli/pngfaults.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// libpng's own safe limit for the memory of one chunk.
constexpr png_alloc_size_t kLargestChunk = png_alloc_size_t{8} << 20;

} // namespace

namespace
{

// The library's structures for one picture, given back when it goes away.
struct Reading {
    PngFault fault;
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Reading() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Runs a step of the library (its calls only, nothing to destroy in
// between), which reports an error by a long jump back here. False then.
template <class Step> bool guarded(png_structp png, Step&& step)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    step();
    return true;
}

// Grey from 16-bit sRGB colour: the luminance of the colour in linear light
// (the sRGB primaries seen under D50 light, as colour-managed pictures are
// compared), coded again with the sRGB curve. Both curves are tables of 4081
// steps over 0..65280, as Qt's colour conversion has them, so that a picture
// gives the heights it gave when Qt made it grey (to within one step of the
// table for about one colour in fifty).
class Luminance
{
public:
    Luminance()
    {
        for (std::size_t i = 0; i < kSteps; ++i) {
            const double c = static_cast<double>(i) / (kSteps - 1);
            const double linear = c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
            const double coded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
            toLinear_[i] =
                static_cast<float>(std::lround(linear * kScale)) / static_cast<float>(kScale);
            fromLinear_[i] = static_cast<std::uint16_t>(std::lround(coded * kScale));
        }
    }
    std::uint16_t operator()(std::uint16_t r, std::uint16_t g, std::uint16_t b) const
    {
        const float y = 0.22247851f * linear(r) + 0.71689736f * linear(g) + 0.06062413f * linear(b);
        const auto step = static_cast<std::size_t>(std::clamp(y, 0.0f, 1.0f) * (kSteps - 1) + 0.5f);
        const std::uint16_t coded = fromLinear_[step];
        return static_cast<std::uint16_t>(coded + (coded >> 8));
    }

private:
    static constexpr std::size_t kSteps = 4081;
    static constexpr int kScale = 65280;
    float linear(std::uint16_t value) const { return toLinear_[(value - (value >> 8)) >> 4]; }
    std::array<float, kSteps> toLinear_{};
    std::array<std::uint16_t, kSteps> fromLinear_{};
};

std::uint16_t bigEndian16(const png_byte* p)
{
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

} // namespace

void readGreyPngRows(const std::filesystem::path& path, const GreySizeCheck& size,
                     const GreyRowSink& row)
{
    const CFile file = openRegularFile(path);
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0)
        throw GlebeError(climsg::notPngPicture(displayPath(path)));
    Reading r;
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r.fault, keepPngError, dropPngWarning);
    if (r.png != nullptr) {
        // A chunk that claims more than any a heightmap needs is refused
        // before it is given memory: a small file may claim a gigabyte.
        // (Picture rows are read in pieces whatever this limit.)
        png_set_chunk_malloc_max(r.png, kLargestChunk);
        r.info = png_create_info_struct(r.png);
    }
    const auto fail = [&] {
        throw GlebeError(climsg::cannotReadPicture(displayPath(path), r.fault.text));
    };
    if (r.info == nullptr)
        fail();
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int type = 0;
    int interlace = 0;
    bool plainGrey = false;
    png_size_t rowBytes = 0;
    int channels = 0;
    if (!guarded(r.png, [&] {
            png_init_io(r.png, file.get());
            png_set_sig_bytes(r.png, sizeof signature);
            png_read_info(r.png, r.info);
            png_get_IHDR(r.png, r.info, &width, &height, &depth, &type, &interlace, nullptr,
                         nullptr);
            plainGrey = type == PNG_COLOR_TYPE_GRAY && (depth == 8 || depth == 16) &&
                        png_get_valid(r.png, r.info, PNG_INFO_tRNS) == 0;
            if (!plainGrey) {
                // Every other kind as 16-bit RGB, with alpha where the picture has transparency.
                png_set_expand(r.png);
                png_set_gray_to_rgb(r.png);
                png_set_expand_16(r.png);
            }
            if (interlace != PNG_INTERLACE_NONE)
                png_set_interlace_handling(r.png);
            png_read_update_info(r.png, r.info);
            rowBytes = png_get_rowbytes(r.png, r.info);
            channels = png_get_channels(r.png, r.info);
        }))
        fail();
    size(static_cast<int>(width), static_cast<int>(height));
    // An interlaced picture comes in passes over the whole picture, so it is held whole.
    const bool whole = interlace != PNG_INTERLACE_NONE;
    std::vector<png_byte> bytes(rowBytes * (whole ? height : 1));
    if (whole) {
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = bytes.data() + y * rowBytes;
        if (!guarded(r.png, [&] { png_read_image(r.png, rows.data()); }))
            fail();
    }
    std::unique_ptr<const Luminance> luminance =
        plainGrey ? nullptr : std::make_unique<const Luminance>();
    std::vector<std::uint16_t> grey(width);
    for (png_uint_32 y = 0; y < height; ++y) {
        const png_byte* in = whole ? bytes.data() + y * rowBytes : bytes.data();
        if (!whole && !guarded(r.png, [&] { png_read_row(r.png, bytes.data(), nullptr); }))
            fail();
        // 16-bit values come most significant byte first.
        for (std::size_t x = 0; x < width; ++x) {
            if (plainGrey) {
                grey[x] =
                    depth == 16 ? bigEndian16(in + 2 * x) : static_cast<std::uint16_t>(in[x] << 8);
                continue;
            }
            // Transparency says nothing of height: alpha is passed over.
            const png_byte* p = in + 2 * static_cast<std::size_t>(channels) * x;
            grey[x] = (*luminance)(bigEndian16(p), bigEndian16(p + 2), bigEndian16(p + 4));
        }
        row(static_cast<int>(y), grey);
    }
    if (!guarded(r.png, [&] { png_read_end(r.png, nullptr); }))
        fail();
}
