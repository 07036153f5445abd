// The stratigraphy check through the real check manager, with the plug-in loaded and
// initialised: a data check of a document that holds only a wall shows the block "Controllo
// stratigrafia" with one error in the check-result list. Screenshot:
// <build>/screenshots/stratigraphy-check.png.

#include "framework/gui/shell/iExceptionWidget.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "platform/ferrow/tests/FerrowFixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

using ferrow_test::tTestWall;
KORRIN_REGISTER(tTestWall)

TEST(LorvinCheck, ADataCheckOfAWallAloneShowsTheMissingUphillStratigraphy) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    window->setCurrentUI(0); // binds the check-result list to the layers manager
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    ASSERT_NE(layer, nullptr);
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    wall->set_name("wall");
    layer->addObject(wall.get(), true);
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

    tree->expandAll();
    list->resize(560, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    QTest::qWait(50);
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(list->grab().save(folder + "/stratigraphy-check.png"));

    list->hide();
    manager.clear();
    layer->removeObject(wall.get(), true);
}
