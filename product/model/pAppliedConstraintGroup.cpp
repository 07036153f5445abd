/*
 * Ties an applied element to the structure it sits on and updates the element's geometry when the
 * structure's geometry, the link or the distance changes. Replacing the target runs
 * slottargetChanging() on the old one and then slottargetChanged() on the new one, so the element
 * follows one structure at a time. After loading, read() leaves only an id, and resolveLinks()
 * turns it into a followed target through the setter.
 */
#include "product/model/pAppliedConstraintGroup.h"

#include <osg/ref_ptr>

pAppliedConstraintGroup::pAppliedConstraintGroup() {
    registerProperties();
    set_dist_wall_top(0.0);
    _targetUid.set(-1);
    // Set before connectSlots(), so the empty target does not start a geometry update during
    // construction.
    set_target(pRetainingStructureObserver());
    connectSlots();
}

pAppliedConstraintGroup::pAppliedConstraintGroup(const pAppliedConstraintGroup& source,
                                                 const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop) {
    registerProperties();
    // Before the slots are connected: the copy does not follow the target, and the id is the
    // source's as it stands (a link that was never resolved keeps its id).
    _targetUid.copyFrom(this, &pAppliedConstraintGroup::set_target, source.m_target, source._targetUid);
    set_dist_wall_top(source.m_dist_wall_top);
    connectSlots();
}

pAppliedConstraintGroup::~pAppliedConstraintGroup() = default;

void pAppliedConstraintGroup::registerProperties() {
    staticClass()->registerPropertiesOnce([] {
        __register_property__(staticClass(), "osg::observer_ptr<TargetObj>", "target", "none",
                              &pAppliedConstraintGroup::get_target, &pAppliedConstraintGroup::set_target);
        __register_property__(staticClass(), "double", "dist_wall_top", "Geometry",
                              &pAppliedConstraintGroup::get_dist_wall_top,
                              &pAppliedConstraintGroup::set_dist_wall_top);
    });
}

void pAppliedConstraintGroup::connectSlots() {
    // Disconnecting first keeps a single connection for each of these signals if this object was
    // already connected; two would run the slot twice per change.
    targetChanging.disconnect(this);
    targetChanged.disconnect(this);
    targetChanging.connect(this, &pAppliedConstraintGroup::slottargetChanging);
    targetChanged.connect(this, &pAppliedConstraintGroup::slottargetChanged);
    sigPropertyChanged.disconnect(this);
    sigPropertyChanged.connect(this, &pAppliedConstraintGroup::slotPropertyChanged);
    dist_wall_topChanged.connect(this, &pAppliedConstraintGroup::slotdist_wall_topChanged);
}

void pAppliedConstraintGroup::initialize() {
    iGeometricGroup::initialize();
}

// m_target still holds the old structure here, which is why the disconnection happens in this slot
// and not in the changed one. If the old structure has already been deleted, lock() fails and
// there is nothing to disconnect.
void pAppliedConstraintGroup::slottargetChanging(Kestrum*, pRetainingStructureObserver) {
    _targetUid.linkChanging();
    osg::ref_ptr<mRetainingStructureGroup> old;
    if (m_target.lock(old))
        old->sigGeometryUpdated.disconnect(this);
}

void pAppliedConstraintGroup::slottargetChanged(Kestrum*, pRetainingStructureObserver value) {
    osg::ref_ptr<mRetainingStructureGroup> target;
    // lock() holds the structure for the length of the slot. With an empty or deleted target the
    // id stays as slottargetChanging() left it, and only the geometry update below runs.
    if (value.lock(target)) {
        _targetUid.linkChanged(value);
        target->sigGeometryUpdated.connect(this, &pAppliedConstraintGroup::slottargetGeometryChanged);
        // Called directly because the target may not emit its signal for a long time; being
        // virtual, it also lets a subclass react at once.
        slottargetGeometryChanged(target.get());
    }
    updateGeometry(false);
}

void pAppliedConstraintGroup::slottargetGeometryChanged(iGeometricGroup*) {
    updateGeometry(false);
}

void pAppliedConstraintGroup::slotPropertyChanged(Kestrum*, const char*) {}

void pAppliedConstraintGroup::slotdist_wall_topChanged(Kestrum*, double) {
    updateGeometry(false);
}

void pAppliedConstraintGroup::resolveLinks() {
    iGeometricGroup::resolveLinks();
    _targetUid.resolve(this, &pAppliedConstraintGroup::set_target);
}

void pAppliedConstraintGroup::updateTargetUid(std::int32_t oldUid, std::int32_t newUid) {
    iGeometricGroup::updateTargetUid(oldUid, newUid);
    _targetUid.updateTargetUid(oldUid, newUid);
}

void pAppliedConstraintGroup::read(iInStream& in, int) {
    const std::int32_t uid = in.readLong();
    const double distance = in.readDouble();
    // Returning before the first assignment keeps the old id and distance when the record cannot
    // be read in full.
    if (in.fail())
        return;
    _targetUid.set(uid);
    set_dist_wall_top(distance);
}

void pAppliedConstraintGroup::write(iOutStream& out) {
    out.writeLong(_targetUid.get());
    out.writeDouble(m_dist_wall_top);
}
