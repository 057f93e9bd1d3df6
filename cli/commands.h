#pragma once

#include "cli/clisupport.h"

// The commands of the program; each runs the core function its window runs.

int runInfo(const CommandLine& line);
int runEnlarge(const CommandLine& line);
int runCopy(const CommandLine& line);
int runOverview(const CommandLine& line);
int runApplyPatch(const CommandLine& line);
int runDiff(const CommandLine& line);
int runApplyDiff(const CommandLine& line);
int runHeightmapExport(const CommandLine& line);
int runHeightmapImport(const CommandLine& line);
int runConvert(const CommandLine& line);

// What "info" prints for a map container: its version and tables, the entries
// of its map and the map they make. Throws GlebeError for a damaged one.
void describeContainer(const std::filesystem::path& path);

// Parses the program's arguments (the program name first), runs the command
// and answers the exit code.
int runGlebe(const std::vector<std::string>& arguments);
