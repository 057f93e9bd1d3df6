#pragma once

#include <filesystem>

// The folder of the running program, where the editor keeps its own files
// ("tilelist.xml", "bookmarklist.xml", "textures", "brushes", "coords.def").
// The program sets it at start-up; tests point it at a temporary folder.
const std::filesystem::path& programDirectory();
void setProgramDirectory(const std::filesystem::path& dir);

// Names of the editor's own files and folders, held once.
namespace progfiles
{
inline constexpr const char* TileList = "tilelist.xml";
inline constexpr const char* Bookmarks = "bookmarklist.xml";
inline constexpr const char* TexturesDir = "textures";
inline constexpr const char* DefaultTextureList = "tileids.lst";
inline constexpr const char* BrushesDir = "brushes";
inline constexpr const char* CoordsList = "coords.def";
} // namespace progfiles
