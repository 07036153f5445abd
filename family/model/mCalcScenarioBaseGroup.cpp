/*
 * Defines construction, copying and destruction of the scenario base; copying is left to
 * iNodeGroup, as no fields are added.
 */
#include "family/model/mCalcScenarioBaseGroup.h"

mCalcScenarioBaseGroup::mCalcScenarioBaseGroup() = default;

mCalcScenarioBaseGroup::mCalcScenarioBaseGroup(const mCalcScenarioBaseGroup& source,
                                               const osg::CopyOp& copyop)
    : iNodeGroup(source, copyop) {}

mCalcScenarioBaseGroup::~mCalcScenarioBaseGroup() = default;
