#pragma once
// The base of the family's design criteria (the objects of the layer "mCriterionsLayer"): the
// reinforced-concrete values every criterion of a concrete wall has.
//  - concrete: "rck" (cube strength, kg/cm²; 300), "ec0" and "ecu" (strain at the end of the
//    parabola and ultimate strain; 0.002 and 0.0035), "alfacc" (long-term coefficient of the
//    strength; 0.85), "gammaCls" (partial factor; 1.5);
//  - steel: "fyk" (yield strength, kg/cm²; 4500), "Eacc" (modulus, kg/cm²; 2100000),
//    "gammaAcciaio" (partial factor; 1.15), the hardening diagram "incrudimento" (switch; off),
//    its ratio "kincrudimento" (1.15) and its ultimate strain "euk" (0.075);
//  - bars: "copriFerroCalcolo" (cover to the bar centres, cm; 5) and "stepArmVerifiche" (bars
//    added at each design step; 1).
//
// The record (class version 2): the eleven doubles rck, fyk, ec0, ecu, Eacc, gammaCls,
// gammaAcciaio, copriFerroCalcolo, alfacc, kincrudimento, euk, then stepArmVerifiche as an
// int32 and incrudimento as a one-byte bool. Version 1 records are empty and keep the defaults.

#include "framework/scene/document/iNodeGroup.h"
#include "platform/ferrow/mFerrowClass.h"

#include "ferrow_export.h"

class iInStream;
class iOutStream;

class FERROW_EXPORT mCriterionGroup : public iNodeGroup {
    FERROW_CLASS(mCriterionGroup, iNodeGroup, 2)
    KESTRUM_PROPERTY(double, rck)
    KESTRUM_PROPERTY(double, fyk)
    KESTRUM_PROPERTY(double, ec0)
    KESTRUM_PROPERTY(double, ecu)
    KESTRUM_PROPERTY(double, Eacc)
    KESTRUM_PROPERTY(double, gammaCls)
    KESTRUM_PROPERTY(double, gammaAcciaio)
    KESTRUM_PROPERTY(double, copriFerroCalcolo)
    KESTRUM_PROPERTY(int, stepArmVerifiche)
    KESTRUM_PROPERTY(double, alfacc)
    KESTRUM_PROPERTY(bool, incrudimento)
    KESTRUM_PROPERTY(double, kincrudimento)
    KESTRUM_PROPERTY(double, euk)

public:
    mCriterionGroup();
    mCriterionGroup(const mCriterionGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mCriterionGroup() override;

private:
    void registerProperties();
};
