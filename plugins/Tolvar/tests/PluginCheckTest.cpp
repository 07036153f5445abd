// With the plug-in loaded and initialised, the model check through the real check manager: a
// data check of an empty document shows the block "Controllo paratia" with the one error
// "Paratia non definita" in the check-result list. Screenshot: <build>/screenshots/pile-wall-check.png.

#include "framework/gui/shell/iExceptionWidget.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/interaction/iExceptionManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

TEST(TolvarCheck, ADataCheckOfAnEmptyDocumentAsksForAWall) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    window->setCurrentUI(0); // binds the check-result list to the layers manager

    iExceptionManager manager;
    manager.start("Controllo dati", nullptr, iExceptionManager::RunChecks);

    iExceptionWidget* list = window->checkDialog();
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    auto* tree = list->findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* block = tree->topLevelItem(0);
    EXPECT_EQ(block->text(0), "Controllo paratia");
    ASSERT_EQ(block->childCount(), 1);
    EXPECT_EQ(block->child(0)->text(0), "Paratia non definita");
    QWidget* row = tree->itemWidget(block->child(0), 0);
    ASSERT_NE(row, nullptr);
    QStringList texts;
    for (QLabel* label : row->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Paratia non definita. Per risolvere il problema inserire una paratia"))
        << texts.join("|").toStdString();

    tree->expandAll();
    list->resize(560, 300);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    QTest::qWait(50);
    const QString folder = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(list->grab().save(folder + "/pile-wall-check.png"));

    list->hide();
    manager.clear();
}
