#include "gamefiles/fileio.h"

#include "gamefiles/bigbuffer.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>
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
    return CFile(_wfopen(windowsPath(path).c_str(), wmode.c_str()));
#else
    return CFile(std::fopen(path.c_str(), mode));
#endif
}

std::string systemReason(int errorNumber)
{
    return std::generic_category().message(errorNumber);
}

#ifdef _WIN32
std::string windowsReason(unsigned long errorCode)
{
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring reason(text, length);
    LocalFree(text);
    while (!reason.empty() &&
           (reason.back() == L'\n' || reason.back() == L'\r' || reason.back() == L' '))
        reason.pop_back();
    if (reason.empty())
        return "Windows error " + std::to_string(errorCode);
    return utf8Name(fs::path(reason));
}

std::wstring windowsPath(const fs::path& path)
{
    std::wstring name = path.wstring();
    if (name.size() < MAX_PATH - 12 || name.starts_with(LR"(\\?\)"))
        return name;
    std::error_code ec;
    name = fs::absolute(path, ec).lexically_normal().wstring();
    if (name.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + name.substr(2);
    return LR"(\\?\)" + name;
}
#endif

std::string displayPath(const fs::path& path)
{
    return utf8Name(path);
}

// On Windows a name that is not valid UTF-16 or UTF-8 (a damaged file) is
// converted with replacement characters, where the library would throw.
std::string utf8Name(const fs::path& path)
{
#ifdef _WIN32
    const std::wstring& wide = path.native();
    const int wideLength = static_cast<int>(wide.size());
    std::string text(static_cast<std::size_t>(WideCharToMultiByte(
                         CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr)),
                     '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, text.data(),
                        static_cast<int>(text.size()), nullptr, nullptr);
    return text;
#else
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
#endif
}

fs::path pathFromUtf8(std::string_view text)
{
#ifdef _WIN32
    const int length = static_cast<int>(text.size());
    std::wstring wide(
        static_cast<std::size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0)),
        L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(),
                        static_cast<int>(wide.size()));
    return fs::path(std::move(wide));
#else
    return fs::path(std::u8string(text.begin(), text.end()));
#endif
}

CFile openRegularFile(const fs::path& path)
{
    auto refuse = [&path](std::string_view reason) {
        throw GlebeError(msg::cannotOpenFile(displayPath(path), reason));
    };
#ifdef _WIN32
    // Shared for every use, deletion too: a save may put a new file in the
    // place of one that is being read.
    const HANDLE h = CreateFileW(windowsPath(path).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        // A folder opens as no file at all here.
        if (error == ERROR_ACCESS_DENIED && fs::is_directory(path))
            refuse(msg::NotARegularFile);
        refuse(windowsReason(error));
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
    if (fd < 0) {
        CloseHandle(h);
        refuse(systemReason(errno));
    }
    CFile f(_fdopen(fd, "rb"));
    if (!f) {
        _close(fd);
        refuse(systemReason(errno));
    }
    struct _stat64 st {
    };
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
    struct stat st {
    };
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
template <class Buffer> void readWhole(const fs::path& path, Buffer& bytes)
{
    CFile f = openRegularFile(path);
    std::error_code ec;
#ifdef _WIN32
    const auto size = fs::file_size(windowsPath(path), ec);
#else
    const auto size = fs::file_size(path, ec);
#endif
    if (ec)
        throw GlebeError(msg::cannotOpenFile(displayPath(path), ec.message()));
    bytes.resize(static_cast<std::size_t>(size));
    if (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
        throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
}

template <class Buffer> Buffer readWhole(const fs::path& path)
{
    Buffer bytes;
    readWhole(path, bytes);
    return bytes;
}
} // namespace

std::vector<std::uint8_t> readWholeFile(const fs::path& path)
{
    return readWhole<std::vector<std::uint8_t>>(path);
}

void readWholeFile(const fs::path& path, std::vector<std::uint8_t>& bytes)
{
    readWhole(path, bytes);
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
#ifndef _WIN32
    if (fs::path exact = dir / pathFromUtf8(name); fs::exists(exact, ec))
        return exact;
#endif
    const std::string wanted = asciiLower(name);
#ifdef _WIN32
    // The folder itself answers to every spelling of a name; its listing
    // gives the name as it is stored there. The runtime's listing takes no
    // long path, the system's does.
    WIN32_FIND_DATAW entry;
    const HANDLE search = FindFirstFileW((windowsPath(dir) + L"\\*").c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE)
        return std::nullopt;
    std::optional<fs::path> found;
    do {
        const fs::path stored(entry.cFileName);
        if (asciiLower(utf8Name(stored)) == wanted)
            found = dir / stored;
    } while (!found && FindNextFileW(search, &entry));
    FindClose(search);
    return found;
#else
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (asciiLower(utf8Name(it->path().filename())) == wanted)
            return it->path();
    }
    return std::nullopt;
#endif
}

fs::path resolveNoCase(const fs::path& dir, std::string_view name)
{
    if (auto found = findNoCase(dir, name))
        return *found;
    return dir / pathFromUtf8(name);
}
