#include "gamefiles/mapimage.h"

#include "gamefiles/fileio.h"
#include "gamefiles/stagedfile.h"

MapImage::MapImage(const std::vector<std::uint8_t>& bytes, std::optional<MapVariant> variant)
    : MapImage(ByteBuffer(bytes.begin(), bytes.end()), variant)
{
}

MapImage::MapImage(ByteBuffer bytes, std::optional<MapVariant> variant)
    : bytes_(std::move(bytes)), variant_(variant)
{
    // A file too short for its variant would let a cell reach past the image.
    if (variant_ && bytes_.size() < variant_->fileSize)
        variant_.reset();
}

MapImage MapImage::load(const std::filesystem::path& path)
{
    ByteBuffer bytes = readWholeGameFile(path);
    auto variant = findMapVariant(utf8Name(path.filename()), bytes.size());
    return MapImage(std::move(bytes), variant);
}

void MapImage::save(const std::filesystem::path& path, InPlaceFallback fallback) const
{
    writeFileAtomically(path, bytes_, fallback);
}

bool MapImage::WriteCell(int x, int y, MapCell cell)
{
    if (!contains(x, y))
        return false;
    std::uint8_t* p = bytes_.data() + CellOffset(x, y, variant_->blockHeight);
    putLe16(p, cell.tileId);
    p[2] = static_cast<std::uint8_t>(cell.altitude);
    if (observer_)
        observer_(x, y);
    return true;
}
