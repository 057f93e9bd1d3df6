#include "gamefiles/fileio.h"

#include "gamefiles/bigbuffer.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <system_error>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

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
    return utf8Name(path);
}

std::string utf8Name(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

fs::path pathFromUtf8(std::string_view text)
{
    return fs::path(std::u8string(text.begin(), text.end()));
}

CFile openRegularFile(const fs::path& path)
{
    auto refuse = [&path](std::string_view reason) {
        throw GlebeError(msg::cannotOpenFile(displayPath(path), reason));
    };
#ifdef _WIN32
    CFile f = openCFile(path, "rb");
    if (!f)
        refuse(systemReason(errno));
    struct _stat64 st {};
    if (_fstat64(_fileno(f.get()), &st) != 0)
        refuse(systemReason(errno));
    if ((st.st_mode & _S_IFMT) != _S_IFREG)
        refuse(msg::NotARegularFile);
    return f;
#else
    // Not blocking: opening a pipe for reading waits for a writer otherwise.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        refuse(systemReason(errno));
    CFile f(::fdopen(fd, "rb"));
    if (!f) {
        const int error = errno;
        ::close(fd);
        refuse(systemReason(error));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        refuse(systemReason(errno));
    if (!S_ISREG(st.st_mode))
        refuse(msg::NotARegularFile);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return f;
#endif
}

namespace
{
template <class Buffer>
Buffer readWhole(const fs::path& path)
{
    CFile f = openRegularFile(path);
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec)
        throw GlebeError(msg::cannotOpenFile(displayPath(path), ec.message()));
    Buffer bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
    return bytes;
}
} // namespace

std::vector<std::uint8_t> readWholeFile(const fs::path& path)
{
    return readWhole<std::vector<std::uint8_t>>(path);
}

ByteBuffer readWholeGameFile(const fs::path& path)
{
    return readWhole<ByteBuffer>(path);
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
    fs::path exact = dir / pathFromUtf8(name);
    if (fs::exists(exact, ec))
        return exact;
    const std::string wanted = asciiLower(name);
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (asciiLower(utf8Name(it->path().filename())) == wanted)
            return it->path();
    }
    return std::nullopt;
}

fs::path resolveNoCase(const fs::path& dir, std::string_view name)
{
    if (auto found = findNoCase(dir, name))
        return *found;
    return dir / pathFromUtf8(name);
}
