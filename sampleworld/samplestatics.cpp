#include "sampleworld/samplestatics.h"

#include "gamefiles/littleendian.h"
#include "gamefiles/mapstatics.h"
#include "gamefiles/statics.h"
#include "sampleworld/landtilefacts.h"
#include "sampleworld/outputfile.h"
#include "sampleworld/terrain.h"

#include <array>

namespace sampleworld
{
namespace
{

constexpr std::uint32_t kTreeSeed = 501;
constexpr std::uint32_t kRockSeed = 502;
// One grass cell in kTreeEvery holds a tree, one rock cell in kRockEvery a rock.
constexpr std::uint32_t kTreeEvery = 11;
constexpr std::uint32_t kRockEvery = 17;

// The ground of every land tile id, for the choice of what stands on a cell.
const std::array<landtiles::Ground, 0x4000>& groundById()
{
    static const auto table = [] {
        std::array<landtiles::Ground, 0x4000> grounds{};
        grounds.fill(landtiles::Ground::Cave);
        for (const auto& fact : landtiles::kFacts)
            grounds[fact.id & 0x3FFF] = fact.ground;
        return grounds;
    }();
    return table;
}

// What stands on cell (x, y) of `ground`; id 0: nothing.
std::uint16_t staticOn(int x, int y, landtiles::Ground ground)
{
    const bool inHouse = x >= kHouseLeft && x <= kHouseRight && y >= kHouseTop && y <= kHouseBottom;
    if (inHouse) {
        const bool border =
            x == kHouseLeft || x == kHouseRight || y == kHouseTop || y == kHouseBottom;
        const bool door = y == kHouseBottom && x == kHouseDoorX;
        return border && !door ? kWall.id : kFloor.id;
    }
    if ((y == kRoadY || y == kRoadY + 1) && x < kRoadEnd)
        return kRoad.id;
    if (ground == landtiles::Ground::Grass && latticeHash(x, y, kTreeSeed) % kTreeEvery == 0)
        return kTree.id;
    if (ground == landtiles::Ground::Rock && latticeHash(x, y, kRockSeed) % kRockEvery == 0)
        return kRock.id;
    return 0;
}

} // namespace

StaticsFiles buildSampleStatics(const MapVariant& variant, std::span<const std::uint8_t> mapBytes)
{
    const int columns = variant.width / 8;
    const int rows = variant.blockHeight;
    StaticsFiles files;
    files.index.resize(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) *
                       kStaticIndexRecBytes);
    const auto& grounds = groundById();
    std::size_t record = 0;
    for (int bx = 0; bx < columns; ++bx) {
        for (int by = 0; by < rows; ++by, record += kStaticIndexRecBytes) {
            const std::size_t first = files.data.size();
            for (int cy = 0; cy < 8; ++cy) {
                for (int cx = 0; cx < 8; ++cx) {
                    const int x = bx * 8 + cx, y = by * 8 + cy;
                    if (y >= variant.height)
                        continue;
                    const std::uint8_t* cell = mapBytes.data() + CellOffset(x, y, rows);
                    const std::uint16_t id = staticOn(x, y, grounds[readLe16(cell) & 0x3FFF]);
                    if (id == 0)
                        continue;
                    const std::uint8_t item[kStaticRecBytes] = {
                        static_cast<std::uint8_t>(id & 0xFF),
                        static_cast<std::uint8_t>(id >> 8),
                        static_cast<std::uint8_t>(cx),
                        static_cast<std::uint8_t>(cy),
                        cell[2],
                        0,
                        0};
                    files.data.insert(files.data.end(), std::begin(item), std::end(item));
                }
            }
            const std::size_t length = files.data.size() - first;
            putLe32(files.index.data() + record,
                    length == 0 ? kNoStatics : static_cast<std::uint32_t>(first));
            putLe32(files.index.data() + record + 4, static_cast<std::uint32_t>(length));
            putLe32(files.index.data() + record + 8, 0);
        }
    }
    return files;
}

void writeSampleStatics(const std::filesystem::path& gameDir, int mapNumber,
                        const MapVariant& variant, std::span<const std::uint8_t> mapBytes)
{
    const StaticsFiles statics = buildSampleStatics(variant, mapBytes);
    writeFileParts(gameDir / staticsIndexName(mapNumber), {statics.index});
    writeFileParts(gameDir / staticsDataName(mapNumber), {statics.data});
}

} // namespace sampleworld
