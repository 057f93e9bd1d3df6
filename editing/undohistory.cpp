#include "editing/undohistory.h"

#include "gamefiles/mapimage.h"

std::optional<UndoEntry> UndoHistory::takeLast()
{
    if (entries_.empty())
        return std::nullopt;
    UndoEntry last = entries_.back();
    entries_.pop_back();
    return last;
}

bool UndoLastChange(UndoHistory& history, MapImage& map)
{
    const auto entry = history.takeLast();
    if (!entry)
        return false;
    // The map refuses a cell outside it, so even a stale entry cannot write
    // past the image.
    map.WriteCell(entry->x, entry->y, MapCell{entry->tileId, entry->altitude});
    return true;
}
