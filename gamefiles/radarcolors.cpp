#include "gamefiles/radarcolors.h"

#include "gamefiles/binaryfile.h"
#include "gamefiles/fileio.h"
#include "gamefiles/gamepaths.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/littleendian.h"
#include "gamefiles/messages.h"

#include <string>
#include <vector>

void RadarColors::load(const std::filesystem::path& gameDir)
{
    const std::filesystem::path path = resolveNoCase(gameDir, kRadarColFile);
    BinaryFile file = BinaryFile::openRead(path);
    std::vector<std::uint8_t> bytes(kLoadedEntries * 2);
    const std::size_t got = file.readSome(bytes);
    // Entries are replaced word by word up to the end of a short file.
    const std::size_t words = got / 2;
    for (std::size_t i = 0; i < words; ++i)
        table_[i] = readLe16(bytes.data() + 2 * i);
    if (words < kLoadedEntries)
        throw GlebeError(msg::fileTooShort(displayPath(path), got, bytes.size()));
}

void RadarColors::loadItemColors(const std::filesystem::path& gameDir)
{
    const std::filesystem::path path = resolveNoCase(gameDir, kRadarColFile);
    BinaryFile file = BinaryFile::openRead(path);
    std::vector<std::uint8_t> bytes(table_.size() * 2);
    // A word cut off by the end of the file is no colour.
    const std::size_t words = file.readSome(bytes) / 2;
    loadedItems_ = words > kItemBase ? words - kItemBase : 0;
    for (std::size_t i = kItemBase; i < table_.size(); ++i)
        table_[i] = i < words ? readLe16(bytes.data() + 2 * i) : 0;
}
