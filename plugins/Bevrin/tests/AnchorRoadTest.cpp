// The anchor road in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. A wall of piles stands
// in the document; the ribbon action "Tirante" starts the anchor creation tool, the wall is
// selected, the panel gets a material, a criterion and a distance from the keyboard, and "Ok"
// leaves one anchor under the wall with one undo step. A screenshot of the main window with the
// panel and the preview; then the anchor selected, its adhesion typed into the property grid
// (anchor-road-grid.png), and the drawing parameters of the bars with their spacing typed in the
// same grid. The program lives in <build>/bin beside Vesk.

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
#include "family/model/mSectionGroup.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"
#include "product/ui/pLayFilterComboBoxWidget.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string>

namespace {

using plugin_test::buttonOf;
using plugin_test::fieldAt;
using plugin_test::firstOf;
using plugin_test::geometrics;
using plugin_test::MainUI;

void road() {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    iGeometricsLayer* layer = geometrics();
    ASSERT_NE(layer, nullptr);
    auto* steel = firstOf<pAnchorMaterialGroup>("mMaterialsLayer");
    auto* rule = firstOf<pAnchorCriterionGroup>("mCriterionsLayer");
    auto* section = firstOf<mSectionGroup>("mSectionsLayer");
    ASSERT_TRUE(steel && rule && section);
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);

    // The wall of the pile-wall plug-in, made by class name.
    Kestrum* made = Kestrum::newClass("pPileSheetPilingGroup");
    osg::ref_ptr<iGeometricGroup> wall = dynamic_cast<iGeometricGroup*>(made);
    ASSERT_NE(wall, nullptr);
    wall->setPropertyValue("pilesection", mSectionObserver(section));
    layer->addObject(wall.get(), true);
    wall->updateGeometry(true);
    iLayersManager::getInstance()->getUndoRedoManager()->flush();

    auto* ribbon = window->findChild<iRibbonBar*>();
    ASSERT_NE(ribbon, nullptr);
    const int tab = ribbon->findTabById("Sarnet::SarnetMainUI::iRibbonCreateTab");
    ASSERT_GE(tab, 0);
    ribbon->tabWidget()->setCurrentIndex(tab);
    QAction* action = Sarnet::getAction("pCreateAnchorGroupIA");
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), "Tirante");
    QToolButton* button = buttonOf(ribbon, action);
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);

    iOCControlBarItem* panel = plugin_test::shownPanel<iOCControlBarItem>("pCreateAnchorGroupIACBItem");
    ASSERT_NE(panel, nullptr);
    iInteractor* tool = Sarnet::getInteractorManager()->getCurrentInteractor();
    ASSERT_NE(tool, nullptr);
    EXPECT_STREQ(tool->getClassName(), "pCreateAnchorGroupIA");
    EXPECT_FALSE(panel->acceptAction()->isEnabled());

    layer->addObjectSelection(wall.get());
    auto* material = fieldAt<pLayFilterComboBoxWidget>(panel, 0, 0);
    auto* criterion = fieldAt<pLayFilterComboBoxWidget>(panel, 1, 0);
    auto* distance = fieldAt<iDoubleSpinBox>(panel, 0, 2);
    ASSERT_TRUE(material && criterion && distance);
    for (pLayFilterComboBoxWidget* box : {material, criterion}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down); // from the blank entry to the one object
    }
    distance->setFocus();
    distance->selectAll();
    QTest::keyClicks(distance, "2.5");
    QTest::keyClick(distance, Qt::Key_Return);
    EXPECT_TRUE(panel->acceptAction()->isEnabled());
    // The preview is no part of the document.
    EXPECT_EQ(wall->getNumChildren() > 0 ? dynamic_cast<pAnchorGroup*>(wall->getChild(wall->getNumChildren() - 1))
                                         : nullptr,
              nullptr);
    QTest::qWait(1500);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/anchor-road-panel.png"));

    QToolButton* ok = buttonOf(panel, panel->acceptAction());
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

    pAnchorGroup* anchor = nullptr;
    int anchors = 0;
    for (unsigned int i = 0; i < wall->getNumChildren(); ++i)
        if (auto* a = dynamic_cast<pAnchorGroup*>(wall->getChild(i))) {
            anchor = a;
            ++anchors;
        }
    ASSERT_EQ(anchors, 1);
    EXPECT_EQ(anchor->get_target().get(), wall.get());
    EXPECT_EQ(anchor->get_amat().get(), steel);
    EXPECT_EQ(anchor->get_acrit().get(), rule);
    EXPECT_DOUBLE_EQ(anchor->get_dist_wall_top(), 2.5);
    const auto& history = iLayersManager::getInstance()->getUndoRedoManager()->getUndoList();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.front()->getName(), "Crea Tirante");
    QTest::qWait(1000);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/anchor-road.png"));

    // The anchor selected: the property grid shows its rows. The adhesion typed in the unit of
    // its label is the value the anchor holds, which the calculation reads as kg/cm².
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(ui, nullptr);
    iPropertyEditor* grid = ui->getPropertyEditor();
    ASSERT_NE(grid, nullptr);
    layer->clearObjectSelection();
    layer->addObjectSelection(anchor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isInTargets(anchor); }, 10000));
    const iPropertyEditor::iPropertyGridItem* row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& category : grid->getCategories())
                for (const auto& item : category->items)
                    if (item->property->getName() == "adesion" && item->label)
                        row = item.get();
            return row != nullptr;
        },
        10000));
    EXPECT_EQ(row->label->text().trimmed().toStdString(), "Adesione [Kg/cmq]");
    auto* field = qobject_cast<QAbstractSpinBox*>(row->widget);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "2.5");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(anchor->get_adesion(), 2.5);
    QTest::qWait(1000);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/anchor-road-grid.png"));
    // Under the program's skin, a label that wraps ("Distanza dalla testa [m]") keeps the height
    // of all its lines: the row below does not cut its second line off.
    int wrapped = 0;
    for (const auto& category : grid->getCategories())
        for (const auto& item : category->items)
            if (item->label && item->label->isVisible()) {
                QLabel* label = item->label;
                const int needed = label->heightForWidth(label->width());
                wrapped += needed >= 2 * label->fontMetrics().lineSpacing() ? 1 : 0;
                EXPECT_GE(label->height(), needed) << label->text().trimmed().toStdString();
            }
    EXPECT_GT(wrapped, 0);

    // The drawing parameters of the wall's bars in the same grid: the spacing of the bar
    // schedule is a drawing length in metres, as its label says.
    iNodeLayer* sets = iLayersManager::getLayer("mReinforcementSetLayer");
    ASSERT_NE(sets, nullptr);
    osg::ref_ptr<pVeskReinforcementSetBaseGroup> drawing = new pVeskReinforcementSetBaseGroup;
    sets->addObject(drawing.get(), true);
    layer->clearObjectSelection();
    iLayersManager::setCurrentLayer(sets->getModelId());
    sets->addObjectSelection(drawing.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->isInTargets(drawing.get()); }, 10000));
    row = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const auto& category : grid->getCategories())
                for (const auto& item : category->items)
                    if (item->property->getName() == "distanzaFerri_m" && item->label)
                        row = item.get();
            return row != nullptr;
        },
        10000));
    EXPECT_EQ(row->label->text().trimmed().toStdString(), "Distanza tra i ferri [m]");
    field = qobject_cast<QAbstractSpinBox*>(row->widget);
    ASSERT_NE(field, nullptr);
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, "0.5");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(drawing->get_distanzaFerri_m(), 0.5);
}

} // namespace

TEST(AnchorRoad, TheTiranteButtonOnASelectedWallMakesAnAnchor) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    VeskStartHooks hooks;
    hooks.afterLayers = [] {
        iNodeLayer* sections = iLayersManager::registerNodeLayerClass("iNodeLayer", "mSectionsLayer");
        iNodeLayer* materials = iLayersManager::registerNodeLayerClass("iNodeLayer", "mMaterialsLayer");
        iNodeLayer* criteria = iLayersManager::registerNodeLayerClass("iNodeLayer", "mCriterionsLayer");
        ASSERT_TRUE(sections && materials && criteria);
        osg::ref_ptr<mRectangularSectionGroup> section = new mRectangularSectionGroup;
        section->set_name("Pali 60x60");
        sections->addObject(section.get(), true);
        osg::ref_ptr<pAnchorMaterialGroup> steel = new pAnchorMaterialGroup;
        steel->set_name("Trefoli");
        materials->addObject(steel.get(), true);
        osg::ref_ptr<pAnchorCriterionGroup> rule = new pAnchorCriterionGroup;
        rule->set_name("NTC");
        criteria->addObject(rule.get(), true);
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
