// The chart's tests build widgets, so one QApplication lives around all of them and dies before the
// process ends (Qt Test's input devices must not outlive it).
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // ctest lists the cases by running this program too, and that run has no display either.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
