#include "sampleworld/clientworld.h"

#include "sampleworld/clientart.h"
#include "sampleworld/clientcontainer.h"
#include "sampleworld/outputfile.h"
#include "sampleworld/samplemaps.h"
#include "sampleworld/sampleworld.h"

#include "gamefiles/fileio.h"
#include "gamefiles/mapcontainer.h"
#include "gamefiles/mapname.h"
#include "gamefiles/mapstatics.h"

#include <algorithm>

namespace sampleworld
{

namespace
{

// The map containers' layout by name: the x layers have their own.
ByteBuffer clientContainerOf(std::span<const std::uint8_t> map, const MapFileName& name)
{
    if (!name.xLayer)
        return buildClientMapContainer(map, name.number);
    const auto entries =
        static_cast<std::uint32_t>((map.size() + kClientMapEntryBytes - 1) / kClientMapEntryBytes);
    return buildClientMapContainer(map, name.number, xLayerLayout(entries));
}

void copyFile(const std::filesystem::path& from, const std::filesystem::path& to)
{
    const ByteBuffer bytes = readWholeGameFile(from);
    writeFileParts(to, {bytes});
}

} // namespace

std::filesystem::path sampleClientFolder(const std::filesystem::path& dir)
{
    return dir / "client";
}

const MapVariant& clientVariant(int number)
{
    const std::string name = plainMapFileName(number);
    const MapVariant* largest = nullptr;
    for (const MapVariant& v : kMapVariants)
        if (v.fileName == name && (largest == nullptr || v.fileSize > largest->fileSize))
            largest = &v;
    return *largest;
}

std::uint8_t clientExtraByte(std::size_t index)
{
    return static_cast<std::uint8_t>(0xC0 ^ (index * 37 % 251));
}

std::vector<std::uint8_t> withClientExtraBlock(std::span<const std::uint8_t> map)
{
    std::vector<std::uint8_t> bytes(map.begin(), map.end());
    for (std::size_t i = 0; i < kBlockBytes; ++i)
        bytes.push_back(clientExtraByte(i));
    return bytes;
}

std::filesystem::path writeClientMap(const std::filesystem::path& file, const MapVariant& variant)
{
    const MapFileName name = parseMapFileName(utf8Name(file.filename())).value_or(MapFileName{});
    const std::vector<std::uint8_t> map = withClientExtraBlock(buildMapBytes(variant));
    writeFileParts(file, {clientContainerOf(map, name)});
    return file;
}

void writeClientWorld(const std::filesystem::path& dir)
{
    const std::filesystem::path client = sampleClientFolder(dir);
    makeFolder(client);
    for (const char* name : {"texidx.mul", "texmaps.mul", "radarcol.mul"})
        copyFile(dir / name, client / name);
    for (int number = 0; number <= 5; ++number) {
        const MapVariant& variant = clientVariant(number);
        const std::vector<std::uint8_t> map =
            withClientExtraBlock(readWholeGameFile(sampleMapPath(dir, variant)));
        // Map 1 also comes as its x layer, with statics of its own.
        for (const bool xLayer : {false, true}) {
            if (xLayer && number != 1)
                continue;
            const MapFileName name{number, xLayer, true};
            writeFileParts(client / mapFileName(name), {clientContainerOf(map, name)});
            copyFile(dir / staticsIndexName(number), client / staticsIndexName(number, xLayer));
            copyFile(dir / staticsDataName(number), client / staticsDataName(number, xLayer));
        }
    }
    // The art last: a folder that has it is complete.
    const ByteBuffer art = buildClientArtContainer(readWholeGameFile(dir / "artidx.mul"),
                                                   readWholeGameFile(dir / "art.mul"));
    writeFileParts(client / "artLegacyMUL.uop", {art});
}

} // namespace sampleworld
