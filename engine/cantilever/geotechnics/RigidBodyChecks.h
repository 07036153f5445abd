#pragma once
// The two rigid-body checks of a wall on a shallow foundation for one combination run:
// overturning about the toe (the stabilising moments over the overturning ones) and sliding of
// the base on one or two planes (friction and adhesion of the soil under the base, less the
// uplift, with a share of the passive thrust in front of the toe), keeping the governing plane.
// Both read the actions already gathered in the record's Actions; s is the seismic run.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/CheckResults.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"

namespace fennic {

// Mr = |overturning sum|, Ms = |stabilising sum| / R4, SF = Ms / Mr (1000 when nothing
// overturns), IsExecute. 40, before anything is written, when R4 is below 1e-6. Actions is not
// changed.
FENNIC_EXPORT FennicCode overVerifyExec(int s, const FennicData& data, const mCombFramework& comb,
                                        mOverturnVerify& record);

// Sliding along the plane from the toe to the bottom of the shear key at the heel end and, when
// that plane is inclined, along the horizontal one; the record keeps the plane with the smaller
// factor (the first on a tie). The resistance is (A·ca − (uplift + V.y)·tan δ / fφ + the share
// pushPassiveRate % of the passive thrust) / R1, never counted below 0. Codes: 54 (no base:
// Heel.x ≤ 1e-6), 51 (no friction and no adhesion under the base, or no soil there; the record
// unchanged), 58 (R1 below 1e-6), 6 (a zero factor on φ), or a callee's. `key` is not used.
FENNIC_EXPORT FennicCode slidVerifyExec(int s, int key, const FennicData& data, const mCombFramework& comb,
                                        mSlidingVerify& record);

} // namespace fennic
