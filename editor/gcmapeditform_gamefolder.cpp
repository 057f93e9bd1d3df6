// The maps of the game folder: the "File" menu's "Maps of the Game Folder",
// the map field's completions, and the note about an x layer beside the
// loaded map.

#include "editor/gcmapeditform.h"
#include "ui/errorreport.h"

#include "gamefiles/foldermaps.h"
#include "ui/dialogs.h"
#include "ui/textconversions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QStringListModel>

namespace
{

// Told when the loaded map's folder also holds its x layer.
QString xLayerNoticeText(const QString& fileName)
{
    return QString("This folder also holds \"%1\", which some clients read in place of this map.")
        .arg(fileName);
}

QString fromPath(const std::filesystem::path& path)
{
    return QString::fromStdU16String(path.u16string());
}

} // namespace

void GCMapEditForm::createGameFolderMaps()
{
    GameFolderMaps1 = new QMenu("Maps of the &Game Folder", this);
    GameFolderMaps1->setObjectName("GameFolderMaps1");
    GameFolderMaps1->menuAction()->setObjectName("GameFolderMapsEntry");
    GameFolderMaps1->setEnabled(false);
    File1->insertMenu(eXit1, GameFolderMaps1);
    // Maps put into the folder since the path was checked show up too.
    connect(File1, &QMenu::aboutToShow, this,
            [this] { runReportingErrors([this] { fillGameFolderMaps(); }); });

    mapCompletions_ = new QStringListModel(this);
    mapCompleter_ = new QCompleter(mapCompletions_, this);
    mapCompleter_->setObjectName("MapEditCompleter");
    // Any part of a path finds it, "uop" the containers, "x" the x layers.
    mapCompleter_->setFilterMode(Qt::MatchContains);
    mapCompleter_->setCaseSensitivity(Qt::CaseInsensitive);
    mapCompleter_->popup()->setAccessibleName("Maps of the game folder");
    MapEdit->setCompleter(mapCompleter_);
}

void GCMapEditForm::fillGameFolderMaps()
{
    qDeleteAll(gameFolderMaps_);
    gameFolderMaps_.clear();
    QStringList paths;
    const std::vector<FolderMap> maps =
        gamePathValid_ ? mapsInFolder(toPath(UOPathEdit->text())) : std::vector<FolderMap>{};
    for (const FolderMap& map : maps) {
        const QString path = fromPath(map.path);
        const std::string_view variant = map.variant ? map.variant->name : kNoVariant;
        QString caption = fromPath(map.path.filename()) + " - " + toQString(variant);
        caption.replace('&', "&&");
        auto* entry = GameFolderMaps1->addAction(caption);
        entry->setObjectName(QString("GameFolderMap%1").arg(gameFolderMaps_.size() + 1));
        connect(
            entry, &QAction::triggered, this,
            [this, path] { runReportingErrors([this, path] { openMap(path); }); },
            Qt::QueuedConnection);
        gameFolderMaps_ << entry;
        paths << path;
    }
    GameFolderMaps1->setEnabled(!gameFolderMaps_.isEmpty());
    mapCompletions_->setStringList(paths);
}

void GCMapEditForm::noticeXLayer()
{
    const QString map = QFileInfo(fromPath(document_->mapPath())).absoluteFilePath();
    if (xLayerNoticed_.contains(map))
        return;
    const auto xLayer = xLayerBeside(document_->mapPath());
    if (!xLayer)
        return;
    xLayerNoticed_.insert(map);
    Dialogs::instance().showMessage(this, xLayerNoticeText(fromPath(xLayer->filename())));
}
