#include "base/numbertext.h"
#include "editing/paintingtool.h"
#include "editing/toolmanager.h"
#include "editor/altitudecolors.h"
#include "editor/gcmapeditform.h"
#include "editor/tilepicturecache.h"
#include "gamefiles/fileio.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/editorsandbox.h"
#include "tests/support/filebytes.h"
#include "tests/support/mapvariants.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/sparsecontainer.h"
#include "tests/support/staticsfiles.h"
#include "tests/support/widgets.h"
#include "ui/gridcontrol.h"
#include "ui/radiogroup.h"
#include "ui/settings.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;

namespace
{

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The editor's own default texture list; without it start-up reports it.
        tmp.writeText("prog/textures/tileids.lst", "$0003\r\n$0004\r\n");
    }

    static QColor background(const GCMapEditForm& form, const char* edit)
    {
        return child<QLineEdit>(form, edit)->palette().color(QPalette::Base);
    }

    // A game directory with the sample pictures and radar colours.
    fs::path gameDir()
    {
        const fs::path dir = tmp / "game";
        if (!fs::exists(dir / "art.mul"))
            writeGameDirectory(dir);
        return dir;
    }

    // A generated Tokuno map (the smallest variant) at `name` below tmp.
    fs::path tokunoMap(const std::string& name = "maps/map4.mul")
    {
        return writeMap(tmp / name, variantNamed("Tokuno"));
    }

    void setPaths(GCMapEditForm& form, const fs::path& map, const fs::path& dir)
    {
        child<QLineEdit>(form, "MapEdit")->setText(q(map));
        child<QLineEdit>(form, "UOPathEdit")->setText(q(dir));
    }

    // Clicks "Load"; the load runs once the click has returned.
    void load(GCMapEditForm& form)
    {
        QTest::mouseClick(child<QPushButton>(form, "btnLoad"), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    std::unique_ptr<GCMapEditForm> loadedForm(const fs::path& map)
    {
        auto form = openForm();
        setPaths(*form, map, gameDir());
        load(*form);
        EXPECT_TRUE(form->mapLoaded());
        return form;
    }

    EditorSandbox tmp;
    ScriptedDialogs::Scope dialogs;
};

TEST_F(MainWindowTest, StartsWithoutStoredSettings)
{
    auto form = openForm();
    EXPECT_EQ(form->windowTitle(), "Orvane Glebecraft 1.4.1 (x64)");
    for (const char* edit : {"MapEdit", "UOPathEdit"}) {
        EXPECT_TRUE(child<QLineEdit>(*form, edit)->text().isEmpty()) << edit;
        EXPECT_EQ(background(*form, edit), kRed) << edit;
    }
    EXPECT_FALSE(form->mapPathValid());
    EXPECT_FALSE(form->gamePathValid());
    EXPECT_EQ(child<QGroupBox>(*form, "ZoomBox")->title(), " Zoom (50)");
    EXPECT_EQ(form->mainDrawGrid()->defaultColumnWidth(), 45);
    EXPECT_EQ(form->mainDrawGrid()->defaultRowHeight(), 45);
    EXPECT_EQ(form->mainDrawGrid()->columnCount(), 6144);
    EXPECT_EQ(form->mainDrawGrid()->rowCount(), 4096);
    EXPECT_EQ(form->mainDrawGrid()->gridLineWidth(), 0);
    EXPECT_FALSE(child<QPushButton>(*form, "btnSave")->isEnabled());
    EXPECT_EQ(child<QLabel>(*form, "MapInfo")->text(), "None");
    EXPECT_EQ(form->statusPanelText(0), "X=0 - Y=0 - Wrong filename");
    EXPECT_EQ(form->statusPanelText(1),
              "Selected mode: Only draw tile without set altitude - Drawing disabled");
    EXPECT_NE(dynamic_cast<PaintTool*>(form->toolManager()->activeTool()), nullptr);
    EXPECT_TRUE(child<QToolButton>(*form, "btnDefault")->isChecked());
    EXPECT_EQ(child<RadioGroup>(*form, "AltitudeRadioGroup")->itemIndex(), 3);
    EXPECT_EQ(child<RadioGroup>(*form, "ShowAltitudeRadioGroup")->itemIndex(), 1);
    EXPECT_EQ(child<RadioGroup>(*form, "GridBox")->itemIndex(), 1);
    EXPECT_EQ(child<QLineEdit>(*form, "ZValueEdit")->text(), "0");
    EXPECT_EQ(child<QLineEdit>(*form, "ZValueEdit")->maxLength(), 4);
    EXPECT_NE(form->palettePanel()->layout(), nullptr);
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
    // Reading never creates the store.
    EXPECT_FALSE(fs::exists(tmp / "settings.ini"));

    // Menu entries: the view toggles and every tool are enabled.
    struct Entry {
        const char* name;
        bool enabled;
        bool checked;
    };
    const Entry entries[] = {
        {"eXit1", true, false},           {"ShowTextureID1", true, true},
        {"coloredAltitude", true, false}, {"ShowonlyColor1", true, false},
        {"ShowAltitude1", true, true},    {"PatchMap", true, false},
        {"PatchEditor", true, false},     {"DiffPatch", true, false},
        {"EnlargeMap", true, false},      {"MapCopy", true, false},
        {"Options1", true, false},        {"About1", true, false},
    };
    for (const Entry& e : entries) {
        const QAction* a = child<QAction>(*form, e.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->isEnabled(), e.enabled) << e.name;
        EXPECT_EQ(a->isChecked(), e.checked) << e.name;
    }
    EXPECT_EQ(child<QAction>(*form, "TlUndo")->text(), "Undo          CTRL+Z");
}

TEST_F(MainWindowTest, MapPathCheckColoursAndRecognisesVariant)
{
    enum class Kind { None, Plain, Container, Damaged };
    struct Case {
        const char* file;
        Kind kind;
        std::uint64_t size; // of the map
        bool valid;
        const char* variant;
        const char* sizeText;
    };
    const std::uint64_t ilshenar = variantNamed("Ilshenar").fileSize;
    const std::uint64_t withBlock = variantNamed("Mondains Legacy").fileSize + kBlockBytes;
    const Case cases[] = {
        // Containers, x layers and maps with the clients' extra block.
        {"f/map0LegacyMUL.uop", Kind::Container, withBlock, true, "Mondains Legacy", "7168x4096"},
        {"g/map0.mul", Kind::Plain, withBlock, true, "Mondains Legacy", "7168x4096"},
        {"h/map2x.mul", Kind::Plain, ilshenar, true, "Ilshenar", "2304x1600"},
        {"i/MAP2XLEGACYMUL.UOP", Kind::Container, ilshenar, true, "Ilshenar", "2304x1600"},
        {"j/map2xLegacyMUL.uop", Kind::Damaged, 0, true, "None", "None"},
        {"k/map2.mul.uop", Kind::Container, ilshenar, false, "None", "None"},
        {"c/map1.mul", Kind::Plain, 77070336, true, "None", "None"},
        {"d/map6.mul", Kind::Plain, ilshenar, false, "None", "None"},
        {"e/map2.mul", Kind::None, 0, false, "None", "None"},
        {"a/map2.mul", Kind::Plain, ilshenar, true, "Ilshenar", "2304x1600"},
        {"b/MAP2.MUL", Kind::Plain, ilshenar, true, "Ilshenar", "2304x1600"},
    };
    auto form = openForm();
    for (const Case& c : cases) {
        const fs::path file = tmp / c.file;
        // "map2.mul.uop" gives no number; its container holds map 2.
        const int number = mapNumberOfName(utf8Name(file.filename())).value_or(2);
        if (c.kind == Kind::Plain)
            writeSparseMap(file, c.size);
        else if (c.kind == Kind::Container)
            writeSparseContainer(file, c.size, number);
        else if (c.kind == Kind::Damaged)
            tmp.writeText(c.file, "MYP");
        child<QLineEdit>(*form, "MapEdit")->setText(q(file));
        EXPECT_EQ(form->mapPathValid(), c.valid) << c.file;
        EXPECT_EQ(background(*form, "MapEdit"), c.valid ? kGreen : kRed) << c.file;
        EXPECT_EQ(child<QLabel>(*form, "MapInfo")->text(), c.variant) << c.file;
        EXPECT_EQ(child<QLabel>(*form, "MapSize")->text(), c.sizeText) << c.file;
    }
    // The grid took the size of the last recognised map and kept it since.
    EXPECT_EQ(form->mainDrawGrid()->columnCount(), 2304);
    EXPECT_EQ(form->mainDrawGrid()->rowCount(), 1600);
    EXPECT_FALSE(form->mapLoaded());
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

TEST_F(MainWindowTest, GameDirectoryCheckAndRadarColours)
{
    auto form = openForm();
    const fs::path dir = gameDir();
    fs::rename(dir / "radarcol.mul", tmp / "radarcol.mul");
    child<QLineEdit>(*form, "UOPathEdit")->setText(q(dir));
    EXPECT_TRUE(form->gamePathValid());
    EXPECT_EQ(background(*form, "UOPathEdit"), kGreen);
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].startsWith("Cannot open file"))
        << dialogs->errors[0].toStdString();
    EXPECT_TRUE(dialogs->errors[0].contains("radarcol.mul"));

    // With the radar file back, a valid directory loads the colours.
    fs::rename(tmp / "radarcol.mul", dir / "radarcol.mul");
    child<QLineEdit>(*form, "UOPathEdit")->setText(q(tmp.path()));
    EXPECT_EQ(background(*form, "UOPathEdit"), kRed);
    child<QLineEdit>(*form, "UOPathEdit")->setText(q(dir));
    EXPECT_EQ(dialogs->errors.size(), 1);
    const auto tiles = sampleTiles();
    EXPECT_EQ(form->radarColors()[tiles.front().id], tiles.front().radarColor);
}

TEST_F(MainWindowTest, LoadReadsMapAndStoresPaths)
{
    const fs::path map = tokunoMap();
    auto form = openForm();
    // An invalid directory: both texts are stored, nothing is read.
    setPaths(*form, map, tmp / "nowhere");
    load(*form);
    EXPECT_FALSE(form->mapLoaded());
    EXPECT_EQ(SettingsStore::read(setting::MapPath), q(map));
    EXPECT_EQ(SettingsStore::read(setting::GamePath), q(tmp / "nowhere"));
    EXPECT_FALSE(child<QPushButton>(*form, "btnSave")->isEnabled());

    child<QLineEdit>(*form, "UOPathEdit")->setText(q(gameDir()));
    load(*form);
    ASSERT_TRUE(form->mapLoaded());
    EXPECT_TRUE(form->hasCellAccess());
    EXPECT_TRUE(child<QPushButton>(*form, "btnSave")->isEnabled());
    EXPECT_EQ(child<QLabel>(*form, "MapInfo")->text(), "Tokuno");
    EXPECT_EQ(form->mainDrawGrid()->columnCount(), 1448);
    const MapCell origin = sampleTerrainCell(0, 0);
    EXPECT_EQ(form->gameFiles()->map.ReadCell(0, 0), origin);
    EXPECT_EQ(form->statusPanelText(0).toStdString(),
              "X=0 - Y=0 - Altitude=" + std::to_string(origin.altitude) +
                  " - Tile=" + IntToSpacedHex(origin.tileId, 2));
    EXPECT_FALSE(form->mapModified());
}

TEST_F(MainWindowTest, SaveWritesLoadedFileAndShowsItsCaption)
{
    const fs::path map = tokunoMap();
    auto form = loadedForm(map);
    auto* save = child<QPushButton>(*form, "btnSave");
    auto* loadButton = child<QPushButton>(*form, "btnLoad");

    // After a load, a new path is only for the next load: labels, grid and
    // "Save" stay with the loaded file.
    const fs::path other = writeSparseMap(tmp / "other/map2.mul", 11289600);
    child<QLineEdit>(*form, "MapEdit")->setText(q(other));
    EXPECT_EQ(child<QLabel>(*form, "MapInfo")->text(), "Tokuno");
    EXPECT_EQ(form->mainDrawGrid()->columnCount(), 1448);

    ASSERT_TRUE(form->gameFiles()->map.WriteCell(3, 9, MapCell{0x1234, -10}));
    EXPECT_TRUE(form->mapModified());

    QString captionDuring;
    bool loadEnabledDuring = true;
    QTimer::singleShot(0, [&] {
        captionDuring = save->text();
        loadEnabledDuring = loadButton->isEnabled() || save->isEnabled();
    });
    save->click();
    EXPECT_EQ(captionDuring, "Saving ...");
    EXPECT_FALSE(loadEnabledDuring);
    EXPECT_EQ(save->text(), "&Save");
    EXPECT_TRUE(save->isEnabled() && loadButton->isEnabled());
    EXPECT_FALSE(form->mapModified());

    const auto bytes = readWholeFile(map);
    const auto at = CellOffset(3, 9, 181);
    EXPECT_EQ(bytes[at], 0x34);
    EXPECT_EQ(bytes[at + 1], 0x12);
    EXPECT_EQ(bytes[at + 2], 0xF6);
    EXPECT_EQ(bytes.size(), variantNamed("Tokuno").fileSize);
    EXPECT_EQ(fs::file_size(other), 11289600u); // untouched, still sparse zeros
    EXPECT_EQ(readWholeFile(other)[4], 0);
}

TEST_F(MainWindowTest, FailedSaveReportsAndRestoresButtons)
{
    const fs::path map = tokunoMap();
    auto form = loadedForm(map);
    form->gameFiles()->map.WriteCell(0, 0, MapCell{1, 1});
    // A folder in the file's place cannot be replaced by the new content.
    fs::remove(map);
    fs::create_directories(map / "blocker");
    QTest::mouseClick(child<QPushButton>(*form, "btnSave"), Qt::LeftButton);
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_EQ(child<QPushButton>(*form, "btnSave")->text(), "&Save");
    EXPECT_TRUE(child<QPushButton>(*form, "btnSave")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(*form, "btnLoad")->isEnabled());
    EXPECT_TRUE(form->mapModified());
    EXPECT_TRUE(fs::is_directory(map / "blocker"));
}

TEST_F(MainWindowTest, UnrecognisedMapLoadsWithoutCellAccessAndSavesUnchanged)
{
    std::vector<std::uint8_t> odd(1000);
    for (std::size_t i = 0; i < odd.size(); ++i)
        odd[i] = static_cast<std::uint8_t>(i * 7);
    const fs::path map = tmp.write("odd/map0.mul", odd);
    auto form = loadedForm(map);
    EXPECT_FALSE(form->hasCellAccess());
    EXPECT_EQ(child<QLabel>(*form, "MapInfo")->text(), "None");
    EXPECT_EQ(form->mainDrawGrid()->columnCount(), 6144);
    EXPECT_EQ(form->statusPanelText(0), "X=0 - Y=0 - Wrong filename");
    QTest::mouseClick(child<QPushButton>(*form, "btnSave"), Qt::LeftButton);
    EXPECT_TRUE(dialogs->errors.isEmpty());
    EXPECT_EQ(readWholeFile(map), odd);
}

TEST_F(MainWindowTest, UnsavedChangesAreAskedAboutBeforeLoadAndClose)
{
    struct Case {
        Dialogs::Answer answer;
        bool proceeds; // the load or the close goes on
        bool saved;    // the change reached the file
    };
    const Case cases[] = {
        {Dialogs::Answer::Yes, true, true},
        {Dialogs::Answer::No, true, false},
        {Dialogs::Answer::Cancel, false, false},
    };
    const MapCell changed{0x0AAA, 42};
    for (const Case& c : cases) {
        for (const bool closing : {false, true}) {
            const fs::path map = tokunoMap("q/map4.mul");
            auto form = loadedForm(map);
            // Nothing is asked while there is nothing to lose.
            load(*form);
            EXPECT_TRUE(dialogs->questions.isEmpty());

            form->gameFiles()->map.WriteCell(5, 5, changed);
            dialogs->answers = {c.answer};
            bool proceeded = false;
            if (closing) {
                proceeded = form->close();
            } else {
                load(*form);
                proceeded =
                    form->gameFiles()->map.ReadCell(5, 5) != changed || !form->mapModified();
            }
            ASSERT_EQ(dialogs->questions.size(), 1);
            EXPECT_EQ(dialogs->questions[0], "The map has unsaved changes. Save them?");
            EXPECT_EQ(proceeded, c.proceeds) << "closing " << closing;
            const auto bytes = readWholeFile(map);
            const auto at = CellOffset(5, 5, 181);
            EXPECT_EQ(bytes[at] == 0xAA && bytes[at + 2] == 42, c.saved) << "closing " << closing;
            if (!closing && c.proceeds) {
                EXPECT_EQ(form->gameFiles()->map.ReadCell(5, 5),
                          c.saved ? changed : sampleTerrainCell(5, 5));
            }
            dialogs->questions.clear();
            dialogs->answers = {Dialogs::Answer::No};
            form.reset();
            // A window freed with changes leaves their journal, as a crash
            // does; the next start would offer it.
            fs::remove_all(tmp.userDataDir());
        }
    }
}

TEST_F(MainWindowTest, CloseAndReopenRestoresViewSettings)
{
    {
        auto form = openForm();
        child<QLineEdit>(*form, "XJumpEdit")->setText("12");
        child<QLineEdit>(*form, "YJumpEdit")->setText("34");
        child<QLineEdit>(*form, "ZValueEdit")->setText("-5");
        QTest::mouseClick(child<QToolButton>(*form, "ZoomIn"), Qt::LeftButton);
        QTest::mouseClick(child<QToolButton>(*form, "ZoomIn"), Qt::LeftButton);
        child<RadioGroup>(*form, "AltitudeRadioGroup")->setItemIndex(1);
        child<RadioGroup>(*form, "ShowAltitudeRadioGroup")->setItemIndex(0);
        child<RadioGroup>(*form, "GridBox")->setItemIndex(0);
        EXPECT_TRUE(form->close());
    }
    QSettings ini(q(tmp / "settings.ini"), QSettings::IniFormat);
    EXPECT_EQ(ini.value("ZoomLevel").toString(), "55");
    EXPECT_EQ(ini.value("CoordZ").toString(), "-5");

    auto form = openForm();
    EXPECT_EQ(child<QLineEdit>(*form, "XJumpEdit")->text(), "12");
    EXPECT_EQ(child<QLineEdit>(*form, "YJumpEdit")->text(), "34");
    EXPECT_EQ(child<QLineEdit>(*form, "ZValueEdit")->text(), "-5");
    EXPECT_EQ(child<QGroupBox>(*form, "ZoomBox")->title(), " Zoom (55)");
    EXPECT_EQ(form->mainDrawGrid()->defaultRowHeight(), 55);
    EXPECT_EQ(child<RadioGroup>(*form, "AltitudeRadioGroup")->itemIndex(), 1);
    EXPECT_EQ(child<RadioGroup>(*form, "ShowAltitudeRadioGroup")->itemIndex(), 0);
    EXPECT_EQ(form->mainDrawGrid()->gridLineWidth(), 1);
    EXPECT_EQ(form->statusPanelText(1),
              "Selected mode: Subtract -5 from current altitude - Drawing disabled");
}

TEST_F(MainWindowTest, StoredZoomLevelIsReadAsNumberAndLimited)
{
    struct Case {
        const char* stored;
        int level;
        bool error;
    };
    const Case cases[] = {
        {"$14", 20, false}, {"300", 100, false}, {"0", 5, false}, {"abc", 50, true}};
    tmp.copyShipped("tilelist.xml");
    for (const Case& c : cases) {
        SettingsStore::write(setting::CoordX, "7");
        SettingsStore::write(setting::ZoomLevel, c.stored);
        SettingsStore::write(setting::Grid, "0");
        dialogs->errors.clear();
        auto form = openForm();
        EXPECT_EQ(form->zoomLevel(), c.level) << c.stored;
        EXPECT_EQ(child<QLineEdit>(*form, "XJumpEdit")->text(), "7");
        if (c.error) {
            // Only the bad value keeps its default: the grid choice after it
            // is applied, and the later start-up steps still ran. Creation and
            // first show each read the settings, so each reports it.
            EXPECT_EQ(dialogs->errors, QStringList(2, "''abc'' is not a valid integer value"));
            EXPECT_EQ(form->mainDrawGrid()->gridLineWidth(), 1);
            EXPECT_EQ(form->mainDrawGrid()->defaultRowHeight(), 45);
            EXPECT_GT(child<QComboBox>(*form, "SelectDrawingModeComboBox")->count(), 3);
            EXPECT_EQ(child<QComboBox>(*form, "SelectDrawingModeComboBox")->currentIndex(), 0);
        } else {
            EXPECT_TRUE(dialogs->errors.isEmpty()) << c.stored;
            EXPECT_EQ(form->mainDrawGrid()->defaultRowHeight(), c.level);
            EXPECT_EQ(form->mainDrawGrid()->gridLineWidth(), 1);
        }
        dialogs->answers = {Dialogs::Answer::No};
        form.reset();
        fs::remove(tmp / "settings.ini");
    }
}

TEST_F(MainWindowTest, ZoomStepsAndLimits)
{
    auto form = openForm();
    auto* in = child<QToolButton>(*form, "ZoomIn");
    auto* out = child<QToolButton>(*form, "ZoomOut");
    auto* box = child<QGroupBox>(*form, "ZoomBox");
    auto click = [](QToolButton* b) { QTest::mouseClick(b, Qt::LeftButton); };
    EXPECT_TRUE(in->isEnabled() && out->isEnabled());

    for (int i = 0; i < 8; ++i)
        click(out);
    EXPECT_EQ(form->zoomLevel(), 5);
    EXPECT_EQ(form->mainDrawGrid()->defaultColumnWidth(), 5);
    EXPECT_FALSE(out->isEnabled());
    out->setEnabled(true);
    click(out); // never below the smallest cells
    EXPECT_EQ(form->zoomLevel(), 5);

    for (int i = 0; i < 18; ++i)
        click(in);
    EXPECT_EQ(form->zoomLevel(), 95);
    EXPECT_TRUE(in->isEnabled());
    click(in);
    EXPECT_EQ(form->zoomLevel(), 100);
    EXPECT_EQ(box->title(), " Zoom (100)");
    EXPECT_FALSE(in->isEnabled());

    // "Default" leaves the buttons as they are.
    QTest::mouseClick(child<QPushButton>(*form, "TLZoomLevel"), Qt::LeftButton);
    EXPECT_EQ(form->mainDrawGrid()->defaultRowHeight(), 50);
    EXPECT_EQ(box->title(), " Zoom (50)");
    EXPECT_FALSE(in->isEnabled());
    click(out);
    EXPECT_EQ(form->zoomLevel(), 45);
    EXPECT_TRUE(in->isEnabled());
}

// Draws one cell of the map grid into a small picture on a grey background.
QImage drawCell(GCMapEditForm& form, int x, int y, bool current, int size = 45)
{
    QImage image(size + 10, size + 10, QImage::Format_RGB32);
    image.fill(QColor(100, 100, 100));
    QPainter painter(&image);
    GridCellState state;
    state.selected = current;
    form.MainDrawGridDrawCell(painter, x, y, QRect(5, 5, size, size), state);
    return image;
}

TEST_F(MainWindowTest, DrawsCellsByTheViewSwitches)
{
    auto form = openForm();
    // Before a load: white cells, nothing else.
    EXPECT_EQ(drawCell(*form, 0, 0, false).pixelColor(20, 20), Qt::white);

    form.reset();
    dialogs->errors.clear();
    form = loadedForm(tokunoMap());
    const MapCell cell = sampleTerrainCell(10, 20);
    Picture work;
    const QImage expected = decodeScaledPicture(form->gameFiles()->art, cell.tileId, 45, 45, work);
    const QImage plain = drawCell(*form, 10, 20, false);
    EXPECT_EQ(plain.copy(5, 5, 45, 45), expected);

    // The current cell gets a frame: red, or blue while a cave button is down.
    EXPECT_EQ(drawCell(*form, 10, 20, true).pixelColor(5, 30), QColor(255, 0, 0));
    child<QToolButton>(*form, "btnHoehle6")->click();
    EXPECT_EQ(drawCell(*form, 10, 20, true).pixelColor(49, 30), QColor(0, 0, 255));
    child<QToolButton>(*form, "btnDefault")->click();

    // "Show only Color" without altitudes: the cell is left as it was.
    child<QAction>(*form, "ShowonlyColor1")->trigger();
    EXPECT_EQ(drawCell(*form, 10, 20, false).pixelColor(30, 40), QColor(100, 100, 100));

    // With altitudes and colour bands the cell is filled with the band colour.
    child<RadioGroup>(*form, "ShowAltitudeRadioGroup")->setItemIndex(0);
    child<QAction>(*form, "coloredAltitude")->trigger();
    const Rgb band = altitudeBandColor(cell.altitude);
    const QImage coloured = drawCell(*form, 10, 20, false);
    EXPECT_EQ(coloured.pixelColor(45, 45), QColor(band.r, band.g, band.b));
    // The number box starts 1 pixel into the cell, on the band colour.
    EXPECT_EQ(coloured.pixelColor(6, 6), QColor(band.r, band.g, band.b));

    // Pictures again, altitude box on white at the top-left corner only.
    child<QAction>(*form, "ShowonlyColor1")->trigger();
    child<QAction>(*form, "coloredAltitude")->trigger();
    const QImage numbered = drawCell(*form, 10, 20, false);
    EXPECT_EQ(numbered.pixelColor(6, 6), Qt::white);
    EXPECT_EQ(numbered.pixelColor(48, 48), expected.pixelColor(43, 43));
}

TEST_F(MainWindowTest, StatusLineFollowsPointerClampedToMap)
{
    auto form = loadedForm(tokunoMap());
    GridControl* grid = form->mainDrawGrid();
    // A window width that leaves an empty strip right of the last column.
    for (int width = 900; width < 950; ++width) {
        form->resize(width, 700);
        QApplication::processEvents();
        if (grid->viewport()->width() % 45 > 2)
            break;
    }
    grid->setTopLeft(1440, 1440);
    QTest::mouseMove(grid->viewport(), grid->cellRect(1442, 1443).center());
    EXPECT_EQ(form->hoverCell(), QPoint(1442, 1443));
    const MapCell cell = sampleTerrainCell(1442, 1443);
    EXPECT_EQ(form->statusPanelText(0).toStdString(),
              "X=1442 - Y=1443 - Altitude=" + std::to_string(cell.altitude) +
                  " - Tile=" + IntToSpacedHex(cell.tileId, 2));

    // Beyond the last column and row: the pointer is on no cell, which counts as 0.
    const QPoint outside(grid->viewport()->width() - 1, grid->viewport()->height() - 1);
    ASSERT_FALSE(grid->cellAt(outside).isValid());
    QTest::mouseMove(grid->viewport(), outside);
    EXPECT_EQ(form->hoverCell(), QPoint(0, 0));

    // The two panels share the status bar's width, once it holds both texts,
    // beside the statics panel.
    form->resize(1200, 700);
    QApplication::processEvents();
    const int a = form->findChild<QLabel*>("StatusPanel0")->width();
    const int b = form->findChild<QLabel*>("StatusPanel1")->width();
    const int statics = form->findChild<QLabel*>("StatusPanel2")->width();
    EXPECT_LE(std::abs(a - b), 1);
    EXPECT_GE(a + b + statics, form->statusBar()->width() - 20);
}

TEST_F(MainWindowTest, StaticsShowInTheStatusLineAndAsMarksAndADamagedFileIsSaidOnce)
{
    // Block (0, 0) of the Tokuno map holds two statics in cell (1, 2).
    const auto [index, data] =
        staticsFiles(181, 181, {{{0, 0}, {{0x0CCA, 1, 2, 15, 0}, {0x0101, 1, 2, -3, 0}}}});
    tmp.write("game/staidx4.mul", index);
    tmp.write("game/statics4.mul", data);
    // Static 0C CA is red on the radar.
    Bytes radar = readFile(gameDir() / "radarcol.mul");
    radar.resize(65536);
    put16(radar, (16384 + 0x0CCA) * 2, 0x7C00);
    tmp.write("game/radarcol.mul", radar);
    auto form = loadedForm(tokunoMap());
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
    GridControl* grid = form->mainDrawGrid();
    grid->setTopLeft(0, 0);
    QTest::mouseMove(grid->viewport(), grid->cellRect(1, 2).center());
    EXPECT_EQ(form->statusPanelText(2), "Statics=2 - Top=0C CA - Z=15");
    QTest::mouseMove(grid->viewport(), grid->cellRect(2, 2).center());
    EXPECT_EQ(form->statusPanelText(2), "Statics=0");

    // The view option, off at first, marks the cell in its top static's
    // radar colour (inside the mark in the top right corner), and is kept.
    auto* showStatics = child<QAction>(*form, "ShowStatics1");
    EXPECT_FALSE(showStatics->isChecked());
    const QPoint insideMark(43, 11);
    const QColor unmarked = drawCell(*form, 1, 2, false).pixelColor(insideMark);
    showStatics->trigger();
    EXPECT_EQ(drawCell(*form, 1, 2, false).pixelColor(insideMark), QColor(248, 0, 0));
    EXPECT_NE(unmarked, QColor(248, 0, 0));
    EXPECT_EQ(drawCell(*form, 2, 2, false), [&] {
        showStatics->trigger();
        QImage without = drawCell(*form, 2, 2, false);
        showStatics->trigger();
        return without;
    }());

    // A data file shorter than the index says: the map loads, the box tells why once.
    tmp.write("game/statics4.mul", Bytes{0xCA, 0x0C, 1, 2});
    load(*form);
    EXPECT_TRUE(form->mapLoaded());
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_EQ(dialogs->errors.at(0).toStdString(),
              "The statics file \"" + (gameDir() / "statics4.mul").string() +
                  "\" is damaged: a block of the index lies beyond its end.");
    QTest::mouseMove(grid->viewport(), grid->cellRect(1, 2).center());
    EXPECT_EQ(form->statusPanelText(2), "Statics=0");
    EXPECT_TRUE(form->close());
    EXPECT_EQ(SettingsStore::read(setting::ShowStatics), "1");
}

} // namespace

TEST_F(MainWindowTest, EditMenuUndoesAndStatusLineFollowsTheDrawingMode)
{
    auto form = loadedForm(tokunoMap());
    child<QComboBox>(*form, "SelectDrawingModeComboBox")->setCurrentIndex(2);
    EXPECT_EQ(form->statusPanelText(1),
              "Selected mode: Only draw tile without set altitude - Drawing altitude only");

    const MapCell before = sampleTerrainCell(2, 3);
    const int z = before.altitude == 7 ? 8 : 7;
    child<RadioGroup>(*form, "AltitudeRadioGroup")->setItemIndex(2);
    child<QLineEdit>(*form, "ZValueEdit")->setText(QString::number(z));
    GridControl* grid = form->mainDrawGrid();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(2, 3).center());
    const MapCell painted{before.tileId, static_cast<std::int8_t>(z)};
    ASSERT_EQ(form->gameFiles()->map.ReadCell(2, 3), painted);

    QAction* undo = child<QAction>(*form, "TlUndo");
    EXPECT_TRUE(undo->isEnabled());
    undo->trigger();
    EXPECT_EQ(form->gameFiles()->map.ReadCell(2, 3), before);
}

TEST_F(MainWindowTest, ZUpDownStepsFromTheValueTheFieldShows)
{
    SettingsStore::write(setting::CoordZ, "5");
    auto form = openForm();
    auto* z = child<QLineEdit>(*form, "ZValueEdit");
    auto* upDown = child<QSpinBox>(*form, "XValueUpDown");
    ASSERT_EQ(z->text(), "5");
    upDown->stepUp();
    EXPECT_EQ(z->text(), "6");
    z->setText("0"); // as after a Z out of range
    upDown->stepDown();
    EXPECT_EQ(z->text(), "-1");
}
