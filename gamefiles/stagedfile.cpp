// The staged writer's parts common to every platform: the test seam of its
// steps, the errors it raises and the writes built on StagedFile.

#include "gamefiles/stagedfile.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedsteps.h"

#include <cerrno>
#include <system_error>
#include <utility>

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

fs::path resolvedTarget(const fs::path& requested)
{
    std::error_code ec;
    fs::path target = fs::canonical(requested, ec);
    return ec ? requested : target;
}

} // namespace staged

using staged::refuseTarget;

void setStagedStepObserver(std::function<int(StagedStep, const fs::path&)> observer)
{
    stepObserver() = std::move(observer);
}

void StagedFile::create(const fs::path& target)
{
    if (!begin(target))
        refuseTarget(target, systemReason(errno));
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
