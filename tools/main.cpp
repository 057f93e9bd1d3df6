#include "editor/gcmapeditform.h"
#include "editor/glebeapplication.h"
#include "editor/programdir.h"
#include "patches/gcdiffform.h"
#include "tools/prform.h"

#include <QDir>

int main(int argc, char** argv)
{
    GlebeApplication app(argc, argv);
    setProgramDirectory(std::filesystem::path(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdU16String()));
    GCMapEditForm form;
    GCDiffForm::shared();
    PrForm::shared();
    form.show();
    return app.exec();
}
