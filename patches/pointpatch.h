#pragma once

#include "base/gridcoord.h"
#include "patches/inifile.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

class MapEdit;

// One row of a point patch: the texts as typed or read, converted only when
// the patch is applied. An empty tile id keeps the cell's tile.
struct PatchEntry {
    std::string x = "0";
    std::string y = "0";
    std::string z = "0";
    std::string id;
    friend bool operator==(const PatchEntry&, const PatchEntry&) = default;
};

// Entry `index` of a point patch file: section "index" with the keys X, Y, Z
// (missing: "0") and ID (missing: empty).
PatchEntry readPatchEntry(const IniFile& file, int index);
// Writes entry `index` as section "index" with the keys X, Y, Z, ID in this order.
void writePatchEntry(IniFile& file, int index, const PatchEntry& entry);

// Called after each entry of a run with its index and its converted cell;
// no cell when the file lacks the entry's section.
using PatchStep = std::function<void(int index, std::optional<GridCoord> cell)>;

// Applies entries 0 to entryCount-1 of the file to the map in section order:
// each sets its cell's altitude to Z and, when ID is not empty, the tile to
// the spaced-hex ID, through the map's one cell-writing path. An entry
// outside the map or without its section changes nothing and is counted as
// skipped; the count is returned. A text that does not convert stops the
// run with its error (GlebeError: not a valid integer, "Range check error"
// for Z outside -128..127, "Input not SpacedHex"); the entries before stay
// written, that entry is not. The cells written form one patch stroke of
// the map's undo history, also when the run stops early.
int applyPointPatch(const IniFile& file, MapEdit& map, const PatchStep& step = {});
