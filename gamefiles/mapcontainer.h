#pragma once

#include "gamefiles/bigbuffer.h"
#include "gamefiles/stagedfile.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Map containers: the files "map0LegacyMUL.uop" ... "map5LegacyMUL.uop" that
// current game clients ship in place of "map0.mul" ... "map5.mul". They hold
// the same map bytes cut into entries. The layout, as public descriptions
// of the format give it (all numbers little-endian):
//   header:  "MYP\0", u32 version, u32 signature, u64 position of the first
//            entry table, u32 entries per table, u32 entries in the file;
//   table:   u32 entries in this table, u64 position of the next table (0 at
//            the end), then that many 34-byte entries: u64 position of the
//            entry's data header, u32 length of that header, u32 stored size,
//            u32 expanded size, u64 name hash, u32 check value of the data
//            header, u16 compression (0 stored, 1 deflate); an entry at
//            position 0 is an unused slot;
//   data:    at its position, the data header, then the stored bytes.
// A map's entries are named "build/map{n}legacymul/{index:08}.dat" (index
// from 0, eight digits), found by the hash of that lower-case name
// (containerNameHash), and put together in index order they are the plain
// map file. Map entries are stored uncompressed.

class BinaryFile;

// One used entry of a container's tables.
struct ContainerEntry {
    std::uint64_t headerPosition = 0;
    std::uint32_t headerLength = 0;
    std::uint32_t storedSize = 0;
    std::uint32_t expandedSize = 0;
    std::uint64_t nameHash = 0;
    std::uint32_t headerCheck = 0;
    std::uint16_t compression = 0;

    // Where the entry's stored bytes start.
    std::uint64_t dataPosition() const { return headerPosition + headerLength; }
};

// What the header and the tables of a container say.
struct ContainerLayout {
    std::uint32_t version = 0;
    std::uint32_t tableCapacity = 0;
    std::uint32_t declaredEntries = 0;
    // The size of the file the layout was read from.
    std::uint64_t fileSize = 0;
    // The positions of the tables, in chain order.
    std::vector<std::uint64_t> tables;
    // The used entries, in table order.
    std::vector<ContainerEntry> entries;
};

// True when the bytes start with the container signature "MYP\0".
bool looksLikeContainer(std::span<const std::uint8_t> bytes);

// What a container holds, for the words of its faults: "The map container
// ..." or "The art container ...".
enum class ContainerKind { Map, Art };

// Reads the header and the chain of tables. Every position and length is
// checked against the size of `bytes` before it is used, in time linear in
// it: tables may share no byte with each other, and no entry (data header
// and data) may share one with the file's header, a table or another entry.
// A damaged container throws GlebeError naming `displayName` and the fault.
ContainerLayout readContainerLayout(std::span<const std::uint8_t> bytes,
                                    std::string_view displayName,
                                    ContainerKind kind = ContainerKind::Map);
// The same, read from the open file: only the header and the tables are read.
ContainerLayout readContainerLayout(BinaryFile& file, std::string_view displayName,
                                    ContainerKind kind = ContainerKind::Map);

// The map number a container's name gives ("map2LegacyMUL.uop" and its x
// layer "map2xLegacyMUL.uop", in any case, give 2); empty for any other name.
std::optional<int> containerMapNumber(std::string_view fileName);

// The map number of any form of a map file's name (gamefiles/mapname.h):
// "map2.mul", "map2x.mul", "map2LegacyMUL.uop", "map2xLegacyMUL.uop" in any
// case give 2; empty for any other name.
std::optional<int> mapNumberOfName(std::string_view fileName);

// True when the name ends in ".uop" (any case).
bool isContainerName(std::string_view fileName);

// The name of the entry that holds the `index`-th piece of map `mapNumber`;
// an x layer's container names its entries as the map's own does.
std::string mapEntryName(int mapNumber, int index);

// The entries of map `mapNumber`, in index order: index 0, 1, ... as long as
// an entry of that name is there. Throws GlebeError when there is none, when
// two entries share a name, when a piece is compressed, or when the pieces
// together are longer than the file (they would overlap).
std::vector<ContainerEntry> mapPieces(const ContainerLayout& layout, int mapNumber,
                                      std::string_view displayName);

// The size of the plain map the pieces make.
std::uint64_t piecesSize(std::span<const ContainerEntry> pieces);

// The plain map: the pieces' stored bytes one after another.
ByteBuffer assembleMap(std::span<const std::uint8_t> container,
                       std::span<const ContainerEntry> pieces);

// Puts `map` into the pieces' data in place: the same entries, tables and
// order; only the data changes. The map must be exactly as long as the
// pieces together (throws GlebeError otherwise, changing nothing).
void putMapIntoContainer(std::span<std::uint8_t> container, std::span<const ContainerEntry> pieces,
                         std::span<const std::uint8_t> map, std::string_view displayName);

// The name of the container of map `mapNumber`: "map0LegacyMUL.uop" ...
std::string containerFileName(int mapNumber);

// Writes a new container of a map of `mapSize` bytes as map `mapNumber`,
// version 5, into `sink` while the map's bytes arrive in order, so that no
// map need be held whole: pieces of 802,816 bytes (4096 blocks) and 100
// entries per table unless asked otherwise (small files for tests and
// fuzzing). Each table goes out just before the data of its entries.
class MapContainerWriter
{
public:
    MapContainerWriter(std::uint64_t mapSize, int mapNumber, ChunkSink sink,
                       std::uint64_t pieceBytes = 802816, std::uint32_t tableCapacity = 100);

    // The next bytes of the map; together at most mapSize.
    void write(std::span<const std::uint8_t> bytes);

    // Bytes of the whole container.
    std::uint64_t fileSize() const;

private:
    // Sends the header (before the first table) and table `t`.
    void writeTable(std::uint64_t t);

    std::uint64_t mapSize_;
    int mapNumber_;
    ChunkSink sink_;
    std::uint64_t pieceBytes_;
    std::uint32_t tableCapacity_;
    std::uint64_t pieceCount_;
    std::uint64_t tableCount_;
    // Map bytes written so far.
    std::uint64_t written_ = 0;
};

// A new container that holds `map` as map `mapNumber`, laid out as
// MapContainerWriter lays it out.
ByteBuffer buildMapContainer(std::span<const std::uint8_t> map, int mapNumber,
                             std::uint64_t pieceBytes = 802816, std::uint32_t tableCapacity = 100);

// Reads the plain map of a container file. The map number is `mapNumber`
// when given, otherwise the name's (GlebeError when it gives none).
ByteBuffer readMapFromContainer(const std::filesystem::path& path,
                                std::optional<int> mapNumber = std::nullopt);

// Writes `map` back into the existing container file `path` through the
// staged writer: the file is read again, its map entries take the new
// bytes, and the whole file is replaced at once. Throws GlebeError when the
// file is no longer a container of a map of this size.
void writeMapIntoContainer(const std::filesystem::path& path, std::span<const std::uint8_t> map,
                           InPlaceFallback fallback = InPlaceFallback::Refuse,
                           std::optional<int> mapNumber = std::nullopt);
