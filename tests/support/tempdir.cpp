#include "tempdir.h"

#include <atomic>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

TempDir::TempDir()
{
    static std::atomic<int> counter{0};
    std::random_device rd;
    for (;;) {
        path_ = fs::temp_directory_path() /
                ("glebe-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
        if (fs::create_directories(path_))
            break;
    }
}

TempDir::~TempDir()
{
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

fs::path TempDir::write(const std::string& name, std::span<const std::uint8_t> bytes) const
{
    const fs::path p = path_ / name;
    fs::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return p;
}

fs::path TempDir::writeText(const std::string& name, const std::string& text) const
{
    return write(name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
