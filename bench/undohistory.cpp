// Undoing and redoing one stroke of 1 048 576 cells (a 1024 x 1024 square of
// the 7168 x 4096 map) against the baseline of writing the same cells
// through the map's cell path, which every undo and redo pays as well. The
// history's own share is the difference; its memory is 7 bytes a cell.

#include "document/undohistory.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/mapvariant.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace
{

constexpr int kSide = 1024;
constexpr double kCells = double(kSide) * kSide;

MapImage largeMap()
{
    const MapVariant& large = kMapVariants[0];
    return MapImage{std::vector<std::uint8_t>(large.fileSize, 0), large};
}

// The baseline: the square written twice, as an undo and a redo write it.
void BM_WriteCellsTwice(benchmark::State& state)
{
    MapImage map = largeMap();
    for (auto _ : state) {
        for (std::int8_t altitude : {std::int8_t{1}, std::int8_t{2}})
            for (int x = 0; x < kSide; ++x)
                for (int y = 0; y < kSide; ++y)
                    map.WriteCell(x, y, MapCell{7, altitude});
    }
    state.counters["cells/s"] =
        benchmark::Counter(2 * kCells * state.iterations(), benchmark::Counter::kIsRate);
}

void BM_UndoAndRedoStroke(benchmark::State& state)
{
    MapImage map = largeMap();
    UndoHistory history;
    {
        const UndoStroke stroke(history, StrokeKind::Fill);
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y) {
                const MapCell before = *map.ReadCell(x, y);
                history.append(UndoEntry{x, y, before.altitude, before.tileId});
                map.WriteCell(x, y, MapCell{7, 1});
            }
    }
    for (auto _ : state) {
        history.undoStroke(map);
        history.redo(map);
    }
    state.counters["cells/s"] =
        benchmark::Counter(2 * kCells * state.iterations(), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(BM_WriteCellsTwice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UndoAndRedoStroke)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
