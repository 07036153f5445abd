#pragma once
// The index of a model by unique id. Any add or removal in the model marks it dirty; the next
// lookup rebuilds it from a walk of the model. Changing an object's unique id, or attaching a
// node without the model, does not mark it: such changes show only after the next add or
// removal.

#include "korrin_export.h"

#include "platform/kestrum/Kestrum.h"

#include <cstdint>
#include <map>

namespace osg {
class Node;
}
class iBaseModel;
class iNodeGroup;

class KORRIN_EXPORT iModelSearchOptimizer : public Kestrum {
    KESTRUM_DECLARE(iModelSearchOptimizer, Kestrum, 1)

public:
    // Without a model every lookup gives null.
    explicit iModelSearchOptimizer(iBaseModel* model = nullptr);
    // Copies the map, the model and the dirty flag, without signal connections.
    iModelSearchOptimizer(const iModelSearchOptimizer& other);

    iNodeGroup* findObjectByUniqueId(std::int32_t uid);

    void slotsigObjectAdded(osg::Node* node);
    void slotObjectRemoved(osg::Node* node);
    void slotAllObjectsRemoved();

private:
    std::map<std::int32_t, iNodeGroup*> _objects;
    iBaseModel* _model;
    bool _dirty = true;
};
