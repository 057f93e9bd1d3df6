// The staged writer on Windows: wide-character and long paths, exclusive
// temporary files, FlushFileBuffers and MoveFileExW.
#ifdef _WIN32

#include "gamefiles/stagedfile.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedsteps.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include <io.h>
#include <windows.h>

namespace fs = std::filesystem;

using staged::failWrite;
using staged::folderOf;
using staged::observe;
using staged::refuseTarget;
using staged::resolvedTarget;

namespace
{

// The Windows error of a failed call, as the reason of a message.
[[noreturn]] void failWriteWindows(const fs::path& shown, DWORD error)
{
    throw GlebeError(msg::unableToWrite(displayPath(shown), windowsReason(error)));
}

// Why the last begin() of this thread found no room for a temporary file.
thread_local DWORD lastCreateError = ERROR_SUCCESS;

// A handle closed when it goes away.
struct WinHandle {
    HANDLE h = INVALID_HANDLE_VALUE;
    WinHandle() = default;
    explicit WinHandle(HANDLE handle) : h(handle) {}
    WinHandle(const WinHandle&) = delete;
    WinHandle& operator=(const WinHandle&) = delete;
    ~WinHandle() { close(); }
    bool valid() const { return h != INVALID_HANDLE_VALUE; }
    // Closes now; false when the system reports a failure.
    bool close() { return !valid() || CloseHandle(std::exchange(h, INVALID_HANDLE_VALUE)); }
};

// A temporary file is named "<target name>.saving-" and six of these letters;
// a saved file's old content, kept while files that change together are put
// in place, "<target name>.replaced-" and six letters.
constexpr wchar_t kTempInfix[] = L".saving-";
constexpr wchar_t kOldInfix[] = L".replaced-";
constexpr wchar_t kTempLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
constexpr std::size_t kTempRandomLength = 6;
// The longest name of one folder entry, in UTF-16 units.
constexpr std::size_t kNameMax = 255;

// The start of the target's name that its temporary files begin with: the
// whole name, or for a name so long that the added part would pass the
// limit, its start cut between two characters.
std::wstring tempStem(const std::wstring& targetName, std::size_t added)
{
    if (targetName.size() + added <= kNameMax)
        return targetName;
    std::size_t length = kNameMax - added;
    if (length > 0 && targetName[length] >= 0xDC00 && targetName[length] <= 0xDFFF)
        --length; // never half of a surrogate pair
    return targetName.substr(0, length);
}

bool isTempNameOf(const std::wstring& name, const std::wstring& targetName)
{
    const std::size_t added = std::size(kTempInfix) - 1 + kTempRandomLength;
    const std::wstring prefix = tempStem(targetName, added) + kTempInfix;
    return name.size() == prefix.size() + kTempRandomLength && name.starts_with(prefix) &&
           std::all_of(
               name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
               [](wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9'); });
}

// Removes the temporary files that cut-short saves of `target` left (see
// stagedfile_posix.cpp for why). A running save holds its temporary file open
// without letting others delete it, so only abandoned ones go.
void removeAbandonedTemps(const fs::path& target)
{
    const std::wstring targetName = target.filename().wstring();
    std::error_code ec;
    for (fs::directory_iterator it(folderOf(target), ec), end; !ec && it != end; it.increment(ec)) {
        if (isTempNameOf(it->path().filename().wstring(), targetName) && it->is_regular_file(ec) &&
            !it->is_symlink(ec))
            DeleteFileW(windowsPath(it->path()).c_str());
    }
}

// A new random name beside `target` that `make` could take: make(name)
// answers ERROR_SUCCESS or the error of its try; names that exist already are
// skipped. Answers ERROR_SUCCESS with `name` set, or the last error.
template <class Make>
DWORD takeNameBeside(const fs::path& target, const wchar_t* infix, fs::path& name, Make make)
{
    std::random_device random;
    const std::wstring targetName = target.filename().wstring();
    const std::size_t added = std::char_traits<wchar_t>::length(infix) + kTempRandomLength;
    DWORD error = ERROR_FILE_EXISTS;
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::wstring leaf = tempStem(targetName, added) + infix;
        for (std::size_t i = 0; i < kTempRandomLength; ++i)
            leaf += kTempLetters[random() % (std::size(kTempLetters) - 1)];
        name = target.parent_path() / leaf;
        error = make(name);
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return error;
    }
    return error;
}

// The request of a read or write at byte `offset` of a file.
OVERLAPPED overlappedAt(std::uint64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return at;
}

// Writes all bytes at `position`; answers ERROR_SUCCESS or the error.
DWORD writeAll(HANDLE h, std::span<const std::uint8_t> bytes, std::uint64_t position)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED at = overlappedAt(position + done);
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &written, &at))
            return GetLastError();
        if (written == 0)
            return ERROR_DISK_FULL;
        done += written;
    }
    return ERROR_SUCCESS;
}

// Renames `from` over `to` with the semantics of POSIX: the old file goes
// even while others hold it open (all of them sharing deletion). Answers
// ERROR_SUCCESS or the error; not offered before Windows 10 and on some file
// systems.
DWORD replaceOpenTarget(const fs::path& from, const fs::path& to)
{
    const WinHandle source(CreateFileW(windowsPath(from).c_str(), DELETE | SYNCHRONIZE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!source.valid())
        return GetLastError();
    std::error_code ec;
    const std::wstring name = fs::absolute(to, ec).wstring();
    const std::size_t nameBytes = name.size() * sizeof(wchar_t);
    std::vector<std::uint64_t> buffer((sizeof(FILE_RENAME_INFO) + nameBytes) / 8 + 1);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->Flags = FILE_RENAME_FLAG_REPLACE_IF_EXISTS | FILE_RENAME_FLAG_POSIX_SEMANTICS;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(nameBytes);
    std::memcpy(info->FileName, name.data(), nameBytes);
    // FileRenameInfoEx, which the headers name only for newer targets.
    constexpr auto kRenameInfoEx = static_cast<FILE_INFO_BY_HANDLE_CLASS>(22);
    return SetFileInformationByHandle(source.h, kRenameInfoEx, info,
                                      static_cast<DWORD>(buffer.size() * 8))
               ? ERROR_SUCCESS
               : GetLastError();
}

// Replaces `to` by `from` and makes the new name durable before it answers:
// ERROR_SUCCESS or the error (also one a test asked for, as an errno).
DWORD renameOver(const fs::path& from, const fs::path& to, int& observed)
{
    observed = observe(StagedStep::Rename, to);
    if (observed != 0)
        return ERROR_GEN_FAILURE;
    if (MoveFileExW(windowsPath(from).c_str(), windowsPath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return ERROR_SUCCESS;
    const DWORD error = GetLastError();
    // A target that is open (a lock held on it, a reader) refuses the classic
    // rename even when every handle lets others delete it; the rename of
    // POSIX semantics takes it where the system offers one.
    if (error == ERROR_ACCESS_DENIED && replaceOpenTarget(from, to) == ERROR_SUCCESS)
        return ERROR_SUCCESS;
    return error;
}

// Refuses a target the rename must not replace, with the system's reason:
// a read-only file, or one another program holds open without letting
// others change it.
void checkReplaceable(const fs::path& target, const fs::path& requested)
{
    const std::wstring name = windowsPath(target);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        refuseTarget(requested, windowsReason(ERROR_ACCESS_DENIED));
    const WinHandle probe(CreateFileW(name.c_str(), GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!probe.valid())
        refuseTarget(requested, windowsReason(GetLastError()));
}

} // namespace

struct StagedFile::Impl {
    fs::path temp;
    // Open without sharing deletion until the rename, which marks the file
    // as one of a running save.
    WinHandle file;
    DWORD oldAttributes = INVALID_FILE_ATTRIBUTES;
    bool committed = false;
};

StagedFile::StagedFile() = default;

StagedFile::~StagedFile()
{
    if (impl_ && !impl_->committed) {
        impl_->file.close();
        DeleteFileW(windowsPath(impl_->temp).c_str());
    }
}

bool StagedFile::begin(const fs::path& requested)
{
    requested_ = requested;
    auto impl = std::make_unique<Impl>();
    replaced_ = resolvedTarget(requested);
    std::error_code ec;
    const auto oldStatus = fs::status(windowsPath(replaced_), ec);
    // A rename would put a file in place of a folder of the target's name.
    if (!ec && fs::exists(oldStatus) && !fs::is_regular_file(oldStatus))
        refuseTarget(requested, msg::NotARegularFile);
    existed_ = !ec && fs::is_regular_file(oldStatus);
    if (existed_) {
        checkReplaceable(replaced_, requested);
        impl->oldAttributes = GetFileAttributesW(windowsPath(replaced_).c_str());
    }

    removeAbandonedTemps(replaced_);
    lastCreateError = takeNameBeside(replaced_, kTempInfix, impl->temp, [&](const fs::path& name) {
        // CREATE_NEW takes no existing file and follows no link of that name.
        impl->file.h = CreateFileW(windowsPath(name).c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                   FILE_SHARE_READ, nullptr, CREATE_NEW,
                                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        return impl->file.valid() ? ERROR_SUCCESS : GetLastError();
    });
    if (!impl->file.valid()) {
        errno = lastCreateError == ERROR_ACCESS_DENIED ? EACCES : ENOENT;
        return false;
    }
    size_ = 0;
    impl_ = std::move(impl);
    return true;
}

void StagedFile::writeAt(std::uint64_t position, std::span<const std::uint8_t> bytes)
{
    if (const DWORD error = writeAll(impl_->file.h, bytes, position))
        failWriteWindows(requested_, error);
    size_ = std::max<std::uint64_t>(size_, position + bytes.size());
}

void StagedFile::readAt(std::uint64_t position, std::span<std::uint8_t> bytes)
{
    if (position > size_ || bytes.size() > size_ - position)
        throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
    std::size_t done = 0;
    while (done < bytes.size()) {
        OVERLAPPED at = overlappedAt(position + done);
        const DWORD chunk =
            static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD read = 0;
        if (!ReadFile(impl_->file.h, bytes.data() + done, chunk, &read, &at))
            throw GlebeError(
                msg::cannotOpenFile(displayPath(requested_), windowsReason(GetLastError())));
        if (read == 0)
            throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
        done += read;
    }
}

void StagedFile::appendFileContent(int sourceDescriptor, const fs::path& shown)
{
    std::vector<std::uint8_t> buffer(1 << 20);
    if (_lseeki64(sourceDescriptor, 0, SEEK_SET) < 0)
        throw GlebeError(msg::cannotOpenFile(displayPath(shown), systemReason(errno)));
    for (;;) {
        const int n = _read(sourceDescriptor, buffer.data(), static_cast<unsigned>(buffer.size()));
        if (n < 0)
            throw GlebeError(msg::cannotOpenFile(displayPath(shown), systemReason(errno)));
        if (n == 0)
            return;
        write(std::span(buffer.data(), static_cast<std::size_t>(n)));
    }
}

void StagedFile::prepareCommit()
{
    if (const int error = observe(StagedStep::Flush, impl_->temp))
        failWrite(requested_, error);
    if (!FlushFileBuffers(impl_->file.h) || !impl_->file.close())
        failWriteWindows(requested_, GetLastError());
    // The new content keeps the old file's attributes (hidden, archive).
    if (impl_->oldAttributes != INVALID_FILE_ATTRIBUTES)
        SetFileAttributesW(windowsPath(impl_->temp).c_str(), impl_->oldAttributes);
}

void StagedFile::replaceTarget()
{
    int observed = 0;
    if (const DWORD error = renameOver(impl_->temp, replaced_, observed)) {
        if (observed != 0)
            failWrite(requested_, observed);
        failWriteWindows(requested_, error);
    }
    impl_->committed = true;
}

namespace staged
{

void keepOldContent(const fs::path& target, const fs::path& shown, OldContent& old)
{
    const std::wstring name = windowsPath(target);
    old.moved = false;
    DWORD error = takeNameBeside(target, kOldInfix, old.name, [&](const fs::path& to) {
        return CreateHardLinkW(windowsPath(to).c_str(), name.c_str(), nullptr) ? ERROR_SUCCESS
                                                                               : GetLastError();
    });
    if (error != ERROR_SUCCESS && error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
        old.moved = true;
        // Without MOVEFILE_REPLACE_EXISTING: a name that exists is skipped.
        error = takeNameBeside(target, kOldInfix, old.name, [&](const fs::path& to) {
            return MoveFileExW(name.c_str(), windowsPath(to).c_str(), MOVEFILE_WRITE_THROUGH)
                       ? ERROR_SUCCESS
                       : GetLastError();
        });
    }
    if (error != ERROR_SUCCESS) {
        old = OldContent{};
        failWriteWindows(shown, error);
    }
}

void putBack(const fs::path& from, const fs::path& to)
{
    MoveFileExW(windowsPath(from).c_str(), windowsPath(to).c_str(),
                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void removeFile(const fs::path& file)
{
    DeleteFileW(windowsPath(file).c_str());
}

void syncFolder(const fs::path&)
{
    // Windows flushes no folder (FlushFileBuffers takes no folder handle).
    // What stands in: renameOver and putBack move with MOVEFILE_WRITE_THROUGH,
    // which returns only once the new name is on disk. Only the rename over a
    // target another program holds open (replaceOpenTarget) has no such flag.
}

void writeInPlace(const fs::path& target, const fs::path& requested,
                  std::span<const std::uint8_t> bytes)
{
    WinHandle file(CreateFileW(windowsPath(target).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        refuseTarget(requested, windowsReason(GetLastError()));
    LARGE_INTEGER oldSize{};
    if (!GetFileSizeEx(file.h, &oldSize))
        failWriteWindows(requested, GetLastError());
    LARGE_INTEGER newSize{};
    newSize.QuadPart = static_cast<LONGLONG>(bytes.size());
    if (newSize.QuadPart > oldSize.QuadPart &&
        (!SetFilePointerEx(file.h, newSize, nullptr, FILE_BEGIN) || !SetEndOfFile(file.h)))
        failWriteWindows(requested, GetLastError());
    if (const DWORD error = writeAll(file.h, bytes, 0))
        failWriteWindows(requested, error);
    if (!SetFilePointerEx(file.h, newSize, nullptr, FILE_BEGIN) || !SetEndOfFile(file.h))
        failWriteWindows(requested, GetLastError());
    if (const int error = observe(StagedStep::Flush, target))
        failWrite(requested, error);
    if (!FlushFileBuffers(file.h) || !file.close())
        failWriteWindows(requested, GetLastError());
}

std::string creationFailure()
{
    return windowsReason(lastCreateError);
}

} // namespace staged

void reportFileSizeLimitAsError() {}

#endif
