#pragma once

#include <filesystem>
#include <string>
#include <vector>

class IniFile;

// One row of the coordinates index: X and Y as typed or read, never converted.
struct CoordEntry {
    std::string x = "0";
    std::string y = "0";
    friend bool operator==(const CoordEntry&, const CoordEntry&) = default;
};

// The entries of a coordinates file: sections "0" to N-1 of its entry count,
// keys X and Y (missing: "0"). A missing file gives none. Throws GlebeError
// when an existing file cannot be read.
std::vector<CoordEntry> readCoordsList(const std::filesystem::path& path);
// The entries of a coordinates file already read.
std::vector<CoordEntry> coordsFromList(const IniFile& file);

// Replaces the file with one section per entry, in order (an empty list
// leaves an empty file). A failed write keeps the previous file and throws
// GlebeError "Unable to write to <path>. <reason>".
void writeCoordsList(const std::filesystem::path& path, const std::vector<CoordEntry>& entries);
