#pragma once

#include "patches/diffpatch.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Applying a diff patch (".ogc") to the original set it was made from, which
// gives back the modified set: the map with the patch's blocks, and a new
// statics pair in which unchanged blocks keep their original records, emptied
// blocks have none and replaced blocks take the patch's records.

// The three files of one set.
struct DiffFileSet {
    std::filesystem::path staIdx;
    std::filesystem::path statics;
    std::filesystem::path map;
};

// The modified set, in memory.
struct DiffSetBytes {
    std::vector<std::uint8_t> staIdx;
    std::vector<std::uint8_t> statics;
    std::vector<std::uint8_t> map;
};

namespace diffapplymsg
{
inline constexpr std::string_view NotADiffPatch = "The file is not a diff patch.";
inline constexpr std::string_view DamagedPatch =
    "The diff patch is damaged: a part of it lies outside the file.";
inline constexpr std::string_view MapTooSmall =
    "The original map is too small for the blocks of the patch.";
std::string unknownVersion(std::uint32_t version);
std::string staticsIndexMismatch(std::uint32_t found, std::uint32_t expected);
std::string staticsSizeMismatch(std::uint64_t found, std::uint32_t expected);
std::string mapMismatch(std::uint32_t found, std::uint32_t expected);
} // namespace diffapplymsg

// The header of a patch file's bytes. Throws GlebeError NotADiffPatch for a
// file shorter than the header or without the signature, unknownVersion for
// another version, and DamagedPatch when a part's table reaches past the end.
TGCDInfo readDiffPatchHeader(std::span<const std::uint8_t> patch);

// The modified set made from `patch` (the whole patch file) and the original
// set. Checks, in this order: the header, the original statics index CRC and
// the original statics size (when the patch holds statics), and after
// patching the map, that its CRC equals the patch's ModMapCrc (when the patch
// holds the map). A part the patch does not hold is the original's. Every
// position is checked against the patch's length. Throws GlebeError naming
// the check that failed, or a file error. `progress` gets 0..100.
DiffSetBytes applyDiffPatch(std::span<const std::uint8_t> patch, const DiffFileSet& original,
                            const ProgressFn& progress = {});
// The same into `out`, whose buffers keep the memory they hold: for a caller
// that applies many patches in a row. `out` holds no meaningful set after a
// throw.
void applyDiffPatch(std::span<const std::uint8_t> patch, const DiffFileSet& original,
                    DiffSetBytes& out, const ProgressFn& progress = {});

// applyDiffPatch on the patch file, writing the three files of `output` only
// when every check passed (their folders made as needed). All three are
// staged beside their targets and put in place together (commitTogether), so
// a failure leaves all three old files, and folders made for them go again.
void applyDiffPatchFile(const std::filesystem::path& patchFile, const DiffFileSet& original,
                        const DiffFileSet& output, const ProgressFn& progress = {});
