#pragma once
// The family's response spectrum with its own seismic coefficient: the coefficient of the
// Italian code (NTC 2018) for retaining structures and slopes,
//   kh = betaM x amax / g, with amax = Ss x St x ag, computed as betaM x ag x Ss x St,
// stored with set_kh.
//
// Eight virtual slots follow the spectrum's values: slotAgChanged, slotSsChanged, slotStChanged
// and slotBetaMChanged are connected to the changed signals of "ag", "Ss", "St" and "betaM" and
// recompute kh; they are connected through member pointers, so a subclass's override receives
// them (a subclass with a rule of its own calls the base's slot and then replaces kh).
// slotCatSuoloChanged (soil category), slotTipoCostrChanged (type of construction),
// slotVitaChanged (nominal life, in years) and slotSluChanged (limit state) do nothing here:
// the values they follow belong to mSpettroNTC2018Group, which connects them.
//
// A new spectrum has the base's values and kh from them (0.1); a copy keeps the source's kh.
// The record of this class (class version 1) is empty.

#include "framework/scene/document/iPropertyTypes.h"
#include "family/model/mFerrowClass.h"
#include "family/model/mSpettroECBaseGroup.h"

#include "ferrow_export.h"

class FERROW_EXPORT mSpettroGroup : public mSpettroECBaseGroup {
    FERROW_CLASS(mSpettroGroup, mSpettroECBaseGroup, 1)

public:
    mSpettroGroup();
    mSpettroGroup(const mSpettroGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Stores kh (the first value of getK()).
    void set_kh(double kh);

protected:
    ~mSpettroGroup() override;

    virtual void slotAgChanged(Kestrum* sender, double value);
    virtual void slotSsChanged(Kestrum* sender, double value);
    virtual void slotStChanged(Kestrum* sender, double value);
    virtual void slotBetaMChanged(Kestrum* sender, double value);
    virtual void slotCatSuoloChanged(Kestrum* sender, iStringList value);
    virtual void slotTipoCostrChanged(Kestrum* sender, iStringList value);
    virtual void slotVitaChanged(Kestrum* sender, int value);
    virtual void slotSluChanged(Kestrum* sender, iStringList value);

private:
    // kh = betaM x ag x Ss x St.
    void computeKh();
    void connectSlots();
};
