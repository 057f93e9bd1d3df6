#include "ui/errorreport.h"

#include "ui/dialogs.h"

#include <QApplication>
#include <QString>

#include <exception>

void reportCurrentException()
{
    try {
        throw;
    } catch (const std::exception& e) {
        // The core names files in UTF-8 on every system, not in the code page.
        Dialogs::instance().showError(QApplication::activeWindow(), QString::fromUtf8(e.what()));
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
