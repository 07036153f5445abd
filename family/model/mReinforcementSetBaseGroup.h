#pragma once
// The base of the family's reinforcement sets (the parameters of reinforcement drawings). It
// stores nothing of its own yet: its record (class version 1) is empty.

#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mReinforcementSetBaseGroup : public iNodeGroup {
    FERROW_CLASS(mReinforcementSetBaseGroup, iNodeGroup, 1)

public:
    mReinforcementSetBaseGroup();
    mReinforcementSetBaseGroup(const mReinforcementSetBaseGroup& source,
                               const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mReinforcementSetBaseGroup() override;
};
