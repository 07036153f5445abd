#pragma once
// Safety factor of one failure circle by the method of slices: the ordinary method
// (Fellenius) or Bishop's simplified method, with the surface loads on the ground, the loads
// on the wall, pore pressure below the water level and the seismic coefficients of the
// combination. Lengths in mm, forces in N, moments in N·mm.
//
// The values of every piece (weight, angles, pore pressure, loads) are stored in its
// xClipData, so that the worst circle can be reported and drawn.

#include "dastel_export.h"

#include "engine/wall/checks/xSlopeStripes.h"
#include "engine/wall/model/xCombFactors.h"
#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xLoads.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xSoil.h"

#include <vector>

namespace dastel {

// One pass of the method: Fellenius, or Bishop with the factor F assumed in its term.
// Returns CalculateSF(Mdestab, Mstab).
DASTEL_EXPORT double calc_sfslope(const SlopePoint& O, double R, double s, double gammaW, double F, bool bishop,
                    const std::vector<xLoadCond>& conditions, const xLoadComb& comb, const xWaterTable& water,
                    xSliceStrips& slices, double& Mstab, double& Mdestab);
DASTEL_EXPORT double fellenius_new(const SlopePoint& O, double R, double s, double gammaW,
                     const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                     const xWaterTable& water, xSliceStrips& slices, double& Mstab, double& Mdestab);
// Iterates from F = 1 until two passes differ by at most 0.005, at most 101 passes.
DASTEL_EXPORT double bishop_new(const SlopePoint& O, double R, double s, double gammaW,
                  const std::vector<xLoadCond>& conditions, const xLoadComb& comb, const xWaterTable& water,
                  xSliceStrips& slices, double& Mstab, double& Mdestab);
// Formulation 0 Fellenius, 1 Bishop; any other sets code 33 and returns 0.
DASTEL_EXPORT double calcSafetyFactor_new(int formulation, SlopePoint O, double R, double s, double gammaW,
                            const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                            const xWaterTable& water, xSliceStrips& slices, DastelErrorType& err,
                            double& Mstab, double& Mdestab);
// Total vertical surface load on the slice of base piece b for side t; stores the four
// components and the hasLoad flag of t in b. 0, changing nothing, for a slice not right of
// the wall or without load conditions.
DASTEL_EXPORT double soil_LoadEffect_new(double s, const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                           sliceSeg& b, actType t);
// Moments of the wall loads about O: the resisting ones added to X, the magnitude of the
// driving ones to Y.
DASTEL_EXPORT void shpileLoadLoadEffect(const SlopePoint& O, double s, const std::vector<xLoadCond>& conditions,
                          const xLoadComb& comb, double& X, double& Y);

} // namespace dastel

using dastel::bishop_new;
using dastel::calc_sfslope;
using dastel::calcSafetyFactor_new;
using dastel::fellenius_new;
using dastel::shpileLoadLoadEffect;
using dastel::soil_LoadEffect_new;
