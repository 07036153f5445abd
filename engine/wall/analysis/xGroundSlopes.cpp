#include "engine/wall/analysis/xGroundSlopes.h"

#include "engine/wall/analysis/xSheetpilingModel.h"
#include "engine/wall/model/xFormat.h"
#include "engine/wall/model/xPhysicalConstants.h"
#include "engine/wall/model/xSheetpilingData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dastel {

namespace {

using Vec2 = arma::Col<double>::fixed<2>;

constexpr double kNoSlopeFriction = 1e-6;
// Samples of the profile between its vertices, so that where it passes the excavation level
// (taken no higher) the area is found closely.
constexpr int kFrontProfileSamples = 400;

// The highest level of soil on the vertical at x, or false where no region reaches it.
bool groundLevelAt(const std::vector<xBoundSoilLayer>& regions, double x, double& level) {
    bool found = false;
    std::vector<EdgeCrossing> crossings;
    for (const xBoundSoilLayer& region : regions) {
        intersectSegmentRegion(Vec2{x, 1e7}, Vec2{x, -1e7}, region.polygons, crossings, 1e-8, 1e-4);
        if (crossings.size() < 2)
            continue;
        const double top = crossings.front().point(1);
        level = found ? std::max(level, top) : top;
        found = true;
    }
    return found;
}

double degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

std::string angleText(double radians) {
    return formatFixed(degrees(radians), 1) + "\xC2\xB0";
}

} // namespace

FrontGround frontGround(const xSheetpilingData& data, const std::vector<xSoilLayer>& layers) {
    FrontGround out;
    if (!data.wall)
        return out;
    const double D = data.wall->getDepth();
    const double L = data.wall->getLength();
    const xSoilLayer* atExcavation = nullptr;
    for (const xSoilLayer& layer : layers)
        if (layer.getDepth() + layer.getThickness() > D + kDepthTol) {
            atExcavation = &layer;
            break;
        }
    if (!atExcavation || L - D <= kDepthTol)
        return out;
    const double phi = atExcavation->soil.getInternalFriction();
    out.reach = (L - D) * std::tan(std::numbers::pi / 4 + phi / 2);

    // Abscissas: the wall's face, the vertices of every region in front within the reach, the
    // end of the reach, and even samples between them.
    std::vector<double> xs = {0.1, out.reach};
    for (int i = 1; i < kFrontProfileSamples; ++i)
        xs.push_back(out.reach * i / kFrontProfileSamples);
    for (const xBoundSoilLayer& region : data.soilLayers)
        for (const xBoundSoilLayer::Polygon& polygon : region.polygons)
            for (const Vec2& v : polygon)
                if (-v(0) > 0.1 && -v(0) < out.reach)
                    xs.push_back(-v(0));
    std::sort(xs.begin(), xs.end());

    // The area between the excavation level and the ground below it, from the wall outwards.
    // Where no region reaches, the ground keeps the last level found (at first the excavation
    // level).
    double area = 0.0, xPrev = 0.0, dropPrev = 0.0, level = -D;
    for (double x : xs) {
        double top = 0.0;
        if (groundLevelAt(data.soilLayers, -x, top))
            level = top;
        const double drop = std::min(0.0, level + D);
        area += (drop + dropPrev) / 2.0 * (x - xPrev);
        xPrev = x;
        dropPrev = drop;
    }
    out.angle = std::atan(2.0 * area / (out.reach * out.reach));
    return out;
}

DastelErrorType checkGroundSlopes(const std::vector<xSoilLayer>& layers, double frontAngle,
                                  double excavationDepth, double wallLength, geoFactorType activeSide,
                                  geoFactorType passiveSide, const std::vector<GeoCombFactor>& factors,
                                  std::string& detail) {
    auto tooSteep = [&](const xSoilLayer& layer, geoFactorType t, double beta, const char* side) {
        if (beta == 0.0)
            return false;
        xSoilProps soil = layer.soil;
        soil.applyGeoFactors(t, factors);
        const double phi = soil.getInternalFriction();
        if (std::fabs(phi) < kNoSlopeFriction || std::fabs(beta) < phi)
            return false;
        detail = std::string(side) + ", strato '" + layer.soil.getName() + "': inclinazione " +
                 angleText(beta) + ", angolo d'attrito " + angleText(phi);
        return true;
    };
    for (const xSoilLayer& layer : layers) {
        if (layer.getDepth() >= wallLength - kDepthTol)
            break;
        if (tooSteep(layer, activeSide, layer.getAngle(), "terreno a monte"))
            return DASTEL_ERR_SLOPE_TOO_STEEP;
        if (layer.getDepth() + layer.getThickness() > excavationDepth + kDepthTol &&
            tooSteep(layer, passiveSide, frontAngle, "terreno a valle"))
            return DASTEL_ERR_SLOPE_TOO_STEEP;
    }
    return DASTEL_OK;
}

} // namespace dastel
