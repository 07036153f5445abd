#pragma once
// The base of loads that act on a target: a geometric object linked to the volume it acts on
// (the property "target", type "osg::observer_ptr<mGeometricVolumeGroup>", unique id beside it,
// -1 for none) and to a FEM element set of that target ("femtarget", type "int", -1 for none).
//
// The target's geometry-updated signal is connected to the virtual
// slottargetGeometryChanged(target) while the link holds; the link's changing and changed slots
// are virtual too.
//
// Placement. A load's position is measured in its target's frame, from the target's origin,
// along a reference axis: X (0) is the horizontal distance, Y (1) the depth below the origin.
// updatePosition(axis, pos) clamps the position to the part of the target's reference line
// (mGeometricVolumeGroup::getReferenceLine: a layer's top profile, a wall's line from its top
// point to its key point) that the axis can reach, places the load's transform on the first
// point of the line with that coordinate and returns the clamped value. The result is never
// negative, and applying updatePosition to its own result gives the same result. Without a
// target, or with a target without a reference line, the position is only made non-negative
// and the transform stays.
//
// The record (class version 1): the target's unique id and the FEM element set, two int32.

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iLinkUid.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

#include <osg/Vec3d>
#include <osg/observer_ptr>

class mGeometricVolumeGroup;

using mGeometricVolumeObserver = osg::observer_ptr<mGeometricVolumeGroup>;

class FERROW_EXPORT mLoadConstraintBaseGroup : public iGeometricGroup {
    FERROW_CLASS(mLoadConstraintBaseGroup, iGeometricGroup, 1)
    KESTRUM_PROPERTY(mGeometricVolumeObserver, target)
    KESTRUM_PROPERTY(int, femtarget)

public:
    enum mAsseRiferimento { AsseX = 0, AsseY = 1 };

    mLoadConstraintBaseGroup();
    mLoadConstraintBaseGroup(const mLoadConstraintBaseGroup& source,
                             const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    std::int32_t getTargetUid() const { return _targetUid.get(); }

    double updatePosition(mAsseRiferimento axis, double pos);
    // The point of the reference line where updatePosition(axis, pos) places the load; false
    // when there is no line (the point is then left alone).
    bool computePlacement(mAsseRiferimento axis, double pos, double& clamped, osg::Vec3d& point) const;

    void resolveLinks() override;
    void updateTargetUid(std::int32_t oldUid, std::int32_t newUid) override;

    virtual void slottargetChanging(Kestrum* sender, mGeometricVolumeObserver value);
    virtual void slottargetChanged(Kestrum* sender, mGeometricVolumeObserver value);
    // The target's geometry was updated; nothing here.
    virtual void slottargetGeometryChanged(iGeometricGroup* target);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mLoadConstraintBaseGroup() override;

    // The live target, or null.
    mGeometricVolumeGroup* currentTarget() const;

private:
    void registerProperties();
    void connectSlots();
    void connectTarget();
    void slotTargetGeometryUpdated(iGeometricGroup* target);

    iLinkUid<mGeometricVolumeGroup> _targetUid;
};
