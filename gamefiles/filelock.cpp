#include "gamefiles/filelock.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <cerrno>
#include <thread>

#ifdef _WIN32
#include <algorithm>
#include <functional>
#include <io.h>
#include <mutex>
#include <set>
#include <string>
#include <utility>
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

namespace
{
// Windows replaces no file that is open, so the lock cannot live on the file
// itself: it is a named mutex of the file's full name (any case), which
// the system releases when its holder ends however it ends. A mutex lets its
// owning thread in again, so this process keeps its own list as well.
std::mutex heldLock;
std::set<std::wstring> heldNames;

std::wstring lockName(const fs::path& path)
{
    std::error_code ec;
    fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
    std::wstring name = full.wstring();
    CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
    // Names of kernel objects take no backslash and have a length limit.
    const std::size_t hash = std::hash<std::wstring>{}(name);
    return L"Local\\OrvaneGlebecraft-file-" + std::to_wstring(hash);
}
} // namespace

FileLock::FileLock(const fs::path& path, std::chrono::milliseconds patience)
{
    // Checks the path as every reader does.
    openRegularFile(path);
    const std::wstring name = lockName(path);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        bool mine = false;
        {
            const std::lock_guard guard(heldLock);
            mine = heldNames.insert(name).second;
        }
        if (mine) {
            HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            const DWORD waited =
                mutex ? WaitForSingleObject(
                            mutex, static_cast<DWORD>(std::max<long long>(left.count(), 0)))
                      : WAIT_FAILED;
            // An abandoned mutex: its holder ended without a word, and the lock
            // is ours; a system without the mutex changes the file all the same.
            if (waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED || !mutex) {
                handle_ = mutex;
                name_ = name;
                path_ = path;
                return;
            }
            CloseHandle(mutex);
            const std::lock_guard guard(heldLock);
            heldNames.erase(name);
        }
        if (std::chrono::steady_clock::now() >= deadline)
            throw GlebeError(msg::fileBusy(displayPath(path)));
        std::this_thread::sleep_for(kRetryStep);
    }
}

FileLock::~FileLock()
{
    closeFile();
    if (handle_) {
        ReleaseMutex(handle_);
        CloseHandle(handle_);
    }
    const std::lock_guard guard(heldLock);
    heldNames.erase(name_);
}

int FileLock::descriptor() const
{
    if (fd_ < 0)
        fd_ = _dup(_fileno(openRegularFile(path_).get()));
    return fd_;
}

void FileLock::closeFile()
{
    if (fd_ >= 0)
        _close(std::exchange(fd_, -1));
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
            struct stat locked {
            };
            struct stat named {
            };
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

int FileLock::descriptor() const
{
    return fd_;
}

void FileLock::closeFile() {}

#endif
