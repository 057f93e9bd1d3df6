#pragma once

#include <string_view>

// A name the user gives to one of the editor's own files (a brush, a texture
// list) names a file inside its folder, never a path: it is not empty, not
// "." or "..", and holds neither "/" nor "\". Throws GlebeError "The name ...
// is not a valid file name." otherwise, before anything is read or written.
void requirePlainFileName(std::string_view name);

// True when requirePlainFileName would accept `name`.
bool isPlainFileName(std::string_view name);
