#pragma once

#include "gamefiles/binaryfile.h"
#include "gamefiles/statics.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string_view>

// Diff patches (".ogc"): the blocks in which a modified set of "map0.mul",
// "staidx0.mul" and "statics0.mul" differs from an original set. The files
// are compared as 768 block columns of 512 blocks whatever their real size;
// the open map of the editor is never involved.

namespace diffpatch
{

inline constexpr std::size_t kHeaderBytes = 1024;
inline constexpr std::uint32_t kVersion = 3;
inline constexpr std::size_t kMapBlockBytes = 196;
inline constexpr std::size_t kMapColumnBytes = 100352; // 512 blocks of 196 bytes
inline constexpr std::size_t kStaticsEntryBytes = 8;
inline constexpr std::size_t kMapEntryBytes = 4;
inline constexpr std::size_t kStaticsTableBytes = 3145728; // 393216 entries of 8 bytes
inline constexpr std::size_t kMapTableBytes = 1572864;     // 393216 entries of 4 bytes
// Block columns the map CRC value covers (the last one is left out).
inline constexpr int kMapCrcColumns = 767;
// A position field or table entry with this value means "none" or "unchanged".
inline constexpr std::uint32_t kNone = 0xFFFFFFFF;

// Header field offsets.
inline constexpr std::size_t kVersionAt = 14;
inline constexpr std::size_t kStaticsIndexPosAt = 18;
inline constexpr std::size_t kOrigStaIdxCrcAt = 22;
inline constexpr std::size_t kOrigStaticsSizeAt = 26;
inline constexpr std::size_t kModStaIdxCrcAt = 30;
inline constexpr std::size_t kModStaticsSizeAt = 34;
inline constexpr std::size_t kMapIndexPosAt = 38;
inline constexpr std::size_t kModMapCrcAt = 42;

// The texts the generation shows, each held once.
inline constexpr std::string_view PhaseStatics = "Generating patch (Statics)";
inline constexpr std::string_view PhaseStaticsIndex = "Generating patch (Statics index)";
inline constexpr std::string_view PhaseMap = "Generating patch (Map)";
inline constexpr std::string_view PhaseMapIndex = "Generating patch (Map index)";
inline constexpr std::string_view DoneText = "Done.";
inline constexpr std::string_view DoneTitle = "Patch file ...";
// A generation asked for with neither part.
inline constexpr std::string_view NoPartChosen =
    "A diff patch holds the statics, the map or both; neither was chosen.";

} // namespace diffpatch

// The 1024-byte header of a diff patch. Positions and sizes are 32-bit in the
// file; kNone marks a part the patch does not hold.
struct TGCDInfo {
    std::uint32_t StaticsIndexPos = diffpatch::kNone;
    std::uint32_t OrigStaIdxCrc = 0;
    std::uint32_t OrigStaticsSize = 0;
    std::uint32_t ModStaIdxCrc = 0;
    std::uint32_t ModStaticsSize = 0;
    std::uint32_t MapIndexPos = diffpatch::kNone;
    std::uint32_t ModMapCrc = 0;

    // The header as it stands in the file: "OGPatch" in UTF-16LE, version 3,
    // the fields above, the rest zero.
    std::array<std::uint8_t, diffpatch::kHeaderBytes> bytes() const;
};

// Which parts a patch holds; at least one is on.
struct DiffParts {
    bool statics = true;
    bool map = true;
};

// What a generation reports besides its percentage; each may be empty.
struct DiffHooks {
    // A new phase begins (one of the phase texts above); the bar starts at 0.
    std::function<void(std::string_view)> startPhase;
    // Lets pending window events run; called once per block column.
    EventsFn events;
    // Highest position the patch may use (a position or table entry of this
    // value or above stops the generation with "Range check error"). Only
    // tests lower it, to reach the limit with small files.
    std::uint64_t lastPosition = diffpatch::kNone - 1;
};

// Writes the diff patch of the two sets to `patchFile`. The patch is written
// beside the target and put in its place only when complete, so a failure
// leaves an existing file of that name as it was and no partial patch behind.
// Reports through `progress` and `hooks` as the working window shows it: the
// statics phase reads both indexes (0..100 each), then bx * 100 / 768 after
// each block column; the map CRC value reports per block column; the other
// phases report bx * 100 / 768 after each block column. Throws GlebeError:
// before anything is read or written, NoPartChosen for no part and "The
// output ... is an input" for a patch file that is one of the six inputs;
// "Cannot create file ..." before anything is read, "Cannot open file ...",
// "Read beyond end of file" for a short input, "StaticPointer.Length is not a
// multiple of SizeOf(TStaticRec)", "Unable to write to ...", and "Range check
// error" for a patch whose positions would pass 32 bits.
void GenerateDiffPatch(const std::filesystem::path& origStaIdx,
                       const std::filesystem::path& origStatics,
                       const std::filesystem::path& origMap, const std::filesystem::path& modStaIdx,
                       const std::filesystem::path& modStatics, const std::filesystem::path& modMap,
                       const std::filesystem::path& patchFile, const ProgressFn& progress,
                       DiffParts parts, const DiffHooks& hooks = {});

// Exclusive-or of the 49 little-endian words of each of the first 767 x 512
// blocks of the map file, from 0. Reports 0, then i * 100 / 393216 with i the
// blocks folded so far after each block column, then 100; lets events run
// after each block column. Throws "Cannot open file ..." or "Read beyond end
// of file".
std::uint32_t MapFileCrc(const std::filesystem::path& mapFile, const ProgressFn& progress = {},
                         const EventsFn& events = {});

// The same value as MapFileCrc over a map held in memory. Throws "Read beyond
// end of file" when `map` is shorter than the 767 block columns it covers.
std::uint32_t MapBytesCrc(std::span<const std::uint8_t> map);

// The share of MapBytesCrc of a run of map bytes that starts at block column
// `firstColumn`, for a map passed over a piece at a time: the exclusive-or of
// the pieces' shares is MapBytesCrc of the whole. Only whole columns below
// the 767th count; a run that ends inside a column leaves that column out.
std::uint32_t MapColumnsCrc(std::span<const std::uint8_t> columns, std::size_t firstColumn);

// Block (bx, by) of a map file of 768 x 512 blocks: zero for bx >= 768 or
// by >= 512 (or below 0), otherwise the 196 bytes at bx * 100352 + by * 196.
// Throws "Cannot open file ..." or "Read beyond end of file".
void ReadMapBlock(const std::filesystem::path& mapFile, int bx, int by,
                  std::span<std::uint8_t, diffpatch::kMapBlockBytes> block);

// Writes the block at the end of `patch` and answers the position it was
// written at (the former size). Throws "Unable to write to ..." and "Range
// check error" when that position would not fit 32 bits.
std::uint32_t AppendMapBlock(BinaryFile& patch,
                             std::span<const std::uint8_t, diffpatch::kMapBlockBytes> block);
