// Finding the maps of a folder by name in every form a client ships, and the
// x layer beside a map.
#include "tests/support/mapvariants.h"
#include "tests/support/sparsecontainer.h"
#include "tests/support/tempdir.h"

#include "gamefiles/foldermaps.h"

#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;

namespace
{

std::string shown(const std::optional<MapVariant>& variant)
{
    return std::string(variant ? variant->name : kNoVariant);
}

TEST(MapsInFolder, ListsEveryFormInOrderWithItsVariantAndNoneForADamagedContainer)
{
    TempDir dir;
    const std::uint64_t tokuno = variantNamed("Tokuno").fileSize;
    writeSparseContainer(dir / "map4LegacyMUL.uop", tokuno, 4);
    // Tables that promise pieces beyond the end of the file.
    const fs::path cut = writeSparseContainer(dir / "map4xLegacyMUL.uop", tokuno, 4);
    fs::resize_file(cut, fs::file_size(cut) / 2);
    dir.sparse("MAP2X.MUL", variantNamed("Ilshenar").fileSize);
    dir.sparse("map1.mul", 1000);
    // The clients' extra block after the last one.
    dir.sparse("map0.mul", variantNamed("Mondains Legacy").fileSize + kBlockBytes);
    dir.writeText("map2LegacyMUL.uop", "MYP");
    // Not maps: other game files, a map number out of range, a folder.
    dir.sparse("statics0.mul", 10);
    dir.sparse("map6.mul", 10);
    fs::create_directories(dir / "map5.mul");

    std::vector<std::string> listed;
    for (const FolderMap& map : mapsInFolder(dir.path())) {
        EXPECT_EQ(map.path.parent_path(), dir.path());
        EXPECT_EQ(parseMapFileName(map.path.filename().string()), map.name);
        listed.push_back(map.path.filename().string() + " - " + shown(map.variant));
    }
    EXPECT_EQ(listed, (std::vector<std::string>{
                          "map0.mul - Mondains Legacy",
                          "map1.mul - None",
                          "map2LegacyMUL.uop - None",
                          "MAP2X.MUL - Ilshenar",
                          "map4LegacyMUL.uop - Tokuno",
                          "map4xLegacyMUL.uop - None",
                      }));
    EXPECT_TRUE(mapsInFolder(dir / "missing").empty());
    EXPECT_TRUE(mapsInFolder(dir / "map0.mul").empty()) << "a file is no folder";
}

TEST(XLayerBeside, FindsTheXLayerOfAMapInAnyCasePreferringTheMapsOwnForm)
{
    TempDir dir;
    for (const char* name : {"map0.mul", "Map0X.MUL", "map0xLegacyMUL.uop", "map2LegacyMUL.uop",
                             "MAP2XLEGACYMUL.UOP", "map3.mul", "map1x.mul"})
        dir.sparse(name, 10);
    fs::create_directories(dir / "map3x.mul");
    struct Case {
        const char* map;
        const char* xLayer; // "": none
    };
    const Case cases[] = {
        {"map0.mul", "Map0X.MUL"},
        {"MAP0LEGACYMUL.UOP", "map0xLegacyMUL.uop"},
        {"map2LegacyMUL.uop", "MAP2XLEGACYMUL.UOP"},
        {"map2.mul", "MAP2XLEGACYMUL.UOP"},
        {"map1.mul", "map1x.mul"},
        {"map0x.mul", ""},
        {"map3.mul", ""},
        {"map4.mul", ""},
        {"staidx0.mul", ""},
    };
    for (const Case& c : cases) {
        const auto found = xLayerBeside(dir / c.map);
        EXPECT_EQ(found ? found->filename().string() : "", c.xLayer) << c.map;
        if (found) {
            EXPECT_EQ(found->parent_path(), dir.path()) << c.map;
        }
    }
}

} // namespace
