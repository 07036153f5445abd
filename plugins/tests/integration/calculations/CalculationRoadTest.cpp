// The calculation road in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox, nothing made before
// the plug-ins load. An engineer makes the catalogue objects with the palettes' "Nuovo" buttons,
// a wall of piles with its ribbon action and panel, a one-layer stratigraphy of sand, a uniform
// load behind the wall, a scenario and a calculation linked to it in the property grid; then
// "Controllo dati..." and "Calcolo" on the ribbon's "Analisi" tab, undo and redo, and the
// calculated project saved, emptied and opened through the project commands. A second case runs
// damaged and impossible models through the same "Calcolo" button: each gives its finding in the
// check list and no result. The program lives in <build>/bin beside Vesk.

#include "plugins/tests/ProgramRun.h"
#include "plugins/tests/RoadSupport.h"
#include "product/app/veskMain.h"

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iExceptionWidget.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/checks/xSlopeStability.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/ui/mKarvoMainUI.h"
#include "family/ui/mNodeGroupSelectorWidget.h"
#include "family/ui/mCatalogueSelectorWidgets.h"
#include "family/ui/mTerreniSelectorWidget.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationGroup.h"
#include "plugins/Tolvar/pSpringInterval.h"
#include "product/model/pSheetPilingGroup.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using plugin_test::buttonOf;
using plugin_test::chooseFirst;
using plugin_test::commandEnded;
using plugin_test::fieldAt;
using plugin_test::mainUI;
using plugin_test::newFromPalette;
using plugin_test::ribbonButton;
using plugin_test::settle;
using plugin_test::showPalette;
using plugin_test::theCalculation;
using plugin_test::theWall;
using plugin_test::type;
using plugin_test::undoCount;

using plugin_test::AnalysisGroup;
using plugin_test::ElementsGroup;
using plugin_test::MainUI;
using plugin_test::Pending;
using plugin_test::objectsOf;

// ---- finding things ---------------------------------------------------------------------------

template <class W> std::vector<W*> panelWidgets(QWidget* panel) {
    std::vector<W*> found;
    for (W* widget : panel->findChildren<W*>())
        if (widget->window() == panel->window())
            found.push_back(widget);
    return found;
}

void accept(iOCControlBarItem* panel) {
    QToolButton* ok = buttonOf(panel, panel->acceptAction());
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 5000));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(commandEnded, 5000));
}

// What the check list shows: per block its title and its findings' messages.
struct CheckList {
    QString title;
    std::vector<std::pair<QString, QStringList>> blocks;
    QStringList findings() const {
        QStringList all;
        for (const auto& [block, items] : blocks)
            all << items;
        return all;
    }
    bool has(const QString& message) const { return findings().contains(message); }
    QStringList details; // every finding with its description, for the failure messages
};

CheckList readCheckList() {
    CheckList list;
    iExceptionWidget* dialog = Sarnet::getMainWindow()->checkDialog();
    list.title = dialog->windowTitle();
    auto* tree = dialog->findChild<QTreeWidget*>();
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* block = tree->topLevelItem(i);
        QStringList items;
        for (int j = 0; j < block->childCount(); ++j) {
            // "message : object", as the list shows it; the description stands below it.
            QTreeWidgetItem* finding = block->child(j);
            items << finding->text(0).section(" : ", 0, 0);
            QStringList texts;
            if (QWidget* row = tree->itemWidget(finding, 0))
                for (QLabel* label : row->findChildren<QLabel*>())
                    if (!label->text().isEmpty())
                        texts << label->text();
            list.details << texts.join(" / ");
        }
        list.blocks.emplace_back(block->text(0), items);
    }
    return list;
}

std::string undoTop() {
    const auto& list = iLayersManager::getInstance()->getUndoRedoManager()->getUndoList();
    return list.empty() ? std::string() : list.front()->getName();
}

void press(const char* actionId) {
    QToolButton* button = ribbonButton("Virrel::iRibbonAnalysisTab", actionId);
    ASSERT_NE(button, nullptr) << actionId;
    ASSERT_TRUE(button->isVisible()) << actionId;
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(commandEnded, 30000));
    settle(100);
}

// Whether a message of the status bar after the first `from` holds all of `texts` (the history
// starts again when it grows long: then every message counts).
bool saidSince(int from, const QStringList& texts) {
    const QStringList& history = mainUI()->getMessageHistory();
    for (int i = history.size() < from ? 0 : from; i < history.size(); ++i) {
        bool all = true;
        for (const QString& text : texts)
            all = all && history[i].contains(text);
        if (all)
            return true;
    }
    return false;
}

// The warnings the pile-wall check gives for a scenario of one ultimate combination: none of
// them stops a calculation.
const QStringList AcceptedWarnings = {"Nessuna combinazione sismica", "Nessuna combinazione in esercizio"};

// The warnings of the calculation (the finding "Solutore", its text in the description) about
// failure circles of the centre grid that the global stability leaves out because their arc runs
// through a side or the bottom of the soil model instead of leaving it through the ground: one
// line per edge, "N cerchi di M centri ignorati: attraversano il lato destro del modello
// (x = 15.00 m)".
bool leftOutAtTheModelEdges(const QString& detail) {
    static const QRegularExpression summary(
        "\\b\\d+ cerch(i|io) di \\d+ centr(i|o) ignorati: attraversano (il lato (destro|sinistro)|il fondo) del modello \\(");
    return summary.match(detail).hasMatch();
}

// ---- the model, made as the engineer makes it ---------------------------------------------------

// The model with piles `pileLength` metres long (typed into the wall's panel).
void buildModel(const char* pileLength = "10") {
    // 1. The catalogues: a sand, a pile section, a concrete, a criterion, the drawing parameters,
    //    a load condition and a centre grid, each with its palette's "Nuovo".
    auto* soil = dynamic_cast<mTerrenoGroup*>(
        newFromPalette(ElementsGroup, "Sodrik::mTerreniView", "mTerreniLayer", "Terreno"));
    ASSERT_NE(soil, nullptr);
    soil->set_name("Sabbia");
    soil->set_specweight(1800.0); // 18 kN/m3 in kg/m3
    soil->set_satspecweight(2000.0);
    soil->set_phi(30.0);
    soil->set_cohesion(0.0);
    soil->set_phisoilwall(20.0);

    auto* section = dynamic_cast<mSectionGroup*>(
        newFromPalette(ElementsGroup, "Helsk::mSectionsView", "mSectionsLayer", "Sezione circolare"));
    ASSERT_NE(section, nullptr);
    section->set_name("Pali D600");
    section->setPropertyValue<double>("radius", 0.3);
    auto* concrete = dynamic_cast<mMaterialGroup*>(
        newFromPalette(ElementsGroup, "Iskol::mMaterialsView", "mMaterialsLayer",
                       QString::fromStdString(Kestrum::getClassAlias("mIsotropicMaterialGroup"))));
    ASSERT_NE(concrete, nullptr);
    concrete->set_name("C25/30");
    osg::Node* criterion =
        newFromPalette(AnalysisGroup, "Yeltin::mCriterionsView", "mCriterionsLayer",
                       QString::fromStdString(Kestrum::getClassAlias("pVeskCriterionClsCircularGroup")));
    ASSERT_NE(criterion, nullptr);
    // Without anchors the head may move as much as the excavation bottom: the engineer sets the
    // two limits alike, as the check asks.
    auto* limits = dynamic_cast<Kestrum*>(criterion);
    ASSERT_NE(limits, nullptr);
    limits->setPropertyValue<double>("headDispLim", limits->getPropertyValue<double>("jtsDispLim"));
    osg::Node* centres = newFromPalette(AnalysisGroup, "Morwel::mCenterGridsView", "mCenterGridsLayer",
                                     QString::fromStdString(Kestrum::getClassAlias("mCenterGridGroup")));
    ASSERT_NE(centres, nullptr);
    osg::Node* drawing = newFromPalette(ElementsGroup, "Armak::mReinforcementSetView", "mReinforcementSetLayer",
                                        QString::fromStdString(Kestrum::getClassAlias("pVeskReinforcementSetBaseGroup")));
    ASSERT_NE(drawing, nullptr);
    auto* condition = dynamic_cast<mLoadConditionGroup*>(
        newFromPalette(AnalysisGroup, "Burdan::mLoadConditionsView", "mLoadConditionsLayer",
                       QString::fromStdString(Kestrum::getClassAlias("mLoadConditionGroup"))));
    ASSERT_NE(condition, nullptr);
    condition->set_name("Permanenti");

    // 2. The wall of piles: excavation 4 m, piles 10 m (or as given).
    QToolButton* create = ribbonButton("Sarnet::SarnetMainUI::iRibbonCreateTab", "pCreatePileSheetPilingIA");
    ASSERT_NE(create, nullptr);
    QTest::mouseClick(create, Qt::LeftButton);
    iOCControlBarItem* wallPanel =
        plugin_test::shownPanel<iOCControlBarItem>("pCreatePileSheetPilingIACBItem");
    ASSERT_NE(wallPanel, nullptr);
    chooseFirst(fieldAt<mNodeGroupSelectorWidget>(wallPanel, 0, 0));
    chooseFirst(fieldAt<mNodeGroupSelectorWidget>(wallPanel, 1, 0));
    chooseFirst(fieldAt<mNodeGroupSelectorWidget>(wallPanel, 0, 2));
    chooseFirst(fieldAt<mNodeGroupSelectorWidget>(wallPanel, 1, 2));
    auto* length = fieldAt<iDoubleSpinBox>(wallPanel, 1, 4);
    auto* depth = fieldAt<iDoubleSpinBox>(wallPanel, 1, 6);
    ASSERT_TRUE(length && depth);
    type(depth, "4");
    type(length, pileLength);
    accept(wallPanel);
    pSheetPilingGroup* wall = theWall();
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(wall->get_depth(), 4.0);
    EXPECT_EQ(wall->getPropertyValue<double>("pileslength"), QString(pileLength).toDouble());

    // 3. The uphill stratigraphy: one layer of the sand, from the layer table of its panel.
    QAction* uphill = Sarnet::getAction("mCreateStratMonteIA");
    ASSERT_NE(uphill, nullptr);
    uphill->trigger();
    iOCControlBarItem* monte = plugin_test::shownPanel<iOCControlBarItem>("mCreateStratMonteIACBItem");
    ASSERT_NE(monte, nullptr);
    const auto counts = panelWidgets<QSpinBox>(monte);
    ASSERT_FALSE(counts.empty());
    type(counts[0], "1");
    settle();
    const auto buttons = panelWidgets<QPushButton>(monte);
    QPushButton* values = nullptr;
    for (QPushButton* b : buttons)
        if (b->text() == "Valori strati")
            values = b;
    ASSERT_NE(values, nullptr);
    QTest::mouseClick(values, Qt::LeftButton);
    auto* popup = monte->findChild<iPopupWidget*>();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 5000));
    auto* entries = popup->findChild<QListWidget*>();
    auto* soilSelector = popup->findChild<mTerreniSelectorWidget*>();
    ASSERT_TRUE(entries && soilSelector);
    entries->setFocus();
    entries->selectAll();
    chooseFirst(soilSelector);
    popup->closeWidget();
    accept(monte);
    settle();
    const auto layers = objectsOf<mStratoTerrenoGroup>("iGeometricsLayer", "mStratoTerrenoGroup");
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_EQ(layers[0]->get_terreno().get(), soil);

    // 4. A uniform load of 10 kPa (1000 kg/m2) on the ground behind the wall, of "Permanenti".
    auto* model = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    ASSERT_NE(model, nullptr);
    model->clearObjectSelection();
    QAction* uniform = Sarnet::getAction("mCreaCaricoUniformeIA");
    ASSERT_NE(uniform, nullptr);
    uniform->trigger();
    iOCControlBarItem* loadPanel = plugin_test::shownPanel<iOCControlBarItem>("mCreaCaricoUniformeIACBItem");
    ASSERT_NE(loadPanel, nullptr);
    model->addObjectSelection(layers[0]);
    const auto conditions = panelWidgets<mNodeGroupSelectorWidget>(loadPanel);
    ASSERT_EQ(conditions.size(), 1u);
    settle(50);
    chooseFirst(conditions[0]);
    const auto loadValues = panelWidgets<iDoubleSpinBox>(loadPanel);
    ASSERT_FALSE(loadValues.empty());
    type(loadValues[0], "1000");
    accept(loadPanel);
    settle();
    const auto loads = objectsOf<mCaricoGroup>("iGeometricsLayer", "mCaricoGroup");
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(loads[0]->get_loadcondition().get(), condition);
    model->clearObjectSelection();

    // 5. A scenario from the palette "Scenari di calcolo": one combination; its condition added
    //    in the combination table of the property grid.
    auto* scenario = dynamic_cast<pCalcScenarioGroup*>(newFromPalette(
        AnalysisGroup, "Oskelt::mScenariView", "mScenariLayer",
        QString::fromStdString(Kestrum::getClassAlias("pCalcScenarioNTGroup"))));
    ASSERT_NE(scenario, nullptr);
    ASSERT_EQ(scenario->getNumCombinations(), 1);
    {
        // What the combination table sets: the condition in the scenario, every check of the
        // ultimate combination on.
        pCombinationSet set = scenario->get_combinations();
        set.addCondition(condition);
        for (int check = CHECK_RIGID_BODY_MOTION; check <= CHECK_DISPLACEMENTS; ++check)
            set.getCombination(0)->setCheckOn(pCheckTypes(check), true);
        scenario->set_combinations(set);
    }

    // 6. A calculation from the palette "Calcoli", linked to the scenario in the property grid.
    auto* calculation = dynamic_cast<pCalculationGroup*>(
        newFromPalette(AnalysisGroup, "Virrel::pCalculationsView", "mCalcoliLayer",
                       QString::fromStdString(Kestrum::getClassAlias("pCalculationGroup"))));
    ASSERT_NE(calculation, nullptr);
    iLayersManager::setCurrentLayer(iLayersManager::getLayer("mCalcoliLayer"));
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(karvo, nullptr);
    iPropertyEditor* grid = karvo->getPropertyEditor();
    ASSERT_NE(grid, nullptr);
    QWidget* link = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (link = grid->findWidgetByProperty("pCalculationGroup::scenario")) != nullptr; }, 10000));
    auto* scenarioSelector = dynamic_cast<mNodeGroupSelectorWidget*>(link);
    ASSERT_NE(scenarioSelector, nullptr);
    chooseFirst(scenarioSelector);
    settle();
    EXPECT_EQ(calculation->get_scenario().get(), scenario);

    // 7. The centre grid, chosen in the row "Griglia dei centri" of the same grid.
    QWidget* gridRow = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (gridRow = grid->findWidgetByProperty("mCalcBaseGroup::centergrid")) != nullptr; }, 10000))
        << "the calculation's centre-grid link has no chooser";
    auto* gridSelector = dynamic_cast<mCenterGridSelectorWidget*>(gridRow);
    ASSERT_NE(gridSelector, nullptr);
    chooseFirst(gridSelector);
    settle();
    EXPECT_EQ(calculation->get_centergrid().get(), dynamic_cast<mCenterGridGroup*>(centres));
}

// ---- the road ----------------------------------------------------------------------------------

void road(const QString& folder) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_STREQ(iLayersManager::getLayer("mCalcoliLayer")->getClassName(), "pCalculationsLayer");
    buildModel();
    if (testing::Test::HasFatalFailure())
        return;
    pCalculationGroup* calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);
    iLayerCompoundView* palette = showPalette(AnalysisGroup, "Virrel::pCalculationsView");
    ASSERT_NE(palette, nullptr);
    auto* list = qobject_cast<iLayerListView*>(palette->getLayerView());
    ASSERT_NE(list, nullptr);
    QListWidgetItem* entry = list->getObjectItem(calculation);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->text().endsWith(Pending)) << entry->text().toStdString();
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);

    // 7. "Controllo dati...": the check list, no error, nothing changed, no undo step.
    iLayersManager* manager = iLayersManager::getInstance();
    const std::size_t steps = undoCount();
    press("Virrel::exceptionCheck");
    CheckList checked = readCheckList();
    EXPECT_EQ(checked.title, "Controllo dati");
    EXPECT_FALSE(checked.blocks.empty());
    for (const QString& finding : checked.findings())
        EXPECT_TRUE(AcceptedWarnings.contains(finding)) << checked.details.join("\n").toStdString();
    EXPECT_EQ(undoCount(), steps);
    EXPECT_FALSE(calculation->get_isValid());
    QTest::qWait(500);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/calculation-road-check.png"));
    window->checkDialog()->hide();

    // 8. "Calcolo": the entry loses its mark, the calculation holds one combination's results.
    press("Virrel::calculate");
    CheckList calculated = readCheckList();
    EXPECT_EQ(calculated.title, "Calcolo");
    const QStringList findings = calculated.findings();
    ASSERT_EQ(findings.size(), calculated.details.size());
    for (int k = 0; k < findings.size(); ++k)
        EXPECT_TRUE(AcceptedWarnings.contains(findings[k]) ||
                    (findings[k] == "Solutore" && leftOutAtTheModelEdges(calculated.details[k])))
            << calculated.details[k].toStdString();
    // The stratigraphy's block ends 15 m behind the wall and 50 m in front of it: every one of the
    // grid's 11 x 11 centres (x from 0 to 10 m, 1 m apart) has circles that cross the right side
    // (the largest radii reach past 15 - x) and circles that cross the left side (its largest
    // radius, above 50 m, passes x = -50 m): one line for each side, each of the 121 centres.
    for (const char* edge : {"ignorati: attraversano il lato destro del modello (x = 15.00 m)",
                             "ignorati: attraversano il lato sinistro del modello (x = -50.00 m)"}) {
        const QStringList lines = calculated.details.filter(edge);
        ASSERT_EQ(lines.size(), 1) << edge << "\n" << calculated.details.join("\n").toStdString();
        const QRegularExpressionMatch counts =
            QRegularExpression("(\\d+) cerchi di (\\d+) centri").match(lines[0]);
        ASSERT_TRUE(counts.hasMatch()) << lines[0].toStdString();
        EXPECT_EQ(counts.captured(2).toInt(), 121) << lines[0].toStdString();
        EXPECT_GE(counts.captured(1).toInt(), 121) << lines[0].toStdString();
    }
    window->checkDialog()->hide();
    ASSERT_TRUE(calculation->get_isValid());
    {
        // The global factor is that of a circle through the ground surface, turning the soil into
        // the excavation, well above 1: the calculation's default method, the ordinary method of
        // slices, over the same grid and the same circles by thin slices outside the program
        // (engine/wall/tests/slopesearch/cut_wall_reference.py 0 1000 1000 10 10 500 dry
        // bottom=-59500) gives 2.862 at centre (0, 1) m, R 11 m; the engine's strips 0.5 m wide
        // within 1 %. Before, the program took a circle that turned the whole block out through
        // the model's side at x = 15 m. What the safety-factor map draws, the centres' circles
        // and the worst one's slices, stays inside the model.
        auto& slope = calculation->getUlsCheckRes().slope.results;
        ASSERT_EQ(slope.size(), 1u);
        xSlopeStability& worst = slope[0];
        EXPECT_NEAR(worst.getSf(), 2.862, 0.01 * 2.862);
        EXPECT_EQ(worst.getXC(), 0.0);
        EXPECT_EQ(worst.getYC(), 1000.0);
        EXPECT_NEAR(worst.getRadius(), 11000.0, 1.0);
        EXPECT_LT(worst.getMdestab(), 0.0);
        auto inside = [](double xc, double yc, double R) {
            for (const auto& [x, ground] : {std::pair{-50000.0, -4000.0}, std::pair{15000.0, 0.0}}) {
                const double dx = std::fabs(x - xc);
                if (dx < R && yc - std::sqrt(R * R - dx * dx) < ground - 1.0)
                    return false;
            }
            return true;
        };
        EXPECT_TRUE(inside(worst.getXC(), worst.getYC(), worst.getRadius()));
        ASSERT_FALSE(worst.get_gridPointRes().empty());
        for (const xGridPointResults& g : worst.get_gridPointRes())
            EXPECT_TRUE(inside(g.centre.x, g.centre.y, g.radius)) << g.centre.x << ", " << g.centre.y << ", R " << g.radius;
        ASSERT_FALSE(worst.getStripesMin().empty());
        for (const auto& slice : worst.getStripesMin())
            for (const xClipData& piece : slice)
                for (const auto& v : piece.polygon) {
                    EXPECT_GT(v(0), -50000.0 + 1.0);
                    EXPECT_LT(v(0), 15000.0 - 1.0);
                }
    }
    EXPECT_FALSE(entry->text().endsWith(Pending)) << entry->text().toStdString();
    ASSERT_EQ(calculation->getCalcResults().combinations.size(), 1u);
    const auto& moment = calculation->getCalcResults().combinations[0].femResults.moment.points;
    ASSERT_FALSE(moment.empty());
    double largest = 0.0;
    for (const auto& p : moment)
        largest = std::max(largest, std::fabs(p.y));
    EXPECT_GT(largest, 0.0);
    iLayersManager::getLayer("mCalcoliLayer")->clearObjectSelection();
    iLayersManager::getLayer("mCalcoliLayer")->addObjectSelection(calculation);
    iControlBarItem* panel = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            panel = mainUI()->getControlBar()->getCurrentControlItem();
            return panel && std::string(panel->getClassName()) == "pCalcControlBarItem";
        },
        5000));
    EXPECT_TRUE(Sarnet::getAction("Virrel::diagrammi")->isEnabled());
    QToolButton* diagrams = buttonOf(panel, Sarnet::getAction("Virrel::diagrammi"));
    ASSERT_NE(diagrams, nullptr);
    EXPECT_TRUE(diagrams->isEnabled());
    ribbonButton("Virrel::iRibbonAnalysisTab", "Virrel::calculate");
    QTest::qWait(1000);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/calculation-road.png"));
    const std::vector<double> before = [&] {
        std::vector<double> values;
        for (const auto& p : moment)
            values.push_back(p.y);
        return values;
    }();

    // 9. The undo list's top is "Calcolo"; undo brings back the uncalculated state, redo the
    //    results.
    EXPECT_EQ(undoTop(), "Calcolo");
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(karvo, nullptr);
    karvo->undoAction()->trigger();
    settle();
    calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);
    EXPECT_FALSE(calculation->get_isValid());
    EXPECT_TRUE(calculation->getCalcResults().combinations.empty());
    ASSERT_TRUE(karvo->redoAction()->isEnabled());
    karvo->redoAction()->trigger();
    settle();
    calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);
    ASSERT_TRUE(calculation->get_isValid());

    // 10. "Salva con nome", "Nuovo", "Apri": the calculation comes back valid with its results.
    const QString path = QDir(folder).filePath("paratia.vsk");
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    karvo->saveAsAction()->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    // The project of this road is the fixture of the teardown test (tests/road-project.vsk);
    // VESK_ROAD_PROJECT names where a copy goes when it is made again.
    if (const QString copy = QString::fromLocal8Bit(qgetenv("VESK_ROAD_PROJECT")); !copy.isEmpty()) {
        QFile::remove(copy);
        EXPECT_TRUE(QFile::copy(path, copy));
    }
    karvo->newAction()->trigger();
    settle();
    EXPECT_EQ(theCalculation(), nullptr);
    EXPECT_EQ(theWall(), nullptr);
    karvo->openAction()->trigger();
    settle();
    mKarvoMainUI::prompts() = mKarvoPrompts();
    calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);
    EXPECT_TRUE(calculation->get_isValid());
    ASSERT_EQ(calculation->getCalcResults().combinations.size(), 1u);
    const auto& reopened = calculation->getCalcResults().combinations[0].femResults.moment.points;
    ASSERT_EQ(reopened.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(reopened[i].y, before[i]) << i;
    EXPECT_NE(theWall(), nullptr);
    EXPECT_FALSE(manager->dbChanged());
}

// ---- damaged and impossible models ---------------------------------------------------------------

struct Spoil {
    const char* model;
    std::function<void(const QString& folder, const QString& path)> spoil;
    QString expected; // a finding the check list must show
};

void removeObject(osg::Node* object) {
    if (!object)
        return;
    for (const char* name : {"iGeometricsLayer", "mSectionsLayer", "mCalcoliLayer", "mScenariLayer"}) {
        iNodeLayer* layer = iLayersManager::getLayer(name);
        if (layer && layer->containObject(layer->getRoot(), object)) {
            layer->removeObject(object, true);
            return;
        }
    }
}

mTerrenoGroup* theSoil() {
    const auto soils = objectsOf<mTerrenoGroup>("mTerreniLayer", "mTerrenoGroup");
    return soils.size() == 1 ? soils[0] : nullptr;
}

void openProject(const QString& path) {
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    mKarvoMainUI::prompts().saveChanges = [](QWidget*, const QString&) { return QMessageBox::Discard; };
    mKarvoMainUI::prompts().openFileName = [=](QWidget*, const QString&, const QString&) { return path; };
    karvo->openAction()->trigger();
    settle();
}

void damagedModels(const QString& folder) {
    buildModel();
    if (testing::Test::HasFatalFailure())
        return;
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    const QString good = QDir(folder).filePath("buono.vsk");
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return good; };
    karvo->saveAsAction()->trigger();
    ASSERT_TRUE(QFileInfo::exists(good));

    QStringList warnings;
    mKarvoMainUI::prompts().warning = [&](QWidget*, const QString& text) { warnings << text; };

    const Spoil rows[] = {
        {"no wall", [](const QString&, const QString&) { removeObject(theWall()); }, "Paratia non definita"},
        {"a wall and no calculation selected",
         [](const QString&, const QString&) { iLayersManager::getLayer("mCalcoliLayer")->clearObjectSelection(); },
         "Calcolo non definito"},
        {"calculation without scenario",
         [](const QString&, const QString&) { theCalculation()->set_scenario(pScenarioObserver()); },
         "Scenario non assegnato"},
        {"scenario without combinations",
         [](const QString&, const QString&) {
             auto* scenario = dynamic_cast<pCalcScenarioGroup*>(theCalculation()->get_scenario().get());
             pCombinationSet set = scenario->get_combinations();
             while (set.getNumCombinations() > 0)
                 set.removeCombination(0);
             scenario->set_combinations(set);
         },
         "Scenario errato"},
        {"wall whose section was deleted",
         [](const QString&, const QString&) {
             removeObject(theWall()->getPropertyValue<mSectionObserver>("pilesection").get());
         },
         "Sezione non assegnata"},
        {"soil springs that stop above the pile toe",
         [](const QString&, const QString&) {
             auto intervals = theWall()->getPropertyValue<pSpringIntervalDataArray>("intervals");
             for (auto& interval : intervals)
                 interval.length *= 0.5;
             theWall()->setPropertyValue("intervals", intervals);
         },
         "Intervalli molle paratia errati"},
        {"a soil with phi 0 and c 0 under the whole wall",
         [](const QString&, const QString&) { theSoil()->set_phi(0.0); },
         "Terreno senza resistenza"},
        {"a soil with phi 95",
         [](const QString&, const QString&) { theSoil()->set_phi(95.0); }, "Valore fuori range"},
        {"a soil with unit weight -1800",
         [](const QString&, const QString&) { theSoil()->set_specweight(-1800.0); }, "Valore fuori range"},
        {"a pile spacing of 0",
         [](const QString&, const QString&) { theWall()->setPropertyValue("pilesdistance", 0.0); },
         "Valore fuori range"},
        {"a pile length typed as -3",
         [](const QString&, const QString&) { theWall()->setPropertyValue("pileslength", -3.0); },
         "Paratia senza infissione"},
        {"a project file with the wall's record cut short",
         [&](const QString& dir, const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadOnly));
             QByteArray bytes = file.readAll();
             file.close();
             // The wall's object record: its class name, then the record's byte count (int32,
             // little-endian) and the record. The record loses its last 16 bytes and the count
             // says so: the file stays whole, the wall's record ends before the wall is read.
             const QByteArray name = "pPileSheetPilingGroup";
             auto readInt = [&](int i) {
                 return std::int32_t(std::uint32_t(std::uint8_t(bytes[i])) | std::uint32_t(std::uint8_t(bytes[i + 1])) << 8 |
                                     std::uint32_t(std::uint8_t(bytes[i + 2])) << 16 |
                                     std::uint32_t(std::uint8_t(bytes[i + 3])) << 24);
             };
             // The name also stands in other places (a table of class names): the record is
             // the occurrence followed by a byte count that fits in the file.
             int sizeAt = -1;
             std::int32_t size = 0;
             for (int at = bytes.indexOf(name); at >= 0 && sizeAt < 0; at = bytes.indexOf(name, at + 1)) {
                 const int candidate = at + name.size();
                 if (candidate + 4 > bytes.size())
                     break;
                 const std::int32_t n = readInt(candidate);
                 if (n > 64 && candidate + 4 + n <= bytes.size()) {
                     sizeAt = candidate;
                     size = n;
                 }
             }
             ASSERT_GT(sizeAt, 0);
             ASSERT_LE(sizeAt + 4 + size, bytes.size());
             const std::int32_t shorter = size - 16;
             QByteArray count(4, '\0');
             for (int k = 0; k < 4; ++k)
                 count[k] = char((std::uint32_t(shorter) >> (8 * k)) & 0xFFu);
             const QByteArray damaged = bytes.left(sizeAt) + count + bytes.mid(sizeAt + 4, shorter) +
                                        bytes.mid(sizeAt + 4 + size);
             const QString cut = QDir(dir).filePath("tagliato.vsk");
             QFile out(cut);
             ASSERT_TRUE(out.open(QIODevice::WriteOnly));
             out.write(damaged);
             out.close();
             // A new document, then the damaged file: the loader refuses it whole with its
             // message and the document stays as it was, without a wall.
             dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI))->newAction()->trigger();
             settle();
             warnings.clear();
             openProject(cut);
             ASSERT_EQ(warnings.size(), 1);
             EXPECT_TRUE(warnings[0].startsWith("Impossibile aprire il progetto")) << warnings[0].toStdString();
             EXPECT_EQ(theWall(), nullptr);
         },
         "Paratia non definita"},
    };
    for (const Spoil& row : rows) {
        SCOPED_TRACE(row.model);
        openProject(good);
        ASSERT_NE(theCalculation(), nullptr);
        // The saved calculation holds no results yet: it was never calculated.
        ASSERT_FALSE(theCalculation()->get_isValid());
        row.spoil(folder, good);
        settle(100);
        const int said = mainUI()->getMessageHistory().size();
        press("Virrel::calculate");
        const CheckList shown = readCheckList();
        EXPECT_EQ(shown.title, "Calcolo");
        EXPECT_TRUE(shown.has(row.expected)) << shown.findings().join(" | ").toStdString();
        // "Calcolo" says that it calculated nothing, and why: the list's last line and the
        // status bar.
        ASSERT_FALSE(shown.blocks.empty());
        EXPECT_EQ(shown.blocks.back().first, "Calcolo");
        EXPECT_EQ(shown.blocks.back().second, QStringList{"Nessun calcolo eseguito"});
        EXPECT_TRUE(shown.details.last().contains("Nessun calcolo eseguito: il controllo dei dati ha trovato"))
            << shown.details.last().toStdString();
        EXPECT_TRUE(mainUI()->getMessageLabel()->text().contains("Nessun calcolo eseguito: il controllo dei dati ha trovato"))
            << mainUI()->getMessageLabel()->text().toStdString();
        EXPECT_TRUE(saidSince(said, {"Nessun calcolo eseguito: il controllo dei dati ha trovato"}))
            << mainUI()->getMessageHistory().join("\n").toStdString();
        if (pCalculationGroup* calculation = theCalculation()) {
            EXPECT_FALSE(calculation->get_isValid());
            EXPECT_TRUE(calculation->getCalcResults().combinations.empty());
        }
        Sarnet::getMainWindow()->checkDialog()->hide();
    }
    mKarvoMainUI::prompts() = mKarvoPrompts();
}

// ---- values outside their domains ---------------------------------------------------------------

// The model of the road with an anchor 1 m below the head, saved by the program; then, in
// memory (as a file or a setter can leave them, never the property grid), a soil with an
// overconsolidation ratio of 0.5, a Poisson's ratio of 0.6, a negative Young's modulus and a
// wall friction above its friction angle, an anchor with a negative free length and a pile
// spacing of 0, saved again. The file opens with the values as they are; "Calcolo" lists each
// with its object and reason and calculates nothing; mended, the same project is calculated.
// Screenshot: values-outside-domains.png.
void valuesOutsideTheirDomains(const QString& folder) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    buildModel();
    if (testing::Test::HasFatalFailure())
        return;
    {
        osg::ref_ptr<pAnchorMaterialGroup> steel = new pAnchorMaterialGroup;
        steel->set_name("Trefoli");
        iLayersManager::getLayer("mMaterialsLayer")->addObject(steel.get(), true);
        osg::ref_ptr<pAnchorCriterionGroup> rule = new pAnchorCriterionGroup;
        rule->set_name("Tiranti");
        iLayersManager::getLayer("mCriterionsLayer")->addObject(rule.get(), true);
        osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
        anchor->set_name("T1");
        anchor->set_amat(pAnchorMaterialObserver(steel.get()));
        anchor->set_acrit(pAnchorCriterionObserver(rule.get()));
        anchor->set_target(pRetainingStructureObserver(theWall()));
        anchor->set_dist_wall_top(1.0);
        anchor->set_number(2);
        anchor->set_cableDiam(0.016);
        anchor->set_bulbDiam(0.3);
        anchor->set_angleDeg(15.0);
        anchor->set_freelength(4.0);
        anchor->set_bulblength(1.5);
        iLayersManager::getLayer("iGeometricsLayer")->addChildObject(theWall(), anchor.get(), true);
    }
    auto theAnchor = [] {
        const auto anchors = objectsOf<pAnchorGroup>("iGeometricsLayer", "pAnchorGroup");
        return anchors.size() == 1 ? anchors[0] : nullptr;
    };
    mTerrenoGroup* soil = theSoil();
    ASSERT_TRUE(soil && theAnchor());
    const double spacing = theWall()->getPropertyValue<double>("pilesdistance");
    ASSERT_GT(spacing, 0.0);
    soil->set_ocr(0.5);
    soil->set_poisson(0.6);
    soil->set_youngmod(-200.0);
    soil->set_phisoilwall(35.0); // phi 30
    theAnchor()->set_freelength(-4.0);
    theWall()->setPropertyValue("pilesdistance", 0.0);

    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    const QString path = QDir(folder).filePath("fuori-dominio.vsk");
    mKarvoMainUI::prompts().saveFileName = [&](QWidget*, const QString&, const QString&) { return path; };
    karvo->saveAsAction()->trigger();
    ASSERT_TRUE(QFileInfo::exists(path));
    karvo->newAction()->trigger();
    settle();
    ASSERT_EQ(theWall(), nullptr);
    openProject(path);
    mKarvoMainUI::prompts() = mKarvoPrompts();

    // Opened as it was written: nothing is changed behind the engineer's back.
    soil = theSoil();
    ASSERT_TRUE(soil && theAnchor() && theWall() && theCalculation());
    EXPECT_EQ(soil->get_ocr(), 0.5);
    EXPECT_EQ(soil->get_poisson(), 0.6);
    EXPECT_EQ(soil->get_youngmod(), -200.0);
    EXPECT_EQ(soil->get_phisoilwall(), 35.0);
    EXPECT_EQ(theAnchor()->get_freelength(), -4.0);
    EXPECT_EQ(theWall()->getPropertyValue<double>("pilesdistance"), 0.0);

    const int said = mainUI()->getMessageHistory().size();
    press("Virrel::calculate");
    const CheckList shown = readCheckList();
    EXPECT_EQ(shown.title, "Calcolo");
    // Each value with its object and the reason of its domain.
    const std::pair<QString, QString> expected[] = {
        {"Terreno 'Sabbia': Il valore di", "il grado di sovraconsolidazione non è minore di 1"},
        {"Terreno 'Sabbia': Il valore di", "il coefficiente di Poisson di un terreno è tra 0 e 0.5"},
        {"Terreno 'Sabbia': Il valore di", "un modulo elastico è positivo"},
        {"Terreno 'Sabbia': Il valore di", "minore o uguale a 30, il valore di '"},
        {"'T1': Il valore di", "deve essere maggiore o uguale a 0 (non può essere negativo)"},
        {"'=0, e' minore o uguale del valore minimo 0", "Valore fuori range"},
    };
    for (const auto& [object, reason] : expected) {
        bool found = false;
        for (const QString& detail : shown.details)
            found = found || (detail.contains(object) && detail.contains(reason));
        EXPECT_TRUE(found) << object.toStdString() << " ... " << reason.toStdString() << "\n"
                           << shown.details.join("\n").toStdString();
    }
    EXPECT_GE(shown.findings().count("Valore fuori range"), 6) << shown.findings().join(" | ").toStdString();
    ASSERT_FALSE(shown.blocks.empty());
    EXPECT_EQ(shown.blocks.back().second, QStringList{"Nessun calcolo eseguito"});
    EXPECT_TRUE(saidSince(said, {"Nessun calcolo eseguito: il controllo dei dati ha trovato"}))
        << mainUI()->getMessageHistory().join("\n").toStdString();
    EXPECT_FALSE(theCalculation()->get_isValid());
    EXPECT_TRUE(theCalculation()->getCalcResults().combinations.empty());
    if (auto* tree = window->checkDialog()->findChild<QTreeWidget*>())
        tree->expandAll();
    window->checkDialog()->resize(900, 600);
    settle(300);
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(window->checkDialog()->grab().save(shots + "/values-outside-domains.png"));
    window->checkDialog()->hide();

    // Mended: the same project is calculated.
    soil->set_ocr(1.0);
    soil->set_poisson(0.25);
    soil->set_youngmod(200.0);
    soil->set_phisoilwall(20.0);
    theAnchor()->set_freelength(4.0);
    theWall()->setPropertyValue("pilesdistance", spacing);
    settle(100);
    press("Virrel::calculate");
    const CheckList mended = readCheckList();
    EXPECT_FALSE(mended.has("Valore fuori range")) << mended.details.join("\n").toStdString();
    EXPECT_TRUE(theCalculation()->get_isValid()) << mended.details.join("\n").toStdString();
    EXPECT_EQ(theCalculation()->getCalcResults().combinations.size(), 1u);
    window->checkDialog()->hide();
}

// ---- a wall too short to stand ---------------------------------------------------------------

// Piles of 5 m for an excavation of 4 m: 1 m in the sand cannot hold 4 m of it with its load
// (the passive limit over 1 m is a fraction of the thrust, let alone its moment), so the
// engine finds no equilibrium. "Calcolo" lists that error, stores no results, the calculation
// stays out of date, and the result commands are off and say why.
void tooShortWall(const QString&) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    buildModel("5");
    if (testing::Test::HasFatalFailure())
        return;
    pCalculationGroup* calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);
    const int said = mainUI()->getMessageHistory().size();
    press("Virrel::calculate");
    const CheckList shown = readCheckList();
    EXPECT_EQ(shown.title, "Calcolo");
    // The calculation's line begins with the engine's error.
    const auto run = std::find_if(shown.blocks.begin(), shown.blocks.end(),
                                  [](const auto& block) { return block.first == "Esecuzione calcolo paratia su pali"; });
    ASSERT_NE(run, shown.blocks.end()) << shown.findings().join(" | ").toStdString();
    ASSERT_FALSE(run->second.isEmpty());
    EXPECT_EQ(run->second.first(), "Solutore");
    int first = 0;
    for (auto it = shown.blocks.begin(); it != run; ++it)
        first += it->second.size();
    ASSERT_LT(first, shown.details.size());
    EXPECT_TRUE(shown.details[first].contains("equilibrio impossibile")) << shown.details.join("\n").toStdString();
    EXPECT_FALSE(calculation->get_isValid());
    EXPECT_TRUE(calculation->getCalcResults().combinations.empty());
    iLayerCompoundView* palette = showPalette(AnalysisGroup, "Virrel::pCalculationsView");
    ASSERT_NE(palette, nullptr);
    auto* list = qobject_cast<iLayerListView*>(palette->getLayerView());
    ASSERT_NE(list, nullptr);
    QListWidgetItem* entry = list->getObjectItem(calculation);
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->text().endsWith(Pending)) << entry->text().toStdString();
    const QString status = mainUI()->getMessageLabel()->text();
    EXPECT_TRUE(status.contains("Calcolo non riuscito, nessun risultato: ") && status.contains("equilibrio impossibile"))
        << status.toStdString();
    EXPECT_TRUE(saidSince(said, {"Calcolo non riuscito, nessun risultato: ", "equilibrio impossibile"}))
        << mainUI()->getMessageHistory().join("\n").toStdString();

    // The calculation clicked in "Calcoli": its panel's result commands are off and say why.
    iLayersManager::getLayer("mCalcoliLayer")->clearObjectSelection();
    settle(100);
    list->scrollToItem(entry);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(entry).center());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            iControlBarItem* item = mainUI()->getControlBar()->getCurrentControlItem();
            return item && std::string(item->getClassName()) == "pCalcControlBarItem";
        },
        5000));
    iControlBarItem* calcPanel = mainUI()->getControlBar()->getCurrentControlItem();
    QToolButton* diagrams = nullptr;
    for (const char* id : {"Virrel::diagrammi", "Virrel::armatura", "Virrel::relazionecalcolo"}) {
        QToolButton* button = buttonOf(calcPanel, Sarnet::getAction(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->isEnabled()) << id;
        EXPECT_TRUE(button->toolTip().contains("Calcolo non riuscito, nessun risultato: ") &&
                    button->toolTip().contains("equilibrio impossibile"))
            << id << ": " << button->toolTip().toStdString();
        if (!diagrams)
            diagrams = button;
    }
    // The list beside the panel, and the tool tip of "Diagrammi" as the pointer resting on it
    // shows it.
    window->checkDialog()->show();
    if (auto* tree = window->checkDialog()->findChild<QTreeWidget*>())
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            tree->topLevelItem(i)->setExpanded(tree->topLevelItem(i)->text(0) == "Esecuzione calcolo paratia su pali");
    window->checkDialog()->move(window->geometry().right() - window->checkDialog()->width() - 20,
                                window->geometry().bottom() - window->checkDialog()->height() - 60);
    settle(300);
    QHelpEvent hover(QEvent::ToolTip, diagrams->rect().center(), diagrams->mapToGlobal(diagrams->rect().center()));
    QCoreApplication::sendEvent(diagrams, &hover);
    settle(700);
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/calculation-no-equilibrium.png"));
    window->checkDialog()->hide();
}

// ---- a cantilever just longer than its limit embedment ------------------------------------------

// The road's wall of Ø600 piles at 0.8 m retaining 4 m of the sand (φ 30°, γ 18 kN/m³), with
// Rankine's pressures and no wall friction and without the load behind: Ka = 1/3, Kp = 3, the
// engine's reference cantilever. Blum's full method on the analysis' diagrams (the active
// pressure down to the toe, the springs at their passive limit against the motion on both sides
// of the rotation point) gives the limit embedment 4.038 m
// (engine/wall/tests/calculation/reference_walls.py), so piles of 4 + 1.02 × 4.038 = 8.12 m stand
// at 1.02 times it, and of 4 + 0.98 × 4.038 = 7.96 m do not. With the default solver settings
// ("Iterazioni max" 100, "Tolleranza [mm]" 0.001) "Calcolo" gives the 8.12 m wall its results,
// the largest moment Blum's, γ s (Ka (H + x)³ - Kp x³) / 6 = 115.2 kN·m per pile at the point of
// no shear x = 2 m below the excavation, within 1 %; the 7.96 m wall the no-equilibrium error.
// Saves calculation-near-limit.png.
void nearLimitWall(const QString&) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    const double H = 4.0, dLim = 4.038;
    buildModel("8.12");
    if (testing::Test::HasFatalFailure())
        return;
    EXPECT_NEAR(theWall()->getPropertyValue<double>("pileslength"), H + 1.02 * dLim, 0.005);
    pCalculationGroup* calculation = theCalculation();
    ASSERT_NE(calculation, nullptr);
    EXPECT_EQ(calculation->get_maxiter(), 100);
    EXPECT_EQ(calculation->get_toll_mm(), 0.001);
    mTerrenoGroup* soil = theSoil();
    ASSERT_NE(soil, nullptr);
    soil->set_phisoilwall(0.0);
    const iSimpleMapListPtr formulation = calculation->get_nonseismcond();
    ASSERT_TRUE(formulation.findkey(FORMUL_RANKINE));
    calculation->set_nonseismcond(iSimpleMapListPtr(formulation.getMap(), FORMUL_RANKINE));
    const auto loads = objectsOf<mCaricoGroup>("iGeometricsLayer", "mCaricoGroup");
    ASSERT_EQ(loads.size(), 1u);
    removeObject(loads[0]);
    settle();

    press("Virrel::calculate");
    const CheckList shown = readCheckList();
    EXPECT_EQ(shown.title, "Calcolo");
    for (const QString& detail : shown.details) {
        EXPECT_FALSE(detail.contains("non convergente")) << detail.toStdString();
        EXPECT_FALSE(detail.contains("equilibrio impossibile")) << detail.toStdString();
    }
    ASSERT_TRUE(calculation->get_isValid()) << shown.details.join("\n").toStdString();
    ASSERT_EQ(calculation->getCalcResults().combinations.size(), 1u);
    double largest = 0.0;
    for (const auto& p : calculation->getCalcResults().combinations[0].femResults.moment.points)
        largest = std::max(largest, std::fabs(p.y));
    const double Ka = 1.0 / 3, Kp = 3.0, gamma = 1.8e-5, s = 800, h = H * 1000;
    const double x = h * std::sqrt(Ka) / (std::sqrt(Kp) - std::sqrt(Ka));
    const double blum = gamma * s * (Ka * std::pow(h + x, 3) - Kp * x * x * x) / 6;
    EXPECT_NEAR(blum, 115.2e6, 1e3) << "the hand value quoted";
    EXPECT_NEAR(largest, blum, 0.01 * blum);

    // The calculation selected: its panel, and its settings in the property grid.
    iLayersManager::setCurrentLayer(iLayersManager::getLayer("mCalcoliLayer"));
    iLayersManager::getLayer("mCalcoliLayer")->clearObjectSelection();
    iLayersManager::getLayer("mCalcoliLayer")->addObjectSelection(calculation);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            iControlBarItem* item = mainUI()->getControlBar()->getCurrentControlItem();
            return item && std::string(item->getClassName()) == "pCalcControlBarItem";
        },
        5000));
    auto* karvo = dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(karvo, nullptr);
    iPropertyEditor* grid = karvo->getPropertyEditor();
    QWidget* iterations = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (iterations = grid->findWidgetByProperty("pCalculationGroup::maxiter")) != nullptr; },
        10000));
    // The grid scrolled down to its "Solutore" group, where "Iterazioni max" shows 100.
    settle(300);
    for (QScrollArea* area : grid->findChildren<QScrollArea*>())
        if (area->isAncestorOf(iterations))
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    window->checkDialog()->show();
    if (auto* tree = window->checkDialog()->findChild<QTreeWidget*>())
        tree->expandAll();
    window->checkDialog()->resize(window->checkDialog()->width(), 330);
    window->checkDialog()->move(window->geometry().left() + 60, window->geometry().bottom() - 330 - 60);
    for (const QString& detail : shown.details)
        std::printf("finding: %s\n", detail.toStdString().c_str());
    settle(700);
    const QString shots = QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR")) + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/calculation-near-limit.png"));
    window->checkDialog()->hide();

    // Shorter than the limit embedment: no spring state holds it.
    theWall()->setPropertyValue("pileslength", H + 0.98 * dLim);
    settle();
    press("Virrel::calculate");
    const CheckList refused = readCheckList();
    const QString findings = refused.details.join("\n");
    EXPECT_TRUE(findings.contains("equilibrio impossibile")) << findings.toStdString();
    EXPECT_FALSE(calculation->get_isValid());
    EXPECT_TRUE(calculation->getCalcResults().combinations.empty());
    window->checkDialog()->hide();
}

using plugin_test::runProgram;

} // namespace

TEST(CalculationRoad, APileWallInSandIsCheckedCalculatedUndoneSavedAndOpened) {
    runProgram(road);
}

TEST(CalculationRoad, DamagedAndImpossibleModelsGiveTheirFindingAndNoResult) {
    runProgram(damagedModels);
}

TEST(CalculationRoad, ValuesOutsideTheirDomainsAreListedWithTheirObjectAndNothingIsCalculatedUntilMended) {
    runProgram(valuesOutsideTheirDomains);
}

TEST(CalculationRoad, AWallTooShortToStandGivesNoResultAndTheResultCommandsSayWhy) {
    runProgram(tooShortWall);
}

TEST(CalculationRoad, ACantileverJustLongerThanItsLimitEmbedmentGetsItsResultsWithTheDefaultSettings) {
    runProgram(nearLimitWall);
}
