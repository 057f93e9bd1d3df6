#pragma once

#include "editing/paintengine.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class MapStatics;

// What the map tools read when they act: the selected tile, the drawing
// mode and its tile group, the altitude rule, Z and the random offset, the
// brush size, the custom brush in use and the statics to spare. The panels'
// widgets keep it up to date through their signals (the main window wires
// them); no tool reads a widget.
class ToolSettings : public QObject
{
    Q_OBJECT
public:
    explicit ToolSettings(QObject* parent = nullptr) : QObject(parent) {}

    // The values as the painting rules take them; the tool fills in its own
    // kind. The tile group is looked up now, so an edited group list counts
    // at once.
    PaintSettings paint() const;

    void setSelectedTileId(int id) { values_.selectedTileId = id; }
    // Drawing-mode entry `index`; entries from kDrawingModeFirstGroup on are
    // tile groups, found through `groupOf`.
    void setDrawingMode(int index) { values_.drawingMode = index < 0 ? kDrawingModeNone : index; }
    void setTileGroups(std::function<std::optional<TTileNamed>(int index)> groupOf)
    {
        groupOf_ = std::move(groupOf);
    }
    // Entry of the altitude box: 0 Add Z ... 3 Only Change Tile; anything
    // else counts as "Only Change Tile".
    void setAltitudeMode(int index);
    void setZText(std::string text) { values_.zText = std::move(text); }
    void setAddRandomAltitude(bool add) { values_.addRandomAltitude = add; }
    void setRandomRangeText(std::string text) { values_.randomRangeText = std::move(text); }
    void setBrushSize(int size) { values_.brushSize = size; }
    void setCurrentBrush(const std::vector<std::string>& lines) { values_.currentBrush = lines; }
    // The lines of the custom brush in use, one per brush cell.
    const std::vector<std::string>& currentBrush() const { return values_.currentBrush; }
    // The statics whose cells every tool leaves as they are; null for none.
    void setSparedStatics(const MapStatics* statics) { values_.sparedStatics = statics; }
    const MapStatics* sparedStatics() const { return values_.sparedStatics; }

private:
    PaintSettings values_;
    std::function<std::optional<TTileNamed>(int index)> groupOf_;
};
