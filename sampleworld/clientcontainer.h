#pragma once

#include "gamefiles/bigbuffer.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Containers laid out as current game clients ship them, for the sample
// world's client folder and for tests of the readers. What public byte-level
// reads of real installations show: the header room is 512 bytes and the
// first table stands after the first entry's data (version 5, 1000 entries a
// table, an entry count of -2, a 1 at byte 28, data headers of 135 to 137
// bytes), or, in the x layers, the first table right after a 40-byte header
// (version 4, 100 entries a table, 12-byte data headers). The program itself
// writes new containers its own way (MapContainerWriter) and changes an
// existing one only inside its entries' data.

namespace sampleworld
{

struct ClientContainerLayout {
    std::uint32_t version = 5;
    std::uint32_t tableCapacity = 1000;
    // Bytes before the first table or entry; the header's fields fill the first 32.
    std::uint32_t headerRoom = 512;
    // Each table stands after the data of its first entry (the clients'
    // layout); otherwise just before its entries.
    bool tableAfterFirstEntry = true;
    // What the header's entry count says; clients write -2 or -1, not the count.
    std::int32_t declaredEntries = -2;
    // The word at byte 28.
    std::uint32_t word28 = 1;
    // The lengths of the entries' data headers, taken in turn.
    std::vector<std::uint32_t> headerLengths{136, 137};
};

// The x layers' layout: version 4, first table at 40, 100 entries a table,
// the true entry count, 12-byte data headers.
ClientContainerLayout xLayerLayout(std::uint32_t entryCount);

// One entry: its name (hashed as the clients hash it) and its stored bytes.
struct ClientEntry {
    std::string name;
    std::span<const std::uint8_t> bytes;
};

// A container of `entries` in that order, laid out as `layout` says; entries
// are stored uncompressed, unused slots of the last table are 0.
ByteBuffer buildClientContainer(std::span<const ClientEntry> entries,
                                const ClientContainerLayout& layout);

// Bytes of a client's map entry: 4096 blocks.
inline constexpr std::uint64_t kClientMapEntryBytes = 0xC4000;

// The map `map` (its extra block included, as clients ship it) in entries of
// kClientMapEntryBytes named as map `mapNumber`'s, the last one shorter.
ByteBuffer buildClientMapContainer(std::span<const std::uint8_t> map, int mapNumber,
                                   const ClientContainerLayout& layout = {});

} // namespace sampleworld
