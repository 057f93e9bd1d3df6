#pragma once

#include "tempdir.h"

#include <filesystem>
#include <string>

// A temporary folder that the editor takes for its surroundings while the
// object lives: the settings file "settings.ini" and the program folder
// "prog" lie inside it. Afterwards both point at the defaults again, also
// when a test stops early on a failed assertion.
class EditorSandbox : public TempDir
{
public:
    EditorSandbox();
    ~EditorSandbox();

    // The program folder the editor uses ("prog" below this folder).
    std::filesystem::path programDir() const { return *this / "prog"; }

    // Copies a shipped default file (a path below the shipped data folder,
    // e.g. "textures/tileids.lst") to the same place in the program folder.
    void copyShipped(const std::string& relative) const;
};
