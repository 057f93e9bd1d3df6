#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// Turning a recognised map file into a new map of the largest size,
// 7168 x 4096 cells, with the source in its top-left corner.

// Cells and blocks of the enlarged map.
inline constexpr int kEnlargedWidth = 7168;
inline constexpr int kEnlargedBlockHeight = 512;
inline constexpr std::uint64_t kEnlargedFileSize = 89915392;

// Largest coordinates and block height of a source, by its size text.
struct EnlargeGeometry {
    int largestX;
    int largestY;
    int blockHeight;
};

// The geometry of a size text such as "6144x4096"; empty for "None" or an
// unknown text.
std::optional<EnlargeGeometry> enlargeGeometry(std::string_view sizeText);

// What the window shows while an enlargement runs.
struct EnlargeDisplay {
    std::function<void(int maximum)> setRange;     // the bar runs from 0 to maximum
    std::function<void(int position)> setPosition; // the bar's position
    std::function<void(const std::string& text)> setText;
    std::function<void()> letEventsRun;
};

// Writes `target` as a 7168 x 4096 map, a container of it when the target's
// name ends in ".uop" (map number from the target's name, else the source's,
// else 0), otherwise a plain map file. The source is a plain map file or a
// container. Source cells (x, y) up to the largest
// coordinates of `sizeText` in place, every other cell tile 0 altitude 0,
// every block header 0; a source that holds one block beyond its map (as
// current clients' maps do) gives the new map that block, as it is, after
// its own blocks. The display shows the creation phase ("Creating new
// map file (n%)" per column, "Done.") and then the copy phase ("Copying source
// map to new map (n%)" per source column, "Done.", position 0); events run on
// every tenth column. The new file appears whole when all went well and not
// at all otherwise: an existing file of the target's name keeps its content
// on an error. Throws GlebeError "The target must not be the source map."
// (nothing written) when the target is the source file under any name,
// "Wrong source map file!" for an unknown size text, and the file errors.
void enlargeMap(const std::filesystem::path& source, std::string_view sizeText,
                const std::filesystem::path& target, const EnlargeDisplay& display);
