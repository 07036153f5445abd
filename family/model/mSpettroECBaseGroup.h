#pragma once
// The base of the family's spectra of the European and Italian codes: the site values of the
// seismic action as registry properties (type "double", category "AzioneSismica"), each with
// its changing and changed signals:
//   "ag"     peak ground acceleration on rock, in g     0.1
//   "Ss"     stratigraphic amplification                1.0
//   "St"     topographic amplification                  1.0
//   "betaM"  reduction coefficient of the maximum acceleration for retaining structures and
//            slopes                                     1.0
// This class does not compute kh from them: mSpettroGroup does, in slots connected to the
// changed signals.
//
// The record (class version 1): ag, Ss, St, betaM as doubles. Reading hands them to the setters
// with the four changed signals blocked, so that a read never recomputes kh: the kh read with
// the base's record stays.

#include "family/model/mFerrowClass.h"
#include "family/model/mSpettroBaseGroup.h"

#include "ferrow_export.h"

class FERROW_EXPORT mSpettroECBaseGroup : public mSpettroBaseGroup {
    FERROW_CLASS(mSpettroECBaseGroup, mSpettroBaseGroup, 1)
    KESTRUM_PROPERTY(double, ag)
    KESTRUM_PROPERTY(double, Ss)
    KESTRUM_PROPERTY(double, St)
    KESTRUM_PROPERTY(double, betaM)

public:
    mSpettroECBaseGroup();
    // The values are copied through the setters (the copy's signals have no connections yet).
    mSpettroECBaseGroup(const mSpettroECBaseGroup& source,
                        const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    void read(iInStream& in, int version);
    void write(iOutStream& out);

protected:
    ~mSpettroECBaseGroup() override;

private:
    void registerProperties();
};
