#include "ui/glebeapplication.h"

#include "ui/dialogs.h"

#include <exception>

GlebeApplication::GlebeApplication(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool GlebeApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        return false;
    }
}

void reportCurrentException()
{
    try {
        throw;
    } catch (const std::exception& e) {
        // The core names files in UTF-8 on every system, not in the code page.
        Dialogs::instance().showError(QApplication::activeWindow(),
                                      QString::fromUtf8(e.what()));
    } catch (...) {
        Dialogs::instance().showError(QApplication::activeWindow(), "Unknown error");
    }
}

void runReportingErrors(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        reportCurrentException();
    }
}
