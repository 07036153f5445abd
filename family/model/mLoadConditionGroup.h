#pragma once
// A load condition of the family (the objects of the layer "mLoadConditionsLayer"): loads
// belong to it and load combinations weigh it. Its name is the object name. It stores nothing
// of its own yet: its record (class version 1) is empty.

#include "framework/scene/document/iNodeGroup.h"
#include "family/model/mFerrowClass.h"

#include "ferrow_export.h"

class FERROW_EXPORT mLoadConditionGroup : public iNodeGroup {
    FERROW_CLASS(mLoadConditionGroup, iNodeGroup, 1)

public:
    mLoadConditionGroup();
    mLoadConditionGroup(const mLoadConditionGroup& source,
                        const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~mLoadConditionGroup() override;
};
