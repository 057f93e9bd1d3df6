// Every window and dialog of the editor, walked for controls a screen reader
// could not name: the windows start-up makes, and each dialog a command of
// the main window opens, while it is up.

#include "app/startup.h"

#include "../support/editorsandbox.h"
#include "../support/scripteddialogs.h"
#include "editor/gcmapeditform.h"
#include "sampleworld/sampleworld.h"
#include "tests/support/mapvariants.h"
#include "tilesets/gcfoptions.h"
#include "ui/modalrun.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

// What a screen reader speaks as the widget's name.
QString spokenName(QWidget* w)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(QAccessible::Name) : QString();
}

// A name says something when it holds a letter or a digit.
bool saysSomething(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The parts of a compound control (the field of a spin box or of a
// drop-down, a scroll area's scroll bars, the menu bar's buttons) are
// spoken as that control.
bool partOfCompound(const QWidget* w, const QWidget* window)
{
    if (qobject_cast<const QScrollBar*>(w))
        return true;
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QMenuBar*>(p))
            return true;
    return false;
}

// What a screen reader would get wrong in `window`: a control that takes
// the keyboard focus but tells no name, a control spoken otherwise than it
// was named, a box spoken with the padding of its title.
QStringList misspokenControls(QWidget* window)
{
    QStringList found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || partOfCompound(w, window))
            continue;
        const QString spoken = spokenName(w);
        const QString where = QStringLiteral("%1: %2 (%3) spoken as \"%4\"")
                                  .arg(window->objectName(), w->objectName(),
                                       QString::fromLatin1(w->metaObject()->className()), spoken);
        if (auto* box = qobject_cast<QGroupBox*>(w)) {
            if (spoken != QString(box->title()).remove(QLatin1Char('&')).trimmed())
                found << where;
            continue;
        }
        if (w->focusPolicy() == Qt::NoFocus)
            continue;
        if (!saysSomething(spoken) ||
            (!w->accessibleName().isEmpty() && spoken != w->accessibleName()))
            found << where;
    }
    return found;
}

class DialogWalk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tmp.copyShipped("textures/tileids.lst");
        tmp.copyShipped("tilelist.xml");
    }

    EditorSandbox tmp;
    ScriptedDialogs::Scope dialogs;
};

TEST_F(DialogWalk, EveryControlTellsAScreenReaderItsName)
{
    QStringList found;
    QStringList walked;
    auto walk = [&](QWidget* window) {
        walked << window->objectName();
        found << misspokenControls(window);
    };
    // A dialog is walked while its command shows it; the options dialog
    // also opens its group editor and its single-id dialog.
    ModalRunner previous = installModalRunner([&](QDialog& dialog) {
        walk(&dialog);
        if (qobject_cast<GCFOptions*>(&dialog)) {
            dialog.findChild<QPushButton*>(QStringLiteral("btnAdd"))->click();
            dialog.findChild<QPushButton*>(QStringLiteral("btnAddTexture"))->click();
        }
        return int(QDialog::Rejected);
    });
    {
        EditorWindows windows = createEditorWindows();
        ASSERT_NE(windows.mainWindow, nullptr);
        GCMapEditForm& form = *windows.mainWindow;
        form.show();
        // A loaded map, so the overview opens too.
        writeGameDirectory(tmp / "game");
        const auto map = writeMap(tmp / "map4.mul", variantNamed("Tokuno"));
        form.findChild<QLineEdit*>(QStringLiteral("MapEdit"))
            ->setText(QString::fromStdString(map.string()));
        form.findChild<QLineEdit*>(QStringLiteral("UOPathEdit"))
            ->setText(QString::fromStdString((tmp / "game").string()));
        form.findChild<QPushButton*>(QStringLiteral("btnLoad"))->click();
        QApplication::processEvents();
        ASSERT_TRUE(form.hasCellAccess());

        for (const char* action : {"Options1", "MapCopy", "EnlargeMap", "PatchEditor", "About1"})
            form.findChild<QAction*>(QString::fromLatin1(action))->trigger();
        for (const char* button : {"SpeedButton6", "List", "TlMap"})
            form.findChild<QAbstractButton*>(QString::fromLatin1(button))->click();
        QApplication::processEvents();
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowType() == Qt::Window || top->windowType() == Qt::Dialog)
                walk(top);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("InfoForm"))
                top->close();
    }
    installModalRunner(std::move(previous));

    for (const char* window :
         {"GCMapEditForm", "GCFOptions", "DlgSelectMode", "GCFAddTile", "GCCustomBrush",
          "PatchEditForm", "GCDiffForm", "PrForm", "ProgressForm", "MapCopyForm", "MapExtendForm",
          "ListForm", "MapViewForm", "InfoForm"})
        EXPECT_TRUE(walked.contains(QLatin1String(window))) << window;
    EXPECT_TRUE(found.isEmpty()) << found.join(QLatin1Char('\n')).toStdString();
}

} // namespace
