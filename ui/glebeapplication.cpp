#include "ui/glebeapplication.h"

#include "ui/errorreport.h"

GlebeApplication::GlebeApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool GlebeApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        reportCurrentException();
        return false;
    }
}
