#include "editing/bookmarkfile.h"

#include "base/numbertext.h"
#include "base/programdir.h"
#include "base/xmlscanner.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/textfile.h"

std::filesystem::path bookmarkFilePath()
{
    return resolveNoCase(programDirectory(), progfiles::Bookmarks);
}

BookmarkReadResult ReadBookmarks(BookmarkArray& bookmarks, const std::filesystem::path& path)
{
    BookmarkReadResult result;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return result;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const GlebeError&) {
        result.readable = false;
        return result;
    }
    return ParseBookmarks(
        bookmarks, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

BookmarkReadResult ParseBookmarks(BookmarkArray& bookmarks, std::string_view document)
{
    BookmarkReadResult result;
    XmlScanner scanner(document);
    std::size_t index = 0;
    bool entryBad = false;
    const auto finishEntry = [&] {
        if (entryBad && index < bookmarks.size())
            bookmarks[index] = Bookmark{};
        entryBad = false;
    };
    const auto number = [&](const std::string& text, int& target) {
        try {
            target = StrToInt(text);
        } catch (const GlebeError& e) {
            if (result.firstError.empty())
                result.firstError = e.what();
            entryBad = true;
        }
    };
    while (scanner.next()) {
        const XmlPartKind kind = scanner.kind();
        if (kind == XmlPartKind::EndTag && scanner.name() == "Bookmark") {
            finishEntry();
            ++index;
            continue;
        }
        if ((kind != XmlPartKind::Text && kind != XmlPartKind::CData) || index >= bookmarks.size())
            continue;
        Bookmark& bookmark = bookmarks[index];
        if (scanner.name() == "Col")
            number(scanner.text(), bookmark.x);
        else if (scanner.name() == "Row")
            number(scanner.text(), bookmark.y);
        else if (scanner.name() == "Enabled")
            bookmark.enabled = scanner.text() == "True";
    }
    // A last entry without its end tag counts all the same.
    finishEntry();
    return result;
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
