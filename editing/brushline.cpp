#include "editing/brushline.h"

#include "base/numbertext.h"
#include "gamefiles/glebeerror.h"

#include <cstdint>

std::optional<StampCellSpec> ParseBrushLine(std::string_view line)
{
    const auto firstComma = line.find(',');
    if (firstComma == std::string_view::npos)
        return std::nullopt;
    const auto secondComma = line.find(',', firstComma + 1);
    if (secondComma == std::string_view::npos ||
        line.find(',', secondComma + 1) != std::string_view::npos)
        return std::nullopt;

    std::string_view tileText = line.substr(secondComma + 1);
    const auto lastKept = tileText.find_last_not_of(" \t\r\n\f\v");
    tileText =
        lastKept == std::string_view::npos ? std::string_view{} : tileText.substr(0, lastKept + 1);

    try {
        const int column = StrToInt(line.substr(0, firstComma));
        const int row = StrToInt(line.substr(firstComma + 1, secondComma - firstComma - 1));
        const int tile = StrToInt(tileText);
        const auto inPattern = [](int offset) { return offset >= 0 && offset < kBrushMaxSize; };
        if (!inPattern(column) || !inPattern(row) || tile < 0 || tile > 0xFFFF)
            return std::nullopt;
        return StampCellSpec{column, row, static_cast<std::uint16_t>(tile)};
    } catch (const GlebeError&) {
        return std::nullopt;
    }
}
