#include "gamefiles/binaryfile.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <cerrno>
#include <string>

namespace
{

bool seekTo(std::FILE* f, std::uint64_t pos, int whence)
{
#ifdef _WIN32
    return _fseeki64(f, static_cast<__int64>(pos), whence) == 0;
#else
    return fseeko(f, static_cast<off_t>(pos), whence) == 0;
#endif
}

std::int64_t tellOf(std::FILE* f)
{
#ifdef _WIN32
    return _ftelli64(f);
#else
    return ftello(f);
#endif
}

} // namespace

BinaryFile BinaryFile::openRead(const std::filesystem::path& path)
{
    return BinaryFile(openRegularFile(path), path);
}

BinaryFile BinaryFile::create(const std::filesystem::path& path)
{
    CFile f = openCFile(path, "w+b");
    if (!f)
        throw GlebeError(msg::cannotCreateFile(displayPath(path), systemReason(errno)));
    return BinaryFile(std::move(f), path);
}

std::uint64_t BinaryFile::position()
{
    const std::int64_t pos = tellOf(file_.get());
    if (pos < 0)
        throw GlebeError(systemReason(errno));
    return static_cast<std::uint64_t>(pos);
}

std::uint64_t BinaryFile::size()
{
    const std::uint64_t pos = position();
    if (!seekTo(file_.get(), 0, SEEK_END))
        throw GlebeError(systemReason(errno));
    const std::uint64_t end = position();
    seek(pos);
    return end;
}

void BinaryFile::seek(std::uint64_t pos)
{
    if (!seekTo(file_.get(), pos, SEEK_SET))
        throw GlebeError(systemReason(errno));
}

void BinaryFile::read(std::span<std::uint8_t> bytes)
{
    if (readSome(bytes) != bytes.size())
        throw GlebeError(std::string(msg::ReadBeyondEndOfFile));
}

std::size_t BinaryFile::readSome(std::span<std::uint8_t> bytes)
{
    if (bytes.empty())
        return 0;
    return std::fread(bytes.data(), 1, bytes.size(), file_.get());
}

void BinaryFile::write(std::span<const std::uint8_t> bytes)
{
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_.get()) != bytes.size())
        throw GlebeError(msg::unableToWrite(displayPath(path_), systemReason(errno)));
}

void BinaryFile::flush()
{
    if (std::fflush(file_.get()) != 0)
        throw GlebeError(msg::unableToWrite(displayPath(path_), systemReason(errno)));
}
