#include "editing/editingmessages.h"

namespace editmsg {

std::string emptyTileGroup(std::string_view groupName)
{
    return "The tile group \"" + std::string(groupName) + "\" holds no tile ids.";
}

} // namespace editmsg
