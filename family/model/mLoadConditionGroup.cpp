/*
 * Gives a load condition its construction, copying and destruction, all left to iNodeGroup.
 */
#include "family/model/mLoadConditionGroup.h"

mLoadConditionGroup::mLoadConditionGroup() = default;

mLoadConditionGroup::mLoadConditionGroup(const mLoadConditionGroup& source, const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {}

mLoadConditionGroup::~mLoadConditionGroup() = default;
