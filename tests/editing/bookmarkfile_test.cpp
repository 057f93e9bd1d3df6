#include "editing/bookmarkfile.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/textfile.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

namespace
{

std::string bookmarkXml(int x, int y, const std::string& enabled)
{
    return "<Bookmark><Col>" + std::to_string(x) + "</Col><Row>" + std::to_string(y) +
           "</Row><Enabled>" + enabled + "</Enabled></Bookmark>";
}

TEST(BookmarkFile, WritesFiftyThreeLinesAndReadsThemBack)
{
    TempDir dir;
    BookmarkArray marks{};
    marks[0] = {100, 200, true};
    marks[3] = {-5, 7, false};
    marks[9] = {7167, 4095, true};
    WriteBookmarks(marks, dir / "bookmarklist.xml");

    const std::string text = dir.readText("bookmarklist.xml");
    const auto lines = splitTextLines(text);
    ASSERT_EQ(lines.size(), 53u);
    EXPECT_TRUE(text.ends_with("</BookmarkList>\r\n"));
    const std::vector<std::string> head = {"<?xml version=\"1.0\" ?>",
                                           "<BookmarkList>",
                                           "  <Bookmark id=\"0\">",
                                           "    <Col id=\"0\">100</Col>",
                                           "    <Row id=\"0\">200</Row>",
                                           "    <Enabled id=\"0\">True</Enabled>",
                                           "  </Bookmark>",
                                           "  <Bookmark id=\"1\">",
                                           "    <Col id=\"1\">0</Col>",
                                           "    <Row id=\"1\">0</Row>",
                                           "    <Enabled id=\"1\">False</Enabled>"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 11), head);
    EXPECT_EQ(lines[18], "    <Col id=\"3\">-5</Col>");
    EXPECT_EQ(lines[20], "    <Enabled id=\"3\">False</Enabled>");

    BookmarkArray back{};
    ReadBookmarks(back, dir / "bookmarklist.xml");
    EXPECT_EQ(back, marks);
}

TEST(BookmarkFile, ReadingFollowsTheFileNotTheIds)
{
    TempDir dir;
    std::string doc = "<?xml version=\"1.0\" ?><AnyRoot>";
    for (int n = 0; n < 12; ++n)
        doc += bookmarkXml(n, n * 10, n == 2 ? "true" : (n == 3 ? " True " : "True"));
    doc += "</AnyRoot>";
    BookmarkArray marks{};
    ReadBookmarks(marks, dir.writeText("bookmarklist.xml", doc));
    for (int n = 0; n < 10; ++n)
        EXPECT_EQ(marks[n], (Bookmark{n, n * 10, n != 2})) << n;

    // Written back, the twelve become ten and "true" becomes "False".
    WriteBookmarks(marks, dir / "bookmarklist.xml");
    const auto lines = splitTextLines(dir.readText("bookmarklist.xml"));
    ASSERT_EQ(lines.size(), 53u);
    EXPECT_EQ(lines[15], "    <Enabled id=\"2\">False</Enabled>");
}

TEST(BookmarkFile, MissingFileLeavesBookmarksAndBadEntriesReadAsUnset)
{
    TempDir dir;
    BookmarkArray marks{};
    marks[1] = {1, 2, true};
    const BookmarkArray before = marks;
    const BookmarkReadResult missing = ReadBookmarks(marks, dir / "bookmarklist.xml");
    EXPECT_TRUE(missing.readable);
    EXPECT_TRUE(missing.firstError.empty());
    EXPECT_EQ(marks, before);

    // Entry 1 fails on its Row after a good Col, entry 2 on its Col; the
    // last entry has no end tag.
    const auto path =
        dir.writeText("bookmarklist.xml",
                      "<L>" + bookmarkXml(5, 6, "True") +
                          "<Bookmark><Col>$10</Col><Row>x</Row><Enabled>True</Enabled></Bookmark>"
                          "<Bookmark><Col>y</Col><Row>3</Row><Enabled>True</Enabled></Bookmark>" +
                          bookmarkXml(8, 9, "True") +
                          "<Bookmark><Col>4</Col><Row>4</Row><Enabled>True</Enabled>"
                          "<Bookmark><Col>z</Col></L>");
    const BookmarkReadResult result = ReadBookmarks(marks, path);
    EXPECT_TRUE(result.readable);
    EXPECT_EQ(result.firstError, "''x'' is not a valid integer value");
    const BookmarkArray expected = {Bookmark{5, 6, true}, Bookmark{}, Bookmark{},
                                    Bookmark{8, 9, true}, Bookmark{}};
    EXPECT_EQ(marks, expected);
}

TEST(BookmarkFile, FileThatCannotBeReadIsReportedAsUnreadable)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "bookmarklist.xml");
    BookmarkArray marks{};
    marks[4] = {3, 3, true};
    const BookmarkArray before = marks;
    EXPECT_FALSE(ReadBookmarks(marks, dir / "bookmarklist.xml").readable);
    EXPECT_EQ(marks, before);
}

} // namespace
