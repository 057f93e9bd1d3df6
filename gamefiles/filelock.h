#pragma once

#include <chrono>
#include <filesystem>
#include <string>

// An advisory lock on a file that a run reads, changes and writes back, held
// from before the read until after the new content is in place, so that two
// runs on one file never both read the old content and one change is lost.
// Runs that honour it take turns; a plain reader is not held up.
class FileLock
{
public:
    // Locks the existing regular file `path` (a link followed), waiting up to
    // `patience` for another holder. Throws "Cannot open file ..." (see
    // openRegularFile) and, when the wait runs out, msg::fileBusy.
    explicit FileLock(const std::filesystem::path& path,
                      std::chrono::milliseconds patience = std::chrono::seconds(3));
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // The locked file, open for reading at its start.
    int descriptor() const;
    // Done with reading: lets a new content replace the file while the lock
    // is kept. Windows replaces no file that is open; where the lock lives
    // on the open file (elsewhere) the file stays open.
    void closeFile();

private:
#ifdef _WIN32
    // Opened when first asked for: an open file could not be replaced.
    mutable int fd_ = -1;
    std::filesystem::path path_;
    void* handle_ = nullptr;
    std::wstring name_;
#else
    int fd_ = -1;
#endif
};
