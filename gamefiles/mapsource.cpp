#include "gamefiles/mapsource.h"

#include "gamefiles/fileio.h"

MapSource MapSource::open(const std::filesystem::path& path)
{
    return open(path, std::nullopt);
}

MapSource MapSource::open(const std::filesystem::path& path, std::optional<int> mapNumber)
{
    BinaryFile file = BinaryFile::openRead(path);
    MapPlacement placement = MapPlacement::read(file, path, mapNumber);
    MapSource source(std::move(file), std::move(placement));
    // A container's map is recognised by the size of its map bytes.
    source.variant_ = findMapVariant(utf8Name(path.filename()), source.size());
    return source;
}

void MapSource::read(std::uint64_t position, std::span<std::uint8_t> bytes)
{
    placement_.forEachRun(position, bytes.size(),
                          [&](std::uint64_t at, std::size_t offset, std::size_t length) {
                              file_.seek(at);
                              file_.read(bytes.subspan(offset, length));
                          });
}
