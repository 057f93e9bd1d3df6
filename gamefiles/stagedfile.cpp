#include "gamefiles/stagedfile.h"

#include "gamefiles/fileio.h"
#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"
#include "gamefiles/stagedsteps.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// What both systems' staged writers share: the order of every transaction.
// The steps each system takes its own way are in stagedfile_posix.cpp and
// stagedfile_windows.cpp.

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

void StagedFile::commit()
{
    prepareCommit();
    replaceTarget();
    staged::syncFolder(staged::folderOf(replaced_));
}

void commitTogether(std::span<StagedFile* const> files)
{
    for (StagedFile* file : files)
        file->prepareCommit();

    // The old contents keep a second name until every new one is in place,
    // so that a failed rename can put back what was there.
    std::vector<staged::OldContent> olds(files.size());
    // Undoes the renames of files [0, renamed) and every move aside, and
    // drops the second names.
    auto rollBack = [&](std::size_t renamed) {
        for (std::size_t i = 0; i < olds.size(); ++i) {
            const fs::path& target = files[i]->replaced_;
            if (i < renamed && olds[i].name.empty())
                staged::removeFile(target); // it did not exist before
            else if (i < renamed || olds[i].moved)
                staged::putBack(olds[i].name, target);
            else if (!olds[i].name.empty())
                staged::removeFile(olds[i].name);
        }
    };

    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!files[i]->existed_)
            continue;
        try {
            staged::keepOldContent(files[i]->replaced_, files[i]->requested_, olds[i]);
        } catch (...) {
            rollBack(0);
            throw;
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        try {
            files[i]->replaceTarget();
        } catch (...) {
            rollBack(i);
            throw;
        }
    }
    std::vector<fs::path> folders;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!olds[i].name.empty())
            staged::removeFile(olds[i].name);
        const fs::path folder = staged::folderOf(files[i]->replaced_);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const fs::path& folder : folders)
        staged::syncFolder(folder);
}

void writeFileAtomically(const fs::path& requested, std::span<const std::uint8_t> bytes,
                         InPlaceFallback fallback)
{
    StagedFile file;
    if (!file.begin(requested)) {
        const std::string reason = staged::creationFailure();
        if (!file.targetExisted() || fallback == InPlaceFallback::Refuse)
            staged::refuseTarget(requested, reason);
        staged::writeInPlace(staged::resolvedTarget(requested), requested, bytes);
        return;
    }
    file.write(bytes);
    file.commit();
}
