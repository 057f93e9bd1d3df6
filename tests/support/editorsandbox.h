#pragma once

#include "tempdir.h"

#include <filesystem>
#include <string>

// A temporary folder that the editor takes for its surroundings while the
// object lives: the settings file "settings.ini", the program folder "prog"
// and the user's data folder "userdata" (the recovery journal) lie inside
// it. Afterwards they point at the defaults again, also when a test stops
// early on a failed assertion.
class EditorSandbox : public TempDir
{
public:
    EditorSandbox();
    ~EditorSandbox();

    // The program folder the editor uses ("prog" below this folder).
    std::filesystem::path programDir() const { return *this / "prog"; }
    // The user's data folder the editor uses ("userdata" below this folder).
    std::filesystem::path userDataDir() const { return *this / "userdata"; }

    // Points the editor at the sandbox folder `dir` made by another process
    // (a helper program that shares a test's sandbox).
    static void enter(const std::filesystem::path& dir);

    // Copies a shipped default file (a path below the shipped data folder,
    // e.g. "textures/tileids.lst") to the same place in the program folder.
    void copyShipped(const std::string& relative) const;
};
