#include "cli/climessages.h"
#include "cli/commands.h"
#include "cli/pictures.h"

#include "document/mapedit.h"
#include "gamefiles/fileio.h"
#include "gamefiles/filelock.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/mapname.h"
#include "gamefiles/mapsource.h"
#include "gamefiles/mapstatics.h"
#include "gamefiles/mapvariant.h"
#include "gamefiles/messages.h"
#include "gamefiles/radarcolors.h"
#include "patches/inifile.h"
#include "patches/patchmessages.h"
#include "patches/pointpatch.h"
#include "tools/mapcopy.h"
#include "tools/mapextend.h"
#include "tools/mapoverview.h"
#include "tools/toolmessages.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace
{

std::string sizesOfName(std::string_view name)
{
    std::string sizes;
    for (const MapVariant& variant : kMapVariants) {
        if (variant.fileName != name)
            continue;
        sizes += (sizes.empty() ? "" : ", ") + std::to_string(variant.fileSize);
    }
    return sizes;
}

// The enlargement's display on the bar line, whose percentage is the bar's
// own: a caption loses the percentage it carries ("Creating new map file
// (45%)"), "Done." shows the phase's bar full, and the position set after
// "Done." waits for the next caption, so that caption and bar never disagree.
class EnlargeProgress
{
public:
    explicit EnlargeProgress(ProgressBar& bar) : bar_(bar) {}

    EnlargeDisplay display()
    {
        EnlargeDisplay display;
        display.setRange = [this](int maximum) { bar_.setRange(maximum); };
        display.setPosition = [this](int position) {
            position_ = position;
            if (!done_)
                bar_.setPosition(position);
        };
        display.setText = [this](const std::string& text) {
            done_ = text == toolmsg::Done;
            bar_.show(done_ ? bar_.maximum() : position_, withoutPercentage(text));
        };
        display.letEventsRun = [] {};
        return display;
    }

private:
    static std::string withoutPercentage(const std::string& text)
    {
        const std::size_t open = text.rfind(" (");
        if (open == std::string::npos || !text.ends_with("%)"))
            return text;
        const std::string digits = text.substr(open + 2, text.size() - open - 4);
        const bool number =
            !digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos;
        return number ? text.substr(0, open) : text;
    }

    ProgressBar& bar_;
    int position_ = 0;
    bool done_ = false;
};

} // namespace

int runInfo(const CommandLine& line)
{
    // Every name is checked before the first file is described.
    std::vector<fs::path> paths;
    for (const std::string& argument : line.positional)
        paths.push_back(fileArgument(argument));
    int result = kExitSuccess;
    for (const fs::path& path : paths) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        const bool regular = !error && fs::is_regular_file(status);
        const std::uintmax_t size = regular ? fs::file_size(path, error) : 0;
        if (error || !regular) {
            tellUser(msg::cannotOpenFile(shown(path), error ? systemReason(error.value())
                                                            : std::string(msg::NotARegularFile)));
            result = kExitFailed;
            continue;
        }
        const std::string name = utf8Name(path.filename());
        if (isContainerName(name)) {
            try {
                describeContainer(path);
            } catch (const GlebeError& error) {
                tellUser(error.what());
                result = kExitFailed;
            }
            continue;
        }
        const auto variant = findMapVariant(name, size);
        if (variant) {
            const std::string_view extent =
                hasBlockBeyondMap(*variant, size) ? climsg::BlockBeyondMap : "size exact";
            std::printf("%s: %.*s, %.*s\n  %d x %d cells, block height %d, %.*s (%ju bytes)\n",
                        shown(path).c_str(), static_cast<int>(variant->name.size()),
                        variant->name.data(), static_cast<int>(variant->sizeText.size()),
                        variant->sizeText.data(), variant->width, variant->height,
                        variant->blockHeight, static_cast<int>(extent.size()), extent.data(), size);
        } else {
            const auto map = parseMapFileName(name);
            const std::string plain = map ? plainMapFileName(map->number) : "";
            const std::string known = map ? sizesOfName(plain) : "";
            std::printf("%s: %.*s\n  size not exact (%ju bytes%s)\n", shown(path).c_str(),
                        static_cast<int>(kNoVariant.size()), kNoVariant.data(), size,
                        known.empty() ? "; not a map file name"
                                      : ("; a " + plain + " has " + known).c_str());
        }
    }
    return result;
}

int runEnlarge(const CommandLine& line)
{
    const fs::path source = fileArgument(line.positional.at(0));
    const fs::path target = fileArgument(line.positional.at(1));
    refuseInputAsOutput(target, {source});
    // The name and size tell the variant; the enlargement reads the map itself.
    const std::optional<MapVariant> variant = MapSource::open(source).variant();
    const std::string_view sizeText = variant ? variant->sizeText : kNoVariant;
    ProgressBar bar(line.quiet);
    EnlargeProgress progress(bar);
    enlargeMap(source, sizeText, target, progress.display());
    return kExitSuccess;
}

int runCopy(const CommandLine& line)
{
    MapCopyRequest request;
    request.source = fileArgument(line.positional.at(0));
    request.destination = fileArgument(line.positional.at(1));
    request.x1 = integerArgument(line.positional.at(2));
    request.y1 = integerArgument(line.positional.at(3));
    request.x2 = integerArgument(line.positional.at(4));
    request.y2 = integerArgument(line.positional.at(5));
    request.x = integerArgument(line.positional.at(6));
    request.y = integerArgument(line.positional.at(7));
    MapCopyLanding landing;
    if (const std::optional<std::string> shift = line.value("z-shift"))
        landing.recast.zShift = integerArgument(*shift);
    if (const std::optional<std::string> remap = line.value("remap"))
        landing.recast.remap = TileRemap::readFile(fileArgument(*remap));
    landing.dryRun = line.has("dry-run");

    // A pipe or device is no map, whatever the checks below would say.
    for (const fs::path& side : {request.source, request.destination})
        if (std::error_code error; fs::exists(side, error) && !fs::is_regular_file(side, error))
            throw GlebeError(msg::cannotOpenFile(shown(side), msg::NotARegularFile));
    // The window's checks in its order; a field outside its range is named
    // with the range it has.
    const auto source = identifyCopyMap(request.source);
    const auto destination = identifyCopyMap(request.destination);
    if (const auto fault = checkCopyRequest(request, source, destination)) {
        if (fault->kind != CopyRequestFault::Kind::WrongCoordinate)
            throw GlebeError(std::string(copyFaultText(*fault)));
        throw GlebeError(fault->sideKnown
                             ? climsg::wrongCoordinate(fault->field, fault->value, fault->largest)
                             : climsg::wrongCoordinateOfUnknownMap(
                                   fault->field, fault->value,
                                   fault->destinationSide ? "destination" : "source"));
    }
    request.sourceBlockHeight = source->blockHeight;
    request.destinationBlockHeight = destination->blockHeight;

    ProgressBar bar(line.quiet);
    const CellChangeCounts counts = copyMapRectangle(
        request, bar.percent(), [] {}, landing);
    bar.finish();
    if (landing.dryRun)
        std::printf("%s\n",
                    msg::cellsWouldChange(counts.changedCells, counts.clampedAltitudes).c_str());
    else if (landing.recast.zShift != 0 || !landing.recast.remap.empty())
        std::printf("%s\n",
                    msg::cellsChanged(counts.changedCells, counts.clampedAltitudes).c_str());
    return kExitSuccess;
}

int runOverview(const CommandLine& line)
{
    const fs::path mapPath = fileArgument(line.positional.at(0));
    const fs::path gameDir = fileArgument(line.positional.at(1));
    const std::optional<fs::path> out = pictureArgument(line.positional.at(2));
    if (out)
        refuseInputAsOutput(*out, {mapPath, resolveNoCase(gameDir, "radarcol.mul")});
    MapSource map = MapSource::open(mapPath);
    const auto size = map.variant() ? overviewSize(map.variant()->sizeText) : std::nullopt;
    if (!size)
        throw GlebeError(std::string(toolmsg::NoOverview));
    RadarColors colors;
    colors.load(gameDir);
    MapStatics statics;
    if (line.has("statics")) {
        colors.loadItemColors(gameDir);
        // An x layer has statics of its own ("staidx1x.mul" for "map1x.mul").
        const auto named = parseMapFileName(utf8Name(mapPath.filename()));
        if (!named)
            throw GlebeError(climsg::noStaticsForName(shown(mapPath)));
        std::optional<std::string> problem;
        statics =
            MapStatics::read(resolveNoCase(gameDir, staticsIndexName(named->number, named->xLayer)),
                             resolveNoCase(gameDir, staticsDataName(named->number, named->xLayer)),
                             size->width, size->height, problem);
        if (problem)
            tellUser(*problem);
    }
    writeRgbPng(out, overviewPixels(map, *size, colors, &statics), size->width, size->height);
    return kExitSuccess;
}

int runApplyPatch(const CommandLine& line)
{
    const fs::path mapPath = fileArgument(line.positional.at(0));
    const fs::path patchPath = fileArgument(line.positional.at(1));
    refuseInputAsOutput(mapPath, {patchPath});
    const FileLock lock(mapPath);
    MapImage map = MapImage::load(mapPath);
    if (!map.variant())
        throw GlebeError(std::string(climsg::NoCells));
    const IniFile file = IniFile::readExisting(patchPath);
    const int count = file.entryCount();
    if (count == 0)
        throw GlebeError(std::string(patchmsg::FileEmptyOrCorrupted));
    ProgressBar bar(line.quiet);
    bar.setRange(count);
    // A failing entry stops the run before anything is saved: the map file
    // keeps its content. Nothing here takes the changes back; the history
    // only serves the one write path.
    UndoHistory history;
    MapEdit edit(map, history);
    const int skipped =
        applyPointPatch(file, edit, [&bar](int index, std::optional<GridCoord> cell) {
            if (cell)
                bar.show(index + 1, "Patching (X, Y): " + std::to_string(cell->col) + ", " +
                                        std::to_string(cell->row));
            else
                bar.setPosition(index + 1);
        });
    map.save(mapPath);
    bar.finish();
    if (skipped > 0)
        tellUser(patchmsg::entriesSkipped(skipped));
    return kExitSuccess;
}
