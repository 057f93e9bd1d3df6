#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Text files of the program: 8-bit lines (UTF-8 only where a format says so).

// Splits text into lines at CR LF, LF or CR. A UTF-8 byte-order mark at the
// start is dropped. A final line end does not make an extra empty line.
std::vector<std::string> splitTextLines(std::string_view text);

// Reads a text file into lines (see splitTextLines). Throws GlebeError
// "Cannot open file ..." when the file cannot be read.
std::vector<std::string> readTextLines(const std::filesystem::path& path);

// Joins lines, each ended by CR LF, the last one included.
std::string joinTextLines(const std::vector<std::string>& lines);

// Writes the lines with CR LF endings, replacing the file atomically.
void writeTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);
