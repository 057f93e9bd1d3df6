#pragma once

#include <string>
#include <string_view>

// Texts of the command-line program that the windows do not have, each held once.
namespace climsg
{

inline constexpr std::string_view NoCells = "The map is not recognised, so it has no cells.";
std::string unknownCommand(std::string_view name);
std::string wrongArgumentCount(std::string_view command);
std::string pictureSizeMismatch(int pictureWidth, int pictureHeight, int mapWidth, int mapHeight);
std::string cannotReadPicture(std::string_view path);
std::string cannotWritePicture(std::string_view path);

} // namespace climsg
