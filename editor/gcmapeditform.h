#pragma once

#include "gamefiles/filestamp.h"
#include "gamefiles/gamefiles.h"
#include "gamefiles/radarcolors.h"
#include "tilesets/tilegroups.h"

#include <QMainWindow>
#include <QPoint>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DrawingModeList;
class GridControl;
class MapEditController;
class MapRecovery;
class QAction;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QPushButton;
class QSpinBox;
class QToolButton;
class RadioGroup;
class TilePalette;
class TilePictureCache;
struct GridCellState;

// The editor's main window: the map grid in the centre, the painting controls
// around it, the two path fields with "Load" and "Save", and the status line.
// It owns the loaded map and picture files and the radar colours.
class GCMapEditForm : public QMainWindow
{
    Q_OBJECT
public:
    // Builds every control and runs the creation sequence; the first show
    // restores the paths and checks them.
    explicit GCMapEditForm(QWidget* parent = nullptr);
    ~GCMapEditForm() override;

    // --- What other parts of the editor work on ---------------------------
    GridControl* mainDrawGrid() const { return MainDrawGrid; }
    // The right-hand panel; its layout is empty until the palette is put in.
    QWidget* palettePanel() const { return PalettePanel; }
    // True once a "Load" has read all five files.
    bool mapLoaded() const { return MapLoaded; }
    // The files of the last successful load; null before it.
    GameFiles* gameFiles() { return files_.get(); }
    const GameFiles* gameFiles() const { return files_.get(); }
    // True when cells can be read and written: a map is loaded and its
    // variant was recognised.
    bool hasCellAccess() const;
    // The map file the loaded image came from (and that "Save" writes).
    const std::filesystem::path& loadedMapPath() const { return loadedMapPath_; }
    // True when the loaded map holds changes that were not saved.
    bool mapModified() const { return modified_; }
    const RadarColors& radarColors() const { return radarColors_; }
    bool mapPathValid() const { return mapPathValid_; }
    bool gamePathValid() const { return gamePathValid_; }
    int zoomLevel() const { return zoomLevel_; }
    // The cell under the mouse pointer, clamped to the map.
    QPoint hoverCell() const { return HoverCell; }
    // Text of status panel 0 or 1.
    QString statusPanelText(int panel) const;
    // Index of the tool button that is down: 0 Paint, 1 Fill, 2-15 the cave
    // buttons 1-14, 16 Brush.
    int currentTool() const;
    // The tile id the status line shows for "Selected tile from list"; set
    // by the palette.
    void setStatusSelectedTile(std::function<int()> source) { selectedTileSource_ = std::move(source); }
    // The tile palette of the right-hand panel.
    TilePalette* tilePalette() const { return palette_; }
    // The group of drawing-mode entry `index` (3 and up); empty for the fixed modes.
    std::optional<TTileNamed> tileGroup(int index) const;

    // Rewrites both status panels from HoverCell and the painting settings.
    void UpdateStatusLine();
    // Draws one map cell into `rect` (see the map grid's drawing rules).
    void MainDrawGridDrawCell(QPainter& painter, int x, int y, const QRect& rect,
                              GridCellState state);
    // Repaints the whole map grid.
    void repaintMap();
    // The tile pictures and altitude boxes the map grid draws.
    TilePictureCache& pictureCache() { return *pictures_; }
    // Painting, undo, navigation and bookmarks of the map grid.
    MapEditController* mapEditing() const { return editing_; }

    // Moves the map view as the user would: writes x and y into the jump
    // fields and presses the jump button.
    void jumpTo(int x, int y);
    // Puts `path` in the map field and loads it as "Load" does, with its
    // questions: a map named on the command line, dropped on the window or
    // chosen among the recent maps.
    void openMap(const QString& path);

    // A file tool wrote these map files. When one is the loaded map, the map
    // is read again; unsaved changes are only given up when the user agrees.
    void mapFilesWritten(const std::vector<std::filesystem::path>& paths);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private slots:
    void MapEditChange();
    void UOPathEditChange();
    void TlLoadMapClick();
    void TlSelectDirClick();
    void btnLoadClick();
    void btnSaveClick();
    void eXit1Click();
    void ZoomInClick();
    void ZoomOutClick();
    void TLZoomLevelClick();
    void GridBoxClick();
    void ShowAltitudeRadioGroupClick();
    void coloredAltitudeClick();
    void ShowonlyColor1Click();
    void ShowAltitude1Click();
    void AltitudeRadioGroupClick();
    void Options1Click();
    // Map tools (tools/gcmapeditform_tools.cpp).
    void MapCopyClick();
    void EnlargeMapClick();
    void TlMapClick();
    void About1Click();
    void MainDrawGridMouseMove(const QPoint& pos);

private:
    // Layout (gcmapeditform_layout.cpp).
    void buildLayout();
    void buildMenu();
    QWidget* buildTopBar();
    QWidget* buildLeftPanel();
    QWidget* buildBottomPanel();
    QWidget* buildFilePanel();
    void buildStatusBar();

    // Life cycle (gcmapeditform.cpp).
    void FormCreate();
    void FormShow();
    // True when the window may close (unsaved changes saved or given up).
    bool FormCloseQuery();
    void FormClose();
    void ReadPathSettings();
    void ReadViewSettings();
    void WriteViewSettings();
    void DetectMapVariant();
    void LoadGameFiles();
    // Writes the image over the loaded map file. When that file was changed
    // on disk since it was loaded, asks first; false when the user declined
    // (nothing is written).
    bool SaveMap();
    // Reads the loaded map file again in place of the image in memory.
    void reloadMap();
    // Reports every cell write of the image to the grid and the status line.
    void watchMapCells();
    void LoadRadarColors();
    // Asks whether unsaved changes should be saved first and saves them on
    // Yes. False when the user cancels.
    bool settleUnsavedChanges();
    // Applies the variant's size to the grid and its texts to the labels.
    void showVariant(const std::optional<MapVariant>& variant);
    void setPathColour(QLineEdit* edit, bool valid);
    // Runs a handler that was started by the user; its error is shown and
    // the window goes on.
    void runHandler(const std::function<void()>& handler);

    // The "File" menu's commands and recent maps, dropped files and the
    // window's Ctrl+Z (gcmapeditform_file.cpp).
    void createFileCommands();
    // Lists the stored recent maps in the "File" menu.
    void fillRecentMaps();
    // A recent map that still exists is opened; a missing one is said and
    // taken off the list.
    void openRecentMap(const QString& path);
    // The map of the map field was loaded: it becomes the first recent map.
    void rememberLoadedMap();

    // Palette, drawing-mode list and texture list menu (gcmapeditform_palette.cpp).
    void createPalette();

    // "Create Diff patch" shows the diff patch window modally (gcmapeditform_diff.cpp).
    void createDiffCommand();
    void DiffPatchClick();

    // Steps of the start-up and closing that belong to the palette, tile
    // groups, texture lists, bookmarks, custom brushes and painting; each is
    // filled in where that part lives.
    void createBrushLineList();
    void loadTileGroups();
    void fillTextureListMenu();
    void loadTextureList();
    void readBookmarks();
    void fillCustomBrushes();
    void resetFillState();
    void seedRandom();
    void selectFirstDrawingMode();
    void repaintPalette();
    void writeBookmarks();
    void freeBrushAndUndo();
    // Draws the bookmark numbers of the cell (step after the altitude).
    void drawBookmarkMarks(QPainter& painter, int x, int y, const QRect& rect);
    // Painting, undo, grid keys, jumps and bookmarks (editing/).
    void createMapEditing();

    // The recovery journal (editing/gcmapeditform_recovery.cpp).
    void createRecovery();
    // Hands the new contents of cell (x, y) to the journal.
    void journalCell(int x, int y);
    // At start-up: offers the changes of a journal left by an earlier
    // session back; a journal whose changes cannot be put back is deleted
    // after the user was told why.
    void offerRecovery();

    // Point patches and the coordinates index (patches/gcmapeditform_patches.cpp).
    void createPatchCommands();
    // "Patch Map from file": applies a point patch file to the loaded map.
    void PatchMapClick();
    // "Patch Editor": shows the patch editor.
    void PatchEditorClick();
    // "List": the coordinates index, modal.
    void ListClick();

    // Custom brushes (editing/gcmapeditform_brushes.cpp). The drop-down lists
    // the brush files; choosing a name loads that brush for the "Brush" tool.
    void ListBrushes();
    // Replaces the brush in use by the lines of the brush file `name`.
    void LoadCurrentBrush(const QString& name);
    // The drop-down's text changed: a name of a brush file loads it, any
    // other text leaves no brush in use.
    void cbCustomBrushesChange(const QString& text);
    // "Edit": the brush dialog, modal; after OK the list is built again.
    void SpeedButton6Click();

    // Map grid (gcmapeditform_grid.cpp).
    void setupMapGrid();
    void applyZoom(int level);
    void updateZoomCaption();
    void drawAltitude(QPainter& painter, const QRect& rect, int altitude);
    // The first status panel's text: HoverCell and what it holds.
    QString hoverStatusText() const;
    // The first status panel's words for cell (x, y): what assistive tools
    // read as the map grid's value.
    QString cellStatusText(int x, int y) const;

    // --- Controls, named as the program names them ---------------------
    QToolButton* ExitButton = nullptr;
    QButtonGroup* toolGroup_ = nullptr;
    QToolButton* btnDefault = nullptr;
    QToolButton* btnRectFill = nullptr;
    std::array<QToolButton*, 14> btnHoehle{};
    QToolButton* btnCustomBrush = nullptr;
    QToolButton* TlMap = nullptr;
    QComboBox* cbCustomBrushes = nullptr;
    QToolButton* SpeedButton6 = nullptr;

    QGroupBox* BrushSizeBox = nullptr;
    QLineEdit* BrushSizeEdt = nullptr;
    QSpinBox* BrushSizeMover = nullptr;
    QCheckBox* cbAddRAl = nullptr;
    QLineEdit* edRauschen = nullptr;
    QSpinBox* udRValue = nullptr;
    QGroupBox* ZoomBox = nullptr;
    QToolButton* ZoomOut = nullptr;
    QToolButton* ZoomIn = nullptr;
    QPushButton* TLZoomLevel = nullptr;
    QLineEdit* XJumpEdit = nullptr;
    QLineEdit* YJumpEdit = nullptr;
    QToolButton* CoordGoBtn = nullptr;
    QPushButton* List = nullptr;
    RadioGroup* ShowAltitudeRadioGroup = nullptr;
    RadioGroup* GridBox = nullptr;

    GridControl* MainDrawGrid = nullptr;
    QWidget* PalettePanel = nullptr;

    RadioGroup* AltitudeRadioGroup = nullptr;
    QLineEdit* ZValueEdit = nullptr;
    QSpinBox* XValueUpDown = nullptr;
    QComboBox* SelectDrawingModeComboBox = nullptr;

    QLineEdit* MapEdit = nullptr;
    QToolButton* TlLoadMap = nullptr;
    QLineEdit* UOPathEdit = nullptr;
    QToolButton* TlSelectDir = nullptr;
    QPushButton* btnLoad = nullptr;
    QPushButton* btnSave = nullptr;
    QLabel* MapInfo = nullptr;
    QLabel* MapSize = nullptr;
    std::array<QLabel*, 2> statusPanels_{};

    QMenu* File1 = nullptr;
    QAction* OpenMap1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* recentSeparator_ = nullptr;
    QList<QAction*> recentMaps_;
    QAction* eXit1 = nullptr;
    QAction* TlUndo = nullptr;
    QAction* ShowTextureID1 = nullptr;
    QAction* coloredAltitude = nullptr;
    QAction* ShowonlyColor1 = nullptr;
    QAction* ShowAltitude1 = nullptr;
    QAction* PatchMap = nullptr;
    QAction* PatchEditor = nullptr;
    QAction* DiffPatch = nullptr;
    QAction* EnlargeMap = nullptr;
    QAction* MapCopy = nullptr;
    QAction* Options1 = nullptr;
    QAction* About1 = nullptr;

    // --- State -----------------------------------------------------------
    std::unique_ptr<GameFiles> files_;
    std::filesystem::path loadedMapPath_;
    // The loaded map file as it was read or last written by "Save".
    std::optional<FileStamp> loadedStamp_;
    bool MapLoaded = false;
    bool modified_ = false;
    bool mapPathValid_ = false;
    bool gamePathValid_ = false;
    bool firstChange_ = true;
    bool shownOnce_ = false;
    int zoomLevel_ = 50;
    bool showAltitude_ = false;
    QPoint HoverCell{0, 0};
    RadarColors radarColors_;
    std::unique_ptr<TilePictureCache> pictures_;
    std::function<int()> selectedTileSource_;
    TilePalette* palette_ = nullptr;
    std::shared_ptr<DrawingModeList> drawingModes_;
    MapEditController* editing_ = nullptr;
    MapRecovery* recovery_ = nullptr;
};
