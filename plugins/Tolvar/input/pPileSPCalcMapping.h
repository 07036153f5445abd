#pragma once
// The mapping of the document onto the input of the wall calculation engine: the load
// conditions, loads and combinations of a calculation's scenario, the reinforced-concrete values
// of a wall criterion, the soil-spring intervals and the design settings of the wall: the steps
// of the engine input (pCalcInput.h) for these subjects. Units pass through the named
// conversions of pEngineUnits.h (metres to millimetres, kilograms-force to newtons, 1 kgf = 10 N).

#include "engine/wall/model/xLoads.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xRestriction.h"

#include <osg/ref_ptr>

#include <vector>

namespace osg {
class Node;
}
class iBaseModel;
class mCaricoGroup;
class mLoadConditionGroup;
class pCalculationGroup;
class pPileSheetPilingGroup;
class pVeskCriterionClsBaseGroup;
class xReinforcement_Settings;
class xSheetpilingData;
class xSolver;

namespace tolvar {

// Appends the document objects of the class and its registered subclasses found under root
// (root itself left out), in child order; nothing for a null root.
void objectsOfClass(iBaseModel& model, osg::Node* root, const char* className,
                    std::vector<osg::ref_ptr<osg::Node>>& out);

// Appends a free-text error record (text translated here) for the object id.
void appendErrorText(std::vector<xParaError>& errors, const char* text, std::int64_t idObj);

// The loads of `loads` (objects of any class) that belong to the condition, in order; true
// when there is at least one. A load whose condition link is dead counts as belonging to the
// condition of id -1.
bool loadsOfCondition(const std::vector<osg::ref_ptr<osg::Node>>& loads, const mLoadConditionGroup* condition,
                      std::vector<mCaricoGroup*>& out);

// Appends the engine load for one document load to the condition's soil or wall list; a load
// of another class, or a linear or point load without a live target, is left out.
void mapLoad(mCaricoGroup* load, xLoadCond& loadCondition);

// The scenario step of the run: load conditions with at least one load under the stratigraphy
// or the wall, and the scenario's combinations. False (with an error record) when the
// calculation has no scenario or the scenario no combination.
bool mapLoadsAndCombinations(pCalculationGroup& calculation, iBaseModel& model, osg::Node* stratigraphy,
                             osg::Node* wall, xSheetpilingData& data, std::vector<xParaError>& errors);

// The concrete, steel, bar, stirrup and capping-beam values shared by circular and
// rectangular reinforcement settings.
void mapCriterionCommon(const pVeskCriterionClsBaseGroup& criterion, xReinforcement_Settings& settings);

// The wall's criterion, reinforcement and bearing-capacity settings, displacement limits and
// spring intervals into the solver's input (whose wall must be set); false when any of them
// could not be mapped.
bool mapDesignSettings(pPileSheetPilingGroup* wall, xSolver& solver, std::vector<xParaError>& errors);

// The wall's soil-spring intervals as depth intervals relative to the wall's length; false
// (with error records) when the factors decrease or the lengths do not cover the wall.
bool mapSpringIntervals(pPileSheetPilingGroup* wall, std::vector<xSpringInterval>& out,
                        std::vector<xParaError>& errors);

} // namespace tolvar
