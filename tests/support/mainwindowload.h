#pragma once

#include "editor/gcmapeditform.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>

// Shows `form` at 1000 x 700 and loads `map` from the game folder `game` as
// "Load" does; a fatal failure when the map cannot be drawn.
inline void showAndLoad(GCMapEditForm& form, const std::filesystem::path& map,
                        const std::filesystem::path& game)
{
    form.resize(1000, 700);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.findChild<QLineEdit*>("MapEdit")->setText(QString::fromStdString(map.string()));
    form.findChild<QLineEdit*>("UOPathEdit")->setText(QString::fromStdString(game.string()));
    form.findChild<QPushButton*>("btnLoad")->click();
    QCoreApplication::processEvents(); // "Load" runs once the click has returned
    ASSERT_TRUE(form.hasCellAccess());
}
