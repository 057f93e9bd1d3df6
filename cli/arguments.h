#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The command line as texts, and the file names in it as paths. On systems
// whose file names are bytes the texts are those bytes unchanged, so a name
// that is not valid UTF-8 still reaches the file system byte for byte. On
// Windows the texts are the wide arguments in UTF-8 (a lone surrogate
// written as its three bytes, so that every wide name comes back whole).

// The program's arguments, argv[0] included.
std::vector<std::string> commandLineArguments(int argc, char** argv);

// The path an argument names.
std::filesystem::path argumentPath(const std::string& argument);

// The length of the UTF-8 sequence that starts at byte `pos` of `text`:
// 1 for a byte that starts no valid sequence.
std::size_t utf8SequenceLength(std::string_view text, std::size_t pos);

// An argument as messages show it: each byte that is not part of valid UTF-8 as "?".
std::string shownArgument(std::string_view argument);
