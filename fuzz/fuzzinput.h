#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

// What the fuzz targets share: cutting one input into the parts a reader
// needs, and handing bytes to a reader that only takes a path. Built into the
// fuzzers and, unchanged, into the regression test of the normal build.

// Reads an input front to back; every read past the end gives zeros or an
// empty part, so any input cuts into the same number of parts.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}

    // The next byte, 0 at the end.
    std::uint8_t byte();
    // The next little-endian 16-bit or 32-bit word, missing bytes 0.
    std::uint16_t word();
    std::uint32_t dword();
    // A part: a 16-bit little-endian length, then that many bytes (fewer
    // when the input ends first).
    std::span<const std::uint8_t> part();
    // Everything not read yet.
    std::span<const std::uint8_t> rest();

private:
    std::span<const std::uint8_t> rest_;
};

// Bytes seen as 8-bit text.
inline std::string_view asText(std::span<const std::uint8_t> bytes)
{
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A folder of this process for the files of readers that take a path
// (in /dev/shm where there is one), removed when the process ends.
const std::filesystem::path& fuzzScratchDir();

// Writes `bytes` to `name` in the scratch folder (a sub-folder is made as
// needed) and answers its path. Aborts when the file cannot be written: a
// target that cannot hand over its input tests nothing.
std::filesystem::path writeScratchFile(std::string_view name, std::span<const std::uint8_t> bytes);

// A map kind of `blockColumns` x `blockRows` blocks, laid out as the real
// ones are: cell access on a map of a few hundred bytes instead of tens of
// megabytes.
struct MapVariant;
MapVariant smallMapVariant(int blockColumns, int blockRows);

// Stops the run when a property the target checks does not hold: such an
// input is a finding like a crash.
[[noreturn]] void fuzzFailure(const char* what);
inline void fuzzRequire(bool holds, const char* what)
{
    if (!holds)
        fuzzFailure(what);
}

// Whether a target also hands this input to its reader's path form: one
// input in sixteen, so the file round trip is covered without slowing
// every run down.
inline bool alsoThroughFile(std::size_t size)
{
    return size % 16 == 0;
}
