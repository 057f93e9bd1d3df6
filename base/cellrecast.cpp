#include "base/cellrecast.h"

#include "base/numbertext.h"
#include "base/utf8.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "gamefiles/textfile.h"

#include <algorithm>
#include <string>

namespace
{
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// The words of a line, split at blanks.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> found;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !isBlank(line[i]))
            ++i;
        if (i > start)
            found.push_back(line.substr(start, i - start));
    }
    return found;
}

// Whether `bytes` read as text: UTF-8 without control bytes but tabs and
// line ends. Anything else (UTF-16 above all, whose ASCII holds NUL bytes)
// would come back in a message byte for byte.
bool isText(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size();) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
            return false;
        const std::size_t length = validUtf8Sequence(bytes, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

std::uint16_t tileId(std::string_view word, int lineNumber)
{
    std::int32_t value = 0;
    try {
        value = StrToInt(word);
    } catch (const GlebeError& e) {
        throw GlebeError(msg::remapLineFault(lineNumber, e.what()));
    }
    if (value < 0 || value > 0xFFFF)
        throw GlebeError(msg::remapLineFault(lineNumber, msg::notATileId(value)));
    return static_cast<std::uint16_t>(value);
}
} // namespace

TileRemap TileRemap::parse(std::string_view text)
{
    TileRemap remap;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        ++lineNumber;
        const std::vector<std::string_view> pair = words(line);
        if (pair.empty())
            continue;
        if (pair.size() != 2)
            throw GlebeError(msg::remapLineFault(lineNumber, msg::RemapNotAPair));
        const std::uint16_t from = tileId(pair[0], lineNumber);
        const std::uint16_t to = tileId(pair[1], lineNumber);
        const auto at = std::lower_bound(remap.pairs_.begin(), remap.pairs_.end(),
                                         std::pair(from, std::uint16_t{0}));
        if (at != remap.pairs_.end() && at->first == from)
            throw GlebeError(msg::remapLineFault(lineNumber, msg::tileRemappedTwice(pair[0])));
        remap.pairs_.insert(at, {from, to});
    }
    return remap;
}

TileRemap TileRemap::readFile(const std::filesystem::path& path)
{
    const std::vector<std::uint8_t> bytes = readWholeFile(path);
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (!isText(text))
        throw GlebeError(msg::remapListNotText(displayPath(path)));
    std::string lines;
    for (const std::string& line : splitTextLines(text))
        lines += line + '\n';
    return parse(lines);
}

std::uint16_t TileRemap::apply(std::uint16_t tile) const
{
    const auto at =
        std::lower_bound(pairs_.begin(), pairs_.end(), std::pair(tile, std::uint16_t{0}));
    return at != pairs_.end() && at->first == tile ? at->second : tile;
}

MapCell CellRecast::apply(MapCell cell, bool& clamped) const
{
    return MapCell{remap.apply(cell.tileId), shiftedAltitude(cell.altitude, zShift, clamped)};
}
