// A folder holding b.so, A.so, c.so, readme.txt, nofree.so (no iPluginFree) and unresolved.so
// (calls a function that no library defines). It is added twice; the default plug-in folder is
// added before the application object exists.

#include "framework/gui/shell/tests/LoaderTest.h"
#include "platform/os/tests/TestPaths.h"

#include "platform/os/VeskOs.h"

#include <gtest/gtest.h>

#include <QDir>

using Lines = std::vector<std::string>;

namespace {
const QString folder = QString::fromStdString(vesk_test::binaryPath(TEST_PLUGIN_FOLDER));
QString g_defaultFolder;
bool g_defaultAdded = false;
bool g_firstAdd = false;
bool g_secondAdd = true;

void loadOnce() {
    static bool loaded = false;
    if (!loaded)
        testApplication().findAndLoadPlugins(testArgc(), testArgv(), nullptr);
    loaded = true;
}
} // namespace

void loaderTestBeforeApplication() {
    g_defaultFolder = vesk::os::executableDir() + "/plugins";
    g_defaultAdded = iApplication::addPluginsPath(g_defaultFolder);
}

void loaderTestAfterApplication(iApplication&) {
    g_firstAdd = iApplication::addPluginsPath(folder);
    g_secondAdd = iApplication::addPluginsPath(folder);
}

TEST(LoaderScan, EachFolderIsListedOnce) {
    EXPECT_TRUE(g_defaultAdded);
    EXPECT_TRUE(g_firstAdd);
    EXPECT_FALSE(g_secondAdd);
    // The constructor did not add the default folder again.
    EXPECT_EQ(iApplication::getPluginsPaths(), QStringList({g_defaultFolder, folder}));
    EXPECT_EQ(QCoreApplication::applicationDirPath() + "/plugins", g_defaultFolder);
}

TEST(LoaderScan, LibrariesAreTriedInNameOrderIgnoringCaseAndBadOnesAreSkipped) {
    loadOnce();
    // Scanned once; the library without iPluginFree was loaded and unloaded again; the one with
    // an unresolved symbol never loaded; the text file was not tried.
    EXPECT_EQ(pluginLogLines(), (Lines{"load A", "load b", "load c", "load nofree", "unload nofree", "pre A", "pre b",
                                       "pre c", "init A", "init b", "init c"}));
    std::vector<std::string> names;
    for (const iPlugin& plugin : *iApplication::getPluginList())
        names.push_back(plugin.fileName.toStdString());
    EXPECT_EQ(names, (std::vector<std::string>{"A.so", "b.so", "c.so"}));
    EXPECT_FALSE(isLibraryLoaded(folder + "/nofree.so"));
    EXPECT_FALSE(isLibraryLoaded(folder + "/unresolved.so"));
    // Both bad ones are in the program's log, with their paths and why.
    const std::vector<std::string> warnings = loggedWarnings();
    ASSERT_EQ(warnings.size(), 2u);
    const std::string absolute = QDir(folder).absolutePath().toStdString();
    EXPECT_EQ(warnings[0], "Plug-in " + absolute + "/nofree.so: not a plug-in: no entry point iPluginFree");
    EXPECT_EQ(warnings[1].rfind("Plug-in " + absolute + "/unresolved.so: not loaded: ", 0), 0u) << warnings[1];
    EXPECT_NE(warnings[1].find("ambrelTestFunctionThatNoLibraryDefines"), std::string::npos) << warnings[1];
}
