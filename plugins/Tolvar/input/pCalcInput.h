#pragma once
// The input of the wall calculation engine, built from the calculation and the document in one
// step per subject, each subject in a file of its own, in the order the run takes them: the
// solver's options (pCalcSettingsInput.h); the wall, its section and material (pWallInput.h);
// the design settings: criterion, reinforcement, bearing capacity, displacement limits
// (pDesignInput.h) and the spring intervals (pWallInput.h); the soil layers and the water table
// (pSoilInput.h); the load conditions, loads and combinations (pLoadInput.h); the calculation
// settings (pCalcSettingsInput.h) with the centre grid's radii (pCenterGridInput.h); the
// constraints and springs, the anchors (pWallInput.h). What the steps share is in
// pEngineInputSupport.h; units pass through the named conversions of pEngineUnits.h.

#include "plugins/Tolvar/input/pEngineInputSupport.h"

class iGeometricsLayer;
class pCalculationGroup;
class xSolver;

namespace tolvar {

// Fills the solver's input and options from the calculation and the document of the layer;
// false (with error records) when the solver must not run. The calculation's display data
// receives the engine wall.
bool buildCalculationModel(pCalculationGroup& calculation, iGeometricsLayer* layer, xSolver& solver,
                           ErrorList& errors);

} // namespace tolvar
