#pragma once
// The geotechnical check executors of one combination run. Each gathers the actions on the wall
// for the thrust section or sections of its check, reduces them to the base as the check needs,
// runs the check, stores the governing result in its member of the run's result entry, reports
// its progress steps and returns the verdict code, or the first error code of a step.
//
// s is the run: 0 for a non-seismic combination and for the "+kv" run, 1 for the "-kv" run.
// Progress steps go through FennicData::callSolverStep with the solver's step counter and
// progress text (common/SolverProgress.h); the executors do not change the text.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"
#include "engine/cantilever/data/ResultsRoot.h"

#include <string>

namespace fennic {

// The verdict of a stored factor: `satisfied` when SF ≥ 1.0, otherwise `notSatisfied` (also for
// a factor that is not a number).
FENNIC_EXPORT FennicCode checkVerdict(double SF, FennicCode satisfied, FennicCode notSatisfied);

// Overturning (71 / 72) and sliding (73 / 74): 18, with nothing written and no step reported, on
// a wall with piles.
FENNIC_EXPORT FennicCode overCombExec(int s, const FennicData& data, const mCombFramework& comb,
                                      mCombResults& results);
FENNIC_EXPORT FennicCode slidCombExec(int s, const FennicData& data, const mCombFramework& comb,
                                      mCombResults& results);
// Bearing capacity of the shallow foundation (75 / 76) and of the piles under vertical and under
// transverse loads (77 / 78), all three with the section flag Secflaglimload. Each check runs in
// both arrangements of the loads standing on the backfill over the heel: their weight out of the
// foundation resultant (the thrust alone) and in it with each condition's unfavourable factor
// (heelSurchargeIntoResultant, geotechnics/FoundationActions.h); the member keeps the arrangement
// with the lower factor, its pressures and its resultant (the one without the weight on a tie).
FENNIC_EXPORT FennicCode limLoadSurfCombExec(int s, const FennicData& data, const mCombFramework& comb,
                                             mCombResults& results);
FENNIC_EXPORT FennicCode limLoadVPileCombExec(int s, const FennicData& data, const mCombFramework& comb,
                                              mCombResults& results);
FENNIC_EXPORT FennicCode limLoadHPileCombExec(int s, const FennicData& data, const mCombFramework& comb,
                                              mCombResults& results);
// Displacements (99 / 100). The stored Actions keep the global frame: the check turns the
// foundation force of its own copy.
FENNIC_EXPORT FennicCode dispCombExec(int s, const FennicData& data, const mCombFramework& comb,
                                      mCombResults& results);

// The shear resistance of the piles that counts in the global-stability check: 0 unless the
// options count it (ShearStrengthPile) and the wall has piles; then PercShearStrPile % of the
// piles' shear strength. 0, or the code of the shear strength (V is 0 then).
FENNIC_EXPORT FennicCode pileShearPrepare(const FennicData& data, double& V);

// The message of a centre of the grid whose every circle crosses the wall: the text of code 111
// followed by the centre's number (from 1) and coordinates, as "(centro n. 3: x = -1 m, y = 5.5 m)".
FENNIC_EXPORT std::string slipCentreMessage(const std::string& text, int index, const FennicPoint& centre);

// Global stability (81 / 82): every trial circle of every centre of the grid, with the slice
// method of Formulation; the factor of a circle is divided by R3. The pile shear V counts on the
// circles that hold no pile tip (Pos, −Length). Codes: 26 (no centre, or radius lists shorter
// than the centres), 27 (a least radius above its limit, not positive, or a radius step that is
// not positive), 110 (every circle of the grid crosses the wall, so none was examined), 60 (R3
// below 1e-6, after the first circle), 25 (no slice method under Formulation), or the code of
// getStripes. A circle through the wall's concrete is announced and left out; a centre all of
// whose circles are left out keeps the factor 1000 and radius 0 of a centre with no circle, and
// when the grid has other centres to examine it is reported on its own with code 111's message
// and type (slipCentreMessage), after the search and before the verdict. Each circle
// reports one step: the first the counter's current index, and the counter advances by one per
// circle.
FENNIC_EXPORT FennicCode globStabCombExec(int s, const FennicData& data, const double& V,
                                          const mCombFramework& comb, mCombResults& results);

} // namespace fennic
