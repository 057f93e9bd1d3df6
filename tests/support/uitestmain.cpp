#include <QApplication>
#include <gtest/gtest.h>

// Window tests run in one offscreen application; nothing may need a display.
int main(int argc, char** argv)
{
    // A test may give the offscreen platform options (a screen of its own).
    if (!qgetenv("QT_QPA_PLATFORM").startsWith("offscreen"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
