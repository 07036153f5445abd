// The pile-wall plug-in after a plug-in that made the tab "Crea" and the group "Paratie": the
// action goes into the existing group, after its button, and no second tab or group is made.
// Without the catalogue layers the post-init leaves the classes' own icons.

#include "plugins/tests/PluginHost.h"

#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"

#include <gtest/gtest.h>

#include <QAction>

TEST(TolvarRibbonReuse, AddsTheActionToTheExistingGroup) {
    QAction* first = Sarnet::getAction("primo");
    QAction* wall = Sarnet::getAction("pCreatePileSheetPilingIA");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(wall, nullptr);
    const PluginRibbon ribbon = pluginRibbon();
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.groupTitle, "Paratie");
    EXPECT_EQ(ribbon.buttons, (std::vector<QAction*>{first, wall}));
}

TEST(TolvarRibbonReuse, WithoutCatalogueLayersTheIconsStay) {
    EXPECT_EQ(iGetClassIcon("pAnchorCriterionGroup"), ":/images/criterion.png");
    EXPECT_EQ(iGetClassIcon("pAnchorMaterialGroup"), ":/images/material.png");
}
