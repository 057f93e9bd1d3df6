// The staged writer on POSIX systems: O_EXCL temporary files, fsync of the
// file and its folder, rename, and the in-place fallback.
#ifndef _WIN32

#include "gamefiles/stagedfile.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedsteps.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include "gamefiles/posixfd.h"

#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

using staged::failWrite;
using staged::folderOf;
using staged::observe;
using staged::refuseTarget;
using staged::resolvedTarget;

namespace
{

// Writes all bytes at `position`; answers 0 or the errno of the failure.
int writeAll(int fd, std::span<const std::uint8_t> bytes, std::uint64_t position = 0)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   static_cast<off_t>(position + done));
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

// A temporary file is named "<target name>.saving-" and six of these letters.
constexpr char kTempInfix[] = ".saving-";
constexpr char kTempLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempRandomLength = 6;
// A saved file's old content, kept under a second name while files that
// change together are put in place.
constexpr char kOldInfix[] = ".replaced-";

bool isTempLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// The part of a target's name that its temporary files start with: the whole
// name, or for a name so long that the added part would pass the system's
// limit, its start cut at a character boundary.
std::string tempStem(const std::string& targetName, std::size_t added)
{
    constexpr std::size_t kNameMax = NAME_MAX;
    if (targetName.size() + added <= kNameMax)
        return targetName;
    std::size_t length = kNameMax - added;
    // Never end in the middle of a UTF-8 sequence.
    while (length > 0 && (static_cast<unsigned char>(targetName[length]) & 0xC0) == 0x80)
        --length;
    return targetName.substr(0, length);
}

std::string tempPrefix(const std::string& targetName)
{
    const std::size_t added = sizeof(kTempInfix) - 1 + kTempRandomLength;
    return tempStem(targetName, added) + kTempInfix;
}

// True when `name` is exactly a temporary file name that createTempBeside
// makes for a target named `targetName`.
bool isTempNameOf(const std::string& name, const std::string& targetName)
{
    const std::string prefix = tempPrefix(targetName);
    return name.size() == prefix.size() + kTempRandomLength &&
           name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       isTempLetter);
}

// A save that is cut short (the program killed, the machine going down)
// leaves its temporary file behind, and as every save picks a new name no
// later save would ever reuse it: each interrupted save of a 90 MB map would
// leave another 90 MB beside it, until the disk is full. So a save first
// removes the temporary files earlier saves of the same target left. Only
// regular files whose whole name is one createTempBeside makes for this
// target are candidates, and only abandoned ones go: a running save (of this
// or another process) holds a lock on its temporary file until its rename is
// done, and the system drops that lock when the process ends, however it
// ends. Failures are ignored; the save goes on either way.
void removeAbandonedTemps(const fs::path& target)
{
    const std::string targetName = target.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path();
        if (!isTempNameOf(candidate.filename().string(), targetName))
            continue;
        struct stat named {
        };
        if (::lstat(candidate.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
            continue;
        PosixFd fd(::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {
        };
        if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || opened.st_dev != named.st_dev ||
            opened.st_ino != named.st_ino)
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(candidate.c_str());
    }
}

// A new random name beside `target` that `make` could take: make(name)
// answers 0 or the errno of its try; names that exist already are skipped.
// Answers 0 with `name` set, or the errno of the last try.
template <class Make>
int takeNameBeside(const fs::path& target, const char* infix, fs::path& name, Make make)
{
    std::random_device random;
    const std::string targetName = target.filename().string();
    const std::size_t added = std::char_traits<char>::length(infix) + kTempRandomLength;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string leaf = tempStem(targetName, added) + infix;
        for (std::size_t i = 0; i < kTempRandomLength; ++i)
            leaf += kTempLetters[random() % (sizeof(kTempLetters) - 1)];
        name = target.parent_path() / leaf;
        const int error = make(name);
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

// Creates a new file beside `target` that no one else has opened (no stray
// file or planted link of that name is followed or reused), locked as the
// file of a running save. Answers -1 with errno set when the folder takes no
// new file.
int createTempBeside(const fs::path& target, fs::path& temp)
{
    int fd = -1;
    const int error = takeNameBeside(target, kTempInfix, temp, [&fd](const fs::path& name) {
        fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        return fd >= 0 ? 0 : errno;
    });
    if (fd >= 0)
        ::flock(fd, LOCK_EX | LOCK_NB); // a file system without locks saves all the same
    errno = error;
    return fd;
}

int syncToDisk(int fd)
{
#ifdef __linux__
    return ::fdatasync(fd) == 0 ? 0 : errno;
#else
    return ::fsync(fd) == 0 ? 0 : errno;
#endif
}

// 0, or the errno of a rename that failed (also one a test asked for).
int renameOver(const fs::path& from, const fs::path& to)
{
    if (const int error = observe(StagedStep::Rename, to))
        return error;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

} // namespace

struct StagedFile::Impl {
    fs::path temp;
    PosixFd fd;
    // A second descriptor of the temporary file: keeps its lock from the
    // close before the rename until the rename is done.
    PosixFd lock;
    bool committed = false;
};

StagedFile::StagedFile() = default;

StagedFile::~StagedFile()
{
    if (impl_ && !impl_->committed) {
        impl_->fd.close();
        ::unlink(impl_->temp.c_str());
    }
}

bool StagedFile::begin(const fs::path& requested)
{
    requested_ = requested;
    auto impl = std::make_unique<Impl>();
    // Replace what a link points at, not the link.
    replaced_ = resolvedTarget(requested);
    struct stat old {
    };
    const bool exists = ::stat(replaced_.c_str(), &old) == 0;
    // A rename would put a regular file in place of a device, pipe or folder.
    if (exists && !S_ISREG(old.st_mode))
        refuseTarget(requested, msg::NotARegularFile);
    existed_ = exists;

    // The rename would replace a file the user may not write (read-only, or
    // someone else's): ask as an in-place write would.
    if (existed_ && ::faccessat(AT_FDCWD, replaced_.c_str(), W_OK, AT_EACCESS) != 0)
        refuseTarget(requested, systemReason(errno));

    removeAbandonedTemps(replaced_);
    const int fd = createTempBeside(replaced_, impl->temp);
    if (fd < 0)
        return false;
    impl->fd.reset(fd);
    impl->lock.reset(::fcntl(fd, F_DUPFD_CLOEXEC, 0));
    size_ = 0;
    impl_ = std::move(impl); // from here on the temporary file goes with the object
    if (existed_) {
        // Keep owner, group and access rights; giving a file away is often
        // not allowed, and then the saver owns it.
        [[maybe_unused]] const int chowned = ::fchown(fd, old.st_uid, old.st_gid);
        if (::fchmod(fd, old.st_mode & 07777) != 0)
            failWrite(requested, errno);
    }
    return true;
}

void StagedFile::writeAt(std::uint64_t position, std::span<const std::uint8_t> bytes)
{
    if (const int error = writeAll(impl_->fd.get(), bytes, position))
        failWrite(requested_, error);
    size_ = std::max<std::uint64_t>(size_, position + bytes.size());
}

void StagedFile::readAt(std::uint64_t position, std::span<std::uint8_t> bytes)
{
    if (position > size_ || bytes.size() > size_ - position)
        throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pread(impl_->fd.get(), bytes.data() + done, bytes.size() - done,
                                  static_cast<off_t>(position + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw GlebeError(
                n == 0 ? std::string(msg::ReadBeyondEndOfFile)
                       : msg::cannotOpenFile(displayPath(requested_), systemReason(errno)));
        done += static_cast<std::size_t>(n);
    }
}

void StagedFile::appendFileContent(int sourceDescriptor, const fs::path& shown)
{
    auto failRead = [&](int error) {
        throw GlebeError(msg::cannotOpenFile(displayPath(shown), systemReason(error)));
    };
    struct stat source {
    };
    if (::fstat(sourceDescriptor, &source) != 0)
        failRead(errno);
    // In the kernel where it can (no copy through this process, shared
    // extents on file systems that have them); by reading where it cannot.
    off_t from = 0;
    while (from < source.st_size) {
        off_t to = static_cast<off_t>(size_);
        const ssize_t n = ::copy_file_range(sourceDescriptor, &from, impl_->fd.get(), &to,
                                            static_cast<std::size_t>(source.st_size - from), 0);
        if (n > 0) {
            size_ = static_cast<std::uint64_t>(to);
            continue;
        }
        if (n == 0)
            throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
        if (errno == EINTR)
            continue;
        if (errno == ENOSPC || errno == EFBIG || errno == EDQUOT || errno == EIO)
            failWrite(requested_, errno);
        break; // not offered between these files: read and write instead
    }
    std::vector<std::uint8_t> buffer(1 << 20);
    while (from < source.st_size) {
        const ssize_t n = ::pread(sourceDescriptor, buffer.data(), buffer.size(), from);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failRead(errno);
        if (n == 0)
            throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
        write(std::span(buffer.data(), static_cast<std::size_t>(n)));
        from += n;
    }
}

void StagedFile::prepareCommit()
{
    if (const int error = observe(StagedStep::Flush, impl_->temp))
        failWrite(requested_, error);
    if (const int error = syncToDisk(impl_->fd.get()))
        failWrite(requested_, error);
    if (const int error = impl_->fd.close())
        failWrite(requested_, error);
}

void StagedFile::replaceTarget()
{
    if (const int error = renameOver(impl_->temp, replaced_))
        failWrite(requested_, error);
    impl_->committed = true;
}

namespace staged
{

void keepOldContent(const fs::path& target, const fs::path& shown, OldContent& old)
{
    old.moved = false;
    int error = takeNameBeside(target, kOldInfix, old.name, [&target](const fs::path& to) {
        return ::link(target.c_str(), to.c_str()) == 0 ? 0 : errno;
    });
    if (error != 0 && error != EEXIST) {
        old.moved = true;
        error = takeNameBeside(target, kOldInfix, old.name, [&target](const fs::path& to) {
#ifdef __linux__
            return ::renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) ==
                           0
                       ? 0
                       : errno;
#else
            struct stat taken {};
            if (::lstat(to.c_str(), &taken) == 0)
                return EEXIST;
            return ::rename(target.c_str(), to.c_str()) == 0 ? 0 : errno;
#endif
        });
    }
    if (error != 0) {
        old = OldContent{};
        failWrite(shown, error);
    }
}

void putBack(const fs::path& from, const fs::path& to)
{
    ::rename(from.c_str(), to.c_str());
}

void removeFile(const fs::path& file)
{
    ::unlink(file.c_str());
}

void syncFolder(const fs::path& folder)
{
    if (observe(StagedStep::SyncFolder, folder) != 0)
        return;
    PosixFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() >= 0)
        ::fsync(fd.get());
}

void writeInPlace(const fs::path& target, const fs::path& requested,
                  std::span<const std::uint8_t> bytes)
{
    PosixFd fd(::open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0)
        refuseTarget(requested, systemReason(errno));
    struct stat st {
    };
    if (::fstat(fd.get(), &st) != 0)
        failWrite(requested, errno);
    if (!S_ISREG(st.st_mode))
        refuseTarget(requested, msg::NotARegularFile);
    const auto newSize = static_cast<off_t>(bytes.size());
    if (newSize > st.st_size) {
        const int error = ::posix_fallocate(fd.get(), 0, newSize);
        // A file system without reservation is written all the same.
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL && error != ENOSYS)
            failWrite(requested, error);
    }
    if (const int error = writeAll(fd.get(), bytes))
        failWrite(requested, error);
    if (::ftruncate(fd.get(), newSize) != 0)
        failWrite(requested, errno);
    if (const int error = observe(StagedStep::Flush, target))
        failWrite(requested, error);
    if (const int error = syncToDisk(fd.get()))
        failWrite(requested, error);
    if (const int error = fd.close())
        failWrite(requested, error);
}

std::string creationFailure()
{
    return systemReason(errno);
}

} // namespace staged

void reportFileSizeLimitAsError()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

#endif
