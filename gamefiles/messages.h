#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The system's error texts, each held once. Functions fill in the %s parts.
namespace msg
{

inline constexpr std::string_view ReadBeyondEndOfFile = "Read beyond end of file";
inline constexpr std::string_view StreamReadError = "Stream read error";
inline constexpr std::string_view RangeCheckError = "Range check error";
inline constexpr std::string_view InputNotSpacedHex = "Input not SpacedHex";
// The reason given for a path that names a folder, device or pipe where a
// file's content is read or written.
inline constexpr std::string_view NotARegularFile = "It is not a regular file.";
inline constexpr std::string_view StaticLengthNotMultiple =
    "StaticPointer.Length is not a multiple of SizeOf(TStaticRec)";

// "Cannot open file "%s". %s" with the path and the system's reason.
std::string cannotOpenFile(std::string_view path, std::string_view reason);
// "Cannot create file "%s". %s" with the path and the system's reason.
std::string cannotCreateFile(std::string_view path, std::string_view reason);
// "''%s'' is not a valid integer value" with the offending text.
std::string notValidInteger(std::string_view text);
// "The name "%s" is not a valid file name." with the refused name.
std::string notValidFileName(std::string_view name);
// "Unable to write to %s. %s" with the path and the system's reason.
std::string unableToWrite(std::string_view path, std::string_view reason);
// A file that another run is reading, changing and writing back just now.
std::string fileBusy(std::string_view path);
// "Stream read error: "%s" is too short: it holds %d bytes, %d are needed."
// for a file that ends before the part the program must read.
std::string fileTooShort(std::string_view path, std::uint64_t size, std::uint64_t needed);
// "The output "%s" is an input of the command; choose another file." with the
// path of a file that would be written while it is read.
std::string outputIsInput(std::string_view path);
// What placing copied cells would do, "12 cells would change; 3 altitudes
// would be clamped.", and what it did, "12 cells changed; 3 altitudes were
// clamped." (one cell, one altitude in the singular).
std::string cellsWouldChange(std::uint64_t cells, std::uint64_t clamped);
std::string cellsChanged(std::uint64_t cells, std::uint64_t clamped);
// Clipboard content that is not map cells as this program copies them.
inline constexpr std::string_view NotCopiedCells = "The clipboard holds no map cells.";
// "Line %d of the remap list: %s" with the line's number (from 1) and its fault.
std::string remapLineFault(int line, std::string_view fault);
// The faults of a remap line.
inline constexpr std::string_view RemapNotAPair = "it is not a pair \"FROM TO\"";
// "%d is not a tile id (0 to 65535)" with the number read.
std::string notATileId(long long value);
// "tile %s is remapped twice" with the tile as the list writes it.
std::string tileRemappedTwice(std::string_view tile);
// "The remap list "%s" is not a text file." with the list's path.
std::string remapListNotText(std::string_view path);
// "The map container "%s" is damaged: %s." with the fault found.
std::string containerDamaged(std::string_view path, std::string_view fault);
// A container without entries of the map it is asked for.
std::string containerWithoutMap(std::string_view path, int mapNumber);
// A container whose map entries are compressed.
std::string containerCompressed(std::string_view path);
// "The art container "%s" is damaged: %s." with the fault found.
std::string artContainerDamaged(std::string_view path, std::string_view fault);
// An art container whose land entries are compressed.
std::string artContainerCompressed(std::string_view path);
// A container whose name gives no map number.
std::string containerNameWithoutNumber(std::string_view path);
// A container whose map entries together differ in size from the map to be written.
std::string containerMapSize(std::string_view path, std::uint64_t held, std::uint64_t written);
// "The statics file "%s" is damaged: %s." with the first fault found.
std::string staticsDamaged(std::string_view path, std::string_view fault);

} // namespace msg
