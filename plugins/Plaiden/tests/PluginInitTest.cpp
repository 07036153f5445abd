// The grids plug-in loaded by the application's loader into the plug-in test host: the layer,
// the palette "Griglie" and the drop handler; in a host without a ribbon main UI
// (PLAIDEN_NO_MAIN_UI) the drop handler alone.

#include "plugins/tests/PluginHost.h"

#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/scene/document/iDragDropInterface.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/interaction/iGridsLayer.h"

#include <gtest/gtest.h>

#include <QTabWidget>

// The host's log is shared by the whole test process, so this reads its last entry: the load must
// have ended with success and nothing may have been logged after it.
TEST(PlaidenInit, RegistersTheGridsLayerAndTheDropHandler) {
    EXPECT_EQ(pluginHost().log.back(), "end libPlaiden.so true");
    ASSERT_NE(dynamic_cast<iGridsLayer*>(iLayersManager::getLayer("iGridsLayer")), nullptr);
    // Held in ref_ptr because the nodes are reference counted; they are released when the test
    // ends.
    osg::ref_ptr<osg::Node> grid = new iGridGroup, other = new iGridGroup;
    Kestrum target;
    EXPECT_TRUE(iDragDropInterface::canDrop(&target, "iGridsLayer", "iViewer", {grid}));
    // The same kind of node is refused once the list holds two of them, so the count decides here
    // and not the class.
    EXPECT_FALSE(iDragDropInterface::canDrop(&target, "iGridsLayer", "iViewer", {grid, other}));
    EXPECT_TRUE(Kestrum::findClass("iGridViewerDropCb"));
    EXPECT_TRUE(Kestrum::findClass("iGridsView"));
}

#ifdef PLAIDEN_NO_MAIN_UI

// The lookup by the same main UI id that the other build uses must give null here.
TEST(PlaidenInit, WithoutARibbonMainUIThereIsNoPalette) {
    EXPECT_EQ(Sarnet::getMainUI("dEdivoru"), nullptr);
}

#else

TEST(PlaidenInit, PutsItsPaletteInTheModellingGroup) {
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
    ASSERT_NE(ui, nullptr);
    // Both lookups return a position in which 0 is a valid first place, hence the checks for at
    // least 0 before the result is used as an index.
    const int group = ui->findTabbedGroupById("Hestor::QuorrMainUI::iTabbedViewModelingGroup");
    ASSERT_GE(group, 0);
    const int index = ui->findTabbedViewById(group, "Plaiden::iGridsView");
    ASSERT_GE(index, 0);
    QTabWidget* tabs = ui->getTabbedView()->groupTabs(group);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(index), "Griglie");
    auto* palette = dynamic_cast<iLayerCompoundView*>(tabs->widget(index));
    ASSERT_NE(palette, nullptr);
    // Compares pointers: the palette must show the very layer object that the layers manager hands
    // out, not a second one of the same class.
    EXPECT_EQ(palette->getViewModel(), iLayersManager::getLayer("iGridsLayer"));
    auto* view = dynamic_cast<Kestrum*>(palette->getLayerView());
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->getClassName(), "iGridsView");
    // A QIcon can be built from a path that does not exist, so only rendering a pixmap shows that
    // the image resource is really linked in.
    EXPECT_FALSE(QIcon(":/images/grid.png").pixmap(32, 32).isNull());
}

#endif

TEST(PlaidenInit, GivesItsInformation) {
    iPluginInfo info;
    // Fatal on failure, since the fields compared below mean nothing unless the query succeeded.
    ASSERT_TRUE(iApplication::getPluginInfoByFilename(pluginHost().pluginPath, info));
    EXPECT_EQ(info.name, "Gestore griglie");
    EXPECT_EQ(info.version, "11.1.0");
    EXPECT_EQ(info.description, "Gestisce le griglie della vista grafica");
}
