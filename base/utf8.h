#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Appends code point `code` to `out` in UTF-8 (1 to 4 bytes). A surrogate
// is written as its own three bytes, as names on some systems need.
inline void appendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// The length (1 to 4) of the valid UTF-8 sequence that starts at byte `pos`
// of `text`, or 0 where none starts there: a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate or a value past Unicode.
inline std::size_t validUtf8Sequence(std::string_view text, std::size_t pos)
{
    const auto isContinuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    const auto c = static_cast<unsigned char>(text[pos]);
    if (c < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t low = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        low = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        low = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        low = 0x10000;
    } else {
        return 0;
    }
    if (text.size() - pos < length)
        return 0;
    char32_t code = c & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[pos + i]);
        if (!isContinuation(next))
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    if (code < low || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}
