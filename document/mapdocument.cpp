#include "document/mapdocument.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapname.h"

#include <system_error>

MapDocument::MapDocument(QObject* parent) : QObject(parent)
{
    history_.setChangeObserver([this] { emit historyChanged(); });
}

MapDocument::~MapDocument() = default;

void MapDocument::loadRadarColors(const std::filesystem::path& gameDir)
{
    radarColors_.load(gameDir);
    // The statics' colours follow the land's in the same file.
    radarColors_.loadItemColors(gameDir);
}

void MapDocument::load(const std::filesystem::path& mapPath, const std::filesystem::path& gameDir)
{
    // Taken before the read: a write that comes in between makes save() ask.
    auto stamp = fileStamp(mapPath);
    take(loadGameFiles(mapPath, gameDir), mapPath, gameDir, stamp);
}

void MapDocument::adopt(GameFiles files, const std::filesystem::path& mapPath,
                        const std::filesystem::path& gameDir)
{
    take(std::move(files), mapPath, gameDir, fileStamp(mapPath));
}

void MapDocument::take(GameFiles files, const std::filesystem::path& mapPath,
                       const std::filesystem::path& gameDir, std::optional<FileStamp> stamp)
{
    files_ = std::make_unique<GameFiles>(std::move(files));
    mapPath_ = mapPath;
    gameDir_ = gameDir;
    stamp_ = stamp;
    readStatics();
    watchCells();
    // The history's entries describe the image that was replaced.
    history_.clear();
    loaded_ = true;
    setModified(false);
    emit loaded();
}

void MapDocument::readStatics()
{
    statics_ = MapStatics();
    staticsProblem_.reset();
    const auto& variant = files_->map.variant();
    // An x layer has statics of its own ("staidx1x.mul" for "map1x.mul").
    const auto named = parseMapFileName(utf8Name(mapPath_.filename()));
    if (!variant || !named)
        return;
    try {
        statics_ = MapStatics::read(
            resolveNoCase(gameDir_, staticsIndexName(named->number, named->xLayer)),
            resolveNoCase(gameDir_, staticsDataName(named->number, named->xLayer)),
            variant->width / 8, variant->blockHeight, staticsProblem_);
    } catch (const GlebeError& error) {
        // A statics file that cannot be read leaves the map without statics.
        staticsProblem_ = error.what();
    }
}

void MapDocument::reload()
{
    if (!files_)
        return;
    auto stamp = fileStamp(mapPath_);
    files_->map = MapImage::load(mapPath_);
    stamp_ = stamp;
    watchCells();
    history_.clear();
    setModified(false);
    emit reloaded();
}

bool MapDocument::save(const std::function<bool()>& overwriteChangedFile)
{
    if (!files_)
        return true;
    if (fileStamp(mapPath_) != stamp_ && !overwriteChangedFile())
        return false;
    // Where the folder takes no temporary file the map is overwritten in
    // place, and a crash meanwhile leaves it neither old nor new: the journal
    // must then hold every change, and it goes only once the save is done.
    emit aboutToSave();
    files_->map.save(mapPath_, InPlaceFallback::Allow);
    stamp_ = fileStamp(mapPath_);
    emit saved();
    setModified(false);
    return true;
}

void MapDocument::filesWritten(const std::vector<std::filesystem::path>& paths,
                               const std::function<bool()>& dropChanges)
{
    if (!loaded_ || !files_)
        return;
    bool mapWritten = false;
    for (const auto& path : paths) {
        std::error_code ec;
        mapWritten = mapWritten || std::filesystem::equivalent(path, mapPath_, ec);
    }
    if (!mapWritten)
        return;
    // A later save would otherwise put the old image back over the tool's work.
    if (modified_ && !dropChanges())
        return;
    reload();
}

std::optional<MapEdit> MapDocument::edit()
{
    if (!hasCellAccess())
        return std::nullopt;
    return MapEdit(files_->map, history_);
}

bool MapDocument::undoCell()
{
    return hasCellAccess() && UndoLastChange(history_, files_->map);
}

bool MapDocument::undoStroke()
{
    return hasCellAccess() && history_.undoStroke(files_->map);
}

bool MapDocument::redo()
{
    return hasCellAccess() && history_.redo(files_->map);
}

void MapDocument::releaseFiles()
{
    files_.reset();
}

void MapDocument::watchCells()
{
    files_->map.setCellObserver([this](int x, int y) {
        setModified(true);
        emit cellChanged(x, y);
    });
}

void MapDocument::setModified(bool modified)
{
    if (modified_ == modified)
        return;
    modified_ = modified;
    emit modifiedChanged(modified);
}
