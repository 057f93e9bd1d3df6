// The main window's "File" menu: opening a map, saving it, the recent maps
// and "Exit"; a map file dropped on the window; Ctrl+Z anywhere in it. The
// list of the game folder's maps is in gcmapeditform_gamefolder.cpp.

#include "editor/gcmapeditform.h"
#include "ui/errorreport.h"

#include "editor/recentmaps.h"
#include "ui/dialogs.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QShortcut>

#include <functional>

namespace
{

// Told when a recent map is chosen that is no longer there.
QString missingRecentMapText(const QString& path)
{
    return QString("The map file \"%1\" no longer exists. It was taken off the recent maps.")
        .arg(QDir::toNativeSeparators(path));
}

// Keeps an action enabled exactly while a button is, so its shortcut does
// nothing while the button could not be pressed (a save is running).
class EnabledMirror : public QObject
{
public:
    EnabledMirror(QWidget* source, QAction* target)
        : QObject(target), source_(source), target_(target)
    {
        target_->setEnabled(source_->isEnabled());
        source_->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == source_ && event->type() == QEvent::EnabledChange)
            target_->setEnabled(source_->isEnabled());
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* source_;
    QAction* target_;
};

// Opens a map file dropped anywhere on the window, also on a text field,
// which would otherwise take the file's address as text.
class MapFileDrops : public QObject
{
public:
    explicit MapFileDrops(std::function<void(const QString&)> open, QObject* parent)
        : QObject(parent), open_(std::move(open))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QString file = droppedFile(drop->mimeData());
            if (file.isEmpty())
                break;
            drop->acceptProposedAction();
            if (event->type() == QEvent::Drop)
                open_(file);
            return true;
        }
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // The one local file a drag carries; empty for anything else.
    static QString droppedFile(const QMimeData* data)
    {
        if (data == nullptr || !data->hasUrls() || data->urls().size() != 1)
            return {};
        const QUrl url = data->urls().constFirst();
        return url.isLocalFile() ? url.toLocalFile() : QString();
    }

    std::function<void(const QString&)> open_;
};

} // namespace

void GCMapEditForm::createFileCommands()
{
    // "Open Map..." loads the chosen map (the constructor wires it); "Save"
    // is the button's own command, so it runs exactly as a press does.
    OpenMap1 = new QAction("&Open Map...", this);
    OpenMap1->setObjectName("OpenMap1");
    OpenMap1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // Nothing could be loaded while "Load" is off (a save is running).
    new EnabledMirror(btnLoad, OpenMap1);
    Save1 = new QAction("&Save", this);
    Save1->setObjectName("Save1");
    Save1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(Save1, &QAction::triggered, btnSave, &QPushButton::click);
    new EnabledMirror(btnSave, Save1);
    File1->insertAction(eXit1, OpenMap1);
    createGameFolderMaps();
    File1->insertAction(eXit1, Save1);
    // The recent maps stand between two separators; with none, the two
    // collapse into one.
    File1->insertSeparator(eXit1);
    recentSeparator_ = File1->insertSeparator(eXit1);
    fillRecentMaps();

    // The menu caption tells the key without binding it, so the key is bound
    // here: it undoes wherever the focus is in the window, except in a text
    // field, which keeps Ctrl+Z for its own text.
    auto* undoKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), this);
    undoKey->setObjectName("UndoKey");
    connect(undoKey, &QShortcut::activated, TlUndo, &QAction::trigger);

    setAcceptDrops(true);
    auto* drops = new MapFileDrops([this](const QString& file) { openMap(file); }, this);
    installEventFilter(drops);
    for (QLineEdit* field : findChildren<QLineEdit*>())
        field->installEventFilter(drops);
}

void GCMapEditForm::fillRecentMaps()
{
    qDeleteAll(recentMaps_);
    recentMaps_.clear();
    const QStringList maps = RecentMaps::read();
    for (int i = 0; i < maps.size(); ++i) {
        const QString path = maps[i];
        QString shown = QDir::toNativeSeparators(path);
        shown.replace('&', "&&");
        auto* entry = new QAction(QString("&%1 %2").arg(i + 1).arg(shown), this);
        entry->setObjectName(QString("RecentMap%1").arg(i + 1));
        connect(
            entry, &QAction::triggered, this,
            [this, path] { runReportingErrors([this, path] { openRecentMap(path); }); },
            Qt::QueuedConnection);
        File1->insertAction(recentSeparator_, entry);
        recentMaps_ << entry;
    }
}

void GCMapEditForm::openRecentMap(const QString& path)
{
    if (!QFileInfo(path).isFile()) {
        RecentMaps::remove(path);
        fillRecentMaps();
        Dialogs::instance().showMessage(this, missingRecentMapText(path));
        return;
    }
    openMap(path);
}

void GCMapEditForm::rememberLoadedMap()
{
    RecentMaps::add(QFileInfo(MapEdit->text()).absoluteFilePath());
    fillRecentMaps();
}

void GCMapEditForm::openMap(const QString& path)
{
    MapEdit->setText(path);
    btnLoad->click();
}
