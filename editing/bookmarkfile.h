#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One of the ten numbered bookmarks: a map cell and whether it is set.
struct Bookmark {
    int x = 0;
    int y = 0;
    bool enabled = false;

    bool operator==(const Bookmark&) const = default;
};

inline constexpr int BookmarkCount = 10;
using BookmarkArray = std::array<Bookmark, BookmarkCount>;

// Where the bookmarks outlive a run: "bookmarklist.xml" in the program directory.
std::filesystem::path bookmarkFilePath();

// How reading the bookmark file went.
struct BookmarkReadResult {
    // False when a file is there but could not be read: the array is
    // untouched and writing it back would replace bookmarks never seen.
    bool readable = true;
    // Text of the first entry whose Col or Row is not an integer ("''%s''
    // is not a valid integer value"); empty when every entry was good.
    std::string firstError;
};

// Reads the bookmark file into the array in file order: the texts of Col, Row
// and Enabled set the current bookmark, each Bookmark end tag moves to the
// next; texts beyond the tenth are ignored and only "True" enables. A missing
// file leaves the array as it is. Entries are read one by one: an entry whose
// Col or Row is not an integer becomes an unset bookmark (column 0, row 0,
// not enabled) and the reading goes on with the next; the first such error
// is returned, not thrown.
BookmarkReadResult ReadBookmarks(BookmarkArray& bookmarks, const std::filesystem::path& path);
// The same reading on the bytes of a bookmark file held in memory.
BookmarkReadResult ParseBookmarks(BookmarkArray& bookmarks, std::string_view document);

// The 53 lines of the bookmark file for the array (without line ends).
std::vector<std::string> bookmarkFileLines(const BookmarkArray& bookmarks);

// Replaces the bookmark file (CR LF lines). Throws GlebeError when it cannot
// be written; the previous file is kept then.
void WriteBookmarks(const BookmarkArray& bookmarks, const std::filesystem::path& path);
