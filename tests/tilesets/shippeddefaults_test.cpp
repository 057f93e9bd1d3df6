#include "base/numbertext.h"
#include "tilesets/texturelist.h"
#include "tilesets/tilegroups.h"

#include "tests/support/shippeddata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace
{

const std::filesystem::path DataDir = shippedDataDir();

TEST(ShippedDefaults, TileGroupsAndDefaultListReadCleanly)
{
    const std::vector<TTileNamed> groups = ReadTileGroupFile(DataDir / "tilelist.xml");
    ASSERT_GE(groups.size(), 10u);
    std::vector<std::int32_t> list;
    ASSERT_NO_THROW(list = readTextureList(DataDir / "textures" / "tileids.lst"));

    for (const TTileNamed& group : groups) {
        EXPECT_FALSE(group.TileName.empty());
        EXPECT_FALSE(group.TileIds.empty()) << group.TileName;
        for (const std::string& id : group.TileIds) {
            std::int32_t value = -1;
            ASSERT_NO_THROW(value = StrToInt(id)) << group.TileName;
            // Every id a group paints with can also be picked from the default list.
            EXPECT_NE(std::find(list.begin(), list.end(), value), list.end()) << id;
        }
    }
}

} // namespace
