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
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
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

#ifdef _WIN32

namespace
{

bool flushToDisk(std::FILE* f)
{
    return std::fflush(f) == 0 && _commit(_fileno(f)) == 0;
}

} // namespace

void writeFileAtomically(const fs::path& requested, std::span<const std::uint8_t> bytes)
{
    std::error_code ec;
    fs::path target = fs::canonical(requested, ec);
    if (ec)
        target = requested; // a new file
    const auto oldStatus = fs::status(target, ec);
    const bool exists = !ec && fs::is_regular_file(oldStatus);
    if (exists && _waccess(target.c_str(), 2) != 0)
        throw GlebeError(msg::cannotCreateFile(displayPath(requested), systemReason(errno)));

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
            const int error = errno;
            f.reset();
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw GlebeError(msg::unableToWrite(displayPath(requested), systemReason(error)));
        }
    }
    if (exists)
        fs::permissions(temp, oldStatus.permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw GlebeError(msg::unableToWrite(displayPath(requested), ec.message()));
    }
}

void writeFileAtomically(const fs::path& requested, const ContentProducer& produce)
{
    std::error_code ec;
    fs::path target = fs::canonical(requested, ec);
    if (ec)
        target = requested;
    const auto oldStatus = fs::status(target, ec);
    const bool exists = !ec && fs::is_regular_file(oldStatus);
    if (exists && _waccess(target.c_str(), 2) != 0)
        throw GlebeError(msg::cannotCreateFile(displayPath(requested), systemReason(errno)));
    fs::path temp = target;
    temp += ".saving";
    CFile f = openCFile(temp, "wb");
    if (!f)
        throw GlebeError(msg::cannotCreateFile(displayPath(requested), systemReason(errno)));
    try {
        produce([&](std::span<const std::uint8_t> bytes) {
            if (!bytes.empty() &&
                std::fwrite(bytes.data(), 1, bytes.size(), f.get()) != bytes.size())
                throw GlebeError(msg::unableToWrite(displayPath(requested), systemReason(errno)));
        });
        if (!flushToDisk(f.get()))
            throw GlebeError(msg::unableToWrite(displayPath(requested), systemReason(errno)));
        f.reset();
        if (exists)
            fs::permissions(temp, oldStatus.permissions(), ec);
        fs::rename(temp, target, ec);
        if (ec)
            throw GlebeError(msg::unableToWrite(displayPath(requested), ec.message()));
    } catch (...) {
        f.reset();
        std::error_code ignored;
        fs::remove(temp, ignored);
        throw;
    }
}

#else

namespace
{

// A file descriptor closed when it goes away.
class Fd
{
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd_; }
    // Closes now and answers errno (0 when all went well): some file systems
    // report a failed write only here.
    int close()
    {
        const int fd = std::exchange(fd_, -1);
        return fd < 0 || ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// Writes all bytes at `offset` (the start of the file unless told); answers 0
// or the errno of the failure.
int writeAll(int fd, std::span<const std::uint8_t> bytes, std::uint64_t offset = 0)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Creates a new file beside `target` that no one else has opened (no stray
// file or planted link of that name is followed or reused). Answers -1 with
// errno set when the folder takes no new file.
int createTempBeside(const fs::path& target, fs::path& temp)
{
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix = ".saving-";
        for (int i = 0; i < 6; ++i)
            suffix += kLetters[random() % (sizeof(kLetters) - 1)];
        temp = target;
        temp += suffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

int syncToDisk(int fd)
{
#ifdef __linux__
    return ::fdatasync(fd) == 0 ? 0 : errno;
#else
    return ::fsync(fd) == 0 ? 0 : errno;
#endif
}

// Last resort when the folder takes no temporary file: the existing file is
// overwritten in place and cut to the new length. Room for a longer content
// is claimed first, so a full disk or a size limit leaves the old bytes.
void writeInPlace(const fs::path& target, const fs::path& requested,
                  std::span<const std::uint8_t> bytes)
{
    Fd fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (fd.get() < 0)
        throw GlebeError(msg::cannotCreateFile(displayPath(requested), systemReason(errno)));
    auto fail = [&](int error) {
        throw GlebeError(msg::unableToWrite(displayPath(requested), systemReason(error)));
    };
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        fail(errno);
    const auto newSize = static_cast<off_t>(bytes.size());
    if (newSize > st.st_size) {
        const int error = ::posix_fallocate(fd.get(), 0, newSize);
        // A file system without reservation is written all the same.
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL && error != ENOSYS)
            fail(error);
    }
    if (const int error = writeAll(fd.get(), bytes))
        fail(error);
    if (::ftruncate(fd.get(), newSize) != 0)
        fail(errno);
    if (const int error = syncToDisk(fd.get()))
        fail(error);
    if (const int error = fd.close())
        fail(error);
}

// Where a new content goes: what a link points at, not the link, and what
// is there now.
struct SaveTarget {
    fs::path path;
    struct stat old {};
    bool exists = false;
};

SaveTarget resolveSaveTarget(const fs::path& requested)
{
    SaveTarget t;
    std::error_code ec;
    t.path = fs::canonical(requested, ec);
    if (ec)
        t.path = requested; // a new file
    t.exists = ::stat(t.path.c_str(), &t.old) == 0 && S_ISREG(t.old.st_mode);

    // The rename would replace a file the user may not write (read-only, or
    // someone else's): ask as an in-place write would.
    if (t.exists && ::faccessat(AT_FDCWD, t.path.c_str(), W_OK, AT_EACCESS) != 0)
        throw GlebeError(msg::cannotCreateFile(displayPath(requested), systemReason(errno)));
    return t;
}

// Keeps owner, group and access rights of the file being replaced; giving a
// file away is often not allowed, and then the saver owns it. Answers 0 or errno.
int keepOwnership(int fd, const SaveTarget& t)
{
    if (!t.exists)
        return 0;
    [[maybe_unused]] const int chowned = ::fchown(fd, t.old.st_uid, t.old.st_gid);
    return ::fchmod(fd, t.old.st_mode & 07777) == 0 ? 0 : errno;
}

// Makes the new name itself durable; the content is already on disk.
void syncFolderOf(const fs::path& target)
{
    Fd folder(::open(target.parent_path().empty() ? "." : target.parent_path().c_str(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
}

} // namespace

void writeFileAtomically(const fs::path& requested, std::span<const std::uint8_t> bytes)
{
    const SaveTarget t = resolveSaveTarget(requested);
    const fs::path& target = t.path;
    const bool exists = t.exists;

    fs::path temp;
    Fd fd(createTempBeside(target, temp));
    if (fd.get() < 0) {
        const int error = errno;
        if (!exists)
            throw GlebeError(msg::cannotCreateFile(displayPath(requested), systemReason(error)));
        writeInPlace(target, requested, bytes);
        return;
    }
    auto fail = [&](int error) {
        fd.close();
        ::unlink(temp.c_str());
        throw GlebeError(msg::unableToWrite(displayPath(requested), systemReason(error)));
    };
    if (const int error = keepOwnership(fd.get(), t))
        fail(error);
    if (const int error = writeAll(fd.get(), bytes))
        fail(error);
    if (const int error = syncToDisk(fd.get()))
        fail(error);
    if (const int error = fd.close())
        fail(error);
    if (::rename(temp.c_str(), target.c_str()) != 0)
        fail(errno);
    syncFolderOf(target);
}

void writeFileAtomically(const fs::path& requested, const ContentProducer& produce)
{
    const SaveTarget t = resolveSaveTarget(requested);
    fs::path temp;
    Fd fd(createTempBeside(t.path, temp));
    if (fd.get() < 0)
        throw GlebeError(msg::cannotCreateFile(displayPath(requested), systemReason(errno)));
    auto check = [&](int error) {
        if (error != 0)
            throw GlebeError(msg::unableToWrite(displayPath(requested), systemReason(error)));
    };
    try {
        check(keepOwnership(fd.get(), t));
        std::uint64_t written = 0;
        produce([&](std::span<const std::uint8_t> bytes) {
            check(writeAll(fd.get(), bytes, written));
            written += bytes.size();
        });
        check(syncToDisk(fd.get()));
        check(fd.close());
        if (::rename(temp.c_str(), t.path.c_str()) != 0)
            check(errno);
    } catch (...) {
        fd.close();
        ::unlink(temp.c_str());
        throw;
    }
    syncFolderOf(t.path);
}

#endif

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
