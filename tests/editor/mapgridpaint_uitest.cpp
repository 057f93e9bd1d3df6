// A repaint of the map grid through the picture cache, all cells put
// together into one picture, must give exactly the picture of the plain
// rule: every cell decoded anew, drawn one by one and clipped to its
// rectangle.

#include "editing/mapeditcontroller.h"
#include "editor/gcmapeditform.h"
#include "editor/tilepicturecache.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/editorsandbox.h"
#include "tests/support/mapvariants.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/staticsfiles.h"
#include "ui/gridcontrol.h"
#include "ui/radiogroup.h"

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace fs = std::filesystem;

namespace
{

QString q(const fs::path& p)
{
    return QString::fromStdString(p.string());
}

bool onePlainColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

class MapGridPaint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tmp.writeText("prog/textures/tileids.lst", "$0003\r\n$0004\r\n");
        writeGameDirectory(tmp / "game");
        // Block (12, 25) holds three statics, two of them in cell (101, 201).
        const auto [index, data] = staticsFiles(
            181, 181,
            {{{12, 25}, {{0x0CCA, 5, 1, 15, 0}, {0x0101, 5, 1, -3, 0}, {0x0102, 7, 7, 0, 0}}}});
        tmp.write("game/staidx4.mul", index);
        tmp.write("game/statics4.mul", data);
        const fs::path map = writeMap(tmp / "map4.mul", variantNamed("Tokuno"));

        form = std::make_unique<GCMapEditForm>();
        form->show();
        form->findChild<QLineEdit*>("MapEdit")->setText(q(map));
        form->findChild<QLineEdit*>("UOPathEdit")->setText(q(tmp / "game"));
        form->findChild<QPushButton*>("btnLoad")->click();
        QCoreApplication::processEvents(); // the load runs after the click
        ASSERT_TRUE(form->hasCellAccess());
        grid = form->mainDrawGrid();
        // Tiles whose ids end alike side by side in view: grass, jungle,
        // flagstone and rock.
        const std::uint16_t alike[] = {0x0003, 0x0103, 0x0203, 0x0104};
        for (int x = 100; x < 112; ++x)
            form->document().cells()->WriteCell(x, 202, MapCell{alike[x % 4], 0});
        atOnce = grid->drawCellsCallback();
        ASSERT_TRUE(atOnce);
    }

    // The viewport as the grid paints it, with or without the shortcuts
    // (all cells at once without a clip each), the picture cache keeping its
    // pictures or decoding each anew.
    QImage render(bool fast, bool keepPictures)
    {
        form->pictureCache().setKeepPictures(keepPictures);
        grid->setCellsStayInside(fast);
        grid->setDrawCellsCallback(fast ? atOnce : nullptr);
        QImage image(grid->viewport()->size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        grid->viewport()->render(&image);
        return image;
    }

    void setChecked(const char* action, bool on)
    {
        form->findChild<QAction*>(action)->setChecked(on);
    }

    EditorSandbox tmp;
    ScriptedDialogs::Scope dialogs;
    std::unique_ptr<GCMapEditForm> form;
    GridControl* grid = nullptr;
    GridControl::DrawCellsFn atOnce;
};

TEST_F(MapGridPaint, CachedRepaintWithoutCellClipsMatchesThePlainRule)
{
    struct Case {
        int cellSize;
        bool altitude, number, coloured, onlyColour, gridLines, statics;
    };
    const Case cases[] = {
        {5, true, true, false, false, false, false}, // number boxes far larger than the cells
        {5, true, false, true, false, true, true},
        {10, true, true, true, true, false, false},
        {45, true, true, false, false, true, true},
        {45, false, true, false, true, false, false}, // only frame and bookmarks drawn
        {17, false, false, false, false, false, true},
        {40, false, false, false, true, true, true}, // statics marks on the bare grid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "cell size " << c.cellSize << " altitude " << c.altitude << " number "
                     << c.number << " coloured " << c.coloured << " only colour " << c.onlyColour
                     << " statics " << c.statics);
        form->findChild<RadioGroup*>("ShowAltitudeRadioGroup")->setItemIndex(c.altitude ? 0 : 1);
        setChecked("ShowAltitude1", c.number);
        setChecked("coloredAltitude", c.coloured);
        setChecked("ShowonlyColor1", c.onlyColour);
        setChecked("ShowStatics1", c.statics);
        grid->setGridLineWidth(c.gridLines ? 1 : 0);
        grid->setCellSize(c.cellSize, c.cellSize);
        // A view that ends in a strip narrower than a cell, where nothing of
        // the last cells may spill.
        grid->viewport()->resize(c.cellSize * 23 + c.cellSize / 2, c.cellSize * 17 + 3);
        grid->setTopLeft(100, 200);
        grid->setCurrentCell(105, 204);
        // Two bookmarks on one cell and one on the current cell.
        BookmarkArray& marks = form->mapEditing()->bookmarks();
        marks = {};
        marks[3] = Bookmark{105, 204, true};
        marks[1] = Bookmark{101, 201, true};
        marks[7] = Bookmark{101, 201, true};

        const QImage fast = render(true, true);
        const QImage plain = render(false, false);
        ASSERT_EQ(fast.size(), plain.size());
        EXPECT_TRUE(fast == plain);
        // At once from pictures that are each decoded anew.
        EXPECT_TRUE(render(true, false) == plain);
        // Something was drawn: the view is not one plain colour.
        EXPECT_FALSE(onePlainColour(fast));
    }
}

// A repaint of part of the view (two corners, whose bounding rectangle holds
// many whole cells) paints those parts as a full repaint does and leaves
// every other pixel as it was, though the cells go straight into the image.
TEST_F(MapGridPaint, RepaintOfPartOfTheViewTouchesNothingElse)
{
    for (const bool gridLines : {false, true}) {
        SCOPED_TRACE(gridLines ? "grid lines" : "no grid lines");
        grid->setGridLineWidth(gridLines ? 1 : 0);
        grid->setCellSize(5, 5);
        grid->viewport()->resize(5 * 40 + 2, 5 * 30 + 3);
        grid->setTopLeft(100, 200);
        const QImage full = render(true, true);
        const QRegion part = QRegion(3, 4, 61, 47) + QRegion(120, 90, 70, 50);
        QImage image(full.size(), QImage::Format_RGB32);
        image.fill(Qt::magenta);
        // The region lands with its bounding rectangle at the offset given.
        grid->viewport()->render(&image, part.boundingRect().topLeft(), part);
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                wrong +=
                    image.pixel(x, y) !=
                    (part.contains(QPoint(x, y)) ? full.pixel(x, y) : QColor(Qt::magenta).rgb());
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
