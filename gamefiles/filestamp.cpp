#include "gamefiles/filestamp.h"

#include <system_error>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

std::optional<FileStamp> fileStamp(const fs::path& file)
{
    std::error_code error;
    const auto size = fs::file_size(file, error);
    if (error)
        return std::nullopt;
    const auto time = fs::last_write_time(file, error);
    if (error)
        return std::nullopt;
    FileStamp stamp{static_cast<std::uint64_t>(size),
                    static_cast<std::int64_t>(time.time_since_epoch().count())};
#ifndef _WIN32
    struct stat info {
    };
    if (::stat(file.c_str(), &info) != 0)
        return std::nullopt;
    stamp.device = static_cast<std::uint64_t>(info.st_dev);
    stamp.inode = static_cast<std::uint64_t>(info.st_ino);
#endif
    return stamp;
}
