// The loads road in the real program: the start-up routine in this process with the real
// plug-ins of <build>/bin/plugins, on an X server of its own with openbox. A wall and the uphill
// stratigraphy (through its ribbon action and panel), then one load of each kind through the
// ribbon group "Carichi" and the tools' panels, the data check, the load-condition filter of the
// options page, saving, a new document and loading again, and a screenshot of the main window.
//
// Until their own plug-ins exist, the wall is the family's test wall, the soils catalogue a
// layer "mTerreniLayer" with one soil and the load conditions a layer "mLoadConditionsLayer"
// with two conditions, made in the start-up's first hook (so that the loads plug-in's
// post-initialisation finds the conditions layer).
//
// The plug-ins' classes live in the loaded libraries only: the test reaches them through the
// framework's and the family's bases, the registry and the widgets.

#include "product/app/veskMain.h"

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iPopupWidget.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/widgets/iDoubleSpinBox.h"
#include "framework/gui/widgets/iPropertyEditor.h"
#include "framework/gui/widgets/iVecWidgets.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iExceptionManagerInterface.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iExceptionBlock.h"
#include "framework/scene/interaction/iExceptionItem.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"
#include "family/model/mCaricoLineareBaseGroup.h"
#include "family/model/mCaricoNastriformeBaseGroup.h"
#include "family/model/mCoppiaBaseGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/model/tests/FerrowFixtures.h"
#include "family/ui/mNodeGroupSelectorWidget.h"
#include "family/ui/mTerreniSelectorWidget.h"
#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace ferrow_test;

KORRIN_REGISTER(tTestWall)

namespace {

const char* const MainUI = "dEdivoru";

QString binaryDir() {
    return QString::fromLocal8Bit(qgetenv("VESK_BINARY_DIR"));
}

iGeometricsLayer* geometrics() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

template <class T> std::vector<T*> objectsOf(iNodeLayer* layer, const char* className) {
    std::vector<T*> found;
    iClassNameSet classes;
    if (!layer || !Kestrum::getChildrenClassesList(className, classes, true))
        return found;
    iNodeList nodes;
    layer->getObjectsList(layer->getObjects(), nodes, &classes);
    for (const auto& node : nodes)
        if (auto* object = dynamic_cast<T*>(node.get()))
            found.push_back(object);
    return found;
}

template <class T> std::vector<T*> objectsOf(const char* className) {
    return objectsOf<T>(geometrics(), className);
}

// The condition of that name in "mLoadConditionsLayer".
mLoadConditionGroup* condition(const std::string& name) {
    for (auto* found : objectsOf<mLoadConditionGroup>(iLayersManager::getLayer("mLoadConditionsLayer"),
                                                      "mLoadConditionGroup"))
        if (found->getName() == name)
            return found;
    return nullptr;
}

// The embankment profile: the first layer of the uphill stratigraphy.
mStratoTerrenoGroup* embankment() {
    const auto stratigraphies = objectsOf<mStratigrafiaGroup>("mStratigrafiaMonteGroup");
    if (stratigraphies.size() != 1 || stratigraphies[0]->getListaStrati().empty())
        return nullptr;
    auto* layer = dynamic_cast<mStratoTerrenoGroup*>(stratigraphies[0]->getListaStrati()[0].get());
    return layer && Kestrum::isClassOf(layer->getClassName(), "mStratoPerPuntiGroup") ? layer : nullptr;
}

// The panel the control bar shows, once it is of class `panelClass`.
iOCControlBarItem* shownPanel(const char* panelClass) {
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI(MainUI));
    if (!ui || !ui->getControlBar())
        return nullptr;
    iOCControlBarItem* panel = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            iControlBarItem* item = ui->getControlBar()->getCurrentControlItem();
            panel = item && std::string(item->getClassName()) == panelClass ? dynamic_cast<iOCControlBarItem*>(item)
                                                                          : nullptr;
            return panel != nullptr;
        },
        5000);
    return panel;
}

// The panel's own widgets of class W, in the order they were made (those of its pop-ups left out).
template <class W> std::vector<W*> panelWidgets(QWidget* panel) {
    std::vector<W*> found;
    for (W* widget : panel->findChildren<W*>())
        if (widget->window() == panel->window())
            found.push_back(widget);
    return found;
}

QToolButton* buttonOf(const QWidget* panel, const QAction* action) {
    for (QToolButton* button : panel->findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

void type(QWidget* field, const QString& text) {
    field->setFocus();
    if (auto* box = qobject_cast<QAbstractSpinBox*>(field))
        box->selectAll();
    else if (auto* edit = qobject_cast<QLineEdit*>(field))
        edit->selectAll();
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

// "Ok" of a tool panel, clicked, and the tool gone from the manager.
void accept(iOCControlBarItem* panel) {
    QToolButton* ok = buttonOf(panel, panel->acceptAction());
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 5000));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            // The command has ended: only the program's selection tool is left.
            iInteractorManager* tools = Sarnet::getInteractorManager();
            return tools->getCount() == 1 &&
                   std::string(tools->getCurrentInteractor()->getClassName()) == "iSelectIA";
        },
        5000));
}

// Lets the program's loop run the layers' frames (rebuilds and geometry callbacks).
void settle() {
    QTest::qWait(300);
}

void selectOnly(osg::Node* object) {
    geometrics()->clearObjectSelection();
    if (object)
        geometrics()->addObjectSelection(object);
}

// The uphill stratigraphy through its ribbon action and its panel: three layers.
void makeStratigraphy() {
    QAction* uphill = Sarnet::getAction("mCreateStratMonteIA");
    ASSERT_NE(uphill, nullptr);
    uphill->trigger();
    iOCControlBarItem* panel = shownPanel("mCreateStratMonteIACBItem");
    ASSERT_NE(panel, nullptr);
    const auto counts = panelWidgets<QSpinBox>(panel);
    ASSERT_FALSE(counts.empty());
    type(counts[0], "3");
    settle();
    accept(panel);
    settle();
}

// One load of each kind: its ribbon action, its target, the value set in its panel and the
// condition picked in the panel (row 1 the first condition, row 2 the second, row 0 none).
struct LoadRun {
    const char* action;
    const char* panel;
    bool onWall;
    int conditionRow;
    std::function<void(iOCControlBarItem*)> edit;
};

// The i-th real-number field of the panel.
std::function<void(iOCControlBarItem*)> typeInSpinBox(std::size_t i, const char* text) {
    return [i, text](iOCControlBarItem* panel) {
        const auto boxes = panelWidgets<iDoubleSpinBox>(panel);
        ASSERT_GT(boxes.size(), i);
        type(boxes[i], text);
    };
}

void makeLoad(const LoadRun& run, osg::Group* wall) {
    SCOPED_TRACE(run.action);
    selectOnly(nullptr);
    QAction* action = Sarnet::getAction(run.action);
    ASSERT_NE(action, nullptr);
    action->trigger();
    iOCControlBarItem* panel = shownPanel(run.panel);
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->acceptAction()->isEnabled()); // nothing selected
    selectOnly(run.onWall ? wall : static_cast<osg::Group*>(embankment()));
    EXPECT_TRUE(panel->acceptAction()->isEnabled());
    const auto conditions = panelWidgets<mNodeGroupSelectorWidget>(panel);
    ASSERT_EQ(conditions.size(), 1u);
    QComboBox* combo = conditions[0]->getComboBox();
    QTest::qWait(50); // the panel's own start-up events run first, as before any key of a user
    combo->setFocus();
    while (combo->currentIndex() < run.conditionRow)
        QTest::keyClick(combo, Qt::Key_Down);
    while (combo->currentIndex() > run.conditionRow)
        QTest::keyClick(combo, Qt::Key_Up);
    run.edit(panel);
    accept(panel);
    settle();
}

// What a load holds, in words, to compare before saving and after loading.
std::string describe(mCaricoGroup* load) {
    std::ostringstream text;
    text << load->getClassName() << " on " << (load->get_target().valid() ? load->get_target()->getName() : "-");
    text << " under " << (load->getNumParents() == 1 ? load->getParent(0)->getName() : "several");
    text << " condition " << (load->get_loadcondition().valid() ? load->get_loadcondition()->getName() : "-");
    if (auto* applied = dynamic_cast<mCaricoApplicatoGroup*>(load))
        text << " pos " << applied->get_pos() << " axis " << int(applied->get_asseriferimento());
    if (auto* force = dynamic_cast<mCaricoLineareBaseGroup*>(load))
        text << " force " << force->getForceVector().x() << "," << force->getForceVector().y();
    if (auto* couple = dynamic_cast<mCoppiaBaseGroup*>(load))
        text << " couple " << couple->getCoupleValue();
    if (auto* strip = dynamic_cast<mCaricoNastriformeBaseGroup*>(load))
        text << " q " << strip->getInitialVector().y() << "," << strip->getFinalVector().y() << " from "
             << strip->getStartPosition() << " over " << strip->getExtension();
    return text.str();
}

std::vector<std::string> describeLoads() {
    std::vector<std::string> all;
    for (mCaricoGroup* load : objectsOf<mCaricoGroup>("mCaricoGroup"))
        all.push_back(describe(load));
    return all;
}

// A display that keeps the blocks of a check run (alive until the run is cleared).
class BlockRecorder : public iExceptionManagerInterface {
public:
    void handleBlock(iExceptionBlock* block) override { blocks.push_back(block); }
    std::vector<iExceptionBlock*> blocks;
};

// A data check run, as "Controllo dati" starts it: the findings of the block "Controllo
// carichi" (which must run once).
std::vector<iExceptionItem> loadFindings() {
    iLayersManager* manager = iLayersManager::getInstance();
    BlockRecorder recorder;
    iExceptionManagerInterface* shown = manager->getExceptionManagerInterface();
    manager->setExceptionManagerInterface(&recorder);
    iExceptionManager checks(manager);
    checks.start(iTranslate("Controllo dati"), nullptr, iExceptionManager::RunChecks);
    std::vector<iExceptionItem> findings;
    int blocks = 0;
    for (iExceptionBlock* block : recorder.blocks)
        if (block->getTitle() == "Controllo carichi") {
            ++blocks;
            findings.insert(findings.end(), block->getItems().begin(), block->getItems().end());
        }
    EXPECT_EQ(blocks, 1);
    checks.clear();
    manager->setExceptionManagerInterface(shown);
    return findings;
}

// Whether the load's own renderers (those of the loads plug-in) draw it.
bool drawn(mCaricoGroup* load) {
    int renderers = 0, shown = 0;
    osg::Group* container = nullptr;
    for (unsigned i = 0; i < load->getNumChildren() && !container; ++i)
        if (load->getChild(i)->getName() == "__#iGeometricRendererNodes#__")
            container = load->getChild(i)->asGroup();
    for (unsigned i = 0; container && i < container->getNumChildren(); ++i) {
        osg::Node* node = container->getChild(i);
        if (!Kestrum::isClassOf(node->className(), "mCaricoGroup3DRenderer"))
            continue;
        ++renderers;
        shown += node->getNodeMask() != 0;
    }
    EXPECT_GT(renderers, 0) << load->getClassName();
    return shown > 0;
}

void road(const QString& folder) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    ASSERT_NE(window, nullptr);
    iGeometricsLayer* layer = geometrics();
    ASSERT_NE(layer, nullptr);
    iLayersManager* manager = iLayersManager::getInstance();
    mLoadConditionGroup* permanent = condition("Permanenti");
    mLoadConditionGroup* variable = condition("Variabili");
    ASSERT_TRUE(permanent && variable);

    // 1. The wall and the stratigraphy.
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    wall->set_name("Paratia");
    layer->addObject(wall.get(), true);
    makeStratigraphy();
    ASSERT_NE(embankment(), nullptr);

    // 2. One load of each kind, each with one value set in its panel.
    const LoadRun runs[] = {
        {"mCreaCaricoLineareIA", "mCreaCaricoLineareIACBItem", true, 1,
         [](iOCControlBarItem* panel) {
             const auto editors = panelWidgets<iVec2dWidget>(panel);
             ASSERT_EQ(editors.size(), 1u);
             type(editors[0]->lineEditAt(0), "-500");
         }},
        {"mCreaCaricoPuntiformeIA", "mCreaCaricoPuntiformeIACBItem", false, 1, typeInSpinBox(0, "3")},
        {"mCreaCaricoNastriformeIA", "mCreaCaricoNastriformeIACBItem", false, 2, typeInSpinBox(3, "4")},
        {"mCreaCaricoUniformeIA", "mCreaCaricoUniformeIACBItem", false, 1, typeInSpinBox(0, "1500")},
        {"mCreaCoppiaConcentrataIA", "mCreaCoppiaConcentrataIACBItem", true, 1, typeInSpinBox(1, "2500")},
        {"mCreaCoppiaDistribuitaIA", "mCreaCoppiaDistribuitaIACBItem", true, 2, typeInSpinBox(0, "6")},
    };
    for (const LoadRun& run : runs)
        makeLoad(run, wall.get());
    const std::vector<std::string> made = describeLoads();
    ASSERT_EQ(made.size(), 6u);
    const std::string profile = embankment()->getName();
    const std::string onWall = " on Paratia under Paratia condition ";
    const std::string onProfile = " on " + profile + " under " + profile + " condition ";
    for (const std::string& expected : {
             "mCaricoLineareGroup" + onWall + "Permanenti pos 0 axis 0 force -500,1000",
             "mCaricoPuntiformeGroup" + onProfile + "Permanenti pos 3 axis 0 force 0,1000",
             "mCaricoNastriformeGroup" + onProfile + "Variabili q 1000,1000 from 0 over 4",
             "mCaricoUniformeGroup" + onProfile + "Permanenti q 1500,1500 from 0 over ",
             "mCoppiaConcentrataGroup" + onWall + "Permanenti pos 0 axis 1 couple 2500",
             "mCoppiaDistribuitaGroup" + onWall + "Variabili pos 6 axis 1 couple 1000",
         }) {
        int found = 0;
        for (const std::string& one : made)
            found += one.rfind(expected, 0) == 0;
        EXPECT_EQ(found, 1) << expected;
    }

    // 3. The data check finds nothing on the loads; one more linear load without a condition
    //    gives exactly one warning, on that load.
    EXPECT_TRUE(loadFindings().empty());
    makeLoad({"mCreaCaricoLineareIA", "mCreaCaricoLineareIACBItem", true, 0, typeInSpinBox(0, "2")}, wall.get());
    const auto loads = objectsOf<mCaricoGroup>("mCaricoGroup");
    ASSERT_EQ(loads.size(), 7u);
    mCaricoGroup* bare = nullptr;
    for (mCaricoGroup* load : loads)
        if (!load->get_loadcondition().valid())
            bare = load;
    ASSERT_NE(bare, nullptr);
    const std::vector<iExceptionItem> findings = loadFindings();
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].getId(), "karvo::mLoadNoCondition");
    EXPECT_EQ(findings[0].getType(), iExceptionItem::Warning);
    EXPECT_EQ(findings[0].getObject(), bare);
    manager->undo(0, true); // the seventh load goes again
    settle();
    ASSERT_EQ(describeLoads(), made);

    // 4. The options page hides the second condition's loads, and only those.
    std::unique_ptr<Kestrum> pageObject(Kestrum::newClass("mCarichiRendererOptionWidget"));
    auto* page = dynamic_cast<QWidget*>(pageObject.get());
    ASSERT_NE(page, nullptr);
    page->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
    variable = condition("Variabili"); // the undo rebuilt the document
    ASSERT_NE(variable, nullptr);
    QAbstractButton* toggle = nullptr;
    for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
        if (button->property("_conditionfilterobid").isValid() &&
            button->property("_conditionfilterobid").toInt() == variable->getUniqueId())
            toggle = button;
    ASSERT_NE(toggle, nullptr);
    ASSERT_TRUE(toggle->isChecked());
    QTest::mouseClick(toggle, Qt::LeftButton);
    EXPECT_FALSE(toggle->isChecked());
    settle();
    for (mCaricoGroup* load : objectsOf<mCaricoGroup>("mCaricoGroup"))
        EXPECT_EQ(drawn(load), load->get_loadcondition().get() != variable) << describe(load);
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    page->hide();
    pageObject.reset();

    // 5. Saved, a new document, and the file again: the same six loads, each under its target.
    const std::string path = QDir(folder).filePath("carichi.vsk").toStdString();
    ASSERT_TRUE(manager->saveAs(path)) << manager->getLastError();
    manager->emptyAllLayers();
    settle();
    EXPECT_TRUE(objectsOf<mCaricoGroup>("mCaricoGroup").empty());
    ASSERT_TRUE(manager->load(path)) << manager->getLastError();
    settle();
    EXPECT_EQ(describeLoads(), made);

    // 6. The main window: the ribbon group "Carichi", the loads on the wall and on the
    //    embankment, and the property grid of the selected strip load.
    const auto strips = objectsOf<mCaricoGroup>("mCaricoNastriformeGroup");
    ASSERT_EQ(strips.size(), 1u);
    auto* ribbon = window->findChild<iRibbonBar*>();
    ASSERT_NE(ribbon, nullptr);
    const int tab = ribbon->findTabById("Sarnet::SarnetMainUI::iRibbonCreateTab");
    ASSERT_GE(tab, 0);
    ribbon->tabWidget()->setCurrentIndex(tab);
    iInteractorManager* tools = Sarnet::getInteractorManager();
    if (iViewer* shown = tools->getCurrentViewer()) {
        const auto walls = objectsOf<osg::Node>("mRetainingStructureGroup");
        std::vector<osg::ref_ptr<osg::Node>> bounds(walls.begin(), walls.end());
        shown->zoomBounds(bounds);
    }
    selectOnly(strips[0]);
    QTest::qWait(1000);
    auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI(MainUI));
    ASSERT_NE(ui, nullptr);
    ASSERT_NE(ui->getPropertyEditor(), nullptr);
    EXPECT_TRUE(ui->getPropertyEditor()->isInTargets(strips[0]));
    const QString shots = binaryDir() + "/screenshots";
    QDir().mkpath(shots);
    EXPECT_TRUE(window->screen()->grabWindow(0).save(shots + "/loads-road.png"));
}

} // namespace

TEST(LoadsRoad, SixLoadsFromTheRibbonCheckedFilteredSavedAndLoaded) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", QFile::encodeName(home.path()));

    VeskStartHooks hooks;
    hooks.afterLayers = [] {
        iNodeLayer* soils = iLayersManager::registerNodeLayerClass("iNodeLayer", "mTerreniLayer");
        ASSERT_NE(soils, nullptr);
        osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
        soil->set_name("Sabbia");
        soils->addObject(soil.get(), true);
        iNodeLayer* conditions = iLayersManager::registerNodeLayerClass("iNodeLayer", "mLoadConditionsLayer");
        ASSERT_NE(conditions, nullptr);
        for (const char* name : {"Permanenti", "Variabili"}) {
            osg::ref_ptr<mLoadConditionGroup> condition = new mLoadConditionGroup;
            condition->set_name(name);
            conditions->addObject(condition.get(), true);
        }
    };
    hooks.beforeEventLoop = [&] {
        QTimer::singleShot(0, [&] {
            road(home.path());
            QCoreApplication::exit(0);
        });
    };

    QByteArray program = QFile::encodeName(QFileInfo("/proc/self/exe").symLinkTarget());
    char* argv[] = {program.data(), nullptr};
    int argc = 1;
    EXPECT_EQ(veskMain(argc, argv, &hooks), 0);
}
