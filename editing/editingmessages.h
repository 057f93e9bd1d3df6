#pragma once

#include <string>
#include <string_view>

// Texts the painting, undo and navigation rules show, each held once.
namespace editmsg {

// Shown when the altitude operand lies outside the signed byte range.
inline constexpr std::string_view ZOutOfRange = "Z must be between -128 to 127!";

// The input box that asks for a brush's name when the name field is empty.
inline constexpr std::string_view BrushNameCaption = "Brush name";
inline constexpr std::string_view BrushNamePrompt = "Select a brush name";

// "The tile group "%s" holds no tile ids." with the group's name.
std::string emptyTileGroup(std::string_view groupName);

// Asked at start-up when a journal of unsaved changes of the map file
// `mapPath` (UTF-8) is found.
std::string restoreUnsavedChanges(std::string_view mapPath);

} // namespace editmsg
