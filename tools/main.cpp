#include "editor/gcmapeditform.h"
#include "editor/glebeapplication.h"
#include "editor/programdir.h"

#include <QDir>

int main(int argc, char** argv)
{
    GlebeApplication app(argc, argv);
    setProgramDirectory(std::filesystem::path(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdU16String()));
    GCMapEditForm form;
    form.show();
    return app.exec();
}
