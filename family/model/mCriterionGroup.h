#pragma once
// The base of the family's design criteria (the objects of the layer "mCriterionsLayer"): the
// material values of reinforced-concrete design, registry properties (category "Materiali")
// with get_/set_ of the same name:
//   "rck"               characteristic cube strength of the concrete, kg/cm2   (300)
//   "ec0"               concrete strain at peak stress                          (0.002)
//   "ecu"               concrete strain at failure                              (0.0035)
//   "alphacc"           long-term reduction coefficient of fcd                  (0.85)
//   "gammaCls"          partial factor of the concrete                          (1.5)
//   "fyk"               characteristic yield strength of the steel, kg/cm2      (4500)
//   "Eacc"              Young's modulus of the steel, kg/cm2                    (2100000)
//   "incrudimento"      bool: the steel's stress-strain law hardens             (false)
//   "kincrudimento"     hardening ratio k (with the switch on)                  (1.15)
//   "euk"               ultimate steel strain (with the switch on)              (0.075)
//   "gammaAcciaio"      partial factor of the steel                             (1.15)
//   "copriFerroCalcolo" calculation cover of the bars, cm                       (5.0)
//   "stepArmVerifiche"  int: bar increment of the reinforcement search          (1)
// The values are stored as set; the design checks report values out of range.
//
// The record (class version 2; version 1 was empty): the values in the order above, doubles,
// "incrudimento" one byte, "stepArmVerifiche" an int32. A version 1 record keeps the defaults.

#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mCriterionGroup : public iNodeGroup {
    FERROW_CLASS(mCriterionGroup, iNodeGroup, 2)
    KESTRUM_PROPERTY(double, rck)
    KESTRUM_PROPERTY(double, ec0)
    KESTRUM_PROPERTY(double, ecu)
    KESTRUM_PROPERTY(double, alphacc)
    KESTRUM_PROPERTY(double, gammaCls)
    KESTRUM_PROPERTY(double, fyk)
    KESTRUM_PROPERTY(double, Eacc)
    KESTRUM_PROPERTY(bool, incrudimento)
    KESTRUM_PROPERTY(double, kincrudimento)
    KESTRUM_PROPERTY(double, euk)
    KESTRUM_PROPERTY(double, gammaAcciaio)
    KESTRUM_PROPERTY(double, copriFerroCalcolo)
    KESTRUM_PROPERTY(int, stepArmVerifiche)

public:
    mCriterionGroup();
    mCriterionGroup(const mCriterionGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCriterionGroup() override;

private:
    void registerProperties();
    void copyValues(const mCriterionGroup& source);
};
