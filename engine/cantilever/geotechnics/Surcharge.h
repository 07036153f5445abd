#pragma once
// The thrust of the loads on the backfill on the thrust section: uniform surcharges through the
// earth-pressure coefficient of each layer, strip, line and point loads through closed-form
// elastic distributions; a point load is spread along the wall's length in 101 sub-loads.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/ActionResults.h"
#include "engine/cantilever/data/LoadData.h"
#include "engine/cantilever/data/SoilData.h"
#include "engine/cantilever/data/WallData.h"
#include "engine/cantilever/data/WorkingData.h"

#include <vector>

namespace fennic {

// For every load of the condition that stands beyond the section (a strip whose far edge, a line
// or point load whose position lies beyond PushTop.x; every uniform surcharge), its pressure
// diagram on the section (101 values per layer on the depth samples), its abscissas along the
// section, its thrust per layer and the section ends, appended to the condition's result lists;
// the condition's name is copied. kv and kh count only when the condition has inertial effects.
// Codes: 2 (coefficient key not in the table), 15 (line load) or 16 (point load) when the
// section top lies at or below y = 0, 13 from the per-layer thrust. The first failing step ends
// the routine; results already appended stay.
FENNIC_EXPORT FennicCode pushLoadGet(const int& key, const double& kv, const double& kh,
                                     const mDataCalc& calc, const mWallProperty& wall,
                                     const std::vector<mSoilLayProperty>& layers,
                                     const mLoadCondition& condition, const std::vector<double>& depths,
                                     mResultsCond& results);

} // namespace fennic
