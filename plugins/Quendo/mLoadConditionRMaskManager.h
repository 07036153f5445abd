#pragma once
// Keeps the renderers' conditions filter in step with the layer "mLoadConditionsLayer": the id
// of every condition added to the layer is appended once, the id of a removed one is taken out,
// and emptying the layer empties the filter. Each change of the filter queues every object of the
// geometrics layer for a redraw; an id already listed, or one that is not listed, changes
// nothing. Bound by the plug-in's post-init when the layer exists; one instance for the process
// (instance()), GUI thread only.

#include "platform/nodwell/sigslot.h"

namespace osg {
class Node;
}

class mLoadConditionRMaskManager : public sigslot::has_slots<sigslot::multi_threaded_local> {
public:
    mLoadConditionRMaskManager() = default;

    // The plug-in's manager.
    static mLoadConditionRMaskManager& instance();
    // Connects the manager to the layer "mLoadConditionsLayer"; false, connecting nothing, when
    // there is no such layer.
    bool bindToConditionsLayer();

    void slotConditionAdded(osg::Node* node);
    void slotConditionRemoved(osg::Node* node);
    void slotAllConditionsRemoved();
};
