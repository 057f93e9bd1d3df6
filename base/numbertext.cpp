#include "base/numbertext.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <limits>

namespace
{

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::int32_t StrToInt(std::string_view text)
{
    const auto fail = [&] { return GlebeError(msg::notValidInteger(text)); };
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);

    bool hex = false;
    if (s.starts_with("0x") || s.starts_with("0X")) {
        hex = true;
        s.remove_prefix(2);
    } else if (s.starts_with('$') || s.starts_with('x') || s.starts_with('X')) {
        hex = true;
        s.remove_prefix(1);
    }
    if (hex) {
        if (s.empty())
            throw fail();
        std::uint64_t value = 0;
        for (char c : s) {
            const int d = hexDigit(c);
            if (d < 0)
                throw fail();
            value = value * 16 + static_cast<unsigned>(d);
            if (value > 0xFFFFFFFFull)
                throw fail();
        }
        // Hexadecimal text is the 32-bit pattern: $FFFFFFFF is -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }

    bool negative = false;
    if (s.starts_with('+') || s.starts_with('-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    if (s.empty())
        throw fail();
    std::int64_t value = 0;
    const std::int64_t limit =
        negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                 : std::numeric_limits<std::int32_t>::max();
    for (char c : s) {
        if (c < '0' || c > '9')
            throw fail();
        value = value * 10 + (c - '0');
        if (value > limit)
            throw fail();
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}

std::int32_t TileIdTextToInt(std::string_view text)
{
    return StrToInt("$" + std::string(text));
}

std::string IntToSpacedHex(std::int64_t value, int byteCount)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    for (int i = byteCount - 1; i >= 0; --i) {
        const auto byte =
            static_cast<unsigned>((static_cast<std::uint64_t>(value) >> (8 * i)) & 0xFF);
        if (!out.empty())
            out += ' ';
        out += digits[byte >> 4];
        out += digits[byte & 0xF];
    }
    return out;
}

int SpacedHexToInt(std::string_view text)
{
    std::string compact;
    for (char c : text)
        if (c != ' ')
            compact += c;
    int value = 0;
    if (compact.size() != 4)
        throw GlebeError(std::string(msg::InputNotSpacedHex));
    for (char c : compact) {
        const int d = hexDigit(c);
        if (d < 0)
            throw GlebeError(std::string(msg::InputNotSpacedHex));
        value = value * 16 + d;
    }
    return value;
}
