#pragma once
// A textbook cantilever wall for the end-to-end runs of the solver: a base 3.0 wide and 0.6 thick
// with a toe of 0.7, a stem 0.4 thick and 4.4 high, level backfill at the top of the stem, one
// soil (φ' 30°, c' 0, δ 30°, γ 1800 daN/m³) behind and under the wall, concrete 2500 daN/m³,
// L = 1 m, no water, no surcharge, no fill on the toe, no passive thrust, no shear key; Rankine
// on the vertical thrust section through the heel; every partial factor 1.
//
// Wall frame: toe at the origin, x towards the heel, y up. Base 0 ≤ x ≤ 3, 0 ≤ y ≤ 0.6; stem
// 0.7 ≤ x ≤ 1.1, 0.6 ≤ y ≤ 5.0.

#include "engine/cantilever/data/FennicInput.h"

namespace fennic::fixtures {

// φ' 30°, c' 0, δ 30°, γ 1800, γsat 2000, ν 0.3, E 300, Eed 400 daN/cm².
mSoilProperty textbookSoil();
// The wall and its input root, with a 10 × 10 grid of slip-circle centres.
FennicData textbookWallData();
// The same wall on two rows of piles under the base.
FennicData textbookPiledWallData();
// The static combination: every check flagged, every partial factor 1, no load condition.
mCombFramework textbookCombination();
// The same with the seismic spectrum kh 0.1, kv 0.05 (TypeComb 1).
mCombFramework textbookSeismicCombination();
// A quasi-permanent and a rare service combination of the wall's own weight and the soil.
mCombFramework textbookServiceCombination(int type);

} // namespace fennic::fixtures
