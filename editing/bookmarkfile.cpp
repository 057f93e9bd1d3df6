#include "editing/bookmarkfile.h"

#include "editor/programdir.h"
#include "editor/tools.h"
#include "gamefiles/fileio.h"
#include "gamefiles/textfile.h"
#include "tilesets/xmlscanner.h"

std::filesystem::path bookmarkFilePath()
{
    return resolveNoCase(programDirectory(), progfiles::Bookmarks);
}

void ReadBookmarks(BookmarkArray& bookmarks, const std::filesystem::path& path)
{
    std::size_t index = 0;
    XmlScanner scanner = XmlScanner::fromFile(path);
    while (scanner.next()) {
        const XmlPartKind kind = scanner.kind();
        if (kind == XmlPartKind::EndTag && scanner.name() == "Bookmark") {
            ++index;
            continue;
        }
        if ((kind != XmlPartKind::Text && kind != XmlPartKind::CData) || index >= bookmarks.size())
            continue;
        Bookmark& bookmark = bookmarks[index];
        if (scanner.name() == "Col")
            bookmark.x = StrToInt(scanner.text());
        else if (scanner.name() == "Row")
            bookmark.y = StrToInt(scanner.text());
        else if (scanner.name() == "Enabled")
            bookmark.enabled = scanner.text() == "True";
    }
}

std::vector<std::string> bookmarkFileLines(const BookmarkArray& bookmarks)
{
    std::vector<std::string> lines;
    lines.reserve(3 + 5 * bookmarks.size());
    lines.emplace_back("<?xml version=\"1.0\" ?>");
    lines.emplace_back("<BookmarkList>");
    for (std::size_t n = 0; n < bookmarks.size(); ++n) {
        const std::string id = "id=\"" + std::to_string(n) + "\">";
        const Bookmark& b = bookmarks[n];
        lines.push_back("  <Bookmark " + id);
        lines.push_back("    <Col " + id + std::to_string(b.x) + "</Col>");
        lines.push_back("    <Row " + id + std::to_string(b.y) + "</Row>");
        lines.push_back("    <Enabled " + id + (b.enabled ? "True" : "False") + "</Enabled>");
        lines.emplace_back("  </Bookmark>");
    }
    lines.emplace_back("</BookmarkList>");
    return lines;
}

void WriteBookmarks(const BookmarkArray& bookmarks, const std::filesystem::path& path)
{
    writeTextLines(path, bookmarkFileLines(bookmarks));
}
