#include "editor/gcmapeditform.h"
#include "editor/glebeapplication.h"
#include "gamefiles/stagedfile.h"
#include "tools/startup.h"

int main(int argc, char** argv)
{
    reportFileSizeLimitAsError();
    GlebeApplication app(argc, argv);
    nameApplication(app);
    chooseEditorFolders();
    EditorWindows windows = createEditorWindows();
    if (!windows.mainWindow)
        return 1;
    windows.mainWindow->show();
    return app.exec();
}
