#pragma once
// The base of every element applied to a retaining structure (anchors, constraints, springs):
// the link to the structure ("target") and the element's distance below the head of the wall
// ("dist_wall_top", metres, any value). The element follows its target: every geometry update
// of the target updates the element's geometry.
//
// The target's unique id is kept beside the link (-1 for none) and is what the record stores:
// setting the target clears the id and stops following the old target; a live new target gives
// its id, is followed (once) and updates the element at once. resolveLinks() binds the target
// from the id after loading; an id that names no retaining structure leaves the link empty and
// the id as read. updateTargetUid() re-targets the id when ids change (import, paste). A copy
// has the source's target and id but does not follow the target until its target is set.
//
// The target slots and slotPropertyChanged (every property change of the element, a no-op here)
// are virtual, so subclasses receive them.
//
// The record (class version 1): the target id as an int32, then dist_wall_top as a double.

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iLinkUid.h"
#include "family/model/mRetainingStructureGroup.h"
#include "product/model/pBrenmoClass.h"

#include "brenmo_export.h"

#include <osg/observer_ptr>

#include <cstdint>

using pRetainingStructureObserver = osg::observer_ptr<mRetainingStructureGroup>;

class BRENMO_EXPORT pAppliedConstraintGroup : public iGeometricGroup {
    BRENMO_CLASS(pAppliedConstraintGroup, iGeometricGroup, 1, "Brenmo")
    KESTRUM_PROPERTY(pRetainingStructureObserver, target)
    KESTRUM_PROPERTY(double, dist_wall_top)

public:
    // No target, id -1, distance 0.
    pAppliedConstraintGroup();
    pAppliedConstraintGroup(const pAppliedConstraintGroup& source,
                            const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Unique id of the target as the record stores it, -1 for none.
    std::int32_t getTargetUid() const { return _targetUid.get(); }

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pAppliedConstraintGroup() override;

    void initialize() override;

    virtual void slottargetChanging(Kestrum* sender, pRetainingStructureObserver value);
    virtual void slottargetChanged(Kestrum* sender, pRetainingStructureObserver value);
    virtual void slottargetGeometryChanged(iGeometricGroup* target);
    virtual void slotPropertyChanged(Kestrum* sender, const char* property);
    void slotdist_wall_topChanged(Kestrum* sender, double value);

private:
    void registerProperties();
    void connectSlots();

    iLinkUid<mRetainingStructureGroup> _targetUid;
};
