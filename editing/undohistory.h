#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class MapImage;

// A painted cell as it was before the painting.
struct UndoEntry {
    int x = 0;
    int y = 0;
    std::int8_t altitude = 0;
    std::uint16_t tileId = 0;
    friend bool operator==(const UndoEntry&, const UndoEntry&) = default;
};

// The undo history: a plain stack of single-cell entries, oldest first, with
// no grouping, no redo and no limit. It belongs to the map it was recorded
// on; the window empties it whenever a map is loaded.
class UndoHistory
{
public:
    // Makes `entry` the last entry.
    void append(const UndoEntry& entry) { entries_.push_back(entry); }
    // Removes and returns the last entry; nothing when the history is empty.
    std::optional<UndoEntry> takeLast();
    void clear() { entries_.clear(); }

    bool empty() const { return entries_.empty(); }
    std::size_t size() const { return entries_.size(); }
    const std::vector<UndoEntry>& entries() const { return entries_; }

private:
    std::vector<UndoEntry> entries_;
};

// Writes the last entry's tile and altitude back into `map` and removes the
// entry. Does nothing with an empty history. Returns whether an entry was
// undone.
bool UndoLastChange(UndoHistory& history, MapImage& map);
