// Every writing command of the command-line program against targets and
// inputs that must not be written or read as files, limits of the system,
// rights of other users, and runs on one file at once.
#include "tests/cli/glebeprocess.h"
#include "tests/support/filebytes.h"
#include "tests/support/tempdir.h"

#include "gamefiles/filelock.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/mapvariant.h"
#include "gamefiles/messages.h"
#include "sampleworld/sampleworld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

constexpr uid_t kNobody = 65534;

const MapVariant& tokuno()
{
    return kMapVariants[6];
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// One writing command: its arguments with the file it writes at `target`.
struct WritingCommand {
    const char* name;
    std::function<std::string(const fs::path& target)> args;
    // The target is also read first (a map changed in place).
    bool readsTarget;
};

// A game folder, the sample diff sets and a patch between them, made once;
// every test then makes its small files in a folder of its own.
class GlebeFiles : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        world_ = new TempDir;
        writeGameDirectory(world_->path() / "game");
        writeDiffSets(world_->path() / "diff");
        const TempDir scratch;
        const RunResult made =
            glebe(scratch, "diff " + quoted(orig()) + " " + quoted(mod()) + " " + quoted(patch()));
        ASSERT_EQ(made.exitCode, 0) << made.err;
        // The user the superuser becomes may not reach the built program: a
        // checkout often lies in a folder only its owner enters. It runs a
        // copy from a folder anyone enters; the program links its own code
        // in and needs nothing beside it but the system's libraries.
        if (geteuid() == 0) {
            const fs::path bin = world_->path() / "bin";
            fs::create_directory(bin);
            fs::permissions(bin, fs::perms(0755));
            fs::copy_file(GLEBE_CLI, bin / "glebe");
            fs::permissions(bin / "glebe", fs::perms(0755));
        }
    }
    static void TearDownTestSuite()
    {
        delete world_;
        world_ = nullptr;
    }
    static fs::path game() { return world_->path() / "game"; }
    static fs::path orig() { return world_->path() / "diff" / "orig"; }
    static fs::path mod() { return world_->path() / "diff" / "mod"; }
    static fs::path patch() { return world_->path() / "set.ogc"; }

    // Runs "glebe ARGS" as an ordinary user: the superuser writes
    // everything, so only such a user meets the rights.
    RunResult glebeAsOrdinaryUser(const std::string& args) const
    {
        if (geteuid() != 0)
            return glebe(dir_, args);
        const std::string nobody = std::to_string(kNobody);
        return glebe(dir_, args,
                     "setpriv --reuid=" + nobody + " --regid=" + nobody + " --clear-groups", 120,
                     world_->path() / "bin" / "glebe");
    }

    void SetUp() override
    {
        source_ = writeMap(dir_ / "src" / "map4.mul", tokuno());
        const RunResult made =
            glebe(dir_, "heightmap export " + quoted(source_) + " " + quoted(dir_ / "heights.png"));
        ASSERT_EQ(made.exitCode, 0) << made.err;
        dir_.writeText("patch.ovp", "[0]\r\nX=1\r\nY=1\r\nZ=5\r\n");
    }

    // Every command that writes a file, each writing `target`.
    std::vector<WritingCommand> writingCommands() const
    {
        const std::string s = quoted(source_);
        return {
            {"enlarge", [=](const fs::path& t) { return "enlarge " + s + " " + quoted(t); }, false},
            {"copy",
             [=](const fs::path& t) {
                 return "copy " + s + " " + quoted(t) + " 0 0 10 10 100 100";
             },
             true},
            {"apply-patch",
             [this](const fs::path& t) {
                 return "apply-patch " + quoted(t) + " " + quoted(dir_ / "patch.ovp");
             },
             true},
            {"heightmap import",
             [this](const fs::path& t) {
                 return "heightmap import " + quoted(t) + " " + quoted(dir_ / "heights.png");
             },
             true},
            {"overview",
             [=](const fs::path& t) {
                 return "overview " + s + " " + quoted(game()) + " " + quoted(t);
             },
             false},
            {"heightmap export",
             [=](const fs::path& t) { return "heightmap export " + s + " " + quoted(t); }, false},
            {"diff",
             [](const fs::path& t) {
                 return "diff " + quoted(orig()) + " " + quoted(mod()) + " " + quoted(t);
             },
             false},
            {"apply-diff",
             [](const fs::path& t) {
                 return "apply-diff " + quoted(patch()) + " " + quoted(orig()) + " " +
                        quoted(t.parent_path());
             },
             false},
        };
    }

    // A target of `command` in a folder of its own: a map where the command
    // reads it first; for apply-diff the map of its output folder; a PNG
    // name for a picture.
    fs::path targetFor(const WritingCommand& command, const std::string& folder) const
    {
        const std::string name = command.name;
        const fs::path target =
            dir_ / folder / name /
            (name == "apply-diff"
                 ? "map0.mul"
                 : (name == "overview" || name == "heightmap export" ? "x.png" : "map4.mul"));
        fs::create_directories(target.parent_path());
        return target;
    }

    static TempDir* world_;
    TempDir dir_;
    fs::path source_;
};

TempDir* GlebeFiles::world_ = nullptr;

TEST_F(GlebeFiles, TargetsThatAreNotRegularFilesAreRefusedAndLeftAsTheyAre)
{
    for (const WritingCommand& command : writingCommands()) {
        const fs::path fifo = targetFor(command, "fifo");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
        const fs::path folder = targetFor(command, "folder");
        fs::create_directory(folder);
        const fs::path link = targetFor(command, "link");
        fs::create_symlink(fifo, link);
        // A device of the test's own as the superuser, who could otherwise
        // replace the system's; an ordinary user cannot replace /dev/null,
        // which a picture reaches through a link of a PNG name.
        fs::path device = "/dev/null";
        if (geteuid() == 0) {
            device = targetFor(command, "device");
            ASSERT_EQ(mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        } else if (const fs::path named = targetFor(command, "device");
                   named.extension() == ".png") {
            fs::create_symlink("/dev/null", named);
            device = named;
        }
        for (const fs::path& target : {fifo, folder, link, device}) {
            SCOPED_TRACE(std::string(command.name) + " onto " + target.string());
            const fs::file_type type = fs::status(target).type();
            const auto before = entriesOf(target.parent_path());
            const RunResult r = glebe(dir_, command.args(target), "", 30);
            EXPECT_EQ(r.exitCode, 1) << r.err;
            EXPECT_TRUE(contains(r.err, "\"" + target.string() + "\". It is not a regular file."))
                << r.err;
            EXPECT_EQ(fs::status(target).type(), type);
            if (target != "/dev/null") {
                EXPECT_EQ(entriesOf(target.parent_path()), before);
            }
        }
    }
}

TEST_F(GlebeFiles, InputsThatAreNotRegularFilesAreRefusedAtOnce)
{
    const fs::path fifo = dir_ / "fifo" / "map4.mul";
    fs::create_directories(fifo.parent_path());
    ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
    // An original set whose map is a pipe.
    const fs::path set = dir_ / "pipeset";
    fs::create_directories(set);
    for (const char* name : {"staidx0.mul", "statics0.mul"})
        fs::copy_file(orig() / name, set / name);
    ASSERT_EQ(mkfifo((set / "map0.mul").c_str(), 0666), 0);

    const std::string f = quoted(fifo);
    const std::string map = quoted(source_);
    const std::string out = quoted(dir_ / "out" / "x.png");
    const struct {
        std::string args;
        fs::path refused;
    } cases[] = {
        {"info " + f, fifo},
        {"copy " + f + " " + map + " 0 0 10 10 100 100", fifo},
        {"copy " + map + " " + f + " 0 0 10 10 100 100", fifo},
        {"enlarge " + f + " " + quoted(dir_ / "out" / "map0.mul"), fifo},
        {"apply-patch " + map + " " + f, fifo},
        {"overview " + f + " " + quoted(game()) + " " + out, fifo},
        {"heightmap export " + f + " " + out, fifo},
        {"heightmap import " + map + " " + f, fifo},
        {"diff " + quoted(set) + " " + quoted(mod()) + " " + quoted(dir_ / "out" / "p.ogc"),
         set / "map0.mul"},
        {"apply-diff " + f + " " + quoted(orig()) + " " + quoted(dir_ / "out"), fifo},
        {"apply-diff " + quoted(patch()) + " " + quoted(set) + " " + quoted(dir_ / "out"),
         set / "map0.mul"},
    };
    const Bytes map4 = readFile(source_);
    fs::create_directories(dir_ / "out");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const RunResult r = glebe(dir_, c.args, "", 20);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.err,
                  "glebe: " + msg::cannotOpenFile(c.refused.string(), msg::NotARegularFile) + "\n");
        EXPECT_TRUE(fs::is_empty(dir_ / "out"));
    }
    EXPECT_EQ(readFile(source_), map4);
}

TEST_F(GlebeFiles, UnderAFileSizeLimitEveryWritingCommandFailsAndLeavesNothing)
{
    for (const WritingCommand& command : writingCommands()) {
        SCOPED_TRACE(command.name);
        const fs::path target = targetFor(command, "limited");
        fs::copy_file(source_, target);
        const auto before = entriesOf(target.parent_path());
        // 512 bytes: less than any of the files written.
        const RunResult r = glebe(dir_, command.args(target), "ulimit -f 1;");
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(contains(r.err, "File too large")) << r.err;
        EXPECT_EQ(foreignLine(r.err), "");
        EXPECT_EQ(entriesOf(target.parent_path()), before);
        EXPECT_EQ(readFile(target), readFile(source_));
    }
}

TEST_F(GlebeFiles, AFileTheUserMayNotWriteIsNeverReplaced)
{
    for (const WritingCommand& command : writingCommands()) {
        SCOPED_TRACE(command.name);
        const fs::path target = targetFor(command, "others");
        fs::copy_file(source_, target);
        // Another user's file, or a read-only one, in a folder anyone may
        // write in, where a rename could take it over.
        fs::permissions(target.parent_path(), fs::perms::all);
        fs::permissions(target, geteuid() == 0 ? fs::perms(0644) : fs::perms(0444));
        const auto before = entriesOf(target.parent_path());
        const RunResult r = glebeAsOrdinaryUser(command.args(target));
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_TRUE(contains(r.err, "\"" + target.string() + "\". Permission denied")) << r.err;
        EXPECT_EQ(entriesOf(target.parent_path()), before);
        EXPECT_EQ(readFile(target), readFile(source_));
        struct stat st {
        };
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, geteuid());
    }
}

TEST_F(GlebeFiles, AFolderThatTakesNoNewFileRefusesInPlaceChangesAndChangesNothing)
{
    for (const WritingCommand& command : writingCommands()) {
        if (!command.readsTarget)
            continue;
        SCOPED_TRACE(command.name);
        const fs::path target = targetFor(command, "closed");
        fs::copy_file(source_, target);
        fs::permissions(target, fs::perms(0666));
        fs::permissions(target.parent_path(), fs::perms(0555));
        const RunResult r = glebeAsOrdinaryUser(command.args(target));
        fs::permissions(target.parent_path(), fs::perms::owner_all, fs::perm_options::add);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.err,
                  "glebe: " + msg::cannotCreateFile(target.string(), "Permission denied") + "\n");
        EXPECT_EQ(entriesOf(target.parent_path()), std::vector<std::string>{"map4.mul"});
        EXPECT_EQ(readFile(target), readFile(source_));
    }
}

TEST_F(GlebeFiles, CopyFollowsNoLinkPlantedBesideItsDestination)
{
    const fs::path destination = writeMap(dir_ / "dst" / "map4.mul", tokuno());
    const fs::path victim = dir_.writeText("victim", "kept");
    fs::create_symlink(victim, dir_ / "dst" / "map4.mul.glebe-work");
    const RunResult r =
        glebe(dir_, "copy " + quoted(source_) + " " + quoted(destination) + " 0 0 10 10 100 100");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(dir_.readText("victim"), "kept");
    EXPECT_EQ(entriesOf(dir_ / "dst"),
              (std::vector<std::string>{"map4.mul", "map4.mul.glebe-work"}));
}

TEST_F(GlebeFiles, ACopyIntoAMapAnotherRunIsChangingWaitsThenFailsWithAMessage)
{
    const fs::path destination = writeMap(dir_ / "dst" / "map4.mul", tokuno());
    const Bytes before = readFile(destination);
    const FileLock held(destination);
    const RunResult r =
        glebe(dir_, "copy " + quoted(source_) + " " + quoted(destination) + " 0 0 10 10 100 100");
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "glebe: " + msg::fileBusy(destination.string()) + "\n");
    EXPECT_EQ(readFile(destination), before);
}

TEST_F(GlebeFiles, TwoCopiesIntoOneMapAtOnceEachLandOrFailWithAMessage)
{
    // The source differs from the destination everywhere the copies write.
    const fs::path destination = dir_ / "dst" / "map4.mul";
    fs::create_directories(destination.parent_path());
    const std::string copyA =
        "copy " + quoted(source_) + " " + quoted(destination) + " 0 0 99 99 200 200";
    const std::string copyB =
        "copy " + quoted(source_) + " " + quoted(destination) + " 0 0 99 99 800 800";
    auto cellOf = [](const Bytes& map, int x, int y) {
        const std::size_t at = CellOffset(x, y, tokuno().blockHeight);
        return Bytes(map.begin() + static_cast<std::ptrdiff_t>(at),
                     map.begin() + static_cast<std::ptrdiff_t>(at + 3));
    };
    const Bytes source = readFile(source_);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        fs::copy_file(writeSparseMap(dir_ / "empty" / "map4.mul", tokuno().fileSize), destination,
                      fs::copy_options::overwrite_existing);
        const std::string program = std::string("'") + GLEBE_CLI + "' ";
        const std::string both = "cd " + quoted(dir_.path()) + "; (" + program + copyA +
                                 " 2>a.err; echo $? >a.rc) & (" + program + copyB +
                                 " 2>b.err; echo $? >b.rc) & wait";
        ASSERT_EQ(std::system(both.c_str()), 0);
        const Bytes after = readFile(destination);
        for (const auto& [name, x0] : {std::pair<std::string, int>{"a", 200}, {"b", 800}}) {
            const std::string rc = dir_.readText(name + ".rc");
            const bool landed = cellOf(after, x0 + 50, x0 + 50) == cellOf(source, 50, 50) &&
                                cellOf(after, x0 + 99, x0 + 99) == cellOf(source, 99, 99);
            if (rc == "0\n") {
                EXPECT_TRUE(landed) << name << " said it copied, but its cells are not there";
            } else {
                EXPECT_EQ(dir_.readText(name + ".err"),
                          "glebe: " + msg::fileBusy(destination.string()) + "\n");
                EXPECT_FALSE(landed) << name << " failed, but its cells are there";
            }
        }
    }
}

TEST_F(GlebeFiles, OutputNamesThatAreNotUtf8AreUsedByteForByte)
{
    const std::string name = "x\xff.png";
    const RunResult r =
        glebe(dir_, "heightmap export " + quoted(source_) + " " + quoted(dir_ / name));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(fs::is_regular_file(dir_ / name));
}

} // namespace
