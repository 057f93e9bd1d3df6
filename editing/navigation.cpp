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
