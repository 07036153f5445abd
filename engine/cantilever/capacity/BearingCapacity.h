#pragma once
// The bearing-capacity checks of one combination run: the limit pressure of a shallow
// foundation against the mean base pressure, and for a wall on piles the limit axial load and
// the limit transverse load of one pile of each row against its share of the actions, the
// transverse check raising the pile's bar count until it passes or the reinforcement allowed is
// used up. The formulas are chosen through three tables filled once, when the library is loaded
// (initChoiceType): shallow foundation by COND (0 and 2 Vesić, 1 EN 1997), vertical and
// horizontal pile by their Cond (0).
//
// Each check takes a copy of the input, the combination and a result record whose Actions hold
// the factored resultant on the foundation and its moment about the base midpoint; the first
// failing step ends it and its code is returned, what was written before stays.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/CapacityData.h"
#include "engine/cantilever/data/CheckResults.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"

namespace fennic {

// Fills the three formula tables; later calls do nothing.
FENNIC_EXPORT void initChoiceType();

// The limit pressure QL of the shallow foundation: the factors of the record's set, then
// q·Nq·… + c·Nc·… + ½·γ·Br·Nγ·… + u, where the water level ZF below the base lowers the unit
// weight γ of the self-weight term inside the band of depth (Br/2)·tan(π/4 + φ/2) under the base
// (the depth of the failure zone), and water above the base gives the submerged overburden and,
// with Buoyancy, the water pressure u. 22, with nothing written, for a COND outside the table;
// 24 from the factors.
FENNIC_EXPORT FennicCode qlsurf(qlsurfdata& data);
// The pile formulas by their key: 20 (vertical) and 21 (horizontal) for a key outside the table,
// with nothing written, or the formula's code.
FENNIC_EXPORT FennicCode qlvpile(qlvpiledata& data);
FENNIC_EXPORT FennicCode qlhpile(qlhpiledata& data);

// Shallow foundation: SF = (QL / R0) / Pmean. Codes: 17 (no downward force on the base, or its
// resultant outside the base), 4 (no soil under the base), 34 (a negative parameter of that
// soil), 6 to 9 (a zero partial factor of the soil), 22, 24, 57 (R0 below 1e-6; PressFond and
// SurfData hold the unreduced QL).
FENNIC_EXPORT FennicCode limLoadSurfVerExec(FennicData data, const mCombFramework& comb,
                                            mQlimSurfVerify& record);

// Piles under axial load: per row, the axial force on one pile N = (its rigid-cap share of V and
// M, pileRowReactions of geotechnics/FoundationActions.h, e measured from the rows' centroid and
// stored in PosRispG)/NpileFile, against Rd = (S/γs + P/γb)·EtaV/ξ in compression or
// (S/γst)·EtaV/ξ in tension (P reported 0). Codes: 36 (pile material), 19 (no rows, or fewer than
// one pile per row), 39 (a correlation factor ξ below 1e-6), 61, 62, 63 (a zero partial factor on
// the base, the shaft, the shaft in tension), or those of the layering and the formula.
FENNIC_EXPORT FennicCode limLoadVPileVerExec(FennicData data, const mCombFramework& comb,
                                             mQlimPileVerify& record);

// Piles under transverse load: per row, the limit load HL of one pile with n bars, n from
// ceil(Amin/Ab) (floor(Amax/Ab) when the two percentages are equal) up to floor(Amax/Ab) in steps
// of StepArmatura, until EtaH·(HL/γt)/ξ reaches the force per pile. Codes: 36, 39 (criteria not
// valid, a bar-count step below 1, a bar diameter not above 0, a technology outside 0 … 2, a
// correlation factor below 1e-6, or a partial factor GAMMAC or GAMMAS not above 0; before any
// search), 19, 23 (least reinforcement above the greatest), 64 (a zero partial factor on the
// transverse resistance), or those of the layering and the formula (53).
FENNIC_EXPORT FennicCode limLoadHPileVerExec(FennicData data, const mCombFramework& comb,
                                             mQlimPileVerify& record);

} // namespace fennic
