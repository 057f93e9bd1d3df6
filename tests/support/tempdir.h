#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// A fresh folder under the system's temporary folder, removed with its
// content when the object goes away (also when a test made it read-only).
// Plain C++: core tests, window tests and benchmarks share it.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes a file below the folder as it is (no line-end translation;
    // folders created as needed) and returns its path.
    std::filesystem::path write(const std::string& name, std::span<const std::uint8_t> bytes) const;
    std::filesystem::path writeText(const std::string& name, const std::string& text) const;

    // A file of `size` zero bytes that takes no room on disk; returns its path.
    std::filesystem::path sparse(const std::string& name, std::uintmax_t size) const;

    // The whole content of a file below the folder ("" when it cannot be read).
    std::string readText(const std::string& name) const;

private:
    std::filesystem::path path_;
};

// Makes a symbolic link `link` to `target`; false where the system makes none
// for this user (Windows without the privilege for links, Wine).
bool makeSymlink(const std::filesystem::path& target, const std::filesystem::path& link);

// The names in a folder, sorted.
std::vector<std::string> entriesOf(const std::filesystem::path& folder);
