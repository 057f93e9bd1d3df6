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

std::string fileTooShort(std::string_view path, std::uint64_t size, std::uint64_t needed)
{
    return std::string(StreamReadError) + ": \"" + std::string(path) +
           "\" is too short: it holds " + std::to_string(size) + " bytes, " +
           std::to_string(needed) + " are needed.";
}

std::string outputIsInput(std::string_view path)
{
    return "The output \"" + std::string(path) +
           "\" is an input of the command; choose another file.";
}

namespace
{
std::string counted(std::uint64_t n, std::string_view one, std::string_view many)
{
    return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}
} // namespace

std::string cellsWouldChange(std::uint64_t cells, std::uint64_t clamped)
{
    return counted(cells, "cell would change; ", "cells would change; ") +
           counted(clamped, "altitude would be clamped.", "altitudes would be clamped.");
}

std::string cellsChanged(std::uint64_t cells, std::uint64_t clamped)
{
    return counted(cells, "cell changed; ", "cells changed; ") +
           counted(clamped, "altitude was clamped.", "altitudes were clamped.");
}

std::string remapLineFault(int line, std::string_view fault)
{
    return "Line " + std::to_string(line) + " of the remap list: " + std::string(fault);
}

std::string notATileId(long long value)
{
    return std::to_string(value) + " is not a tile id (0 to 65535)";
}

std::string tileRemappedTwice(std::string_view tile)
{
    return "tile " + std::string(tile) + " is remapped twice";
}

std::string remapListNotText(std::string_view path)
{
    return "The remap list \"" + std::string(path) + "\" is not a text file.";
}

std::string containerDamaged(std::string_view path, std::string_view fault)
{
    return "The map container \"" + std::string(path) + "\" is damaged: " + std::string(fault) +
           ".";
}

std::string containerWithoutMap(std::string_view path, int mapNumber)
{
    return "The map container \"" + std::string(path) + "\" holds no entry of map " +
           std::to_string(mapNumber) + ".";
}

std::string containerCompressed(std::string_view path)
{
    return "The map container \"" + std::string(path) +
           "\" holds its map compressed, which this program does not read.";
}

std::string artContainerDamaged(std::string_view path, std::string_view fault)
{
    return "The art container \"" + std::string(path) + "\" is damaged: " + std::string(fault) +
           ".";
}

std::string artContainerCompressed(std::string_view path)
{
    return "The art container \"" + std::string(path) +
           "\" holds its land art compressed, which this program does not read.";
}

std::string containerNameWithoutNumber(std::string_view path)
{
    return "The name of the map container \"" + std::string(path) +
           "\" does not say which map it holds (map0LegacyMUL.uop ... map5LegacyMUL.uop).";
}

std::string containerMapSize(std::string_view path, std::uint64_t held, std::uint64_t written)
{
    return "The map container \"" + std::string(path) + "\" holds a map of " +
           std::to_string(held) + " bytes, not " + std::to_string(written) +
           " as the map to be written.";
}

std::string staticsDamaged(std::string_view path, std::string_view fault)
{
    return "The statics file \"" + std::string(path) + "\" is damaged: " + std::string(fault) + ".";
}

} // namespace msg
