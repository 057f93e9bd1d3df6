#pragma once

#include "gamefiles/binaryfile.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapvariant.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

// A map file read a piece at a time, for tools that pass over a whole map
// without holding it: a plain map file ("map0.mul") or the map of a container
// ("map0LegacyMUL.uop"), of which only the header and the entry tables are
// read when it is opened.
class MapSource
{
public:
    // Opens the file and recognises its variant as MapImage::load does: by
    // name and size, a container's map as the plain file of its number.
    // Throws GlebeError as MapImage::load does for a file it cannot read.
    static MapSource open(const std::filesystem::path& path);

    // The recognised variant; empty for a file of no known name and size.
    const std::optional<MapVariant>& variant() const { return variant_; }
    // Bytes of the plain map.
    std::uint64_t size() const { return size_; }

    // Reads bytes.size() bytes of the plain map from `position`. Throws
    // "Read beyond end of file" past size() or when the file shrank.
    void read(std::uint64_t position, std::span<std::uint8_t> bytes);

private:
    explicit MapSource(BinaryFile file) : file_(std::move(file)) {}

    BinaryFile file_;
    std::uint64_t size_ = 0;
    std::optional<MapVariant> variant_;
    // A container's map entries in index order, with the map position at
    // which each starts; empty for a plain file.
    std::vector<ContainerEntry> pieces_;
    std::vector<std::uint64_t> pieceStarts_;
};
