#pragma once

#include "gamefiles/fileio.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <span>

// A binary file open for positioned reading or writing, closed when the object
// goes away (also on the way out of a failing operation). Every failure throws
// GlebeError in the program's words, naming the file where the message does.
class BinaryFile
{
public:
    // Opens an existing regular file for reading. Throws "Cannot open file
    // ..." (see openRegularFile).
    static BinaryFile openRead(const std::filesystem::path& path);
    // Creates the file anew (an existing one is emptied) for reading and
    // writing. Throws "Cannot create file ...".
    static BinaryFile create(const std::filesystem::path& path);

    const std::filesystem::path& path() const { return path_; }

    // Size of the file in bytes, including what was written so far.
    std::uint64_t size();
    // Current position.
    std::uint64_t position();
    // Moves to `pos` (beyond the end is allowed; a later read then fails).
    void seek(std::uint64_t pos);

    // Reads exactly bytes.size() bytes. Throws "Read beyond end of file" when
    // the file ends first (the bytes before the end are in `bytes`).
    void read(std::span<std::uint8_t> bytes);
    // Reads what is there, up to bytes.size(); answers the count read.
    std::size_t readSome(std::span<std::uint8_t> bytes);
    // Writes all bytes at the current position. Throws "Unable to write to ...".
    void write(std::span<const std::uint8_t> bytes);
    // Pushes buffered writes to the operating system. Throws "Unable to write to ...".
    void flush();

private:
    BinaryFile(CFile file, std::filesystem::path path)
        : file_(std::move(file)), path_(std::move(path))
    {
    }

    CFile file_;
    std::filesystem::path path_;
};
