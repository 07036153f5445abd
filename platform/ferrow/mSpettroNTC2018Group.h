#pragma once
// The family's NTC 2018 response spectrum, the base of the product's spectrum. It computes kh
// as mSpettroGroup does (its slotAgChanged calls the base's). The record of this class (class
// version 1) is empty.

#include "platform/ferrow/mFerrowClass.h"
#include "platform/ferrow/mSpettroGroup.h"

#include "ferrow_export.h"

class FERROW_EXPORT mSpettroNTC2018Group : public mSpettroGroup {
    FERROW_CLASS(mSpettroNTC2018Group, mSpettroGroup, 1)

public:
    mSpettroNTC2018Group();
    mSpettroNTC2018Group(const mSpettroNTC2018Group& source,
                         const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mSpettroNTC2018Group() override;

    void slotAgChanged(Kestrum* sender, double value) override;
};
