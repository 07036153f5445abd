#pragma once
// The seismic action of the wall's seismic combinations (the objects of the layer
// "mSpettriLayer"): the family's NTC 2018 spectrum whose horizontal seismic coefficient is the
// one for embedded retaining walls,
//   kh = max(0.2, alpha x beta) x ag x Ss x St,
// with "alpha" the deformability and "beta" the displacement coefficient of the wall (doubles,
// 1.0 when new, any value stored). The product is taken as f x ag, then x Ss, then x St; a NaN
// product of alpha and beta passes through the 0.2 floor.
//
// kh is computed once when the object is made and again on every change of alpha, beta, ag, Ss
// or St (the family's slots for ag, Ss and St are overridden: each runs the base's slot and then
// replaces kh). A change of betaM runs the base's slot and then restores this rule, so betaM
// never changes kh. A copy keeps the source's kh.
//
// The record (class version 1): alpha, beta (doubles). Reading sets them with their changed
// signals blocked, so a read never recomputes kh: the kh the family's record stored stays.

#include "family/model/mSpettroNTC2018Group.h"
#include "product/model/pBrenmoClass.h"

#include "brenmo_export.h"

class BRENMO_EXPORT pNTSpectrumGroup : public mSpettroNTC2018Group {
    BRENMO_CLASS(pNTSpectrumGroup, mSpettroNTC2018Group, 1, "Brenmo")
    KESTRUM_PROPERTY(double, alpha)
    KESTRUM_PROPERTY(double, beta)

public:
    pNTSpectrumGroup();
    pNTSpectrumGroup(const pNTSpectrumGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // max(0.2, alpha x beta), as kh uses it (a NaN product passes).
    static double factorOf(double alpha, double beta);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~pNTSpectrumGroup() override;

    // kh from the current values, stored with set_kh.
    void recalcK();

    void slotalphaChanged(Kestrum* sender, double value);
    void slotbetaChanged(Kestrum* sender, double value);

    void slotAgChanged(Kestrum* sender, double value) override;
    void slotSsChanged(Kestrum* sender, double value) override;
    void slotStChanged(Kestrum* sender, double value) override;
    void slotBetaMChanged(Kestrum* sender, double value) override;

private:
    void registerProperties();
    void connectSlots();
};
