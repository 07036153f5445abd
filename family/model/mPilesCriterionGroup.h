#pragma once
// The base of the family's design criteria of pile walls. It stores nothing of its own yet: its
// record (class version 1) is empty.
//
// getTechPiles() is the process-wide choice of pile technology, label -> key, that a criterion's
// "tecnologia" points to (an iSimpleMapListPtr keeps the pointer and the chosen key):
//   "Pali infissi"           0  driven piles (the engine applies the Kishida rule for them)
//   "Pali trivellati"        1  bored piles (the default of a criterion)
//   "Pali ad elica continua" 2  continuous-flight-auger piles
// The labels are translated when the map is first built; every call returns the same map.

#include "framework/scene/document/iPropertyTypes.h"
#include "family/model/mCriterionGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mPilesCriterionGroup : public mCriterionGroup {
    FERROW_CLASS(mPilesCriterionGroup, mCriterionGroup, 1)

public:
    // Keys of getTechPiles().
    enum TechPiles { Driven = 0, Bored = 1, ContinuousFlightAuger = 2 };

    mPilesCriterionGroup();
    mPilesCriterionGroup(const mPilesCriterionGroup& source,
                         const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    // Never null; the map lives for the process and never changes after it is built.
    static const iSimpleMapList* getTechPiles();

protected:
    ~mPilesCriterionGroup() override;
};
