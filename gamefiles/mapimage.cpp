#include "gamefiles/mapimage.h"

#include "gamefiles/fileio.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/stagedfile.h"

#include <algorithm>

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
    const std::string name = utf8Name(path.filename());
    // A container's map is recognised by its bytes, as the plain file of its number.
    ByteBuffer bytes = isContainerName(name) ? readMapFromContainer(path) : readWholeGameFile(path);
    auto variant = findMapVariant(name, bytes.size());
    return MapImage(std::move(bytes), variant);
}

void MapImage::save(const std::filesystem::path& path, InPlaceFallback fallback) const
{
    if (isContainerName(utf8Name(path.filename())))
        writeMapIntoContainer(path, bytes_, fallback);
    else
        writeFileAtomically(path, bytes_, fallback);
}

std::size_t MapImage::ReadRow(int x, int y, std::span<MapCell> out) const
{
    if (!contains(x, y))
        return 0;
    const std::size_t count = std::min(out.size(), static_cast<std::size_t>(variant_->width - x));
    std::size_t done = 0;
    while (done < count) {
        const int at = x + static_cast<int>(done);
        const std::uint8_t* p = bytes_.data() + CellOffset(at, y, variant_->blockHeight);
        const std::size_t inBlock = std::min(count - done, static_cast<std::size_t>(8 - at % 8));
        for (std::size_t i = 0; i < inBlock; ++i, p += kCellBytes)
            out[done + i] = cellAt(p);
        done += inBlock;
    }
    return count;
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
