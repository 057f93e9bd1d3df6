#include "gamefiles/mapimage.h"
#include "gamefiles/mapvariant.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace
{

#ifndef _WIN32
using Clock = std::chrono::steady_clock;

// A folder for a hundred saves of a full-size map: in memory (/dev/shm) where
// the system has it, so the test spends its time saving rather than waiting
// for the disk; removed with its content at the end.
class ScratchFolder
{
public:
    ScratchFolder()
    {
        const fs::path base = fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0
                                  ? fs::path("/dev/shm")
                                  : fs::temp_directory_path();
        std::random_device random;
        path_ = base /
                ("glebe-killsave-" + std::to_string(::getpid()) + "-" + std::to_string(random()));
        fs::create_directories(path_);
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

const MapVariant& largestVariant()
{
    return *std::max_element(
        kMapVariants.begin(), kMapVariants.end(),
        [](const MapVariant& a, const MapVariant& b) { return a.fileSize < b.fileSize; });
}

// A full map whose every byte depends on its position and on `seed`, so two
// seeds differ in every block and a mix of both is never equal to either.
MapImage patternedMap(const MapVariant& variant, std::uint8_t seed)
{
    ByteBuffer bytes(static_cast<std::size_t>(variant.fileSize));
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 13 + (i >> 12));
    return MapImage(std::move(bytes), variant);
}

// Starts saving `image` to `target` in a forked child, which leaves through
// _exit: 0 when saved, 1 when the save failed.
pid_t startSave(const MapImage& image, const fs::path& target)
{
    const pid_t child = ::fork();
    if (child == 0) {
        int code = 0;
        try {
            image.save(target);
        } catch (...) {
            code = 1;
        }
        ::_exit(code);
    }
    return child;
}

enum class Content { Old, New, Neither };

// Compares the file piece by piece with both contents (one read, no copy of
// the whole file in memory).
Content contentOf(const fs::path& file, std::span<const std::uint8_t> old,
                  std::span<const std::uint8_t> next)
{
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f)
        return Content::Neither;
    bool isOld = true;
    bool isNew = true;
    std::vector<std::uint8_t> chunk(1 << 20);
    std::size_t at = 0;
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), f)) > 0; at += n) {
        const std::span<const std::uint8_t> got(chunk.data(), n);
        isOld =
            isOld && at + n <= old.size() && std::equal(got.begin(), got.end(), old.begin() + at);
        isNew =
            isNew && at + n <= next.size() && std::equal(got.begin(), got.end(), next.begin() + at);
        if (!isOld && !isNew)
            break;
    }
    std::fclose(f);
    if (isOld && at == old.size())
        return Content::Old;
    if (isNew && at == next.size())
        return Content::New;
    return Content::Neither;
}

std::vector<std::string> temporariesIn(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find(".saving-") != std::string::npos)
            names.push_back(entry.path().filename().string());
    return names;
}

// A save of a full-size map killed at any moment leaves the map file with
// exactly its old or exactly its new content, in both directions, and the
// temporary files of killed saves do not pile up: the next save of the file
// removes them.
TEST(KillDuringSave, FullSizeMapIsOldOrNewAndTemporariesDoNotPileUp)
{
    const MapVariant& variant = largestVariant();
    ASSERT_EQ(variant.width, 7168);
    const MapImage first = patternedMap(variant, 1);
    const MapImage second = patternedMap(variant, 2);
    ScratchFolder folder;
    const fs::path target = folder.path() / std::string(variant.fileName);
    first.save(target);

    // How long one whole save takes here (the middle one of a few, the first
    // one also claiming the room), so the kills spread over all of it.
    const MapImage* holding = &first;
    std::vector<Clock::duration> saveTimes;
    for (int i = 0; i < 3; ++i) {
        const MapImage& next = holding == &first ? second : first;
        const auto start = Clock::now();
        const pid_t child = startSave(next, target);
        ASSERT_GT(child, 0);
        int status = 0;
        ::waitpid(child, &status, 0);
        saveTimes.push_back(Clock::now() - start);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        holding = &next;
    }

    std::sort(saveTimes.begin(), saveTimes.end());
    const Clock::duration saveTime = saveTimes[1];

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("random seed " + std::to_string(seed));
    std::mt19937 random(seed);
    const auto latest = std::chrono::duration_cast<std::chrono::microseconds>(saveTime * 6 / 5);
    std::uniform_int_distribution<std::int64_t> moment(0, latest.count());
    int kept = 0;
    int replaced = 0;
    int leftBehind = 0; // kills that left a temporary file for the next save
    for (int round = 0; round < 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const MapImage& old = *holding;
        const MapImage& next = holding == &first ? second : first;
        const auto killAt = std::chrono::microseconds(moment(random));

        const pid_t child = startSave(next, target);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(killAt);
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the save failed";
        const bool finished = WIFEXITED(status);

        const Content found = contentOf(target, old.bytes(), next.bytes());
        ASSERT_NE(found, Content::Neither) << "killed after " << killAt.count() << " us";
        if (finished) {
            ASSERT_EQ(found, Content::New);
        }
        if (found == Content::New) {
            ++replaced;
            holding = &next;
        } else {
            ++kept;
        }
        const std::size_t temporaries = temporariesIn(folder.path()).size();
        ASSERT_LE(temporaries, 1u);
        leftBehind += static_cast<int>(temporaries);
    }
    EXPECT_LE(temporariesIn(folder.path()).size(), 1u);
    // Both ways of ending were met (killed in the middle and let to finish),
    // and temporary files of killed saves were there to be removed.
    EXPECT_GT(kept, 0);
    EXPECT_GT(replaced, 0);
    EXPECT_GT(leftBehind, 0);
    std::printf("one save %lld ms; after 100 kills: %d old, %d new; %d kills left a temporary "
                "file, %zu left at the end\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(saveTime).count()),
                kept, replaced, leftBehind, temporariesIn(folder.path()).size());
}
#else
TEST(KillDuringSave, FullSizeMapIsOldOrNewAndTemporariesDoNotPileUp)
{
    GTEST_SKIP() << "POSIX only: saves in forked children killed by a signal";
}
#endif

} // namespace
