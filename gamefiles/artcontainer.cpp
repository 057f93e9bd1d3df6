#include "gamefiles/artcontainer.h"

#include "gamefiles/binaryfile.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/messages.h"
#include "gamefiles/namehash.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace
{

constexpr std::size_t kIndexRecordBytes = 12;

// Bytes between two land entries that are read along with them rather than
// skipped: reading them from the disk cache costs less than another seek
// and read, and in the clients' layout it lets one read take every land
// entry past the entry tables that stand among them.
constexpr std::uint64_t kReadThroughGap = std::uint64_t{64} << 10;

// The decoder takes record offsets as signed 32-bit numbers.
constexpr std::uint64_t kLargestImage = std::numeric_limits<std::int32_t>::max();

[[noreturn]] void damaged(std::string_view name, std::string_view fault)
{
    throw GlebeError(msg::artContainerDamaged(name, fault));
}

// The land index of a land entry's name hash, for telling the land entries
// from the many items of a container: a filter of one bit per 2^-18 of the
// hashes (32 KiB, in the first-level cache) turns away nearly every item at
// once; the rest go to an open-addressed table of twice as many slots as
// names. Made once.
class LandNames
{
public:
    LandNames() : filter_(kFilterBits / 64, 0), slots_(kSlots)
    {
        for (int index = 0; index < kLandArtIndices; ++index) {
            const std::uint64_t hash = containerNameHash(artEntryName(index));
            const std::uint64_t bit = filterBit(hash);
            filter_[bit / 64] |= std::uint64_t{1} << (bit % 64);
            std::size_t slot = hash & (kSlots - 1);
            while (slots_[slot].index != kEmpty)
                slot = (slot + 1) & (kSlots - 1);
            slots_[slot] = {hash, static_cast<std::uint32_t>(index)};
        }
    }

    // The land index named by `hash`; -1 for any other name.
    int find(std::uint64_t hash) const
    {
        const std::uint64_t bit = filterBit(hash);
        if ((filter_[bit / 64] >> (bit % 64) & 1) == 0)
            return -1;
        for (std::size_t slot = hash & (kSlots - 1); slots_[slot].index != kEmpty;
             slot = (slot + 1) & (kSlots - 1))
            if (slots_[slot].hash == hash)
                return static_cast<int>(slots_[slot].index);
        return -1;
    }

private:
    static constexpr std::uint64_t kFilterBits = std::uint64_t{1} << 18;
    static constexpr std::size_t kSlots = 2 * kLandArtIndices;
    // Bits of the hash other than those that choose the slot.
    static std::uint64_t filterBit(std::uint64_t hash) { return hash >> (64 - 18); }

    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFU;
    // A name's hash and index side by side: one probe touches one cache line.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t index = kEmpty;
    };
    std::vector<std::uint64_t> filter_;
    std::vector<Slot> slots_;
};

const LandNames& landNames()
{
    static const LandNames names;
    return names;
}

struct LandEntry {
    std::uint16_t index = 0;
    std::uint64_t position = 0;
    std::uint32_t size = 0;
};

// A stretch of the file read in one go, and where it starts in the data image.
struct Run {
    std::uint64_t from = 0;
    std::uint64_t to = 0;
    std::uint64_t imageAt = 0;
};

// What to read: the land entries in file order and the runs that hold them.
struct LandRead {
    std::vector<LandEntry> entries;
    std::vector<Run> runs;
    std::uint64_t imageBytes = 0;
};

LandRead planLandRead(const ContainerLayout& layout, std::string_view name)
{
    const LandNames& names = landNames();
    std::vector<bool> seen(kLandArtIndices, false);
    LandRead plan;
    plan.entries.reserve(std::min<std::size_t>(layout.entries.size(), kLandArtIndices));
    for (const ContainerEntry& e : layout.entries) {
        const int index = names.find(e.nameHash);
        if (index < 0)
            continue; // an item's picture, never shown
        if (seen[static_cast<std::size_t>(index)])
            damaged(name, "two entries have the same name");
        seen[static_cast<std::size_t>(index)] = true;
        if (e.compression != 0)
            throw GlebeError(msg::artContainerCompressed(name));
        if (e.expandedSize != e.storedSize)
            damaged(name, "a land entry's two sizes differ");
        plan.entries.push_back({static_cast<std::uint16_t>(index), e.dataPosition(), e.storedSize});
    }
    // Clients store the entries in file order; others are sorted.
    const auto inFileOrder = [](const LandEntry& a, const LandEntry& b) {
        return a.position < b.position;
    };
    if (!std::is_sorted(plan.entries.begin(), plan.entries.end(), inFileOrder))
        std::sort(plan.entries.begin(), plan.entries.end(), inFileOrder);

    // A run covers its entries and the short gaps between them, so the image
    // never holds more than the file (the reader refuses entries that share
    // bytes).
    for (const LandEntry& e : plan.entries) {
        if (e.size == 0)
            continue;
        const std::uint64_t end = e.position + e.size;
        if (!plan.runs.empty() && e.position <= plan.runs.back().to + kReadThroughGap) {
            Run& run = plan.runs.back();
            if (end > run.to) {
                plan.imageBytes += end - run.to;
                run.to = end;
            }
            continue;
        }
        plan.runs.push_back({e.position, end, plan.imageBytes});
        plan.imageBytes += e.size;
    }
    if (plan.imageBytes > kLargestImage)
        damaged(name, "its land entries are too large");
    return plan;
}

// The images of `plan`, the runs' bytes given by `read(position, into)`.
template <class Read> LandArtImages readPlanned(const LandRead& plan, Read&& read)
{
    LandArtImages images;
    images.index.resize(static_cast<std::size_t>(kLandArtIndices) * kIndexRecordBytes);
    for (std::size_t at = 0; at < images.index.size(); at += kIndexRecordBytes) {
        putLe32(images.index.data() + at, 0xFFFFFFFFU);
        putLe32(images.index.data() + at + 4, 0);
        putLe32(images.index.data() + at + 8, 0);
    }
    images.data.resize(static_cast<std::size_t>(plan.imageBytes));
    for (const Run& run : plan.runs)
        read(run.from, std::span(images.data)
                           .subspan(static_cast<std::size_t>(run.imageAt),
                                    static_cast<std::size_t>(run.to - run.from)));

    // Entries and runs are both in file order: each entry lies in the first
    // run that has not ended before it.
    auto run = plan.runs.begin();
    for (const LandEntry& e : plan.entries) {
        std::uint64_t offset = 0;
        if (e.size != 0) {
            while (run->to < e.position + e.size)
                ++run;
            offset = run->imageAt + (e.position - run->from);
        }
        std::uint8_t* record = images.index.data() + std::size_t{e.index} * kIndexRecordBytes;
        putLe32(record, static_cast<std::uint32_t>(offset));
        putLe32(record + 4, e.size);
    }
    return images;
}

} // namespace

std::string artEntryName(int index)
{
    char name[48];
    std::snprintf(name, sizeof name, "build/artlegacymul/%08d.tga", index);
    return name;
}

LandArtImages readLandArt(std::span<const std::uint8_t> bytes, std::string_view displayName)
{
    const ContainerLayout layout = readContainerLayout(bytes, displayName, ContainerKind::Art);
    return readPlanned(planLandRead(layout, displayName),
                       [&](std::uint64_t position, std::span<std::uint8_t> into) {
                           std::memcpy(into.data(), bytes.data() + position, into.size());
                       });
}

LandArtImages readLandArtContainer(const std::filesystem::path& path)
{
    const std::string name = displayPath(path);
    BinaryFile file = BinaryFile::openRead(path);
    const ContainerLayout layout = readContainerLayout(file, name, ContainerKind::Art);
    return readPlanned(planLandRead(layout, name),
                       [&](std::uint64_t position, std::span<std::uint8_t> into) {
                           file.seek(position);
                           file.read(into);
                       });
}
