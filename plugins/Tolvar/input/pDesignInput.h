#pragma once
// The engine input's design criteria and settings: the wall criterion's reinforced-concrete
// values, the bearing capacity and the displacement limits (pCalcInput.h gives the run's
// order).

#include "plugins/Tolvar/input/pEngineInputSupport.h"

#include <vector>

class pPileSheetPilingGroup;
class pVeskCriterionClsBaseGroup;
class xReinforcement_Settings;
class xSolver;

namespace tolvar {

// The wall's criterion, reinforcement and bearing-capacity settings, displacement limits and
// spring intervals into the solver's input (whose wall must be set); false when any of them
// could not be mapped.
bool mapDesignSettings(pPileSheetPilingGroup* wall, xSolver& solver, std::vector<xParaError>& errors);

// The concrete, steel, bar, stirrup and capping-beam values shared by circular and
// rectangular reinforcement settings.
void mapCriterionCommon(const pVeskCriterionClsBaseGroup& criterion, xReinforcement_Settings& settings);

} // namespace tolvar
