#pragma once

// Shared by the recovery journal's window tests and the helper program they
// start and kill: the map they work on and painting it as the user does.

#include "editor/gcmapeditform.h"
#include "gamefiles/mapimage.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/mapvariants.h"
#include "tilesets/tilepalette.h"
#include "ui/gridcontrol.h"
#include "ui/radiogroup.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <vector>

namespace journaltest
{

// The cells painted, and what each holds afterwards.
inline const std::vector<QPoint> kPaintedCells = {{3, 2}, {4, 2}, {6, 5}};
inline constexpr MapCell kPainted{0x0004, 77};

inline std::filesystem::path gameDir(const std::filesystem::path& sandbox)
{
    return sandbox / "game";
}
inline std::filesystem::path mapFile(const std::filesystem::path& sandbox)
{
    return sandbox / "maps/map4.mul";
}

// A game folder, a map and the palette's texture list in the sandbox.
inline void prepareSandbox(const std::filesystem::path& sandbox)
{
    std::filesystem::create_directories(sandbox / "prog/textures");
    std::ofstream(sandbox / "prog/textures/tileids.lst", std::ios::binary) << "$0003\r\n$0004\r\n";
    writeGameDirectory(gameDir(sandbox));
    writeMap(mapFile(sandbox), variantNamed("Tokuno"));
}

inline QString qpath(const std::filesystem::path& p)
{
    return QString::fromStdU16String(p.u16string());
}

// Fills the two path fields and presses "Load", as the user does.
inline void loadMap(GCMapEditForm& form, const std::filesystem::path& sandbox)
{
    form.findChild<QLineEdit*>("UOPathEdit")->setText(qpath(gameDir(sandbox)));
    form.findChild<QLineEdit*>("MapEdit")->setText(qpath(mapFile(sandbox)));
    QTest::mouseClick(form.findChild<QPushButton*>("btnLoad"), Qt::LeftButton);
    QCoreApplication::processEvents();
}

// Paints `cells` with kPainted by clicks on the map grid.
inline void paintCells(GCMapEditForm& form, const std::vector<QPoint>& cells)
{
    form.tilePalette()->ShowTileInPalette(kPainted.tileId);
    form.findChild<QComboBox*>("SelectDrawingModeComboBox")->setCurrentIndex(1);
    form.findChild<RadioGroup*>("AltitudeRadioGroup")->setItemIndex(2);
    form.findChild<QLineEdit*>("ZValueEdit")->setText(QString::number(kPainted.altitude));
    GridControl* grid = form.mainDrawGrid();
    for (const QPoint& cell : cells)
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->cellRect(cell.x(), cell.y()).center());
}

} // namespace journaltest
