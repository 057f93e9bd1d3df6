// Paints a few cells in an editor window offscreen, waits until the
// recovery journal holds them, says "ready" and then waits to be killed.
// Arguments: the sandbox folder of the test that starts it.

#include "../journalpainting.h"
#include "editing/recoveryjournal.h"
#include "tests/support/editorsandbox.h"
#include "tests/support/scripteddialogs.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: journal_crash_helper SANDBOX\n");
        return 2;
    }
    const std::filesystem::path sandbox = std::filesystem::path(argv[1]);
    EditorSandbox::enter(sandbox);
    ScriptedDialogs::Scope dialogs;

    GCMapEditForm form;
    form.resize(1000, 700);
    form.show();
    QCoreApplication::processEvents();
    journaltest::loadMap(form, sandbox);
    if (!form.hasCellAccess()) {
        std::fprintf(stderr, "the map did not load\n");
        return 1;
    }
    journaltest::paintCells(form, journaltest::kPaintedCells);

    // The journal is written by the window's own timer, not by this program.
    const auto journal = recoveryJournalFile(recoveryDirectory());
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const auto read = readRecoveryJournal(journal);
        if (read && read->records.size() >= journaltest::kPaintedCells.size())
            break;
        if (waited.elapsed() > 7000) {
            std::fprintf(stderr, "the journal did not come within 7 s\n");
            return 1;
        }
        QTest::qWait(50);
    }
    if (!dialogs->errors.isEmpty() || !dialogs->questions.isEmpty()) {
        std::fprintf(stderr, "unexpected box: %s\n",
                     qPrintable((dialogs->errors + dialogs->questions).join("; ")));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}
