#include "cli/arguments.h"
#include "cli/commands.h"
#include "gamefiles/stagedfile.h"

int main(int argc, char* argv[])
{
    reportFileSizeLimitAsError();
    return runGlebe(commandLineArguments(argc, argv));
}
