#pragma once

#include "gamefiles/stagedfile.h"

#include <cstdint>
#include <exception>
#include <span>
#include <string>
#include <vector>

// A PNG picture encoded a row at a time, its bytes handed to a sink as they
// are made, so no picture is ever held whole; or, for a picture that is held
// whole anyway, deflated all at once on every processor.
class PngWriter
{
public:
    enum class Format {
        Grey16, // two bytes a pixel, most significant first
        Rgb8,   // three bytes a pixel: red, green, blue
    };

    // Starts a picture of `width` x `height` pixels whose data is deflated at
    // zlib level `compression` (0 none ... 9 smallest). `shownTarget` names
    // where the picture goes in the error a failed encoding gives.
    PngWriter(const ChunkSink& sink, int width, int height, Format format, int compression,
              std::string shownTarget);
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Adds the next row: width pixels in the format's bytes. Throws what the
    // sink throws, or GlebeError "Cannot write the picture ...".
    void writeRow(std::span<const std::uint8_t> row);
    // Ends the picture after its last row and hands every byte left to the
    // sink. Throws as writeRow().
    void finish();
    // Writes every row of the picture and ends it, in place of writeRow and
    // finish: `pixels` holds the rows one after the other, in the format's
    // bytes. They go in unfiltered, deflated on every processor. Throws as
    // writeRow().
    void writeWhole(std::span<const std::uint8_t> pixels);

private:
    struct Library;
    // Runs a step of the library; on its error, throws as writeRow() says.
    template <class Step> void run(Step&& step);
    static void writeData(void* self, const std::uint8_t* data, std::size_t length);
    void flushPending();

    Library* library_;
    const ChunkSink& sink_;
    std::size_t rowBytes_;
    int compression_;
    std::string shownTarget_;
    // Bytes the library made, handed on in large pieces.
    std::vector<std::uint8_t> pending_;
    std::exception_ptr sinkError_;
};
