#pragma once

#include <string_view>

// Texts of the map tools, each held once.
namespace toolmsg
{

inline constexpr std::string_view WrongCoordinates = "You entered wrong coordinates!";
inline constexpr std::string_view UnknownMap = "Unknown map!";
inline constexpr std::string_view ZeroCoordinates = "Coordinates X1,Y1,X2,Y2 cannot be 0!";
inline constexpr std::string_view WrongSourceMap = "Wrong source map file!";
inline constexpr std::string_view TargetIsSource = "The target must not be the source map.";
inline constexpr std::string_view CreatingNewMap = "Creating new map file";
inline constexpr std::string_view CopyingSourceMap = "Copying source map to new map";
inline constexpr std::string_view Done = "Done.";
inline constexpr std::string_view NoOverview = "The map is not recognised, so it has no overview.";
inline constexpr std::string_view MapChangedOnDisk =
    "The map file was changed on disk. Load it again and lose the unsaved changes?";

} // namespace toolmsg
