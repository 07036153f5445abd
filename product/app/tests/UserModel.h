#pragma once
// The model a user builds in the real program, shared by the tests that use the program as a
// user does: the catalogues' objects (two soils, a section, a concrete, an anchor steel and
// criterion, a load condition), a wall of piles, the uphill stratigraphy of two layers through
// its ribbon action and panel, the groundwater, an anchor on the wall and a strip load on the
// ground profile, each through its ribbon action, panel and "Ok". Also the helpers that turn a
// point of the model into a point of the screen and send real X events there with xdotool.

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iScrollWidget.h"
#include "framework/gui/shell/iViewerContainer.h"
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
#include "framework/scene/viewer/iViewer.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/ui/mKarvoMainUI.h"
#include "family/ui/mNodeGroupSelectorWidget.h"
#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/ui/pLayFilterComboBoxWidget.h"
#include "product/model/pSheetPilingGroup.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <osg/Camera>
#include <osg/Viewport>

#include <string>
#include <vector>

namespace user_model {

inline const char* const MainUI = "dEdivoru";

inline iGeometricsLayer* geometrics() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

inline mKarvoMainUI* mainUI() {
    return dynamic_cast<mKarvoMainUI*>(Sarnet::getMainUI(MainUI));
}

inline iViewer* modelViewer() {
    mKarvoMainUI* ui = mainUI();
    return ui && ui->modelView() ? ui->modelView()->getViewer() : nullptr;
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

// The panel the control bar shows, once it is of class `panelClass`.
inline iOCControlBarItem* shownPanel(const char* panelClass) {
    mKarvoMainUI* ui = mainUI();
    if (!ui || !ui->getControlBar())
        return nullptr;
    iOCControlBarItem* panel = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            iControlBarItem* item = ui->getControlBar()->getCurrentControlItem();
            panel = item && std::string(item->getClassName()) == panelClass
                        ? dynamic_cast<iOCControlBarItem*>(item)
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

inline QToolButton* buttonOf(const QWidget* parent, const QAction* action) {
    for (QToolButton* button : parent->findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

inline void type(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

inline void chooseRow(QComboBox* combo, int row) {
    QTest::qWait(50); // the panel's own start-up events run first, as before any key of a user
    combo->setFocus();
    while (combo->currentIndex() < row)
        QTest::keyClick(combo, Qt::Key_Down);
}

// The selection tool alone on the tool stack: no command runs.
inline bool onlySelectionTool() {
    iInteractorManager* tools = Sarnet::getInteractorManager();
    iInteractor* tool = tools ? tools->getCurrentInteractor() : nullptr;
    return tools && tools->getCount() == 1 && tool && std::string(tool->getClassName()) == "iSelectIA";
}

// "Ok" of a tool panel, clicked, and the program back to its selection tool.
inline void accept(iOCControlBarItem* panel) {
    QToolButton* ok = buttonOf(panel, panel->acceptAction());
    ASSERT_NE(ok, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ok->isEnabled(); }, 5000));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(onlySelectionTool, 5000));
    QTest::qWait(300);
}

inline void selectOnly(osg::Node* object) {
    geometrics()->clearObjectSelection();
    if (object)
        geometrics()->addObjectSelection(object);
}

template <class T> T* addTo(const char* layerName, T* object, const char* name) {
    iNodeLayer* layer = iLayersManager::getLayer(layerName);
    EXPECT_NE(layer, nullptr) << layerName;
    if (!layer)
        return nullptr;
    object->set_name(name);
    layer->addObject(object, true);
    return object;
}

struct Model {
    mTerrenoGroup* sand = nullptr;
    mTerrenoGroup* clay = nullptr;
    osg::ref_ptr<pSheetPilingGroup> wall;
    mStratigrafiaGroup* stratigraphy = nullptr;
    pAnchorGroup* anchor = nullptr;
    osg::Group* strip = nullptr;
};

// The layer of the stratigraphy at `index`, as a soil layer.
inline mStratoTerrenoGroup* soilLayer(const Model& model, std::size_t index) {
    if (!model.stratigraphy || model.stratigraphy->getListaStrati().size() <= index)
        return nullptr;
    return dynamic_cast<mStratoTerrenoGroup*>(model.stratigraphy->getListaStrati()[index].get());
}

// The catalogues get their objects, then the wall, the stratigraphy, the groundwater, the
// anchor and the strip load come from the ribbon's tools and their panels.
inline void build(Model& model) {
    iGeometricsLayer* layer = geometrics();
    ASSERT_NE(layer, nullptr);
    model.sand = addTo("mTerreniLayer", new mTerrenoGroup, "Sabbia");
    model.clay = addTo("mTerreniLayer", new mTerrenoGroup, "Argilla");
    ASSERT_TRUE(model.sand && model.clay);
    model.clay->set_cohesion(0.2);
    model.clay->set_phi(22.0);
    auto* section = addTo("mSectionsLayer", new mRectangularSectionGroup, "Pali 60x60");
    section->set_base(0.6);
    section->set_height(0.6);
    auto* concrete = addTo("mMaterialsLayer", new mIsotropicMaterialGroup, "C25/30");
    auto* steel = addTo("mMaterialsLayer", new pAnchorMaterialGroup, "Trefoli");
    auto* rule = addTo("mCriterionsLayer", new pAnchorCriterionGroup, "NTC tiranti");
    auto* permanent = addTo("mLoadConditionsLayer", new mLoadConditionGroup, "Permanenti");
    ASSERT_TRUE(section && concrete && steel && rule && permanent);

    // The wall of piles, 14 m long, its head at the origin, the excavation 4 m deep.
    Kestrum* made = Kestrum::newClass("pPileSheetPilingGroup");
    model.wall = dynamic_cast<pSheetPilingGroup*>(made);
    ASSERT_NE(model.wall, nullptr);
    model.wall->set_name("Paratia");
    model.wall->setPropertyValue("pilesection", mSectionObserver(section));
    model.wall->setPropertyValue("pileslength", 14.0);
    model.wall->set_material(pMaterialObserver(concrete));
    model.wall->set_depth(4.0);
    layer->addObject(model.wall.get(), true);
    model.wall->updateGeometry(true);
    iLayersManager::getInstance()->getUndoRedoManager()->flush();
    ASSERT_TRUE(onlySelectionTool());

    // The uphill stratigraphy: two layers, sand over clay.
    QAction* uphill = Sarnet::getAction("mCreateStratMonteIA");
    ASSERT_NE(uphill, nullptr);
    uphill->trigger();
    iOCControlBarItem* panel = shownPanel("mCreateStratMonteIACBItem");
    ASSERT_NE(panel, nullptr);
    const auto counts = panelWidgets<QSpinBox>(panel);
    ASSERT_FALSE(counts.empty());
    type(counts[0], "2");
    QTest::qWait(300);
    accept(panel);
    const auto stratigraphies = objectsOf<mStratigrafiaGroup>("mStratigrafiaMonteGroup");
    ASSERT_EQ(stratigraphies.size(), 1u);
    model.stratigraphy = stratigraphies[0];
    ASSERT_EQ(model.stratigraphy->getListaStrati().size(), 2u);
    soilLayer(model, 0)->set_terreno(mTerrenoObserver(model.sand));
    soilLayer(model, 1)->set_terreno(mTerrenoObserver(model.clay));

    // The groundwater at its default depth.
    QAction* water = Sarnet::getAction("mCreateGroundwaterIA");
    ASSERT_NE(water, nullptr);
    water->trigger();
    panel = shownPanel("mCreateGroundwaterIACBItem");
    ASSERT_NE(panel, nullptr);
    accept(panel);
    ASSERT_EQ(objectsOf<osg::Group>("mGroundwaterBaseGroup").size(), 1u);

    // The anchor on the selected wall, 2.5 m under its head.
    selectOnly(nullptr);
    QAction* tieBack = Sarnet::getAction("pCreateAnchorGroupIA");
    ASSERT_NE(tieBack, nullptr);
    tieBack->trigger();
    panel = shownPanel("pCreateAnchorGroupIACBItem");
    ASSERT_NE(panel, nullptr);
    selectOnly(model.wall.get());
    const auto choosers = panelWidgets<pLayFilterComboBoxWidget>(panel);
    const auto numbers = panelWidgets<iDoubleSpinBox>(panel);
    ASSERT_GE(choosers.size(), 2u);
    ASSERT_FALSE(numbers.empty());
    for (pLayFilterComboBoxWidget* box : {choosers[0], choosers[1]}) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Down); // from the blank entry to the one object
    }
    type(numbers[0], "2.5");
    accept(panel);
    for (unsigned int i = 0; i < model.wall->getNumChildren(); ++i)
        if (auto* anchor = dynamic_cast<pAnchorGroup*>(model.wall->getChild(i)))
            model.anchor = anchor;
    ASSERT_NE(model.anchor, nullptr);

    // The strip load on the ground profile, 8 m right of the wall, 4 m wide.
    selectOnly(nullptr);
    QAction* strip = Sarnet::getAction("mCreaCaricoNastriformeIA");
    ASSERT_NE(strip, nullptr);
    strip->trigger();
    panel = shownPanel("mCreaCaricoNastriformeIACBItem");
    ASSERT_NE(panel, nullptr);
    selectOnly(soilLayer(model, 0));
    const auto conditions = panelWidgets<mNodeGroupSelectorWidget>(panel);
    ASSERT_EQ(conditions.size(), 1u);
    chooseRow(conditions[0]->getComboBox(), 1);
    const auto values = panelWidgets<iDoubleSpinBox>(panel);
    ASSERT_GE(values.size(), 4u);
    type(values[2], "8");
    type(values[3], "4");
    accept(panel);
    const auto strips = objectsOf<osg::Group>("mCaricoNastriformeGroup");
    ASSERT_EQ(strips.size(), 1u);
    model.strip = strips[0];
    selectOnly(nullptr);
    QTest::qWait(300);
}

// ---- the screen ---------------------------------------------------------------------------------

// The window position (y upwards, as the view's camera has it) of a model point.
inline osg::Vec3d toWindow(iViewer* viewer, const osg::Vec3d& world) {
    osg::Camera* camera = viewer->getCamera();
    return world * camera->getViewMatrix() * camera->getProjectionMatrix() *
           camera->getViewport()->computeWindowMatrix();
}

// The screen position of a window position of the view.
inline QPoint toScreen(iViewer* viewer, const osg::Vec3d& window) {
    QWindow* gl = viewer->getGLWindow();
    const QPoint local(int(std::lround(window.x())), int(std::lround(gl->height() - window.y())));
    return gl->mapToGlobal(local);
}

inline QPoint screenOf(iViewer* viewer, const osg::Vec3d& world) {
    return toScreen(viewer, toWindow(viewer, world));
}

// One xdotool command on the test's X server; the program then handles what it got.
inline void xdo(const QStringList& arguments, int wait = 150) {
    EXPECT_EQ(QProcess::execute("xdotool", arguments), 0) << arguments.join(' ').toStdString();
    QTest::qWait(wait);
}

inline void moveTo(const QPoint& at) {
    xdo({"mousemove", QString::number(at.x()), QString::number(at.y())});
}

inline void clickAt(const QPoint& at, int button = 1) {
    moveTo(at);
    xdo({"click", QString::number(button)}, 400);
}

// A drag with the button held, in a few steps, as a hand moves.
inline void dragFromTo(const QPoint& from, const QPoint& to, int button = 1) {
    moveTo(from);
    xdo({"mousedown", QString::number(button)});
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        moveTo(at);
    }
    xdo({"mouseup", QString::number(button)}, 400);
}

} // namespace user_model
