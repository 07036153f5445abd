/*
 * Runs the mapping steps in sequence, all of them writing into the one solver and its data. A
 * missing wall, a missing stratigraphy or a wall that cannot be mapped ends the run at once. After
 * that a failing step only clears the result and the later steps still run, so one attempt gathers
 * the errors of several subjects. The order matters, because later steps read what earlier ones
 * left in the data.
 */
#include "plugins/Tolvar/input/pCalcInput.h"

#include "plugins/Tolvar/input/pCalcSettingsInput.h"
#include "plugins/Tolvar/input/pDesignInput.h"
#include "plugins/Tolvar/input/pEngineInputSupport.h"
#include "plugins/Tolvar/input/pLoadInput.h"
#include "plugins/Tolvar/input/pSoilInput.h"
#include "plugins/Tolvar/input/pWallInput.h"
#include "plugins/Tolvar/pDocumentLookups.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "engine/wall/driver/xSolver.h"
#include "family/model/mClassNames.h"
#include "family/model/mStratigrafiaGroup.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iGeometricsLayer.h"

namespace tolvar {

bool buildCalculationModel(pCalculationGroup& calculation, iGeometricsLayer* layer, xSolver& solver,
                           ErrorList& errors) {
    pPileSheetPilingGroup* wall = findPileWall(layer);
    if (!wall) {
        appendErrorText(errors, "Paratia non definita o paratie multiple", -1);
        return false;
    }
    const iNodeList found = korrin::objectsOf(layer, ferrow::UphillStratigraphyClass);
    // Only the first stratigraphy found is used; an object of another type counts as none.
    auto* stratigraphy = found.empty() ? nullptr : dynamic_cast<mStratigrafiaGroup*>(found.front().get());
    if (!stratigraphy) {
        appendErrorText(errors, "Stratigrafia non definita", -1);
        return false;
    }
    mapSolverOptions(calculation, solver);
    xSheetpilingData& data = solver.data;
    if (!mapWallAndSection(wall, calculation, data, errors))
        return false;
    bool ok = mapDesignSettings(wall, solver, errors);
    if (!mapSoilLayers(*stratigraphy, wall, data, errors))
        ok = false;
    mapWaterTable(*layer, wall, data);
    if (!mapLoadsAndCombinations(calculation, *layer, stratigraphy, wall, data, errors))
        ok = false;
    // Must follow mapSoilLayers, since the radii of the centre grid are computed from
    // data.soilLayers.
    mapCalcSettings(calculation, wall, data);
    mapConstraintsAndSprings(*layer, wall, data);
    if (!mapAnchors(layer, data, errors))
        ok = false;
    return ok;
}

} // namespace tolvar
