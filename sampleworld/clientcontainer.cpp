#include "sampleworld/clientcontainer.h"

#include "gamefiles/littleendian.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/namehash.h"

#include <algorithm>
#include <cstring>

namespace sampleworld
{

namespace
{

constexpr std::uint64_t kTableHeaderBytes = 12;
constexpr std::uint64_t kEntryBytes = 34;
constexpr std::uint32_t kSignatureWord = 0xFD23EC43U;

// A data header's bytes: what the clients keep there is of no use to a map
// reader, so any pattern does, as long as no reader takes it for data.
void putDataHeader(std::uint8_t* p, std::uint32_t length, std::size_t entry)
{
    for (std::uint32_t i = 0; i < length; ++i)
        p[i] = static_cast<std::uint8_t>(0xA0 + (entry + i) % 31);
}

} // namespace

ClientContainerLayout xLayerLayout(std::uint32_t entryCount)
{
    ClientContainerLayout layout;
    layout.version = 4;
    layout.tableCapacity = 100;
    layout.headerRoom = 40;
    layout.tableAfterFirstEntry = false;
    layout.declaredEntries = static_cast<std::int32_t>(entryCount);
    layout.headerLengths = {12};
    return layout;
}

ByteBuffer buildClientContainer(std::span<const ClientEntry> entries,
                                const ClientContainerLayout& layout)
{
    const std::uint64_t capacity = std::max<std::uint32_t>(layout.tableCapacity, 1);
    const std::uint64_t tableBytes = kTableHeaderBytes + capacity * kEntryBytes;
    const std::size_t tables = std::max<std::size_t>(1, (entries.size() + capacity - 1) / capacity);
    const auto headerLength = [&](std::size_t i) {
        return layout.headerLengths.empty() ? 0U
                                            : layout.headerLengths[i % layout.headerLengths.size()];
    };

    // Places first: each table and each entry's data header.
    std::vector<std::uint64_t> tableAt(tables);
    std::vector<std::uint64_t> entryAt(entries.size());
    std::uint64_t at = layout.headerRoom;
    const auto placeEntry = [&](std::size_t i) {
        entryAt[i] = at;
        at += headerLength(i) + entries[i].bytes.size();
    };
    for (std::size_t t = 0; t < tables; ++t) {
        const std::size_t first = t * capacity;
        const std::size_t end = std::min<std::size_t>(entries.size(), first + capacity);
        std::size_t next = first;
        if (layout.tableAfterFirstEntry && next < end)
            placeEntry(next++);
        tableAt[t] = at;
        at += tableBytes;
        while (next < end)
            placeEntry(next++);
    }

    ByteBuffer out(at, 0);
    std::uint8_t* header = out.data();
    std::memcpy(header, "MYP", 4);
    putLe32(header + 4, layout.version);
    putLe32(header + 8, kSignatureWord);
    putLe64(header + 12, tableAt[0]);
    putLe32(header + 20, layout.tableCapacity);
    putLe32(header + 24, static_cast<std::uint32_t>(layout.declaredEntries));
    if (layout.headerRoom >= 32)
        putLe32(header + 28, layout.word28);
    for (std::size_t t = 0; t < tables; ++t) {
        std::uint8_t* table = out.data() + tableAt[t];
        const std::size_t first = t * capacity;
        const std::size_t end = std::min<std::size_t>(entries.size(), first + capacity);
        putLe32(table, static_cast<std::uint32_t>(end - first));
        putLe64(table + 4, t + 1 < tables ? tableAt[t + 1] : 0);
        for (std::size_t i = first; i < end; ++i) {
            const ClientEntry& entry = entries[i];
            const auto size = static_cast<std::uint32_t>(entry.bytes.size());
            std::uint8_t* slot = table + kTableHeaderBytes + (i - first) * kEntryBytes;
            putLe64(slot, entryAt[i]);
            putLe32(slot + 8, headerLength(i));
            putLe32(slot + 12, size);
            putLe32(slot + 16, size);
            putLe64(slot + 20, containerNameHash(entry.name));
            putLe32(slot + 28, static_cast<std::uint32_t>(0x5EED0000U + i));
            putLe16(slot + 32, 0);
            putDataHeader(out.data() + entryAt[i], headerLength(i), i);
            if (size != 0)
                std::memcpy(out.data() + entryAt[i] + headerLength(i), entry.bytes.data(), size);
        }
    }
    return out;
}

ByteBuffer buildClientMapContainer(std::span<const std::uint8_t> map, int mapNumber,
                                   const ClientContainerLayout& layout)
{
    std::vector<ClientEntry> entries;
    for (std::uint64_t from = 0, index = 0; from < map.size() || index == 0;
         from += kClientMapEntryBytes, ++index) {
        const auto length = static_cast<std::size_t>(
            std::min<std::uint64_t>(kClientMapEntryBytes, map.size() - from));
        entries.push_back({mapEntryName(mapNumber, static_cast<int>(index)),
                           map.subspan(static_cast<std::size_t>(from), length)});
    }
    return buildClientContainer(entries, layout);
}

} // namespace sampleworld
