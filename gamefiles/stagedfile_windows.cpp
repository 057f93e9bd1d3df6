// The staged writer on Windows: the temporary file through the C runtime.

#include "gamefiles/stagedfile.h"

#ifdef _WIN32

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedsteps.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <utility>

#include <io.h>

namespace fs = std::filesystem;

using staged::failWrite;
using staged::observe;
using staged::refuseTarget;
using staged::resolvedTarget;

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
    impl->target = resolvedTarget(requested);
    std::error_code ec;
    const auto oldStatus = fs::status(impl->target, ec);
    if (!ec && fs::exists(oldStatus) && !fs::is_regular_file(oldStatus))
        refuseTarget(requested, msg::NotARegularFile);
    existed_ = !ec && fs::is_regular_file(oldStatus);
    if (existed_ && _waccess(impl->target.c_str(), 2) != 0)
        refuseTarget(requested, systemReason(errno));
    if (existed_)
        impl->oldPermissions = oldStatus.permissions();
    std::random_device random;
    for (int attempt = 0; attempt < 100 && !impl->file; ++attempt) {
        impl->temp = impl->target;
        impl->temp += ".saving-" + std::to_string(random() % 1000000);
        impl->file = openCFile(impl->temp, "w+bx");
        if (!impl->file && errno != EEXIST)
            return false;
    }
    if (!impl->file)
        return false;
    size_ = 0;
    impl_ = std::move(impl);
    return true;
}

void StagedFile::writeAt(std::uint64_t position, std::span<const std::uint8_t> bytes)
{
    std::FILE* f = impl_->file.get();
    if (_fseeki64(f, static_cast<__int64>(position), SEEK_SET) != 0 ||
        (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()))
        failWrite(requested_, errno);
    size_ = std::max<std::uint64_t>(size_, position + bytes.size());
}

void StagedFile::readAt(std::uint64_t position, std::span<std::uint8_t> bytes)
{
    std::FILE* f = impl_->file.get();
    if (position + bytes.size() > size_ || std::fflush(f) != 0 ||
        _fseeki64(f, static_cast<__int64>(position), SEEK_SET) != 0 ||
        (!bytes.empty() && std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()))
        throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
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
    std::FILE* f = impl_->file.get();
    if (const int error = observe(StagedStep::Flush, impl_->temp))
        failWrite(requested_, error);
    if (std::fflush(f) != 0 || _commit(_fileno(f)) != 0)
        failWrite(requested_, errno);
    impl_->file.reset();
    std::error_code ec;
    if (impl_->oldPermissions != fs::perms::unknown)
        fs::permissions(impl_->temp, impl_->oldPermissions, ec);
}

void StagedFile::putInPlace()
{
    if (const int error = observe(StagedStep::Rename, impl_->target))
        failWrite(requested_, error);
    std::error_code ec;
    fs::rename(impl_->temp, impl_->target, ec);
    if (ec)
        throw GlebeError(msg::unableToWrite(displayPath(requested_), ec.message()));
    impl_->committed = true;
}

void StagedFile::commit()
{
    prepareCommit();
    putInPlace();
}

void commitTogether(std::span<StagedFile* const> files)
{
    // Here the old contents keep no second name: the files go in place in
    // order, each one whole, once every content is on disk.
    for (StagedFile* file : files)
        file->prepareCommit();
    for (StagedFile* file : files)
        file->putInPlace();
}

void writeFileAtomically(const fs::path& requested, std::span<const std::uint8_t> bytes,
                         InPlaceFallback)
{
    StagedFile staged;
    staged.create(requested);
    staged.write(bytes);
    staged.commit();
}

void reportFileSizeLimitAsError() {}

#endif
