#include "gamefiles/fileio.h"
#include "tests/support/tempdir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> contentOf(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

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
    EXPECT_EQ(contentOf(real), bytes);
    EXPECT_EQ(fs::status(real).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}
#endif

} // namespace
