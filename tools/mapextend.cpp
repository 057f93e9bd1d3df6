#include "tools/mapextend.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapsource.h"
#include "gamefiles/mapvariant.h"
#include "gamefiles/stagedfile.h"
#include "tools/toolmessages.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

std::optional<EnlargeGeometry> enlargeGeometry(std::string_view sizeText)
{
    for (const MapVariant& v : kMapVariants)
        if (v.sizeText == sizeText)
            return EnlargeGeometry{v.width - 1, v.height - 1, v.blockHeight};
    return std::nullopt;
}

namespace
{

std::string percentText(std::string_view phase, int x, int of)
{
    return std::string(phase) + " (" + std::to_string(x * 100 / of) + "%)";
}

// The map number a container target holds: its own name's, else the
// source's, else 0 (the first map of the enlarged size).
int enlargedMapNumber(const fs::path& source, const fs::path& target)
{
    if (const auto number = containerMapNumber(utf8Name(target.filename())))
        return *number;
    return mapNumberOfName(utf8Name(source.filename())).value_or(0);
}

} // namespace

void enlargeMap(const fs::path& source, std::string_view sizeText, const fs::path& target,
                const EnlargeDisplay& display)
{
    std::error_code ec;
    if (fs::equivalent(source, target, ec))
        throw GlebeError(std::string(toolmsg::TargetIsSource));
    const std::optional<EnlargeGeometry> geometry = enlargeGeometry(sizeText);
    if (!geometry)
        throw GlebeError(std::string(toolmsg::WrongSourceMap));

    constexpr std::size_t kColumnBytes =
        static_cast<std::size_t>(kEnlargedBlockHeight) * kBlockBytes;
    constexpr int kBlockColumns = kEnlargedWidth / 8;

    const bool toContainer = isContainerName(utf8Name(target.filename()));
    writeFileAtomically(target, [&](const ChunkSink& fileSink) {
        // The new file is built whole in the copy below; this phase only
        // shows its steps, as its empty cells are written with the copy.
        display.setRange(kEnlargedWidth);
        display.setPosition(0);
        display.setText(std::string(toolmsg::CreatingNewMap));
        for (int x = 0; x < kEnlargedWidth; ++x) {
            display.setPosition(x);
            display.setText(percentText(toolmsg::CreatingNewMap, x, kEnlargedWidth));
            if (x % 10 == 0)
                display.letEventsRun();
        }
        display.setText(std::string(toolmsg::Done));

        // The source is read a block column at a time, a container's map
        // through its entries, so neither map is ever held whole.
        MapSource from = MapSource::open(source);
        // The block beyond the map that current clients' maps hold goes
        // after the new map's blocks as it is, so the new map is laid out
        // as theirs are.
        std::vector<std::uint8_t> beyond;
        if (from.variant() && hasBlockBeyondMap(*from.variant(), from.size())) {
            beyond.resize(kBlockBytes);
            from.read(from.size() - kBlockBytes, beyond);
        }
        // A container target takes the same map bytes inside its entries.
        std::optional<MapContainerWriter> container;
        if (toContainer)
            container.emplace(kEnlargedFileSize + beyond.size(), enlargedMapNumber(source, target),
                              fileSink);
        const auto sink = [&](std::span<const std::uint8_t> bytes) {
            if (container)
                container->write(bytes);
            else
                fileSink(bytes);
        };
        const int largestX = geometry->largestX;
        const int sourceBlocks = geometry->blockHeight;
        const std::size_t sourceColumnBytes = static_cast<std::size_t>(sourceBlocks) * kBlockBytes;
        // Every known map is whole blocks wide and high, so source blocks map
        // to target blocks one to one; headers stay 0.
        const int sourceBlockColumns = (largestX + 1) / 8;
        const int sourceBlockRows = (geometry->largestY + 1) / 8;

        display.setRange(largestX);
        display.setPosition(0);
        display.setText(std::string(toolmsg::CopyingSourceMap));
        std::vector<std::uint8_t> column(kColumnBytes);
        std::vector<std::uint8_t> sourceColumn(sourceColumnBytes);
        for (int bx = 0; bx < kBlockColumns; ++bx) {
            std::fill(column.begin(), column.end(), std::uint8_t{0});
            if (bx < sourceBlockColumns) {
                from.read(static_cast<std::uint64_t>(bx) * sourceColumnBytes, sourceColumn);
                for (int by = 0; by < sourceBlockRows; ++by) {
                    const std::size_t block = static_cast<std::size_t>(by) * kBlockBytes;
                    std::memcpy(column.data() + block + kBlockHeaderBytes,
                                sourceColumn.data() + block + kBlockHeaderBytes,
                                kBlockBytes - kBlockHeaderBytes);
                }
            }
            sink(column);
            for (int x = bx * 8; x <= std::min(bx * 8 + 7, largestX); ++x) {
                display.setPosition(x);
                display.setText(percentText(toolmsg::CopyingSourceMap, x, largestX));
                if (x % 10 == 0)
                    display.letEventsRun();
            }
        }
        if (!beyond.empty())
            sink(beyond);
    });
    display.setText(std::string(toolmsg::Done));
    display.setPosition(0);
}
