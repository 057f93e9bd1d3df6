#pragma once

#include <QPoint>

#include <filesystem>

class QWidget;

// What the commands of a subsystem need of the main window: a parent for
// their dialogs and questions, a jump, repaints, the pointer's cell and the
// file controls. Questions and errors go through Dialogs::instance() with
// dialogParent() as their parent.
class MapWindow
{
public:
    virtual ~MapWindow() = default;

    // The window the commands' dialogs and questions open over.
    virtual QWidget* dialogParent() = 0;
    // Moves the map view as the user would, through the jump fields.
    virtual void jumpTo(int x, int y) = 0;
    // Repaints the whole map grid.
    virtual void repaintMap() = 0;
    // Rewrites both status panels.
    virtual void UpdateStatusLine() = 0;
    // The cell under the mouse pointer, clamped to the map.
    virtual QPoint hoverCell() const = 0;
    // True when the map field names a usable map file.
    virtual bool mapPathValid() const = 0;
    // True while the map grid shows what stands on the land ("Statics").
    virtual bool showsStatics() const = 0;
    // Loads `mapPath` with the game folder `gameDir` as "Load" does, with
    // its questions; the fields show both paths afterwards.
    virtual void loadMap(const std::filesystem::path& gameDir,
                         const std::filesystem::path& mapPath) = 0;
    // Enables or disables "Load" and "Save" (while a command must not be
    // interrupted by another map).
    virtual void setLoadAndSaveEnabled(bool enabled) = 0;

protected:
    MapWindow() = default;
    MapWindow(const MapWindow&) = default;
    MapWindow& operator=(const MapWindow&) = default;
};
