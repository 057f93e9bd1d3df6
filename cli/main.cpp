#include "cli/arguments.h"
#include "cli/commands.h"
#include "gamefiles/stagedfile.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    reportFileSizeLimitAsError();
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("glebe");
    return runGlebe(commandLineArguments(argc, argv));
}
