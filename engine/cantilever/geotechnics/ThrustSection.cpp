#include "engine/cantilever/geotechnics/ThrustSection.h"

#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/common/LoadTime.h"
#include "engine/cantilever/geotechnics/SoilLayers.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace fennic {

namespace {

using SectionRoutine = FennicCode (*)(const FennicData& data, const mCombFramework& comb, mDataCalc& calc,
                                      std::vector<mSoilLayProperty>& layers);

std::map<int, SectionRoutine>& sectionTable() {
    static std::map<int, SectionRoutine> table;
    return table;
}

FennicPoint3 sectionLift(const FennicPoint& p) {
    return FennicPoint3{p[0], p[1], 0.0};
}

// What the three routines share once PushTop is known and Profile is relative to it.
FennicCode sectionTail(const FennicData& data, const mCombFramework& comb, mDataCalc& calc,
                       std::vector<mSoilLayProperty>& layers, const FennicPoint& bottom, double theta,
                       bool rankine, FennicPolyline wedge) {
    // 1-2. Slopes and intercepts of the profile segments, the area under the profile and the
    // equivalent slope.
    FennicPoint previous{0.0, 0.0};
    double area = 0.0;
    for (const FennicPoint& v : calc.Profile) {
        const double slope = std::atan((v[1] - previous[1]) / (v[0] - previous[0]));
        calc.ProfileSlopes.push_back(slope);
        calc.ProfileIntercepts.push_back(previous[1] - std::tan(slope) * previous[0]);
        area += (v[1] + previous[1]) / 2.0 * (v[0] - previous[0]);
        previous = v;
    }
    const double lastX = calc.Profile.empty() ? 0.0 : calc.Profile.back()[0];
    const double equivalentSlope = std::atan(2.0 * area / (lastX * lastX));

    // 3. The water depth below the section top and the section's inclination.
    calc.setZFalda(calc.PushTop[1] - data.ProfileOrigin[1] + data.getZFalda());
    calc.setTheta(theta);

    // 4-5. The layers crossed, with their design values.
    // The stretch of the section inside the wall's concrete (the heel under an inclined section)
    // carries no soil pressure: the layering skips it.
    FennicCode code =
        SoilLayGet(sectionLift(calc.PushTop), sectionLift(bottom), data.Layers, layers, data.Wall.WallOutline);
    if (code != FENNIC_DONE) {
        return code;
    }
    layers.front().setAngle(equivalentSlope);
    code = soilLayPropCorr(true, comb, layers);
    if (code != FENNIC_DONE) {
        return code;
    }

    // 6. The thrust inclination of each layer.
    for (mSoilLayProperty& layer : layers) {
        if (rankine) {
            calc.PushInclination.push_back(std::min(layer.Soil.getFi(), layer.getAngle()));
            layer.Soil.setDelta(0.0);
        } else {
            calc.PushInclination.push_back(layer.Soil.getDelta());
        }
    }

    // 7. The soil pieces of the wedge on the heel, split at the water table.
    wedge.push_back(wedge.front());
    FennicPolygonList pieces;
    for (const mBoundLayProperty& region : data.Layers) {
        pieces.insert(pieces.end(), region.Polygons.begin(), region.Polygons.end());
    }
    FennicPolygonList cut;
    code = PolyIntersect(wedge, pieces, cut, 1000000, 0);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = BLayReorder(data.Layers, cut, calc.ClippedLayers);
    if (code != FENNIC_DONE) {
        return code;
    }
    return markWaterLay(calc.getZFalda(), calc.PushTop, calc.ClippedLayers);
}

// The vertical through the heel, up to 1000.
void sectionVertical(const FennicPoint& heel, FennicPoint3& low, FennicPoint3& high) {
    low = sectionLift(heel);
    high = FennicPoint3{heel[0], 1000.0, 0.0};
}

// The height at which the vertical through the heel crosses the segment a-b strictly inside both.
bool sectionCrossing(const FennicPoint& heel, const FennicPoint& a, const FennicPoint& b, double& height) {
    FennicPoint3 low;
    FennicPoint3 high;
    sectionVertical(heel, low, high);
    FennicPoint3 pa;
    FennicPoint3 pb;
    double mua = 0.0;
    double mub = 0.0;
    if (linelineIntersect(low, high, sectionLift(a), sectionLift(b), pa, pb, &mua, &mub, 1e-6, 1e-6)) {
        height = pa[1];
        return true;
    }
    return false;
}

// The projection of p on the vertical through the heel, accepted when it falls on it (p's height
// between the heel's and 1000).
bool sectionProjection(const FennicPoint& heel, const FennicPoint& p, double& height) {
    FennicPoint3 low;
    FennicPoint3 high;
    sectionVertical(heel, low, high);
    FennicPoint3 q;
    if (closestPointOnLine3D(low, high, sectionLift(p), q, 1e-6)) {
        height = q[1];
        return true;
    }
    return false;
}

FennicPolyline sectionWedge(const FennicPoint& heel, const FennicPoint& top) {
    return {FennicPoint{0.0, 0.0}, heel, FennicPoint{heel[0], 2.0 * top[1]}, FennicPoint{0.0, 2.0 * top[1]}};
}

void sectionRelativeToTop(mDataCalc& calc, const FennicData& data) {
    const FennicPoint shift = calc.PushTop - data.ProfileOrigin;
    for (FennicPoint& v : calc.Profile) {
        v -= shift;
    }
}

// 0: the vertical through the heel, up to where it crosses the ground profile.
FennicCode sectionThroughProfile(const FennicData& data, const mCombFramework& comb, mDataCalc& calc,
                                 std::vector<mSoilLayProperty>& layers) {
    const FennicPoint heel = calc.Heel;
    FennicPoint start = data.ProfileOrigin;
    bool met = false;
    for (const FennicPoint& v : data.Profile) {
        const FennicPoint end = data.ProfileOrigin + v;
        double height = 0.0;
        // A crossing inside the segment, or an end of it lying on the vertical itself (within
        // 1e-6 horizontally): the start first, then the end.
        auto endOnVertical = [&](const FennicPoint& p) {
            return std::abs(p[0] - heel[0]) <= 1e-6 && sectionProjection(heel, p, height);
        };
        if (sectionCrossing(heel, start, end, height) || endOnVertical(start) || endOnVertical(end)) {
            calc.PushTop = FennicPoint{heel[0], height};
            met = true;
            break;
        }
        if (!calc.Profile.empty()) {
            calc.Profile.erase(calc.Profile.begin());
        }
        start = end;
    }
    if (!met || calc.Profile.empty()) {
        return FENNIC_ERR_UPSTREAM_PROFILE;
    }
    if (arma::norm(calc.Profile.front() - (calc.PushTop - data.ProfileOrigin)) < 1e-4) {
        calc.Profile.erase(calc.Profile.begin());
    }
    sectionRelativeToTop(calc, data);
    return sectionTail(data, comb, calc, layers, heel, 0.0, data.Options.getRankine(),
                       sectionWedge(heel, calc.PushTop));
}

// 1: the inclined line from the profile origin to the heel.
FennicCode sectionInclined(const FennicData& data, const mCombFramework& comb, mDataCalc& calc,
                           std::vector<mSoilLayProperty>& layers) {
    if (calc.Profile.empty()) {
        return FENNIC_ERR_UPSTREAM_PROFILE;
    }
    calc.PushTop = data.ProfileOrigin;
    const FennicPoint heel = calc.Heel;
    const double theta = std::atan((heel[0] - calc.PushTop[0]) / (calc.PushTop[1] - heel[1]));
    return sectionTail(data, comb, calc, layers, heel, theta, false,
                       {FennicPoint{0.0, 0.0}, heel, calc.PushTop});
}

// 2: the vertical through the heel, up to the line of the first profile segment.
FennicCode sectionFirstGroundLine(const FennicData& data, const mCombFramework& comb, mDataCalc& calc,
                                  std::vector<mSoilLayProperty>& layers) {
    if (calc.Profile.empty()) {
        return FENNIC_ERR_UPSTREAM_PROFILE;
    }
    const FennicPoint& first = calc.Profile.front();
    // A first vertex straight above or below the origin gives no slope for the first line.
    if (first[0] == 0.0) {
        return FENNIC_ERR_UPSTREAM_PROFILE;
    }
    const FennicPoint origin = data.ProfileOrigin;
    const FennicPoint atZero{0.0, origin[1] - first[1] / first[0] * origin[0]};
    const FennicPoint heel = calc.Heel;
    double height = 0.0;
    if (!sectionCrossing(heel, origin, atZero, height) && !sectionProjection(heel, origin, height) &&
        !sectionProjection(heel, atZero, height)) {
        return FENNIC_ERR_HEEL_VERTICAL;
    }
    calc.PushTop = FennicPoint{heel[0], height};
    sectionRelativeToTop(calc, data);
    return sectionTail(data, comb, calc, layers, heel, 0.0, data.Options.getRankine(),
                       sectionWedge(heel, calc.PushTop));
}

} // namespace

void choicePushSection() {
    static bool filled = false;
    if (filled) {
        return;
    }
    std::map<int, SectionRoutine>& table = sectionTable();
    table.emplace(0, sectionThroughProfile);
    table.emplace(1, sectionInclined);
    table.emplace(2, sectionFirstGroundLine);
    filled = true;
    recordLoadTimeStep("choicePushSection");
}

FennicCode pushSectionGet(int key, const FennicData& data, const mCombFramework& comb, mDataCalc& calc,
                          std::vector<mSoilLayProperty>& layers) {
    const std::map<int, SectionRoutine>& table = sectionTable();
    const auto found = table.find(key);
    if (found == table.end()) {
        return FENNIC_ERR_PUSH_SECTION;
    }
    return found->second(data, comb, calc, layers);
}

} // namespace fennic
