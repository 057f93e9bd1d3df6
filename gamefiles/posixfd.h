#pragma once

#ifndef _WIN32

#include <cerrno>
#include <unistd.h>
#include <utility>

// A file descriptor closed when it goes away.
class PosixFd
{
public:
    explicit PosixFd(int fd = -1) : fd_(fd) {}
    ~PosixFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PosixFd(const PosixFd&) = delete;
    PosixFd& operator=(const PosixFd&) = delete;
    PosixFd(PosixFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    PosixFd& operator=(PosixFd&& other) noexcept
    {
        reset(std::exchange(other.fd_, -1));
        return *this;
    }

    int get() const { return fd_; }
    // Takes `fd` in place of the descriptor held so far, which is closed.
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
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

#endif
