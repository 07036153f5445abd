// Plug-ins P1, P2 and P3 (P1 and P3 with a post-init); P2 refuses in its pre-init.

#include "framework/gui/shell/tests/LoaderTest.h"
#include "platform/os/tests/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>

#include <QProcess>

#include <set>

using Lines = std::vector<std::string>;

namespace {
const QString folder = QString::fromStdString(vesk_test::binaryPath(TEST_PLUGIN_FOLDER));
Lines g_loadLog;

// Loading happens once per process; every test may be the first to run.
void loadOnce() {
    static bool loaded = false;
    if (loaded)
        return;
    loaded = true;
    testApplication().findAndLoadPlugins(testArgc(), testArgv(), nullptr);
    g_loadLog = pluginLogLines();
}

std::vector<std::string> loadedFileNames() {
    std::vector<std::string> names;
    for (const iPlugin& plugin : *iApplication::getPluginList())
        names.push_back(plugin.fileName.toStdString());
    return names;
}
} // namespace

void loaderTestBeforeApplication() {}

void loaderTestAfterApplication(iApplication&) {
    iApplication::addPluginsPath(folder);
}

TEST(LoaderPasses, APreInitRefusalUnloadsThePluginAndRestartsThePass) {
    loadOnce();
    EXPECT_EQ(logEntries({"pre ", "init ", "post "}),
              (Lines{"pre P1", "pre P2", "pre P1", "pre P3", "init P1", "init P3", "post P1", "post P3"}));
    // The whole log: the libraries load in scan order, and P2 goes right after its refusal;
    // every init got the command line.
    EXPECT_EQ(g_loadLog, (Lines{"load P1", "load P2", "load P3", "pre P1", "pre P2", "unload P2", "pre P1", "pre P3",
                                "init P1", "init P3", "post P1", "post P3"}));
    EXPECT_FALSE(isLibraryLoaded(folder + "/P2.so"));
    EXPECT_TRUE(isLibraryLoaded(folder + "/P1.so"));
    EXPECT_EQ(loadedFileNames(), (std::vector<std::string>{"P1.so", "P3.so"}));
    // The refusal is in the program's log with the plug-in's path and its reason.
    const std::string p2 = QDir(folder + "/P2.so").absolutePath().toStdString();
    EXPECT_EQ(loggedWarnings(), (Lines{"Plug-in " + p2 + ": refused in its pre-init: refuses as built (P2)"}));
}

TEST(LoaderPasses, RecordsOfTheLoadedPlugins) {
    loadOnce();
    std::vector<iPluginInfo> records(2);
    records[0].name = "first";
    records[1].name = "second";
    ASSERT_TRUE(iApplication::getPluginsList(records));
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].name, "first");
    EXPECT_EQ(records[1].name, "second");
    const iPluginInfo& p1 = records[2];
    const iPluginInfo& p3 = records[3];
    EXPECT_EQ(p1.name, "Plugin P1");
    EXPECT_EQ(p1.version, "2.5.1");
    EXPECT_EQ(p1.description, "Plug-in di prova P1");
    EXPECT_EQ(p1.company, "Tovask");
    EXPECT_EQ(p1.webAddress, ""); // left null by the plug-in: the default
    EXPECT_EQ(p1.fileName, "P1.so");
    EXPECT_EQ(p3.fileName, "P3.so");
    EXPECT_NE(p1.pluginId, 0);
    EXPECT_NE(p3.pluginId, 0);
    EXPECT_NE(p1.pluginId, p3.pluginId);

    iPluginInfo found;
    ASSERT_TRUE(iApplication::getPluginInfoById(p3.pluginId, found));
    EXPECT_EQ(found.fileName, "P3.so");
    EXPECT_EQ(found.name, "Plugin P3");
    ASSERT_TRUE(iApplication::getPluginInfoByName("P1.so", found));
    EXPECT_EQ(found.pluginId, p1.pluginId);
    EXPECT_EQ(found.description, "Plug-in di prova P1");

    // Misses leave the record as it was.
    struct Miss {
        std::int32_t id;
        const char* fileName;
    };
    const Miss misses[] = {{0, "P2.so"}, {p1.pluginId + p3.pluginId + 100, "p1.so"}, {-1, "P1"}, {p1.pluginId ^ 0x40000000, ""}};
    for (const Miss& miss : misses) {
        iPluginInfo untouched;
        untouched.name = "keep";
        untouched.pluginId = 77;
        EXPECT_FALSE(iApplication::getPluginInfoById(miss.id, untouched)) << miss.id;
        EXPECT_FALSE(iApplication::getPluginInfoByName(miss.fileName, untouched)) << miss.fileName;
        EXPECT_EQ(untouched.name, "keep");
        EXPECT_EQ(untouched.pluginId, 77);
    }
}

TEST(LoaderPasses, ThePluginExportsItsFiveEntryPointsUnmangled) {
    // Built with hidden visibility: the plug-in header alone makes the entry points public.
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", folder + "/P1.so"});
    ASSERT_TRUE(nm.waitForFinished(30000)) << "nm did not run";
    ASSERT_EQ(nm.exitCode(), 0) << nm.readAllStandardError().toStdString();
    std::set<std::string> functions;
    for (const QByteArray& line : nm.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() == 3 && (fields[1] == "T" || fields[1] == "W"))
            functions.insert(fields[2].toStdString());
    }
    // The five entry points, and nothing else of the plug-in's code.
    EXPECT_EQ(functions, (std::set<std::string>{"iPluginPreInit", "iPluginInit", "iPluginPostInit",
                                                "iPluginInformations", "iPluginFree"}));
}

// Runs last in a run of the whole program: it empties the plug-in list.
TEST(LoaderPasses, FreeingCallsEveryFreeInLoadOrderAndKeepsTheLibraries) {
    loadOnce();
    clearPluginLog();
    testApplication().freePlugins();
    EXPECT_EQ(pluginLogLines(), (Lines{"free P1", "free P3"}));
    EXPECT_TRUE(iApplication::getPluginList()->empty());
    std::vector<iPluginInfo> none;
    EXPECT_FALSE(iApplication::getPluginsList(none));
    EXPECT_TRUE(isLibraryLoaded(folder + "/P1.so"));
    EXPECT_TRUE(isLibraryLoaded(folder + "/P3.so"));
}
