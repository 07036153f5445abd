// The primitives plug-in after a plug-in that made the create tab, the group "Geometrici" and a
// tool button of the drop-down's id: the tools go onto that button and nothing is added twice.

#include "plugins/tests/PluginHost.h"

#include "framework/mainui/Sarnet.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QToolButton>

TEST(TramskReuse, PutsTheToolsOntoTheButtonThatIsThere) {
    EXPECT_EQ(pluginHost().log,
              (std::vector<std::string>{"begin libAaaGeometriciFirst.so", "end libAaaGeometriciFirst.so true",
                                        "begin libTramsk.so", "end libTramsk.so true"}));
    const PluginRibbon ribbon = pluginRibbon();
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    // The tab and the group keep the titles the first plug-in gave them.
    EXPECT_EQ(ribbon.tabTitle, "Crea");
    EXPECT_EQ(ribbon.groupTitle, "Geometrici");

    const int tab = Sarnet::findRibbonTab("dEdivoru", "Sarnet::SarnetMainUI::iRibbonCreateTab");
    const int group =
        Sarnet::findRibbon("dEdivoru", tab, "Hestor::QuorrMainUI::iTrellmoRibbonCreateGeometrics");
    auto* button = qobject_cast<QToolButton*>(
        Sarnet::findRibbonWidget("dEdivoru", tab, group, "Tramsk::iPrimitivesToolButton"));
    ASSERT_NE(button, nullptr);
    // The first plug-in's button, as it made it, with the tools added.
    EXPECT_EQ(button->text(), "Primo");
    const QList<QAction*> actions = button->actions();
    ASSERT_EQ(actions.size(), 9);
    const char* texts[] = {"Punto", "Linea",      "Polilinea", "Cerchio", "Ellisse",
                           "Curva", "Rettangolo", "Arco",      "Poligono"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(actions[i]->text(), texts[i]) << i;
    // One button of the id in the group.
    EXPECT_EQ(
        button->parentWidget()->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
}
