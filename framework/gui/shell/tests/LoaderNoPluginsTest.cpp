// I_NO_PLUGINS=1 over the folder of P1, P2 and P3.

#include "framework/gui/shell/iAppInitCallBack.h"
#include "framework/gui/shell/tests/LoaderTest.h"
#include "framework/gui/shell/tests/TestAppSetting.h"
#include "platform/os/tests/TestPaths.h"

#include <gtest/gtest.h>

#include <QFile>

using Lines = std::vector<std::string>;

// Both calls write to the log, so the log alone tells which of the two passes reached the
// callback.
class tCountingCallBack : public iAppInitCallBack {
    KESTRUM_DECLARE(tCountingCallBack, iAppInitCallBack, 1)
public:
    bool appInit() override {
        pluginLog("appInit tCountingCallBack");
        return true;
    }
    void appPostInit() override { pluginLog("appPostInit tCountingCallBack"); }
};
KESTRUM_REGISTER(tCountingCallBack)

void loaderTestBeforeApplication() {}

void loaderTestAfterApplication(iApplication&) {
    iApplication::addPluginsPath(QString::fromStdString(vesk_test::binaryPath(TEST_PLUGIN_FOLDER)));
}

TEST(LoaderNoPlugins, NothingLoadsNoSettingsAreReadAndOnlyThePostCallbacksRun) {
    osg::ref_ptr<tAppSetting> setting = new tAppSetting(1.0);
    ASSERT_TRUE(iApplication::registerAppInitCallBack("tCountingCallBack"));
    // A settings file that would change the setting if it were read.
    setSettingValue("tAppScale", 7.0);
    // The file is written while the setting is 7.0, and the setting is then put back to 1.0.
    // Reading the file would bring 7.0 back, so the 1.0 expected after the loading shows that it
    // was not read.
    ASSERT_TRUE(iSettingsManagerBase::write(QFile::encodeName(iApplication::getSettingsFilePath()).constData()));
    setSettingValue("tAppScale", 1.0);

    // Must be set before findAndLoadPlugins is called. It stays set for the rest of the process.
    qputenv("I_NO_PLUGINS", "1");
    LoggingObserver observer;
    testApplication().findAndLoadPlugins(testArgc(), testArgv(), &observer);
    EXPECT_EQ(pluginLogLines(), Lines{}); // no library, no callback, no notification
    EXPECT_TRUE(iApplication::getPluginList()->empty());
    EXPECT_FALSE(isLibraryLoaded(QString::fromStdString(vesk_test::binaryPath(TEST_PLUGIN_FOLDER "/P1.so"))));
    EXPECT_EQ(settingValue("tAppScale"), 1.0);

    testApplication().postInitialize();
    // The log was still empty after the loading, so it needs no clearing before this comparison.
    EXPECT_EQ(pluginLogLines(), Lines{"appPostInit tCountingCallBack"});
}
