#include "cli/pngreader.h"

#include "cli/climessages.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace
{

// The library's structures for one picture, given back when it goes away.
struct Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~Reading() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Runs a step of the library (its calls only, nothing to destroy in
// between), which reports an error by a long jump back here. False then.
template <class Step>
bool guarded(png_structp png, Step&& step)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    step();
    return true;
}

} // namespace

bool readGreyPngRows(const std::filesystem::path& path, const GreySizeCheck& size, const GreyRowSink& row)
{
    const CFile file = openRegularFile(path);
    png_byte signature[8] = {};
    if (std::fread(signature, 1, sizeof signature, file.get()) != sizeof signature ||
        png_sig_cmp(signature, 0, sizeof signature) != 0)
        return false;
    Reading r;
    // Warnings stay unsaid: a picture the library can read is read.
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, [](png_structp, png_const_charp) {});
    if (r.png != nullptr)
        r.info = png_create_info_struct(r.png);
    const auto fail = [&path] { throw GlebeError(climsg::cannotReadPicture(displayPath(path))); };
    if (r.info == nullptr)
        fail();
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int depth = 0;
    int type = 0;
    int interlace = 0;
    bool transparent = false;
    if (!guarded(r.png, [&] {
            png_init_io(r.png, file.get());
            png_set_sig_bytes(r.png, sizeof signature);
            png_read_info(r.png, r.info);
            png_get_IHDR(r.png, r.info, &width, &height, &depth, &type, &interlace, nullptr, nullptr);
            transparent = png_get_valid(r.png, r.info, PNG_INFO_tRNS) != 0;
        }))
        fail();
    if (type != PNG_COLOR_TYPE_GRAY || (depth != 8 && depth != 16) || interlace != PNG_INTERLACE_NONE ||
        transparent)
        return false;
    size(static_cast<int>(width), static_cast<int>(height));
    std::vector<png_byte> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(depth / 8));
    std::vector<std::uint16_t> grey(width);
    for (png_uint_32 y = 0; y < height; ++y) {
        if (!guarded(r.png, [&] { png_read_row(r.png, bytes.data(), nullptr); }))
            fail();
        // 16-bit values come most significant byte first.
        for (std::size_t x = 0; x < width; ++x)
            grey[x] = depth == 16 ? static_cast<std::uint16_t>(bytes[2 * x] << 8 | bytes[2 * x + 1])
                                  : static_cast<std::uint16_t>(bytes[x] << 8);
        row(static_cast<int>(y), grey);
    }
    if (!guarded(r.png, [&] { png_read_end(r.png, nullptr); }))
        fail();
    return true;
}
