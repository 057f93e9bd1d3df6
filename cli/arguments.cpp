#include "cli/arguments.h"

#include "base/utf8.h"

#ifdef _WIN32
#include <shellapi.h>
#include <windows.h>
#endif

namespace
{

#ifdef _WIN32
// The wide text in UTF-8; a surrogate without its partner as its own three bytes.
std::string fromWide(const wchar_t* wide)
{
    std::string text;
    for (const wchar_t* p = wide; *p != 0; ++p) {
        char32_t code = static_cast<char16_t>(*p);
        if (code >= 0xD800 && code <= 0xDBFF && p[1] >= 0xDC00 && p[1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<char16_t>(p[1]) - 0xDC00);
            ++p;
        }
        appendUtf8(text, code);
    }
    return text;
}

// The reverse of fromWide: the wide text again, lone surrogates included.
std::wstring toWide(const std::string& text)
{
    std::wstring wide;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        if (i + length > text.size())
            break;
        char32_t code = length == 1 ? c : c & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (code >= 0x10000) {
            wide += static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10));
            wide += static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            wide += static_cast<wchar_t>(code);
        }
        i += length;
    }
    return wide;
}
#endif

} // namespace

std::vector<std::string> commandLineArguments(int argc, char** argv)
{
    std::vector<std::string> arguments;
#ifdef _WIN32
    // The narrow arguments lose every character outside the code page; the wide ones hold them all.
    (void)argc;
    (void)argv;
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 0; wide != nullptr && i < count; ++i)
        arguments.push_back(fromWide(wide[i]));
    LocalFree(wide);
#else
    for (int i = 0; i < argc; ++i)
        arguments.emplace_back(argv[i]);
#endif
    return arguments;
}

std::filesystem::path argumentPath(const std::string& argument)
{
#ifdef _WIN32
    return std::filesystem::path(toWide(argument));
#else
    return std::filesystem::path(argument);
#endif
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t pos)
{
    const std::size_t length = validUtf8Sequence(text, pos);
    return length == 0 ? 1 : length;
}

std::string shownArgument(std::string_view argument)
{
    std::string text;
    for (std::size_t i = 0; i < argument.size();) {
        const std::size_t length = validUtf8Sequence(argument, i);
        text += length == 0 ? std::string_view("?") : argument.substr(i, length);
        i += length == 0 ? 1 : length;
    }
    return text;
}
