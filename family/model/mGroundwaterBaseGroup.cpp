/*
 * Ties a groundwater layer to its target stratigraphy through a live link and a unique id kept
 * beside it. The changing and changed slots keep the two in step, then run the target hook.
 * Reading restores only the id; resolveLinks turns it into a link later.
 */
#include "family/model/mGroundwaterBaseGroup.h"

#include "family/model/mStratigrafiaGroup.h"

mGroundwaterBaseGroup::mGroundwaterBaseGroup() {
    registerProperties();
    connectSlots();
}

mGroundwaterBaseGroup::mGroundwaterBaseGroup(const mGroundwaterBaseGroup& source, const osg::CopyOp& copyop)
    : mStratoBaseGroup(source, copyop) {
    registerProperties();
    // The link is copied before the slots are connected, so copying does not run the target hook
    // on a half-built object.
    _targetUid.copyFrom(this, &mGroundwaterBaseGroup::set_target, source.m_target, source._targetUid);
    connectSlots();
}

mGroundwaterBaseGroup::~mGroundwaterBaseGroup() = default;

void mGroundwaterBaseGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "osg::observer_ptr<mStratigrafiaGroup>", "target", "Generici",
                              &mGroundwaterBaseGroup::get_target, &mGroundwaterBaseGroup::set_target);
    });
}

void mGroundwaterBaseGroup::connectSlots() {
    targetChanging.connect(this, &mGroundwaterBaseGroup::slottargetChanging);
    targetChanged.connect(this, &mGroundwaterBaseGroup::slottargetChanged);
}

void mGroundwaterBaseGroup::updateFromTarget() {}

void mGroundwaterBaseGroup::slottargetChanging(Kestrum*, mStratigrafiaObserver) {
    _targetUid.linkChanging();
}

void mGroundwaterBaseGroup::slottargetChanged(Kestrum*, mStratigrafiaObserver value) {
    _targetUid.linkChanged(value);
    if (!_resolving)
        updateFromTarget();
}

void mGroundwaterBaseGroup::resolveLinks() {
    mStratoBaseGroup::resolveLinks();
    // The flag silences the hook in slottargetChanged while the link is being set, so it runs
    // once, below, whether or not the link changed.
    _resolving = true;
    _targetUid.resolve(this, &mGroundwaterBaseGroup::set_target);
    _resolving = false;
    updateFromTarget();
    finalize("nullcallbackid");
}

void mGroundwaterBaseGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    mStratoBaseGroup::updateTargetUid(oldUid, newUid);
    _targetUid.updateTargetUid(oldUid, newUid);
}

void mGroundwaterBaseGroup::read(iInStream& in, int) {
    // Only the id is set here; the target itself waits for resolveLinks.
    const std::int32_t uid = in.readInt();
    if (!in.fail())
        _targetUid.set(uid);
}

void mGroundwaterBaseGroup::write(iOutStream& out) {
    out.writeInt(_targetUid.get());
}
