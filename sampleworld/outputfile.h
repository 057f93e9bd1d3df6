#pragma once

#include "gamefiles/littleendian.h"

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

inline void appendLe32(std::vector<std::uint8_t>& out, std::uint32_t v)
{
    const std::size_t at = out.size();
    out.resize(at + 4);
    putLe32(out.data() + at, v);
}

} // namespace sampleworld
