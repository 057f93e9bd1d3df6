#pragma once

#include "gamefiles/bigbuffer.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/mapvariant.h"
#include "gamefiles/stagedfile.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <vector>

// Tile id and altitude of one map cell.
struct MapCell {
    std::uint16_t tileId = 0;
    std::int8_t altitude = 0;
    friend bool operator==(const MapCell&, const MapCell&) = default;
};

// The whole content of one map file in memory, addressed with the variant that
// was recognised when it was read. A map that matches no variant keeps its
// bytes (it is saved back unchanged) but has no cell access.
class MapImage
{
public:
    // Called with (x, y) after every cell write, so views can redraw the cell.
    using CellObserver = std::function<void(int x, int y)>;

    MapImage() = default;
    // An image of `bytes`, addressed as `variant` (none: no cell access).
    MapImage(ByteBuffer bytes, std::optional<MapVariant> variant);
    MapImage(const std::vector<std::uint8_t>& bytes, std::optional<MapVariant> variant);

    // Reads the whole file and recognises its variant by name and size.
    // Throws GlebeError when the file cannot be read.
    static MapImage load(const std::filesystem::path& path);

    // Writes the whole image to `path` through the staged writer (see
    // writeFileAtomically for `fallback`). Throws GlebeError.
    void save(const std::filesystem::path& path,
              InPlaceFallback fallback = InPlaceFallback::Refuse) const;

    const std::optional<MapVariant>& variant() const { return variant_; }
    int width() const { return variant_ ? variant_->width : 0; }
    int height() const { return variant_ ? variant_->height : 0; }
    int blockHeight() const { return variant_ ? variant_->blockHeight : 0; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }

    // True when (x, y) lies in the map of the recognised variant.
    bool contains(int x, int y) const
    {
        return variant_ && x >= 0 && y >= 0 && x < variant_->width && y < variant_->height;
    }

    // The cell at (x, y); empty when the cell lies outside the map.
    std::optional<MapCell> ReadCell(int x, int y) const
    {
        if (!contains(x, y))
            return std::nullopt;
        return cellAt(bytes_.data() + CellOffset(x, y, variant_->blockHeight));
    }

    // Reads cells (x, y), (x + 1, y)... into `out`, as far as the map reaches
    // and `out` holds, and returns how many it read: none when (x, y) lies
    // outside. A row of a view costs one address per block of 8 cells so.
    std::size_t ReadRow(int x, int y, std::span<MapCell> out) const;

    // The only way a cell changes: writes its 3 bytes and tells the observer.
    // A cell outside the map is refused (false) and nothing is written.
    bool WriteCell(int x, int y, MapCell cell);

    void setCellObserver(CellObserver observer) { observer_ = std::move(observer); }

private:
    // The cell whose 3 bytes start at `p`.
    static MapCell cellAt(const std::uint8_t* p)
    {
        return MapCell{readLe16(p), static_cast<std::int8_t>(p[2])};
    }

    ByteBuffer bytes_;
    std::optional<MapVariant> variant_;
    CellObserver observer_;
};
