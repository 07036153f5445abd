#pragma once
// The base of loads applied at one position of their target: the position "pos" (type "double",
// metres, measured along the reference axis as mLoadConstraintBaseGroup places loads) and the
// reference axis "asseriferimento", registered with the type name "mAsseRiferimento" (0 X,
// 1 Y; X for a new load). New applied loads are opaque (0.8, 0.1, 0.1, 1).
//
// When the target's geometry changes, the load is placed again: "pos" becomes
// updatePosition(axis, pos) and the load is redrawn (updateGeometry with force false).
//
// The record (class version 1): the position as a double, the axis as an int32 (any value
// other than 1 reads as X).

#include "platform/ferrow/mCaricoGroup.h"

class FERROW_EXPORT mCaricoApplicatoGroup : public mCaricoGroup {
    FERROW_CLASS(mCaricoApplicatoGroup, mCaricoGroup, 1)

public:
    using mAsseRiferimento = mLoadConstraintBaseGroup::mAsseRiferimento;

    KESTRUM_PROPERTY(double, pos)
    KESTRUM_PROPERTY(mAsseRiferimento, asseriferimento)

public:
    mCaricoApplicatoGroup();
    mCaricoApplicatoGroup(const mCaricoApplicatoGroup& source,
                          const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Places the load along its target again and redraws it.
    void slottargetGeometryChanged(iGeometricGroup* target) override;
    // "pos" := updatePosition(axis, pos); the transform follows.
    void replace();

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCaricoApplicatoGroup() override;

private:
    void registerProperties();
};
