#include "gamefiles/filelock.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <cerrno>
#include <thread>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace
{
constexpr auto kRetryStep = std::chrono::milliseconds(20);
} // namespace

#ifdef _WIN32

FileLock::FileLock(const fs::path& path, std::chrono::milliseconds patience)
{
    // Checks the path as every reader does.
    openRegularFile(path);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            throw GlebeError(msg::cannotOpenFile(displayPath(path), systemReason(ENOENT)));
        OVERLAPPED whole{};
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &whole)) {
            handle_ = h;
            fd_ = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
            return;
        }
        CloseHandle(h);
        if (std::chrono::steady_clock::now() >= deadline)
            throw GlebeError(msg::fileBusy(displayPath(path)));
        std::this_thread::sleep_for(kRetryStep);
    }
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        _close(fd_); // closes the handle and with it the lock
}

#else

FileLock::FileLock(const fs::path& path, std::chrono::milliseconds patience)
{
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        // Checks the path as every reader does, then holds the same file open.
        CFile checked = openRegularFile(path);
        const int fd = ::fcntl(fileno(checked.get()), F_DUPFD_CLOEXEC, 0);
        if (fd < 0)
            throw GlebeError(msg::cannotOpenFile(displayPath(path), systemReason(errno)));
        checked.reset();
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have put a new file in place of the one
            // locked here; only a lock on the file the name now holds counts.
            struct stat locked {};
            struct stat named {};
            if (::fstat(fd, &locked) == 0 && ::stat(path.c_str(), &named) == 0 &&
                locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
                fd_ = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        // A file system without locks is changed all the same.
        if (errno != EWOULDBLOCK && errno != EINTR) {
            fd_ = fd;
            return;
        }
        ::close(fd);
        if (std::chrono::steady_clock::now() >= deadline)
            throw GlebeError(msg::fileBusy(displayPath(path)));
        std::this_thread::sleep_for(kRetryStep);
    }
}

FileLock::~FileLock()
{
    if (fd_ >= 0)
        ::close(fd_);
}

#endif
