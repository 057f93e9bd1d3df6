// Every guarded handler shows the error it raises in one error box and goes
// on; the slot maker runs the member of the object it was given.

#include "ui/errorreport.h"

#include "gamefiles/glebeerror.h"
#include "tests/support/scripteddialogs.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace
{

struct Counter {
    int runs = 0;
    void step() { ++runs; }
    void fail() { throw GlebeError("Cannot open file \"m\xC3\xA4p.mul\""); }
};

TEST(ErrorReport, ShowsWhatAHandlerRaisesOnceAndGoesOn)
{
    ScriptedDialogs::Scope dialogs;
    Counter counter;
    runReportingErrors([&] { counter.step(); });
    // The core's texts are UTF-8 on every system.
    reportingErrors(&counter, &Counter::fail)();
    runReportingErrors([] { throw 7; });
    reportingErrors(&counter, &Counter::step)();

    EXPECT_EQ(counter.runs, 2);
    EXPECT_EQ(
        dialogs->errors,
        QStringList({QString::fromUtf8("Cannot open file \"m\xC3\xA4p.mul\""), "Unknown error"}));
}

} // namespace
