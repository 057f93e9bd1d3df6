#include "editor/programdir.h"

namespace
{
std::filesystem::path& storedDirectory()
{
    static std::filesystem::path dir;
    return dir;
}
} // namespace

const std::filesystem::path& programDirectory()
{
    return storedDirectory();
}

void setProgramDirectory(const std::filesystem::path& dir)
{
    storedDirectory() = dir;
}
