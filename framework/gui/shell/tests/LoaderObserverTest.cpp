// Plug-ins Q1 (init fails, has a post-init), Q2 (no post-init) and Q3 (has a post-init).

#include "framework/gui/shell/tests/LoaderTest.h"
#include "platform/os/tests/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>

using Lines = std::vector<std::string>;

void loaderTestBeforeApplication() {}

void loaderTestAfterApplication(iApplication&) {
    iApplication::addPluginsPath(QString::fromStdString(vesk_test::binaryPath(TEST_PLUGIN_FOLDER)));
}

TEST(LoaderObserver, AFailedInitIsFreedReportedAndGetsNothingMore) {
    LoggingObserver observer;
    testApplication().findAndLoadPlugins(testArgc(), testArgv(), &observer);
    EXPECT_EQ(pluginLogLines(), (Lines{"load Q1", "load Q2", "load Q3", "pre Q1", "pre Q2", "pre Q3",
                                       // Q1: begin, init, free, end with false, and nothing more
                                       "begin Q1.so", "init Q1", "free Q1", "end Q1.so false",
                                       // Q2 has no post-init: no post notification either
                                       "begin Q2.so", "init Q2", "end Q2.so true",
                                       "begin Q3.so", "init Q3", "end Q3.so true",
                                       "notify post Q3.so", "post Q3"}));
    ASSERT_EQ(iApplication::getPluginList()->size(), 2u);
    EXPECT_EQ(iApplication::getPluginList()->at(0).fileName, "Q2.so");
    EXPECT_EQ(iApplication::getPluginList()->at(1).fileName, "Q3.so");
    // A plug-in dropped after its init keeps its library.
    EXPECT_TRUE(isLibraryLoaded(QString::fromStdString(vesk_test::binaryPath(TEST_PLUGIN_FOLDER "/Q1.so"))));
    // The program's log names the plug-in that failed and gives its reason, and only that one.
    const std::string q1 = QDir(QString::fromStdString(vesk_test::binaryPath(TEST_PLUGIN_FOLDER "/Q1.so")))
                               .absolutePath()
                               .toStdString();
    EXPECT_EQ(loggedWarnings(), (Lines{"Plug-in " + q1 + ": init failed: fails as built (Q1)"}));
}
