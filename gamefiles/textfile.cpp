#include "gamefiles/textfile.h"

#include "gamefiles/fileio.h"
#include "gamefiles/stagedfile.h"

#include <span>

std::vector<std::string> splitTextLines(std::string_view text)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.emplace_back(text.substr(start, i - start));
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

std::vector<std::string> readTextLines(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    return splitTextLines(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string joinTextLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

void writeTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines)
{
    const std::string text = joinTextLines(lines);
    // The editor's own lists; it may rewrite them in place as before.
    writeFileAtomically(path,
                        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
                        InPlaceFallback::Allow);
}
