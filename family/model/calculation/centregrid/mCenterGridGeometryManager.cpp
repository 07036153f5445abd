/*
 * Turns events from two layers into redraw requests for one drawing group. Selecting a calculation
 * puts it on the followed list and connects its grid and its link signals; deselecting or removing
 * it takes it off again. Walls are connected as the geometrics layer announces them. The slots
 * hand over no geometry: those that want a redraw call updateGridGeometry, which leaves the work
 * to the drawing group. Layers and calculations are held through observer pointers, so they can be
 * freed meanwhile and are locked or tested before use.
 */
#include "family/model/calculation/centregrid/mCenterGridGeometryManager.h"

#include "framework/scene/document/iSettingsManager.h"
#include "family/model/mCenterGridGroup.h"

#include <algorithm>

namespace {

// Returns a reference to a function-local static, so the pointer is initialised on first use, even
// when a manager is constructed during library loading, and the constructor and destructor can
// assign through it.
mCenterGridGeometryManager*& instance() {
    static mCenterGridGeometryManager* current = nullptr;
    return current;
}

const char* const kGridSetting = "Morwel_visualizzagriglia";

// A node has to pass both the C++ cast and the registry's class-name test. A null node gives null,
// so callers need no check of their own.
mCalcBaseGroup* asCalculation(osg::Node* node) {
    auto* calculation = dynamic_cast<mCalcBaseGroup*>(node);
    return calculation && Kestrum::isClassOf(calculation->getClassName(), "mCalcBaseGroup") ? calculation : nullptr;
}

// The grid a calculation links, null when its link is empty or the grid is gone.
osg::ref_ptr<mCenterGridGroup> linkedGrid(mCalcBaseGroup* calculation) {
    osg::ref_ptr<mCenterGridGroup> grid;
    // centergridChanging and centergridChanged pass the result of asCalculation straight in, so
    // null has to be accepted here.
    if (calculation)
        calculation->get_centergrid().lock(grid);
    return grid;
}

} // namespace

mCenterGridGeometryManager::mCenterGridGeometryManager() {
    instance() = this;
}

mCenterGridGeometryManager::~mCenterGridGeometryManager() {
    // A newer manager may have taken the place. With A made before B, destroying A leaves B as the
    // instance, while destroying B sets null even if A still lives.
    if (instance() == this)
        instance() = nullptr;
    // The drawing group leaves a layer that still exists; the connections end with the slot
    // holder.
    osg::ref_ptr<iGeometricsLayer> layer;
    if (_drawingGroup.valid() && _geometricsLayer.lock(layer) && layer->getIPlanes())
        layer->getIPlanes()->removeChild(_drawingGroup.get());
}

mCenterGridGeometryManager* mCenterGridGeometryManager::getInstance() {
    return instance();
}

bool mCenterGridGeometryManager::boundLayersAlive() const {
    // An empty observer pointer looks the same whether it was never set or its layer was freed.
    // The two flags tell these apart, so a layer that was never bound counts as alive.
    return (!_geometricsBound || _geometricsLayer.valid()) && (!_calcsBound || _calcsLayer.valid());
}

void mCenterGridGeometryManager::setGeometricsLayer(iGeometricsLayer* layer) {
    if (!layer)
        return;
    _geometricsLayer = layer;
    _geometricsBound = true;
    _drawingGroup = Kestrum::create<iGeometricGroup>("mCentersGridGeometryGroup");
    if (_drawingGroup.valid()) {
        _drawingGroup->setFlag(6, false);
        // The planes group takes its own reference to the child, so the drawing group would
        // outlive the manager there if the destructor did not remove it.
        if (osg::Group* planes = layer->getIPlanes())
            planes->addChild(_drawingGroup.get());
    }
    // Walls are connected when they are announced; nothing here goes through objects already in
    // the layer.
    layer->sigObjectAdded.connect(this, &mCenterGridGeometryManager::slotObjectAdded);
    layer->sigObjectRemoved.connect(this, &mCenterGridGeometryManager::slotObjectRemoved);

    iNodeGroup* setting = iSettingsManagerBase::getSettingsLayer()->findObjectByName(kGridSetting);
    // The cast of a null setting is null, so a missing setting just leaves this trigger
    // unconnected.
    if (auto* node = dynamic_cast<iSettingNodeBase*>(setting))
        if (iClass* cls = node->getClass())
            if (iProperty* property = cls->getProperty(kGridSetting, true))
                property->sigChanged.connect(this, &mCenterGridGeometryManager::updateGridGeometry);
}

void mCenterGridGeometryManager::setCalcsLayer(iNodeLayer* layer) {
    if (!layer)
        return;
    _calcsLayer = layer;
    _calcsBound = true;
    // The present selection is not read here; following starts with the next selection signal.
    layer->sigObjectSelectionAdded.connect(this, &mCenterGridGeometryManager::slotCalcLayerSelectionAdded);
    layer->sigObjectSelectionRemoved.connect(this, &mCenterGridGeometryManager::slotCalcLayerSelectionRemoved);
    layer->sigObjectsSelectionCleared.connect(this, &mCenterGridGeometryManager::slotCalcLayerSelectionCleared);
    layer->sigObjectRemoved.connect(this, &mCenterGridGeometryManager::slotCalcLayerObjectRemoved);
    layer->sigAllObjectsRemoved.connect(this, &mCenterGridGeometryManager::slotCalcLayerAllObjectsRemoved);
}

bool mCenterGridGeometryManager::isFollowed(osg::Node* node) const {
    // Compares addresses. A freed entry reads as null and would match a null node, so callers must
    // rule out null first.
    return std::any_of(_followed.begin(), _followed.end(),
                       [&](const osg::observer_ptr<iNodeGroup>& entry) { return entry.get() == node; });
}

void mCenterGridGeometryManager::removeFollowed(osg::Node* node) {
    _followed.erase(std::remove_if(_followed.begin(), _followed.end(),
                                   [&](const osg::observer_ptr<iNodeGroup>& entry) { return entry.get() == node; }),
                    _followed.end());
}

void mCenterGridGeometryManager::slotCalcLayerSelectionAdded(osg::Node* node) {
    mCalcBaseGroup* calculation = asCalculation(node);
    // A calculation announced twice must not be connected twice, or its grid would hold more
    // connections than centergridChanging takes away for it.
    if (!calculation || isFollowed(calculation))
        return;
    _followed.push_back(osg::observer_ptr<iNodeGroup>(calculation));
    makeAllConnections(calculation);
    updateGridGeometry();
}

void mCenterGridGeometryManager::slotCalcLayerSelectionRemoved(osg::Node* node) {
    // The null test comes first because isFollowed would find a freed entry for a null node.
    if (!node || !isFollowed(node))
        return;
    resetAllConnections(dynamic_cast<iNodeGroup*>(node));
    removeFollowed(node);
    updateGridGeometry();
}

void mCenterGridGeometryManager::slotCalcLayerObjectRemoved(osg::Node* node) {
    // If the calculation was deselected before its removal, it is no longer followed and this does
    // nothing.
    slotCalcLayerSelectionRemoved(node);
}

void mCenterGridGeometryManager::slotCalcLayerSelectionCleared() {
    for (const osg::observer_ptr<iNodeGroup>& entry : _followed) {
        osg::ref_ptr<iNodeGroup> calculation;
        // Freed calculations fail the lock and are skipped. The list is emptied after the loop,
        // which gives one redraw for the whole selection.
        if (entry.lock(calculation))
            resetAllConnections(calculation.get());
    }
    _followed.clear();
    updateGridGeometry();
}

void mCenterGridGeometryManager::slotCalcLayerAllObjectsRemoved() {
    slotCalcLayerSelectionCleared();
}

void mCenterGridGeometryManager::makeAllConnections(iNodeGroup* node) {
    mCalcBaseGroup* calculation = asCalculation(node);
    if (!calculation)
        return;
    if (osg::ref_ptr<mCenterGridGroup> grid = linkedGrid(calculation))
        grid->sigGeometryUpdated.connect(this, &mCenterGridGeometryManager::centergridGeometryChanged);
    // The link signals are connected even when no grid is linked yet, so that a grid linked later
    // is picked up.
    calculation->centergridChanged.connect(this, &mCenterGridGeometryManager::centergridChanged);
    calculation->centergridChanging.connect(this, &mCenterGridGeometryManager::centergridChanging);
}

void mCenterGridGeometryManager::resetAllConnections(iNodeGroup* node) {
    mCalcBaseGroup* calculation = asCalculation(node);
    if (!calculation)
        return;
    if (osg::ref_ptr<mCenterGridGroup> grid = linkedGrid(calculation))
        grid->sigGeometryUpdated.disconnect(this);
    calculation->centergridChanging.disconnect(this);
    calculation->centergridChanged.disconnect(this);
}

// Runs while the links still give the old grids. The sender is not used, so one connection is
// dropped for each followed calculation. If A and B both link grid G and A moves to H, both
// connections to G go here; centergridChanged then connects H for A and G for B.
void mCenterGridGeometryManager::centergridChanging(Kestrum*, mCenterGridObserver) {
    for (const osg::observer_ptr<iNodeGroup>& entry : _followed) {
        osg::ref_ptr<iNodeGroup> node;
        if (!entry.lock(node))
            continue;
        if (osg::ref_ptr<mCenterGridGroup> grid = linkedGrid(asCalculation(node.get())))
            grid->sigGeometryUpdated.disconnect_one(this);
    }
}

void mCenterGridGeometryManager::centergridChanged(Kestrum*, mCenterGridObserver) {
    for (const osg::observer_ptr<iNodeGroup>& entry : _followed) {
        osg::ref_ptr<iNodeGroup> node;
        if (!entry.lock(node))
            continue;
        if (osg::ref_ptr<mCenterGridGroup> grid = linkedGrid(asCalculation(node.get())))
            grid->sigGeometryUpdated.connect(this, &mCenterGridGeometryManager::centergridGeometryChanged);
    }
    updateGridGeometry();
}

void mCenterGridGeometryManager::slotObjectAdded(osg::Node* node) {
    // Once the geometrics layer is gone, late announcements are ignored.
    if (!_geometricsLayer.valid())
        return;
    auto* wall = dynamic_cast<iGeometricGroup*>(node);
    if (!wall || !Kestrum::isClassOf(wall->getClassName(), "mRetainingStructureGroup"))
        return;
    // A wall announced again (a refused file puts the open document back) is followed once.
    wall->sigGeometryUpdated.disconnect(this);
    wall->sigGeometryUpdated.connect(this, &mCenterGridGeometryManager::wallGeometryChanged);
    updateGridGeometry();
}

void mCenterGridGeometryManager::slotObjectRemoved(osg::Node* node) {
    auto* wall = dynamic_cast<iGeometricGroup*>(node);
    if (wall && Kestrum::isClassOf(wall->getClassName(), "mRetainingStructureGroup"))
        wall->sigGeometryUpdated.disconnect(this);
}

void mCenterGridGeometryManager::centergridGeometryChanged(iGeometricGroup*) {
    // The argument is not needed, since the drawing group is updated as a whole whichever grid
    // changed.
    updateGridGeometry();
}

void mCenterGridGeometryManager::wallGeometryChanged(iGeometricGroup*) {
    updateGridGeometry();
}

void mCenterGridGeometryManager::updateGridGeometry() {
    if (_drawingGroup.valid())
        _drawingGroup->updateGeometry(false);
}
