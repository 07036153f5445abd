#pragma once
// The base of loads applied at one position of their target: the position "pos" (type "double",
// metres, measured along the reference axis as mLoadConstraintBaseGroup places loads) and the
// reference axis "asseriferimento", registered with the type name "mAsseRiferimento" (0 X,
// 1 Y; X for a new load). New applied loads are opaque (0.8, 0.1, 0.1, 1).
//
// When the target's geometry changes, the load is placed again: "pos" becomes
// updatePosition(axis, pos) and the load is redrawn (updateGeometry with force false). A change
// of "pos" or of the axis places the load at once while it has a live target, so a position
// beyond the target's reach comes back corrected from the setter (one nested change, since the
// placement applied to its own result gives the same result). Without a target (a load just
// read, before its links are resolved) the value is kept as it is.
//
// The record (class version 1): the position as a double, the axis as an int32 (any value
// other than 1 reads as X).

#include "family/model/mCaricoGroup.h"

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

    // A new position or axis: replace() while the target lives.
    void slotposChanged(Kestrum* sender, double value);
    void slotasseriferimentoChanged(Kestrum* sender, mAsseRiferimento value);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCaricoApplicatoGroup() override;

private:
    void registerProperties();
    void connectSlots();
};
