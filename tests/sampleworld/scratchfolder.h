#pragma once

#include <cstdint>
#include <filesystem>
#include <random>
#include <span>
#include <string>
#include <system_error>

// A fresh folder for the sample world tests, removed with its content.
// (Core tests do not link the window test support, so they carry their own.)
class ScratchFolder
{
public:
    ScratchFolder()
    {
        std::random_device rd;
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("glebe-sampleworld-" + std::to_string(rd()) + std::to_string(rd()));
        } while (!std::filesystem::create_directories(path_));
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Little-endian reads from file bytes.
inline std::uint32_t le32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

inline std::uint16_t le16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}
