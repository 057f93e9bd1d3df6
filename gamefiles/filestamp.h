#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

// What tells whether a file on disk is still the one that was read: its size,
// its modification time and which file it is (device and file number where the
// system gives them, so a file put in its place by rename is told apart even
// when its size and time are the same).
struct FileStamp {
    std::uint64_t size = 0;
    // std::filesystem file clock ticks.
    std::int64_t modified = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The stamp of `file` as it is now (a link is followed); empty when it is gone
// or cannot be looked at.
std::optional<FileStamp> fileStamp(const std::filesystem::path& file);
