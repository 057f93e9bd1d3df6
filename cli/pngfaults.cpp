#include "cli/pngfaults.h"

void keepPngError(png_structp png, png_const_charp text)
{
    if (auto* fault = static_cast<PngFault*>(png_get_error_ptr(png));
        fault != nullptr && text != nullptr)
        fault->text = text;
    png_longjmp(png, 1);
}

void dropPngWarning(png_structp, png_const_charp) {}
