#pragma once

#include <png.h>

#include <string>

// libpng's own error and warning handlers print to standard error, where
// every line must be the program's. These take their place: an error's text
// is kept for the program's message, a warning is dropped (a picture the
// library can read or write is read or written).

// Where the handlers below keep libpng's error text; give its address as
// the error pointer of png_create_read_struct or png_create_write_struct.
struct PngFault {
    std::string text;
};

// Keeps the text in the PngFault of `png`'s error pointer and jumps back to
// the library's jump buffer, as libpng's handler would, printing nothing.
[[noreturn]] void keepPngError(png_structp png, png_const_charp text);
// Drops the warning.
void dropPngWarning(png_structp png, png_const_charp text);
