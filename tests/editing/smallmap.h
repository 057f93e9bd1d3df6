#pragma once

#include "document/mapedit.h"
#include "document/undohistory.h"
#include "editing/paintengine.h"
#include "editing/randomsource.h"
#include "gamefiles/mapimage.h"

#include <cstdint>
#include <vector>

// A 16 x 16 map (2 x 2 blocks) with every cell tile 3, altitude 0, that
// records each cell write in order.
struct SmallMap {
    static constexpr MapVariant kVariant{"map2.mul", 4 * kBlockBytes, "Test", "16x16", 16, 16, 2};

    MapImage image{std::vector<std::uint8_t>(kVariant.fileSize, 0), kVariant};
    std::vector<std::pair<int, int>> writes;
    // The one write path over the image, recording into `history`.
    UndoHistory history;
    MapEdit edit{image, history};

    SmallMap()
    {
        for (int x = 0; x < kVariant.width; ++x)
            for (int y = 0; y < kVariant.height; ++y)
                image.WriteCell(x, y, MapCell{3, 0});
        image.setCellObserver([this](int x, int y) { writes.emplace_back(x, y); });
    }

    MapCell cell(int x, int y) const { return *image.ReadCell(x, y); }
    void set(int x, int y, MapCell value)
    {
        image.WriteCell(x, y, value);
        writes.clear();
    }
};

// The painting engine with its undo history over a SmallMap; the random
// numbers are seeded with `seed`, so a run repeats.
struct PaintSession {
    explicit PaintSession(std::uint32_t seed) : random(seed) {}

    SmallMap map;
    UndoHistory& history = map.history;
    RandomSource random;
    PaintEngine engine{random};
    PaintSettings settings;

    SelectResult select(int c, int r) { return engine.selectCell(&map.edit, settings, c, r); }
    bool undo() { return UndoLastChange(history, map.image); }
};
