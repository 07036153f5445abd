/*
 * Supplies construction, copying and destruction for the reinforcement set base; the copy adds
 * nothing to what iNodeGroup copies.
 */
#include "family/model/mReinforcementSetBaseGroup.h"

mReinforcementSetBaseGroup::mReinforcementSetBaseGroup() = default;

mReinforcementSetBaseGroup::mReinforcementSetBaseGroup(const mReinforcementSetBaseGroup& source,
                                                       const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {}

mReinforcementSetBaseGroup::~mReinforcementSetBaseGroup() = default;
