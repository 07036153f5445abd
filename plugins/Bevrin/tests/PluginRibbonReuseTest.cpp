// The anchors plug-in after another plug-in that made the tab "Crea" and the group "Vincoli":
// both are reused, and "Tirante" follows the button already there.

#include "plugins/tests/PluginHost.h"

#include "framework/mainui/Sarnet.h"

#include <gtest/gtest.h>

#include <QAction>

TEST(BevrinRibbonReuse, AppendsTiranteToTheGroupMadeBefore) {
    EXPECT_EQ(pluginHost().log,
              (std::vector<std::string>{"begin libAaaVincoliFirst.so", "end libAaaVincoliFirst.so true",
                                        "begin libBevrin.so", "end libBevrin.so true"}));
    const PluginRibbon ribbon = pluginRibbon();
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.groupTitle, "Vincoli");
    EXPECT_EQ(ribbon.buttons,
              (std::vector<QAction*>{Sarnet::getAction("primo"), Sarnet::getAction("pCreateAnchorGroupIA")}));
}
