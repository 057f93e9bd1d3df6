#include "tilesets/texturelist.h"

#include "base/numbertext.h"
#include "base/programdir.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "gamefiles/textfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace fs = std::filesystem;

fs::path textureListDirectory()
{
    return resolveNoCase(programDirectory(), progfiles::TexturesDir);
}

fs::path textureListPath(std::string_view name)
{
    return resolveNoCase(textureListDirectory(), name);
}

std::vector<std::string> enumerateTextureLists()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(textureListDirectory(), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError))
            continue;
        std::string name = utf8Name(it->path().filename());
        if (asciiLower(name).ends_with(".lst"))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = asciiLower(a);
        const std::string lb = asciiLower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

std::string textureIdHex(std::int32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%04X", static_cast<unsigned>(static_cast<std::uint32_t>(id)));
    return text;
}

std::int32_t textureLineId(std::string_view line)
{
    const std::size_t eq = line.find('=');
    return StrToInt(eq == std::string_view::npos ? line : line.substr(eq + 1));
}

std::vector<std::string> readTextureListLines(const fs::path& path)
{
    return readTextLines(path);
}

std::vector<std::int32_t> readTextureList(const fs::path& path)
{
    std::vector<std::int32_t> ids;
    for (const std::string& line : readTextureListLines(path))
        ids.push_back(textureLineId(line));
    return ids;
}

std::vector<std::string> readTextureListTexts(const fs::path& path)
{
    std::vector<std::string> texts;
    for (const std::int32_t id : readTextureList(path))
        texts.push_back(textureIdHex(id));
    return texts;
}

void loadTextureListRows(std::vector<std::string>& rows, const fs::path& path)
{
    // Converted in full before the rows change, so a bad line cannot leave
    // the palette holding part of two lists.
    rows = readTextureListTexts(path);
}

void writeTextureList(std::string_view name, const std::vector<std::string>& items)
{
    const fs::path path = textureListPath(name);
    std::error_code ec;
    if (name.empty() || fs::is_directory(path, ec))
        throw GlebeError(msg::cannotCreateFile(displayPath(path), systemReason(EISDIR)));
    // A fresh program folder may not have the list folder yet.
    fs::create_directories(path.parent_path(), ec);
    std::vector<std::string> lines;
    lines.reserve(items.size());
    for (const std::string& item : items)
        lines.push_back("textureid=" + item);
    writeTextLines(path, lines);
}
