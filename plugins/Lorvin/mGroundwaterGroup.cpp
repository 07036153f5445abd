#include "plugins/Lorvin/mGroundwaterGroup.h"

#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mStratigrafiaGroup.h"

mGroundwaterGroup::mGroundwaterGroup() {
    quotaChanged.connect(this, &mGroundwaterGroup::slotquotaChanged);
    setColor(osg::Vec4f(0.163f, 0.635f, 0.635f, 0.5f));
}

mGroundwaterGroup::mGroundwaterGroup(const mGroundwaterGroup& source, const osg::CopyOp& copyop)
    : mGroundwaterBaseGroup(source, copyop) {
    quotaChanged.connect(this, &mGroundwaterGroup::slotquotaChanged);
    // The base set the link before its slots were connected: the copy follows the target too.
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy;
    if (get_target().lock(stratigraphy))
        stratigraphy->sigGeometryUpdated.connect(this, &mGroundwaterGroup::slotTargetGeometryUpdated);
}

mGroundwaterGroup::~mGroundwaterGroup() = default;

void mGroundwaterGroup::slotquotaChanged(Kestrum*, double quota) {
    if (quota < 0.0) {
        // The nested change to 0 runs this slot again, and that run announces the step.
        set_quota(0.0);
        return;
    }
    finalize("nullcallbackid");
}

void mGroundwaterGroup::slottargetChanging(Kestrum* sender, mStratigrafiaObserver value) {
    osg::ref_ptr<mStratigrafiaGroup> current;
    if (get_target().lock(current))
        current->sigGeometryUpdated.disconnect(this);
    mGroundwaterBaseGroup::slottargetChanging(sender, value);
}

void mGroundwaterGroup::slottargetChanged(Kestrum* sender, mStratigrafiaObserver value) {
    mGroundwaterBaseGroup::slottargetChanged(sender, value);
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy;
    if (value.lock(stratigraphy))
        stratigraphy->sigGeometryUpdated.connect(this, &mGroundwaterGroup::slotTargetGeometryUpdated);
}

void mGroundwaterGroup::slotTargetGeometryUpdated(iGeometricGroup*) {
    // Announced after the stratigraphy's own step (its slot was connected first), so that the
    // geometrics layer runs the water's callback after the stratigraphy's, on its new layers.
    updateFromTarget();
    finalize("nullcallbackid");
}

void mGroundwaterGroup::updateFromTarget() {
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy;
    if (!get_target().lock(stratigraphy))
        return;
    osg::ref_ptr<mRetainingStructureGroup> wall;
    if (!stratigraphy->get_wall().lock(wall))
        return;
    setWidth(wall->getWidth());
}
