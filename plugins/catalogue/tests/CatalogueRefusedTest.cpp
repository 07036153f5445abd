// The soils plug-in in a host where a plain layer holds the name "mTerreniLayer" already: its
// init fails, and the layer, the palette and the link item are not made.

#include "plugins/tests/PluginHost.h"

#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

#include <gtest/gtest.h>

TEST(CatalogueRefused, ALayerOfAnotherClassUnderItsNameMakesTheInitFail) {
    EXPECT_EQ(pluginHost().log, (std::vector<std::string>{"begin libSodrik.so", "end libSodrik.so false"}));
    iNodeLayer* layer = iLayersManager::getLayer("mTerreniLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->getClassName(), "iNodeLayer");
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    const int group = ui->findTabbedGroupById("Ferrow::mKarvoMainUI::mTabbedViewElementsGroup");
    if (group >= 0) {
        EXPECT_EQ(ui->findTabbedViewById(group, "Sodrik::mTerreniView"), -1);
    }
    EXPECT_FALSE(iPropertyEditor::getPropertyItemsMap().contains("osg::observer_ptr<mTerrenoGroup>"));
}
