#pragma once
// Internal actions along the stem for one load combination and one seismic run: the stem is a
// cantilever fixed on the foundation, and its axial force N, shear V and bending moment M are
// computed at stations from the head down to the root, with the combination's partial factors
// applied. They add six contributions: the stem's own weight with its seismic inertia, the soil
// thrust, the hydrostatic and hydrodynamic water thrusts, the surcharge thrusts of every load
// condition and the loads that the conditions put on the stem.
//
// The stem element is the last one stored under beamStem; it runs from its head (Start, the free
// end) to its root (End). Sign convention of the diagrams (structure/BeamDiagrams.h): stations
// from the free end, N positive in tension, V the transverse resultant of everything between the
// free end and the section, M its moment about the section. For a stem whose element points
// straight down the local y axis points towards the heel, so the thrusts, which act towards the
// toe, give negative V and M.
//
// With s the seismic run (0 or 1): kv = (1 − 2s)·Kv·FS, kh = Kh·FS; γG1 = the structural UnFav
// (own weight; the water thrusts too when Amplifypushwater is set, else factor 1), γG2 = the
// geotechnical UnFav (soil thrust), each condition's UnFav for its surcharges and loads.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/ActionResults.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"

namespace fennic {

// The direction of a thrust resultant: 0 below a norm of 0.001, else atan(R.y / R.x), in
// (−π/2, π/2).
FENNIC_EXPORT double thrustDirection(const FennicPoint& R);

// Gathers the run's actions at the back face of the stem (the thrust section runs down to the
// stem's base corner on the retained side, StemOutline's first vertex) into the record's Actions,
// then builds the diagrams (cantStemSollGet). On success StartPoint and EndPoint are the stem
// element's ends and IsExecute is set. The record is expected fresh (constructed or reset): its
// lists are appended to. Codes: 55 for an empty StemOutline, 45 without a stem element, the
// codes of the thrust section, of the actions and of cantStemSollGet; on a failure the record
// keeps what was computed and IsExecute stays false.
FENNIC_EXPORT FennicCode stemSollDiagGet(int s, const FennicData& data, const mCombFramework& comb,
                                         mCantStemDiagrams& stem);

// Builds the stem's diagrams from the record's Actions, already filled: the stations spread the
// thrust section's depth samples over the stem's length. Codes: 45 (no stem element), 47 (the
// element has no direction), 46 (no depth samples), 44 (a partial diagram with a length other
// than the station count, or a surcharge diagram that gave nothing), 48 (a load on the stem off
// the element), or a callee's.
FENNIC_EXPORT FennicCode cantStemSollGet(int s, const FennicData& data, const mCombFramework& comb,
                                         mCantStemDiagrams& stem);

} // namespace fennic
