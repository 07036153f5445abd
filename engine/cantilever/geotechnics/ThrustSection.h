#pragma once
// The thrust section of a combination: the straight line from a top point on the ground profile
// down to the heel on which the soil and surcharge pressures are evaluated (the virtual back of
// the wall). The section table (filled at load by choicePushSection, common/LoadTime.h) holds
//   0  the vertical through the heel, up to where it crosses the ground profile;
//   1  the inclined line from the profile origin down to the heel;
//   2  the vertical through the heel, up to the line of the first profile segment (for a heel
//      that does not project beyond the profile origin).
// Each fills the working record with the section, the profile seen from the section top, the
// layers crossed with their design values (action side), each layer's thrust inclination and
// the soil pieces of the wedge on the heel split at the water table.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"
#include "engine/cantilever/data/WorkingData.h"

#include <vector>

namespace fennic {

// Runs the section routine under `key`. The caller sets calc.Heel (the wall's heel) and
// calc.Profile (the input's profile) and passes empty lists. 1 when the key is not in the table;
// otherwise the routine's code: 3 (no ground profile, or for key 0 no profile segment crossed by
// the vertical, or for key 2 a first profile vertex straight above the origin), 11 (key 2: the
// vertical meets no first ground line), or the code of the layering, the design values or the
// polygon steps. After a failure the record holds what was filled before.
FENNIC_EXPORT FennicCode pushSectionGet(int key, const FennicData& data, const mCombFramework& comb,
                                        mDataCalc& calc, std::vector<mSoilLayProperty>& layers);

} // namespace fennic
