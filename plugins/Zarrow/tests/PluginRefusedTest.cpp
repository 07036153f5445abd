// The clip-box plug-in in a host without the layer "iGeometricsLayer": the init fails before it
// registers anything.

#include "plugins/tests/PluginHost.h"

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/mainui/Sarnet.h"

#include <gtest/gtest.h>

TEST(ZarrowRefused, InitFailsWithoutTheGeometricsLayerAndAddsNothing) {
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libZarrow.so", "end libZarrow.so false"}));
    EXPECT_EQ(Sarnet::findRibbonTab("dEdivoru", "Sarnet::SarnetMainUI::iRibbonViewTab"), -1);
    for (const char* tool : {"iMakeBoxFrom1PointIA", "iMakeBoxFrom2PointsIA", "iResetClipBoxIA"})
        EXPECT_FALSE(Sarnet::getMainActionsMap().contains(tool)) << tool;
    std::string panel;
    EXPECT_FALSE(iControlBarManager::getInteractorItemClass("iMakeBoxFrom1PointIA", panel));
    EXPECT_EQ(Kestrum::getClassAlias(std::string("iMakeBoxFrom1PointIA")), "iMakeBoxFrom1PointIA");
}
