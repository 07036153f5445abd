// What the road tests in the real program share besides the start-up (ProgramRun.h): the main
// UI, letting the program's loop run, the tool button of an action, the document's counts and
// its objects by class.
#pragma once

#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "platform/kestrum/Kestrum.h"

#include <QAction>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <cstddef>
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

} // namespace plugin_test
