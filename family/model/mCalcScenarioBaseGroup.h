#pragma once
// The base of the family's calculation scenarios (the objects of the layer "mScenariLayer",
// linked by calculation objects). It stores nothing of its own yet: its record (class version
// 1) is empty.

#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mCalcScenarioBaseGroup : public iNodeGroup {
    FERROW_CLASS(mCalcScenarioBaseGroup, iNodeGroup, 1)

public:
    mCalcScenarioBaseGroup();
    mCalcScenarioBaseGroup(const mCalcScenarioBaseGroup& source,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mCalcScenarioBaseGroup() override;
};
