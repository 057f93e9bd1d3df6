// Where Windows differs from POSIX for the staged writer and the readers:
// the read-only attribute, a file held open by another program without
// sharing, names outside the ANSI code page and paths past the classic
// length limit.
#ifdef _WIN32

#include "gamefiles/fileio.h"
#include "gamefiles/filelock.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedfile.h"
#include "gamefiles/textfile.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <windows.h>

namespace fs = std::filesystem;

namespace
{

// The message of the GlebeError `write` throws; "" when it throws none.
std::string errorOf(const std::function<void()>& write)
{
    try {
        write();
    } catch (const GlebeError& e) {
        return e.what();
    }
    return "";
}

// Every way the programs write a file, each with the new bytes {7, 8}.
const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>>& writers()
{
    static const std::vector<std::pair<const char*, std::function<void(const fs::path&)>>> all = {
        {"bytes",
         [](const fs::path& p) {
             writeFileAtomically(p, Bytes{7, 8});
         }},
        {"bytes, in place allowed",
         [](const fs::path& p) {
             writeFileAtomically(p, Bytes{7, 8}, InPlaceFallback::Allow);
         }},
        {"streamed",
         [](const fs::path& p) {
             writeFileAtomically(p, [](const ChunkSink& sink) { sink(Bytes{7, 8}); });
         }},
        {"staged file",
         [](const fs::path& p) {
             StagedFile staged;
             staged.create(p);
             staged.write(Bytes{7, 8});
             staged.commit();
         }},
    };
    return all;
}

} // namespace

TEST(WindowsTarget, AReadOnlyFileIsRefusedWithTheSystemsReasonAndKept)
{
    TempDir dir;
    const fs::path file = dir.write("map0.mul", Bytes{1, 2, 3});
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    for (const auto& [how, write] : writers()) {
        SCOPED_TRACE(how);
        EXPECT_EQ(errorOf([&, &write = write] { write(file); }),
                  msg::cannotCreateFile(file.string(), windowsReason(ERROR_ACCESS_DENIED)));
        EXPECT_EQ(readFile(file), (Bytes{1, 2, 3}));
        EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"map0.mul"});
    }
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(WindowsTarget, AFileHeldOpenWithoutSharingIsNamedWithTheSystemsReasonAndKept)
{
    TempDir dir;
    const fs::path file = dir.write("map0.mul", Bytes{1, 2, 3});
    // Another program's handle that lets no one else read, write or delete.
    const HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    for (const auto& [how, write] : writers()) {
        SCOPED_TRACE(how);
        EXPECT_EQ(errorOf([&, &write = write] { write(file); }),
                  msg::cannotCreateFile(file.string(), windowsReason(ERROR_SHARING_VIOLATION)));
        EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{"map0.mul"});
    }
    EXPECT_EQ(errorOf([&] { readWholeFile(file); }),
              msg::cannotOpenFile(file.string(), windowsReason(ERROR_SHARING_VIOLATION)));
    CloseHandle(held);
    EXPECT_EQ(readFile(file), (Bytes{1, 2, 3}));
}

TEST(WindowsTarget, AttributesOfTheOldFileAreKept)
{
    TempDir dir;
    const fs::path file = dir.write("map0.mul", Bytes{1});
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_HIDDEN));
    writeFileAtomically(file, Bytes{2});
    EXPECT_EQ(readFile(file), Bytes{2});
    EXPECT_TRUE(GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

TEST(WindowsTarget, NamesOutsideTheCodePageAndLongPathsAreWrittenReadAndFound)
{
    TempDir dir;
    // Cyrillic, Greek, Japanese and a character beyond the 16-bit plane.
    const std::string name =
        "\xD0\xBA\xD0\xB0\xD1\x80\xD1\x82\xD0\xB0-\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xBF\xCF\x82-"
        "\xE5\x9C\xB0\xE5\x9B\xB3-\xF0\x9F\x97\xBA.txt";
    fs::path deep = dir.path();
    while (deep.native().size() < 300)
        deep /= pathFromUtf8("\xC3\xA9tage-" + std::to_string(deep.native().size()));
    for (const fs::path& folder : {dir.path(), deep}) {
        SCOPED_TRACE(folder.native().size());
        const fs::path file = folder / pathFromUtf8(name);
        std::error_code ec;
        fs::create_directories(windowsPath(folder), ec);
        writeTextLines(file, {"first"});
        writeTextLines(file, {"one", "two"}); // replaces the file
        EXPECT_EQ(readTextLines(file), (std::vector<std::string>{"one", "two"}));
        const std::vector<std::uint8_t> bytes = readWholeFile(file);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "one\r\ntwo\r\n");
        EXPECT_EQ(findNoCase(folder, name), file);
        EXPECT_EQ(utf8Name(file.filename()), name);
        {
            const FileLock lock(file);
        }
    }
}

#endif
