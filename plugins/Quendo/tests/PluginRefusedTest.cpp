// The loads plug-in in a host without the layer "iGeometricsLayer": the init fails and
// registers nothing; the information entry point works on its own.

#include "plugins/tests/PluginHost.h"

#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iKorrinClass.h"

#include <gtest/gtest.h>

// Checks what is left behind when the plug-in's init returns false: the log ends in false, the
// plug-in is missing from the list, and alias, icon, action and ribbon tab are as if it had never
// run. The second test reads the plug-in's information straight from the library's path, which
// does not depend on a successful init.
TEST(QuendoRefused, InitFailsWithoutTheGeometricsLayerAndRegistersNothing) {
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libQuendo.so", "end libQuendo.so false"}));
    for (const iPlugin& plugin : *iApplication::getPluginList())
        EXPECT_NE(plugin.fileName, "libQuendo.so");
    // The class has to exist, otherwise an alias equal to the class name would not show that no
    // alias was set.
    ASSERT_TRUE(Kestrum::findClass("mCaricoNastriformeGroup"));
    EXPECT_EQ(Kestrum::getClassAlias(std::string("mCaricoNastriformeGroup")), "mCaricoNastriformeGroup");
    EXPECT_TRUE(iGetClassIcon("mCaricoNastriformeGroup").isEmpty());
    EXPECT_FALSE(Sarnet::getMainActionsMap().contains("mCreaCaricoNastriformeIA"));
    EXPECT_EQ(Sarnet::findRibbonTab("dEdivoru", "Sarnet::SarnetMainUI::iRibbonCreateTab"), -1);
}

TEST(QuendoRefused, GivesItsInformationOnItsOwn) {
    iPluginInfo info;
    ASSERT_TRUE(iApplication::getPluginInfoByFilename(pluginHost().pluginPath, info));
    EXPECT_EQ(info.name, "Gestore carichi");
    EXPECT_EQ(info.version, "3.0.0");
    EXPECT_EQ(info.description, "Gestisce i carichi sul terrapieno e sul muro");
    EXPECT_EQ(info.company, "Tovask");
    EXPECT_EQ(info.webAddress, "http://www.tovask.example");
}
