#pragma once

#include "gamefiles/picture.h"
#include "gamefiles/tileart.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class GridControl;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QRect;
class QStackedWidget;
class QToolButton;
struct GridCellState;

// The tile palette of the main window's right-hand panel: the full palette
// (one row per tile id 0-16381), the sorted palette (one row per entry of
// the texture list in use, shown while "Sorted" is checked), the find field
// with "Go", and the menu of texture lists. Picking a tile (a click, or Enter
// or Space on a palette) makes it the selected tile that painting uses and
// switches the drawing mode to "Selected tile from list".
class TilePalette : public QWidget
{
    Q_OBJECT
public:
    static constexpr int FullRowCount = 16382;

    explicit TilePalette(QWidget* parent = nullptr);
    ~TilePalette() override;

    // Where the pictures come from: the loaded game files, or null before a load.
    void setTileArtSource(std::function<const TileArt*()> source)
    {
        artSource_ = std::move(source);
    }
    // The drawing-mode list a palette click switches to "Selected tile from list".
    void setDrawingModeList(QComboBox* box) { drawingModes_ = box; }
    // Rewrites the status line after a palette click.
    void setStatusLineUpdater(std::function<void()> update)
    {
        updateStatusLine_ = std::move(update);
    }

    // The tile that painting in the mode "Selected tile from list" writes:
    // the tile last picked or found; until then the tile the palette
    // highlights, which the status line names (statusTileId).
    int SelectedTileId() const { return pickedTileId_.value_or(statusTileId()); }
    // The tile the status line shows: the sorted palette's current row id
    // while "Sorted" is checked (0 for a row without id), otherwise the full
    // palette's current row.
    int statusTileId() const;

    // Whether cells show their id (the "Show Texture ID" menu entry); the
    // full palette is repainted.
    void setShowTextureIds(bool show);
    bool showTextureIds() const { return showIds_; }

    // Index of the first sorted row whose id equals `id`, or -1.
    int FindSortedRow(int id) const;
    // Scrolls the palette in view so the tile is the top row, frames it once
    // and makes it the selected tile (nothing when "Sorted" is checked and
    // the list does not hold it).
    void ShowTileInPalette(int id);

    // Loads the texture list `name` into the sorted palette and makes it the
    // list in use. Throws GlebeError when the file cannot be read or an id is
    // not a number; the palette and the list in use are unchanged then.
    void LoadTextureList(const QString& name);
    // Rebuilds the menu of lists, one radio entry per list file; `nameInUse`
    // becomes the list in use and its entry (names compared without regard
    // to case) is checked.
    void FillTextureListMenu(const QString& nameInUse);

    // Repaints both palettes (new pictures after a load).
    void repaintPalettes();

    // Id of a sorted palette row: its first four characters as hexadecimal.
    static std::optional<int> rowIdOf(const QString& text);

signals:
    // SelectedTileId() changed: a pick, a find, another current row, the
    // other palette shown, another texture list.
    void selectedTileChanged(int id);

protected:
    // Keeps the palette column as wide as the visible area of its grid.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnFindClick();
    void cbSortetClick();
    void btnCustomTexturesClick();
    void TextureDrawGridClick();
    void SortedTextureGridClick();
    void pickTile(int id);
    // Sends selectedTileChanged when SelectedTileId() is not the one last sent.
    void tellSelectedTile();
    // Lets Enter and Space on `grid` do what a click does.
    void pickByKeyboard(GridControl* grid, void (TilePalette::*click)());
    void drawTile(QPainter& painter, int id, const QRect& rect, bool current, bool blackWhenNone);
    void TextureDrawGridDrawCell(QPainter& painter, int col, int row, const QRect& rect,
                                 GridCellState state);
    void SortedTextureGridDrawCell(QPainter& painter, int col, int row, const QRect& rect,
                                   GridCellState state);
    GridControl* visibleGrid() const;
    // Checks the menu entry of the list in use (none when it has no entry).
    void markListInUse();

    QLineEdit* edFindID = nullptr;
    QPushButton* btnFind = nullptr;
    QToolButton* btnCustomTextures = nullptr;
    QCheckBox* cbSortet = nullptr;
    QStackedWidget* grids_ = nullptr;
    GridControl* TextureDrawGrid = nullptr;
    GridControl* SortedTextureGrid = nullptr;
    QMenu* pmCustomTextures = nullptr;
    QActionGroup* listGroup_ = nullptr;

    QString listInUse_;
    std::optional<int> pickedTileId_;
    std::optional<int> toldTileId_;
    bool showIds_ = true;
    QComboBox* drawingModes_ = nullptr;
    std::function<const TileArt*()> artSource_;
    std::function<void()> updateStatusLine_;
    Picture work_;
};
