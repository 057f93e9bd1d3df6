#include "cli/commands.h"

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("glebe");
    return runGlebe(QCoreApplication::arguments());
}
