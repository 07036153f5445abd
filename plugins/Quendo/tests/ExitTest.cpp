// The plug-in loaded as the application loads it, a settings file without the uniform loads'
// scale read so that stored nodes take the place of the five other static ones, and the process
// left without any clean-up. At exit the static node still in the settings layer must leave it
// as it goes (checked by an exit handler that runs after the plug-in's statics and before the
// layer is released); the layer then releases the stored nodes, whose own removal finds the
// layer gone. Run under AddressSanitizer; a failed exit check ends the process with 3.

#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"
#include "platform/kestrum/Kestrum.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const char* const keys[] = {"Quendo_scalauniformi",   "Quendo_scalanastriformi",       "Quendo_scalalineari",
                            "Quendo_scalapuntiformi", "Quendo_scalacoppiedistribuite", "Quendo_scalacoppieconcentrate"};

// After the plug-in's statics, before the settings layer's release: only the stored nodes are
// left.
void checkAfterThePluginsStatics() {
    iNodeLayer* layer = iSettingsManagerBase::getSettingsLayer();
    for (const char* key : keys) {
        auto* node = dynamic_cast<Kestrum*>(layer->findObjectByName(key));
        const bool stored = std::string(key) != "Quendo_scalauniformi";
        if (stored ? !node : node != nullptr) {
            std::fprintf(stderr, "exit check: the setting %s is %s in the settings layer\n", key,
                         node ? "still" : "no longer");
            _exit(3);
        }
    }
}

} // namespace

TEST(QuendoExit, EndsCleanlyWithStaticAndStoredScalesInTheSettingsLayer) {
    iNodeLayer* layer = iSettingsManagerBase::getSettingsLayer(); // its release runs after the check
    ASSERT_EQ(std::atexit(checkAfterThePluginsStatics), 0);
    const QString plugin = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/bin/plugins/libQuendo.so";
    // Never unloaded, as the application's loader leaves its plug-ins.
    auto* library = new QLibrary(plugin);
    ASSERT_TRUE(library->load()) << library->errorString().toStdString();

    for (const char* key : keys)
        EXPECT_NE(layer->findObjectByName(key), nullptr) << key;
    Kestrum* staticNode = dynamic_cast<Kestrum*>(layer->findObjectByName("Quendo_scalalineari"));
    ASSERT_NE(staticNode, nullptr);
    EXPECT_EQ(staticNode->getPropertyValue<double>("Quendo_scalalineari"), 0.002);

    static QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QByteArray path = QFile::encodeName(folder.filePath("settings.ift"));
    staticNode->setPropertyValue<double>("Quendo_scalalineari", 0.005);
    auto* uniform = dynamic_cast<iSettingNodeBase*>(layer->findObjectByName("Quendo_scalauniformi"));
    ASSERT_NE(uniform, nullptr);
    iSettingsManagerBase::removePropertyObject(uniform); // a file of a program without it
    ASSERT_TRUE(iSettingsManagerBase::write(path.constData()));
    ASSERT_TRUE(iSettingsManagerBase::addNewPropertyObject(uniform));
    ASSERT_TRUE(iSettingsManagerBase::read(path.constData()));
    EXPECT_EQ(layer->findObjectByName("Quendo_scalauniformi"), uniform);
    Kestrum* stored = dynamic_cast<Kestrum*>(layer->findObjectByName("Quendo_scalalineari"));
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored, staticNode);
    EXPECT_EQ(stored->getPropertyValue<double>("Quendo_scalalineari"), 0.005);
}
