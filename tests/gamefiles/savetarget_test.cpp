#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/stagedfile.h"
#include "tests/support/childprocess.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace
{

#ifndef _WIN32
TEST(SaveTarget, KeepsAccessRightsAndWritesThroughALink)
{
    TempDir dir;
    const fs::path real = dir.writeText("maps/map0.mul", "old");
    fs::permissions(real, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const fs::path link = dir / "map0.mul";
    fs::create_symlink(real, link);

    const std::vector<std::uint8_t> bytes{1, 2, 3};
    writeFileAtomically(link, bytes);

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(real), bytes);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

constexpr uid_t kNobody = 65534;

Bytes patterned(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 7);
    return bytes;
}

// Saves in a forked child, so that neither a dropped user nor a file size
// limit reaches the test process. Answers "saved", the error text of the save,
// or what went wrong in the child.
std::string saveInChild(const fs::path& target, const Bytes& bytes, bool asOrdinaryUser,
                        rlim_t sizeLimit, InPlaceFallback fallback)
{
    return answerFromChild([&] {
        // The superuser writes everything; an ordinary user meets the rights.
        if (asOrdinaryUser && geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
            return std::string("cannot drop privileges");
        // Over the limit a write fails with EFBIG instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{sizeLimit, sizeLimit};
        if (sizeLimit != RLIM_INFINITY && setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("cannot limit the file size");
        writeFileAtomically(target, bytes, fallback);
        return std::string("saved");
    });
}

TEST(SaveTarget, RefusedOrCutShortSavesKeepTheFileAndLeaveNoTemporaryFile)
{
    enum class Outcome { Saved, Kept };
    struct Case {
        const char* what;
        fs::perms folder;
        fs::perms file;
        std::size_t oldSize, newSize;
        bool asOrdinaryUser;
        rlim_t sizeLimit;
        std::string message; // after the path; empty when saved
        Outcome outcome;
        InPlaceFallback fallback = InPlaceFallback::Allow;
    };
    const fs::perms rw = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                         fs::perms::group_write | fs::perms::others_read | fs::perms::others_write;
    const fs::perms readOnly =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms openFolder = fs::perms::all;
    const fs::perms closedFolder =
        readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const Case cases[] = {
        {"read-only target", openFolder, readOnly, 300, 600, true, RLIM_INFINITY,
         "Cannot create file \"%\". Permission denied", Outcome::Kept},
        {"write cut short", openFolder, rw, 300, 600, false, 400,
         "Unable to write to %. File too large", Outcome::Kept},
        {"writable target in a read-only folder, longer", closedFolder, rw, 300, 600, true,
         RLIM_INFINITY, "", Outcome::Saved},
        {"writable target in a read-only folder, shorter", closedFolder, rw, 600, 300, true,
         RLIM_INFINITY, "", Outcome::Saved},
        {"in place and cut short", closedFolder, rw, 300, 600, true, 400,
         "Unable to write to %. File too large", Outcome::Kept},
        {"writable target in a read-only folder, no in-place write allowed", closedFolder, rw, 300,
         600, true, RLIM_INFINITY, "Cannot create file \"%\". Permission denied", Outcome::Kept,
         InPlaceFallback::Refuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const fs::path folder = dir / "maps";
        const Bytes previous = patterned(c.oldSize, 1);
        const Bytes next = patterned(c.newSize, 2);
        const fs::path file = dir.write("maps/map0.mul", previous);
        fs::permissions(file, c.file);
        fs::permissions(folder, c.folder);

        std::string expected = c.message.empty() ? "saved" : c.message;
        if (const auto at = expected.find('%'); at != std::string::npos)
            expected.replace(at, 1, file.string());
        EXPECT_EQ(saveInChild(file, next, c.asOrdinaryUser, c.sizeLimit, c.fallback), expected);
        EXPECT_EQ(readFile(file), c.outcome == Outcome::Saved ? next : previous);
        EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"map0.mul"});
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, c.file);
    }
}

TEST(SaveTarget, KeepsOwnerAndGroup)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "only the superuser can give a file to another user";
    TempDir dir;
    const fs::path file = dir.writeText("map0.mul", "old");
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    writeFileAtomically(file, Bytes{4, 5, 6});
    struct stat st {
    };
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(readFile(file), (Bytes{4, 5, 6}));
}
#else
// Access modes, owners, links, size limits and other users are POSIX
// matters; Windows' own cases are in windowstarget_test.cpp.
TEST(SaveTarget, POSIXOnly)
{
    GTEST_SKIP() << "POSIX only: access modes, owner and group, links, file size limits, "
                    "saves as another user and killed in a forked child";
}
#endif

TEST(SaveTarget, RemovesTheTemporaryFilesOfInterruptedSavesOfTheSameFileOnly)
{
    TempDir dir;
    const fs::path folder = dir / "maps";
    const fs::path file = dir.writeText("maps/map0.mul", "old");
    const fs::path outside = dir.writeText("outside", "kept");
    // Left behind by saves of map0.mul that were cut short.
    dir.writeText("maps/map0.mul.saving-a1b2c3", "stale");
    dir.writeText("maps/map0.mul.saving-zzzzzz", "stale");
    // Anything else stays, however alike its name.
    std::vector<std::string> kept = {"map0.mul",
                                     "map0.mul.saving",
                                     "map0.mul.saving-abcde",
                                     "map0.mul.saving-abcdefg",
                                     "map0.mul.saving-ABCDEF",
                                     "map0.mul.saving-a1b2c3.bak",
                                     "map0.mul.saving-a1b2_3",
                                     "map1.mul.saving-a1b2c3",
                                     "xmap0.mul.saving-a1b2c3",
                                     "map0.mul.saving-folder"};
    for (const std::string& name : kept)
        if (name != "map0.mul" && name.find("-folder") == std::string::npos)
            dir.writeText("maps/" + name, "other");
    fs::create_directory(folder / "map0.mul.saving-folder");
    if (makeSymlink(outside, folder / "map0.mul.saving-linked"))
        kept.push_back("map0.mul.saving-linked");

    // A save that is still running keeps its temporary file, even when
    // another save of the same file comes in between.
    StagedFile running;
    running.create(file);
    running.write(Bytes{7, 7});
    std::vector<std::string> expected = kept;
    const std::string runningTemp = [&] {
        for (const std::string& name : entriesOf(folder))
            if (std::find(kept.begin(), kept.end(), name) == kept.end())
                return name;
        return std::string();
    }();
    ASSERT_EQ(runningTemp.size(), std::string("map0.mul.saving-123456").size());
    expected.push_back(runningTemp);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(entriesOf(folder), expected);

    writeFileAtomically(file, Bytes{1, 2, 3});
    EXPECT_EQ(readFile(file), (Bytes{1, 2, 3}));
    EXPECT_EQ(entriesOf(folder), expected);

    running.commit();
    EXPECT_EQ(readFile(file), (Bytes{7, 7}));
    EXPECT_EQ(dir.readText("outside"), "kept");
    EXPECT_EQ(dir.readText("maps/map0.mul.saving-abcde"), "other");
    std::erase(expected, runningTemp);
    EXPECT_EQ(entriesOf(folder), expected);
}

} // namespace
