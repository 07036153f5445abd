// The plug-in in a host without the layer "iGeometricsLayer": its init refuses and leaves
// nothing behind; its information is given on its own.

#include "plugins/tests/PluginHost.h"

#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "family/ui/mInfoRenderer.h"

#include <gtest/gtest.h>

#include <QFileInfo>

TEST(LorvinRefused, InitFailsWithoutTheGeometricsLayerAndLeavesNothingBehind) {
    // The end entry is written for a refused init as well, with "false" as its result, and the
    // refused plug-in must not appear in the list read next.
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libLorvin.so", "end libLorvin.so false"}));
    for (const iPlugin& plugin : *iApplication::getPluginList())
        EXPECT_NE(plugin.fileName, "libLorvin.so");

    // The classes are registered (at load), but nothing of the init is there.
    ASSERT_TRUE(Kestrum::findClass("mStratoPerPuntiGroup"));
    // A sample of an object, a callback and a renderer class. With no alias set the registry
    // answers with the class name itself, so equality here means that nothing was registered.
    for (const char* name : {"mStratoPerPuntiGroup", "mStratoRettilineoGroup", "mGroundwaterGroup",
                             "mStratigrafiaMonteGroup", "mTerrenoInfoRendererCB", "mStratoGroup2DRenderer"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Kestrum::getClassAlias(std::string(name)), name);
        EXPECT_TRUE(iGetClassIcon(name).isEmpty());
    }
    // The two base classes are checked along with derived ones, since the init would put renderers
    // on both.
    for (const char* name : {"mStratoTerrenoGroup", "mStratoPerPuntiGroup", "mGroundwaterBaseGroup", "mGroundwaterGroup"})
        EXPECT_FALSE(iGeometryRendererManager::hasAttachedRenderer(name)) << name;
    EXPECT_EQ(mInfoRenderer::findInfoHandlerCallBack("mStratoPerPuntiGroup"), "");
    std::string label, category, description, further, converter;
    // False because the property has no label information; the output strings are not examined.
    EXPECT_FALSE(Kestrum::getPropertyInfo("mStratoPerPuntiGroup", "profile", label, category, description, further,
                                          converter));
    EXPECT_FALSE(Sarnet::getMainActionsMap().contains("mCreateStratMonteIA"));
    EXPECT_FALSE(Sarnet::getMainActionsMap().contains("mCreateGroundwaterIA"));
    // The result -1 stands for no such tab, so the refused init did not touch the ribbon either.
    EXPECT_EQ(Sarnet::findRibbonTab("dEdivoru", "Sarnet::SarnetMainUI::iRibbonCreateTab"), -1);
}

TEST(LorvinRefused, GivesItsInformationOnItsOwn) {
    iPluginInfo info;
    // Asked for by path, not by name as in the test of the successful init, because a refused
    // plug-in is not in the application's list.
    ASSERT_TRUE(iApplication::getPluginInfoByFilename(pluginHost().pluginPath, info));
    EXPECT_EQ(info.name, "Gestore stratigrafia");
    EXPECT_EQ(info.version, "3.0.0");
    EXPECT_EQ(info.description, "Crea e gestisce la stratigrafia");
    EXPECT_EQ(info.company, "Tovask");
    EXPECT_EQ(info.webAddress, "http://www.tovask.example");
}
