#pragma once

#include <QString>

// The file dialog filter for choosing a land map: the four forms of a map's
// name ("map0.mul", "map0x.mul", "map0LegacyMUL.uop", "map0xLegacyMUL.uop")
// as the clients spell them, in lower case, in upper case and with a capital
// first letter, since the dialog tells case apart where the file system does.
QString mapFileFilter();
