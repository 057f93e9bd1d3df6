#pragma once

#include "gamefiles/mapimage.h"
#include "gamefiles/mapstatics.h"

#include <optional>
#include <string>
#include <string_view>

// Texts of the main window's status panels.

// First panel: "X=1200 - Y=800 - Altitude=-5 - Tile=00 03" for a cell with
// content, or "X=.. - Y=.. - Wrong filename" when there is no map to read.
std::string hoverCellText(int x, int y, const std::optional<MapCell>& cell);

// What the second panel needs to know about the painting settings.
struct ModeState {
    int altitudeMode = -1;       // 0 Add Z, 1 Subtr Z, 2 Set to Z, 3 Only Change Tile, -1 none
    std::string zText;           // text of the "Z (altitude) =" field, as typed
    int drawingMode = -1;        // index in the drawing-mode list, -1 none
    int selectedTile = 0;        // tile shown for "Selected tile from list"
    std::string drawingModeText; // the list entry's text (a group name from index 3 on)
};

// Second panel: "Selected mode: " followed by the altitude mode and the
// drawing mode, e.g. "Selected mode: Only draw tile without set altitude -
// Drawing disabled".
std::string selectedModeText(const ModeState& mode);
// Second panel while another tool than painting holds the pointer:
// "Selected mode: " and that tool's words.
std::string otherToolModeText(std::string_view toolText);

// The panel that shows the statics of the cell under the pointer.
inline constexpr std::size_t kStaticsPanel = 2;

// Third panel: the statics of the cell under the pointer, "Statics=2 -
// Top=0C CA - Z=15" (the top-most one's id and altitude), or "Statics=0".
std::string cellStaticsText(const CellStatics& statics);
