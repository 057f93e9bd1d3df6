#pragma once

#include "gamefiles/binaryfile.h"
#include "gamefiles/mapplacement.h"
#include "gamefiles/mapvariant.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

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
    // The same with the map `mapNumber` of a container, whatever its name
    // says (as readMapFromContainer takes it); the variant is still the
    // name's.
    static MapSource open(const std::filesystem::path& path, std::optional<int> mapNumber);

    // The recognised variant; empty for a file of no known name and size.
    const std::optional<MapVariant>& variant() const { return variant_; }
    // Bytes of the plain map.
    std::uint64_t size() const { return placement_.size(); }
    // True when the map is a container's.
    bool inContainer() const { return placement_.inContainer(); }

    // Reads bytes.size() bytes of the plain map from `position`. Throws
    // "Read beyond end of file" past size() or when the file shrank.
    void read(std::uint64_t position, std::span<std::uint8_t> bytes);

private:
    MapSource(BinaryFile file, MapPlacement placement)
        : file_(std::move(file)), placement_(std::move(placement))
    {
    }

    BinaryFile file_;
    MapPlacement placement_;
    std::optional<MapVariant> variant_;
};
