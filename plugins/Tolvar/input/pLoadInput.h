#pragma once
// The engine input's loads and combinations: the load conditions, loads and combinations of a
// calculation's scenario (pCalcInput.h gives the run's order).

#include "plugins/Tolvar/input/pEngineInputSupport.h"

#include "engine/wall/model/xLoads.h"

#include <osg/ref_ptr>

#include <vector>

namespace osg {
class Node;
}
class iBaseModel;
class mCaricoGroup;
class mLoadConditionGroup;
class pCalculationGroup;
class xSheetpilingData;

namespace tolvar {

// The scenario step of the run: load conditions with at least one load under the stratigraphy
// or the wall, and the scenario's combinations. False (with an error record) when the
// calculation has no scenario or the scenario no combination.
bool mapLoadsAndCombinations(pCalculationGroup& calculation, iBaseModel& model, osg::Node* stratigraphy,
                             osg::Node* wall, xSheetpilingData& data, std::vector<xParaError>& errors);

// The loads of `loads` (objects of any class) that belong to the condition, in order; true
// when there is at least one. A load whose condition link is dead counts as belonging to the
// condition of id -1.
bool loadsOfCondition(const std::vector<osg::ref_ptr<osg::Node>>& loads, const mLoadConditionGroup* condition,
                      std::vector<mCaricoGroup*>& out);

// Appends the engine load for one document load to the condition's soil or wall list; a load
// of another class, or a linear or point load without a live target, is left out.
void mapLoad(mCaricoGroup* load, xLoadCond& loadCondition);

} // namespace tolvar
