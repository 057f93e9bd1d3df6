#include "patches/pointpatch.h"

#include "base/numbertext.h"
#include "document/mapedit.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/mapimage.h"
#include "gamefiles/messages.h"
#include "patches/patchmessages.h"

std::string patchmsg::entriesSkipped(int count)
{
    return std::to_string(count) +
           " entries of the patch were skipped: they lie outside the map or have no section.";
}

PatchEntry readPatchEntry(const IniFile& file, int index)
{
    const std::string section = std::to_string(index);
    return PatchEntry{file.value(section, "X", "0"), file.value(section, "Y", "0"),
                      file.value(section, "Z", "0"), file.value(section, "ID", "")};
}

void writePatchEntry(IniFile& file, int index, const PatchEntry& entry)
{
    const std::string section = std::to_string(index);
    file.setValue(section, "X", entry.x);
    file.setValue(section, "Y", entry.y);
    file.setValue(section, "Z", entry.z);
    file.setValue(section, "ID", entry.id);
}

int applyPointPatch(const IniFile& file, MapEdit& map, const PatchStep& step)
{
    const UndoStroke stroke(map.history(), StrokeKind::Patch);
    int skipped = 0;
    const int count = file.entryCount();
    for (int i = 0; i < count; ++i) {
        // A section that the count names but the file lacks would read as
        // altitude 0 at (0, 0): it is left out instead.
        if (!file.hasSection(std::to_string(i))) {
            ++skipped;
            if (step)
                step(i, std::nullopt);
            continue;
        }
        const PatchEntry entry = readPatchEntry(file, i);
        const int x = StrToInt(entry.x);
        const int y = StrToInt(entry.y);
        const int z = StrToInt(entry.z);
        if (z < -128 || z > 127)
            throw GlebeError(std::string(msg::RangeCheckError));
        const std::optional<int> tile =
            entry.id.empty() ? std::nullopt : std::optional<int>(SpacedHexToInt(entry.id));
        if (const std::optional<MapCell> old = map.read(x, y)) {
            MapCell cell = *old;
            cell.altitude = static_cast<std::int8_t>(z);
            if (tile)
                cell.tileId = static_cast<std::uint16_t>(*tile);
            map.write(x, y, cell);
        } else {
            // Outside the map the cell's place would be another cell's or
            // beyond the image.
            ++skipped;
        }
        if (step)
            step(i, GridCoord{x, y});
    }
    return skipped;
}
