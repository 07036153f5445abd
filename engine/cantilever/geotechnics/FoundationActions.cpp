/*
 * Collects the forces on a cantilever wall for one thrust section and reduces them to the figures
 * the foundation checks use. actionsGet fills the record step by step, and soilLaySubtr can then
 * correct the soil layers in it. The reductions share one traversal, actionsWalk, and differ in
 * the visitor they pass to it, which decides how each force is factored and summed.
 * heelSurchargeIntoResultant adds to the resultant and moment left by actionsFondGet, so it has to
 * run after it. actionsFondGet and slidActionsFondGet both write the same Resultant field, so the
 * later call replaces the earlier result.
 */
#include "engine/cantilever/geotechnics/FoundationActions.h"

#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/geotechnics/EarthPressure.h"
#include "engine/cantilever/geotechnics/SoilLayers.h"
#include "engine/cantilever/geotechnics/Surcharge.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace fennic {

namespace {

// Scale of the polygon booleans of the fictitious block.
const std::uint64_t actionsPolygonScale = 1000000;

// One action of the reductions: a force at a point with the factor pair of its kind; null
// factors for the water thrusts that are not amplified (factor 1 both ways).
using ActionVisitor = std::function<void(const FennicPoint& force, const FennicPoint& point,
                                         const mLoadConditionCoeff* factors)>;
using CoupleVisitor = std::function<void(double moment, const mLoadConditionCoeff& factors)>;

void actionsLayers(const std::vector<pushResultsLay>& lays, const mLoadConditionCoeff* factors,
                   const ActionVisitor& visit) {
    for (const pushResultsLay& lay : lays) {
        visit(lay.Resultant, lay.ApplPoint, factors);
    }
}

// Every force of the record and of the load conditions in the order of the reductions; the wall
// weight acts at `weightPoint`.
void actionsWalk(double kv, double kh, const FennicData& data, const mCombFramework& comb,
                 const mResultsComm& actions, const FennicPoint& weightPoint, const ActionVisitor& visit,
                 const CoupleVisitor* couples) {
    // With the option off, the null pointer travels with each water force to the visitors, which
    // read it as factor 1. Anyone adding a visitor has to handle null factors.
    const bool amplify = data.Options.getAmplifypushwater();
    const mLoadConditionCoeff* water = amplify ? &comb.CoeffStructural : nullptr;
    actionsLayers(actions.SoilPush.Layers, &comb.CoeffGeotechnical, visit);
    visit(actions.Weight, weightPoint, &comb.CoeffStructural);
    actionsLayers(actions.WaterPush.Layers, water, visit);
    actionsLayers(actions.SeismWaterPush.Layers, water, visit);
    // The two lists run in parallel. The loop stops at the shorter one, so a weight without its
    // point is left out.
    for (std::size_t i = 0; i < actions.SoilWeights.size() && i < actions.SoilWeightPoints.size(); ++i) {
        visit(actions.SoilWeights[i], actions.SoilWeightPoints[i], &comb.CoeffGeotechnical);
    }
    for (const mResultsCond& cond : actions.CondResults) {
        // The ID is the index that actionsGet stored, so the record must be reduced with the
        // combination it was gathered from. An ID outside the conditions is skipped without an
        // error.
        const int id = cond.getCondID();
        if (id < 0 || static_cast<std::size_t>(id) >= comb.Conditions.size()) {
            continue;
        }
        const mLoadConditionCoeff* f = &comb.Conditions[static_cast<std::size_t>(id)].Coefficients;
        for (const auto* list : {&cond.UniformResults, &cond.StripResults, &cond.LineResults}) {
            for (const pushResults& r : *list) {
                actionsLayers(r.Layers, f, visit);
            }
        }
        for (const pLoadResults& r : cond.PointResults) {
            // One force per layer, recombined from the sub-loads; when that is not possible
            // (a section of no length, a force along the section) the sub-loads' own thrusts,
            // which carry the same total force and moment.
            std::vector<FennicPoint> points, forces;
            if (r.resultantGet(points, forces) == FENNIC_DONE) {
                for (std::size_t j = 0; j < forces.size(); ++j) {
                    visit(forces[j], points[j], f);
                }
            } else {
                for (const std::vector<pushResultsLay>& sub : r.SubLoadLays) {
                    actionsLayers(sub, f, visit);
                }
            }
        }
    }
    // Loads applied directly to the wall are not in the record, so they are read from the
    // combination here. Line loads and line couples are multiplied by the wall length L, while
    // point loads and point couples already are totals.
    const double L = data.Wall.getL();
    for (const mLoadCondition& cond : comb.Conditions) {
        const bool inertia = cond.getInertialeffects();
        for (const linLoadProperty& q : cond.WallLineLoads) {
            // Load components are entered positive towards the toe and downwards, hence the signs.
            // With L = 3, Qx = 2 and Qy = 5 the force is (-6, -15).
            FennicPoint F{-L * q.getQx(), -L * q.getQy()};
            applySeismEffects(inertia, kv, kh, F);
            visit(F, FennicPoint{q.getX(), q.getY()}, &cond.Coefficients);
        }
        for (const pLoadProperty& p : cond.WallPointLoads) {
            FennicPoint F{-p.getFx(), -p.getFy()};
            applySeismEffects(inertia, kv, kh, F);
            visit(F, FennicPoint{p.getX(), p.getY()}, &cond.Coefficients);
        }
    }
    // A reduction that needs no moments passes null for the couples and ends here with all the
    // forces visited.
    if (couples == nullptr) {
        return;
    }
    for (const mLoadCondition& cond : comb.Conditions) {
        for (const cLoadProperty& c : cond.WallLineCouples) {
            (*couples)(L * c.getM(), cond.Coefficients);
        }
        for (const cLoadProperty& c : cond.WallPointCouples) {
            (*couples)(c.getM(), cond.Coefficients);
        }
    }
}

// Factor of a moment: UnFav when it turns the wall forward (m > 0), else Fav; 1 without factors.
double actionsMomentFactor(double m, const mLoadConditionCoeff* f) {
    if (f == nullptr) {
        return 1.0;
    }
    // A moment of exactly 0 takes Fav, which changes nothing because the product is 0 either way.
    return m > 0.0 ? f->getUnFav() : f->getFav();
}

// The soil of a region index, or null when it is out of range or not valid.
const mSoilProperty* actionsPieceSoil(const FennicData& data, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= data.Layers.size()) {
        return nullptr;
    }
    const mSoilProperty& soil = data.Layers[static_cast<std::size_t>(index)].Soil;
    return soil.getIsvalid() ? &soil : nullptr;
}

// Fills one water diagram, hydrostatic or hydrodynamic, and turns its pressures into one thrust
// per layer. The thrusts are worked out on the vertical through the heel, up to the level of the
// push top, while the diagram's start and end points are derived from the real section.
FennicCode actionsWater(const FennicData& data, const mDataCalc& calc,
                        const std::vector<mSoilLayProperty>& layers, const std::vector<double>& depths,
                        bool dynamic, double kh, pushResults& out) {
    const double zw = calc.getZFalda();
    // On a vertical section the distance along the section equals the depth, so the depth samples
    // serve as abscissae unchanged.
    out.Abscissae = depths;
    const FennicCode code = dynamic ? hydrodynamicPush(zw, kh, depths, out.Pressures)
                                    : hydrostaticsPush(zw, depths, out.Pressures);
    if (code != FENNIC_DONE) {
        return code;
    }
    // These zeros take the place of the per-layer inclinations that the soil thrust passes to
    // partialPushGet, because water presses at right angles to the section.
    const std::vector<double> flat(layers.size(), 0.0);
    const FennicPoint top{calc.Heel[0], calc.PushTop[1]};
    const FennicCode lays = partialPushGet(top, calc.Heel, data.Wall.getL(), 0.0, layers, flat, depths,
                                           out.Pressures, out.Layers);
    if (lays != FENNIC_DONE) {
        return lays;
    }
    keypForDiagGet(calc.PushTop, calc.Heel, out.StartPoint, out.EndPoint);
    return FENNIC_DONE;
}

} // namespace

// Run 0 takes the vertical coefficient as positive and run 1 as negative. With Kv = 0.05 and FS =
// 1.2 this gives 0.06 and -0.06, so a weight W counts as 0.94·W in the first run and 1.06·W in the
// second.
double seismicKv(int s, const mCombFramework& comb) {
    return (1.0 - 2.0 * s) * comb.Spettro.getKv() * comb.getFS();
}

// The horizontal coefficient does not depend on the run, so both runs push towards the toe with
// the same inertia.
double seismicKh(const mCombFramework& comb) {
    return comb.Spettro.getKh() * comb.getFS();
}

bool soilPushSelfSupporting(const std::vector<double>& values) {
    // The cast truncates: of 101 values the first 90 are examined, and a positive pressure found
    // only in the last 11 does not count. A single value gives 0 examined and therefore true.
    const std::size_t examined = static_cast<std::size_t>(0.9 * static_cast<double>(values.size()));
    for (std::size_t i = 0; i < examined; ++i) {
        if (values[i] > 0.0) {
            return false;
        }
    }
    return true;
}

FennicCode actionsGet(int s, int key, const FennicData& data, mDataCalc& calc,
                      std::vector<mSoilLayProperty>& layers, const mCombFramework& comb,
                      mResultsComm& actions) {
    const FennicPoint pushTop = calc.PushTop;
    const FennicPoint heel = calc.Heel;
    const std::vector<double> slopes = calc.ProfileSlopes;
    const std::vector<double> intercepts = calc.ProfileIntercepts;
    const std::vector<mClippedLay> pieces = calc.ClippedLayers;
    const double zw = calc.getZFalda();
    const double theta = calc.getTheta();

    const mMatProperty& material = data.Wall.Material;
    // An empty name is treated as a wall without a material. A unit weight of 0 passes and gives a
    // wall without weight.
    if (material.Name.empty() || material.getSweight() < 0.0) {
        return FENNIC_ERR_INVALID_WALL_MATERIAL;
    }
    actions.setTheta(theta);
    const double kv = seismicKv(s, comb);
    const double kh = seismicKh(comb);

    FennicCode code = soilDepth(layers, actions.Depths);
    if (code != FENNIC_DONE) {
        return code;
    }

    const double L = data.Wall.getL();
    const double W = data.Wall.getArea() * L * material.getSweight();
    // Inertia points towards the toe, and the vertical part is the weight changed by kv. For W =
    // 1000, kh = 0.1 and kv = 0.05 the force is (-100, -950).
    actions.Weight = FennicPoint{-kh * W, (kv - 1.0) * W};
    actions.WeightPoint = data.Wall.WeightPoint;

    for (const mClippedLay& piece : pieces) {
        const mSoilProperty* soil = actionsPieceSoil(data, piece.LayerId);
        if (soil == nullptr) {
            return FENNIC_ERR_INVALID_SOIL;
        }
        const double gamma = piece.IsUnderWater ? soil->getGammaSat() : soil->getGamma();
        const double Wi = L * piece.Area * gamma;
        // Force and centroid are appended together so that the two lists keep matching indices for
        // actionsWalk.
        actions.SoilWeights.push_back(FennicPoint{-kh * Wi, (kv - 1.0) * Wi});
        actions.SoilWeightPoints.push_back(piece.Centroid);
    }

    pushResults& soilPushOut = actions.SoilPush;
    code =
        soilPush(key, intercepts, slopes, zw, theta, kv, kh, layers, actions.Depths, soilPushOut.Pressures);
    if (code != FENNIC_DONE) {
        return code;
    }
    // The test has to see the raw pressures, before the cohesion correction below shifts them. It
    // also stops an empty diagram, which the later call to front() relies on.
    if (soilPushSelfSupporting(soilPushOut.Pressures)) {
        return FENNIC_ERR_NO_SOIL_PUSH;
    }

    // The abscissas along the section: where the soil stops above the section's bottom (the
    // section ends in the wall's concrete) they are depth / cos θ up to the soil's last depth.
    FennicPoint soilEnd = heel;
    const double vertical = pushTop[1] - heel[1];
    const double lastDepth = actions.Depths.empty() ? 0.0 : actions.Depths.back();
    // The tolerance keeps a soil column that reaches the bottom of the section on the true heel.
    // For a push top at (2, 4), a heel at (3, 0) and a last depth of 3, the end moves to (2.75,
    // 1), three quarters of the way down.
    if (vertical > 0.0 && lastDepth > 0.0 && lastDepth < vertical - 1e-6) {
        soilEnd = pushTop + (heel - pushTop) * (lastDepth / vertical);
    }
    code = getLocalAbscissaDiag(pushTop, soilEnd, actions.Depths, soilPushOut.Abscissae);
    if (code != FENNIC_DONE) {
        return code;
    }
    if (data.Options.getCorrtermcohesion()) {
        double t = corrTermGet(soilPushOut.Abscissae, soilPushOut.Pressures);
        // A correction larger than the first pressure in absolute value is dropped, but the loop
        // below still runs and sets negative pressures to 0. With a first value of -200 and t =
        // 150, that value becomes -50 and then 0, while 300 becomes 450. With the option off,
        // negative pressures go on to partialPushGet as they are.
        if (t > std::fabs(soilPushOut.Pressures.front())) {
            t = 0.0;
        }
        for (double& v : soilPushOut.Pressures) {
            v += t;
            if (v < 0.0) {
                v = 0.0;
            }
        }
    }
    code = partialPushGet(pushTop, heel, L, theta, layers, calc.PushInclination, soilPushOut.Abscissae,
                          soilPushOut.Pressures, soilPushOut.Layers);
    if (code != FENNIC_DONE) {
        return code;
    }
    soilPushOut.StartPoint = pushTop;
    soilPushOut.EndPoint = heel;

    if (data.getHasFalda()) {
        code = actionsWater(data, calc, layers, actions.Depths, false, kh, actions.WaterPush);
        if (code != FENNIC_DONE) {
            return code;
        }
        // The seismic water thrust is an addition to the hydrostatic one, kept in its own diagram,
        // so both are visited in the reductions.
        if (comb.getTypeComb() == 1 && data.Options.getHydropushbank()) {
            code = actionsWater(data, calc, layers, actions.Depths, true, kh, actions.SeismWaterPush);
            if (code != FENNIC_DONE) {
                return code;
            }
        }
    }

    for (std::size_t i = 0; i < comb.Conditions.size(); ++i) {
        mResultsCond cond;
        cond.setCondID(static_cast<int>(i));
        code = pushLoadGet(key, kv, kh, calc, data.Wall, layers, comb.Conditions[i], actions.Depths, cond);
        if (code != FENNIC_DONE) {
            return code;
        }
        // Conditions without any thrust are not stored, so a position in CondResults is not a
        // condition index. If only the third of three conditions gives a thrust, it sits at
        // position 0 with CondID 2.
        if (!cond.UniformResults.empty() || !cond.StripResults.empty() || !cond.LineResults.empty() ||
            !cond.PointResults.empty()) {
            actions.CondResults.push_back(cond);
        }
    }
    return FENNIC_DONE;
}

// Works on the depth samples and soil layer thrusts left by actionsGet, so that must have
// succeeded first. Each call adds to the thrusts again, so it must run once per record, and a
// failure part of the way leaves the additions already made. The kv passed should be the one of
// the same seismic run.
FennicCode soilLaySubtr(const FennicData& data, mDataCalc calc, const double& kv, mResultsComm& actions) {
    if (data.Wall.StemOutline.empty()) {
        return FENNIC_ERR_FICTITIOUS_SOIL;
    }
    const FennicPoint& stem = data.Wall.StemOutline.front();
    const FennicPoint& origin = data.ProfileOrigin;
    const FennicPoint3 stem3{stem[0], stem[1], 0.0};
    const FennicPoint3 origin3{origin[0], origin[1], 0.0};
    // Two points at the heel's abscissa define the vertical. The plane coordinates are given z = 0
    // because the intersection helpers work in three dimensions.
    const FennicPoint3 up{calc.Heel[0], 1000.0, 0.0};
    const FennicPoint3 down{calc.Heel[0], -1000.0, 0.0};

    // Q: where the line of the stem's first vertex and the profile origin meets the vertical
    // through the heel; for parallel lines the projection of one of the two points on it.
    FennicPoint3 pa, pb, q3;
    double mua = 0.0, mub = 0.0;
    if (linelineIntersect(stem3, origin3, up, down, pa, pb, &mua, &mub, 1e-6, 1e-6)) {
        q3 = pa;
    } else if (!closestPointOnLine3D(up, down, stem3, q3, 1e-6) &&
               !closestPointOnLine3D(up, down, origin3, q3, 1e-6)) {
        return FENNIC_ERR_FICTITIOUS_SOIL;
    }
    // The block is the triangle of profile origin, push top and Q, with the first point repeated
    // to close the ring.
    const FennicPolyline block{origin, calc.PushTop, FennicPoint{q3[0], q3[1]}, origin};

    FennicPolygonList outlines;
    for (const mBoundLayProperty& region : data.Layers) {
        outlines.push_back(region.Boundary);
    }
    FennicPolygonList cut;
    FennicCode code = PolyIntersect(block, outlines, cut, actionsPolygonScale, 0);
    if (code != FENNIC_DONE) {
        return code;
    }
    std::vector<mClippedLay> pieces;
    code = BLayReorder(data.Layers, cut, pieces);
    if (code != FENNIC_DONE) {
        return code;
    }
    // The water mark must be set before the weights are computed, since it selects the saturated
    // or the ordinary unit weight for each piece.
    code = markWaterLay(calc.getZFalda(), calc.PushTop, pieces);
    if (code != FENNIC_DONE) {
        return code;
    }

    const double L = data.Wall.getL();
    std::vector<pushResultsLay>& lays = actions.SoilPush.Layers;
    const std::vector<double>& depths = actions.Depths;
    for (const mClippedLay& piece : pieces) {
        // Slivers left by the polygon cut are ignored. Their weight is negligible, yet one whose
        // centroid fell outside the layer bands would make the whole call fail.
        if (piece.Area < 0.001) {
            continue;
        }
        const mSoilProperty* soil = actionsPieceSoil(data, piece.LayerId);
        if (soil == nullptr) {
            return FENNIC_ERR_INVALID_SOIL;
        }
        const double gamma = piece.IsUnderWater ? soil->getGammaSat() : soil->getGamma();
        const double W = piece.Area * L * gamma;
        // The layer thrust whose depth band (its first to its last sample) holds the centroid.
        const double depth = calc.PushTop[1] - piece.Centroid[1];
        std::size_t match = lays.size();
        // Each layer owns 101 consecutive depth samples, so layer 1 covers samples 101 to 201. The
        // second condition keeps those indices inside the list. A centroid on the border between
        // two layers goes to the upper one, because the search stops at the first match.
        for (std::size_t k = 0; k < lays.size() && 101 * k + 100 < depths.size(); ++k) {
            if (depth >= depths[101 * k] - 1e-9 && depth <= depths[101 * k + 100] + 1e-9) {
                match = k;
                break;
            }
        }
        if (match == lays.size()) {
            return FENNIC_ERR_FICTITIOUS_SOIL;
        }
        // With y upwards, a positive addition reduces the downward part of the thrust. The
        // application point is left alone, so in later moments the removed weight acts where the
        // layer's thrust does.
        lays[match].Resultant[1] += (1.0 - kv) * W;
    }
    return FENNIC_DONE;
}

FennicCode actionsFondGet(int s, const FennicData& data, const mCombFramework& comb, mResultsComm& actions) {
    // The toe is the origin, so half of the heel's position vector is the midpoint of the base.
    const FennicPoint centre = data.Wall.Heel / 2.0;
    FennicPoint resultant{0.0, 0.0};
    double moment = 0.0;
    const ActionVisitor visit = [&](const FennicPoint& F, const FennicPoint& P,
                                    const mLoadConditionCoeff* f) {
        for (int i = 0; i < 2; ++i) {
            // Each component takes its factor by its own sign, and here a downward force is
            // unfavourable because it loads the ground. With UnFav 1.3 and Fav 1.0, (-100, 50)
            // counts as (-130, 50).
            const double factor = f == nullptr ? 1.0 : (F[i] < 0.0 ? f->getUnFav() : f->getFav());
            resultant[i] += F[i] * factor;
        }
        // The moment is taken from the unfactored force and factored by its own sign, so one
        // action can enter the two sums with different factors. A force (0, -100) acting 1 m to
        // the heel side of the centre counts as UnFav in the resultant, but its moment of -100
        // takes Fav.
        const double m = getM(F, P - centre);
        moment += m * actionsMomentFactor(m, f);
    };
    const CoupleVisitor couples = [&](double m, const mLoadConditionCoeff& f) {
        moment += m * actionsMomentFactor(m, &f);
    };
    actionsWalk(seismicKv(s, comb), seismicKh(comb), data, comb, actions, actions.WeightPoint, visit,
                &couples);
    actions.Resultant = resultant;
    actions.setM(moment);
    return FENNIC_DONE;
}

FennicCode slidActionsFondGet(int s, const FennicData& data, const mCombFramework& comb,
                              mResultsComm& actions) {
    FennicPoint resultant{0.0, 0.0};
    const ActionVisitor visit = [&](const FennicPoint& F, const FennicPoint&, const mLoadConditionCoeff* f) {
        if (f == nullptr) {
            resultant += F;
            return;
        }
        resultant[0] += F[0] * (F[0] < 0.0 ? f->getUnFav() : f->getFav());
        // The vertical rule is the reverse of the one in actionsFondGet, because weight helps
        // against sliding. With UnFav 1.3 and Fav 1.0, (-100, -1000) becomes (-130, -1000). The
        // moment stored in the record is not touched.
        resultant[1] += F[1] * (F[1] < 0.0 ? f->getFav() : f->getUnFav());
    };
    actionsWalk(seismicKv(s, comb), seismicKh(comb), data, comb, actions, actions.WeightPoint, visit,
                nullptr);
    actions.Resultant = resultant;
    return FENNIC_DONE;
}

FennicCode overtActionsFondGet(int s, const FennicData& data, const mCombFramework& comb,
                               mResultsComm& actions, double& overturning, double& stabilising) {
    overturning = 0.0;
    stabilising = 0.0;
    const auto add = [&](double m, const mLoadConditionCoeff* f) {
        if (m > 0.0) {
            overturning += m * (f == nullptr ? 1.0 : f->getUnFav());
        } else {
            // Negative moments are added as they are, so the stabilising sum comes out zero or
            // negative and callers must take its absolute value.
            stabilising += m * (f == nullptr ? 1.0 : f->getFav());
        }
    };
    // Each component of a force on its own: the moment of the horizontal component and that of
    // the vertical one go to the sum their own sign selects, with their own factor, so that the
    // vertical component of a thrust holds the wall and the horizontal inertia of a weight turns it.
    const ActionVisitor visit = [&](const FennicPoint& F, const FennicPoint& P, const mLoadConditionCoeff* f) {
        // A thrust (-300, -100) at (3, 2) gives 600 to the overturning sum and -300 to the
        // stabilising one, instead of a single net moment of 300.
        add(-P[1] * F[0], f);
        add(P[0] * F[1], f);
    };
    const CoupleVisitor couples = [&](double m, const mLoadConditionCoeff& f) { add(m, &f); };
    // The weight point comes from the wall data here, not from the record. For a record filled by
    // actionsGet the two are equal.
    actionsWalk(seismicKv(s, comb), seismicKh(comb), data, comb, actions, data.Wall.WeightPoint, visit,
                &couples);
    return FENNIC_DONE;
}

FennicCode pressFondGet(double B, double L, double alpha, double N, double M, mPressFond& press) {
    // No downward force: no pressure diagram (e would be infinite or point the other way).
    if (!(N < 0.0) || !(B > 0.0) || !(L > 0.0)) {
        return FENNIC_ERR_FOUNDATION_ECCENTRICITY;
    }
    // N is negative, so a forward moment gives a negative e, which means towards the toe. For N =
    // -1000 and M = 200, e is -0.2.
    const double e = M / N;
    const double c = std::cos(alpha);
    const double sn = std::sin(alpha);
    std::vector<double>& xs = press.Diagram.Abscissae;
    std::vector<double>& ps = press.Diagram.Pressures;
    // Outside the middle third the base would need tension, so a triangle replaces the trapezoid.
    // Its centroid must lie under the resultant: for B = 3 and e = -0.8 the resultant is 0.7 from
    // the toe, so the compressed width is 2.1. At |e| = B/6 both forms agree, with a width of B
    // and a peak of twice the mean.
    if (e < -B / 6.0 || e > B / 6.0) {
        const double Br = 3.0 * (B / 2.0 - std::fabs(e));
        // On or beyond the edge: nothing is compressed.
        if (!(Br > 0.0)) {
            return FENNIC_ERR_FOUNDATION_ECCENTRICITY;
        }
        // The peak follows from equilibrium: the triangle's volume p·Br·L/2 equals the part of N
        // normal to the inclined base.
        const double p = -2.0 * N * c / (Br * L);
        const bool atToe = e < 0.0;
        for (int i = 0; i <= 100; ++i) {
            // The abscissa is measured from the start of the compressed zone, which is the toe
            // only when the toe is the loaded end. Samples are appended, so the caller should pass
            // an empty diagram.
            const double x = Br * i / 100.0;
            xs.push_back(x);
            ps.push_back(atToe ? (Br - x) * p / Br : p * x / Br);
        }
        if (atToe) {
            press.Diagram.StartPoint = FennicPoint{0.0, 0.0};
            press.Diagram.EndPoint = FennicPoint{Br * c, -Br * sn};
            press.setPvalle(p);
            press.setPmonte(0.0);
        } else {
            press.Diagram.StartPoint = FennicPoint{(B - Br) * c, -(B - Br) * sn};
            press.Diagram.EndPoint = FennicPoint{B * c, -B * sn};
            press.setPvalle(0.0);
            press.setPmonte(p);
        }
        press.setBr(Br);
        // This is the triangle's ordinate at a quarter of the compressed width from its loaded
        // edge, matching the rule used for the trapezoid.
        press.setPmean(0.75 * p);
        press.setIsParalyze(true);
        return FENNIC_DONE;
    }
    const double p0 = -N * c / (B * L);
    // p1 belongs to the toe and p2 to the heel. For B = 3, L = 1, N = -900, e = -0.2 and a level
    // base, p0 is 300, p1 is 420 and p2 is 180, and the representative pressure is (3·420 + 180)/4
    // = 360.
    const double p1 = p0 * (1.0 - 6.0 * e / B);
    const double p2 = p0 * (1.0 + 6.0 * e / B);
    for (int i = 0; i <= 100; ++i) {
        const double x = B * i / 100.0;
        xs.push_back(x);
        ps.push_back(p1 + (p2 - p1) * x / B);
    }
    press.Diagram.StartPoint = FennicPoint{0.0, 0.0};
    press.Diagram.EndPoint = FennicPoint{B * c, -B * sn};
    press.setBr(B);
    press.setPvalle(p1);
    press.setPmonte(p2);
    // A quarter of the width from the more loaded edge, whichever end that is.
    press.setPmean((3.0 * std::max(p1, p2) + std::min(p1, p2)) / 4.0);
    press.setIsParalyze(false);
    return FENNIC_DONE;
}

void heelSurchargeLoads(const FennicData& data, const mCombFramework& comb,
                        std::vector<HeelSurchargeLoad>& loads) {
    loads.clear();
    const mWallProperty& wall = data.Wall;
    const double x1 = wall.Heel[0];
    const double x0 = x1 - wall.getLheel();
    if (!(wall.getLheel() > 1e-6)) {
        return;
    }
    const double L = wall.getL();
    const double tolerance = 1e-9;
    const auto onHeel = [&](double x) { return x >= x0 - tolerance && x <= x1 + tolerance; };
    for (std::size_t i = 0; i < comb.Conditions.size(); ++i) {
        const mLoadCondition& cond = comb.Conditions[i];
        for (const uLoadProperty& u : cond.UniformLoads) {
            // With the heel band from 1 to 3 and the profile origin at 1.2, the loaded width is
            // 1.8 and the force acts at 2.1.
            const double a = std::max(x0, data.ProfileOrigin[0]);
            if (x1 > a && u.getQ() != 0.0) {
                loads.push_back(HeelSurchargeLoad{(a + x1) / 2.0, u.getQ() * (x1 - a) * L, i, false});
            }
        }
        for (const nLoadProperty& n : cond.StripLoads) {
            const double ext = n.getExt();
            const double a = std::max(x0, n.getX());
            const double b = std::min(x1, n.getX() + ext);
            // The negated tests also reject NaN, and a positive extent is needed because the
            // interpolation below divides by it.
            if (!(b > a) || !(ext > 0.0)) {
                continue;
            }
            // Interpolates over the strip's full extent, not the clipped part, so the intensities
            // at the heel's limits remain those of the original load.
            const auto q = [&](double x) {
                return n.getQ0() + (n.getQ1() - n.getQ0()) * (x - n.getX()) / ext;
            };
            const double qa = q(a), qb = q(b);
            const double sum = qa + qb;
            // End values that cancel out give no net force, and the centroid formula would divide
            // by zero.
            if (sum == 0.0) {
                continue;
            }
            // The trapezoid's centroid: a + (b − a)·(qa + 2·qb)/(3·(qa + qb)).
            const double centroid = a + (b - a) * (qa + 2.0 * qb) / (3.0 * sum);
            // For a = 1, b = 3, qa = 100 and qb = 300 the centroid lies at about 2.17 and the
            // force is 400 per metre of wall.
            loads.push_back(HeelSurchargeLoad{centroid, sum / 2.0 * (b - a) * L, i, false});
        }
        for (const linLoadProperty& l : cond.LineLoads) {
            if (onHeel(l.getX()) && l.getQy() != 0.0) {
                loads.push_back(HeelSurchargeLoad{l.getX(), l.getQy() * L, i, true});
            }
        }
        for (const pLoadProperty& p : cond.PointLoads) {
            if (onHeel(p.getX()) && p.getFy() != 0.0) {
                loads.push_back(HeelSurchargeLoad{p.getX(), p.getFy(), i, true});
            }
        }
    }
}

double groundHeightAt(const FennicData& data, double x) {
    FennicPoint previous = data.ProfileOrigin;
    if (x <= previous[0]) {
        return previous[1];
    }
    for (const FennicPoint& vertex : data.Profile) {
        const FennicPoint next = data.ProfileOrigin + vertex;
        // Profile vertices are stored relative to the origin, so each is shifted before use. A
        // vertical step has no width to interpolate over and is passed by; an abscissa exactly on
        // it gets the height of the step's first vertex, from the segment before it.
        if (x <= next[0] && next[0] > previous[0]) {
            return previous[1] + (next[1] - previous[1]) * (x - previous[0]) / (next[0] - previous[0]);
        }
        previous = next;
    }
    return previous[1];
}

FennicCode heelSurchargeIntoResultant(int s, const FennicData& data, const mCombFramework& comb,
                                      mResultsComm& actions, bool& added) {
    std::vector<HeelSurchargeLoad> loads;
    heelSurchargeLoads(data, comb, loads);
    added = !loads.empty();
    const double kv = seismicKv(s, comb);
    const double kh = seismicKh(comb);
    const FennicPoint centre = data.Wall.Heel / 2.0;
    // Starts from the values already in the record, so a second call would count the surcharge
    // twice.
    FennicPoint resultant = actions.Resultant;
    double moment = actions.getM();
    for (const HeelSurchargeLoad& load : loads) {
        const mLoadCondition& cond = comb.Conditions[load.Condition];
        FennicPoint F{0.0, -load.Weight};
        applySeismEffects(cond.getInertialeffects(), kv, kh, F);
        // One factor, chosen by the sign of the weight, scales the whole force and through it the
        // moment. With W = 1000, kh = 0.1, kv = 0.05, UnFav 1.5 and inertia, the force (-100,
        // -950) becomes (-150, -1425). The ground height matters only through the horizontal part.
        const double factor = load.Weight > 0.0 ? cond.Coefficients.getUnFav() : cond.Coefficients.getFav();
        F *= factor;
        const FennicPoint P{load.X, groundHeightAt(data, load.X)};
        resultant += F;
        moment += getM(F, P - centre);
    }
    actions.Resultant = resultant;
    actions.setM(moment);
    return FENNIC_DONE;
}

void pileRowReactions(const std::vector<mFilePile>& rows, double centre, double N, double M,
                      std::vector<double>& arms, std::vector<double>& reactions) {
    arms.clear();
    reactions.clear();
    if (rows.empty()) {
        return;
    }
    const double n = static_cast<double>(rows.size());
    double sum = 0.0;
    for (const mFilePile& row : rows) {
        sum += row.getPos();
    }
    const double centroid = sum / n;
    double J = 0.0;
    for (const mFilePile& row : rows) {
        // Rows at one abscissa have no arm, not the rounding residue of their mean.
        const double arm = std::abs(centroid - row.getPos()) < 1e-9 ? 0.0 : centroid - row.getPos();
        arms.push_back(arm);
        J += arm * arm;
    }
    // Moves the moment from the given centre to the rows' centroid. For rows at 0.5 and 2.5,
    // centre 2, N = 1000 and M = 200, Mg is -300 and the reactions are 350 and 650. N is positive
    // downwards here, the opposite of pressFondGet.
    const double Mg = M - N * (centre - centroid);
    for (const double arm : arms) {
        // J is 0 for a single row or for rows at one abscissa, and the test avoids dividing by it.
        reactions.push_back(J > 0.0 ? N / n + Mg * arm / J : N / n);
    }
}

} // namespace fennic
