/*
 * Passes a layer's removal signal on to the stratigraphies bound to the wall that left. The layer
 * is only observed, not owned, so it is locked before use and a layer already gone is skipped.
 */
#include "family/model/mGeometricObjectsManager.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mStratigrafiaGroup.h"

#include <osg/ref_ptr>

#include <vector>

mGeometricObjectsManager::mGeometricObjectsManager() = default;

mGeometricObjectsManager::~mGeometricObjectsManager() {
    disconnectLayer();
}

void mGeometricObjectsManager::disconnectLayer() {
    osg::ref_ptr<iBaseModel> layer;
    if (_layer.lock(layer))
        layer->sigObjectRemoved.disconnect(this);
    _layer = nullptr;
}

bool mGeometricObjectsManager::initLayersConnections() {
    // Dropping the old connection first keeps a repeated call from connecting twice; if the layer
    // is not found, no connection remains.
    disconnectLayer();
    iNodeLayer* layer = iLayersManager::getLayer("iGeometricsLayer");
    if (!layer)
        return false;
    layer->sigObjectRemoved.connect(this, &mGeometricObjectsManager::slotObjectRemoved);
    _layer = layer;
    return true;
}

void mGeometricObjectsManager::slotObjectRemoved(osg::Node* node) {
    auto* wall = dynamic_cast<mRetainingStructureGroup*>(node);
    osg::ref_ptr<iBaseModel> layer;
    if (!wall || !_layer.lock(layer))
        return;
    iNodeList objects;
    layer->getObjectsList(layer->getObjects(), objects);
    // Matches are collected with owning references before any is updated, so the updates run
    // outside the walk over the list and each stratigraphy stays alive until its turn.
    std::vector<osg::ref_ptr<mStratigrafiaGroup>> bound;
    for (const osg::ref_ptr<osg::Node>& object : objects)
        if (auto* stratigraphy = dynamic_cast<mStratigrafiaGroup*>(object.get()))
            if (stratigraphy->get_wall().get() == wall)
                bound.emplace_back(stratigraphy);
    for (const osg::ref_ptr<mStratigrafiaGroup>& stratigraphy : bound)
        stratigraphy->updateFromWall();
}
