#include "document/mapdocument.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapname.h"

#include <system_error>

MapDocument::MapDocument(QObject* parent) : QObject(parent) {}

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
    auto read = std::make_unique<GameFiles>(loadGameFiles(mapPath, gameDir));
    files_ = std::move(read);
    mapPath_ = mapPath;
    gameDir_ = gameDir;
    stamp_ = stamp;
    readStatics();
    watchCells();
    loaded_ = true;
    setModified(false);
    emit loaded();
}

void MapDocument::readStatics()
{
    statics_ = MapStatics();
    staticsProblem_.reset();
    const auto& variant = files_->map.variant();
    // An x layer stands on statics of its own ("staidx4x.mul" for "map4x.mul").
    const auto name = parseMapFileName(utf8Name(mapPath_.filename()));
    if (!variant || !name)
        return;
    try {
        statics_ = MapStatics::read(
            resolveNoCase(gameDir_, staticsIndexName(name->number, name->xLayer)),
            resolveNoCase(gameDir_, staticsDataName(name->number, name->xLayer)),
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
