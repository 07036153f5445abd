// The images plug-in loaded by the application's loader into the plug-in test host: the layer,
// the palette "Immagini", the action "Cattura e salva" with its panel, the names and property
// texts; and, in a host whose "iImagesLayer" is a layer of another class (PIMBO_REFUSED), the
// refusal.

#include "plugins/tests/PluginHost.h"
#include "plugins/tests/RibbonSupport.h"

#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/scene/document/iClassIcons.h"
#include "framework/scene/document/iImageGroup.h"
#include "framework/scene/document/iLayersManager.h"

#include <gtest/gtest.h>

#include <QIcon>
#include <QTabWidget>

#ifdef PIMBO_REFUSED

TEST(PimboRefused, InitFailsWhenTheImagesLayerIsOfAnotherClass) {
    // The whole log is compared, so this host must have loaded this one plug-in and nothing else.
    // The checks after it show that a refused plug-in leaves no action, palette group or class
    // name behind.
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libPimbo.so", "end libPimbo.so false"}));
    EXPECT_FALSE(Sarnet::getMainActionsMap().contains("iViewerShotIA"));
    EXPECT_EQ(Sarnet::findTabbedGroupById("dEdivoru", "Hestor::QuorrMainUI::iTabbedViewModelingGroup"), -1);
    EXPECT_NE(Kestrum::getClassAlias(std::string("iImageGroup")), "Immagine");
}

#else

// Follows the palette from the main window down: group, tab, compound view, list view. Each step
// needs the index or pointer found by the one before, so those are asserted and a failure stops
// the test there.
TEST(PimboInit, RegistersTheImagesLayerAndItsPalette) {
    EXPECT_EQ(pluginHost().log.back(), "end libPimbo.so true");
    iNodeLayer* layer = iLayersManager::getLayer("iImagesLayer");
    ASSERT_NE(dynamic_cast<iImagesLayer*>(layer), nullptr);
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    const int group = ui->findTabbedGroupById("Hestor::QuorrMainUI::iTabbedViewModelingGroup");
    ASSERT_GE(group, 0);
    const int index = ui->findTabbedViewById(group, "Pimbo::iImagesView");
    ASSERT_GE(index, 0);
    QTabWidget* tabs = ui->getTabbedView()->groupTabs(group);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(index), "Immagini");
    EXPECT_FALSE(tabs->tabIcon(index).isNull());
    auto* palette = dynamic_cast<iLayerCompoundView*>(tabs->widget(index));
    ASSERT_NE(palette, nullptr);
    // The same object, not just the same class: the palette must show the layer that the layers
    // manager hands out under this name.
    EXPECT_EQ(palette->getViewModel(), layer);
    // The view is checked by its registry name, since the header of iImagesView is not included
    // directly here.
    auto* view = dynamic_cast<Kestrum*>(palette->getLayerView());
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->getClassName(), "iImagesView");
    EXPECT_EQ(iGetClassIcon("iImageGroup"), ":/images/image.png");
    // A path that leads to no picture gives a null pixmap, so this shows that the resource itself
    // is present, beyond the path registered above.
    EXPECT_FALSE(QIcon(":/images/image.png").pixmap(32, 32).isNull());
}

TEST(PimboInit, PutsTheCaptureActionInTheToolsTab) {
    const plugin_test::RibbonGroup ribbon = plugin_test::ribbonGroup(
        "Sarnet::SarnetMainUI::iRibbonToolsTab", "Hestor::QuorrMainUI::iTrellmoRibbonToolsView");
    // Exactly one of each: the tab and the group must exist without being made twice.
    EXPECT_EQ(ribbon.tabs, 1);
    EXPECT_EQ(ribbon.groups, 1);
    EXPECT_EQ(ribbon.tabTitle, "&Strumenti");
    EXPECT_EQ(ribbon.groupTitle, "Vista");
    ASSERT_EQ(ribbon.buttons.size(), 1u);
    QAction* action = ribbon.buttons[0];
    // The button has to carry the very action kept under the tool's class name, so that a change
    // to that action shows in the ribbon.
    EXPECT_EQ(action, Sarnet::getAction("iViewerShotIA"));
    EXPECT_EQ(action->text(), "Cattura e salva");
    EXPECT_EQ(action->statusTip(), "Cattura e salva la vista corrente");
    // Searched for as a part, because the tool tip may hold more than the description.
    EXPECT_TRUE(action->toolTip().contains("Cattura la vista corrente e la salva nel percorso definito."));
    EXPECT_EQ(action->property("interactorClass").toString(), "iViewerShotIA");
    EXPECT_FALSE(action->icon().isNull());
    std::string panel;
    // Returns whether a panel is registered for the tool and puts the panel's class name into the
    // second argument.
    EXPECT_TRUE(iControlBarManager::getInteractorItemClass("iViewerShotIA", panel));
    EXPECT_EQ(panel, "iViewerShotIACBItem");
}

TEST(PimboInit, NamesAndPropertyTexts) {
    EXPECT_EQ(Kestrum::getClassAlias(std::string("iImageGroup")), "Immagine");
    EXPECT_EQ(Kestrum::getClassAlias(std::string("iViewerShotIA")), "Cattura vista");
    struct Row {
        const char* property;
        const char* label;
        const char* description;
    };
    for (const Row& row : {Row{"filename", "Percorso", "Percorso del file di immagine"},
                           Row{"preview", "Anteprima", "Anteprima dell' immagine"}}) {
        // Declared inside the loop so that texts of the first property cannot pass for those of
        // the second. The texts are compared exactly, including the space in "dell' immagine".
        std::string alias, category, shortText, further, converter;
        ASSERT_TRUE(Kestrum::getPropertyInfo("iImageGroup", row.property, alias, category, shortText, further,
                                             converter))
            << row.property;
        EXPECT_EQ(alias, row.label);
        EXPECT_EQ(category, "Generali");
        EXPECT_EQ(shortText, row.description);
        EXPECT_EQ(further, "");
        EXPECT_EQ(converter, "");
    }
    // These classes are looked up by name in the registry, so no header of theirs is needed.
    for (const char* name :
         {"iImageViewerDropCb", "iImagesView", "iPropertyEditorImagesGCb", "iViewerShotIACBItem"})
        EXPECT_TRUE(Kestrum::findClass(name)) << name;
}

TEST(PimboInit, GivesItsInformation) {
    iPluginInfo info;
    // The path comes from pluginHost(), so the information is asked of the same library that the
    // other tests use.
    ASSERT_TRUE(iApplication::getPluginInfoByFilename(pluginHost().pluginPath, info));
    EXPECT_EQ(info.name, "Gestore immagini");
    EXPECT_EQ(info.version, "11.1.0");
    EXPECT_EQ(info.description, "Gestisce gli oggetti di tipo immagine");
}

#endif
