#pragma once
// The displacement check of one combination run: the settlement and rotation of the foundation
// and the resulting movement of the profile origin (the top of the wall's back), set against
// the limits Wlim and Slim of the options. A footing settles by the vertical stress of its mean
// base pressure integrated over the soil under it (Steinbrenner's corner solution, four corners
// around the centre) and rotates as a rigid rectangle; a piled foundation settles by the
// single-pile stiffness of Randolph and Wroth, with a group factor for several rows, which turn
// about their stiffness centroid under the moment about it, and one row moves and rotates as a
// free-head pile on an elastic foundation (Hetényi) under the moment about its own axis.
//
// The formulas take the solver's inputs in their own units and convert them on the way (see
// Displacement.cpp); the displacements come out in millimetres, the rotation in degrees.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/CheckResults.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"

namespace fennic {

// The vertical stress increment at depth z under the corner of an a × b rectangle loaded by the
// uniform pressure q: q/(2π)·[atan(ab/(zR)) + abz/R·(1/(a² + z²) + 1/(b² + z²))], R² = a² + b² + z².
FENNIC_EXPORT double Steinbrenner(double q, double a, double b, double z);

// The head settlement of a single compressible pile under the axial load P (Randolph and Wroth,
// soil Poisson ratio 0.35): shaft radius r0, base radius rb, length Lp, pile modulus Ep, mean
// shear modulus along the shaft Gavg, at the tip GL and below it Gb.
FENNIC_EXPORT double RandolphAndWroth(double P, double r0, double rb, double Lp, double Ep, double Gavg,
                                      double GL, double Gb);

// The check on the record's Actions (Resultant and M from actionsFondGet). A footing's Resultant
// is turned into the base frame in place, and stays so after a failure. Codes: 17 (from the base
// pressure), 19 (piles asked for with no row, or fewer than one pile per row), 34 (a zero or
// negative Eed, E or G of a layer in use), 39 (a pile concrete strength that is not set), or the
// code of the layering (4: a column that meets no layer) or of the homogeneous soil box. The
// combination is not used.
FENNIC_EXPORT FennicCode dispVerExec(FennicData data, const mCombFramework& comb, mDispVerify& record);

} // namespace fennic
