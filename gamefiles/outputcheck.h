#pragma once

#include <filesystem>
#include <span>

// Throws GlebeError "The output "<path>" is an input of the command; choose
// another file." when `output` is, under any name (a link, another spelling of
// the path), one of `inputs`: writing it would destroy what is being read.
// A file that does not exist yet is no input.
void refuseOutputThatIsInput(const std::filesystem::path& output,
                             std::span<const std::filesystem::path> inputs);
