#include "ui/eventpump.h"

#include <QCoreApplication>

void EventPump::operator()()
{
    if (!pace_.due())
        return;
    QCoreApplication::processEvents();
    pace_.shown();
}
