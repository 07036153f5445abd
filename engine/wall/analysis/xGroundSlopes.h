#pragma once
// The slopes of the ground on both sides of the wall: the inclination of the ground in front
// as the soil regions draw it, and the test that no slope is steeper than the soil's friction.

#include "dastel_export.h"
#include "engine/wall/model/xCombFactors.h"
#include "engine/wall/model/xParaError.h"
#include "engine/wall/model/xSoil.h"

#include <string>
#include <vector>

class xSheetpilingData;

namespace dastel {

// The ground in front of the wall reduced to one straight slope from the wall's foot (the
// excavation level at the wall): negative when it falls away from the wall, 0 when level.
struct FrontGround {
    double angle = 0.0; // radians
    double reach = 0.0; // mm: the horizontal distance over which the profile was reduced
};

// The top of the soil regions in front of the wall (x < 0), taken no higher than the
// excavation level, reduced to the straight line from the wall's foot that encloses the same
// area with the excavation level over the surface of a passive wedge, (L - D) tan(pi/4 + phi/2)
// from the wall (phi of the layer at the excavation level). A profile that lies at or above
// the excavation level everywhere is level ground.
DASTEL_EXPORT FrontGround frontGround(const xSheetpilingData& data, const std::vector<xSoilLayer>& layers);

// Code DASTEL_ERR_SLOPE_TOO_STEEP when the ground behind the wall over a layer above the toe
// (its angle) or the ground in front over a layer with springs (frontAngle) is inclined by at
// least the layer's friction angle after the partial factors of column t: no limit state of
// the soil exists there, the slope itself is not stable. detail then names the side, the
// layer and both angles in degrees. Soils without friction (undrained) are not tested.
DASTEL_EXPORT DastelErrorType checkGroundSlopes(const std::vector<xSoilLayer>& layers, double frontAngle,
                                                double excavationDepth, double wallLength,
                                                geoFactorType activeSide, geoFactorType passiveSide,
                                                const std::vector<GeoCombFactor>& factors,
                                                std::string& detail);

} // namespace dastel
