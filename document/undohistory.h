#pragma once

#include "document/strokekind.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

class MapImage;

// A changed cell as it was before the change.
struct UndoEntry {
    int x = 0;
    int y = 0;
    std::int8_t altitude = 0;
    std::uint16_t tileId = 0;
    friend bool operator==(const UndoEntry&, const UndoEntry&) = default;
};

// The undo history of the loaded map: single-cell entries, oldest first,
// grouped into strokes (one user action each), and the redo list of what
// undo took back. The single-cell undo takes back the newest cell that Paint
// or Fill painted, never one of a stamp, a custom brush, a point patch or a
// paste, which stay until their stroke is undone; the stroke undo takes back
// the newest stroke of any kind (what single-cell undos left of it); redo
// puts back what the last undo took, until the next change clears the redo
// list. Both write through the map's one cell-writing path. The document
// owns it and empties it whenever a map is loaded.
class UndoHistory
{
public:
    // 16 million cells, about 112 MB at 7 bytes a cell, beside the 88 MB
    // image of the largest map: painting by hand never reaches it, while
    // large fills and patches push the oldest strokes out.
    static constexpr std::size_t kDefaultCellLimit = std::size_t{16} << 20;

    // Beyond `cellLimit` entries the oldest whole strokes are dropped, never
    // the stroke being recorded (a single larger stroke is kept whole).
    explicit UndoHistory(std::size_t cellLimit = kDefaultCellLimit);

    // Records a cell before it changes and clears the redo list. The entry
    // joins the open stroke; with none open it is a stroke of its own (a
    // paint). A cell no map can hold (outside 0 ... 65535) is not recorded.
    void append(const UndoEntry& entry);

    // Opens a stroke of `kind`: the entries until the matching endStroke()
    // form one stroke. Calls nest; the outermost kind names the stroke. A
    // stroke that records nothing leaves no trace.
    void beginStroke(StrokeKind kind);
    void endStroke();
    // True between the outermost beginStroke() and its endStroke().
    bool strokeOpen() const { return openDepth_ > 0; }

    // Takes back the newest cell of a Paint or Fill stroke, wherever it lies
    // in the history. False when there is none.
    bool undoCell(MapImage& map);
    // Takes back every cell left of the newest stroke, newest first. False
    // with no stroke.
    bool undoStroke(MapImage& map);
    // Puts back what the last undo took back, oldest cell first. False with
    // an empty redo list.
    bool redo(MapImage& map);

    // What undoStroke() and redo() would do; empty when they would do nothing.
    std::optional<StrokeSummary> nextUndoStroke() const;
    std::optional<StrokeSummary> nextRedo() const;

    // Forgets every entry and the redo list; an open stroke goes on
    // recording into a fresh one.
    void clear();

    bool empty() const { return cells_.empty(); }
    std::size_t size() const { return cells_.size(); }
    std::size_t strokeCount() const { return strokes_.size(); }
    // A copy of the entries, oldest first.
    std::vector<UndoEntry> entries() const;

    // Called after every change that may alter nextUndoStroke() or
    // nextRedo(): a stroke ended, a lone entry, an undo, a redo, a clear.
    void setChangeObserver(std::function<void()> observer) { observer_ = std::move(observer); }
    // Called at every endStroke(), also of a stroke nested in another (one
    // step of a drag that stays open), before the change observer.
    void setStrokeEndObserver(std::function<void()> observer)
    {
        strokeEndObserver_ = std::move(observer);
    }

private:
    // Column and row (16 bits each), tile id, altitude: 7 bytes a cell.
    using PackedCell = std::array<std::uint8_t, 7>;
    struct Stroke {
        std::size_t cells = 0;
        StrokeKind kind = StrokeKind::Paint;
    };
    struct RedoStep {
        std::size_t cells = 0;
        StrokeKind kind = StrokeKind::Paint;
        bool wholeStroke = true;
        // A single-cell undo's cell goes back into the stroke it was taken
        // from (when that stroke kept other cells), below this many strokes.
        bool joinsStroke = false;
        std::size_t strokesAbove = 0;
    };

    static PackedCell pack(const UndoEntry& entry);
    static UndoEntry unpack(const PackedCell& cell);
    // Writes the newest cell of `from` into the map and keeps the value it
    // replaces as the newest of `to`: an undo step one way, a redo step the other.
    template <typename From, typename To> static void swapNewest(From& from, To& to, MapImage& map);
    void dropOldestStrokes();
    void changed() const;

    std::size_t cellLimit_;
    std::deque<PackedCell> cells_;
    std::deque<Stroke> strokes_;
    // The cells undo took back, with the values they held before it, newest
    // on top.
    std::vector<PackedCell> redoCells_;
    std::vector<RedoStep> redoSteps_;
    int openDepth_ = 0;
    StrokeKind openKind_ = StrokeKind::Paint;
    // The newest stroke is the open one and takes further entries.
    bool openStrokeOnTop_ = false;
    std::function<void()> observer_;
    std::function<void()> strokeEndObserver_;
};

// Opens a stroke for its lifetime, also when an exception passes.
class UndoStroke
{
public:
    UndoStroke(UndoHistory& history, StrokeKind kind) : history_(history)
    {
        history_.beginStroke(kind);
    }
    ~UndoStroke() { history_.endStroke(); }
    UndoStroke(const UndoStroke&) = delete;
    UndoStroke& operator=(const UndoStroke&) = delete;

private:
    UndoHistory& history_;
};

// Takes back the newest cell (history.undoCell). Returns whether one was
// undone.
bool UndoLastChange(UndoHistory& history, MapImage& map);
