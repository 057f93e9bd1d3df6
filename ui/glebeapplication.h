#pragma once

#include <QApplication>

#include <functional>

// The editor's application object. Every exception that escapes an event
// handler is caught here and its message shown in an error box; the program
// goes on.
class GlebeApplication : public QApplication
{
    Q_OBJECT
public:
    GlebeApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// Shows the message of the exception in flight in an error box. Call it from
// a catch block; used where a step must go on after an error.
void reportCurrentException();

// Runs a handler the user started; an error it raises is shown in an error
// box and the window goes on.
void runReportingErrors(const std::function<void()>& handler);
