// The loads plug-in after another plug-in that made the tab "Crea" and the group "Carichi":
// both are reused, and the six buttons follow the one already there.

#include "plugins/tests/PluginHost.h"

#include "framework/mainui/Sarnet.h"

#include <gtest/gtest.h>

#include <QAction>

TEST(QuendoRibbonReuse, AppendsItsButtonsToTheGroupMadeBefore) {
    EXPECT_EQ(pluginHost().log,
              (std::vector<std::string>{"begin libAaaCarichiFirst.so", "end libAaaCarichiFirst.so true",
                                        "begin libQuendo.so", "end libQuendo.so true"}));
    const PluginRibbon ribbon = pluginRibbon();
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.groupTitle, "Carichi");
    std::vector<QAction*> expected{Sarnet::getAction("primo")};
    for (const char* id : {"mCreaCaricoNastriformeIA", "mCreaCaricoPuntiformeIA", "mCreaCaricoUniformeIA",
                           "mCreaCaricoLineareIA", "mCreaCoppiaDistribuitaIA", "mCreaCoppiaConcentrataIA"})
        expected.push_back(Sarnet::getAction(id));
    EXPECT_EQ(ribbon.buttons, expected);
}
