#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <span>
#include <vector>

namespace sampleworld
{

// Writes the parts one after another as the whole content of `file`, creating
// its folder when missing. Throws GlebeError "Cannot create file ..." or
// "Unable to write to ...".
void writeFileParts(const std::filesystem::path& file,
                    std::initializer_list<std::span<const std::uint8_t>> parts);

// Creates `dir` and its parents when missing. Throws GlebeError.
void makeFolder(const std::filesystem::path& dir);

// Little-endian stores into a buffer.
inline void putLe16(std::uint8_t* p, std::uint16_t v)
{
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

inline void putLe32(std::uint8_t* p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

inline void appendLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    const std::size_t at = out.size();
    out.resize(at + 4);
    putLe32(out.data() + at, v);
}

} // namespace sampleworld
