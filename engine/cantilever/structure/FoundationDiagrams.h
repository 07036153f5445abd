#pragma once
// Internal actions of the foundation slab for one load combination and one seismic run: the toe
// and the heel are two cantilevers springing from the stem, each with 101 stations. Their axial
// force N, shear V and moment M come from the soil resting on them (the fill in front of the toe,
// the ground regions over the heel), the surcharges standing over the heel, their own weight, the
// loads of the load conditions on them, and the reaction from below: the base pressure of a
// shallow foundation or the pile rows of a piled one. The reaction comes from the foundation
// resultant, which holds the slab's weight, so the slab's weight is a load on the cantilevers too.
//
// Both elements run from their free tip (Start) to their root under the stem (End): the toe from
// the frame origin, the heel from the wall's Heel. Sign convention of the diagrams
// (structure/BeamDiagrams.h): stations from the free end, N positive in tension, V the transverse
// resultant of everything between the free end and the section, M its moment about the section.
//
// Factors: the soil on both cantilevers takes the geotechnical UnFav, the factor of a downward soil
// weight in the foundation resultant, from which the reaction comes. The fill on the toe, which
// the resultant of the checks leaves out, is added to this record's resultant (Actions) by the
// same rules, since the slab carries it. The slab's weight takes the structural UnFav,
// applied loads their condition's UnFav, base pressures and pile reactions 1 (they come from the
// factored foundation resultant). With s the seismic run, kv = (1 − 2s)·Kv·FS and kh = Kh·FS.
// The record is expected fresh (constructed or reset): its lists are appended to.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/ActionResults.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"

namespace fennic {

// The whole foundation: the run's actions and foundation resultant (with the fill resting on the
// toe added to it, as actionsFondGet adds a soil weight), the stations, the soil and
// applied loads, the own weight, the surcharges over the heel, then the pile reactions or the base
// pressures; IsExecute on success. Codes: 45 (no beamToe or no beamHeel entry, both required even
// for a cantilever of zero length), 17 (the resultant's eccentricity beyond the base), 44, 47, 48,
// 54 and 55 (no slab from the outlines), or a callee's; on a failure the record keeps what was
// computed.
FENNIC_EXPORT FennicCode fondSollDiagGet(int s, const FennicData& data, const mCombFramework& comb,
                                         mFondDiagrams& fond);

// The weight of the soil over toe (Ltip > 1e-6) and heel (Lheel > 1e-6), times (1 − kv), as
// local loads per metre at each station into SoilLoads: 101 vertical strips per cantilever, the
// two end strips half as wide; γsat for a piece under water.
FENNIC_EXPORT FennicCode cantFondSoilLoad(double kv, const FennicData& data, mFondDiagrams& fond);

// The own weight of toe and heel, times (1 − kv) and the structural UnFav (the factor with which
// the slab's weight enters the foundation resultant, and so the base pressure or the pile
// reactions), added to the diagrams of each cantilever that has stations: the slab (the wall
// outline less the stem and what lies above it) cut into the same strips as the soil. 55 for a
// stem outline of fewer than four corners, 54 when the slab cannot be cut from the outline.
FENNIC_EXPORT FennicCode cantFondSelfWeight(double kv, const FennicData& data, const mCombFramework& comb,
                                            mFondDiagrams& fond);

// The loads of the load conditions standing on the backfill over the heel (Lheel > 1e-6, with
// stations): the part of each uniform surcharge (from the profile origin on) and of each strip
// load (its extent, Q0 to Q1) that lies above the heel's strips, and each line load (Qy·L) and
// point load (Fy) standing over the heel as a force at its abscissa, times (1 − kv) for a
// condition with inertial effects and its condition's UnFav (Fav for an upward load), added to the
// heel's diagrams as a downward load on its top face, as the soil above it is. The foundation
// resultant, and so the base pressure under the heel, holds no vertical load of them (only their
// thrust on the thrust section), which gives the heel its larger hogging moment. 45 without a
// beamHeel entry.
FENNIC_EXPORT FennicCode cantFondSurcharge(double kv, const FennicData& data, const mCombFramework& comb,
                                           mFondDiagrams& fond);

// The diagrams of the soil loads (geotechnical UnFav) and of the applied loads of each cantilever
// that has stations, added to its N, V and M.
FENNIC_EXPORT FennicCode getSollFond(int s, const FennicData& data, const mCombFramework& comb,
                                     mFondDiagrams& fond);

// The base pressures of PressFond as local loads: 101 samples under the toe from the toe end to
// the stem's toe-side face, and 101 under the heel from the heel end towards the stem.
FENNIC_EXPORT FennicCode cantFondSoilPress(const FennicData& data, mFondDiagrams& fond);

// The diagrams of the base pressures, added to each cantilever that has stations.
FENNIC_EXPORT FennicCode getSollSoilPress(mFondDiagrams& fond);

// The reaction of each pile row under a rigid cap (pileRowReactions, geotechnics/
// FoundationActions.h: N/n + Mg·e/Σe² with e measured from the rows' centroid and Mg the moment
// about it, so that the reactions balance the foundation resultant for any layout of the rows),
// on the cantilever whose inside the row's vertical crosses, with its local abscissa.
FENNIC_EXPORT FennicCode cantFondPileActions(const FennicData& data, mFondDiagrams& fond);

// The diagrams of the pile reactions, added to each cantilever that has stations.
FENNIC_EXPORT FennicCode getSollPile(mFondDiagrams& fond);

// The foundation slab: the wall outline less everything above and inside the stem (one polygon);
// 55 for a stem outline of fewer than four corners, 54 when no single polygon remains.
FennicCode foundationSlabOutline(const mWallProperty& wall, FennicPolyline& out);

} // namespace fennic
