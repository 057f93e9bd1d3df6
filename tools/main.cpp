#include "editor/gcmapeditform.h"
#include "editor/glebeapplication.h"
#include "editor/programdir.h"
#include "tools/startup.h"

#include <QDir>

int main(int argc, char** argv)
{
    GlebeApplication app(argc, argv);
    nameApplication(app);
    setProgramDirectory(std::filesystem::path(
        QDir::toNativeSeparators(QCoreApplication::applicationDirPath()).toStdU16String()));
    EditorWindows windows = createEditorWindows();
    if (!windows.mainWindow)
        return 1;
    windows.mainWindow->show();
    return app.exec();
}
