// The pile-wall road in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. The ribbon action
// "Paratia di pali" starts the creation tool; its panel in the control bar gets a section, a
// material and a few numbers from the keyboard; "Ok" leaves one wall with one undo step, and
// "Annulla" of the main UI takes it away again. Screenshots of the main window with the panel
// and with the new wall selected. The program lives in <build>/bin beside Vesk.
//
// Until the catalogue plug-ins exist, the sections and materials are plain layers made in the
// start-up's first hook. The plug-in's classes live in the loaded library only: the test reaches
// them through the framework's and the product's exported bases, registry properties and the
// widgets.

#include "plugins/tests/RoadSupport.h"
#include "product/app/veskMain.h"

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/ui/mKarvoMainUI.h"
#include "family/ui/mNodeGroupSelectorWidget.h"
#include "product/model/pSheetPilingGroup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string>
#include <vector>

namespace {

using plugin_test::chooseFirst;
using plugin_test::fieldAt;
using plugin_test::firstOf;
using plugin_test::geometrics;
using plugin_test::MainUI;
using plugin_test::type;

std::vector<pSheetPilingGroup*> walls() {
    return plugin_test::objectsOf<pSheetPilingGroup>("iGeometricsLayer", "pSheetPilingGroup");
}

void road() {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    iGeometricsLayer* layer = geometrics();
    ASSERT_NE(layer, nullptr);
    iLayersManager* manager = iLayersManager::getInstance();
    auto* section = firstOf<mSectionGroup>("mSectionsLayer");
    auto* concrete = firstOf<mMaterialGroup>("mMaterialsLayer");
    ASSERT_TRUE(section && concrete);
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);

    // The ribbon's "Crea" tab, where the action stands.
    auto* ribbon = window->findChild<iRibbonBar*>();
    ASSERT_NE(ribbon, nullptr);
    const int tab = ribbon->findTabById("Sarnet::SarnetMainUI::iRibbonCreateTab");
    ASSERT_GE(tab, 0);
    ribbon->tabWidget()->setCurrentIndex(tab);

    QAction* action = Sarnet::getAction("pCreatePileSheetPilingIA");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Paratia di pali");
    QToolButton* button = nullptr;
    for (QToolButton* b : ribbon->findChildren<QToolButton*>())
        if (b->defaultAction() == action)
            button = b;
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);

    iOCControlBarItem* panel = plugin_test::shownPanel<iOCControlBarItem>("pCreatePileSheetPilingIACBItem");
    ASSERT_NE(panel, nullptr);
    iInteractor* tool = Sarnet::getInteractorManager()->getCurrentInteractor();
    ASSERT_NE(tool, nullptr);
    EXPECT_STREQ(tool->getClassName(), "pCreatePileSheetPilingIA");
    EXPECT_TRUE(panel->acceptAction()->isEnabled());
    EXPECT_TRUE(walls().empty()); // the preview is no part of the document

    auto* sections = fieldAt<mNodeGroupSelectorWidget>(panel, 0, 0);
    auto* materials = fieldAt<mNodeGroupSelectorWidget>(panel, 0, 2);
    auto* number = fieldAt<QSpinBox>(panel, 0, 4);
    auto* length = fieldAt<iDoubleSpinBox>(panel, 1, 4);
    auto* depth = fieldAt<iDoubleSpinBox>(panel, 1, 6);
    ASSERT_TRUE(sections && materials && number && length && depth);
    chooseFirst(sections);
    chooseFirst(materials);
    type(number, "12");
    type(length, "14");
    type(depth, "6");
    EXPECT_EQ(tool->getPropertyValue<mSectionObserver>("pilesection").get(), section);
    // The first frames of the window and its views are drawn by now.
    QTest::qWait(1500);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/pile-wall-road-panel.png"));

    QToolButton* ok = nullptr;
    for (QToolButton* b : panel->findChildren<QToolButton*>())
        if (b->defaultAction() == panel->acceptAction())
            ok = b;
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            // The command has ended: only the program's selection tool is left.
            iInteractorManager* tools = Sarnet::getInteractorManager();
            return tools->getCount() == 1 &&
                   std::string(tools->getCurrentInteractor()->getClassName()) == "iSelectIA";
        },
        5000));

    const std::vector<pSheetPilingGroup*> made = walls();
    ASSERT_EQ(made.size(), 1u);
    pSheetPilingGroup* wall = made[0];
    EXPECT_STREQ(wall->getClassName(), "pPileSheetPilingGroup");
    EXPECT_EQ(wall->getPropertyValue<int>("numpiles"), 12);
    EXPECT_EQ(wall->getPropertyValue<double>("pileslength"), 14.0);
    EXPECT_EQ(wall->get_depth(), 6.0);
    EXPECT_EQ(wall->getPropertyValue<mSectionObserver>("pilesection").get(), section);
    EXPECT_EQ(wall->get_material().get(), concrete);
    const auto& history = manager->getUndoRedoManager()->getUndoList();
    ASSERT_FALSE(history.empty());
    EXPECT_EQ(history.front()->getName(), "Crea una paratia di pali");

    // The new wall selected, with its property grid.
    layer->addObjectSelection(wall);
    auto* ui = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(ui, nullptr);
    iPropertyEditor* grid = ui->getPropertyEditor();
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return grid->findWidgetByProperty("pPileSheetPilingGroup::numpiles") != nullptr; }, 10000));
    QTest::qWait(1000);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/pile-wall-road.png"));

    // "Annulla" of the main UI takes the wall away; the tool may then make one again.
    layer->clearObjectSelection();
    ASSERT_TRUE(ui->undoAction()->isEnabled());
    ui->undoAction()->trigger();
    QTest::qWait(300);
    EXPECT_TRUE(walls().empty());
}

} // namespace

TEST(PileWallRoad, TheRibbonActionItsPanelOkAndUndo) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    VeskStartHooks hooks;
    hooks.afterLayers = [] {
        iNodeLayer* sections = iLayersManager::registerNodeLayerClass("iNodeLayer", "mSectionsLayer");
        iNodeLayer* materials = iLayersManager::registerNodeLayerClass("iNodeLayer", "mMaterialsLayer");
        ASSERT_TRUE(sections && materials);
        osg::ref_ptr<mRectangularSectionGroup> section = new mRectangularSectionGroup;
        section->set_name("Pali 60x60");
        section->set_base(0.6);
        section->set_height(0.6);
        sections->addObject(section.get(), true);
        osg::ref_ptr<mMaterialGroup> concrete = new mMaterialGroup;
        concrete->set_name("C25/30");
        materials->addObject(concrete.get(), true);
    };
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
