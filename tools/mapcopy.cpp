#include "tools/mapcopy.h"

#include "gamefiles/binaryfile.h"
#include "gamefiles/fileio.h"
#include "gamefiles/filelock.h"
#include "gamefiles/gamepaths.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapplacement.h"
#include "gamefiles/mapsource.h"
#include "gamefiles/mapvariant.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedfile.h"
#include "tools/toolmessages.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

std::optional<CopyMapVariant> identifyCopyMap(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return std::nullopt;
    // A container's map counts as the plain file of its number.
    const std::optional<MapVariant> variant = recogniseMapFile(path);
    if (!variant)
        return std::nullopt;
    for (const CopyMapVariant& v : kCopyMapVariants)
        if (v.fileName == variant->fileName && v.fileSize == variant->fileSize)
            return v;
    return std::nullopt;
}

std::optional<CopyRequestFault> checkCopyRequest(const MapCopyRequest& request,
                                                 const std::optional<CopyMapVariant>& source,
                                                 const std::optional<CopyMapVariant>& destination)
{
    const int sx = source ? source->largestX : 0;
    const int sy = source ? source->largestY : 0;
    const int dx = destination ? destination->largestX : 0;
    const int dy = destination ? destination->largestY : 0;
    const struct {
        std::string_view name;
        int value;
        bool valid;
        long long largest;
        bool destinationSide;
    } fields[] = {
        {"X1", request.x1, sourceCoordinateValid(request.x1, sx), sx, false},
        {"Y1", request.y1, sourceCoordinateValid(request.y1, sy), sy, false},
        {"X2", request.x2, sourceCoordinateValid(request.x2, sx), sx, false},
        {"Y2", request.y2, sourceCoordinateValid(request.y2, sy), sy, false},
        {"X", request.x, destinationCoordinateValid(request.x, request.x1, request.x2, dx),
         destinationCoordinateLargest(request.x1, request.x2, dx), true},
        {"Y", request.y, destinationCoordinateValid(request.y, request.y1, request.y2, dy),
         destinationCoordinateLargest(request.y1, request.y2, dy), true},
    };
    for (const auto& field : fields) {
        if (field.valid)
            continue;
        const bool known = field.destinationSide ? destination.has_value() : source.has_value();
        return CopyRequestFault{CopyRequestFault::Kind::WrongCoordinate,
                                field.name,
                                field.value,
                                field.largest,
                                field.destinationSide,
                                known};
    }
    if (!source || !destination)
        return CopyRequestFault{CopyRequestFault::Kind::UnknownMap};
    if (request.x1 == 0 && request.y1 == 0 && request.x2 == 0 && request.y2 == 0)
        return CopyRequestFault{CopyRequestFault::Kind::ZeroCoordinates};
    return std::nullopt;
}

std::string_view copyFaultText(const CopyRequestFault& fault)
{
    switch (fault.kind) {
    case CopyRequestFault::Kind::WrongCoordinate:
        return toolmsg::WrongCoordinates;
    case CopyRequestFault::Kind::UnknownMap:
        return toolmsg::UnknownMap;
    case CopyRequestFault::Kind::ZeroCoordinates:
        break;
    }
    return toolmsg::ZeroCoordinates;
}

int mapCopyPercent(int x, int x2)
{
    return x2 == 0 ? 100 : x * 100 / x2;
}

namespace
{

// Where the rows y0..y1 of a file's block columns lie: the blocks those rows
// are in, headers included, a block column at a time.
class BlockColumns
{
public:
    BlockColumns(int blockHeight, int y0, int y1)
        : blockHeight_(blockHeight), firstBlock_(y0 / 8),
          bytes_(static_cast<std::size_t>(y1 / 8 - y0 / 8 + 1) * kBlockBytes)
    {
    }

    std::size_t bytes() const { return bytes_; }
    std::uint64_t offset(int blockColumn) const
    {
        return (static_cast<std::uint64_t>(blockColumn) * static_cast<std::uint64_t>(blockHeight_) +
                static_cast<std::uint64_t>(firstBlock_)) *
               kBlockBytes;
    }
    // Where cell row y of column x starts within a block column's bytes.
    std::size_t cellAt(int x, int y) const
    {
        return static_cast<std::size_t>(y / 8 - firstBlock_) * kBlockBytes + kBlockHeaderBytes +
               static_cast<std::size_t>(y % 8) * 24 + static_cast<std::size_t>(x % 8) * kCellBytes;
    }

private:
    int blockHeight_;
    int firstBlock_;
    std::size_t bytes_;
};

// True when columns x0..x1 and rows y0..y1 lie inside a file of this size.
bool inside(std::uint64_t fileSize, int blockHeight, int x0, int x1, int y0, int y1)
{
    if (blockHeight <= 0 || x0 < 0 || y0 < 0)
        return false;
    const std::uint64_t columnBytes = static_cast<std::uint64_t>(blockHeight) * kBlockBytes;
    const std::uint64_t columns = fileSize / columnBytes * 8;
    return static_cast<std::uint64_t>(x1) < columns && y1 < blockHeight * 8;
}

// A recast as tables, so that landing a cell costs a few loads: a copy lands
// millions of cells. The tables are filled by CellRecast::apply, which
// changes a tile and an altitude each on its own.
class RecastTables
{
public:
    explicit RecastTables(const CellRecast& recast)
    {
        for (int a = 0; a < 256; ++a) {
            bool clamped = false;
            const MapCell landed = recast.apply(MapCell{0, static_cast<std::int8_t>(a)}, clamped);
            altitudes_[static_cast<std::size_t>(a)] = static_cast<std::uint8_t>(landed.altitude);
            clamped_[static_cast<std::size_t>(a)] = clamped ? 1 : 0;
        }
        if (!recast.remap.empty()) {
            tiles_.resize(std::size_t{1} << 16);
            for (std::size_t t = 0; t < tiles_.size(); ++t)
                tiles_[t] = recast.remap.apply(static_cast<std::uint16_t>(t));
        }
    }

    std::uint16_t tile(std::uint16_t t) const { return tiles_.empty() ? t : tiles_[t]; }
    std::uint8_t altitude(std::uint8_t a) const { return altitudes_[a]; }
    unsigned clamped(std::uint8_t a) const { return clamped_[a]; }

private:
    std::array<std::uint8_t, 256> altitudes_{};
    std::array<std::uint8_t, 256> clamped_{};
    std::vector<std::uint16_t> tiles_;
};

// Lands a run of source cells on destination cells, recast, and counts what
// that changes: cell i of the run is at from + fromRow[i] and to + toRow[i].
// A dry run leaves the destination as it is.
void landCells(const std::uint8_t* from, std::uint8_t* to, std::span<const std::size_t> fromRow,
               std::span<const std::size_t> toRow, const RecastTables& recast, bool dryRun,
               CellChangeCounts& counts)
{
    std::uint64_t changed = 0;
    std::uint64_t clamped = 0;
    for (std::size_t i = 0; i < fromRow.size(); ++i) {
        const std::uint8_t* source = from + fromRow[i];
        std::uint8_t* target = to + toRow[i];
        const std::uint16_t tile = recast.tile(readLe16(source));
        const std::uint8_t altitude = recast.altitude(source[2]);
        clamped += recast.clamped(source[2]);
        changed += (tile != readLe16(target) || altitude != target[2]) ? 1 : 0;
        if (!dryRun) {
            putLe16(target, tile);
            target[2] = altitude;
        }
    }
    counts.changedCells += changed;
    counts.clampedAltitudes += clamped;
}

// Where the destination's map lies in its staged content of `size` bytes:
// a plain file is the map; a container's tables are read from the file.
MapPlacement destinationPlacement(const fs::path& path, std::uint64_t size)
{
    if (!isContainerName(utf8Name(path.filename())))
        return MapPlacement::plain(size);
    BinaryFile file = BinaryFile::openRead(path);
    return MapPlacement::read(file, path);
}

} // namespace

CellChangeCounts copyMapRectangle(const MapCopyRequest& r, const std::function<void(int)>& progress,
                                  const std::function<void()>& letEventsRun,
                                  const MapCopyLanding& landing)
{
    // The destination is read, changed and written back as one step that no
    // other run of the copy interleaves with.
    FileLock destinationLock(r.destination);
    MapSource source = MapSource::open(r.source);
    progress(0);
    letEventsRun();
    CellChangeCounts counts;
    if (r.x2 < r.x1)
        return counts;

    const int width = r.x2 - r.x1 + 1;
    const int height = r.y2 - r.y1 + 1;
    if (height <= 0) {
        // Columns without rows: only the progress moves.
        for (int x = r.x1; x <= r.x2; ++x) {
            progress(mapCopyPercent(x, r.x2));
            letEventsRun();
        }
        return counts;
    }

    // The cells are written into a new content of the destination, which
    // replaces the file only when the whole copy is done: a failure leaves
    // the file as it was. The source is read from the file as it is, so a
    // copy within one file reads what was there before, however the
    // rectangles overlap.
    // A dry run reads the destination as it is and stages nothing.
    StagedFile destination;
    std::optional<BinaryFile> asItIs;
    if (landing.dryRun) {
        asItIs = BinaryFile::openRead(r.destination);
    } else {
        destination.create(r.destination);
        destination.appendFileContent(destinationLock.descriptor(), r.destination);
        destinationLock.closeFile();
    }
    // A container destination takes the cells in its map entries only: its
    // tables, its other entries and their order stay as they are.
    const MapPlacement to =
        destinationPlacement(r.destination, asItIs ? asItIs->size() : destination.size());
    if (!inside(source.size(), r.sourceBlockHeight, r.x1, r.x2, r.y1, r.y2) ||
        !inside(to.size(), r.destinationBlockHeight, r.x, r.x + width - 1, r.y, r.y + height - 1))
        throw GlebeError(std::string(msg::RangeCheckError));

    const BlockColumns from(r.sourceBlockHeight, r.y1, r.y2);
    const BlockColumns into(r.destinationBlockHeight, r.y, r.y + height - 1);
    std::vector<std::size_t> fromRow(static_cast<std::size_t>(height));
    std::vector<std::size_t> toRow(static_cast<std::size_t>(height));
    for (int i = 0; i < height; ++i) {
        fromRow[static_cast<std::size_t>(i)] = from.cellAt(0, r.y1 + i);
        toRow[static_cast<std::size_t>(i)] = into.cellAt(0, r.y + i);
    }

    // The copy runs left to right, so a source block column is needed for at
    // most two destination block columns in a row: two buffers take turns.
    struct SourceColumn {
        int bx = -1;
        std::vector<std::uint8_t> bytes;
    };
    std::array<SourceColumn, 2> sourceColumns;
    auto sourceColumn = [&](int bx) -> const std::vector<std::uint8_t>& {
        for (const SourceColumn& c : sourceColumns)
            if (c.bx == bx)
                return c.bytes;
        // The one further left is no longer needed.
        SourceColumn& c =
            sourceColumns[0].bx < sourceColumns[1].bx ? sourceColumns[0] : sourceColumns[1];
        c.bx = -1;
        c.bytes.resize(from.bytes());
        source.read(from.offset(bx), c.bytes);
        c.bx = bx;
        return c.bytes;
    };
    const RecastTables recast(landing.recast);

    std::vector<std::uint8_t> target(into.bytes());
    const int lastColumn = r.x + width - 1;
    for (int bx = r.x / 8; bx <= lastColumn / 8; ++bx) {
        const int first = std::max(bx * 8, r.x);
        const int last = std::min(bx * 8 + 7, lastColumn);
        to.forEachRun(into.offset(bx), target.size(),
                      [&](std::uint64_t at, std::size_t offset, std::size_t length) {
                          const std::span<std::uint8_t> part =
                              std::span(target).subspan(offset, length);
                          if (asItIs) {
                              asItIs->seek(at);
                              asItIs->read(part);
                          } else {
                              destination.readAt(at, part);
                          }
                      });
        for (int dx = first; dx <= last; ++dx) {
            const int sx = dx - r.x + r.x1;
            const std::uint8_t* column = sourceColumn(sx / 8).data() + (sx % 8) * kCellBytes;
            std::uint8_t* out = target.data() + (dx % 8) * kCellBytes;
            landCells(column, out, fromRow, toRow, recast, landing.dryRun, counts);
        }
        if (!asItIs)
            to.forEachRun(into.offset(bx), target.size(),
                          [&](std::uint64_t at, std::size_t offset, std::size_t length) {
                              destination.writeAt(at, std::span(target).subspan(offset, length));
                          });
        for (int dx = first; dx <= last; ++dx)
            progress(mapCopyPercent(dx - r.x + r.x1, r.x2));
        letEventsRun();
    }
    // Windows replaces no file that is open, and the source may be the
    // destination itself.
    {
        const MapSource done = std::move(source);
    }
    if (!asItIs)
        destination.commit();
    return counts;
}
