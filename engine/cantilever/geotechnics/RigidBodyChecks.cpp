/*
 * Checks the wall as a rigid body against overturning and against sliding on its base. Both checks
 * read the actions already stored in the record they are given, so these must be filled first; the
 * sliding check takes its factored Resultant as it stands. For sliding, the base friction is
 * averaged from the soil under the foundation, the passive thrust in front of the toe is added
 * when asked for, and the plane with the lower safety factor is kept. A record is marked as
 * executed only when its check reaches the end.
 */
#include "engine/cantilever/geotechnics/RigidBodyChecks.h"

#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/geotechnics/EarthPressure.h"
#include "engine/cantilever/geotechnics/FoundationActions.h"
#include "engine/cantilever/geotechnics/SoilLayers.h"

#include <cmath>
#include <limits>

namespace fennic {

namespace {

const std::uint64_t rigidPolygonScale = 1000000;

// The result of one sliding plane.
struct RigidSlidingPlane {
    FennicPoint localForce{0.0, 0.0};
    double rs = 0.0;
    double iss = 0.0;
    // Stands for no result yet: it is what the record shows until a plane gives a lower factor.
    double sf = 1000.0;
    pushResults passive;
};

void rigidWriteSliding(const RigidSlidingPlane& plane, mSlidingVerify& record) {
    record.LocalForce = plane.localForce;
    record.setRS(plane.rs);
    record.setISS(plane.iss);
    record.setSF(plane.sf);
    record.PassivePush = plane.passive;
}

// The area-weighted means of tan δ and of the adhesion of the soil in a band 0.1 deep under the
// line from the toe to the bottom of the shear key at the heel end. 51 when the band meets no
// region.
FennicCode rigidBaseSoil(const FennicData& data, double keyBottom, double& tanDelta, double& adhesion) {
    const double bx = data.Wall.Heel[0];
    const FennicPolyline band{FennicPoint{1e-6, 0.0}, FennicPoint{1e-6, -0.1},
                              FennicPoint{bx, keyBottom - 0.1}, FennicPoint{bx, keyBottom},
                              FennicPoint{1e-6, 0.0}};
    FennicPolygonList outlines;
    for (const mBoundLayProperty& region : data.Layers) {
        outlines.push_back(region.Boundary);
    }
    FennicPolygonList cut;
    FennicCode code = PolyIntersect(band, outlines, cut, rigidPolygonScale, 0);
    if (code != FENNIC_DONE) {
        return code;
    }
    std::vector<mClippedLay> pieces;
    code = BLayReorder(data.Layers, cut, pieces);
    if (code != FENNIC_DONE) {
        return code;
    }
    double total = 0.0, td = 0.0, ca = 0.0;
    for (const mClippedLay& piece : pieces) {
        // Pieces that belong to no region are left out of the total as well, so they do not dilute
        // the means.
        if (piece.LayerId < 0 || static_cast<std::size_t>(piece.LayerId) >= data.Layers.size()) {
            continue;
        }
        const mSoilProperty& soil = data.Layers[static_cast<std::size_t>(piece.LayerId)].Soil;
        total += piece.Area;
        // The tangent is averaged, not the angle. Areas of 0.2 and 0.1 with tangents 0.3 and 0.6
        // give 0.4.
        td += piece.Area * std::tan(soil.getDelta());
        ca += piece.Area * soil.getAdhesion();
    }
    if (!(total > 0.0)) {
        return FENNIC_ERR_NO_BASE_FRICTION;
    }
    tanDelta = td / total;
    adhesion = ca / total;
    return FENNIC_DONE;
}

// The passive thrust in front of the toe down to the plane k, its layer resultants turned
// towards the heel.
FennicCode rigidPassive(const FennicData& data, const mCombFramework& comb, double kv, double kh, int k,
                        double keyBottom, pushResults& passive) {
    // The soil column is built from the top of the fill downwards: the fill itself, then, for the
    // second plane only, the ground between the toe and the bottom of the key.
    const mBoundLayProperty& fill = data.FillValley;
    const double quota = fill.getQuota();
    std::vector<mSoilLayProperty> layers;
    if (quota > 1e-6) {
        mSoilLayProperty layer;
        layer.Soil = fill.Soil;
        layer.setZ(0.0);
        layer.setH(quota);
        layers.push_back(layer);
    }
    if (k > 0) {
        std::vector<mSoilLayProperty> below;
        const FennicCode code =
            SoilLayGet(FennicPoint3{0.0, 0.0, 0.0}, FennicPoint3{0.0, keyBottom, 0.0}, data.Layers, below);
        if (code != FENNIC_DONE) {
            return code;
        }
        for (mSoilLayProperty& layer : below) {
            // Depths found from the toe are shifted by the fill's height so that the whole column
            // is measured from the fill's surface.
            layer.setZ(layer.getZ() + quota);
            layers.push_back(layer);
        }
    }
    FennicCode code = soilLayPropCorr(false, comb, layers);
    if (code != FENNIC_DONE) {
        return code;
    }
    // Without wall friction the passive thrust is horizontal. The value is cleared after the
    // property correction so that soilPush sees the zero.
    for (mSoilLayProperty& layer : layers) {
        layer.Soil.setDelta(0.0);
    }
    const std::vector<double> intercepts{0.0};
    const std::vector<double> slopes{-fill.getAngle()};
    const double yw = data.ProfileOrigin[1] - data.getZFalda();
    // Converts the water level from a height above the toe to a depth below the fill's surface. A
    // fill of 0.5 with water at 0.2 gives 0.3, and water above the fill gives 0.
    const double zp = std::max(0.0, quota - yw);
    std::vector<double> depths;
    code = soilDepth(layers, depths);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = soilPush(cond_kp(comb.getTypeComb() == 1), intercepts, slopes, zp, 0.0, kv, kh, layers, depths,
                    passive.Pressures);
    if (code != FENNIC_DONE) {
        return code;
    }
    const FennicPoint top{0.0, quota};
    passive.StartPoint = top;
    passive.EndPoint = FennicPoint{0.0, keyBottom * k};
    passive.Abscissae = depths;
    const std::vector<double> flat(layers.size(), 0.0);
    code = partialPushGet(top, passive.EndPoint, data.Wall.getL(), 0.0, layers, flat, depths,
                          passive.Pressures, passive.Layers);
    if (code != FENNIC_DONE) {
        return code;
    }
    for (pushResultsLay& lay : passive.Layers) {
        lay.Resultant = -lay.Resultant;
    }
    return FENNIC_DONE;
}

} // namespace

FennicCode overVerifyExec(int s, const FennicData& data, const mCombFramework& comb,
                          mOverturnVerify& record) {
    // A zero factor would make the stabilising moment infinite and the check satisfied.
    if (!(comb.getR4() >= 1e-6)) {
        return FENNIC_ERR_INVALID_COMBINATION;
    }
    // The reduction takes a modifiable record, so it works on a copy and the stored actions stay
    // as they were.
    mResultsComm actions = record.Actions;
    double overturning = 0.0, stabilising = 0.0;
    const FennicCode code = overtActionsFondGet(s, data, comb, actions, overturning, stabilising);
    if (code != FENNIC_DONE) {
        return code;
    }
    record.setMr(std::fabs(overturning));
    record.setMs(std::fabs(stabilising) / comb.getR4());
    // For moment sums of 500 and -1200 with R4 = 1.2, Ms is 1000 and the factor is 2. When nothing
    // overturns the wall, the factor is set to 1000 instead of dividing by zero.
    record.setSF(record.getMr() > 0.0 ? record.getMs() / record.getMr() : 1000.0);
    record.setIsExecute(true);
    return FENNIC_DONE;
}

FennicCode slidVerifyExec(int s, int /*key*/, const FennicData& data, const mCombFramework& comb,
                          mSlidingVerify& record) {
    const FennicPoint& heel = data.Wall.Heel;
    if (!(heel[0] > 1e-6)) {
        return FENNIC_ERR_FOUNDATION_OUTLINE;
    }
    const double htooth = data.Wall.Tooth.getHtooth();
    const double keyBottom = heel[1] - htooth;
    double tanDelta = 0.0, adhesion = 0.0;
    FennicCode code = rigidBaseSoil(data, keyBottom, tanDelta, adhesion);
    if (code != FENNIC_DONE) {
        return code;
    }
    if (std::fabs(tanDelta) < 1e-6 && std::fabs(adhesion) < 1e-6) {
        return FENNIC_ERR_NO_BASE_FRICTION;
    }

    const bool downstream = data.Options.getDownstreamPush();
    // Two planes with a shear key (or an inclined base); without the passive thrust in front only
    // the first, from the toe to the bottom of the key, is examined.
    const int planes = std::fabs(keyBottom) >= 1e-6 ? 2 : 1;
    // The horizontal plane at the bottom of the key is examined only together with the passive
    // thrust.
    const int n = downstream ? planes : 1;
    const double inclined = std::atan((htooth - heel[1]) / heel[0]);
    const double kv = seismicKv(s, comb);
    const double kh = seismicKh(comb);
    const double L = data.Wall.getL();
    const double yw = data.ProfileOrigin[1] - data.getZFalda();
    const double u = yw > 0.0 ? 1000.0 * yw : 0.0;
    const FennicPoint& F = record.Actions.Resultant;

    RigidSlidingPlane running;
    for (int k = 0; k < n; ++k) {
        // Stores the previous plane's result before working out the next, so the record is always
        // one plane behind. On the first pass it receives the starting values, which clears any
        // earlier result.
        rigidWriteSliding(running, record);
        const double beta = (1 - k) * inclined;
        const double cb = std::cos(beta);
        const double sb = std::sin(beta);
        const double area = heel[0] / cb * L;
        // Turns the resultant into the plane's axes: V[0] along it, V[1] normal to it and negative
        // when pressing. For a slope of 0.2, (-300, -1000) becomes about (-98, -1039), so the
        // inclination cuts the sliding force.
        const FennicPoint V{F[0] * cb - F[1] * sb, F[0] * sb + F[1] * cb};

        pushResults passive;
        FennicPoint Pp{0.0, 0.0};
        // The passive thrust belongs to the last plane examined, which is the only one when the
        // base is level and has no key.
        if (downstream && k == n - 1) {
            code = rigidPassive(data, comb, kv, kh, k, keyBottom, passive);
            if (code != FENNIC_DONE) {
                return code;
            }
            record.setIsActivePassPush(true);
            for (const pushResultsLay& lay : passive.Layers) {
                Pp += lay.Resultant;
            }
        }
        if (!(comb.getR1() >= 1e-6)) {
            return FENNIC_ERR_FACTOR_SLIDING;
        }
        const double fphi = comb.FactorPhi.getCoeffResistanceGEO();
        if (!(std::fabs(fphi) >= 1e-6)) {
            return FENNIC_ERR_FACTOR_FI_ZERO;
        }
        // V[1] is negative under load, so the uplift reduces the friction term. With heel 3, L =
        // 1, u = 200, V[1] = -1000, tan δ = 0.5 and a factor of 1.25, friction is 400·0.4 = 160
        // before the division by R1.
        const double rs = (area * adhesion - (heel[0] * L * u + V[1]) * tanDelta / fphi +
                           cb * arma::norm(Pp) * data.Options.getpushPassiveRate() / 100.0) /
                          comb.getR1();
        // A resistance below 0 (an uplift larger than the normal force) holds nothing.
        const double sf =
            V[0] == 0.0 ? std::numeric_limits<double>::infinity() : std::max(rs, 0.0) / std::fabs(V[0]);
        running.localForce = V;
        running.rs = rs;
        running.iss = beta;
        running.sf = sf;
        running.passive = passive;
    }
    // The last plane replaces the stored one only when it is strictly worse, so a tie keeps the
    // first. With a single plane the comparison is with the starting 1000, so a higher or infinite
    // factor leaves the starting values in the record.
    if (running.sf < record.getSF()) {
        rigidWriteSliding(running, record);
    }
    record.setIsExecute(true);
    return FENNIC_DONE;
}

} // namespace fennic
