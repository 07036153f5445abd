// What the road tests in the real program share besides the start-up (ProgramRun.h): the main
// UI, letting the program's loop run, the tool button of an action, the document's counts and
// its objects by class, and the hands that drive the program: palettes, panels, the ribbon and
// the keyboard.
#pragma once

#include "family/ui/mNodeGroupSelectorWidget.h"
#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iControlBarManager.h"
#include "framework/gui/shell/iRibbonBar.h"
#include "framework/gui/shell/iTabbedViewsGadget.h"
#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/mainui/SarnetMainWindow.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "platform/kestrum/Kestrum.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pSheetPilingGroup.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QMenu>
#include <QString>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <cstddef>
#include <string>
#include <vector>

namespace plugin_test {

// The name of the main UI mode, the palette groups of its side docks and the mark of a
// calculation whose results are out of date.
inline constexpr const char* MainUI = "dEdivoru";
inline constexpr const char* ElementsGroup = "Ferrow::mKarvoMainUI::mTabbedViewElementsGroup";
inline constexpr const char* AnalysisGroup = "Ferrow::mKarvoMainUI::mTabbedViewAnalysisGroup";
inline constexpr const char* Pending = " - (Da calcolare)";

// The program's main UI mode.
inline SarnetMainUI* mainUI() {
    return dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru"));
}

// Lets the program's loop run the layers' frames (rebuilds and geometry callbacks).
inline void settle(int ms = 300) {
    QTest::qWait(ms);
}

// The tool button under `parent` that shows the action, or null.
inline QToolButton* buttonOf(const QWidget* parent, const QAction* action) {
    for (QToolButton* button : parent->findChildren<QToolButton*>())
        if (button->defaultAction() == action)
            return button;
    return nullptr;
}

// The steps the undo list holds.
inline std::size_t undoCount() {
    return iLayersManager::getInstance()->getUndoRedoManager()->getUndoList().size();
}

// The objects of every layer of the document.
inline int documentObjectCount() {
    std::vector<iNodeLayer*> layers;
    iLayersManager::getLayersList(layers);
    int count = 0;
    for (iNodeLayer* layer : layers) {
        iNodeList nodes;
        layer->getObjectsList(layer->getObjects(), nodes);
        count += int(nodes.size());
    }
    return count;
}

// The objects of the layer that are of the class or of a class derived from it, in the layer's
// order; none for a missing layer or an unknown class.
template <class T> std::vector<T*> objectsOf(const char* layerName, const char* className) {
    std::vector<T*> found;
    iNodeLayer* layer = iLayersManager::getLayer(layerName);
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

// The model layer of the document.
inline iGeometricsLayer* geometrics() {
    return dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
}

// The first object of the layer as a T, or null (no layer, an empty one, another class).
template <class T> T* firstOf(const char* layerName) {
    iNodeLayer* layer = iLayersManager::getLayer(layerName);
    if (!layer)
        return nullptr;
    iNodeList nodes;
    layer->getObjectsList(layer->getObjects(), nodes);
    return nodes.empty() ? nullptr : dynamic_cast<T*>(nodes[0].get());
}

// The document's one calculation, or null when it holds none or several.
inline pCalculationGroup* theCalculation() {
    const auto found = objectsOf<pCalculationGroup>("mCalcoliLayer", "pCalculationGroup");
    return found.size() == 1 ? found[0] : nullptr;
}

// The document's one wall, or null when it holds none or several.
inline pSheetPilingGroup* theWall() {
    const auto found = objectsOf<pSheetPilingGroup>("iGeometricsLayer", "pSheetPilingGroup");
    return found.size() == 1 ? found[0] : nullptr;
}

// The command has ended: only the program's selection tool is left.
inline bool commandEnded() {
    iInteractorManager* tools = Sarnet::getInteractorManager();
    iInteractor* tool = tools->getCurrentInteractor();
    return tools->getCount() == 1 && tool && std::string(tool->getClassName()) == "iSelectIA";
}

// The panel of the class once the control bar shows it (as a P), within `timeoutMs`; else null.
template <class P = iControlBarItem> P* shownPanel(const char* panelClass, int timeoutMs = 10000) {
    SarnetMainUI* ui = mainUI();
    if (!ui || !ui->getControlBar())
        return nullptr;
    P* panel = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            iControlBarItem* item = ui->getControlBar()->getCurrentControlItem();
            panel =
                item && std::string(item->getClassName()) == panelClass ? dynamic_cast<P*>(item) : nullptr;
            return panel != nullptr;
        },
        timeoutMs);
    return panel;
}

// The tool button of the panel's accept action ("Ok", "Chiudi"), or null.
inline QToolButton* closeButton(iControlBarItem* item) {
    auto* panel = dynamic_cast<iOCControlBarItem*>(item);
    return panel ? buttonOf(panel, panel->acceptAction()) : nullptr;
}

// The field of the panel's grid right of the label at (row, column).
template <class W> W* fieldAt(QWidget* panel, int row, int column) {
    auto* grid = panel->findChild<QGridLayout*>();
    QLayoutItem* item = grid ? grid->itemAtPosition(row, column + 1) : nullptr;
    return item ? qobject_cast<W*>(item->widget()) : nullptr;
}

// The text typed into the box over what it shows, with Return; the program's loop let run.
inline void type(QAbstractSpinBox* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    settle(100);
}

// The first object of a selector, chosen with the keyboard (from the empty choice down).
inline void chooseFirst(mNodeGroupSelectorWidget* selector) {
    ASSERT_NE(selector, nullptr);
    QComboBox* combo = selector->getComboBox();
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Down);
}

// A button of the ribbon, on its tab made current; null without the tab or the button.
inline QToolButton* ribbonButton(const char* tabId, const char* actionId) {
    SarnetMainWindow* window = Sarnet::getMainWindow();
    auto* ribbon = window ? window->findChild<iRibbonBar*>() : nullptr;
    const int tab = ribbon ? ribbon->findTabById(tabId) : -1;
    if (tab < 0)
        return nullptr;
    ribbon->tabWidget()->setCurrentIndex(tab);
    return buttonOf(ribbon, Sarnet::getAction(actionId));
}

// The palette of a group's page, shown; null without the page.
inline iLayerCompoundView* showPalette(const char* groupId, const char* viewId) {
    SarnetMainUI* ui = mainUI();
    const int group = ui ? ui->findTabbedGroupById(groupId) : -1;
    const int index = group >= 0 ? ui->findTabbedViewById(group, viewId) : -1;
    if (index < 0)
        return nullptr;
    ui->getTabbedView()->showView(group, index);
    QTabWidget* tabs = ui->getTabbedView()->groupTabs(group);
    auto* palette = tabs ? qobject_cast<iLayerCompoundView*>(tabs->widget(index)) : nullptr;
    settle(100);
    return palette;
}

// "Nuovo" of a palette: the button itself for a layer of one class, else the entry `entry` of
// its menu. The new object is the layer's selection.
inline osg::Node* newFromPalette(const char* groupId, const char* viewId, const char* layerName,
                                 const QString& entry) {
    iLayerCompoundView* palette = showPalette(groupId, viewId);
    EXPECT_NE(palette, nullptr) << viewId;
    if (!palette)
        return nullptr;
    QToolButton* button = palette->getNewObjectButton();
    if (QMenu* menu = button->menu()) {
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == entry)
                chosen = action;
        EXPECT_NE(chosen, nullptr) << entry.toStdString();
        if (!chosen)
            return nullptr;
        chosen->trigger();
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    settle(100);
    iNodeLayer* layer = iLayersManager::getLayer(layerName);
    iNodeList selected;
    if (layer)
        layer->getSelectionList(selected);
    EXPECT_EQ(selected.size(), 1u) << layerName;
    return selected.size() == 1 ? selected[0].get() : nullptr;
}

} // namespace plugin_test
