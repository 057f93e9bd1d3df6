#include "gamefiles/mapsource.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <algorithm>
#include <string>

MapSource MapSource::open(const std::filesystem::path& path)
{
    const std::string name = utf8Name(path.filename());
    if (!isContainerName(name)) {
        MapSource source(BinaryFile::openRead(path));
        source.size_ = source.file_.size();
        source.variant_ = findMapVariant(name, source.size_);
        return source;
    }
    const auto number = containerMapNumber(name);
    if (!number)
        throw GlebeError(msg::containerNameWithoutNumber(displayPath(path)));
    MapSource source(BinaryFile::openRead(path));
    const std::string shownName = displayPath(path);
    source.pieces_ = mapPieces(readContainerLayout(source.file_, shownName), *number, shownName);
    // Empty pieces hold no byte of the map: leaving them out keeps every
    // start a position inside a piece.
    std::erase_if(source.pieces_, [](const ContainerEntry& piece) { return piece.storedSize == 0; });
    for (const ContainerEntry& piece : source.pieces_) {
        source.pieceStarts_.push_back(source.size_);
        source.size_ += piece.storedSize;
    }
    source.variant_ = findMapVariant("map" + std::to_string(*number) + ".mul", source.size_);
    return source;
}

void MapSource::read(std::uint64_t position, std::span<std::uint8_t> bytes)
{
    if (position > size_ || bytes.size() > size_ - position)
        throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
    if (pieces_.empty()) {
        file_.seek(position);
        file_.read(bytes);
        return;
    }
    // The piece that holds `position`, then the ones after it.
    std::size_t piece = static_cast<std::size_t>(
        std::upper_bound(pieceStarts_.begin(), pieceStarts_.end(), position) - pieceStarts_.begin() - 1);
    while (!bytes.empty()) {
        const std::uint64_t within = position - pieceStarts_[piece];
        const std::size_t length = static_cast<std::size_t>(
            std::min<std::uint64_t>(bytes.size(), pieces_[piece].storedSize - within));
        file_.seek(pieces_[piece].dataPosition() + within);
        file_.read(bytes.first(length));
        bytes = bytes.subspan(length);
        position += length;
        ++piece;
    }
}
