#pragma once
// The tendon and pull-out checks of the anchors (declared with their result classes in
// model/xAnchorResults.h) and the vertical effective stress they use along the bulb.

#include "dastel_export.h"

#include "engine/wall/model/xCombFactors.h"
#include "engine/wall/model/xSoil.h"

#include <vector>

namespace dastel {

// Vertical effective stress at (x, y) from the weight of the layers above it (their soil
// after the resistance-side factors), the part below the upstream water level counting with
// the saturated unit weight less the unit weight of water. layer becomes the index of the
// (last) layer holding the point, -1 when none does. The walk goes through the layers in list
// order and stops at the first one the vertical through the point does not cross.
DASTEL_EXPORT double verticalStressAt(double x, double y, const std::vector<GeoCombFactor>& geoFactors,
                        const xWaterTable& water, const std::vector<xBoundSoilLayer>& layers, int& layer);

} // namespace dastel

using dastel::verticalStressAt;
