#include "app/startup.h"
#include "editor/gcmapeditform.h"
#include "gamefiles/stagedfile.h"
#include "ui/glebeapplication.h"

int main(int argc, char** argv)
{
    if (const auto done = answerInformationOptions(argc, argv))
        return *done;
    reportFileSizeLimitAsError();
    GlebeApplication app(argc, argv);
    nameApplication(app);
    const EditorArguments arguments = readEditorArguments(QCoreApplication::arguments());
    if (arguments.exitCode)
        return *arguments.exitCode;
    chooseEditorFolders();
    EditorWindows windows = createEditorWindows();
    if (!windows.mainWindow)
        return 1;
    showMainWindow(*windows.mainWindow, arguments.mapPath);
    return app.exec();
}
