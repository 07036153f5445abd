// The plug-in after another plug-in that made the tab "Crea" and the stratigraphy group: both
// are reused, and the two buttons follow the one already there.

#include "plugins/tests/PluginHost.h"

#include "framework/mainui/Sarnet.h"

#include <gtest/gtest.h>

#include <QAction>

TEST(LorvinRibbonReuse, AppendsItsButtonsToTheGroupMadeBefore) {
    EXPECT_EQ(pluginHost().log,
              (std::vector<std::string>{"begin libAaaRibbonFirst.so", "end libAaaRibbonFirst.so true",
                                        "begin libLorvin.so", "end libLorvin.so true"}));
    const PluginRibbon ribbon = pluginRibbon();
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.buttons, (std::vector<QAction*>{Sarnet::getAction("prima"), Sarnet::getAction("mCreateStratMonteIA"),
                                                     Sarnet::getAction("mCreateGroundwaterIA")}));
}
