#include "gamefiles/mapcontainer.h"

#include "gamefiles/binaryfile.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/mapname.h"
#include "gamefiles/mapvariant.h"
#include "gamefiles/messages.h"
#include "gamefiles/namehash.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <map>
#include <unordered_map>

namespace
{

constexpr std::uint8_t kSignature[4] = {'M', 'Y', 'P', 0};
// Signature, version, a second signature word, first table, table capacity,
// entry count.
constexpr std::uint64_t kHeaderBytes = 28;
constexpr std::uint64_t kTableHeaderBytes = 12;
constexpr std::uint64_t kEntryBytes = 34;

// What a new container says about itself: the current version and its
// fixed second signature word, and the header's room before the first table.
constexpr std::uint32_t kNewVersion = 5;
constexpr std::uint32_t kNewSignatureWord = 0xFD23EC43U;
constexpr std::uint64_t kNewHeaderRoom = 40;

[[noreturn]] void damaged(std::string_view name, std::string_view fault)
{
    throw GlebeError(msg::containerDamaged(name, fault));
}

// A fault of the header or tables, in the words of the kind of container.
[[noreturn]] void damaged(ContainerKind kind, std::string_view name, std::string_view fault)
{
    throw GlebeError(kind == ContainerKind::Art ? msg::artContainerDamaged(name, fault)
                                                : msg::containerDamaged(name, fault));
}

ContainerEntry readEntry(const std::uint8_t* p)
{
    ContainerEntry e;
    e.headerPosition = readLe64(p);
    e.headerLength = readLe32(p + 8);
    e.storedSize = readLe32(p + 12);
    e.expandedSize = readLe32(p + 16);
    e.nameHash = readLe64(p + 20);
    e.headerCheck = readLe32(p + 28);
    e.compression = readLe16(p + 32);
    return e;
}

void putEntry(std::uint8_t* p, const ContainerEntry& e)
{
    putLe64(p, e.headerPosition);
    putLe32(p + 8, e.headerLength);
    putLe32(p + 12, e.storedSize);
    putLe32(p + 16, e.expandedSize);
    putLe64(p + 20, e.nameHash);
    putLe32(p + 28, e.headerCheck);
    putLe16(p + 32, e.compression);
}

} // namespace

std::uint64_t piecesSize(std::span<const ContainerEntry> pieces)
{
    std::uint64_t total = 0;
    for (const ContainerEntry& piece : pieces)
        total += piece.storedSize;
    return total;
}

bool looksLikeContainer(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= sizeof kSignature &&
           std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

namespace
{

// True when [start, end) shares a byte with a span of `spans` (start -> end,
// none sharing a byte with another).
bool overlapsAny(const std::map<std::uint64_t, std::uint64_t>& spans, std::uint64_t start,
                 std::uint64_t end)
{
    auto after = spans.lower_bound(start);
    if (after != spans.end() && after->first < end)
        return true;
    if (after == spans.begin())
        return false;
    const auto before = std::prev(after);
    return before->second > start;
}

// Refuses entries whose bytes (data header and data) lie over the file's
// header, a table or another entry: a write into one would change the
// other, and a map written back would not read back the same.
void refuseSharedBytes(const ContainerLayout& layout,
                       const std::map<std::uint64_t, std::uint64_t>& tableSpans, ContainerKind kind,
                       std::string_view displayName)
{
    struct Span {
        std::uint64_t start, end;
    };
    const auto byStart = [](const Span& a, const Span& b) { return a.start < b.start; };
    std::vector<Span> entries;
    entries.reserve(layout.entries.size());
    for (const ContainerEntry& e : layout.entries)
        if (e.headerLength + std::uint64_t{e.storedSize} > 0)
            entries.push_back({e.headerPosition, e.dataPosition() + e.storedSize});
    // Writers store the entries in file order, so sorting is rarely needed.
    if (!std::is_sorted(entries.begin(), entries.end(), byStart))
        std::sort(entries.begin(), entries.end(), byStart);
    // How far the entries up to each one reach: a span shares bytes with an
    // entry exactly when some entry starting before the span's end reaches
    // past its start. The header and the tables are asked first: an entry
    // written over them spoils the container itself.
    std::vector<std::uint64_t> reach(entries.size());
    std::uint64_t furthest = 0;
    for (std::size_t i = 0; i < entries.size(); ++i)
        reach[i] = furthest = std::max(furthest, entries[i].end);
    const auto liesOver = [&](std::uint64_t start, std::uint64_t end) {
        const auto after =
            std::lower_bound(entries.begin(), entries.end(), Span{end, end}, byStart);
        return after != entries.begin() &&
               reach[static_cast<std::size_t>(after - entries.begin()) - 1] > start;
    };
    if (liesOver(0, kHeaderBytes))
        damaged(kind, displayName, "an entry lies over its tables");
    for (const auto& [start, end] : tableSpans)
        if (liesOver(start, end))
            damaged(kind, displayName, "an entry lies over its tables");
    // Sorted by start, an entry overlaps an earlier one exactly when it
    // starts before the furthest end of those before it.
    for (std::size_t i = 1; i < entries.size(); ++i)
        if (entries[i].start < reach[i - 1])
            damaged(kind, displayName, "two entries share bytes");
}

// The layout of a container of `size` bytes whose bytes `at(position,
// length)` answers; every length is checked against `size` before it is
// asked for, and the answer holds until the next question.
template <class Fetch>
ContainerLayout readLayout(std::uint64_t size, Fetch&& at, ContainerKind kind,
                           std::string_view displayName)
{
    if (size < sizeof kSignature ||
        !looksLikeContainer({at(0, sizeof kSignature), sizeof kSignature}))
        damaged(kind, displayName, "it does not start with \"MYP\"");
    if (size < kHeaderBytes)
        damaged(kind, displayName, "its header is cut short");
    ContainerLayout layout;
    layout.fileSize = size;
    const std::uint8_t* header = at(0, kHeaderBytes);
    layout.version = readLe32(header + 4);
    std::uint64_t table = readLe64(header + 12);
    layout.tableCapacity = readLe32(header + 20);
    layout.declaredEntries = readLe32(header + 24);

    // Every table's bytes, start to end: a table may share none with another,
    // so all their slots together fit the file and are read once each.
    std::map<std::uint64_t, std::uint64_t> tableSpans;
    while (table != 0) {
        // A table may not overlap the header or lie outside the file.
        if (table < kHeaderBytes || table > size || size - table < kTableHeaderBytes)
            damaged(kind, displayName, "an entry table lies outside the file");
        if (tableSpans.contains(table))
            damaged(kind, displayName, "its entry tables run in a circle");
        const std::uint8_t* head = at(table, kTableHeaderBytes);
        const std::uint64_t count = readLe32(head);
        const std::uint64_t next = readLe64(head + 4);
        if (count > (size - table - kTableHeaderBytes) / kEntryBytes)
            damaged(kind, displayName, "an entry table is cut short");
        const std::uint64_t end = table + kTableHeaderBytes + count * kEntryBytes;
        if (overlapsAny(tableSpans, table, end))
            damaged(kind, displayName, "its entry tables overlap");
        tableSpans.emplace(table, end);
        layout.tables.push_back(table);
        const std::uint8_t* entries = at(table + kTableHeaderBytes, count * kEntryBytes);
        for (std::uint64_t i = 0; i < count; ++i) {
            const ContainerEntry e = readEntry(entries + i * kEntryBytes);
            if (e.headerPosition == 0)
                continue; // an unused slot
            if (e.headerPosition > size || e.headerLength > size - e.headerPosition ||
                e.storedSize > size - e.dataPosition())
                damaged(kind, displayName, "an entry's data lies outside the file");
            layout.entries.push_back(e);
        }
        table = next;
    }
    refuseSharedBytes(layout, tableSpans, kind, displayName);
    return layout;
}

} // namespace

ContainerLayout readContainerLayout(std::span<const std::uint8_t> bytes,
                                    std::string_view displayName, ContainerKind kind)
{
    return readLayout(
        bytes.size(),
        [&](std::uint64_t position, std::uint64_t) { return bytes.data() + position; }, kind,
        displayName);
}

ContainerLayout readContainerLayout(BinaryFile& file, std::string_view displayName,
                                    ContainerKind kind)
{
    std::vector<std::uint8_t> window;
    return readLayout(
        file.size(),
        [&](std::uint64_t position, std::uint64_t length) {
            window.resize(static_cast<std::size_t>(length));
            file.seek(position);
            file.read(window);
            return static_cast<const std::uint8_t*>(window.data());
        },
        kind, displayName);
}

std::optional<int> containerMapNumber(std::string_view fileName)
{
    const auto map = parseMapFileName(fileName);
    if (!map || !map->container)
        return std::nullopt;
    return map->number;
}

std::optional<int> mapNumberOfName(std::string_view fileName)
{
    const auto map = parseMapFileName(fileName);
    if (!map)
        return std::nullopt;
    return map->number;
}

bool isContainerName(std::string_view fileName)
{
    return asciiLower(fileName).ends_with(".uop");
}

std::string mapEntryName(int mapNumber, int index)
{
    char name[64];
    std::snprintf(name, sizeof name, "build/map%dlegacymul/%08d.dat", mapNumber, index);
    return name;
}

std::vector<ContainerEntry> mapPieces(const ContainerLayout& layout, int mapNumber,
                                      std::string_view displayName)
{
    std::unordered_map<std::uint64_t, const ContainerEntry*> byHash;
    for (const ContainerEntry& e : layout.entries)
        if (!byHash.emplace(e.nameHash, &e).second)
            damaged(displayName, "two entries have the same name");
    std::vector<ContainerEntry> pieces;
    // Every index from 0 on names a piece while one is there; there are at
    // most as many as entries.
    for (int index = 0; pieces.size() < layout.entries.size(); ++index) {
        const auto found = byHash.find(containerNameHash(mapEntryName(mapNumber, index)));
        if (found == byHash.end())
            break;
        const ContainerEntry& piece = *found->second;
        if (piece.compression != 0)
            throw GlebeError(msg::containerCompressed(displayName));
        if (piece.expandedSize != piece.storedSize)
            damaged(displayName, "a map entry's two sizes differ");
        pieces.push_back(piece);
    }
    if (pieces.empty())
        throw GlebeError(msg::containerWithoutMap(displayName, mapNumber));
    // Pieces that share bytes could make a map far larger than the file.
    if (piecesSize(pieces) > layout.fileSize)
        damaged(displayName, "its map entries overlap");
    return pieces;
}

ByteBuffer assembleMap(std::span<const std::uint8_t> container,
                       std::span<const ContainerEntry> pieces)
{
    ByteBuffer map(piecesSize(pieces));
    std::uint8_t* out = map.data();
    for (const ContainerEntry& piece : pieces) {
        if (piece.storedSize == 0)
            continue; // an empty map has no buffer to copy into
        std::memcpy(out, container.data() + piece.dataPosition(), piece.storedSize);
        out += piece.storedSize;
    }
    return map;
}

void putMapIntoContainer(std::span<std::uint8_t> container, std::span<const ContainerEntry> pieces,
                         std::span<const std::uint8_t> map, std::string_view displayName)
{
    if (piecesSize(pieces) != map.size())
        throw GlebeError(msg::containerMapSize(displayName, piecesSize(pieces), map.size()));
    const std::uint8_t* in = map.data();
    for (const ContainerEntry& piece : pieces) {
        if (piece.storedSize == 0)
            continue;
        std::memcpy(container.data() + piece.dataPosition(), in, piece.storedSize);
        in += piece.storedSize;
    }
}

std::string containerFileName(int mapNumber)
{
    return mapFileName(MapFileName{mapNumber, false, true});
}

namespace
{

std::uint64_t tableBytes(std::uint32_t tableCapacity)
{
    return kTableHeaderBytes + std::uint64_t{tableCapacity} * kEntryBytes;
}

} // namespace

MapContainerWriter::MapContainerWriter(std::uint64_t mapSize, int mapNumber, ChunkSink sink,
                                       std::uint64_t pieceBytes, std::uint32_t tableCapacity)
    : mapSize_(mapSize), mapNumber_(mapNumber), sink_(std::move(sink)),
      pieceBytes_(std::max<std::uint64_t>(pieceBytes, 1)),
      tableCapacity_(std::max<std::uint32_t>(tableCapacity, 1)),
      pieceCount_(std::max<std::uint64_t>(1, (mapSize + pieceBytes_ - 1) / pieceBytes_)),
      tableCount_((pieceCount_ + tableCapacity_ - 1) / tableCapacity_)
{
    writeTable(0);
}

void MapContainerWriter::writeTable(std::uint64_t t)
{
    // Every table but the last is followed by the data of a full table's
    // pieces, so the places of all tables and pieces follow from the sizes.
    const std::uint64_t room = tableBytes(tableCapacity_);
    const std::uint64_t tableData = tableCapacity_ * pieceBytes_;
    const auto tableAt = [&](std::uint64_t n) { return kNewHeaderRoom + n * (room + tableData); };
    ByteBuffer out((t == 0 ? kNewHeaderRoom : 0) + room, 0);
    std::uint8_t* table = out.data();
    if (t == 0) {
        std::memcpy(out.data(), kSignature, sizeof kSignature);
        putLe32(out.data() + 4, kNewVersion);
        putLe32(out.data() + 8, kNewSignatureWord);
        putLe64(out.data() + 12, kNewHeaderRoom);
        putLe32(out.data() + 20, tableCapacity_);
        putLe32(out.data() + 24, static_cast<std::uint32_t>(pieceCount_));
        table += kNewHeaderRoom;
    }
    const std::uint64_t first = t * tableCapacity_;
    const std::uint64_t inTable = std::min<std::uint64_t>(tableCapacity_, pieceCount_ - first);
    putLe32(table, static_cast<std::uint32_t>(inTable));
    putLe64(table + 4, t + 1 < tableCount_ ? tableAt(t + 1) : 0);
    for (std::uint64_t i = 0; i < inTable; ++i) {
        const std::uint64_t from = (first + i) * pieceBytes_;
        ContainerEntry e;
        e.headerPosition = tableAt(t) + room + i * pieceBytes_;
        e.storedSize = e.expandedSize =
            static_cast<std::uint32_t>(std::min(pieceBytes_, mapSize_ - from));
        e.nameHash = containerNameHash(mapEntryName(mapNumber_, static_cast<int>(first + i)));
        putEntry(table + kTableHeaderBytes + i * kEntryBytes, e);
    }
    sink_(out);
}

void MapContainerWriter::write(std::span<const std::uint8_t> bytes)
{
    const std::uint64_t tableData = tableCapacity_ * pieceBytes_;
    while (!bytes.empty()) {
        // A table goes out when the map reaches the first piece it lists.
        if (written_ > 0 && written_ % tableData == 0)
            writeTable(written_ / tableData);
        const auto length = static_cast<std::size_t>(
            std::min<std::uint64_t>(bytes.size(), tableData - written_ % tableData));
        sink_(bytes.first(length));
        bytes = bytes.subspan(length);
        written_ += length;
    }
}

std::uint64_t MapContainerWriter::fileSize() const
{
    return kNewHeaderRoom + tableCount_ * tableBytes(tableCapacity_) + mapSize_;
}

ByteBuffer buildMapContainer(std::span<const std::uint8_t> map, int mapNumber,
                             std::uint64_t pieceBytes, std::uint32_t tableCapacity)
{
    ByteBuffer out;
    const auto append = [&out](std::span<const std::uint8_t> bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    // The writer sends its first table when made; room for the rest follows.
    MapContainerWriter writer(map.size(), mapNumber, append, pieceBytes, tableCapacity);
    out.reserve(writer.fileSize());
    writer.write(map);
    return out;
}

namespace
{

int mapNumberOf(const std::filesystem::path& path, std::optional<int> mapNumber)
{
    if (mapNumber)
        return *mapNumber;
    if (const auto number = containerMapNumber(utf8Name(path.filename())))
        return *number;
    throw GlebeError(msg::containerNameWithoutNumber(displayPath(path)));
}

} // namespace

ByteBuffer readMapFromContainer(const std::filesystem::path& path, std::optional<int> mapNumber)
{
    const int number = mapNumberOf(path, mapNumber);
    const ByteBuffer container = readWholeGameFile(path);
    const std::string name = displayPath(path);
    const ContainerLayout layout = readContainerLayout(container, name);
    return assembleMap(container, mapPieces(layout, number, name));
}

void writeMapIntoContainer(const std::filesystem::path& path, std::span<const std::uint8_t> map,
                           InPlaceFallback fallback, std::optional<int> mapNumber)
{
    const int number = mapNumberOf(path, mapNumber);
    ByteBuffer container = readWholeGameFile(path);
    const std::string name = displayPath(path);
    const ContainerLayout layout = readContainerLayout(container, name);
    putMapIntoContainer(container, mapPieces(layout, number, name), map, name);
    writeFileAtomically(path, container, fallback);
}
