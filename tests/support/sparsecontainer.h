#pragma once

#include "gamefiles/mapcontainer.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

// A container of a map of `mapSize` zero bytes as map `mapNumber`, laid out
// as the editor writes one; the map's bytes take no room on disk, so a
// full-size map is recognised without writing it. Folders are created as
// needed; returns `file`.
inline std::filesystem::path writeSparseContainer(const std::filesystem::path& file,
                                                  std::uint64_t mapSize, int mapNumber)
{
    std::filesystem::create_directories(file.parent_path());
    const std::vector<std::uint8_t> zeros(1 << 20);
    std::uint64_t written = 0;
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // The header and the tables are written; the map's zeros are skipped.
        MapContainerWriter writer(mapSize, mapNumber, [&](std::span<const std::uint8_t> bytes) {
            const bool map =
                bytes.data() >= zeros.data() && bytes.data() < zeros.data() + zeros.size();
            if (map)
                out.seekp(static_cast<std::streamoff>(bytes.size()), std::ios::cur);
            else
                out.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()));
            written += bytes.size();
        });
        for (std::uint64_t left = mapSize; left > 0;) {
            const auto part = static_cast<std::size_t>(std::min<std::uint64_t>(left, zeros.size()));
            writer.write(std::span(zeros).first(part));
            left -= part;
        }
    }
    // Zeros skipped at the end leave the file short of them.
    std::filesystem::resize_file(file, written);
    return file;
}
