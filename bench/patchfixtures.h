#pragma once

#include "base/numbertext.h"
#include "document/mapedit.h"
#include "gamefiles/mapvariant.h"
#include "patches/inifile.h"
#include "patches/pointpatch.h"

#include <cstdint>
#include <string>

// A point patch of `count` entries spread over the whole of a `variant` map,
// every other one naming a tile; the same entries in every run.
inline IniFile spreadPointPatch(const MapVariant& variant, int count)
{
    IniFile file;
    std::uint32_t seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int i = 0; i < count; ++i) {
        PatchEntry e;
        e.x = std::to_string(next() % static_cast<unsigned>(variant.width));
        e.y = std::to_string(next() % static_cast<unsigned>(variant.height));
        e.z = std::to_string(static_cast<int>(next() % 256) - 128);
        if (i % 2 == 0)
            e.id = IntToSpacedHex(next() % 0x4000, 2);
        writePatchEntry(file, i, e);
    }
    return file;
}

// Applies the patch through the map's one write path with a fresh undo
// history, as the editor does.
inline int applyRecorded(const IniFile& file, MapImage& image, const PatchStep& step = {})
{
    UndoHistory history;
    MapEdit edit(image, history);
    return applyPointPatch(file, edit, step);
}
