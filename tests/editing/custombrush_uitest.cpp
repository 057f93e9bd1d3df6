#include "editing/gccustombrush.h"
#include "editing/mapeditcontroller.h"
#include "editing/toolsettings.h"
#include "editor/gcmapeditform.h"
#include "gamefiles/textfile.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/editorsandbox.h"
#include "tests/support/mapvariants.h"
#include "tests/support/scripteddialogs.h"
#include "ui/gridcontrol.h"
#include "ui/modalrun.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace
{

const QColor kGreen(0, 128, 0);
const QColor kRed(255, 0, 0);

template <typename W> W* child(QWidget& parent, const char* name)
{
    W* widget = parent.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

QColor background(QWidget& parent, const char* name)
{
    return child<QLineEdit>(parent, name)->palette().color(QPalette::Base);
}

// Whether a field's text stands out from its background as well as normal
// text must (a contrast ratio of at least 4.5 : 1 in relative luminance).
bool readable(QWidget& parent, const char* name)
{
    const QPalette palette = child<QLineEdit>(parent, name)->palette();
    auto luminance = [](const QColor& c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double a = luminance(palette.color(QPalette::Base));
    const double b = luminance(palette.color(QPalette::Text));
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05) >= 4.5;
}

// Presses the left button on a grid cell, scrolling it into view first.
void clickCell(GridControl* grid, int col, int row)
{
    grid->ensureCellVisible(col, row);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(col, row).center());
}

// Presses "Edit" and plays the user's part in the brush dialog it opens:
// `fill` acts on the shown dialog, whose own buttons close it.
void editBrushes(QWidget& form, const std::function<void(GCCustomBrush&)>& fill)
{
    bool opened = false;
    ModalRunner previous = installModalRunner([&](QDialog& dialog) {
        auto* brushes = qobject_cast<GCCustomBrush*>(&dialog);
        EXPECT_NE(brushes, nullptr);
        opened = true;
        dialog.show();
        if (brushes)
            fill(*brushes);
        return dialog.result();
    });
    QTest::mouseClick(child<QToolButton>(form, "SpeedButton6"), Qt::LeftButton);
    QCoreApplication::processEvents(); // "Edit" opens the dialog once the click has returned
    installModalRunner(std::move(previous));
    EXPECT_TRUE(opened);
}

// The picker row of `id` (row 0 is "NODRAW"), or -1.
int pickerRow(GridControl* picker, const QString& hex)
{
    for (int row = 0; row < picker->rowCount(); ++row)
        if (picker->cellText(0, row) == hex)
            return row;
    return -1;
}

class CustomBrushWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tmp.copyShipped("textures/tileids.lst");
        fs::create_directories(tmp.programDir() / "brushes");
    }

    // A dialog made as "Edit" makes it, before a map is loaded.
    std::unique_ptr<GCCustomBrush> dialog()
    {
        auto d = std::make_unique<GCCustomBrush>(nullptr);
        d->show();
        return d;
    }

    std::vector<int> patternCells(const GCCustomBrush& d)
    {
        const BrushPattern p = d.pattern();
        std::vector<int> cells;
        for (int r = 0; r < p.rows; ++r)
            for (int c = 0; c < p.columns; ++c)
                cells.push_back(p.cell(c, r));
        return cells;
    }

    EditorSandbox tmp;
    ScriptedDialogs::Scope dialogs;
};

constexpr int N = BrushPattern::NoDraw;

TEST_F(CustomBrushWindow, DialogStartsEmptyAndDrawsWithThePicker)
{
    auto d = dialog();
    EXPECT_EQ(d->windowTitle(), "Custom Brushes");
    EXPECT_EQ(background(*d, "edBrushName"), kRed);
    EXPECT_TRUE(readable(*d, "edBrushName"));
    for (const char* size : {"edRows", "edCols"}) {
        EXPECT_EQ(child<QLineEdit>(*d, size)->text(), "5") << size;
        EXPECT_TRUE(child<QLineEdit>(*d, size)->isReadOnly()) << size;
    }
    EXPECT_EQ(child<QSpinBox>(*d, "udCols")->value(), 5);
    EXPECT_TRUE(child<QCheckBox>(*d, "cbShowID")->isChecked());
    EXPECT_TRUE(child<QPushButton>(*d, "BitBtn1")->isDefault());
    EXPECT_EQ(child<QPushButton>(*d, "BitBtn1")->text(), "&OK");
    EXPECT_EQ(child<QLineEdit>(*d, "edFindID")->accessibleName(), "Tile ID");
    EXPECT_EQ(d->currentTile(), N);
    EXPECT_EQ(patternCells(*d), std::vector<int>(25, N));

    auto* picker = child<GridControl>(*d, "smallDrawGrid");
    const auto listed = readTextLines(tmp.programDir() / "textures" / "tileids.lst");
    EXPECT_EQ(picker->rowCount(), 1 + static_cast<int>(listed.size()));
    EXPECT_EQ(picker->cellText(0, 0), "NODRAW");
    EXPECT_EQ(picker->cellText(0, 1), "0003");

    // Find takes hex without prefix and scrolls the row to the top.
    const int row1DB = pickerRow(picker, "01DB");
    ASSERT_GT(row1DB, 0);
    child<QLineEdit>(*d, "edFindID")->setText("1db");
    QTest::mouseClick(child<QPushButton>(*d, "btnFind"), Qt::LeftButton);
    EXPECT_EQ(d->currentTile(), 0x1DB);
    EXPECT_EQ(picker->topRow(), std::min(row1DB, picker->maxTopRow()));
    child<QLineEdit>(*d, "edFindID")->setText("zz");
    QTest::mouseClick(child<QPushButton>(*d, "btnFind"), Qt::LeftButton);
    EXPECT_EQ(dialogs->errors, QStringList{"''$zz'' is not a valid integer value"});
    EXPECT_EQ(d->currentTile(), 0x1DB);

    auto* pattern = child<GridControl>(*d, "BrushGrid");
    clickCell(pattern, 1, 1);
    clickCell(picker, 0, pickerRow(picker, "01D4"));
    EXPECT_EQ(d->currentTile(), 0x1D4);
    clickCell(pattern, 2, 0);
    // The "NODRAW" row clears a cell again.
    clickCell(picker, 0, 0);
    EXPECT_EQ(d->currentTile(), N);
    clickCell(pattern, 1, 1);
    clickCell(picker, 0, row1DB);
    clickCell(pattern, 0, 4);

    const BrushPattern p = d->pattern();
    EXPECT_EQ(p.cell(1, 1), N);
    EXPECT_EQ(p.cell(2, 0), 0x1D4);
    EXPECT_EQ(p.cell(0, 4), 0x1DB);

    // Fewer rows leave the lower cells out of the brush.
    child<QSpinBox>(*d, "udRows")->stepDown();
    EXPECT_EQ(child<QLineEdit>(*d, "edRows")->text(), "4");
    EXPECT_EQ(pattern->rowCount(), 4);
    EXPECT_EQ(brushLinesFromPattern(d->pattern()), std::vector<std::string>{"2,0,$01D4"});
}

// The picker keeps what it read before a bad line of the texture list, as
// the group editor's strip does; the bad line is reported once.
TEST_F(CustomBrushWindow, PickerKeepsTheTilesBeforeABadListLine)
{
    tmp.writeText("prog/textures/tileids.lst",
                  "textureid=$0003\r\ntextureid=$01DB\r\ntextureid=zz\r\ntextureid=$0005\r\n");
    auto d = dialog();
    EXPECT_EQ(dialogs->errors, QStringList{"''zz'' is not a valid integer value"});
    auto* picker = child<GridControl>(*d, "smallDrawGrid");
    EXPECT_EQ(picker->rowCount(), 5);
    const QStringList rows = {"NODRAW", "0003", "01DB", "", ""};
    for (int row = 0; row < rows.size(); ++row)
        EXPECT_EQ(picker->cellText(0, row), rows[row]) << row;
    clickCell(picker, 0, 2);
    EXPECT_EQ(d->currentTile(), 0x1DB);
}

// The "NODRAW" row shows the no-draw picture, with its "nodraw" label while
// ids are shown.
TEST_F(CustomBrushWindow, PickerShowsTheNoDrawPictureAndItsLabel)
{
    auto d = dialog();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    auto* picker = child<GridControl>(*d, "smallDrawGrid");
    picker->setCurrentCell(0, 1); // no current-cell frame over the row
    auto pixels = [&](const std::function<bool(QRgb)>& counted) {
        const QImage shot = picker->viewport()->grab().toImage();
        const QRect cell = picker->cellRect(0, 0);
        int n = 0;
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                n += counted(shot.pixel(x, y)) ? 1 : 0;
        return n;
    };
    auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; };
    auto text = [](QRgb p) { return qRed(p) < 100 && qGray(p) < 100; };
    EXPECT_GT(pixels(red), 44);
    EXPECT_GT(pixels(text), 0);
    QTest::keyClick(child<QCheckBox>(*d, "cbShowID"), Qt::Key_Space);
    EXPECT_GT(pixels(red), 44);
    EXPECT_EQ(pixels(text), 0);
}

TEST_F(CustomBrushWindow, DialogLoadsABrushAndSavesItUnderItsName)
{
    tmp.writeText("prog/brushes/ridge.brs", "0,0,$01DB\r\n2,1,$01D4\r\n");
    auto d = dialog();
    d->setBrushNames({"ridge"});
    auto* names = child<QComboBox>(*d, "cbCustomBrushes");
    EXPECT_TRUE(names->currentText().isEmpty());
    EXPECT_EQ(patternCells(*d), std::vector<int>(25, N));

    names->setCurrentIndex(0);
    EXPECT_EQ(child<QLineEdit>(*d, "edBrushName")->text(), "ridge");
    EXPECT_EQ(background(*d, "edBrushName"), kGreen);
    EXPECT_TRUE(readable(*d, "edBrushName"));
    EXPECT_EQ(patternCells(*d), (std::vector<int>{0x1DB, N, N, N, N, 0x1D4}));
    EXPECT_EQ(child<QSpinBox>(*d, "udRows")->value(), 2);
    EXPECT_EQ(child<QSpinBox>(*d, "udCols")->value(), 3);
    EXPECT_EQ(child<QLineEdit>(*d, "edRows")->text(), "2");
    EXPECT_EQ(child<QLineEdit>(*d, "edCols")->text(), "3");

    // Typing a name that has no file is no error: the pattern is empty.
    names->lineEdit()->clear();
    QTest::keyClicks(names->lineEdit(), "ri/x");
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
    EXPECT_EQ(child<QLineEdit>(*d, "edBrushName")->text(), "ri/x");
    EXPECT_EQ(patternCells(*d), std::vector<int>{N});
    EXPECT_EQ(child<QSpinBox>(*d, "udRows")->value(), 1);

    // Saved under the name in the field, replacing the file; no question asked.
    child<QLineEdit>(*d, "edBrushName")->setText("ridge");
    child<QSpinBox>(*d, "udCols")->setValue(2);
    d->findChild<GridControl*>("BrushGrid")->setCellText(1, 0, "$0003");
    QTest::mouseClick(child<QPushButton>(*d, "BitBtn1"), Qt::LeftButton);
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(tmp.readText("prog/brushes/ridge.brs"), "1,0,$0003\r\n");
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

TEST_F(CustomBrushWindow, OkWithoutANameAsksAndSavesNothingOnAnEmptyAnswer)
{
    struct Case {
        QString answer; // null: cancelled
        QString error;
    };
    const Case cases[] = {
        {QString(), {}},
        {QStringLiteral(""), {}},
        {QStringLiteral(".."), QStringLiteral("The name \"..\" is not a valid file name.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.toStdString());
        dialogs->errors.clear();
        auto d = dialog();
        dialogs->inputs.push_back(c.answer);
        QTest::mouseClick(child<QPushButton>(*d, "BitBtn1"), Qt::LeftButton);
        EXPECT_EQ(d->result(), QDialog::Accepted);
        EXPECT_TRUE(dialogs->inputs.empty());
        EXPECT_EQ(dialogs->errors, c.error.isEmpty() ? QStringList{} : QStringList{c.error});
        EXPECT_TRUE(fs::is_empty(tmp.programDir() / "brushes"));
        std::set<std::string> left;
        for (const auto& entry : fs::directory_iterator(tmp.programDir()))
            left.insert(entry.path().filename().string());
        EXPECT_EQ(left, (std::set<std::string>{"brushes", "textures"}));
    }
}

// "Edit" draws and saves a brush, the tool bar lists it, and the "Brush"
// tool stamps it onto a loaded map.
TEST_F(CustomBrushWindow, BrushDrawnInTheDialogIsStampedOnTheMap)
{
    writeGameDirectory(tmp / "game");
    const fs::path map = writeMap(tmp / "map4.mul", variantNamed("Tokuno"));
    GCMapEditForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.findChild<QLineEdit*>("MapEdit")->setText(QString::fromStdString(map.string()));
    form.findChild<QLineEdit*>("UOPathEdit")
        ->setText(QString::fromStdString((tmp / "game").string()));
    form.findChild<QPushButton*>("btnLoad")->click();
    QCoreApplication::processEvents(); // "Load" runs once the click has returned
    ASSERT_TRUE(form.hasCellAccess());
    auto* names = child<QComboBox>(form, "cbCustomBrushes");
    EXPECT_EQ(names->count(), 0);

    editBrushes(form, [&](GCCustomBrush& d) {
        auto* picker = child<GridControl>(d, "smallDrawGrid");
        auto* pattern = child<GridControl>(d, "BrushGrid");
        clickCell(picker, 0, pickerRow(picker, "01DB"));
        clickCell(pattern, 0, 0);
        clickCell(picker, 0, pickerRow(picker, "01D4"));
        clickCell(pattern, 2, 1);
        dialogs->inputs.push_back("ridge");
        QTest::mouseClick(child<QPushButton>(d, "BitBtn1"), Qt::LeftButton);
    });
    EXPECT_EQ(tmp.readText("prog/brushes/ridge.brs"), "0,0,$01DB\r\n2,1,$01D4\r\n");
    ASSERT_EQ(names->count(), 1);
    EXPECT_EQ(names->itemText(0), "ridge");
    EXPECT_TRUE(form.toolSettings()->currentBrush().empty());

    // Chosen from the list with the keyboard, as a user would.
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);
    EXPECT_EQ(names->currentText(), "ridge");
    EXPECT_EQ(form.toolSettings()->currentBrush(),
              (std::vector<std::string>{"0,0,$01DB", "2,1,$01D4"}));

    QTest::mouseClick(child<QToolButton>(form, "btnCustomBrush"), Qt::LeftButton);
    GridControl* grid = form.mainDrawGrid();
    const int x = grid->leftColumn() + 1;
    const int y = grid->topRow() + 1;
    MapImage& image = form.gameFiles()->map;
    std::vector<MapCell> before;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            before.push_back(*image.ReadCell(x + c, y + r));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->cellRect(x, y).center());
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            MapCell expected = before[static_cast<std::size_t>(r * 3 + c)];
            if (c == 0 && r == 0)
                expected.tileId = 0x1DB;
            if (c == 2 && r == 1)
                expected.tileId = 0x1D4;
            EXPECT_EQ(*image.ReadCell(x + c, y + r), expected) << c << "," << r;
        }

    // Another OK of the dialog builds the list anew: no name is chosen, and
    // the brush in use keeps its lines.
    tmp.writeText("prog/brushes/other.brs", "");
    editBrushes(form, [](GCCustomBrush& d) {
        QTest::mouseClick(child<QPushButton>(d, "BitBtn1"), Qt::LeftButton); // input cancelled
    });
    EXPECT_EQ(names->count(), 2);
    EXPECT_TRUE(names->currentText().isEmpty());
    EXPECT_EQ(form.toolSettings()->currentBrush().size(), 2u);
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();
}

TEST_F(CustomBrushWindow, TypedNamesLoadQuietlyAndAVanishedFileIsReported)
{
    tmp.writeText("prog/brushes/ridge.brs", "0,0,$01DB\r\n");
    GCMapEditForm form;
    form.show();
    auto* names = child<QComboBox>(form, "cbCustomBrushes");
    ASSERT_EQ(names->count(), 1);
    const ToolSettings& editing = *form.toolSettings();

    // Inline completion may fill in a name while it is typed, as it would for a user.
    QTest::keyClicks(names->lineEdit(), "zz");
    EXPECT_TRUE(editing.currentBrush().empty());
    names->lineEdit()->clear();
    QTest::keyClicks(names->lineEdit(), "ridge");
    EXPECT_EQ(names->currentText(), "ridge");
    EXPECT_EQ(editing.currentBrush(), std::vector<std::string>{"0,0,$01DB"});
    QTest::keyClick(names->lineEdit(), Qt::Key_End);
    QTest::keyClicks(names->lineEdit(), "x");
    EXPECT_TRUE(editing.currentBrush().empty());
    names->lineEdit()->clear();
    QTest::keyClicks(names->lineEdit(), "../ridge");
    EXPECT_TRUE(editing.currentBrush().empty());
    EXPECT_TRUE(dialogs->errors.isEmpty()) << dialogs->errors.join("\n").toStdString();

    // The list was made before the file went away: choosing it says so.
    names->setCurrentIndex(-1);
    fs::remove(tmp.programDir() / "brushes" / "ridge.brs");
    names->setFocus();
    QTest::keyClick(names, Qt::Key_Down);
    EXPECT_TRUE(editing.currentBrush().empty());
    ASSERT_EQ(dialogs->errors.size(), 1);
    EXPECT_TRUE(dialogs->errors[0].startsWith("Cannot open file"))
        << dialogs->errors[0].toStdString();
}

} // namespace
