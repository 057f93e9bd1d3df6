#pragma once

#include "editing/bookmarkfile.h"
#include "editing/paintengine.h"
#include "editing/randomsource.h"
#include "document/undohistory.h"

#include <QObject>
#include <QStyleOptionSpinBox>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class GridControl;
class MapDocument;
class QAbstractButton;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QEvent;
class QKeyEvent;
class QLineEdit;
class QPainter;
class QRect;
class QSpinBox;
class QWidget;

// The main window's controls that painting, undo and navigation work with.
// The button ids of `tools`: 0 Paint, 1 Fill, 2 ... 15 the cave buttons
// 1 ... 14, 16 Brush.
struct MapEditControls {
    QWidget* window = nullptr;
    GridControl* grid = nullptr;
    QButtonGroup* tools = nullptr;
    QSpinBox* brushSizeMover = nullptr;
    QLineEdit* brushSizeEdit = nullptr;
    QCheckBox* addRandomAltitude = nullptr;
    QLineEdit* randomRangeEdit = nullptr;
    QSpinBox* randomRangeUpDown = nullptr;
    QLineEdit* zValueEdit = nullptr;
    QComboBox* drawingMode = nullptr;
    QLineEdit* xJumpEdit = nullptr;
    QLineEdit* yJumpEdit = nullptr;
    QAbstractButton* coordGoButton = nullptr;
    QAction* undoAction = nullptr;
    // "Undo Stroke" and "Redo": their captions tell what they would do.
    QAction* undoStrokeAction = nullptr;
    QAction* redoAction = nullptr;
};

// What the window answers when asked; every hook may be left empty.
struct MapEditHooks {
    // The chosen item of the altitude mode box (0 Add Z ... 3 Only Change
    // Tile; -1 none).
    std::function<int()> altitudeMode;
    // The palette's selected tile id, as the palette holds it (painting
    // refuses one outside 0 ... 65535).
    std::function<int()> selectedTileId;
    // The group of drawing-mode entry `index` (3 and up).
    std::function<std::optional<TTileNamed>(int index)> tileGroup;
    // Makes a tile the palette's selected tile (right click on the map).
    std::function<void(std::uint16_t tileId)> showTileInPalette;
    // Rewrites the status line.
    std::function<void()> updateStatusLine;
    // The statics whose cells painting leaves alone; null to paint every cell.
    std::function<const MapStatics*()> sparedStatics;
    // Insert in the grid: adds the hovered cell to the patch editor's list
    // when that editor is open.
    std::function<void()> insertKey;
    // True while the grid's pointer belongs to another tool (choosing or
    // pasting an area): a selection then paints nothing.
    std::function<bool()> pointerTaken;
};

// Painting, undo, pointer tracking, keyboard navigation and bookmarks of the
// map grid, on the document's cells and undo history. Owned by the main
// window; it connects itself to the controls.
class MapEditController : public QObject
{
    Q_OBJECT
public:
    MapEditController(MapDocument& document, const MapEditControls& controls, MapEditHooks hooks,
                      QObject* parent);

    // Seeds the random source from the clock; the window calls it when it is
    // first shown.
    void seedRandom() { random_.seedFromClock(); }
    RandomSource& random() { return random_; }

    // The window's answers; parts added later (the palette, the tile groups,
    // the patch editor) fill in theirs.
    MapEditHooks& hooks() { return hooks_; }

    // The lines of the custom brush in use.
    void setCurrentBrush(std::vector<std::string> lines) { currentBrush_ = std::move(lines); }
    const std::vector<std::string>& currentBrush() const { return currentBrush_; }

    // The selection step for a cell; always allows the selection.
    bool MainDrawGridSelectCell(int column, int row);
    // Takes back the last painted cell.
    void UndoLastChange();
    // Takes back what is left of the last stroke (one drag, fill, stamp,
    // patch or paste).
    void UndoLastStroke();
    // Puts back what the last undo took back.
    void RedoLastUndo();
    // Moves the grid to the cell typed in the jump edits, painting nothing.
    void JumpToCell();
    // The grid's keys before its own navigation; true consumes the key.
    bool MainDrawGridKeyDown(QKeyEvent* event);
    // Ctrl + digit on the window and the jump edits.
    bool FormKeyDown(QKeyEvent* event);

    // Right button: the tile under the pointer becomes the selected tile.
    void MainDrawGridMouseDown(Qt::MouseButton button, int column, int row);

    // Writes the numbers of the enabled bookmarks on cell (x, y).
    void drawBookmarkMarks(QPainter& painter, int x, int y, const QRect& rect) const;

    BookmarkArray& bookmarks() { return bookmarks_; }
    // Reads "bookmarklist.xml" beside the program; entries that are not
    // numbers are read as unset and reported in one error box (never thrown).
    void readBookmarks();
    // Writes the bookmarks back when the file was read (also when some of its
    // entries were bad, or when there was none) or when the user set or
    // cleared a bookmark in this run; a file that was never read is left
    // alone otherwise.
    void writeBookmarks() const;

    PaintEngine& engine() { return engine_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PaintSettings gatherSettings() const;
    // The random range up-down was clicked: its position goes into the edit.
    void udRValueClick();
    void updateStatusLine() const;
    void jumpToBookmark(int number);
    // A drag of the grid makes one stroke of the cells its selections paint.
    void followDrag(PaintTool tool);
    void endDragStroke();
    // The undo and redo items' captions and enabled states follow the history.
    void updateUndoActions();

    MapDocument& document_;
    MapEditControls controls_;
    MapEditHooks hooks_;
    RandomSource random_;
    PaintEngine engine_{random_};
    std::vector<std::string> currentBrush_;
    BookmarkArray bookmarks_{};
    bool bookmarksRead_ = false;      // the file was read (or there was none)
    bool bookmarksSetInRun_ = false;  // Ctrl+Alt+digit was pressed in this run
    bool dragStroke_ = false;         // a drag holds a stroke of the history open
};

// The style option an up-down is drawn with, for finding its arrows.
QStyleOptionSpinBox upDownStyleOption(const QSpinBox& box);
// Whether the event clicks one of the up-down's arrows (left button) or
// presses one of its stepping keys, also when the step is at a limit.
bool isUpDownStep(const QSpinBox& box, const QEvent* event);

// Whether a character typed in the Z edit passes its filter: "-" and the
// digits; editing keys (backspace and other control characters) always pass.
bool zEditAcceptsCharacter(QChar character);
