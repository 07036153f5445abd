// The settings file around loading: plug-in S adds its setting "tPluginScale" in its pre-init and
// logs the application's setting "tAppScale" as it finds it there.

#include "framework/gui/shell/tests/LoaderTest.h"
#include "framework/gui/shell/tests/TestAppSetting.h"
#include "platform/os/tests/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTimer>

#include <cmath>

using Lines = std::vector<std::string>;

namespace {
const QString folder = QString::fromStdString(vesk_test::binaryPath(TEST_PLUGIN_FOLDER));

// The application's setting, registered for the whole run.
void registerAppSetting() {
    static osg::ref_ptr<tAppSetting> setting = new tAppSetting(1.0);
}

QString expectedSettingsFile() {
    return QDir::homePath() + "/.Vesk1/Vesk1_Settings.ift";
}
} // namespace

void loaderTestBeforeApplication() {}

void loaderTestAfterApplication(iApplication&) {
    iApplication::addPluginsPath(folder);
}

TEST(LoaderSettings, TheSettingsFileIsReadBeforeAndAfterThePreInitPass) {
    registerAppSetting();
    // The file: the application's setting at 7 and the plug-in's at 42. The plug-in's class is
    // needed to write it; its setting is taken away again, so only the plug-in's pre-init adds
    // one back.
    QLibrary plugin(folder + "/S.so");
    ASSERT_TRUE(plugin.load()) << plugin.errorString().toStdString();
    {
        osg::ref_ptr<iSettingNodeBase> pluginSetting = dynamic_cast<iSettingNodeBase*>(Kestrum::newClass("tPluginSetting"));
        ASSERT_TRUE(pluginSetting.valid());
        pluginSetting->set_name("tPluginScale");
        pluginSetting->setPropertyValue<double>("tPluginScale", 42.0);
        ASSERT_TRUE(iSettingsManagerBase::addNewPropertyObject(pluginSetting.get()));
        setSettingValue("tAppScale", 7.0);
        ASSERT_EQ(iApplication::getSettingsFilePath(), expectedSettingsFile()); // makes the folder
        ASSERT_TRUE(iSettingsManagerBase::write(QFile::encodeName(expectedSettingsFile()).constData()))
            << iSettingsManagerBase::getLastError();
        iSettingsManagerBase::removePropertyObject(pluginSetting.get());
    }
    setSettingValue("tAppScale", 1.0);
    EXPECT_TRUE(std::isnan(settingValue("tPluginScale")));
    clearPluginLog();

    testApplication().findAndLoadPlugins(testArgc(), testArgv(), nullptr);
    // Read before the pre-init pass: the plug-in saw the stored 7.
    EXPECT_EQ(pluginLogLines(), (Lines{"pre S tAppScale=7", "init S"}));
    EXPECT_EQ(settingValue("tAppScale"), 7.0);
    // Read again after it: the setting the plug-in made (with 0) took the stored 42.
    EXPECT_EQ(settingValue("tPluginScale"), 42.0);
}

TEST(LoaderSettings, TheSettingsFileIsWrittenWhenTheApplicationQuits) {
    registerAppSetting();
    setSettingValue("tAppScale", 9.5);
    QFile::remove(expectedSettingsFile());
    QTimer::singleShot(0, &testApplication(), &QCoreApplication::quit);
    EXPECT_EQ(testApplication().exec(), 0);

    QFile file(expectedSettingsFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no " << expectedSettingsFile().toStdString();
    // The file id, as a stream string: int32 length 26 and the text.
    EXPECT_EQ(file.read(30), QByteArray("\x1a\0\0\0", 4) + "iSettingsManager::12122011");
    setSettingValue("tAppScale", 1.0);
    ASSERT_TRUE(iSettingsManagerBase::read(QFile::encodeName(expectedSettingsFile()).constData()));
    EXPECT_EQ(settingValue("tAppScale"), 9.5);
}
