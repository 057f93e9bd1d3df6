#include "editor/statusline.h"

#include <gtest/gtest.h>

TEST(StatusLine, HoverCellWithAndWithoutMap)
{
    EXPECT_EQ(hoverCellText(1200, 800, MapCell{3, -5}),
              "X=1200 - Y=800 - Altitude=-5 - Tile=00 03");
    EXPECT_EQ(hoverCellText(0, 0, MapCell{0xFFFF, -128}), "X=0 - Y=0 - Altitude=-128 - Tile=FF FF");
    EXPECT_EQ(hoverCellText(7, 9, std::nullopt), "X=7 - Y=9 - Wrong filename");
}

TEST(StatusLine, SelectedModeCombinations)
{
    struct Case {
        ModeState mode;
        const char* text;
    };
    const Case cases[] = {
        {{3, "0", 0, 0, "Don't draw"},
         "Selected mode: Only draw tile without set altitude - Drawing disabled"},
        {{0, "12", 1, 500, "Selected tile from list"},
         "Selected mode: Add 12 to current altitude - Selected tile=01 F4"},
        {{1, "-3", 2, 0, "Altitude only"},
         "Selected mode: Subtract -3 from current altitude - Drawing altitude only"},
        {{2, "", 4, 0, "Cave floor"},
         "Selected mode: Set altitude to  - Selected group: \"Cave floor\""},
        {{-1, "0", -1, 0, ""}, "Selected mode: "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(selectedModeText(c.mode), c.text);
}
