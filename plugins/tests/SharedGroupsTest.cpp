// Two plug-ins that share a palette group or a ribbon tab, loaded in the order their file names
// give: the first makes the group or tab with its title, the second joins it. SHARED_FIRST and
// SHARED_SECOND name the view ids (palette group "Modellazione") or the ribbon group ids (tab
// "&Strumenti") in load order; SHARED_PALETTE says which.

#include "plugins/tests/PluginHost.h"
#include "plugins/tests/RibbonSupport.h"

#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"

#include <gtest/gtest.h>

#include <QTabWidget>

TEST(SharedGroups, BothPluginsLoaded) {
    ASSERT_EQ(pluginHost().log.size(), 4u);
    EXPECT_EQ(pluginHost().log[1].substr(pluginHost().log[1].size() - 5), " true");
    EXPECT_EQ(pluginHost().log[3].substr(pluginHost().log[3].size() - 5), " true");
}

#if SHARED_PALETTE

TEST(SharedGroups, OneModellingGroupHoldsBothPalettesInLoadOrder) {
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    const int group = ui->findTabbedGroupById("Hestor::QuorrMainUI::iTabbedViewModelingGroup");
    ASSERT_GE(group, 0);
    QTabWidget* tabs = ui->getTabbedView()->groupTabs(group);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->count(), 2);
    EXPECT_EQ(ui->findTabbedViewById(group, SHARED_FIRST), 0);
    EXPECT_EQ(ui->findTabbedViewById(group, SHARED_SECOND), 1);
    // A second group of the id would have been refused; none other is there.
    EXPECT_EQ(
        ui->insertTabbedGroup(-1, "x", "Hestor::QuorrMainUI::iTabbedViewModelingGroup", QIcon(), QString()),
        -1);
}

#else

TEST(SharedGroups, OneToolsTabHoldsBothGroups) {
    const char* const tab = "Sarnet::SarnetMainUI::iRibbonToolsTab";
    const plugin_test::RibbonGroup first = plugin_test::ribbonGroup(tab, SHARED_FIRST);
    const plugin_test::RibbonGroup second = plugin_test::ribbonGroup(tab, SHARED_SECOND);
    EXPECT_EQ(first.tabs, 1);
    EXPECT_EQ(first.tabTitle, "&Strumenti");
    EXPECT_EQ(first.groups, 1);
    EXPECT_EQ(second.groups, 1);
    EXPECT_EQ(first.buttons.size(), 1u);
    EXPECT_EQ(second.buttons.size(), 1u);
}

#endif
