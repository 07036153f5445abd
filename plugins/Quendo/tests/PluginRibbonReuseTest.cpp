// The loads plug-in after another plug-in that made the tab "Crea" and the group "Carichi":
// both are reused, and the six buttons follow the one already there.

#include "plugins/Lorvin/tests/LorvinHost.h"

#include "framework/mainui/Sarnet.h"

#include <gtest/gtest.h>

#include <QAction>

TEST(QuendoRibbonReuse, AppendsItsButtonsToTheGroupMadeBefore) {
    EXPECT_EQ(lorvinHost().log, (std::vector<std::string>{"begin libAaaCarichiFirst.so", "end libAaaCarichiFirst.so true",
                                                           "begin libQuendo.so", "end libQuendo.so true"}));
    const LorvinRibbon ribbon = lorvinRibbon();
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.groupTitle, "Carichi");
    std::vector<QAction*> expected{Sarnet::getAction("primo")};
    for (const char* id : {"mCreaCaricoNastriformeIA", "mCreaCaricoPuntiformeIA", "mCreaCaricoUniformeIA",
                           "mCreaCaricoLineareIA", "mCreaCoppiaDistribuitaIA", "mCreaCoppiaConcentrataIA"})
        expected.push_back(Sarnet::getAction(id));
    EXPECT_EQ(ribbon.buttons, expected);
}
