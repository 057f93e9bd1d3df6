#include "gamefiles/fileio.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace
{

bool flushToDisk(std::FILE* f)
{
    if (std::fflush(f) != 0)
        return false;
#ifdef _WIN32
    return _commit(_fileno(f)) == 0;
#elif defined(__linux__)
    return fdatasync(fileno(f)) == 0;
#else
    return fsync(fileno(f)) == 0;
#endif
}

} // namespace

CFile openCFile(const fs::path& path, const char* mode)
{
#ifdef _WIN32
    std::wstring wmode(mode, mode + std::strlen(mode));
    return CFile(_wfopen(path.c_str(), wmode.c_str()));
#else
    return CFile(std::fopen(path.c_str(), mode));
#endif
}

std::string systemReason(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

std::string displayPath(const fs::path& path)
{
    return path.string();
}

std::vector<std::uint8_t> readWholeFile(const fs::path& path)
{
    CFile f = openCFile(path, "rb");
    if (!f)
        throw GlebeError(msg::cannotOpenFile(displayPath(path), systemReason(errno)));
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec)
        throw GlebeError(msg::cannotOpenFile(displayPath(path), ec.message()));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
    return bytes;
}

void writeFileAtomically(const fs::path& requested, std::span<const std::uint8_t> bytes)
{
    // Replace what a link points at, not the link, and keep the file's access rights.
    std::error_code ec;
    fs::path target = fs::canonical(requested, ec);
    if (ec)
        target = requested; // a new file
    const auto oldStatus = fs::status(target, ec);
    const bool keepRights = !ec && fs::is_regular_file(oldStatus);

    fs::path temp = target;
    temp += ".saving";
    {
        CFile f = openCFile(temp, "wb");
        if (!f)
            throw GlebeError(msg::cannotCreateFile(displayPath(requested), systemReason(errno)));
        const bool written = (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(),
                                                           f.get()) == bytes.size()) &&
                             flushToDisk(f.get());
        if (!written) {
            f.reset();
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw GlebeError(msg::unableToWrite(displayPath(requested)));
        }
    }
    if (keepRights)
        fs::permissions(temp, oldStatus.permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw GlebeError(msg::unableToWrite(displayPath(requested)));
    }
}

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::optional<fs::path> findNoCase(const fs::path& dir, std::string_view name)
{
    std::error_code ec;
    fs::path exact = dir / fs::path(std::string(name));
    if (fs::exists(exact, ec))
        return exact;
    const std::string wanted = asciiLower(name);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (asciiLower(it->path().filename().string()) == wanted)
            return it->path();
    }
    return std::nullopt;
}

fs::path resolveNoCase(const fs::path& dir, std::string_view name)
{
    if (auto found = findNoCase(dir, name))
        return *found;
    return dir / fs::path(std::string(name));
}
