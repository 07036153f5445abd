/*
 * Turns the add, remove and clear signals of the conditions layer into edits of the one id list
 * that mCaricoGroup3DRenderer hands out by reference. Binding only connects the slots; it does not
 * read conditions the layer already holds.
 */
#include "plugins/Quendo/mLoadConditionRMaskManager.h"

#include "plugins/Quendo/mCaricoGroup3DRenderer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"

#include <algorithm>

mLoadConditionRMaskManager& mLoadConditionRMaskManager::instance() {
    static mLoadConditionRMaskManager manager;
    return manager;
}

bool mLoadConditionRMaskManager::bindToConditionsLayer() {
    iNodeLayer* layer = iLayersManager::getLayer("mLoadConditionsLayer");
    if (!layer)
        return false;
    layer->sigObjectAdded.connect(this, &mLoadConditionRMaskManager::slotConditionAdded);
    layer->sigObjectRemoved.connect(this, &mLoadConditionRMaskManager::slotConditionRemoved);
    layer->sigAllObjectsRemoved.connect(this, &mLoadConditionRMaskManager::slotAllConditionsRemoved);
    return true;
}

void mLoadConditionRMaskManager::slotConditionAdded(osg::Node* node) {
    // The cast gives null for a null node as well as for another type, so both are ignored.
    auto* object = dynamic_cast<iNodeGroup*>(node);
    if (!object)
        return;
    mCaricoGroup3DRenderer::ConditionsFilter& shown = mCaricoGroup3DRenderer::getConditionsFilter();
    // Removal erases a single entry, so ids must stay unique: with 7, 9, 9 listed, removing 9
    // would still leave one 9 shown.
    if (std::find(shown.begin(), shown.end(), object->getUniqueId()) != shown.end())
        return;
    shown.push_back(object->getUniqueId());
    iGeometryRenderer::forceGeometricLayerUpdate();
}

void mLoadConditionRMaskManager::slotConditionRemoved(osg::Node* node) {
    auto* object = dynamic_cast<iNodeGroup*>(node);
    if (!object)
        return;
    mCaricoGroup3DRenderer::ConditionsFilter& shown = mCaricoGroup3DRenderer::getConditionsFilter();
    const auto found = std::find(shown.begin(), shown.end(), object->getUniqueId());
    if (found == shown.end())
        return;
    shown.erase(found);
    iGeometryRenderer::forceGeometricLayerUpdate();
}

void mLoadConditionRMaskManager::slotAllConditionsRemoved() {
    // Goes through the setter instead of editing the reference, and so requests no redraw itself,
    // unlike the other two slots.
    mCaricoGroup3DRenderer::setConditionsFilter({});
}
