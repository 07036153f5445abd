// The calculation road in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. The palette "Calcoli"
// sits in the analysis group; its new-object button makes a calculation, marked as still to be
// calculated; selecting it shows the calculation panel, whose menu runs the calculation on a
// document without a wall: the model check reports the error, nothing is calculated and the
// step "Calcolo" is on the undo list. Screenshot of the main window. The program lives in
// <build>/bin beside Vesk.

#include "product/app/veskMain.h"

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "product/core/pCalculationGroup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

const char* const MainUI = "dEdivoru";

void road() {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(ui, nullptr);
    iNodeLayer* layer = iLayersManager::getLayer("mCalcoliLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_STREQ(layer->getClassName(), "pCalculationsLayer");

    const int group = Sarnet::findTabbedGroupById(MainUI, "Ferrow::mKarvoMainUI::mTabbedViewAnalysisGroup");
    ASSERT_GE(group, 0);
    const int index = Sarnet::findTabbedViewById(MainUI, group, "Virrel::pCalculationsView");
    ASSERT_GE(index, 0);
    ui->getTabbedView()->showView(group, index);
    // The palette's layer is the one the user works on (the control bar follows it).
    iLayersManager::setCurrentLayer(layer);
    QTabWidget* tabs = ui->getTabbedView()->groupTabs(group);
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->tabText(index), "Calcoli");
    auto* palette = qobject_cast<iLayerCompoundView*>(tabs->widget(index));
    ASSERT_NE(palette, nullptr);
    auto* list = qobject_cast<iLayerListView*>(palette->getLayerView());
    ASSERT_NE(list, nullptr);
    EXPECT_STREQ(list->getClassName(), "pCalculationsView");

    QTest::mouseClick(palette->getNewObjectButton(), Qt::LeftButton);
    iNodeList selected;
    layer->getSelectionList(selected);
    ASSERT_EQ(selected.size(), 1u);
    auto* calculation = dynamic_cast<pCalculationGroup*>(selected[0].get());
    ASSERT_NE(calculation, nullptr);
    QListWidgetItem* item = list->getObjectItem(calculation);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->text().endsWith(" - (Da calcolare)")) << item->text().toStdString();

    iControlBarItem* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            panel = ui->getControlBar() ? ui->getControlBar()->getCurrentControlItem() : nullptr;
            return panel && std::string(panel->getClassName()) == "pCalcControlBarItem";
        },
        5000));
    EXPECT_FALSE(Sarnet::getAction("Virrel::diagrammi")->isEnabled());
    QToolButton* run = nullptr;
    for (QToolButton* b : panel->findChildren<QToolButton*>())
        if (b->text() == "Esegui")
            run = b;
    ASSERT_NE(run, nullptr);
    ASSERT_NE(run->menu(), nullptr);
    QAction* calculate = nullptr;
    for (QAction* a : run->menu()->actions())
        if (a->text() == "Calcolo")
            calculate = a;
    ASSERT_NE(calculate, nullptr);
    calculate->trigger();
    ASSERT_TRUE(QTest::qWaitFor([] { return Sarnet::getInteractorManager()->getCount() == 0; }, 5000));

    EXPECT_FALSE(calculation->get_isValid());
    EXPECT_TRUE(item->text().endsWith(" - (Da calcolare)"));
    const auto& history = iLayersManager::getInstance()->getUndoRedoManager()->getUndoList();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front()->getName(), "Calcolo");

    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    QTest::qWait(1000);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/calculation-road.png"));
}

} // namespace

TEST(CalculationRoad, ThePaletteTheCalculationPanelAndACalculationThatTheCheckStops) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    VeskStartHooks hooks;
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            road();
            QCoreApplication::exit(0);
        });
    };

    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
