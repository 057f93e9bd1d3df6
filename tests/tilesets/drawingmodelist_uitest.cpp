#include "tilesets/drawingmodelist.h"

#include "../support/tempdir.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace
{

QStringList entries(const QComboBox& box)
{
    QStringList texts;
    for (int i = 0; i < box.count(); ++i)
        texts << box.itemText(i);
    return texts;
}

TEST(DrawingModeList, FixedModesThenOneEntryPerGroup)
{
    TempDir dir;
    QComboBox box;
    DrawingModeList list(&box);
    const QStringList fixed = {"Don't draw", "Selected tile from list", "Altitude only"};

    list.LoadTileGroups(dir.writeText("only-root.xml", "<TileList>\r\n</TileList>\r\n"));
    EXPECT_EQ(entries(box), fixed);
    EXPECT_EQ(box.currentIndex(), 0);

    list.LoadTileGroups(dir.writeText("groups.xml",
                                      "<TileList><Tile><Name>Rock</Name><TileId>1</TileId></Tile>"
                                      "<Tile><Name>Rock</Name><TileId>2</TileId></Tile>"
                                      "<Tile><Name>Don't draw</Name><TileId>3</TileId></Tile>"
                                      "</TileList>"));
    EXPECT_EQ(entries(box), (fixed + QStringList{"Rock", "Rock", "Don't draw"}));
    ASSERT_TRUE(list.group(3) && list.group(4) && list.group(5));
    EXPECT_EQ(list.group(3)->TileIds, std::vector<std::string>{"1"});
    EXPECT_EQ(list.group(4)->TileIds, std::vector<std::string>{"2"});
    EXPECT_EQ(list.group(5)->TileIds, std::vector<std::string>{"3"});
    EXPECT_FALSE(list.group(0) || list.group(2) || list.group(6));

    box.setCurrentIndex(4);
    list.LoadTileGroups(dir / "missing.xml");
    EXPECT_EQ(entries(box), fixed);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_FALSE(list.group(3));
}

} // namespace
