#pragma once
// The base of constraints and springs: an element applied to a wall that acts on up to three
// components of the wall's movement at its point, each a flag (the component acts) and a value:
// "xcns" (x displacement), "ycns" (y displacement) and "drillconstr" (rotation). A new element
// acts on nothing (flags false, values 0.0); any flag and value are accepted, and a change of a
// component updates the element's geometry. pConstraintGroup and pSpringGroup only give the
// element its kind.
//
// This base answers libraryName() "Ferrow", the family's library name, as the family's own
// constraint classes do; the two kinds answer "Brenmo".
//
// The record (class version 1): xcns, ycns, drillconstr, each a bool (flag) then a double.

#include "framework/scene/document/iPropertyTypes.h"
#include "product/model/pAppliedConstraintGroup.h"

class BRENMO_EXPORT pConstraintBaseGroup : public pAppliedConstraintGroup {
    BRENMO_CLASS(pConstraintBaseGroup, pAppliedConstraintGroup, 1, "Ferrow")
    KESTRUM_PROPERTY(iCheckedDouble, xcns)
    KESTRUM_PROPERTY(iCheckedDouble, ycns)
    KESTRUM_PROPERTY(iCheckedDouble, drillconstr)

public:
    pConstraintBaseGroup();
    pConstraintBaseGroup(const pConstraintBaseGroup& source,
                         const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pConstraintBaseGroup() override;

    void slotxcnsChanged(Kestrum* sender, iCheckedDouble value);
    void slotycnsChanged(Kestrum* sender, iCheckedDouble value);
    void slotdrillconstrChanged(Kestrum* sender, iCheckedDouble value);

private:
    void registerProperties();
    void connectSlots();
};
