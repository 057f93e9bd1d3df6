#include "document/undohistory.h"

#include "gamefiles/mapimage.h"

#include <algorithm>
#include <iterator>

namespace
{

// The cell `entry` names as it is in the map now; the entry itself for a
// cell outside the map, which no write will reach anyway.
UndoEntry cellNow(const MapImage& map, const UndoEntry& entry)
{
    const auto now = map.ReadCell(entry.x, entry.y);
    return now ? UndoEntry{entry.x, entry.y, now->altitude, now->tileId} : entry;
}

void writeEntry(MapImage& map, const UndoEntry& entry)
{
    // The map refuses a cell outside it, so even a stale entry cannot write
    // past the image.
    map.WriteCell(entry.x, entry.y, MapCell{entry.tileId, entry.altitude});
}

// The tools whose cells the single-cell undo takes back.
bool undoneCellByCell(StrokeKind kind)
{
    return kind == StrokeKind::Paint || kind == StrokeKind::Fill;
}

bool fitsSixteenBits(int value)
{
    return value >= 0 && value <= 0xFFFF;
}

} // namespace

UndoHistory::UndoHistory(std::size_t cellLimit) : cellLimit_(std::max<std::size_t>(cellLimit, 1)) {}

UndoHistory::PackedCell UndoHistory::pack(const UndoEntry& entry)
{
    const auto x = static_cast<std::uint16_t>(entry.x);
    const auto y = static_cast<std::uint16_t>(entry.y);
    const auto altitude = static_cast<std::uint8_t>(entry.altitude);
    return PackedCell{static_cast<std::uint8_t>(x),
                      static_cast<std::uint8_t>(x >> 8),
                      static_cast<std::uint8_t>(y),
                      static_cast<std::uint8_t>(y >> 8),
                      static_cast<std::uint8_t>(entry.tileId),
                      static_cast<std::uint8_t>(entry.tileId >> 8),
                      altitude};
}

UndoEntry UndoHistory::unpack(const PackedCell& cell)
{
    return UndoEntry{cell[0] | cell[1] << 8, cell[2] | cell[3] << 8,
                     static_cast<std::int8_t>(cell[6]),
                     static_cast<std::uint16_t>(cell[4] | cell[5] << 8)};
}

void UndoHistory::append(const UndoEntry& entry)
{
    if (!fitsSixteenBits(entry.x) || !fitsSixteenBits(entry.y))
        return;
    redoCells_.clear();
    redoSteps_.clear();
    if (!openStrokeOnTop_) {
        strokes_.push_back(Stroke{0, openDepth_ > 0 ? openKind_ : StrokeKind::Paint});
        openStrokeOnTop_ = openDepth_ > 0;
    }
    cells_.push_back(pack(entry));
    ++strokes_.back().cells;
    dropOldestStrokes();
    if (openDepth_ == 0)
        changed();
}

void UndoHistory::dropOldestStrokes()
{
    // Whole strokes only, and never the newest: it may still be recording.
    while (cells_.size() > cellLimit_ && strokes_.size() > 1) {
        const auto cells = static_cast<std::ptrdiff_t>(strokes_.front().cells);
        cells_.erase(cells_.begin(), cells_.begin() + cells);
        strokes_.pop_front();
    }
}

void UndoHistory::beginStroke(StrokeKind kind)
{
    if (openDepth_++ > 0)
        return;
    openKind_ = kind;
    openStrokeOnTop_ = false;
}

void UndoHistory::endStroke()
{
    if (openDepth_ == 0)
        return;
    --openDepth_;
    if (strokeEndObserver_)
        strokeEndObserver_();
    if (openDepth_ > 0)
        return;
    openStrokeOnTop_ = false;
    changed();
}

template <typename From, typename To>
void UndoHistory::swapNewest(From& from, To& to, MapImage& map)
{
    const UndoEntry entry = unpack(from.back());
    from.pop_back();
    to.push_back(pack(cellNow(map, entry)));
    writeEntry(map, entry);
}

bool UndoHistory::undoCell(MapImage& map)
{
    // Cells of Paint and Fill come back one by one; those of stamps,
    // brushes, patches and pastes only with their whole stroke, so the
    // newest painted cell is found below them.
    std::size_t cellsAbove = 0;
    std::size_t strokesAbove = 0;
    for (auto stroke = strokes_.rbegin(); stroke != strokes_.rend(); ++stroke, ++strokesAbove) {
        if (!undoneCellByCell(stroke->kind)) {
            cellsAbove += stroke->cells;
            continue;
        }
        const StrokeKind kind = stroke->kind;
        const bool strokeLeft = --stroke->cells > 0;
        if (!strokeLeft) {
            strokes_.erase(std::next(stroke).base());
            if (strokesAbove == 0)
                openStrokeOnTop_ = false;
        }
        const auto at =
            cells_.begin() + static_cast<std::ptrdiff_t>(cells_.size() - cellsAbove - 1);
        const UndoEntry entry = unpack(*at);
        cells_.erase(at);
        redoCells_.push_back(pack(cellNow(map, entry)));
        writeEntry(map, entry);
        redoSteps_.push_back(RedoStep{1, kind, false, strokeLeft, strokesAbove});
        changed();
        return true;
    }
    return false;
}

bool UndoHistory::undoStroke(MapImage& map)
{
    if (strokes_.empty())
        return false;
    const Stroke top = strokes_.back();
    strokes_.pop_back();
    openStrokeOnTop_ = false;
    for (std::size_t i = 0; i < top.cells; ++i)
        swapNewest(cells_, redoCells_, map);
    redoSteps_.push_back(RedoStep{top.cells, top.kind, true, false});
    changed();
    return true;
}

bool UndoHistory::redo(MapImage& map)
{
    if (redoSteps_.empty())
        return false;
    const RedoStep step = redoSteps_.back();
    redoSteps_.pop_back();
    if (!step.wholeStroke) {
        // The cell goes back where the single-cell undo took it from: the
        // strokes above it then are the same ones again, as redo undoes the
        // undos in their reverse order.
        std::size_t cellsAbove = 0;
        for (std::size_t i = 0; i < step.strokesAbove; ++i)
            cellsAbove += strokes_[strokes_.size() - 1 - i].cells;
        const auto strokeAt = strokes_.end() - static_cast<std::ptrdiff_t>(step.strokesAbove);
        if (step.joinsStroke)
            ++std::prev(strokeAt)->cells;
        else
            strokes_.insert(strokeAt, Stroke{1, step.kind});
        const UndoEntry entry = unpack(redoCells_.back());
        redoCells_.pop_back();
        cells_.insert(cells_.end() - static_cast<std::ptrdiff_t>(cellsAbove),
                      pack(cellNow(map, entry)));
        writeEntry(map, entry);
        changed();
        return true;
    }
    strokes_.push_back(Stroke{step.cells, step.kind});
    openStrokeOnTop_ = false;
    // Undo took the cells newest first, so they come back in their order
    // of painting: a cell painted twice ends with its later value.
    for (std::size_t i = 0; i < step.cells; ++i)
        swapNewest(redoCells_, cells_, map);
    changed();
    return true;
}

std::optional<StrokeSummary> UndoHistory::nextUndoStroke() const
{
    if (strokes_.empty())
        return std::nullopt;
    return StrokeSummary{strokes_.back().kind, strokes_.back().cells, true};
}

std::optional<StrokeSummary> UndoHistory::nextRedo() const
{
    if (redoSteps_.empty())
        return std::nullopt;
    const RedoStep& step = redoSteps_.back();
    return StrokeSummary{step.kind, step.cells, step.wholeStroke};
}

void UndoHistory::clear()
{
    cells_.clear();
    strokes_.clear();
    redoCells_.clear();
    redoSteps_.clear();
    openStrokeOnTop_ = false;
    changed();
}

std::vector<UndoEntry> UndoHistory::entries() const
{
    std::vector<UndoEntry> out;
    out.reserve(cells_.size());
    for (const PackedCell& cell : cells_)
        out.push_back(unpack(cell));
    return out;
}

void UndoHistory::changed() const
{
    if (observer_)
        observer_();
}

bool UndoLastChange(UndoHistory& history, MapImage& map)
{
    return history.undoCell(map);
}
