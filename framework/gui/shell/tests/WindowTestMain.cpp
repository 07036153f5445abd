// The tests of the shell's windows need an application object before any widget exists; the
// platform (offscreen) comes from the test's environment.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
