#pragma once

#include "gamefiles/stagedfile.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

// The staged writer's parts: stagedfile.cpp holds what is the same on every
// system (the order of a commit and of files put in place together, the
// in-place fallback's choice); stagedfile_posix.cpp and stagedfile_windows.cpp
// hold the system's steps declared here. Nothing else includes this.
namespace staged
{

// The old content of a target that files put in place together replace,
// under a second name beside it until every new content is in place.
struct OldContent {
    std::filesystem::path name; // empty: the target did not exist, or is dealt with
    bool moved = false;         // the file itself went to `name` (no second link)
};

// 0, or the errno a test makes the step fail with.
int observe(StagedStep step, const std::filesystem::path& path);
// Throws "Unable to write to <shown>. <reason of error>".
[[noreturn]] void failWrite(const std::filesystem::path& shown, int error);
// Throws "Cannot create file "<shown>". <reason>".
[[noreturn]] void refuseTarget(const std::filesystem::path& shown, std::string_view reason);
// The file a staged content replaces: what a link the user named points at,
// or the name itself for a new file (or a link to nothing, which is replaced).
std::filesystem::path resolvedTarget(const std::filesystem::path& requested);
// The folder a file lies in ("." for a bare name).
std::filesystem::path folderOf(const std::filesystem::path& file);
// The system's reason why the last temporary file could not be created.
std::string creationFailure();

// The steps each system takes its own way.
// Gives the existing `target` a second, new name beside it: a link where the
// file system has them, otherwise by moving the file itself. Throws "Unable
// to write to <shown>. <reason>" and leaves `old` empty when neither works.
void keepOldContent(const std::filesystem::path& target, const std::filesystem::path& shown,
                    OldContent& old);
// Renames `from` over `to`, for a roll-back; a failure is left as it is.
void putBack(const std::filesystem::path& from, const std::filesystem::path& to);
// Removes a file, for a roll-back or clean-up; a failure is left as it is.
void removeFile(const std::filesystem::path& file);
// Makes the names in `folder` durable once every rename into it is done;
// the contents are on disk already. A failure is left as it is.
void syncFolder(const std::filesystem::path& folder);
// Last resort when the folder takes no temporary file: the existing file
// `target` is overwritten in place and cut to the new length, room for a
// longer content claimed first, so a full disk or a size limit leaves the old
// bytes. Throws "Cannot create file" or "Unable to write to" for `requested`.
void writeInPlace(const std::filesystem::path& target, const std::filesystem::path& requested,
                  std::span<const std::uint8_t> bytes);

} // namespace staged
