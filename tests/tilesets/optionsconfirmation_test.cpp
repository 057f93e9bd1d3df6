#include "tilesets/optionsconfirmation.h"

#include "../support/tempdir.h"
#include "base/programdir.h"
#include "gamefiles/glebeerror.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace
{

class OptionsConfirmationTest : public ::testing::Test
{
protected:
    void SetUp() override { setProgramDirectory(dir.path()); }
    void TearDown() override { setProgramDirectory({}); }

    // The window steps, recorded in the order they run.
    OptionsWindowSteps recordingSteps()
    {
        OptionsWindowSteps steps;
        steps.reloadDrawingModes = [this] { calls.push_back("reload"); };
        steps.loadPaletteList = [this](const std::string& name) {
            calls.push_back("palette " + name);
        };
        steps.fillListMenu = [this](const std::string& name) { calls.push_back("menu " + name); };
        return steps;
    }
    fs::path groupFile() const { return dir / "tilelist.xml"; }
    std::string thrownBy(const OptionsResult& result)
    {
        try {
            confirmOptions(result, groupFile(), recordingSteps());
        } catch (const GlebeError& e) {
            return e.what();
        }
        return "(nothing thrown)";
    }

    TempDir dir;
    std::vector<std::string> calls;
};

const std::string RocksFile = "<?xml version=\"1.0\" ?>\r\n"
                              "<TileList>\r\n"
                              "  <Tile id=\"0\">\r\n"
                              "    <Name id=\"0\">Rocks</Name>\r\n"
                              "    <TileId id=\"0\">$0220</TileId>\r\n"
                              "    <TileId id=\"1\">$0221</TileId>\r\n"
                              "  </Tile>\r\n"
                              "</TileList>\r\n";

TEST_F(OptionsConfirmationTest, WritesGroupsAndEveryListThenLoadsTheShownList)
{
    OptionsResult result;
    result.groups = {{"Rocks", "$0220,$0221"}};
    result.lists = {{"edited.lst", {"$0003"}}, {"mine.lst", {"$0220", "$11a"}}};
    result.shownList = "mine.lst";

    confirmOptions(result, groupFile(), recordingSteps());

    EXPECT_EQ(dir.readText("tilelist.xml"), RocksFile);
    EXPECT_EQ(dir.readText("textures/edited.lst"), "textureid=$0003\r\n");
    EXPECT_EQ(dir.readText("textures/mine.lst"), "textureid=$0220\r\ntextureid=$11a\r\n");
    EXPECT_EQ(calls, (std::vector<std::string>{"reload", "palette mine.lst", "menu mine.lst"}));
}

TEST_F(OptionsConfirmationTest, FailingListWriteKeepsTheStepsBeforeIt)
{
    // A folder where the list file should be: it cannot be created.
    fs::create_directories(dir / "textures" / "broken.lst");
    OptionsResult result;
    result.groups = {{"Rocks", "$0220,$0221"}};
    result.lists = {{"first.lst", {"$0001"}}, {"broken.lst", {"$0002"}}, {"shown.lst", {"$0003"}}};
    result.shownList = "shown.lst";

    const std::string error = thrownBy(result);
    EXPECT_TRUE(error.starts_with("Cannot create file")) << error;

    // Done before the failure, and staying done.
    EXPECT_EQ(dir.readText("tilelist.xml"), RocksFile);
    EXPECT_EQ(dir.readText("textures/first.lst"), "textureid=$0001\r\n");
    // Not reached: the shown list, the palette and the menu.
    EXPECT_FALSE(fs::exists(dir / "textures" / "shown.lst"));
    EXPECT_EQ(calls, std::vector<std::string>{"reload"});
}

TEST_F(OptionsConfirmationTest, NameOutsideTheListFolderWritesNothing)
{
    dir.writeText("tilelist.xml", "old groups");
    const std::vector<std::string> names = {"../tilelist.xml", "..",        ".", "",
                                            "sub/x.lst",       "sub\\x.lst"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        OptionsResult asShown;
        asShown.groups = {{"Rocks", "$0220"}};
        asShown.lists = {{name, {"$0001"}}};
        asShown.shownList = name;
        EXPECT_EQ(thrownBy(asShown), "The name \"" + name + "\" is not a valid file name.");

        // A refused name among several: the good ones are not written either.
        OptionsResult amongOthers = asShown;
        amongOthers.lists = {{"good.lst", {"$0001"}}, {name, {"$0002"}}};
        amongOthers.shownList = "good.lst";
        EXPECT_EQ(thrownBy(amongOthers), "The name \"" + name + "\" is not a valid file name.");
    }
    EXPECT_EQ(dir.readText("tilelist.xml"), "old groups");
    EXPECT_FALSE(fs::exists(dir / "textures"));
    EXPECT_TRUE(calls.empty());
}

TEST(OptionsDialogTexts, GroupIdsAreJoinedByCommas)
{
    EXPECT_EQ(joinTileIds({"$0003", "$0004", "5"}), "$0003,$0004,5");
    EXPECT_EQ(joinTileIds({}), "");
    EXPECT_EQ(joinTileIds({"a b", "x,y", "q\"r", "$1"}), "\"a b\",\"x,y\",\"q\"\"r\",$1");
    const auto rows = tileGroupRows({{"Grass", {"$0003", "$0004"}}, {"Empty", {}}});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "Grass");
    EXPECT_EQ(rows[0].idText, "$0003,$0004");
    EXPECT_EQ(rows[1].idText, "");
}

TEST_F(OptionsConfirmationTest, ListItemsAreReadInDollarForm)
{
    dir.writeText("textures/mixed.lst",
                  "textureid=$0003\r\n26\nkey=$01a2\rbad\r\ntextureid=$5\r\n");
    std::vector<std::string> items;
    try {
        loadTextureListItems("mixed.lst", items);
        ADD_FAILURE() << "the bad line was read";
    } catch (const GlebeError& e) {
        EXPECT_STREQ(e.what(), "''bad'' is not a valid integer value");
    }
    EXPECT_EQ(items, (std::vector<std::string>{"$0003", "$001A", "$01A2"}));

    items.clear();
    EXPECT_THROW(loadTextureListItems("../tilelist.xml", items), GlebeError);
    EXPECT_THROW(loadTextureListItems("missing.lst", items), GlebeError);
    EXPECT_TRUE(items.empty());
    EXPECT_TRUE(textureListExists("MIXED.LST"));
    EXPECT_FALSE(textureListExists("missing.lst"));
    EXPECT_FALSE(textureListExists(".."));
}

} // namespace
