#include "sampleworld/outputfile.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace sampleworld
{

void makeFolder(const std::filesystem::path& dir)
{
    if (dir.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec)
        throw GlebeError(msg::cannotCreateFile(displayPath(dir), ec.message()));
}

void writeFileParts(const std::filesystem::path& file,
                    std::initializer_list<std::span<const std::uint8_t>> parts)
{
    makeFolder(file.parent_path());
    CFile f = openCFile(file, "wb");
    if (!f)
        throw GlebeError(msg::cannotCreateFile(displayPath(file), systemReason(errno)));
    for (const auto& part : parts) {
        if (!part.empty() && std::fwrite(part.data(), 1, part.size(), f.get()) != part.size())
            throw GlebeError(msg::unableToWrite(displayPath(file), systemReason(errno)));
    }
    // A full disk may only show when the buffered rest is written.
    if (std::fclose(f.release()) != 0)
        throw GlebeError(msg::unableToWrite(displayPath(file), systemReason(errno)));
}

} // namespace sampleworld
