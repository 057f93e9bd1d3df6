#pragma once

#include "gamefiles/mapcontainer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

class BinaryFile;

// Where the bytes of a plain map lie in the file that holds them: at the same
// positions in a plain map file ("map0.mul"), in the map entries of a
// container ("map0LegacyMUL.uop") one after another in index order. Tools
// that read or write a map piece by piece go through it, so they treat both
// kinds of file alike.
class MapPlacement
{
public:
    // A plain map file of `size` bytes.
    static MapPlacement plain(std::uint64_t size);
    // The map whose bytes are the stored bytes of `pieces` (mapPieces) in order.
    static MapPlacement ofPieces(std::span<const ContainerEntry> pieces);
    // The placement of the map in the open `file`, which is `path`: a
    // container's map when the name ends in ".uop" (its number from the name),
    // otherwise the whole file. Throws GlebeError for a container that is
    // damaged or whose name gives no map number; only its tables are read.
    // `mapNumber`, when given, is the container's map in place of the name's.
    static MapPlacement read(BinaryFile& file, const std::filesystem::path& path,
                             std::optional<int> mapNumber = std::nullopt);

    // True for a container's map.
    bool inContainer() const { return container_; }
    // Bytes of the plain map.
    std::uint64_t size() const { return size_; }

    // A run of map bytes that lie together in the file.
    using Run =
        std::function<void(std::uint64_t filePosition, std::size_t offset, std::size_t length)>;
    // Calls `run` for the map bytes position .. position + length - 1, in
    // order: each run's place in the file and its offset from `position`.
    // Throws "Read beyond end of file" when they pass size().
    void forEachRun(std::uint64_t position, std::size_t length, const Run& run) const;

private:
    std::uint64_t size_ = 0;
    bool container_ = false;
    // For a container: each non-empty piece and the map position at which it
    // starts; both empty for a plain file.
    std::vector<ContainerEntry> pieces_;
    std::vector<std::uint64_t> starts_;
};
