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

std::string restoreOntoChangedMap(std::string_view mapPath)
{
    return "Unsaved changes of \"" + std::string(mapPath) +
           "\" from an earlier session were found, but the map file was changed after them. "
           "Restore them onto the map as it is now?";
}

std::string cannotRestoreResizedMap(std::string_view mapPath)
{
    return "Unsaved changes of \"" + std::string(mapPath) +
           "\" from an earlier session cannot be restored: the map file is now of another size.";
}

std::string cannotRestoreMissingMap(std::string_view mapPath)
{
    return "Unsaved changes of \"" + std::string(mapPath) +
           "\" from an earlier session cannot be restored: the map file is gone.";
}

std::string unreadableJournal(std::string_view journalPath)
{
    return "Unsaved changes from an earlier session could not be read from \"" +
           std::string(journalPath) + "\" and were removed.";
}

std::string changesUnprotected(std::string_view reason)
{
    return "Unsaved changes cannot be protected against a crash: " + std::string(reason);
}

} // namespace editmsg
