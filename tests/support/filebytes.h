#pragma once

#include "gamefiles/littleendian.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <span>
#include <vector>

// Building and reading the little-endian game files byte by byte.

using Bytes = std::vector<std::uint8_t>;

// `size` bytes of a fixed pseudo-random sequence for `seed`.
inline Bytes randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 gen(seed);
    Bytes bytes(size);
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(gen());
    return bytes;
}

// The whole content of a file; throws std::filesystem::filesystem_error when
// it is missing, so a vanished file never reads as an empty one.
inline Bytes readFile(const std::filesystem::path& p)
{
    Bytes bytes(static_cast<std::size_t>(std::filesystem::file_size(p)));
    std::ifstream in(p, std::ios::binary);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

// Stores `v` at `at`, growing the buffer when it is too short.
inline void put16(Bytes& b, std::size_t at, std::uint16_t v)
{
    if (b.size() < at + 2)
        b.resize(at + 2);
    putLe16(b.data() + at, v);
}

inline void put32(Bytes& b, std::size_t at, std::uint32_t v)
{
    if (b.size() < at + 4)
        b.resize(at + 4);
    putLe32(b.data() + at, v);
}

// An index file record (offset, length, extra) of entry `id`.
inline void putIndexRecord(Bytes& index, std::uint16_t id, std::int32_t offset, std::int32_t length,
                           std::uint32_t extra = 0)
{
    const std::size_t at = static_cast<std::size_t>(id) * 12;
    put32(index, at, static_cast<std::uint32_t>(offset));
    put32(index, at + 4, static_cast<std::uint32_t>(length));
    put32(index, at + 8, extra);
}

// Little-endian reads; `at` must leave room for the value.
inline std::uint32_t le32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return readLe32(bytes.data() + at);
}

inline std::uint16_t le16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return readLe16(bytes.data() + at);
}
