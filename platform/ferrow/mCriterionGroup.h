#pragma once
// The base of the family's design criteria (the objects of the layer "mCriterionsLayer"). It
// stores nothing of its own yet: its record (class version 1) is empty.

#include "framework/scene/document/iNodeGroup.h"
#include "platform/ferrow/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mCriterionGroup : public iNodeGroup {
    FERROW_CLASS(mCriterionGroup, iNodeGroup, 1)

public:
    mCriterionGroup();
    mCriterionGroup(const mCriterionGroup& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCriterionGroup() override;
};
