/*
 * Copies the calculation's own settings into the solver, converting lengths to millimetres on the
 * way. The options can be set at any time, but the calculation settings need a wall that is not
 * null and soil layers that are already mapped, because they end by bounding the slip-circle
 * radii.
 */
#include "plugins/Tolvar/input/pCalcSettingsInput.h"

#include "plugins/Tolvar/input/pCenterGridInput.h"
#include "plugins/Tolvar/input/pEngineUnits.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "engine/wall/driver/xSolver.h"
#include "family/model/mCenterGridGroup.h"
#include "framework/scene/document/iLayersManager.h"
#include "product/model/pCalculationGroup.h"

#include <string>

namespace tolvar {

using namespace units;

void mapSolverOptions(const pCalculationGroup& calculation, xSolver& solver) {
    solver.options.linearOnly = calculation.get_lineare();
    solver.options.tolerance = calculation.get_toll_mm();
    solver.options.maxIterations = calculation.get_maxiter();
    const std::string fileName =
        iLayersManager::getInstance() ? iLayersManager::getInstance()->getCurrentFileName() : std::string();
    // Covers both an empty name and a missing layers manager, so the solver never receives an
    // empty file name.
    solver.options.fileName = fileName.empty() ? std::string("SenzaNome.vsk") : fileName;
}

void mapCalcSettings(pCalculationGroup& calculation, pPileSheetPilingGroup* wall, xSheetpilingData& data) {
    xCalcSettings& settings = data.calcSettings;
    settings.setCalcName(calculation.getName());
    // The flag selects the case: false stores the formulation for static conditions, true the one
    // for seismic conditions.
    settings.setEpFormuls(false, formulType(calculation.get_nonseismcond().current));
    settings.setEpFormuls(true, formulType(calculation.get_seismcond().current));
    xSlopeStabilitySettings& slope = settings.slopeSettings;
    slope.setFormulation(calculation.get_formulation().current);
    slope.setWidthstripe(mmFromM(calculation.get_widthstripe()));
    slope.setStepradius(mmFromM(calculation.get_stepradius()));
    settings.setStepMolle(mmFromM(calculation.get_stepMolle()));
    settings.setDispLim(mmFromCm(calculation.get_dispLimBowles()));

    // Without a grid of this type the engine's grid keeps the origin, step and counts it already
    // had.
    if (auto* grid = dynamic_cast<mCenterGridGroup*>(calculation.get_centergrid().get())) {
        xCentersGrid& centres = slope.centersGrid;
        centres.origin(0) = mmFromM(grid->get_orig().x());
        centres.origin(1) = mmFromM(grid->get_orig().y());
        centres.setStep(mmFromM(grid->get_step()));
        centres.setXsteps(grid->get_nxsteps());
        centres.setYsteps(grid->get_nysteps());
        centres.buildCentersGrid();
    }
    // Runs after the grid is built because it walks the grid's points; with no soil layers every
    // maximum radius is 0.
    computeGridRadii(wall->get_pileslength(), data.soilLayers, slope.centersGrid);
}

} // namespace tolvar
