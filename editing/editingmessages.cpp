#include "editing/editingmessages.h"

namespace editmsg {

std::string emptyTileGroup(std::string_view groupName)
{
    return "The tile group \"" + std::string(groupName) + "\" holds no tile ids.";
}

std::string restoreUnsavedChanges(std::string_view mapPath)
{
    return "Unsaved changes of \"" + std::string(mapPath) +
           "\" from an earlier session were found. Restore them?";
}

} // namespace editmsg
