// The enlargement against a per-cell reference, its progress texts, and the
// safety of the new file.

#include "tools/mapextend.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapvariant.h"
#include "tests/support/cellreference.h"
#include "tests/support/filebytes.h"
#include "tests/support/mapvariants.h"
#include "tests/support/tempdir.h"
#include "tools/toolmessages.h"

#include <gtest/gtest.h>

#include <random>

namespace fs = std::filesystem;

namespace
{

// Each draw from the generator fills four bytes, lowest first, and the inner bound cuts the last
// draw short when size is not a multiple of 4. The same size and seed give the same bytes again.
Bytes randomBytes(std::size_t size, unsigned seed)
{
    Bytes bytes(size);
    std::mt19937 gen(seed);
    for (std::size_t i = 0; i < size; i += 4) {
        const std::uint32_t v = gen();
        for (std::size_t k = 0; k < 4 && i + k < size; ++k)
            bytes[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    return bytes;
}

struct Shown {
    std::vector<std::string> texts;
    std::vector<int> ranges;
    int events = 0;
    int lastPosition = -1;
    EnlargeDisplay display()
    {
        return EnlargeDisplay{
            [this](int max) { ranges.push_back(max); }, [this](int pos) { lastPosition = pos; },
            [this](const std::string& t) { texts.push_back(t); }, [this] { ++events; }};
    }
};

class MapEnlargementTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(MapEnlargementTest, GivesTheBytesOfTheCellByCellEnlargement)
{
    const MapVariant& v = variantNamed(GetParam());
    TempDir dir;
    const Bytes source = randomBytes(v.fileSize, 7);
    const auto sourcePath = dir.write(std::string(v.fileName), source);
    Shown shown;
    fs::create_directories(dir / "out");
    enlargeMap(sourcePath, v.sizeText, dir / "out" / "map0.mul", shown.display());

    const Bytes result = readFile(dir / "out" / "map0.mul");
    // A wrong size ends the test here, before the variant looked up by that size is dereferenced
    // below.
    ASSERT_EQ(result.size(), kEnlargedFileSize);
    EXPECT_TRUE(result == referenceEnlargement(source, v)) << "bytes differ from the reference";
    EXPECT_EQ(readFile(sourcePath), source);
    EXPECT_EQ(findMapVariant("map0.mul", result.size())->name, "Mondains Legacy");
}

// The column length in the file differs from map to map: Tokuno's 1448 rows make 181 blocks of 196
// bytes, Ilshenar's 1600 rows make 200.
INSTANTIATE_TEST_SUITE_P(EveryBlockHeight, MapEnlargementTest,
                         ::testing::Values("Tokuno", "Ilshenar", "Malas", "Ter Mur"),
                         [](const auto& info) {
                             // GoogleTest accepts no spaces in a test name, so "Ter Mur" has to
                             // become "TerMur".
                             std::string name = info.param;
                             name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
                             return name;
                         });

// A container's map is read through its entries a column at a time; pieces
// of an odd length split blocks and columns.
TEST(MapEnlargement, AContainersMapGivesTheBytesOfItsPlainMap)
{
    const MapVariant& v = variantNamed("Ilshenar");
    TempDir dir;
    const Bytes source = randomBytes(v.fileSize, 8);
    const ByteBuffer container = buildMapContainer(source, 2, 65537);
    const auto sourcePath =
        dir.write("map2LegacyMUL.uop", Bytes(container.begin(), container.end()));
    Shown shown;
    enlargeMap(sourcePath, v.sizeText, dir / "map0.mul", shown.display());
    EXPECT_TRUE(readFile(dir / "map0.mul") == referenceEnlargement(source, v))
        << "bytes differ from the reference";
}

TEST(MapEnlargement, ATargetNamedAsAContainerGetsTheEnlargedMapInAContainer)
{
    const MapVariant& v = variantNamed("Tokuno");
    TempDir dir;
    const Bytes source = randomBytes(v.fileSize, 9);
    const auto sourcePath = dir.write("map4.mul", source);
    const Bytes enlarged = referenceEnlargement(source, v);
    // The number from the target's name, else from the source's.
    for (const auto& [name, number] :
         {std::pair{"MAP1LegacyMUL.uop", 1}, std::pair{"big.uop", 4}}) {
        // "MAP1LegacyMUL.uop" gives 1 although its prefix is in capitals; "big.uop" holds no
        // digit, so the 4 of map4.mul is used. Comparing the whole container also checks that
        // number, not just the map data.
        Shown shown;
        enlargeMap(sourcePath, v.sizeText, dir / name, shown.display());
        const ByteBuffer expected = buildMapContainer(enlarged, number);
        EXPECT_TRUE(readFile(dir / name) == Bytes(expected.begin(), expected.end())) << name;
    }
}

TEST(MapEnlargement, FullSizeMapKeepsItsCellsAndLosesItsBlockHeaders)
{
    TempDir dir;
    const auto sourcePath = dir.sparse("map1.mul", kEnlargedFileSize);
    {
        // A few cells and headers with content in a map that is otherwise empty.
        std::fstream f(sourcePath, std::ios::in | std::ios::out | std::ios::binary);
        // The offsets are the first block's header, its first cell, the header of the last block
        // (column 895, row 511, at 512 * 196 = 100352 bytes a column) and the last cell of the
        // map. Both ends of the file are thus covered for headers and for cells.
        for (std::uint64_t at : {0ull, 4ull, 100352ull * 895 + 196 * 511, 89915392ull - 3}) {
            f.seekp(static_cast<std::streamoff>(at));
            // A cell has three bytes. At the last cell a fourth byte would make the file longer
            // than a full-size map, so only three are written there.
            f.write("\x12\x34\xF6\x7F", at + 4 <= kEnlargedFileSize ? 4 : 3);
        }
    }
    const Bytes source = readFile(sourcePath);
    Shown shown;
    enlargeMap(sourcePath, "7168x4096", dir / "map0.mul", shown.display());
    Bytes expected = source;
    // The first 4 of each block's 196 bytes are its header. The enlargement writes them as zero,
    // and every other byte must equal the source.
    for (std::size_t block = 0; block < kEnlargedFileSize / kBlockBytes; ++block)
        std::fill_n(expected.begin() + static_cast<std::ptrdiff_t>(block * kBlockBytes), 4, 0);
    EXPECT_TRUE(readFile(dir / "map0.mul") == expected);
}

TEST(MapEnlargement, ShowsBothPhasesWithTheirTexts)
{
    const MapVariant& v = variantNamed("Tokuno");
    TempDir dir;
    const auto sourcePath = dir.sparse("map4.mul", v.fileSize);
    Shown shown;
    enlargeMap(sourcePath, v.sizeText, dir / "map0.mul", shown.display());

    const auto& t = shown.texts;
    const auto done = std::find(t.begin(), t.end(), "Done.");
    ASSERT_NE(done, t.end());
    EXPECT_EQ(t.front(), "Creating new map file");
    EXPECT_EQ(t[1], "Creating new map file (0%)");
    EXPECT_EQ(*(done - 1), "Creating new map file (99%)");
    // One opening text and one text for each of the 7168 new columns come before "Done.". The last
    // column is 7167 of 7168, hence 99% and not 100%.
    EXPECT_EQ(done - t.begin(), 1 + 7168);
    EXPECT_EQ(*(done + 1), "Copying source map to new map");
    EXPECT_EQ(*(done + 2), "Copying source map to new map (0%)");
    EXPECT_EQ(t[t.size() - 2], "Copying source map to new map (100%)");
    EXPECT_EQ(t.back(), "Done.");
    // The second phase adds its opening text, one text for each of the 1448 source columns and its
    // own "Done.".
    EXPECT_EQ(t.size(), 1 + 7168 + 1 + 1 + 1448 + 1u);
    // The copy phase has the range 1447, its last column counted from 0, which is why its texts do
    // reach 100%.
    EXPECT_EQ(shown.ranges, (std::vector<int>{7168, 1447}));
    EXPECT_EQ(shown.lastPosition, 0);
    // Every tenth column of each phase.
    EXPECT_EQ(shown.events, 717 + 145);
}

TEST(MapEnlargement, RefusesToWriteOverItsSourceUnderAnyName)
{
    const MapVariant& v = variantNamed("Tokuno");
    TempDir dir;
    const Bytes source = randomBytes(v.fileSize, 9);
    const auto sourcePath = dir.write("map4.mul", source);
    fs::create_hard_link(sourcePath, dir / "map0.mul");
    // The same file by its own path, by a path with an extra "." and by a hard link. Comparing
    // path texts would catch only the first, so the check has to ask whether both names lead to
    // one file.
    std::vector<fs::path> targets{sourcePath, dir / "." / "map4.mul", dir / "map0.mul"};
    const bool linked = makeSymlink(sourcePath, dir / "link.mul");
    if (linked)
        targets.push_back(dir / "link.mul");
#ifdef _WIN32
    targets.push_back(dir / "MAP4.MUL"); // the same file where names ignore case
#endif
    for (const fs::path& target : targets) {
        Shown shown;
        try {
            enlargeMap(sourcePath, v.sizeText, target, shown.display());
            ADD_FAILURE() << "no error for " << target;
        } catch (const GlebeError& e) {
            EXPECT_EQ(std::string(e.what()), toolmsg::TargetIsSource);
        }
        // No text was shown, so the refusal comes before the first phase begins.
        EXPECT_TRUE(shown.texts.empty());
        EXPECT_EQ(readFile(sourcePath), source);
    }
    // Only map4.mul, the hard link and, where it could be made, the symbolic link are there: a
    // refused call leaves no extra file behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator{}),
              linked ? 3 : 2);
}

TEST(MapEnlargement, AFailedEnlargementLeavesNoFileAndAnExistingTargetUnchanged)
{
    TempDir dir;
    const auto existing = dir.writeText("map0.mul", "old content");
    Shown shown;
    // The source vanished after it was recognised: the copy phase cannot open it.
    EXPECT_THROW(enlargeMap(dir / "map4.mul", "1448x1448", existing, shown.display()), GlebeError);
    EXPECT_EQ(dir.readText("map0.mul"), "old content");
    EXPECT_THROW(enlargeMap(dir / "map4.mul", "1448x1448", dir / "new.mul", shown.display()),
                 GlebeError);
    // A source shorter than its size text says.
    dir.writeText("map2.mul", "short");
    EXPECT_THROW(enlargeMap(dir / "map2.mul", "2304x1600", existing, shown.display()), GlebeError);
    EXPECT_EQ(dir.readText("map0.mul"), "old content");
    // The listing would also show a partly written file under some other name, which looking for
    // new.mul alone would miss. It is sorted because directory iteration has no set order.
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"map0.mul", "map2.mul"}));
}

TEST(MapEnlargement, UnknownSizeTextIsAWrongSource)
{
    TempDir dir;
    Shown shown;
    try {
        // "None" names no size, so the call must fail on the text itself, before a target file
        // appears.
        enlargeMap(dir.sparse("map4.mul", 100), "None", dir / "map0.mul", shown.display());
        ADD_FAILURE();
    } catch (const GlebeError& e) {
        EXPECT_EQ(std::string(e.what()), toolmsg::WrongSourceMap);
    }
    EXPECT_FALSE(fs::exists(dir / "map0.mul"));
}

} // namespace
