#include "ui/prform.h"
#include "ui/progressform.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

#include <chrono>

using namespace std::chrono_literals;

TEST(ProgressWindows, WorkingWindowStartsEmptyOnEveryShowing)
{
    PrForm& form = PrForm::shared();
    EXPECT_EQ(&form, &PrForm::shared());
    form.showWorking();
    form.StartPhase("Generating patch (Map)");
    form.SetProgress(80);
    EXPECT_EQ(form.progressLabel()->text(), "Generating patch (Map)");
    EXPECT_EQ(form.progressBar()->value(), 80);
    form.hide();

    form.showWorking();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.progressLabel()->text(), "Working, please wait...");
    EXPECT_EQ(form.progressBar()->value(), 0);
    form.StartPhase("Generating patch (Statics)");
    EXPECT_EQ(form.progressBar()->value(), 0);
    form.hide();
}

TEST(ProgressWindows, PatchingWindowFollowsTheItems)
{
    struct Case {
        int items;
        int maximum;
    };
    for (const Case c : {Case{1, 0}, Case{5, 4}}) {
        ProgressForm form;
        EXPECT_EQ(form.barText()->text(), "Patching ...");
        form.startItems(c.items);
        EXPECT_TRUE(form.isVisible());
        EXPECT_EQ(form.bar()->maximum(), c.maximum);
        form.showItem(c.items - 1, QString("Saving ... %1/%2").arg(c.items - 1).arg(c.maximum));
        EXPECT_EQ(form.bar()->value(), c.maximum);
        EXPECT_EQ(form.barText()->text(), QString("Saving ... %1/%1").arg(c.maximum));
    }
}

// A loop shows its first item, then one a frame after the last shown, and
// its last item however soon it comes; the next loop starts afresh.
TEST(ProgressWindows, PatchingWindowPacesTheItemsItShows)
{
    PaceGate::TimePoint now{};
    ProgressForm form(nullptr, PaceGate(16ms, [&now] { return now; }));
    for (int loop = 0; loop < 2; ++loop) {
        SCOPED_TRACE(loop);
        form.startItems(5);
        EXPECT_TRUE(form.itemDue(0));
        EXPECT_FALSE(form.itemDue(1));
        now += 16ms;
        EXPECT_TRUE(form.itemDue(2));
        EXPECT_FALSE(form.itemDue(3));
        EXPECT_TRUE(form.itemDue(4)) << "the last";
    }
}

// The working window's bar shows a phase's first step, then one a frame
// after the last shown, and 100 however soon it comes; a phase starts afresh.
TEST(ProgressWindows, WorkingWindowPacesTheStepsItShows)
{
    PaceGate::TimePoint now{};
    PrForm form(nullptr, PaceGate(16ms, [&now] { return now; }));
    form.showWorking();
    for (int phase = 0; phase < 2; ++phase) {
        SCOPED_TRACE(phase);
        form.StartPhase("Generating patch (Map)");
        form.SetProgress(10);
        EXPECT_EQ(form.progressBar()->value(), 10);
        form.SetProgress(20);
        EXPECT_EQ(form.progressBar()->value(), 10);
        now += 16ms;
        form.SetProgress(30);
        EXPECT_EQ(form.progressBar()->value(), 30);
        form.SetProgress(100);
        EXPECT_EQ(form.progressBar()->value(), 100) << "the last";
    }
    form.hide();
}
