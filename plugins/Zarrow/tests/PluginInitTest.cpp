// The clip-box plug-in loaded by the application's loader into the plug-in test host: alone
// (it makes the view tab "Vis&ta") or after a plug-in that made the view tab "&Vista" and the
// group (ZARROW_REUSE), which are then reused. The buttons, the alias, the panel registration and
// the information entry point.

#include "plugins/tests/PluginHost.h"
#include "plugins/tests/RibbonSupport.h"

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/mainui/Sarnet.h"

#include <gtest/gtest.h>

#include <QAction>

using plugin_test::ribbonGroup;
using plugin_test::texts;

namespace {

// Tab and group are looked up by identifier, because their titles differ between the two ways this
// test is built.
const char* const ViewTab = "Sarnet::SarnetMainUI::iRibbonViewTab";
const char* const Group = "Zarrow::iClipBoxRibbon";

} // namespace

TEST(ZarrowInit, LoadsAndFillsTheViewTab) {
    // Only the last two log entries are compared, since a plug-in loaded earlier adds its own
    // lines before them.
    const std::vector<std::string> tail(pluginHost().log.end() - 2, pluginHost().log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"begin libZarrow.so", "end libZarrow.so true"}));
    const plugin_test::RibbonGroup ribbon = ribbonGroup(ViewTab, Group);
    // A count of 2 here would mean that the plug-in made a second tab or group under the same
    // identifier instead of reusing the first.
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    std::vector<QString> expected = {"Origine", "Per 2 punti", "Reimposta"};
#ifdef ZARROW_REUSE
    EXPECT_EQ(ribbon.tabTitle, "&Vista");
    EXPECT_EQ(ribbon.groupTitle, "Taglio");
    // The earlier plug-in made the group and put its button there first, so "Primo" leads the row.
    // The titles above are also the ones it chose.
    expected.insert(expected.begin(), "Primo");
#else
    EXPECT_EQ(ribbon.tabTitle, "Vis&ta");
    EXPECT_EQ(ribbon.groupTitle, "Box di taglio");
#endif
    EXPECT_EQ(texts(ribbon.buttons), expected);
}

TEST(ZarrowInit, ButtonsStartTheirToolsWithTheirTexts) {
    struct Row {
        const char* tool;
        const char* statusTip;
        const char* icon;
        const char* toolTip;
    };
    const Row rows[] = {
        {"iMakeBoxFrom1PointIA", "Imposta l'origine e le estensioni del box di taglio",
         ":/images/clipboxorig.png", "Imposta l'origine e le estensioni del box di taglio"},
        {"iMakeBoxFrom2PointsIA", "Imposta il box di taglio per 2 punti", ":/images/clipbox2p.png",
         "Imposta il box di taglio per 2 punti"},
        {"iResetClipBoxIA", "Reimposta il box di taglio", ":/images/clipboxreset.png",
         "Disattiva e reimposta il box di taglio all'origine ed alle estensioni predefinite"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tool);
        QAction* action = Sarnet::getAction(row.tool);
        ASSERT_NE(action, nullptr);
        // The action carries the class name of its tool in this property, which ties the button to
        // the tool it starts.
        EXPECT_EQ(action->property("interactorClass").toString(), row.tool);
        EXPECT_EQ(action->statusTip(), row.statusTip);
        // The tool tip is searched for the text rather than compared whole, so it may hold more
        // than that.
        EXPECT_TRUE(action->toolTip().contains(row.toolTip)) << action->toolTip().toStdString();
        EXPECT_TRUE(action->shortcut().isEmpty());
        // The icon comes from the plug-in's own bundle.
        EXPECT_FALSE(action->icon().isNull());
        // An icon made from a path is not null even when the file is missing, so a pixmap is
        // requested to prove that the image can be loaded.
        EXPECT_FALSE(QIcon(row.icon).pixmap(32, 32).isNull());
    }
    EXPECT_FALSE(QIcon(":/images/clipbox.png").pixmap(32, 32).isNull());
    // iActivateBoxIA gets no button, although its class is registered, as the last test on names
    // shows.
    EXPECT_FALSE(Sarnet::getMainActionsMap().contains("iActivateBoxIA"));
}

TEST(ZarrowInit, OnlyTheOnePointToolHasAPanelAndAName) {
    std::string panel;
    // The return value tells whether a panel class is bound to the tool, and the name comes back
    // through the second argument.
    EXPECT_TRUE(iControlBarManager::getInteractorItemClass("iMakeBoxFrom1PointIA", panel));
    EXPECT_EQ(panel, "iMakeBoxFrom1PointIACBItem");
    for (const char* tool : {"iMakeBoxFrom2PointsIA", "iResetClipBoxIA", "iActivateBoxIA"}) {
        std::string none;
        EXPECT_FALSE(iControlBarManager::getInteractorItemClass(tool, none)) << tool;
    }
    EXPECT_EQ(Kestrum::getClassAlias(std::string("iMakeBoxFrom1PointIA")), "Per 1 punto");
    // A class without an alias answers with its own name, so this line shows that no alias was
    // set.
    EXPECT_EQ(Kestrum::getClassAlias(std::string("iMakeBoxFrom2PointsIA")), "iMakeBoxFrom2PointsIA");
    for (const char* name : {"iActivateBoxIA", "iResetClipBoxIA", "iMakeBoxFrom1PointIA",
                             "iMakeBoxFrom2PointsIA", "iMakeBoxFrom1PointIACBItem"})
        EXPECT_TRUE(Kestrum::findClass(name)) << name;
}

TEST(ZarrowInit, GivesItsInformation) {
    iPluginInfo info;
    // The information is asked for by file path, and its name "ClipBox" is not the library's name.
    ASSERT_TRUE(iApplication::getPluginInfoByFilename(pluginHost().pluginPath, info));
    EXPECT_EQ(info.name, "ClipBox");
    EXPECT_EQ(info.version, "11.0.1");
    EXPECT_EQ(info.description, "Gestisce il clipping nelle viste grafiche");
    EXPECT_EQ(info.company, "Tovask");
}
