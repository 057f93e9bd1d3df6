#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <string>
#include <system_error>
#include <vector>

// Small helpers for the game file tests: a scratch folder and little-endian
// byte building. Core tests link no Qt, so this stays plain C++.
namespace fixtures
{

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with its content.
class ScratchDir
{
public:
    ScratchDir()
    {
        std::random_device rd;
        const auto base = std::filesystem::temp_directory_path();
        do {
            path_ = base / ("glebe-gamefiles-" + std::to_string(rd()));
        } while (!std::filesystem::create_directory(path_));
    }
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    std::filesystem::path write(const std::string& name, std::span<const std::uint8_t> bytes) const
    {
        const auto p = path_ / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::filesystem::path writeText(const std::string& name, const std::string& text) const
    {
        return write(name,
                     std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    // A file of `size` bytes that takes no room on disk (all zero).
    std::filesystem::path sparse(const std::string& name, std::uintmax_t size) const
    {
        const auto p = write(name, Bytes{});
        std::filesystem::resize_file(p, size);
        return p;
    }

private:
    std::filesystem::path path_;
};

inline Bytes readFile(const std::filesystem::path& p)
{
    Bytes bytes(static_cast<std::size_t>(std::filesystem::file_size(p)));
    std::ifstream in(p, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

inline void put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    if (b.size() < at + 2)
        b.resize(at + 2);
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

inline void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    if (b.size() < at + 4)
        b.resize(at + 4);
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// An index file record (offset, length, extra) of tile `id`.
inline void putIndexRecord(Bytes& index, std::uint16_t id, std::int32_t offset, std::int32_t length,
                           std::uint32_t extra = 0)
{
    const std::size_t at = static_cast<std::size_t>(id) * 12;
    put32(index, at, static_cast<std::uint32_t>(offset));
    put32(index, at + 4, static_cast<std::uint32_t>(length));
    put32(index, at + 8, extra);
}

} // namespace fixtures
