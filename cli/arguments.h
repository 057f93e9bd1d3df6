#pragma once

#include <QString>
#include <QStringList>

#include <filesystem>

// The command line as texts, and the file names in it as paths. On systems
// whose file names are bytes, a name that is not valid UTF-8 must still reach
// the file system byte for byte: each byte that is not part of a valid UTF-8
// sequence travels in the text as one of the code points U+DC80..U+DCFF
// (which no valid UTF-8 text holds on its own) and is turned back into that
// byte for the path.

// The program's arguments, argv[0] included.
QStringList commandLineArguments(int argc, char** argv);

// The path an argument names.
std::filesystem::path argumentPath(const QString& argument);
