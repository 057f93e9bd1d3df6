#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

// Conversions between the window side's texts and the core's paths and
// 8-bit texts, held once.

// A path typed or chosen by the user, without a round trip through a narrow
// string (which would lose names outside the code page on some systems).
inline std::filesystem::path toPath(const QString& text)
{
    return std::filesystem::path(text.toStdU16String());
}

// A text of the core's own (message, variant name), which is plain ASCII.
inline QString toQString(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A core text, read as UTF-8, as a window text.
inline QString qtext(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The 8-bit text of a list file, in the system's code page.
inline QString fromFile(const std::string& text)
{
    return QString::fromLocal8Bit(text);
}

// A text for a list file, in the system's code page.
inline std::string toFile(const QString& text)
{
    return text.toLocal8Bit().toStdString();
}
