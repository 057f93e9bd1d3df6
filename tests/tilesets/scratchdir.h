#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

// A fresh folder for one core test, removed with its content afterwards.
// (Core tests do not link the window test support, so they carry their own.)
class ScratchDir
{
public:
    ScratchDir()
    {
        std::random_device rd;
        do {
            path_ = std::filesystem::temp_directory_path() /
                    ("glebe-tilesets-" + std::to_string(rd()) + std::to_string(rd()));
        } while (!std::filesystem::create_directories(path_));
    }
    ~ScratchDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Writes bytes as they are (no line-end translation) and returns the path.
    std::filesystem::path write(const std::string& name, const std::string& bytes) const
    {
        const std::filesystem::path p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

    // The whole content of a file below the folder.
    std::string read(const std::string& name) const
    {
        std::ifstream in(path_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

private:
    std::filesystem::path path_;
};
