// The staged writer against targets and inputs that are not plain files,
// the order of its durable steps, sets of files put in place together, and
// the lock of runs that read, change and write back a file.
#include "gamefiles/binaryfile.h"
#include "gamefiles/fileio.h"
#include "gamefiles/filelock.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedfile.h"
#include "tests/support/childprocess.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace
{

// A path that is not a regular file, in a folder of its own.
struct Odd {
    const char* what;
    fs::path path;
    fs::file_type type;
};

// A pipe, a folder, a device and a link to a pipe. The device is one the
// test makes when it may (as the superuser, who could otherwise replace the
// system's own); an ordinary user meets the system's /dev/null, which it
// could not replace anyway.
std::vector<Odd> oddTargets(const TempDir& dir)
{
    std::vector<Odd> odd;
    fs::create_directories(dir / "folder" / "map0.mul");
    odd.push_back({"folder", dir / "folder" / "map0.mul", fs::file_type::directory});
#ifndef _WIN32
    // Windows has no pipe, device or link to one under a file name.
    fs::create_directories(dir / "odd");
    const fs::path fifo = dir / "odd" / "map0.mul";
    EXPECT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    odd.push_back({"pipe", fifo, fs::file_type::fifo});
    fs::path device = "/dev/null";
    if (geteuid() == 0) {
        fs::create_directories(dir / "dev");
        device = dir / "dev" / "map0.mul";
        EXPECT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    }
    odd.push_back({"device", device, fs::file_type::character});
    fs::create_directories(dir / "linked");
    fs::create_symlink(fifo, dir / "linked" / "map0.mul");
    odd.push_back({"link to a pipe", dir / "linked" / "map0.mul", fs::file_type::fifo});
#endif
    return odd;
}

TEST(StagedWrite, TargetsThatAreNotRegularFilesAreRefusedAndLeftAsTheyAre)
{
    TempDir dir;
    const Bytes bytes{1, 2, 3};
    const MapImage map = MapImage::load(dir.write("map0.mul", bytes));
    const std::pair<const char*, std::function<void(const fs::path&)>> writers[] = {
        {"bytes", [&](const fs::path& p) { writeFileAtomically(p, bytes); }},
        {"bytes, in place allowed",
         [&](const fs::path& p) { writeFileAtomically(p, bytes, InPlaceFallback::Allow); }},
        {"streamed",
         [&](const fs::path& p) {
             writeFileAtomically(p, [&](const ChunkSink& sink) { sink(bytes); });
         }},
        {"map save", [&](const fs::path& p) { map.save(p, InPlaceFallback::Allow); }},
        {"staged file", [&](const fs::path& p) { StagedFile().create(p); }},
    };
    for (const Odd& odd : oddTargets(dir)) {
        const std::vector<std::string> before = entriesOf(odd.path.parent_path());
        for (const auto& [how, write] : writers) {
            SCOPED_TRACE(std::string(odd.what) + ", " + how);
            // In a child: a fault would write to the device or wait on the pipe.
            const std::string answer = answerFromChild([&, &write = write] {
                write(odd.path);
                return std::string("written");
            });
            EXPECT_EQ(answer, msg::cannotCreateFile(odd.path.string(), msg::NotARegularFile));
            EXPECT_EQ(fs::status(odd.path).type(), odd.type);
            EXPECT_EQ(entriesOf(odd.path.parent_path()), before);
        }
    }
}

TEST(StagedWrite, ReadersRefuseWhatIsNotARegularFileWithoutWaiting)
{
    TempDir dir;
    const std::pair<const char*, std::function<void(const fs::path&)>> readers[] = {
        {"whole file", [](const fs::path& p) { readWholeFile(p); }},
        {"map", [](const fs::path& p) { MapImage::load(p); }},
        {"binary file", [](const fs::path& p) { BinaryFile::openRead(p); }},
        {"lock", [](const fs::path& p) { FileLock lock(p); }},
    };
    for (const Odd& odd : oddTargets(dir)) {
        for (const auto& [how, read] : readers) {
            SCOPED_TRACE(std::string(odd.what) + ", " + how);
            const std::string answer = answerFromChild([&, &read = read] {
                read(odd.path);
                return std::string("read");
            });
            EXPECT_EQ(answer, msg::cannotOpenFile(odd.path.string(), msg::NotARegularFile));
        }
    }
}

// Records every durable step while it lives; can make the n-th rename fail.
class StepLog
{
public:
    explicit StepLog(int failingRename = 0, int error = EIO)
    {
        setStagedStepObserver([this, failingRename, error](StagedStep step, const fs::path& path) {
            steps.emplace_back(step, path.filename().string());
            if (step == StagedStep::Rename && ++renames_ == failingRename)
                return error;
            return 0;
        });
    }
    ~StepLog() { setStagedStepObserver({}); }
    StepLog(const StepLog&) = delete;
    StepLog& operator=(const StepLog&) = delete;

    std::vector<std::pair<StagedStep, std::string>> steps;

private:
    int renames_ = 0;
};

TEST(StagedWrite, FlushesBeforeTheRenameAndSyncsTheFolderAfterIt)
{
    TempDir dir;
    const fs::path file = dir / "maps" / "map0.mul";
    fs::create_directories(file.parent_path());
    StepLog log;
    writeFileAtomically(file, Bytes{1, 2, 3});
#ifdef _WIN32
    // The rename is written through; there is no folder to sync.
    ASSERT_EQ(log.steps.size(), 2u);
#else
    ASSERT_EQ(log.steps.size(), 3u);
    EXPECT_EQ(log.steps[2], std::make_pair(StagedStep::SyncFolder, std::string("maps")));
#endif
    EXPECT_EQ(log.steps[0].first, StagedStep::Flush);
    EXPECT_TRUE(log.steps[0].second.starts_with("map0.mul.saving-")) << log.steps[0].second;
    EXPECT_EQ(log.steps[1], std::make_pair(StagedStep::Rename, std::string("map0.mul")));
    EXPECT_EQ(readFile(file), (Bytes{1, 2, 3}));
}

TEST(StagedWrite, FilesPutInPlaceTogetherAreAllNewOrAllOld)
{
    // The first two targets exist, the third is new; no rename fails, or
    // the first, second or third.
    for (int failing = 0; failing <= 3; ++failing) {
        SCOPED_TRACE("rename " + std::to_string(failing) + " fails");
        TempDir dir;
        const fs::path targets[3] = {dir.writeText("set/a", "old a"),
                                     dir.writeText("set/b", "old b"), dir / "set" / "c"};
        std::string error;
        {
            StagedFile files[3];
            for (int i = 0; i < 3; ++i) {
                files[i].create(targets[i]);
                files[i].write(Bytes{static_cast<std::uint8_t>('0' + i)});
            }
            StagedFile* const set[] = {&files[0], &files[1], &files[2]};
            StepLog log(failing);
            try {
                commitTogether(set);
            } catch (const GlebeError& e) {
                error = e.what();
            }
        }
        if (failing == 0) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(dir.readText("set/a"), "0");
            EXPECT_EQ(dir.readText("set/b"), "1");
            EXPECT_EQ(dir.readText("set/c"), "2");
        } else {
            EXPECT_EQ(error, msg::unableToWrite(targets[failing - 1].string(), systemReason(EIO)));
            EXPECT_EQ(dir.readText("set/a"), "old a");
            EXPECT_EQ(dir.readText("set/b"), "old b");
        }
        // Neither temporary files nor second names of the old contents stay.
        const std::vector<std::string> left = failing == 0 ? std::vector<std::string>{"a", "b", "c"}
                                                           : std::vector<std::string>{"a", "b"};
        EXPECT_EQ(entriesOf(dir / "set"), left);
    }
}

TEST(StagedWrite, NamesUpToTheSystemsLimitGetTemporaryFilesThatFit)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: a save killed in a forked child, names limited in bytes";
#else
    TempDir dir;
    const std::string ascii(NAME_MAX, 'a');
    // Two-byte characters: the temporary name is never cut inside one.
    std::string wide;
    while (wide.size() + 2 <= NAME_MAX)
        wide += "\xC3\xA9";
    for (const std::string& name : {ascii, wide, ascii.substr(0, 248)}) {
        SCOPED_TRACE(name.size());
        const fs::path file = dir / name;
        writeFileAtomically(file, Bytes{1});
        // A save of such a file killed before its rename leaves a temporary
        // file, which the next save removes.
        const std::string killed = answerFromChild([&] {
            StagedFile staged;
            staged.create(file);
            _exit(0);
            return std::string();
        });
        EXPECT_EQ(killed, "");
        EXPECT_EQ(entriesOf(dir.path()).size(), 2u);
        writeFileAtomically(file, Bytes{2});
        EXPECT_EQ(readFile(file), Bytes{2});
        EXPECT_EQ(entriesOf(dir.path()), std::vector<std::string>{name});
        fs::remove(file);
    }
#endif
}

TEST(FileLock, ASecondHolderWaitsThenGivesUpWithAMessage)
{
    TempDir dir;
    const fs::path file = dir.writeText("map0.mul", "old");
    const FileLock first(file);
    try {
        FileLock second(file, std::chrono::milliseconds(100));
        ADD_FAILURE() << "locked twice";
    } catch (const GlebeError& e) {
        EXPECT_EQ(std::string(e.what()), msg::fileBusy(file.string()));
    }
}

// As the map commands of glebe do: lock, read, change, save.
TEST(FileLock, TheHolderReplacesTheLockedFile)
{
    TempDir dir;
    const fs::path file = dir.writeText("map0.mul", "old");
    const FileLock lock(file);
    writeFileAtomically(file, Bytes{'n', 'e', 'w'});
    EXPECT_EQ(dir.readText("map0.mul"), "new");
}

TEST(FileLock, AWaitingHolderLocksTheFileThatReplacedTheOneItWaitedFor)
{
#ifdef _WIN32
    GTEST_SKIP() << "POSIX only: the lock lives on the open file there; on Windows on its name";
#else
    TempDir dir;
    const fs::path file = dir.writeText("map0.mul", "old");
    auto first = std::make_unique<FileLock>(file);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        writeFileAtomically(file, Bytes{'n', 'e', 'w'});
        first.reset();
    });
    const FileLock second(file, std::chrono::seconds(5));
    writer.join();
    struct stat locked {
    };
    struct stat named {
    };
    ASSERT_EQ(fstat(second.descriptor(), &locked), 0);
    ASSERT_EQ(stat(file.c_str(), &named), 0);
    EXPECT_EQ(locked.st_ino, named.st_ino);
#endif
}

} // namespace
