#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Texture lists: user-ordered tile ids in "textures/*.lst" beside the program,
// one "textureid=<id>" line per entry. Names are matched without regard to
// case, so every window addresses the same files.

// The list folder, "textures" in the program directory.
std::filesystem::path textureListDirectory();

// The file of the list with this name (extension included) in the list folder.
std::filesystem::path textureListPath(std::string_view name);

// Names of the list files (ending in ".lst", any case) in the list folder,
// sorted by name. A missing folder gives none.
std::vector<std::string> enumerateTextureLists();

// An id as shown in the palettes: upper-case hex, at least four digits (26 -> "001A").
std::string textureIdHex(std::int32_t id);

// The id of one list line: the text after its first "=" (the whole line when
// there is none) through the integer text conversion. Throws GlebeError
// "''%s'' is not a valid integer value" quoting that text.
std::int32_t textureLineId(std::string_view line);

// The lines of a list file (CR LF, LF or CR; a byte-order mark dropped).
// Throws GlebeError "Cannot open file ..." naming the full path.
std::vector<std::string> readTextureListLines(const std::filesystem::path& path);

// The ids of a whole list, in file order, as integers or as textureIdHex
// texts. Throws at the first unreadable file or line.
std::vector<std::int32_t> readTextureList(const std::filesystem::path& path);
std::vector<std::string> readTextureListTexts(const std::filesystem::path& path);

// Loads a list into the rows of a palette: the rows become the list's ids as
// textureIdHex texts. The whole file is read and converted first; when it
// cannot be read or a line is not a number the error is thrown and the rows
// stay exactly as they were.
void loadTextureListRows(std::vector<std::string>& rows, const std::filesystem::path& path);

// Replaces the list with this name by one "textureid=" line per item, written
// as given. Throws GlebeError "Cannot create file ..." (also for a name that
// names a folder, as the empty name does) or "Unable to write to ...".
void writeTextureList(std::string_view name, const std::vector<std::string>& items);
