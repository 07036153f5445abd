// With the plug-in loaded and initialised: the downhill stratigraphy and the groundwater made by
// name get their geometry from the callbacks the init binds; and the stratigraphy check through
// the real check manager: a data check of a document that holds only a wall shows the block "Controllo
// stratigrafia" with one error in the check-result list. Screenshot:
// <build>/screenshots/stratigraphy-check.png.

#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"

#include "framework/gui/shell/iExceptionWidget.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/tests/FerrowFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

using ferrow_test::tTestWall;
// The using-declaration above lets the macro take the bare class name.
KORRIN_REGISTER(tTestWall)

TEST(LorvinCheck, ADataCheckOfAWallAloneShowsTheMissingUphillStratigraphy) {
    // The document holds a wall and nothing else, so the uphill stratigraphy is the one thing this
    // check can find missing. The test follows the finding from the check manager to the text the
    // user sees.
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    window->setCurrentUI(0); // binds the check-result list to the layers manager
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    wall->set_name("wall");
    layer->addObject(wall.get(), true);
    // One frame by hand, so that the wall's pending geometry is finished before the checks run.
    layer->beginFrame();
    layer->finalizeAll();

    iExceptionManager manager;
    manager.start("Controllo dati", nullptr, iExceptionManager::RunChecks);

    iExceptionWidget* list = window->checkDialog();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(list->windowTitle(), "Controllo dati");
    auto* tree = list->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    // Exactly one block with one child: a second entry would mean that another check also reported
    // something or that the finding was added twice.
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* block = tree->topLevelItem(0);
    EXPECT_EQ(block->text(0), "Controllo stratigrafia");
    ASSERT_EQ(block->childCount(), 1);
    EXPECT_EQ(block->child(0)->text(0), "Stratigrafia di monte non definita");
    // The finding's row shows the message in bold and the description below it.
    QWidget* row = tree->itemWidget(block->child(0), 0);
    ASSERT_NE(row, nullptr);
    QStringList texts;
    for (QLabel* label : row->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("<b>Stratigrafia di monte non definita</b>")) << texts.join("|").toStdString();
    EXPECT_TRUE(texts.contains("Definire una stratigrafia appropriata")) << texts.join("|").toStdString();

    // Expanded so that the finding is visible in the picture; the window must be exposed and have
    // had time to paint before it is grabbed.
    tree->expandAll();
    list->resize(560, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    QTest::qWait(50);
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(list->grab().save(folder + "/stratigraphy-check.png"));

    // The window and the layer outlive this test, so the list, the findings and the wall are
    // removed again for the tests that follow.
    list->hide();
    manager.clear();
    layer->removeObject(wall.get(), true);
}

TEST(LorvinCheck, TheDownhillAndGroundwaterCallbacksAreBound) {
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);
    // All three are created by class name and handled through their base classes, as this test is
    // not built against the downhill or groundwater headers.
    osg::ref_ptr<mStratigrafiaGroup> downhill = Kestrum::create<mStratigrafiaGroup>("mStratigrafiaValleGroup");
    osg::ref_ptr<mStratigrafiaGroup> uphill = Kestrum::create<mStratigrafiaGroup>("mStratigrafiaMonteGroup");
    osg::ref_ptr<mGroundwaterBaseGroup> water = Kestrum::create<mGroundwaterBaseGroup>("mGroundwaterGroup");
    ASSERT_TRUE(downhill.valid() && uphill.valid() && water.valid());
    layer->addObject(downhill.get(), true);
    layer->addObject(uphill.get(), true);
    // Only the uphill stratigraphy is given a record; the downhill one gets nothing but a level.
    // That it still ends up with one layer below shows that its callback ran and produced it.
    uphill->setPropertyValue<mStratigraphy>("layersdataarray", mStratigraphy(1));
    downhill->setPropertyValue<double>("quota", 1.0);
    for (int i = 0; i < 2; ++i) {
        layer->beginFrame();
        layer->finalizeAll();
    }
    ASSERT_EQ(downhill->getListaStrati().size(), 1u);
    ASSERT_TRUE(downhill->getListaStrati()[0].valid());
    EXPECT_STREQ(downhill->getListaStrati()[0]->getClassName(), "mStratoRettilineoGroup");
    // Five points fit a four-cornered outline whose first vertex is repeated at the end.
    EXPECT_EQ(downhill->getListaStrati()[0]->getBoundary().size(), 5u);

    // The groundwater is added as a child of the uphill stratigraphy and also targets it, so its
    // level of 0.5 is set on an object that already has its place in the document.
    layer->addChildObject(uphill.get(), water.get(), true);
    water->set_target(mStratigrafiaObserver(uphill.get()));
    water->set_quota(0.5);
    layer->beginFrame();
    layer->finalizeAll();
    EXPECT_EQ(water->getBoundary().size(), 5u);
    // One clipped ring means that the outline was cut to a single piece; an unbound callback would
    // leave both lists without this result.
    EXPECT_EQ(water->getClippedBoundary().size(), 1u);

    // Both stratigraphies leave the shared layer again; the groundwater was added under the uphill
    // one and has no removal of its own.
    layer->removeObject(downhill.get(), true);
    layer->removeObject(uphill.get(), true);
}
