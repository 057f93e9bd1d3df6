#include "gamefiles/mapplacement.h"

#include "gamefiles/binaryfile.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <algorithm>
#include <string>

MapPlacement MapPlacement::plain(std::uint64_t size)
{
    MapPlacement placement;
    placement.size_ = size;
    return placement;
}

MapPlacement MapPlacement::ofPieces(std::span<const ContainerEntry> pieces)
{
    MapPlacement placement;
    placement.container_ = true;
    for (const ContainerEntry& piece : pieces) {
        // Empty pieces hold no byte of the map: leaving them out keeps every
        // start a position inside a piece.
        if (piece.storedSize == 0)
            continue;
        placement.pieces_.push_back(piece);
        placement.starts_.push_back(placement.size_);
        placement.size_ += piece.storedSize;
    }
    return placement;
}

MapPlacement MapPlacement::read(BinaryFile& file, const std::filesystem::path& path,
                                std::optional<int> mapNumber)
{
    const std::string name = utf8Name(path.filename());
    if (!isContainerName(name))
        return plain(file.size());
    const auto number = mapNumber ? mapNumber : containerMapNumber(name);
    const std::string shown = displayPath(path);
    if (!number)
        throw GlebeError(msg::containerNameWithoutNumber(shown));
    return ofPieces(mapPieces(readContainerLayout(file, shown), *number, shown));
}

void MapPlacement::forEachRun(std::uint64_t position, std::size_t length, const Run& run) const
{
    if (position > size_ || length > size_ - position)
        throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
    if (!container_) {
        run(position, 0, length);
        return;
    }
    // The piece that holds `position`, then the ones after it.
    auto piece = static_cast<std::size_t>(
        std::upper_bound(starts_.begin(), starts_.end(), position) - starts_.begin() - 1);
    for (std::size_t offset = 0; offset < length; ++piece) {
        const std::uint64_t within = position + offset - starts_[piece];
        const auto part = static_cast<std::size_t>(
            std::min<std::uint64_t>(length - offset, pieces_[piece].storedSize - within));
        run(pieces_[piece].dataPosition() + within, offset, part);
        offset += part;
    }
}
