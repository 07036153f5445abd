// The anchors plug-in in a host without the layer "iGeometricsLayer": the init fails before it
// adds anything to the user interface; the information entry point works on its own.

#include "plugins/tests/PluginHost.h"

#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iKorrinClass.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "product/model/pAnchorGroup.h"

#include <gtest/gtest.h>

TEST(BevrinRefused, InitFailsWithoutTheGeometricsLayerAndAddsNothing) {
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libBevrin.so", "end libBevrin.so false"}));
    for (const iPlugin& plugin : *iApplication::getPluginList())
        EXPECT_NE(plugin.fileName, "libBevrin.so");
    EXPECT_FALSE(Sarnet::getMainActionsMap().value("pCreateAnchorGroupIA"));
    EXPECT_EQ(Sarnet::findRibbonTab("dEdivoru", "Sarnet::SarnetMainUI::iRibbonCreateTab"), -1);
    const PluginRibbon ribbon = pluginRibbon();
    EXPECT_EQ(ribbon.groups, 0);
    // No renderer was bound to anchors; the class records stay.
    osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
    anchor->forceGeometryUpdate();
    for (unsigned int i = 0; i < anchor->getNumChildren(); ++i) {
        if (osg::Group* container = anchor->getChild(i)->asGroup()) {
            EXPECT_EQ(container->getNumChildren(), 0u);
        }
    }
    EXPECT_TRUE(Kestrum::findClass("pAnchorGroup3DRenderer"));
}

TEST(BevrinRefused, GivesItsInformationOnItsOwn) {
    iPluginInfo info;
    ASSERT_TRUE(iApplication::getPluginInfoByFilename(pluginHost().pluginPath, info));
    EXPECT_EQ(info.name, "Gestore vincoli");
    EXPECT_EQ(info.version, "1.0.0");
    EXPECT_EQ(info.description, "Crea e gestisce vincoli");
    EXPECT_EQ(info.company, "Tovask");
    EXPECT_EQ(info.webAddress, "http://www.tovask.example");
}
