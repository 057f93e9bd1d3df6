#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace sampleworld
{

// Writes dir/"orig" and dir/"mod" with the original map taken from the first
// 768 x 512 blocks of `mapWithBlockHeight512` (a generated map whose block
// columns hold 512 blocks, at least 768 columns).
void writeDiffSetsFrom(const std::filesystem::path& dir,
                       std::span<const std::uint8_t> mapWithBlockHeight512);

} // namespace sampleworld
