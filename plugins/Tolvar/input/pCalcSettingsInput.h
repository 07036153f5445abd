#pragma once
// The engine input's solver options and calculation settings (pCalcInput.h gives the run's
// order).

class pCalculationGroup;
class pPileSheetPilingGroup;
class xSheetpilingData;
class xSolver;

namespace tolvar {

// Linear or not, tolerance, iterations and the project's file name ("SenzaNome.vsk" unsaved).
void mapSolverOptions(const pCalculationGroup& calculation, xSolver& solver);

// The calculation settings: name, earth-pressure formulations, the global-stability settings
// with the centre grid and its radii, the spring step and the yield displacement.
void mapCalcSettings(pCalculationGroup& calculation, pPileSheetPilingGroup* wall, xSheetpilingData& data);

} // namespace tolvar
