#include "sampleworld/clientart.h"

#include "gamefiles/artcontainer.h"
#include "gamefiles/littleendian.h"
#include "sampleworld/clientcontainer.h"

#include <string>
#include <vector>

namespace sampleworld
{

namespace
{

constexpr std::size_t kIndexRecordBytes = 12;
constexpr std::uint32_t kNoEntry = 0xFFFFFFFFU;
constexpr std::size_t kLargestFiller = 6000;

// The size of the n-th filler item: spread over 300 to 6000 bytes, as item
// pictures are (a few small, many of a few kilobytes).
std::size_t fillerSize(std::uint32_t n)
{
    const std::uint32_t spread = (n * 2654435761U) >> 8;
    return 300 + spread % (kLargestFiller - 300 + 1);
}

} // namespace

ByteBuffer buildClientArtContainer(std::span<const std::uint8_t> artIdx,
                                   std::span<const std::uint8_t> art, std::uint32_t fillerItems)
{
    std::vector<ClientEntry> entries;
    const std::size_t records = artIdx.size() / kIndexRecordBytes;
    std::vector<bool> taken(records, false);
    for (std::size_t index = 0; index < records; ++index) {
        const std::uint8_t* record = artIdx.data() + index * kIndexRecordBytes;
        const std::uint32_t offset = readLe32(record);
        const std::uint32_t length = readLe32(record + 4);
        if (offset == kNoEntry || offset > art.size() || length > art.size() - offset)
            continue;
        entries.push_back({artEntryName(static_cast<int>(index)), art.subspan(offset, length)});
        taken[index] = true;
    }

    std::vector<std::uint8_t> pattern(kLargestFiller);
    for (std::size_t i = 0; i < pattern.size(); ++i)
        pattern[i] = static_cast<std::uint8_t>(i * 37 + (i >> 8));
    std::size_t index = kLandArtIndices;
    for (std::uint32_t n = 0; n < fillerItems; ++n, ++index) {
        while (index < records && taken[index])
            ++index;
        entries.push_back({artEntryName(static_cast<int>(index)),
                           std::span<const std::uint8_t>(pattern).first(fillerSize(n))});
    }
    ClientContainerLayout layout;
    layout.headerLengths = {135, 136, 137};
    return buildClientContainer(entries, layout);
}

} // namespace sampleworld
