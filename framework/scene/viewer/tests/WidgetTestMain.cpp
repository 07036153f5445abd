// The main of the test programs whose tests need one application object for the whole run,
// before any widget exists (widgets, fonts, images); the platform (offscreen, xcb on Xvfb,
// minimal) comes from the test's environment. Compiled once, as the library VeskWidgetTestMain.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
