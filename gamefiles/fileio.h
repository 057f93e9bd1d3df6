#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Whole-file reading, file names and their text, shared by every reader and
// writer. Writing goes through gamefiles/stagedfile.h.

// A C stream closed when it goes away.
struct CFileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using CFile = std::unique_ptr<std::FILE, CFileCloser>;

// std::fopen for any path the platform can name (wide names on Windows).
// Null on failure, with errno set.
CFile openCFile(const std::filesystem::path& path, const char* mode);

// The system's reason text for an errno value ("No such file or directory").
std::string systemReason(int errorNumber);

#ifdef _WIN32
// The system's reason text for a Windows error code (GetLastError()).
std::string windowsReason(unsigned long errorCode);
// `path` as the wide Windows calls take it at any length: made absolute and
// marked as a long path ("\\?\") when it passes the classic limit.
std::wstring windowsPath(const std::filesystem::path& path);
#endif

// Path as the user sees it in messages.
std::string displayPath(const std::filesystem::path& path);

// A file name as UTF-8 text and back. Names travel through the program as
// UTF-8; the narrow form of a path (path.string()) is the ANSI code page on
// Windows and throws for names it cannot hold.
std::string utf8Name(const std::filesystem::path& path);
std::filesystem::path pathFromUtf8(std::string_view text);

// Opens an existing file for reading, without waiting on a pipe or device:
// anything but a regular file (after links) is refused with "Cannot open
// file "<path>". It is not a regular file.", and a file that cannot be opened
// with "Cannot open file "<path>". <reason>".
CFile openRegularFile(const std::filesystem::path& path);

// Reads the whole file in one go. Throws GlebeError "Cannot open file ..."
// as openRegularFile does and "Read beyond end of file" when it shrinks.
std::vector<std::uint8_t> readWholeFile(const std::filesystem::path& path);
// The same into `bytes`, which keeps the memory it holds where the file
// fits in it: for a caller that reads many files of like size in a row.
// Throws as above; `bytes` holds no meaningful content then.
void readWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes);

// Finds the entry `name` in `dir` without regard to case (an exact match wins),
// as names are found on the original platform. Empty when there is none.
std::optional<std::filesystem::path> findNoCase(const std::filesystem::path& dir,
                                                std::string_view name);

// `dir`/`name` matched without regard to case when such an entry exists,
// otherwise `dir`/`name` as given (so error messages name the expected file).
std::filesystem::path resolveNoCase(const std::filesystem::path& dir, std::string_view name);

// Lower-case copy of an ASCII text.
std::string asciiLower(std::string_view text);
