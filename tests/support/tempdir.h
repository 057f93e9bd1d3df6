#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

// A fresh folder under the system's temporary folder, removed with its
// content when the object goes away.
class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes a file below the folder (folders created as needed) and returns its path.
    std::filesystem::path write(const std::string& name, std::span<const std::uint8_t> bytes) const;
    std::filesystem::path writeText(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path path_;
};
