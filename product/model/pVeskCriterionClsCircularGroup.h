#pragma once
// The design criterion of a wall of circular piles: the criterion of the wall with the limits of
// the piles' longitudinal reinforcement ratio, "percMinArmCls" 1.0 and "percMaxArmCls" 6.0 (%),
// each kept within 0 to 100 by a slot on its changed signal (strict comparisons; a NaN passes).
//
// The record (class version 1), after the base's: percMinArmCls, percMaxArmCls (doubles).

#include "product/model/pVeskCriterionClsBaseGroup.h"

#include "brenmo_export.h"

class BRENMO_EXPORT pVeskCriterionClsCircularGroup : public pVeskCriterionClsBaseGroup {
    BRENMO_CLASS(pVeskCriterionClsCircularGroup, pVeskCriterionClsBaseGroup, 1, "Brenmo")
    KESTRUM_PROPERTY(double, percMinArmCls)
    KESTRUM_PROPERTY(double, percMaxArmCls)

public:
    pVeskCriterionClsCircularGroup();
    pVeskCriterionClsCircularGroup(const pVeskCriterionClsCircularGroup& source,
                                   const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pVeskCriterionClsCircularGroup() override;

private:
    void registerProperties();
    void connectSlots();

    void slotpercMinArmClsChanged(Kestrum* sender, double value);
    void slotpercMaxArmClsChanged(Kestrum* sender, double value);
};
