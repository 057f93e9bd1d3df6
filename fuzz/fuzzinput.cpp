#include "fuzz/fuzzinput.h"

#include "gamefiles/fileio.h"
#include "gamefiles/mapvariant.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

std::uint8_t FuzzInput::byte()
{
    if (rest_.empty())
        return 0;
    const std::uint8_t b = rest_.front();
    rest_ = rest_.subspan(1);
    return b;
}

std::uint16_t FuzzInput::word()
{
    const std::uint16_t low = byte();
    const std::uint16_t high = byte();
    return static_cast<std::uint16_t>(low | (high << 8));
}

std::uint32_t FuzzInput::dword()
{
    const std::uint32_t low = word();
    const std::uint32_t high = word();
    return low | (high << 16);
}

std::span<const std::uint8_t> FuzzInput::part()
{
    const std::size_t claimed = word();
    const std::size_t length = std::min(claimed, rest_.size());
    const auto taken = rest_.first(length);
    rest_ = rest_.subspan(length);
    return taken;
}

std::span<const std::uint8_t> FuzzInput::rest()
{
    return std::exchange(rest_, {});
}

namespace
{

struct ScratchDir {
    fs::path path;
    ScratchDir()
    {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        path = base / ("glebe-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(path, ec);
    }
    ~ScratchDir()
    {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

} // namespace

const fs::path& fuzzScratchDir()
{
    static const ScratchDir dir;
    return dir.path;
}

fs::path writeScratchFile(std::string_view name, std::span<const std::uint8_t> bytes)
{
    const fs::path path = fuzzScratchDir() / fs::path(name);
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::FILE* f = openCFile(path, "wb").release();
    if (!f || (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) ||
        std::fclose(f) != 0) {
        std::perror(utf8Name(path).c_str());
        std::abort();
    }
    return path;
}

MapVariant smallMapVariant(int blockColumns, int blockRows)
{
    return MapVariant{"map9.mul",
                      static_cast<std::uint64_t>(blockColumns) *
                          static_cast<std::uint64_t>(blockRows) * kBlockBytes,
                      "Small",
                      "",
                      blockColumns * 8,
                      blockRows * 8,
                      blockRows};
}

void fuzzFailure(const char* what)
{
    std::fprintf(stderr, "fuzz target check failed: %s\n", what);
    std::abort();
}
