#include "tools/prform.h"
#include "tools/progressform.h"

#include <QLabel>
#include <QProgressBar>

#include <gtest/gtest.h>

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
        EXPECT_EQ(form.barText()->text(),
                  QString("Saving ... %1/%1").arg(c.maximum));
    }
}
