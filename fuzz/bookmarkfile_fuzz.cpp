// The bookmark file: any document read into the ten bookmarks, which are
// then written as the file's lines; now and then through a real file.

#include "editing/bookmarkfile.h"
#include "fuzz/fuzzinput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    BookmarkArray bookmarks{};
    (void)ParseBookmarks(bookmarks, asText({data, size}));
    fuzzRequire(bookmarkFileLines(bookmarks).size() == 53, "the file has 53 lines");
    if (alsoThroughFile(size)) {
        BookmarkArray fromFile{};
        const BookmarkReadResult result =
            ReadBookmarks(fromFile, writeScratchFile("bookmarklist.xml", {data, size}));
        fuzzRequire(result.readable && fromFile == bookmarks, "the file reads as its bytes");
    }
    return 0;
}
