#include "plugins/Lorvin/mGroundwaterGroup.h"

#include "platform/ferrow/mRetainingStructureGroup.h"
#include "platform/ferrow/mStratigrafiaGroup.h"

mGroundwaterGroup::mGroundwaterGroup() {
    quotaChanged.connect(this, &mGroundwaterGroup::slotquotaChanged);
    setColor(osg::Vec4f(0.163f, 0.635f, 0.635f, 0.5f));
}

mGroundwaterGroup::mGroundwaterGroup(const mGroundwaterGroup& source, const osg::CopyOp& copyop)
    : mGroundwaterBaseGroup(source, copyop) {
    quotaChanged.connect(this, &mGroundwaterGroup::slotquotaChanged);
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

void mGroundwaterGroup::updateFromTarget() {
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy;
    if (!get_target().lock(stratigraphy))
        return;
    osg::ref_ptr<mRetainingStructureGroup> wall;
    if (!stratigraphy->get_wall().lock(wall))
        return;
    setWidth(wall->getWidth());
}
