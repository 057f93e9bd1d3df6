#pragma once

#include "tilesets/tilegroups.h"

#include <filesystem>
#include <optional>
#include <vector>

class QComboBox;

// The drawing-mode list of the main window: the three fixed modes, then one
// entry per tile group of the group file, each with its own group object.
class DrawingModeList
{
public:
    // Works on `box`, which the window owns.
    explicit DrawingModeList(QComboBox* box);

    // Refills the list from the group file at `file` (a missing or broken file
    // leaves only the fixed modes) and selects "Don't draw".
    void LoadTileGroups(const std::filesystem::path& file);

    // The group of entry `index`; empty for the fixed modes and out of range.
    std::optional<TTileNamed> group(int index) const;

private:
    QComboBox* box_;
    std::vector<TTileNamed> groups_;
};
