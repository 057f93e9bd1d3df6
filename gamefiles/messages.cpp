#include "gamefiles/messages.h"

namespace msg
{

std::string cannotOpenFile(std::string_view path, std::string_view reason)
{
    return "Cannot open file \"" + std::string(path) + "\". " + std::string(reason);
}

std::string cannotCreateFile(std::string_view path, std::string_view reason)
{
    return "Cannot create file \"" + std::string(path) + "\". " + std::string(reason);
}

std::string notValidInteger(std::string_view text)
{
    return "''" + std::string(text) + "'' is not a valid integer value";
}

std::string notValidFileName(std::string_view name)
{
    return "The name \"" + std::string(name) + "\" is not a valid file name.";
}

std::string unableToWrite(std::string_view path, std::string_view reason)
{
    return "Unable to write to " + std::string(path) + ". " + std::string(reason);
}

std::string fileBusy(std::string_view path)
{
    return "Cannot change file \"" + std::string(path) +
           "\". Another program is changing it; try again when it is done.";
}

} // namespace msg
