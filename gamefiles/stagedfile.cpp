#include "gamefiles/stagedfile.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedsteps.h"

#include <functional>
#include <string>
#include <utility>

// What both systems' staged writers share; the platform parts are in
// stagedfile_posix.cpp and stagedfile_windows.cpp.

namespace fs = std::filesystem;

namespace
{

std::function<int(StagedStep, const fs::path&)>& stepObserver()
{
    static std::function<int(StagedStep, const fs::path&)> observer;
    return observer;
}

} // namespace

namespace staged
{

int observe(StagedStep step, const fs::path& path)
{
    const auto& observer = stepObserver();
    return observer ? observer(step, path) : 0;
}

void failWrite(const fs::path& shown, int error)
{
    throw GlebeError(msg::unableToWrite(displayPath(shown), systemReason(error)));
}

void refuseTarget(const fs::path& shown, std::string_view reason)
{
    throw GlebeError(msg::cannotCreateFile(displayPath(shown), reason));
}

fs::path folderOf(const fs::path& file)
{
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

fs::path resolvedTarget(const fs::path& requested)
{
    std::error_code ec;
    fs::path target = fs::canonical(requested, ec);
    return ec ? requested : target;
}

} // namespace staged

void setStagedStepObserver(std::function<int(StagedStep, const fs::path&)> observer)
{
    stepObserver() = std::move(observer);
}

void StagedFile::create(const fs::path& target)
{
    if (!begin(target))
        staged::refuseTarget(target, staged::creationFailure());
}

void StagedFile::write(std::span<const std::uint8_t> bytes)
{
    writeAt(size_, bytes);
}

void writeFileAtomically(const fs::path& requested, const ContentProducer& produce)
{
    StagedFile staged;
    staged.create(requested);
    produce([&staged](std::span<const std::uint8_t> bytes) { staged.write(bytes); });
    staged.commit();
}
