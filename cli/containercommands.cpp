#include "cli/climessages.h"
#include "cli/commands.h"

#include "gamefiles/bigbuffer.h"
#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapname.h"
#include "gamefiles/mapsource.h"
#include "gamefiles/mapvariant.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedfile.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// The map bytes read and written at a time.
constexpr std::uint64_t kConvertPieceBytes = std::uint64_t{1} << 20;

// A file whose name gives a map number, and the number.
struct NamedNumber {
    fs::path path;
    int number = 0;
};

// A container's name gives the number first, then a plain map's name.
std::optional<NamedNumber> numberFromNames(const fs::path& input, const fs::path& output)
{
    for (const auto& numberOf : {containerMapNumber, mapNumberOfName})
        for (const fs::path& path : {input, output})
            if (const auto number = numberOf(utf8Name(path.filename())))
                return NamedNumber{path, *number};
    return std::nullopt;
}

} // namespace

int runConvert(const CommandLine& line)
{
    const std::optional<int> option = wholeNumberOption(line, "map-number", 0, 5);
    const fs::path input = fileArgument(line.positional.at(0));
    const fs::path output = fileArgument(line.positional.at(1));
    refuseInputAsOutput(output, {input});
    const bool fromContainer = isContainerName(utf8Name(input.filename()));
    const bool toContainer = isContainerName(utf8Name(output.filename()));
    // The names decide; the option serves where they do not, and may not
    // contradict them: a container whose name says another map than its
    // entries would not be found by that name.
    const auto named = numberFromNames(input, output);
    if (named && option && *option != named->number)
        throw GlebeError(climsg::mapNumberDisagrees(*option, shown(named->path), named->number));
    const std::optional<int> number = named ? std::optional(named->number) : option;
    if (!number && (fromContainer || toContainer))
        throw GlebeError(climsg::convertNeedsMapNumber(shown(input), shown(output)));
    // The map passes through a piece at a time, so neither it nor the new
    // file is ever held whole; a container's tables are read (and checked)
    // before anything is written.
    MapSource map = MapSource::open(input, fromContainer ? number : std::nullopt);
    const std::uint64_t size = map.size();
    writeFileAtomically(output, [&](const ChunkSink& fileSink) {
        std::optional<MapContainerWriter> container;
        if (toContainer)
            container.emplace(size, *number, fileSink);
        std::vector<std::uint8_t> piece(
            static_cast<std::size_t>(std::min<std::uint64_t>(size, kConvertPieceBytes)));
        for (std::uint64_t at = 0; at < size; at += piece.size()) {
            const auto bytes = std::span(piece).first(
                static_cast<std::size_t>(std::min<std::uint64_t>(piece.size(), size - at)));
            map.read(at, bytes);
            if (container)
                container->write(bytes);
            else
                fileSink(bytes);
        }
        if (container && size == 0)
            container->write({});
    });
    // Every other command refuses such a map, so the user hears of it here.
    const std::string recognisedAs =
        number ? plainMapFileName(*number) : utf8Name(input.filename());
    if (!findMapVariant(recognisedAs, size))
        tellUser(climsg::unrecognisedMapWritten(size));
    return kExitSuccess;
}

void describeContainer(const fs::path& path)
{
    const std::string name = utf8Name(path.filename());
    const auto map = parseMapFileName(name);
    if (!map || !map->container)
        throw GlebeError(msg::containerNameWithoutNumber(shown(path)));
    const ByteBuffer container = readWholeGameFile(path);
    const ContainerLayout layout = readContainerLayout(container, shown(path));
    const std::vector<ContainerEntry> pieces = mapPieces(layout, map->number, shown(path));
    const std::uint64_t size = piecesSize(pieces);
    const auto variant = findMapVariant(name, size);
    const std::string_view variantName = variant ? variant->name : kNoVariant;
    std::printf("%s: map container of map %d%s, %.*s\n", shown(path).c_str(), map->number,
                map->xLayer ? " (its x layer)" : "", static_cast<int>(variantName.size()),
                variantName.data());
    std::printf("  version %u, %zu entries in %zu table%s; the map is in %zu of them (%ju bytes)\n",
                layout.version, layout.entries.size(), layout.tables.size(),
                layout.tables.size() == 1 ? "" : "s", pieces.size(),
                static_cast<std::uintmax_t>(size));
    if (variant) {
        const std::string beyond =
            hasBlockBeyondMap(*variant, size) ? ", " + std::string(climsg::BlockBeyondMap) : "";
        std::printf("  %d x %d cells, block height %d%s\n", variant->width, variant->height,
                    variant->blockHeight, beyond.c_str());
    }
}
