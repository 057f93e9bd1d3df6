#pragma once

#include "editor/gcmapeditform.h"
#include "gamefiles/mapimage.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/editorsandbox.h"
#include "tests/support/mainwindowload.h"
#include "tests/support/mapvariants.h"
#include "tests/support/scripteddialogs.h"
#include "tests/support/widgets.h"
#include "ui/gridcontrol.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A shown main window with the sample world's Tokuno map loaded.
class LoadedWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tmp.copyShipped("textures/tileids.lst");
        writeGameDirectory(tmp / "game");
        const auto map = writeMap(tmp / "map4.mul", variantNamed("Tokuno"));
        form = std::make_unique<GCMapEditForm>();
        showAndLoad(*form, map, tmp / "game");
    }

    template <typename T> T* child(const char* name) { return ::child<T>(*form, name); }

    void clickCell(int col, int row)
    {
        GridControl& grid = *form->mainDrawGrid();
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(col, row).center());
    }

    // A left-button press, move or release over cell (col, row).
    void mouse(QEvent::Type type, int col, int row, Qt::MouseButtons buttons)
    {
        GridControl& grid = *form->mainDrawGrid();
        const QPoint pos = grid.cellRect(col, row).center();
        QMouseEvent event(type, pos, grid.viewport()->mapToGlobal(pos), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(grid.viewport(), &event);
    }

    ScriptedDialogs::Scope dialogs;
    EditorSandbox tmp;
    std::unique_ptr<GCMapEditForm> form;
};
