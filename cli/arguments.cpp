#include "cli/arguments.h"

#include <QCoreApplication>

#include <cstring>
#include <string>

namespace
{

constexpr char16_t kEscapeBase = 0xDC00;

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `p` (of `left` bytes), or 0.
std::size_t validSequence(const unsigned char* p, std::size_t left)
{
    const unsigned char c = p[0];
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
    if (left < length)
        return 0;
    char32_t code = c & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        if (!isContinuation(p[i]))
            return 0;
        code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not valid.
    if (code < low || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

QString decodeArgument(const char* raw)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(raw);
    const std::size_t size = std::strlen(raw);
    QString text;
    std::size_t i = 0;
    while (i < size) {
        const std::size_t length = validSequence(bytes + i, size - i);
        if (length == 0) {
            text += QChar(static_cast<char16_t>(kEscapeBase + bytes[i]));
            ++i;
            continue;
        }
        text += QString::fromUtf8(raw + i, static_cast<qsizetype>(length));
        i += length;
    }
    return text;
}

} // namespace

QStringList commandLineArguments(int argc, char** argv)
{
#ifdef _WIN32
    // The system hands the arguments over as wide text already.
    (void)argc;
    (void)argv;
    return QCoreApplication::arguments();
#else
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << decodeArgument(argv[i]);
    return arguments;
#endif
}

std::filesystem::path argumentPath(const QString& argument)
{
#ifdef _WIN32
    return std::filesystem::path(argument.toStdU16String());
#else
    std::string bytes;
    const std::u16string units = argument.toStdU16String();
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t unit = units[i];
        const bool pairStart = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() &&
                               units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            bytes += static_cast<char>(unit - kEscapeBase);
            continue;
        }
        const qsizetype length = pairStart ? 2 : 1;
        bytes += QString(reinterpret_cast<const QChar*>(units.data() + i), length).toStdString();
        i += static_cast<std::size_t>(length - 1);
    }
    return std::filesystem::path(bytes);
#endif
}
