// The editor's windows as the desktop and its assistive tools see them:
// captions, icon, window class, roles, mnemonics and where windows open.

#include "app/startup.h"

#include "../support/editorsandbox.h"
#include "../support/scripteddialogs.h"
#include "../support/shippeddata.h"
#include "editing/gccustombrush.h"
#include "editor/gcmapeditform.h"
#include "patches/gcdiffform.h"
#include "patches/listform.h"
#include "patches/patcheditform.h"
#include "tilesets/dlgselectmode.h"
#include "tilesets/gcfoptions.h"
#include "tools/infoform.h"
#include "tools/mapcopyform.h"
#include "tools/mapextendform.h"
#include "tools/mapviewform.h"
#include "ui/prform.h"
#include "ui/progressform.h"
#include "ui/windowplacement.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace
{

// Names the test application as the program names itself, and gives the
// other tests their names back afterwards.
class NamedApplication
{
public:
    NamedApplication()
        : name_(QCoreApplication::applicationName()),
          version_(QCoreApplication::applicationVersion()),
          desktopFile_(QGuiApplication::desktopFileName()), icon_(QApplication::windowIcon())
    {
        nameApplication(*qApp);
    }
    ~NamedApplication()
    {
        QCoreApplication::setApplicationName(name_);
        QCoreApplication::setApplicationVersion(version_);
        QGuiApplication::setDesktopFileName(desktopFile_);
        QApplication::setWindowIcon(icon_);
    }

private:
    QString name_;
    QString version_;
    QString desktopFile_;
    QIcon icon_;
};

// Every window of the editor, made as the program makes it.
class EditorDesktop : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tmp.writeText("prog/textures/tileids.lst", "$0003\r\n$0004\r\n");
        windows = createEditorWindows();
        ASSERT_NE(windows.mainWindow, nullptr);
        GCMapEditForm* main = windows.mainWindow.get();
        others.emplace_back(new InfoForm);
        others.emplace_back(new MapCopyForm(main));
        others.emplace_back(new MapExtendForm(main));
        others.emplace_back(new MapViewForm({}, OverviewSize{64, 64}, radar, false, main));
        others.emplace_back(new ListForm(main));
        others.emplace_back(new GCCustomBrush(nullptr, main));
        others.emplace_back(new DlgSelectMode(nullptr, main));
    }

    // The windows, each by its object name.
    std::map<QString, QWidget*> all() const
    {
        std::map<QString, QWidget*> found;
        for (QWidget* w : std::initializer_list<QWidget*>{
                 windows.mainWindow.get(), windows.options.get(), PatchEditForm::shared(),
                 windows.patching.get(), windows.diff.get(), windows.working.get()})
            found[w->objectName()] = w;
        for (const auto& w : others)
            found[w->objectName()] = w.get();
        return found;
    }

    void showAll() const
    {
        for (const auto& [name, w] : all())
            w->show();
        QCoreApplication::processEvents();
    }

    ScriptedDialogs::Scope dialogs;
    EditorSandbox tmp;
    NamedApplication named;
    RadarColors radar;
    EditorWindows windows;
    std::vector<std::unique_ptr<QWidget>> others;
};

TEST_F(EditorDesktop, CaptionsAreExactlyTheWindowsOwnAndEveryWindowIsAWindow)
{
    const QString version = QCoreApplication::applicationVersion();
    ASSERT_FALSE(version.isEmpty());
    const std::map<QString, QString> captions = {
        {"GCMapEditForm", "Orvane Glebecraft " + version + " (x64)"},
        {"GCFOptions", "Options"},
        {"PatchEditForm", "Patch Editor"},
        {"ProgressForm", "Progress ..."},
        {"GCDiffForm", "Orvane Glebecraft - Create Diff patch"},
        {"PrForm", "Orvane Glebecraft"},
        {"InfoForm", "Orvane Glebecraft - About program"},
        {"MapCopyForm", "Orvane Glebecraft - Map Copy"},
        {"MapExtendForm", "Orvane Glebecraft - Map Enlagement"},
        {"MapViewForm", "Orvane Glebecraft - Overview"},
        {"ListForm", "Coordinates Index"},
        {"GCCustomBrush", "Custom Brushes"},
        {"DlgSelectMode", "Edit"},
    };
    showAll();
    ASSERT_EQ(all().size(), captions.size());
    for (const auto& [name, w] : all()) {
        ASSERT_TRUE(captions.count(name)) << name.toStdString();
        ASSERT_NE(w->windowHandle(), nullptr) << name.toStdString();
        EXPECT_EQ(w->windowHandle()->title(), captions.at(name)) << name.toStdString();
        EXPECT_FALSE(w->windowHandle()->icon().isNull()) << name.toStdString();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
        ASSERT_NE(face, nullptr);
        EXPECT_TRUE(face->role() == QAccessible::Window || face->role() == QAccessible::Dialog)
            << name.toStdString() << " is told as role " << face->role();
        EXPECT_EQ(face->text(QAccessible::Name), captions.at(name)) << name.toStdString();
    }
    // The desktop appends a display name to every caption once one is set:
    // none is, so the display name is only ever the application's name.
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName("Another Name");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Another Name");
    QCoreApplication::setApplicationName(name);
}

TEST_F(EditorDesktop, DesktopEntryNamesTheProgramsWindowClassAndIcon)
{
    const QString entryName = QGuiApplication::desktopFileName() + ".desktop";
    const QString entry =
        QString::fromStdU16String((shippedDataDir() / entryName.toStdU16String()).u16string());
    ASSERT_TRUE(QFileInfo::exists(entry)) << entry.toStdString();
    QSettings desktop(entry, QSettings::IniFormat);
    desktop.beginGroup("Desktop Entry");
    // The window class of every window is the application's name.
    EXPECT_EQ(desktop.value("StartupWMClass").toString(), QCoreApplication::applicationName());
    EXPECT_EQ(desktop.value("Icon").toString(), QGuiApplication::desktopFileName());
    EXPECT_EQ(desktop.value("Exec").toString(), "orvane_glebecraft %f");
    EXPECT_EQ(QApplication::windowIcon().availableSizes().size(), 6);
}

// The letters a user presses with Alt in `window` as it shows now, with what
// each one reaches; every menu of its menu bar is a scope of its own.
std::vector<std::pair<QString, std::vector<QString>>> mnemonicScopes(QWidget* window)
{
    std::vector<std::pair<QString, std::vector<QString>>> scopes;
    std::map<QString, std::vector<QString>> keys;
    auto add = [](std::map<QString, std::vector<QString>>& into, const QString& text) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (!key.isEmpty())
            into[key.toString()].push_back(text);
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window))
            continue;
        if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(keys, button->text());
        } else if (auto* label = qobject_cast<QLabel*>(w); label && label->buddy()) {
            add(keys, label->text());
        } else if (auto* box = qobject_cast<QGroupBox*>(w); box && box->isCheckable()) {
            add(keys, box->title());
        } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->isTabVisible(i))
                    add(keys, tabs->tabText(i));
        } else if (auto* bar = qobject_cast<QMenuBar*>(w)) {
            for (QAction* a : bar->actions()) {
                if (a->isVisible())
                    add(keys, a->text());
                if (QMenu* menu = a->menu()) {
                    std::map<QString, std::vector<QString>> menuKeys;
                    for (QAction* entry : menu->actions())
                        if (entry->isVisible())
                            add(menuKeys, entry->text());
                    for (const auto& [key, texts] : menuKeys)
                        if (texts.size() > 1)
                            scopes.push_back({"menu " + a->text() + " " + key, texts});
                }
            }
        }
    }
    for (const auto& [key, texts] : keys)
        if (texts.size() > 1)
            scopes.push_back({key, texts});
    return scopes;
}

QString described(const std::vector<std::pair<QString, std::vector<QString>>>& clashes)
{
    QStringList lines;
    for (const auto& [key, texts] : clashes)
        lines << key + ": " + QStringList(texts.begin(), texts.end()).join(", ");
    return lines.join("; ");
}

TEST_F(EditorDesktop, NoTwoMnemonicsInOneWindowAreAlike)
{
    showAll();
    for (const auto& [name, w] : all()) {
        // Each page of a tab widget shows with the window's other controls.
        QList<QTabWidget*> pages = w->findChildren<QTabWidget*>();
        const int rounds = pages.isEmpty() ? 1 : pages.first()->count();
        for (int page = 0; page < rounds; ++page) {
            if (!pages.isEmpty())
                pages.first()->setCurrentIndex(page);
            const auto clashes = mnemonicScopes(w);
            EXPECT_TRUE(clashes.empty()) << name.toStdString() << " page " << page << ": "
                                         << described(clashes).toStdString();
        }
    }
    // The commands users reach by the keyboard have their letters.
    const auto texts = [&](const char* window, std::initializer_list<const char*> names) {
        QStringList found;
        for (const char* child : names) {
            QObject* o = all().at(window)->findChild<QObject*>(child);
            if (auto* b = qobject_cast<QAbstractButton*>(o))
                found << b->text();
            else if (auto* m = qobject_cast<QMenu*>(o))
                found << m->title();
        }
        return found;
    };
    for (const QString& text :
         texts("GCMapEditForm",
               {"btnLoad", "btnSave", "List", "btnFind", "TLZoomLevel", "SpeedButton6", "Edit1"}) +
             texts("PatchEditForm", {"TLLoad", "TLSave", "TlEdit"}) +
             texts("GCFOptions", {"btnEdit", "btnEditTexture"}) +
             texts("DlgSelectMode", {"btnFind"}) + texts("GCCustomBrush", {"btnFind"}))
        EXPECT_FALSE(QKeySequence::mnemonic(text).isEmpty()) << text.toStdString();
}

// The working window opens centred over its owner, the main window; the
// patch editor beside it, where the screen has room.
TEST_F(EditorDesktop, WorkingWindowOpensCentredOverItsOwnerAndThePatchEditorBesideIt)
{
    EXPECT_EQ(windows.working->parentWidget(), windows.mainWindow.get());
    const QRect area = windows.mainWindow->screen()->availableGeometry();
    // A window standing in for the main window, of a width that leaves the
    // room the case needs on a small screen.
    const auto ownerAt = [&](QWidget& owner, int width, bool atLeft) {
        owner.resize(width, 200);
        owner.show();
        QCoreApplication::processEvents();
        owner.move(atLeft ? area.left() + 10 : area.right() - 9 - owner.frameGeometry().width(),
                   area.top() + 20);
        QCoreApplication::processEvents();
        return owner.frameGeometry();
    };
    {
        QWidget owner;
        const QRect ownerFrame = ownerAt(owner, area.width() / 2, true);
        PrForm working(&owner);
        working.showWorking();
        QCoreApplication::processEvents();
        EXPECT_LE((working.frameGeometry().center() - ownerFrame.center()).manhattanLength(), 1);
    }
    struct Case {
        const char* where;
        int ownerWidth;
        bool atLeft; // the owner stands near the screen's left edge, else near its right
        int side; // the editor opens: 1 right of the owner, -1 left of it, 0 at the screen's right
                  // edge
    };
    const int editorWidth = [] {
        PatchEditForm probe(nullptr);
        probe.show();
        QCoreApplication::processEvents();
        return probe.frameGeometry().width();
    }();
    const int roomy = area.width() - editorWidth - 40;
    ASSERT_GT(roomy, 50) << "the screen is too small for this test";
    const Case cases[] = {
        {"room at the right", roomy, true, 1},
        {"room at the left", roomy, false, -1},
        {"no room", roomy + 40, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        QWidget owner;
        const QRect ownerFrame = ownerAt(owner, c.ownerWidth, c.atLeft);
        PatchEditForm editor(&owner);
        editor.show();
        QCoreApplication::processEvents();
        const QRect editorFrame = editor.frameGeometry();
        EXPECT_EQ(editorFrame.top(), ownerFrame.top());
        switch (c.side) {
        case 1:
            EXPECT_EQ(editorFrame.left(), ownerFrame.right() + 1);
            break;
        case -1:
            EXPECT_EQ(editorFrame.right(), ownerFrame.left() - 1);
            break;
        default:
            EXPECT_EQ(editorFrame.right(), area.right());
        }
        EXPECT_TRUE(area.contains(editorFrame));
    }
}

TEST_F(EditorDesktop, MainWindowCanShrinkAndOpensInsideTheScreen)
{
    GCMapEditForm& main = *windows.mainWindow;
    const QSize first = main.size();
    showMainWindow(main, QString());
    QCoreApplication::processEvents();
    const QRect area = main.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(main.frameGeometry()))
        << "frame " << main.frameGeometry().x() << "," << main.frameGeometry().y() << " "
        << main.frameGeometry().width() << "x" << main.frameGeometry().height() << " on "
        << area.width() << "x" << area.height();
    // Whatever the screen, the map grid and the palette can give up room.
    EXPECT_LT(main.minimumSize().height(), first.height());
    EXPECT_LE(main.minimumSize().width(), first.width());
}

} // namespace
