#include "editor/statusline.h"

#include "base/numbertext.h"

std::string hoverCellText(int x, int y, const std::optional<MapCell>& cell)
{
    std::string text = "X=" + std::to_string(x) + " - Y=" + std::to_string(y);
    if (!cell)
        return text + " - Wrong filename";
    return text + " - Altitude=" + std::to_string(cell->altitude) +
           " - Tile=" + IntToSpacedHex(cell->tileId, 2);
}

namespace
{
constexpr std::string_view kSelectedMode = "Selected mode: ";
} // namespace

std::string otherToolModeText(std::string_view toolText)
{
    return std::string(kSelectedMode) + std::string(toolText);
}

std::string selectedModeText(const ModeState& mode)
{
    std::string text(kSelectedMode);
    switch (mode.altitudeMode) {
    case 0:
        text += "Add " + mode.zText + " to current altitude";
        break;
    case 1:
        text += "Subtract " + mode.zText + " from current altitude";
        break;
    case 2:
        text += "Set altitude to " + mode.zText;
        break;
    case 3:
        text += "Only draw tile without set altitude";
        break;
    default:
        break;
    }
    switch (mode.drawingMode) {
    case -1:
        break;
    case 0:
        text += " - Drawing disabled";
        break;
    case 1:
        text += " - Selected tile=" + IntToSpacedHex(mode.selectedTile, 2);
        break;
    case 2:
        text += " - Drawing altitude only";
        break;
    default:
        text += " - Selected group: \"" + mode.drawingModeText + "\"";
        break;
    }
    return text;
}

std::string cellStaticsText(const CellStatics& statics)
{
    std::string text = "Statics=" + std::to_string(statics.count);
    if (statics.count == 0)
        return text;
    return text + " - Top=" + IntToSpacedHex(statics.top.id, 2) +
           " - Z=" + std::to_string(statics.top.z);
}
