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

// Parses the program's arguments (the program name first), runs the command
// and answers the exit code.
int runGlebe(const QStringList& arguments);
