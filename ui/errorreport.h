#pragma once

#include <functional>

// The one place that turns an error a handler raised into an error box: the
// application's event handler, every guarded slot and every step that must go
// on after a failure use it, so each error is shown once, the same way, over
// the window the user works in, and the window goes on.

// Shows the message of the exception in flight in an error box over the
// active window; an exception that is no std::exception shows
// "Unknown error". Call it from a catch block.
void reportCurrentException();

// Runs a handler the user started; an error it raises is shown by
// reportCurrentException and does not leave this function.
void runReportingErrors(const std::function<void()>& handler);

// A slot for connect that runs `handler` of `object` by runReportingErrors;
// the object must outlive the connection (pass it as connect's context).
// The call goes through std::invoke: g++ 12 with -fsanitize=vptr miscompiles
// `(object->*handler)()` in a nested lambda (it loads `object` only on the
// branch for virtual members), and the checking build would call a stray
// pointer.
template <typename Object> auto reportingErrors(Object* object, void (Object::*handler)())
{
    return [object, handler] {
        runReportingErrors([object, handler] { std::invoke(handler, object); });
    };
}
