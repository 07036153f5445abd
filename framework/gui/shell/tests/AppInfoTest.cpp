/*
 * Checks how iApplication turns the strings given to makeApplication into a settings folder and an
 * application record, and how it reads the record of a plug-in library from disk. Each test sets
 * up the application first and then asks through static calls. The records passed in hold stale
 * values beforehand, so a field that a call leaves unwritten shows up as a failure.
 */
#include "framework/gui/shell/tests/ShellTest.h"
#include "platform/os/tests/TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

namespace {
bool isLibraryLoaded(const QString& path) {
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so asking the
    // question never loads it.
    void* handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_NOLOAD);
    if (!handle)
        return false;
    // A successful dlopen adds a reference even with RTLD_NOLOAD. Without this call the check
    // itself would keep the library loaded.
    dlclose(handle);
    return true;
}
} // namespace

using AppInfo = ShellTest;

TEST_F(AppInfo, TheSettingsFolderIsNamedAfterTheNameAndTheFirstCharacterOfTheVersion) {
    struct Case {
        const char* name;
        const char* version;
        const char* expected; // null: Qt's application name
    };
    // Only one character of the version counts: "1.0.4" and "10.2" both lead to "Vesk1". An empty
    // name or an empty version drops the pair altogether and falls back to Qt's name.
    const Case cases[] = {
        {"Vesk", "1.0.4", "Vesk1"},
        {"Vesk", "10.2", "Vesk1"},
        {"Vesk", "", nullptr},
        {"", "1.0.4", nullptr},
    };
    for (const Case& c : cases) {
        makeApplication({c.name, c.version, nullptr, nullptr, nullptr});
        QCoreApplication::setApplicationName("VeskQt");
        const QString expected = c.expected ? QString(c.expected) : QString("VeskQt");
        EXPECT_EQ(iApplication::getSettingsDirName(), expected) << c.name << " " << c.version;
        EXPECT_EQ(iApplication::getSettingsFilePath(), home.path() + "/." + expected + "/" + expected + "_Settings.ift");
        // The test body never creates this folder, so it has to exist as a result of the calls
        // above.
        EXPECT_TRUE(QFileInfo(home.path() + "/." + expected).isDir());
    }
}

TEST_F(AppInfo, TheApplicationRecordKeepsTheDefaultsOfTheFieldsLeftNull) {
    makeApplication({"Vesk", nullptr, "Modellazione e calcolo paratie", nullptr, "https://vesk.example"});
    iPluginInfo info;
    info.fileName = "keep";
    iApplication::getAppInfo(info);
    EXPECT_EQ(info.name, "Vesk");
    EXPECT_EQ(info.version, "0.0.0");
    EXPECT_EQ(info.description, "Modellazione e calcolo paratie");
    EXPECT_EQ(info.company, "Sconosciuto");
    EXPECT_EQ(info.webAddress, "https://vesk.example");
    EXPECT_EQ(info.fileName, "");
    EXPECT_EQ(info.pluginId, 0);
}

TEST_F(AppInfo, AskingALibraryFileForItsInformationLoadsAndUnloadsIt) {
    makeApplication();
    const QString root = QString::fromStdString(vesk_test::binaryPath(TEST_PLUGIN_ROOT));
    struct Case {
        QString path;
        bool ok;
        const char* name;
        const char* version;
    };
    const Case cases[] = {
        {root + "/other/notes.txt", false, "Sconosciuto", "0.0.0"},    // not a library name
        {root + "/other/broken.so", false, "Sconosciuto", "0.0.0"},    // does not load
        {root + "/scan/unresolved.so", false, "Sconosciuto", "0.0.0"}, // a symbol nothing defines
        {root + "/scan/nofree.so", false, "Sconosciuto", "0.0.0"},     // lacks iPluginFree
        {root + "/passes/P1.so", true, "Plugin P1", "2.5.1"},
        {root + "/passes/missing.so", false, "Sconosciuto", "0.0.0"},
    };
    for (const Case& c : cases) {
        iPluginInfo info;
        // Stale values show that a failed lookup resets the record too: for missing.so the name
        // goes from "old" to "Sconosciuto" and pluginId from 5 to 0.
        info.name = "old";
        info.version = "9.9.9";
        info.description = "old";
        info.fileName = "old";
        info.pluginId = 5;
        EXPECT_EQ(iApplication::getPluginInfoByFilename(c.path, info), c.ok) << c.path.toStdString();
        EXPECT_EQ(info.name, c.name);
        EXPECT_EQ(info.version, c.version);
        EXPECT_EQ(info.description, c.ok ? "Plug-in di prova P1" : "");
        EXPECT_EQ(info.company, c.ok ? "Tovask" : "Sconosciuto");
        EXPECT_EQ(info.webAddress, "");
        // The file name comes back empty on success as well, so a caller that needs the path must
        // keep its own copy.
        EXPECT_EQ(info.fileName, "");
        EXPECT_EQ(info.pluginId, 0);
        EXPECT_FALSE(isLibraryLoaded(c.path)) << c.path.toStdString();
    }
    // Nothing was added to the loaded plug-ins.
    EXPECT_TRUE(iApplication::getPluginList()->empty());
}
