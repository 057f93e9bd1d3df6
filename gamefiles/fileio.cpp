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
#else
#include <fcntl.h>
#include <random>
#include <sys/file.h>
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

namespace
{
template <class Buffer>
Buffer readWhole(const fs::path& path)
{
    CFile f = openCFile(path, "rb");
    if (!f)
        throw GlebeError(msg::cannotOpenFile(displayPath(path), systemReason(errno)));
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

#ifdef _WIN32

namespace
{

bool flushToDisk(std::FILE* f)
{
    return std::fflush(f) == 0 && _commit(_fileno(f)) == 0;
}

} // namespace

struct StagedFile::Impl {
    fs::path target; // the file replaced (a link resolved)
    fs::path temp;
    CFile file;
    fs::perms oldPermissions = fs::perms::unknown;
    bool committed = false;
};

StagedFile::StagedFile() = default;

StagedFile::~StagedFile()
{
    if (impl_ && !impl_->committed) {
        impl_->file.reset();
        std::error_code ignored;
        fs::remove(impl_->temp, ignored);
    }
}

bool StagedFile::begin(const fs::path& requested)
{
    requested_ = requested;
    auto impl = std::make_unique<Impl>();
    std::error_code ec;
    impl->target = fs::canonical(requested, ec);
    if (ec)
        impl->target = requested; // a new file
    const auto oldStatus = fs::status(impl->target, ec);
    existed_ = !ec && fs::is_regular_file(oldStatus);
    if (existed_ && _waccess(impl->target.c_str(), 2) != 0)
        throw GlebeError(msg::cannotCreateFile(displayPath(requested), systemReason(errno)));
    if (existed_)
        impl->oldPermissions = oldStatus.permissions();
    impl->temp = impl->target;
    impl->temp += ".saving";
    impl->file = openCFile(impl->temp, "w+b");
    if (!impl->file)
        return false;
    size_ = 0;
    impl_ = std::move(impl);
    return true;
}

void StagedFile::create(const fs::path& target)
{
    if (!begin(target))
        throw GlebeError(msg::cannotCreateFile(displayPath(target), systemReason(errno)));
}

void StagedFile::writeAt(std::uint64_t position, std::span<const std::uint8_t> bytes)
{
    std::FILE* f = impl_->file.get();
    if (_fseeki64(f, static_cast<__int64>(position), SEEK_SET) != 0 ||
        (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()))
        throw GlebeError(msg::unableToWrite(displayPath(requested_), systemReason(errno)));
    size_ = std::max<std::uint64_t>(size_, position + bytes.size());
}

void StagedFile::write(std::span<const std::uint8_t> bytes)
{
    writeAt(size_, bytes);
}

void StagedFile::commit()
{
    if (!flushToDisk(impl_->file.get()))
        throw GlebeError(msg::unableToWrite(displayPath(requested_), systemReason(errno)));
    impl_->file.reset();
    std::error_code ec;
    if (impl_->oldPermissions != fs::perms::unknown)
        fs::permissions(impl_->temp, impl_->oldPermissions, ec);
    fs::rename(impl_->temp, impl_->target, ec);
    if (ec)
        throw GlebeError(msg::unableToWrite(displayPath(requested_), ec.message()));
    impl_->committed = true;
}

void writeFileAtomically(const fs::path& requested, std::span<const std::uint8_t> bytes)
{
    StagedFile staged;
    staged.create(requested);
    staged.write(bytes);
    staged.commit();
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
    // Takes `fd` in place of the descriptor held so far, which is closed.
    void reset(int fd)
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

bool isTempLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// True when `name` is exactly a temporary file name that createTempBeside
// makes for a target named `targetName`.
bool isTempNameOf(const std::string& name, const std::string& targetName)
{
    const std::string prefix = targetName + kTempInfix;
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
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string targetName = target.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path candidate = it->path();
        if (!isTempNameOf(candidate.filename().string(), targetName))
            continue;
        struct stat named {};
        if (::lstat(candidate.c_str(), &named) != 0 || !S_ISREG(named.st_mode))
            continue;
        Fd fd(::open(candidate.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened {};
        if (fd.get() < 0 || ::fstat(fd.get(), &opened) != 0 || opened.st_dev != named.st_dev ||
            opened.st_ino != named.st_ino)
            continue;
        if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0)
            ::unlink(candidate.c_str());
    }
}

// Creates a new file beside `target` that no one else has opened (no stray
// file or planted link of that name is followed or reused), locked as the
// file of a running save. Answers -1 with errno set when the folder takes no
// new file.
int createTempBeside(const fs::path& target, fs::path& temp)
{
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix = kTempInfix;
        for (std::size_t i = 0; i < kTempRandomLength; ++i)
            suffix += kTempLetters[random() % (sizeof(kTempLetters) - 1)];
        temp = target;
        temp += suffix;
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
        if (fd >= 0)
            ::flock(fd, LOCK_EX | LOCK_NB); // a file system without locks saves all the same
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

} // namespace

struct StagedFile::Impl {
    fs::path target; // the file replaced (a link resolved)
    fs::path temp;
    Fd fd;
    // A second descriptor of the temporary file: keeps its lock from the
    // close before the rename until the rename is done.
    Fd lock;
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
    std::error_code ec;
    impl->target = fs::canonical(requested, ec);
    if (ec)
        impl->target = requested; // a new file
    struct stat old {};
    existed_ = ::stat(impl->target.c_str(), &old) == 0 && S_ISREG(old.st_mode);

    // The rename would replace a file the user may not write (read-only, or
    // someone else's): ask as an in-place write would.
    if (existed_ && ::faccessat(AT_FDCWD, impl->target.c_str(), W_OK, AT_EACCESS) != 0)
        throw GlebeError(msg::cannotCreateFile(displayPath(requested), systemReason(errno)));

    removeAbandonedTemps(impl->target);
    const int fd = createTempBeside(impl->target, impl->temp);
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
            throw GlebeError(msg::unableToWrite(displayPath(requested), systemReason(errno)));
    }
    return true;
}

void StagedFile::create(const fs::path& target)
{
    if (!begin(target))
        throw GlebeError(msg::cannotCreateFile(displayPath(target), systemReason(errno)));
}

void StagedFile::writeAt(std::uint64_t position, std::span<const std::uint8_t> bytes)
{
    if (const int error = writeAll(impl_->fd.get(), bytes, position))
        throw GlebeError(msg::unableToWrite(displayPath(requested_), systemReason(error)));
    size_ = std::max<std::uint64_t>(size_, position + bytes.size());
}

void StagedFile::write(std::span<const std::uint8_t> bytes)
{
    writeAt(size_, bytes);
}

void StagedFile::commit()
{
    auto fail = [&](int error) {
        throw GlebeError(msg::unableToWrite(displayPath(requested_), systemReason(error)));
    };
    if (const int error = syncToDisk(impl_->fd.get()))
        fail(error);
    if (const int error = impl_->fd.close())
        fail(error);
    if (::rename(impl_->temp.c_str(), impl_->target.c_str()) != 0)
        fail(errno);
    impl_->committed = true;

    // Make the new name itself durable; the content is already on disk.
    const fs::path folderPath = impl_->target.parent_path();
    Fd folder(::open(folderPath.empty() ? "." : folderPath.c_str(),
                     O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() >= 0)
        ::fsync(folder.get());
}

void writeFileAtomically(const fs::path& requested, std::span<const std::uint8_t> bytes)
{
    StagedFile staged;
    if (!staged.begin(requested)) {
        const int error = errno;
        if (!staged.targetExisted())
            throw GlebeError(msg::cannotCreateFile(displayPath(requested), systemReason(error)));
        std::error_code ec;
        fs::path target = fs::canonical(requested, ec);
        writeInPlace(ec ? requested : target, requested, bytes);
        return;
    }
    staged.write(bytes);
    staged.commit();
}

#endif

void writeFileAtomically(const fs::path& requested, const ContentProducer& produce)
{
    StagedFile staged;
    staged.create(requested);
    produce([&staged](std::span<const std::uint8_t> bytes) { staged.write(bytes); });
    staged.commit();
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
