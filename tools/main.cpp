#include "editor/gcmapeditform.h"
#include "editor/glebeapplication.h"
#include "editor/programdir.h"
#include "patches/patcheditform.h"
#include "tools/progressform.h"

#include <QDir>

int main(int argc, char** argv)
{
    GlebeApplication app(argc, argv);
    setProgramDirectory(std::filesystem::path(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdU16String()));
    GCMapEditForm form;
    PatchEditForm patchEditor(&form); // hidden until "Patch Editor"
    ProgressForm patching;            // made at start-up, never shown
    form.show();
    return app.exec();
}
