/*
 * Builds single-polygon soil layers and strip settings as input for the stripe builder, and adds
 * up the pieces it returns; lengths are in mm and forces in N.
 */
#pragma once
// Small soil models for the global-stability tests.

#include "engine/wall/checks/xSlopeStripes.h"
#include "engine/wall/model/xSlopeSettings.h"

#include <cmath>
#include <numeric>
#include <vector>

namespace slope_test {

using Point = arma::Col<double>::fixed<2>;
using Polygon = std::vector<Point>;

// Closed counter-clockwise rectangle.
inline Polygon rect(double x0, double y0, double x1, double y1) {
    // The first corner is repeated to close the outline; the order is counter-clockwise only while
    // x0 < x1 and y0 < y1.
    return Polygon{Point{x0, y0}, Point{x1, y0}, Point{x1, y1}, Point{x0, y1}, Point{x0, y0}};
}

// Unit weights are in N/mm³, so 2e-5 is 20 kN/m³; phi is in radians. The defaults give a soil
// without strength.
inline xBoundSoilLayer layer(const Polygon& polygon, double gamma = 2e-5, double gammaSat = 2.1e-5,
                             double cohesion = 0.0, double phi = 0.0) {
    xBoundSoilLayer l;
    l.polygons.push_back(polygon);
    l.soil.setUnitWeight(gamma);
    l.soil.setSaturatedUnitWeight(gammaSat);
    l.soil.setCohesion(cohesion);
    l.soil.set_InternalFriction(phi);
    return l;
}

inline xSlopeStabilitySettings settings(double widthstripe) {
    xSlopeStabilitySettings s;
    s.setWidthstripe(widthstripe);
    return s;
}

// Splitting at the water level keeps this sum: 2000 × 4000 halved gives 4e6 + 4e6 = 8e6 mm².
inline double totalArea(const xSliceStrips& strips) {
    double a = 0.0;
    for (const auto& strip : strips)
        for (const auto& piece : strip)
            a += piece->clip.area;
    return a;
}

// A strip split once by the water counts as 2.
inline std::size_t pieceCount(const xSliceStrips& strips) {
    std::size_t n = 0;
    for (const auto& strip : strips)
        n += strip.size();
    return n;
}

} // namespace slope_test
