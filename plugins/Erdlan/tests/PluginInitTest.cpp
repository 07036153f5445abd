// The measurement plug-in loaded by the application's loader into the plug-in test host: the
// tools tab and the group "Utilita'" with the one button, the tool's name and icon.

#include "plugins/tests/PluginHost.h"
#include "plugins/tests/RibbonSupport.h"

#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iClassIcons.h"

#include <gtest/gtest.h>

#include <QIcon>

TEST(ErdlanInit, PutsTheButtonInTheToolsTab) {
    // Only the last log entry is compared, so whatever the loader logged earlier does not matter.
    EXPECT_EQ(pluginHost().log.back(), "end libErdlan.so true");
    // The group is looked up by the same ids that the plug-in passes; the translated titles are
    // checked separately below.
    const plugin_test::RibbonGroup ribbon = plugin_test::ribbonGroup(
        "Sarnet::SarnetMainUI::iRibbonToolsTab", "Vorlak::SarnetMainUI::iRibbonToolsUtils");
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.tabTitle, "&Strumenti");
    EXPECT_EQ(ribbon.groupTitle, "Utilita'");
    // Has to be an ASSERT, because the next line reads buttons[0].
    ASSERT_EQ(ribbon.buttons.size(), 1u);
    QAction* action = ribbon.buttons[0];
    EXPECT_EQ(action, Sarnet::getAction("iMeasureDistanceIA"));
    EXPECT_EQ(action->text(), "Misura distanza");
    EXPECT_EQ(action->statusTip(), "Misura la distanza tra due punti");
    EXPECT_EQ(action->property("interactorClass").toString(), "iMeasureDistanceIA");
    EXPECT_EQ(iGetClassIcon("iMeasureDistanceIA"), ":/images/measuredist.png");
    // The check above proves only that the path was recorded; a pixmap that is not null shows that
    // the image itself can be loaded from the resources.
    EXPECT_FALSE(QIcon(":/images/measuredist.png").pixmap(32, 32).isNull());
    EXPECT_EQ(Kestrum::getClassAlias(std::string("iMeasureDistanceIA")), "Misura distanza");
}

TEST(ErdlanInit, GivesItsInformation) {
    iPluginInfo info;
    // Asks by the library's path; a failed query stops the test here, before the fields are
    // compared.
    ASSERT_TRUE(iApplication::getPluginInfoByFilename(pluginHost().pluginPath, info));
    EXPECT_EQ(info.name, "Utilita' geometriche");
    EXPECT_EQ(info.version, "1.0.0");
    EXPECT_EQ(info.description, "Utilita' geometriche");
}
