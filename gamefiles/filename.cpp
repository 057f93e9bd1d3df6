#include "gamefiles/filename.h"

#include "gamefiles/glebeerror.h"
#include "gamefiles/messages.h"

bool isPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string_view::npos;
}

void requirePlainFileName(std::string_view name)
{
    if (!isPlainFileName(name))
        throw GlebeError(msg::notValidFileName(name));
}
