#pragma once
// The family's NTC 2018 response spectrum, the base of the product's spectrum. It computes kh
// as mSpettroGroup does (its slotAgChanged calls the base's) and holds the values that define
// the seismic action at the site under the Italian code, as registry properties:
//   "latitudine", "longitudine"  geographic coordinates of the site, degrees   (0.0, 0.0)
//   "catsuolo"   iStringList, soil category A, B, C, D, E                       (A)
//   "cattopo"    iStringList, topographic category T1, T2, T3, T4              (T1)
//   "tipoCostr"  iStringList, type of construction: temporary, ordinary, high
//                performance                                                   (ordinary)
//   "vita"       int, nominal life V_N in years                                (50)
//   "classe"     iStringList, use class I, II, III, IV                         (II)
//   "slu"        iStringList, limit state SLO, SLD, SLV, SLC                   (SLV)
//   "Cu"         use coefficient C_U                                           (1.0)
//   "Vr"         reference period V_R, years                                   (50)
//   "Pvr"        probability of exceedance in V_R, per cent                    (10)
//   "Tr"         return period T_R, years                                      (474.56...)
//   "F0"         maximum spectral amplification factor                         (2.5)
// The list texts are translated when the object is made.
//
// Cu, Vr, Pvr and Tr follow the use class, the nominal life and the limit state: the changed
// signals of "classe", "vita" and "slu" run slotClasseChanged, slotVitaChanged and
// slotSluChanged, which recompute them (the changes of "catsuolo" and "tipoCostr" run the
// family's slots, which do nothing):
//   C_U = 0.7, 1.0, 1.5, 2.0 for the use classes I to IV;
//   V_R = V_N x C_U, and never less than 35 years;
//   P_VR = 81, 63, 10, 5 % for SLO, SLD, SLV, SLC;
//   T_R = -V_R / ln(1 - P_VR / 100).
// A use class or limit state outside its list leaves C_U or P_VR as it is (V_R and T_R are then
// computed from the values held).
// The four values are properties of their own, so an edit of one stands until the next change
// of the values it follows.
//
// The record of this class (class version 2; version 1 was empty): latitudine, longitudine
// (doubles), the chosen indices of catsuolo, cattopo, tipoCostr, classe, slu and vita (int32),
// then Cu, Vr, Pvr, Tr, F0 (doubles). Reading keeps the lists and takes the indices as stored,
// with every changed signal blocked, so the derived values read stay as they were written. A
// version 1 record keeps the values of a new spectrum.

#include "framework/scene/document/iPropertyTypes.h"
#include "family/model/mFerrowClass.h"
#include "family/model/mSpettroGroup.h"

#include "ferrow_export.h"

class FERROW_EXPORT mSpettroNTC2018Group : public mSpettroGroup {
    FERROW_CLASS(mSpettroNTC2018Group, mSpettroGroup, 2)
    KESTRUM_PROPERTY(double, latitudine)
    KESTRUM_PROPERTY(double, longitudine)
    KESTRUM_PROPERTY(iStringList, catsuolo)
    KESTRUM_PROPERTY(iStringList, cattopo)
    KESTRUM_PROPERTY(iStringList, tipoCostr)
    KESTRUM_PROPERTY(int, vita)
    KESTRUM_PROPERTY(iStringList, classe)
    KESTRUM_PROPERTY(iStringList, slu)
    KESTRUM_PROPERTY(double, Cu)
    KESTRUM_PROPERTY(double, Vr)
    KESTRUM_PROPERTY(double, Pvr)
    KESTRUM_PROPERTY(double, Tr)
    KESTRUM_PROPERTY(double, F0)

public:
    mSpettroNTC2018Group();
    mSpettroNTC2018Group(const mSpettroNTC2018Group& source,
                         const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // The code's rules, for any caller: C_U of a use-class index, P_VR (per cent) of a
    // limit-state index (both -1 outside the lists), V_R of V_N and C_U, T_R of V_R and P_VR.
    static double useCoefficient(int useClass);
    static double exceedanceProbability(int limitState);
    static double referencePeriod(int nominalLife, double useCoefficient);
    static double returnPeriod(double referencePeriod, double probabilityPercent);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mSpettroNTC2018Group() override;

    void slotAgChanged(Kestrum* sender, double value) override;
    void slotVitaChanged(Kestrum* sender, int value) override;
    void slotSluChanged(Kestrum* sender, iStringList value) override;
    virtual void slotClasseChanged(Kestrum* sender, iStringList value);

    // Cu, Vr, Pvr and Tr from the use class, the nominal life and the limit state.
    void recomputePeriods();

private:
    void registerProperties();
    void connectSlots();
};
