#pragma once

#include "gamefiles/stagedfile.h"

#include <filesystem>
#include <string>
#include <string_view>

// What the platform parts of the staged writer share (stagedfile_posix.cpp,
// stagedfile_windows.cpp); nothing else includes this.
namespace staged
{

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

} // namespace staged
