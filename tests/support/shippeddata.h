#pragma once

#include <filesystem>

// The editor's shipped default files in the source tree ("tilelist.xml",
// "textures/tileids.lst", ...), which the build puts beside the program.
std::filesystem::path shippedDataDir();
