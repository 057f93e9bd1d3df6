#include "cli/pngwriter.h"

#include "cli/climessages.h"
#include "cli/pngfaults.h"
#include "cli/pngrows.h"
#include "gamefiles/glebeerror.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <utility>

namespace
{

// Bytes gathered before they go on to the sink: the library hands them over
// in pieces of a few KiB.
constexpr std::size_t kPendingBytes = std::size_t{1} << 18;
// The deflated data of a whole picture goes in chunks of at most this size.
constexpr std::size_t kDataChunkBytes = std::size_t{1} << 20;

} // namespace

struct PngWriter::Library {
    PngFault fault;
    png_structp png = nullptr;
    png_infop info = nullptr;
};

// The library reports errors by a long jump back to the point set here, so
// each step runs in a frame of its own that holds nothing to destroy; the
// error becomes an exception only after the jump.
template <class Step> void PngWriter::run(Step&& step)
{
    bool failed = false;
    if (setjmp(png_jmpbuf(library_->png)) != 0)
        failed = true;
    else
        step();
    if (!failed)
        return;
    if (sinkError_)
        std::rethrow_exception(std::exchange(sinkError_, nullptr));
    throw GlebeError(climsg::cannotWritePicture(shownTarget_, library_->fault.text));
}

void PngWriter::writeData(void* self, const std::uint8_t* data, std::size_t length)
{
    auto* writer = static_cast<PngWriter*>(self);
    writer->pending_.insert(writer->pending_.end(), data, data + length);
    if (writer->pending_.size() < kPendingBytes)
        return;
    try {
        writer->flushPending();
    } catch (...) {
        writer->sinkError_ = std::current_exception();
    }
    if (writer->sinkError_)
        png_error(writer->library_->png, "the picture's bytes could not be written");
}

void PngWriter::flushPending()
{
    if (pending_.empty())
        return;
    sink_(pending_);
    pending_.clear();
}

PngWriter::PngWriter(const ChunkSink& sink, int width, int height, Format format, int compression,
                     std::string shownTarget)
    : library_(new Library), sink_(sink),
      rowBytes_(static_cast<std::size_t>(width) * (format == Format::Grey16 ? 2 : 3)),
      compression_(compression), shownTarget_(std::move(shownTarget))
{
    pending_.reserve(kPendingBytes);
    library_->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &library_->fault, keepPngError,
                                            dropPngWarning);
    if (library_->png != nullptr)
        library_->info = png_create_info_struct(library_->png);
    if (library_->info == nullptr) {
        png_destroy_write_struct(&library_->png, nullptr);
        delete library_;
        throw GlebeError(climsg::cannotWritePicture(shownTarget_));
    }
    const int depth = format == Format::Grey16 ? 16 : 8;
    const int type = format == Format::Grey16 ? PNG_COLOR_TYPE_GRAY : PNG_COLOR_TYPE_RGB;
    try {
        run([&] {
            png_set_write_fn(
                library_->png, this,
                [](png_structp png, png_bytep data, png_size_t length) {
                    writeData(png_get_io_ptr(png), data, length);
                },
                [](png_structp) {});
            png_set_compression_level(library_->png, compression);
            // Heights change little from one row to the next: each row as
            // its difference to the row above packs smaller than any other
            // filter, and faster than trying every filter on each row.
            // Colour pictures (the overview) hold runs of a few radar colours,
            // which deflate best unfiltered: on a 768 x 512 overview the rows
            // as they are pack to 115 KB in 6 ms, the library's choice per
            // row to 136 KB in 13 ms.
            png_set_filter(library_->png, PNG_FILTER_TYPE_BASE,
                           format == Format::Grey16 ? PNG_FILTER_UP : PNG_FILTER_NONE);
            // Larger pieces of deflated data: fewer chunk headers and calls.
            png_set_compression_buffer_size(library_->png, 1 << 16);
            png_set_IHDR(library_->png, library_->info, static_cast<png_uint_32>(width),
                         static_cast<png_uint_32>(height), depth, type, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
            png_write_info(library_->png, library_->info);
        });
    } catch (...) {
        png_destroy_write_struct(&library_->png, &library_->info);
        delete library_;
        throw;
    }
}

PngWriter::~PngWriter()
{
    png_destroy_write_struct(&library_->png, &library_->info);
    delete library_;
}

void PngWriter::writeRow(std::span<const std::uint8_t> row)
{
    run([&] { png_write_row(library_->png, row.data()); });
}

void PngWriter::finish()
{
    run([&] { png_write_end(library_->png, nullptr); });
    flushPending();
}

void PngWriter::writeWhole(std::span<const std::uint8_t> pixels)
{
    const auto pieces =
        deflatePngRows(pixels, rowBytes_, compression_, deflatePartsFor(pixels.size()));
    if (!pieces)
        throw GlebeError(climsg::cannotWritePicture(shownTarget_));
    run([&] {
        for (const std::span<const std::uint8_t> all : pieces->pieces()) {
            for (std::size_t at = 0; at < all.size(); at += kDataChunkBytes) {
                const auto chunk = all.subspan(at, std::min(kDataChunkBytes, all.size() - at));
                png_write_chunk(library_->png, reinterpret_cast<png_const_bytep>("IDAT"),
                                chunk.data(), chunk.size());
            }
        }
        png_write_chunk(library_->png, reinterpret_cast<png_const_bytep>("IEND"), nullptr, 0);
    });
    flushPending();
}
