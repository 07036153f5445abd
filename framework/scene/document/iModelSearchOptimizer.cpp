/*
 * Finds objects by unique id through a map built on demand. The model's signals mark the map
 * stale, and the next lookup walks the model and refills it, so a hundred additions in a row cost
 * one walk at the following lookup.
 */
#include "framework/scene/document/iModelSearchOptimizer.h"

#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iNodeGroup.h"

KESTRUM_REGISTER(iModelSearchOptimizer)

iModelSearchOptimizer::iModelSearchOptimizer(iBaseModel* model) : _model(model) {
    if (_model) {
        _model->sigObjectAdded.connect(this, &iModelSearchOptimizer::slotsigObjectAdded);
        _model->sigObjectRemoved.connect(this, &iModelSearchOptimizer::slotObjectRemoved);
        _model->sigAllObjectsRemoved.connect(this, &iModelSearchOptimizer::slotAllObjectsRemoved);
    }
}

iModelSearchOptimizer::iModelSearchOptimizer(const iModelSearchOptimizer& other)
    : Kestrum(other), _objects(other._objects), _model(other._model), _dirty(other._dirty) {}

iNodeGroup* iModelSearchOptimizer::findObjectByUniqueId(std::int32_t uid) {
    if (!_model)
        return nullptr;
    if (_dirty) {
        _dirty = false;
        _objects.clear();
        iNodeList objects;
        _model->getObjectsList(_model->getObjects(), objects);
        iNodeGroup* found = nullptr;
        for (const osg::ref_ptr<osg::Node>& node : objects) {
            iNodeGroup* object = dynamic_cast<iNodeGroup*>(node.get());
            if (!object)
                continue;
            _objects.emplace(object->getUniqueId(), object); // the first of equal ids stays
            if (object->getUniqueId() == uid)
                found = object;
        }
        if (found)
            return found;
    }
    // Reached with a map that was already current, or after a rebuild that did not meet the id.
    auto it = _objects.find(uid);
    return it == _objects.end() ? nullptr : it->second;
}

void iModelSearchOptimizer::slotsigObjectAdded(osg::Node*) {
    _dirty = true;
}

void iModelSearchOptimizer::slotObjectRemoved(osg::Node*) {
    _dirty = true;
}

void iModelSearchOptimizer::slotAllObjectsRemoved() {
    _dirty = true;
    // The map holds plain pointers that keep nothing alive, so they are dropped at once and not
    // left until the next lookup.
    _objects.clear();
}
