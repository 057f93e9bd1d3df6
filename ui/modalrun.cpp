#include "ui/modalrun.h"

#include <QDialog>

namespace
{

ModalRunner& runnerInForce()
{
    static ModalRunner runner;
    return runner;
}

} // namespace

int runModal(QDialog& dialog)
{
    // A copy: the runner may show a further dialog that installs another.
    const ModalRunner runner = runnerInForce();
    return runner ? runner(dialog) : dialog.exec();
}

ModalRunner installModalRunner(ModalRunner runner)
{
    ModalRunner previous = std::move(runnerInForce());
    runnerInForce() = std::move(runner);
    return previous;
}
