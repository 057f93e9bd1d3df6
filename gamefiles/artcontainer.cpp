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
#include <unordered_map>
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

// The land index of every land entry's name hash, made once.
const std::unordered_map<std::uint64_t, std::uint16_t>& landIndexOfHash()
{
    static const auto table = [] {
        std::unordered_map<std::uint64_t, std::uint16_t> byHash;
        byHash.reserve(kLandArtIndices);
        for (int index = 0; index < kLandArtIndices; ++index)
            byHash.emplace(containerNameHash(artEntryName(index)), static_cast<std::uint16_t>(index));
        return byHash;
    }();
    return table;
}

// The layout as the container reader gives it, its faults told as an art
// container's.
template <class Read>
ContainerLayout artLayout(Read&& read, std::string_view name)
{
    try {
        return read();
    } catch (const GlebeError& e) {
        throw GlebeError(msg::asArtContainerFault(e.what(), name));
    }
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
    const auto& landIndex = landIndexOfHash();
    std::vector<bool> seen(kLandArtIndices, false);
    LandRead plan;
    for (const ContainerEntry& e : layout.entries) {
        const auto found = landIndex.find(e.nameHash);
        if (found == landIndex.end())
            continue; // an item's picture, never shown
        if (seen[found->second])
            damaged(name, "two entries have the same name");
        seen[found->second] = true;
        if (e.compression != 0)
            throw GlebeError(msg::artContainerCompressed(name));
        if (e.expandedSize != e.storedSize)
            damaged(name, "a land entry's two sizes differ");
        plan.entries.push_back({found->second, e.dataPosition(), e.storedSize});
    }
    std::sort(plan.entries.begin(), plan.entries.end(),
              [](const LandEntry& a, const LandEntry& b) { return a.position < b.position; });

    // Entries may share bytes; a run covers the union of its entries, so the
    // image never holds more than the file.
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
template <class Read>
LandArtImages readPlanned(const LandRead& plan, Read&& read)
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
        read(run.from, std::span(images.data).subspan(static_cast<std::size_t>(run.imageAt),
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
    const ContainerLayout layout =
        artLayout([&] { return readContainerLayout(bytes, displayName); }, displayName);
    return readPlanned(planLandRead(layout, displayName),
                       [&](std::uint64_t position, std::span<std::uint8_t> into) {
                           std::memcpy(into.data(), bytes.data() + position, into.size());
                       });
}

LandArtImages readLandArtContainer(const std::filesystem::path& path)
{
    const std::string name = displayPath(path);
    BinaryFile file = BinaryFile::openRead(path);
    const ContainerLayout layout =
        artLayout([&] { return readContainerLayout(file, name); }, name);
    return readPlanned(planLandRead(layout, name),
                       [&](std::uint64_t position, std::span<std::uint8_t> into) {
                           file.seek(position);
                           file.read(into);
                       });
}
