#include "platform/ferrow/mCriterionGroup.h"

mCriterionGroup::mCriterionGroup() = default;

mCriterionGroup::mCriterionGroup(const mCriterionGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {}

mCriterionGroup::~mCriterionGroup() = default;
