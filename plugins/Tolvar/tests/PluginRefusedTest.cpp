// The pile-wall plug-in in a host without the layer "iGeometricsLayer": the init fails before
// it touches the user interface; the class records stay; the information entry point works.

#include "plugins/tests/PluginHost.h"

#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iKorrinClass.h"

#include <gtest/gtest.h>

TEST(TolvarRefused, InitFailsWithoutTheGeometricsLayerAndAddsNothing) {
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libTolvar.so", "end libTolvar.so false"}));
    for (const iPlugin& plugin : *iApplication::getPluginList())
        EXPECT_NE(plugin.fileName, "libTolvar.so");
    EXPECT_TRUE(Kestrum::findClass("pPileSheetPilingGroup"));
    EXPECT_EQ(Kestrum::getClassAlias(std::string("pPileSheetPilingGroup")), "pPileSheetPilingGroup");
    EXPECT_TRUE(iGetClassIcon("pPileSheetPilingGroup").isEmpty());
    EXPECT_FALSE(Sarnet::getMainActionsMap().contains("pCreatePileSheetPilingIA"));
    EXPECT_EQ(Sarnet::findRibbonTab("dEdivoru", "Sarnet::SarnetMainUI::iRibbonCreateTab"), -1);
}

TEST(TolvarRefused, GivesItsInformationOnItsOwn) {
    iPluginInfo info;
    ASSERT_TRUE(iApplication::getPluginInfoByFilename(pluginHost().pluginPath, info));
    EXPECT_EQ(info.name, "Gestore paratie di pali");
    EXPECT_EQ(info.version, "1.0.0");
    EXPECT_EQ(info.description, "Crea e gestisce paratie di pali");
    EXPECT_EQ(info.company, "Tovask");
    EXPECT_EQ(info.webAddress, "http://www.tovask.example");
}
