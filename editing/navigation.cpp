#include "editing/navigation.h"

#include "gamefiles/mapvariant.h"

#include <algorithm>
#include <cstdlib>

GridCell clampJumpTarget(long long x, long long y, int columnCount, int rowCount)
{
    const auto limit = [](long long value, int count) {
        return static_cast<int>(std::clamp<long long>(value, 0, std::max(count - 1, 0)));
    };
    return GridCell{limit(x, columnCount), limit(y, rowCount)};
}

std::vector<GridCell> jumpMoves(GridCell current, GridCell target)
{
    std::vector<GridCell> moves;
    if (current.column == target.column) {
        current.column = std::abs(target.column - 1);
        moves.push_back(current);
    }
    if (current.row == target.row) {
        current.row = std::abs(target.row - 1);
        moves.push_back(current);
    }
    current.column = target.column;
    moves.push_back(current);
    current.row = target.row;
    moves.push_back(current);
    return moves;
}

int scrollToShow(int first, int visible, int index, int count)
{
    visible = std::max(visible, 1);
    if (index < first)
        first = index;
    else if (index >= first + visible)
        first = index - visible + 1;
    return std::clamp(first, 0, std::max(count - visible, 0));
}

GridView JumpToCellView(GridView view, long long x, long long y)
{
    const GridCell target = clampJumpTarget(x, y, view.columnCount, view.rowCount);
    for (const GridCell& move : jumpMoves(view.current, target)) {
        if (move == view.current)
            continue;
        view.current = move;
        view.leftColumn = scrollToShow(view.leftColumn, view.visibleColumns, move.column, view.columnCount);
        view.topRow = scrollToShow(view.topRow, view.visibleRows, move.row, view.rowCount);
    }
    return view;
}

GridCell clampHoverCell(int column, int row, std::string_view mapSizeText)
{
    GridCell cell{std::max(column, 0), std::max(row, 0)};
    for (const MapVariant& variant : kMapVariants) {
        if (variant.sizeText == mapSizeText) {
            cell.column = std::min(cell.column, variant.width - 1);
            cell.row = std::min(cell.row, variant.height - 1);
            break;
        }
    }
    return cell;
}
