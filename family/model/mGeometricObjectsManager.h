#pragma once
// Keeps the family's objects of the geometrics layer consistent with each other. Once
// initLayersConnections() has connected it to the layer "iGeometricsLayer": when a retaining
// structure leaves the layer, every stratigraphy of the layer bound to it runs its wall hook
// (mStratigrafiaGroup::updateFromWall), so that the layers are clipped again without the wall.
// The destructor disconnects it.

#include "ferrow_export.h"

#include "platform/nodwell/sigslot.h"

#include <osg/observer_ptr>

namespace osg {
class Node;
}
class iBaseModel;

class FERROW_EXPORT mGeometricObjectsManager : public sigslot::has_slots<sigslot::multi_threaded_local> {
public:
    mGeometricObjectsManager();
    virtual ~mGeometricObjectsManager();

    // Connects to the layer "iGeometricsLayer" (a previous connection ends); false when there is
    // no such layer.
    virtual bool initLayersConnections();

protected:
    virtual void slotObjectRemoved(osg::Node* node);

private:
    void disconnectLayer();

    osg::observer_ptr<iBaseModel> _layer;
};
