#include "engine/cantilever/structure/FoundationDiagrams.h"

#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/geotechnics/EarthPressure.h"
#include "engine/cantilever/geotechnics/FoundationActions.h"
#include "engine/cantilever/geotechnics/SoilLayers.h"
#include "engine/cantilever/geotechnics/ThrustSection.h"
#include "engine/cantilever/structure/BeamDiagrams.h"
#include "engine/cantilever/structure/DiagramAddition.h"

#include <algorithm>
#include <cmath>

namespace fennic {

namespace {

const double fondPi = std::acos(-1.0);

// The last element stored under a key, or null.
const mLineElement* fondElementOf(const mWallProperty& wall, int key) {
    const auto it = wall.LineElements.find(key);
    if (it == wall.LineElements.end() || it->second.empty()) {
        return nullptr;
    }
    return &it->second.back();
}

FennicPoint3 fondPoint3(const FennicPoint& p) {
    return FennicPoint3{p[0], p[1], 0.0};
}

// The soil load of one cantilever: strips of width h (half at both ends) laid from x0 in the
// direction dir (+1 or −1), cut from the regions, their pieces weighed.
FennicCode fondStripLoads(double x0, int dir, double length, const std::vector<mBoundLayProperty>& regions,
                          double kv, const FennicData& data, std::vector<double>& q, double yBottom = 0.0) {
    FennicPolygonList clip;
    for (const mBoundLayProperty& region : regions) {
        clip.insert(clip.end(), region.Polygons.begin(), region.Polygons.end());
    }
    const double h = length / 100.0;
    double x = x0;
    for (int k = 0; k <= 100; ++k) {
        const bool end = (k == 0 || k == 100);
        const double w = end ? h / 2.0 : h;
        const double xEnd = x + dir * w;
        const FennicPolyline strip{FennicPoint{x, yBottom}, FennicPoint{xEnd, yBottom},
                                   FennicPoint{xEnd, 1000.0}, FennicPoint{x, 1000.0},
                                   FennicPoint{x, yBottom}};
        FennicPolygonList pieces;
        FennicCode code = PolyIntersect(strip, clip, pieces, 1000000, 0);
        if (code != FENNIC_DONE) {
            return code;
        }
        std::vector<mClippedLay> clipped;
        code = BLayReorder(regions, pieces, clipped);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = markWaterLay(data.getZFalda(), data.ProfileOrigin, clipped);
        if (code != FENNIC_DONE) {
            return code;
        }
        const double f = end ? 2.0 : 1.0;
        double sum = 0.0;
        for (const mClippedLay& piece : clipped) {
            if (piece.LayerId < 0 || static_cast<std::size_t>(piece.LayerId) >= regions.size()) {
                continue;
            }
            const mSoilProperty& soil = regions[static_cast<std::size_t>(piece.LayerId)].Soil;
            const double gamma = piece.IsUnderWater ? soil.getGammaSat() : soil.getGamma();
            sum += gamma * piece.Area * f * (1.0 - kv) / h;
        }
        q.push_back(sum);
        x = xEnd;
    }
    return FENNIC_DONE;
}

// The 101 stations of a cantilever, each step added to the one before.
void fondStations(const mLineElement& element, std::vector<double>& stations) {
    const double h = arma::norm(element.End - element.Start) / 100.0;
    double x = 0.0;
    for (int k = 0; k <= 100; ++k) {
        stations.push_back(x);
        x += h;
    }
}

// Soil and applied loads of one cantilever; soilFactor weighs its soil loads.
FennicCode fondSollOne(beamElements kind, double kv, double kh, double soilFactor, const FennicData& data,
                       const mCombFramework& comb, mCantFondDiagrams& cant) {
    if (cant.Abscissae.empty()) {
        return FENNIC_DONE;
    }
    const std::size_t n = cant.Abscissae.size();
    cant.N.resize(n, 0.0);
    cant.V.resize(n, 0.0);
    cant.M.resize(n, 0.0);
    const mLineElement* element = fondElementOf(data.Wall, kind);
    if (element == nullptr) {
        return FENNIC_ERR_LINE_ELEMENT_MISSING;
    }
    mSollDiagrams scratch;
    FennicCode code = getSollDistribLoad(cant.Abscissae, cant.SoilLoads, scratch, soilFactor);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = structure::addPartialDiagrams(cant.N, cant.V, cant.M, scratch, true);
    if (code != FENNIC_DONE) {
        return code;
    }
    scratch.reset();
    code =
        getSollWallLoad(kind, *element, data.Wall.getL(), kv, kh, comb.Conditions, cant.Abscissae, scratch);
    if (code != FENNIC_DONE) {
        return code;
    }
    return structure::addPartialDiagrams(cant.N, cant.V, cant.M, scratch, true);
}

// The base pressure at distance x from the toe end of the base, with its sign turned.
double fondPressureAt(double x, double B, const mPressFond& press) {
    const double Br = press.getBr();
    if (!(Br > 0.0)) {
        return 0.0; // no compressed width: no contact
    }
    double p = 0.0;
    if (x <= Br) {
        p += press.getPvalle() * (1.0 - x / Br);
    }
    if (x > B - Br) {
        p += press.getPmonte() * (x - (B - Br)) / Br;
    }
    return -p;
}

// Where the vertical down from a stem corner crosses the base segment (0, 0)–Heel.
bool fondBaseCrossing(const FennicPoint& corner, const FennicPoint& heel, FennicPoint& crossing) {
    FennicPoint3 pa{0.0, 0.0, 0.0}, pb{0.0, 0.0, 0.0};
    double mua = 0.0, mub = 0.0;
    const bool crosses =
        linelineIntersect(fondPoint3(corner), FennicPoint3{corner[0], -1000.0, 0.0},
                          FennicPoint3{0.0, 0.0, 0.0}, fondPoint3(heel), pa, pb, &mua, &mub, 1e-6, 1e-6);
    if (crosses) {
        crossing = FennicPoint{pb[0], pb[1]};
    }
    return crosses;
}

// The pile rows acting on one cantilever, each with its upward reaction.
FennicCode fondPileRows(const mLineElement& element, const std::vector<mFilePile>& rows,
                        const std::vector<double>& reactions, mCantFondDiagrams& cant) {
    double theta = 0.0;
    FennicCode code = getAngleDirection(element.End - element.Start, theta);
    if (code != FENNIC_DONE) {
        return code;
    }
    for (std::size_t j = 0; j < rows.size() && j < reactions.size(); ++j) {
        const double pos = rows[j].getPos();
        FennicPoint3 pa{0.0, 0.0, 0.0}, pb{0.0, 0.0, 0.0};
        double mua = 0.0, mub = 0.0;
        if (!linelineIntersect(FennicPoint3{pos, -1000.0, 0.0}, FennicPoint3{pos, 1000.0, 0.0},
                               fondPoint3(element.Start), fondPoint3(element.End), pa, pb, &mua, &mub, 1e-6,
                               1e-6)) {
            continue;
        }
        FennicPoint X = FennicPoint{pb[0], pb[1]} - element.Start;
        code = getGlobalToLocal(theta, X);
        if (code != FENNIC_DONE) {
            return code;
        }
        FennicPoint F{0.0, reactions[j]};
        code = getGlobalToLocal(theta, F);
        if (code != FENNIC_DONE) {
            return code;
        }
        cant.PilePositions.push_back(X[0]);
        cant.PileActions.push_back(F);
    }
    return FENNIC_DONE;
}

FennicCode fondAddDistributed(mCantFondDiagrams& cant, const std::vector<FennicPoint>& loads) {
    if (cant.Abscissae.empty()) {
        return FENNIC_DONE;
    }
    mSollDiagrams scratch;
    const FennicCode code = getSollDistribLoad(cant.Abscissae, loads, scratch, 1.0);
    if (code != FENNIC_DONE) {
        return code;
    }
    return structure::addPartialDiagrams(cant.N, cant.V, cant.M, scratch, true);
}

// A concentrated force F (local frame) at abscissa a added to the element's diagrams.
FennicCode fondAddConcentrated(mCantFondDiagrams& cant, double a, const FennicPoint& F) {
    mSollDiagrams scratch;
    const FennicCode code = cantSollConcLoad(cant.Abscissae, a, F, scratch, 1.0);
    if (code != FENNIC_DONE) {
        return code;
    }
    return structure::addPartialDiagrams(cant.N, cant.V, cant.M, scratch, true);
}

FennicCode fondAddPiles(mCantFondDiagrams& cant) {
    if (cant.Abscissae.empty()) {
        return FENNIC_DONE;
    }
    const std::size_t rows = std::min(cant.PileActions.size(), cant.PilePositions.size());
    for (std::size_t j = 0; j < rows; ++j) {
        const FennicCode code = fondAddConcentrated(cant, cant.PilePositions[j], cant.PileActions[j]);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    return FENNIC_DONE;
}

} // namespace

FennicCode cantFondSoilLoad(double kv, const FennicData& data, mFondDiagrams& fond) {
    const mWallProperty& wall = data.Wall;
    const double L = wall.getL();
    if (wall.getLtip() > 1e-6) {
        const mLineElement* toe = fondElementOf(wall, beamToe);
        if (toe == nullptr) {
            return FENNIC_ERR_LINE_ELEMENT_MISSING;
        }
        double theta = 0.0;
        FennicCode code = getAngleDirection(toe->End - toe->Start, theta);
        if (code != FENNIC_DONE) {
            return code;
        }
        std::vector<double> q;
        code = fondStripLoads(0.0, +1, wall.getLtip(), {data.FillValley}, kv, data, q);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = getGlobSoilPush(L, fondPi / 2.0, q, fond.Tip.SoilLoads);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = getLocalSoilPush(*toe, fond.Tip.SoilLoads);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    if (wall.getLheel() > 1e-6) {
        const mLineElement* heel = fondElementOf(wall, beamHeel);
        if (heel == nullptr) {
            return FENNIC_ERR_LINE_ELEMENT_MISSING;
        }
        double theta = 0.0;
        FennicCode code = getAngleDirection(heel->End - heel->Start, theta);
        if (code != FENNIC_DONE) {
            return code;
        }
        std::vector<double> q;
        code = fondStripLoads(wall.Heel[0], -1, wall.getLheel(), data.Layers, kv, data, q);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = getGlobSoilPush(L, fondPi / 2.0, q, fond.Heel.SoilLoads);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = getLocalSoilPush(*heel, fond.Heel.SoilLoads);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    return FENNIC_DONE;
}

FennicCode foundationSlabOutline(const mWallProperty& wall, FennicPolyline& out) {
    const FennicPolyline& s = wall.StemOutline;
    if (s.size() < 4) {
        return FENNIC_ERR_STEM_OUTLINE;
    }
    const FennicPolyline ring{s[3],
                              s[2],
                              FennicPoint{-1000.0, 1000.0},
                              FennicPoint{-1000.0, -1000.0},
                              FennicPoint{1000.0, -1000.0},
                              FennicPoint{1000.0, 1000.0},
                              s[1],
                              s[0],
                              s[3]};
    FennicPolyline outline = wall.WallOutline;
    if (!outline.empty() && arma::norm(outline.front() - outline.back()) > 0.0) {
        outline.push_back(outline.front());
    }
    FennicPolygonList result;
    const FennicCode code = PolyIntersect(ring, {outline}, result, 1000000, 0);
    if (code != FENNIC_DONE || result.size() != 1) {
        return FENNIC_ERR_FOUNDATION_OUTLINE;
    }
    out = result.front();
    return FENNIC_DONE;
}

namespace {

// The slab, a region of the wall's unit weight (the same under water).
FennicCode fondSlabRegion(const mWallProperty& wall, mBoundLayProperty& slab) {
    FennicPolyline outline;
    const FennicCode code = foundationSlabOutline(wall, outline);
    if (code != FENNIC_DONE) {
        return code;
    }
    slab.reset();
    slab.Boundary = outline;
    slab.Polygons = {outline};
    slab.Soil.setGamma(wall.Material.getSweight());
    slab.Soil.setGammaSat(wall.Material.getSweight());
    return FENNIC_DONE;
}

// The vertical strip loads q (one per strip, downward positive) on a cantilever, turned into its
// element's frame and added, times the factor, to its diagrams.
FennicCode fondAddStripLoads(const FennicData& data, const mLineElement& element, const std::vector<double>& q,
                             double factor, mCantFondDiagrams& cant) {
    std::vector<FennicPoint> loads;
    FennicCode code = getGlobSoilPush(data.Wall.getL(), fondPi / 2.0, q, loads);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = getLocalSoilPush(element, loads);
    if (code != FENNIC_DONE) {
        return code;
    }
    cant.N.resize(cant.Abscissae.size(), 0.0);
    cant.V.resize(cant.Abscissae.size(), 0.0);
    cant.M.resize(cant.Abscissae.size(), 0.0);
    mSollDiagrams scratch;
    code = getSollDistribLoad(cant.Abscissae, loads, scratch, factor);
    if (code != FENNIC_DONE) {
        return code;
    }
    return structure::addPartialDiagrams(cant.N, cant.V, cant.M, scratch, true);
}

// The own weight of one cantilever: strips of the slab as for the soil, times (1 − kv) and the
// structural factor, added to its diagrams.
FennicCode fondSelfWeightOne(beamElements kind, double x0, int dir, double length, double kv, double factor,
                             const mBoundLayProperty& slab, const FennicData& data, mCantFondDiagrams& cant) {
    if (cant.Abscissae.empty() || !(length > 1e-6)) {
        return FENNIC_DONE;
    }
    const mLineElement* element = fondElementOf(data.Wall, kind);
    if (element == nullptr) {
        return FENNIC_ERR_LINE_ELEMENT_MISSING;
    }
    std::vector<double> q;
    FennicCode code = fondStripLoads(x0, dir, length, {slab}, kv, data, q, -1000.0);
    if (code != FENNIC_DONE) {
        return code;
    }
    return fondAddStripLoads(data, *element, q, factor, cant);
}

} // namespace

FennicCode cantFondSelfWeight(double kv, const FennicData& data, const mCombFramework& comb,
                              mFondDiagrams& fond) {
    const mWallProperty& wall = data.Wall;
    if (!(wall.getLtip() > 1e-6) && !(wall.getLheel() > 1e-6)) {
        return FENNIC_DONE;
    }
    mBoundLayProperty slab;
    FennicCode code = fondSlabRegion(wall, slab);
    if (code != FENNIC_DONE) {
        return code;
    }
    const double factor = comb.CoeffStructural.getUnFav();
    code = fondSelfWeightOne(beamToe, 0.0, +1, wall.getLtip(), kv, factor, slab, data, fond.Tip);
    if (code != FENNIC_DONE) {
        return code;
    }
    return fondSelfWeightOne(beamHeel, wall.Heel[0], -1, wall.getLheel(), kv, factor, slab, data, fond.Heel);
}

namespace {

// The downward load of the surcharges of one condition on the ground band x0 ≤ x ≤ x1 (per metre
// of wall): a uniform surcharge covers the backfill from the profile origin on, a strip load its
// own extent, with its intensity linear from Q0 at X to Q1 at X + Ext.
double fondSurchargeOnBand(double x0, double x1, double origin, const mLoadCondition& cond) {
    double load = 0.0;
    for (const uLoadProperty& u : cond.UniformLoads) {
        const double a = std::max(x0, origin);
        if (x1 > a) {
            load += u.getQ() * (x1 - a);
        }
    }
    for (const nLoadProperty& n : cond.StripLoads) {
        const double s = n.getX();
        const double e = s + n.getExt();
        const double a = std::max(x0, s);
        const double b = std::min(x1, e);
        if (!(b > a) || !(n.getExt() > 0.0)) {
            continue;
        }
        const auto q = [&](double x) { return n.getQ0() + (n.getQ1() - n.getQ0()) * (x - s) / n.getExt(); };
        load += (q(a) + q(b)) / 2.0 * (b - a);
    }
    return load;
}

// The line and point loads standing over the heel (heelSurchargeLoads): each a downward force at
// its abscissa on the heel's top face, Qy·L or Fy, times (1 − kv) for a condition with inertial
// effects and its condition's UnFav (Fav for an upward load), as the surcharges spread over it.
FennicCode fondHeelConcentrated(double kv, const FennicData& data, const mCombFramework& comb,
                                const mLineElement& heel, mCantFondDiagrams& cant) {
    std::vector<HeelSurchargeLoad> loads;
    heelSurchargeLoads(data, comb, loads);
    if (std::none_of(loads.begin(), loads.end(), [](const HeelSurchargeLoad& l) { return l.Concentrated; })) {
        return FENNIC_DONE;
    }
    const double dx = heel.Start[0] - heel.End[0];
    const double length = arma::norm(heel.End - heel.Start);
    double theta = 0.0;
    FennicCode code = getAngleDirection(heel.End - heel.Start, theta);
    if (code != FENNIC_DONE) {
        return code;
    }
    for (const HeelSurchargeLoad& load : loads) {
        if (!load.Concentrated || !(std::abs(dx) > 1e-9)) {
            continue;
        }
        const mLoadCondition& cond = comb.Conditions[load.Condition];
        const double g = 1.0 - (cond.getInertialeffects() ? kv : 0.0);
        const mLoadConditionCoeff& f = cond.Coefficients;
        const double W = g * load.Weight * (load.Weight > 0.0 ? f.getUnFav() : f.getFav());
        // Its abscissa on the element, from the free end, by its plan position along the heel.
        double a = std::clamp((heel.Start[0] - load.X) / dx, 0.0, 1.0) * length;
        // A load on the stem face acts on the root station, whatever the stations' rounding.
        if (!cant.Abscissae.empty() && a > cant.Abscissae.back() - 1e-9) {
            a = cant.Abscissae.back();
        }
        FennicPoint F{0.0, -W};
        code = getGlobalToLocal(theta, F);
        if (code != FENNIC_DONE) {
            return code;
        }
        cant.N.resize(cant.Abscissae.size(), 0.0);
        cant.V.resize(cant.Abscissae.size(), 0.0);
        cant.M.resize(cant.Abscissae.size(), 0.0);
        code = fondAddConcentrated(cant, a, F);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    return FENNIC_DONE;
}

} // namespace

FennicCode cantFondSurcharge(double kv, const FennicData& data, const mCombFramework& comb,
                             mFondDiagrams& fond) {
    const mWallProperty& wall = data.Wall;
    mCantFondDiagrams& cant = fond.Heel;
    if (cant.Abscissae.empty() || !(wall.getLheel() > 1e-6)) {
        return FENNIC_DONE;
    }
    const mLineElement* heel = fondElementOf(wall, beamHeel);
    if (heel == nullptr) {
        return FENNIC_ERR_LINE_ELEMENT_MISSING;
    }
    // The same strips as the soil over the heel (fondStripLoads): from the heel's end towards the
    // stem, h wide, the two end strips half as wide; each strip's load spread over its width.
    const double h = wall.getLheel() / 100.0;
    std::vector<double> q;
    double x = wall.Heel[0];
    bool loaded = false;
    for (int k = 0; k <= 100; ++k) {
        const double w = (k == 0 || k == 100) ? h / 2.0 : h;
        double sum = 0.0;
        for (const mLoadCondition& cond : comb.Conditions) {
            const double g = 1.0 - (cond.getInertialeffects() ? kv : 0.0);
            const double load = g * fondSurchargeOnBand(x - w, x, data.ProfileOrigin[0], cond);
            // Downward (positive) with UnFav, as every downward load on the cantilevers.
            const mLoadConditionCoeff& f = cond.Coefficients;
            sum += load * (load > 0.0 ? f.getUnFav() : f.getFav());
        }
        loaded = loaded || sum != 0.0;
        q.push_back(sum / w);
        x -= w;
    }
    if (loaded) {
        const FennicCode code = fondAddStripLoads(data, *heel, q, 1.0, cant);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    return fondHeelConcentrated(kv, data, comb, *heel, cant);
}

FennicCode getSollFond(int s, const FennicData& data, const mCombFramework& comb, mFondDiagrams& fond) {
    const double kv = seismicKv(s, comb);
    const double kh = seismicKh(comb);
    // Each cantilever's soil weighs with the factor it has in the foundation resultant, from which
    // the base pressure or the pile reactions under it come, so that load and reaction balance:
    // the unfavourable one, the factor of a downward soil weight there. With the favourable one
    // a share of the reaction had no load to balance (the heel's moment came out too small), and
    // the fill on the toe, which the resultant of the checks leaves out, took its weight off the
    // toe without the pressure it causes under it (fondToeFillIntoResultant).
    const double soilFactor = comb.CoeffGeotechnical.getUnFav();
    const FennicCode code = fondSollOne(beamToe, kv, kh, soilFactor, data, comb, fond.Tip);
    if (code != FENNIC_DONE) {
        return code;
    }
    return fondSollOne(beamHeel, kv, kh, soilFactor, data, comb, fond.Heel);
}

FennicCode cantFondSoilPress(const FennicData& data, mFondDiagrams& fond) {
    const mWallProperty& wall = data.Wall;
    if (wall.StemOutline.empty()) {
        return FENNIC_ERR_STEM_OUTLINE;
    }
    const double B = arma::norm(wall.Heel);
    const double L = wall.getL();
    const double a = fondPi / 2.0 - wall.getGamma();
    const mPressFond& press = fond.PressFond;

    const mLineElement* toe = fondElementOf(wall, beamToe);
    if (toe == nullptr) {
        return FENNIC_ERR_LINE_ELEMENT_MISSING;
    }
    if (arma::norm(toe->End - toe->Start) > 1e-6) {
        double theta = 0.0;
        FennicCode code = getAngleDirection(toe->End - toe->Start, theta);
        if (code != FENNIC_DONE) {
            return code;
        }
        FennicPoint I{0.0, 0.0};
        if (fondBaseCrossing(wall.StemOutline.back(), wall.Heel, I)) {
            const double l = arma::norm(I);
            std::vector<double> p;
            double x = 0.0;
            for (int k = 0; k <= 100; ++k) {
                p.push_back(fondPressureAt(x, B, press));
                x += l / 100.0;
            }
            code = getGlobSoilPush(L, a, p, fond.Tip.SoilPress);
            if (code != FENNIC_DONE) {
                return code;
            }
            code = getLocalSoilPush(*toe, fond.Tip.SoilPress);
            if (code != FENNIC_DONE) {
                return code;
            }
        }
    }

    const mLineElement* heel = fondElementOf(wall, beamHeel);
    if (heel == nullptr) {
        return FENNIC_ERR_LINE_ELEMENT_MISSING;
    }
    if (arma::norm(heel->End - heel->Start) <= 1e-6) {
        return FENNIC_DONE;
    }
    double theta = 0.0;
    FennicCode code = getAngleDirection(heel->End - heel->Start, theta);
    if (code != FENNIC_DONE) {
        return code;
    }
    FennicPoint I{0.0, 0.0};
    if (!fondBaseCrossing(wall.StemOutline.front(), wall.Heel, I)) {
        return FENNIC_DONE;
    }
    const double step = arma::norm(wall.Heel - I) / 100.0;
    std::vector<double> p;
    double x = arma::norm(I);
    for (int k = 0; k <= 100; ++k) {
        p.insert(p.begin(), fondPressureAt(x, B, press));
        x += step;
    }
    code = getGlobSoilPush(L, a, p, fond.Heel.SoilPress);
    if (code != FENNIC_DONE) {
        return code;
    }
    return getLocalSoilPush(*heel, fond.Heel.SoilPress);
}

FennicCode getSollSoilPress(mFondDiagrams& fond) {
    const FennicCode code = fondAddDistributed(fond.Tip, fond.Tip.SoilPress);
    if (code != FENNIC_DONE) {
        return code;
    }
    return fondAddDistributed(fond.Heel, fond.Heel.SoilPress);
}

FennicCode cantFondPileActions(const FennicData& data, mFondDiagrams& fond) {
    const mWallProperty& wall = data.Wall;
    const double N = -fond.Actions.Resultant[1];
    const double M = fond.Actions.getM();
    const std::vector<mFilePile>& rows = wall.Pile.Rows;
    // M is taken about the base midpoint Heel/2; the rows turn about their own centroid.
    std::vector<double> arms, reactions;
    pileRowReactions(rows, wall.Heel[0] / 2.0, N, M, arms, reactions);
    if (wall.getLtip() > 1e-6) {
        const mLineElement* toe = fondElementOf(wall, beamToe);
        if (toe == nullptr) {
            return FENNIC_ERR_LINE_ELEMENT_MISSING;
        }
        const FennicCode code = fondPileRows(*toe, rows, reactions, fond.Tip);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    if (wall.getLheel() > 1e-6) {
        const mLineElement* heel = fondElementOf(wall, beamHeel);
        if (heel == nullptr) {
            return FENNIC_ERR_LINE_ELEMENT_MISSING;
        }
        const FennicCode code = fondPileRows(*heel, rows, reactions, fond.Heel);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    return FENNIC_DONE;
}

FennicCode getSollPile(mFondDiagrams& fond) {
    const FennicCode code = fondAddPiles(fond.Tip);
    if (code != FENNIC_DONE) {
        return code;
    }
    return fondAddPiles(fond.Heel);
}

namespace {

// The fill resting on the toe (the pieces of FillValley over 0 ≤ x ≤ Ltip, the band of the toe's
// soil strips), added to the foundation resultant as actionsFondGet adds each soil weight: the
// force (−kh·W, (kv − 1)·W) with W = L·Area·γ (γsat under water), each component with UnFav when
// negative, else Fav, and its moment about the base midpoint with UnFav when it turns the wall
// forward, else Fav. The resultant of the checks leaves the fill out; the slab's reaction has to
// hold it, since the slab carries it.
FennicCode fondToeFillIntoResultant(int s, const FennicData& data, const mCombFramework& comb,
                                    mResultsComm& actions) {
    const mWallProperty& wall = data.Wall;
    const double l = wall.getLtip();
    if (!(l > 1e-6) || data.FillValley.Polygons.empty()) {
        return FENNIC_DONE;
    }
    const FennicPolyline band{FennicPoint{0.0, 0.0}, FennicPoint{l, 0.0}, FennicPoint{l, 1000.0},
                              FennicPoint{0.0, 1000.0}, FennicPoint{0.0, 0.0}};
    FennicPolygonList pieces;
    FennicCode code = PolyIntersect(band, data.FillValley.Polygons, pieces, 1000000, 0);
    if (code != FENNIC_DONE) {
        return code;
    }
    const std::vector<mBoundLayProperty> regions{data.FillValley};
    std::vector<mClippedLay> clipped;
    code = BLayReorder(regions, pieces, clipped);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = markWaterLay(data.getZFalda(), data.ProfileOrigin, clipped);
    if (code != FENNIC_DONE) {
        return code;
    }
    const double kv = seismicKv(s, comb);
    const double kh = seismicKh(comb);
    const mLoadConditionCoeff& f = comb.CoeffGeotechnical;
    const FennicPoint centre = wall.Heel / 2.0;
    FennicPoint resultant = actions.Resultant;
    double M = actions.getM();
    for (const mClippedLay& piece : clipped) {
        const mSoilProperty& soil = data.FillValley.Soil;
        const double gamma = piece.IsUnderWater ? soil.getGammaSat() : soil.getGamma();
        const double W = wall.getL() * piece.Area * gamma;
        const FennicPoint F{-kh * W, (kv - 1.0) * W};
        for (int i = 0; i < 2; ++i) {
            resultant[i] += F[i] * (F[i] < 0.0 ? f.getUnFav() : f.getFav());
        }
        const double m = getM(F, piece.Centroid - centre);
        M += m * (m > 0.0 ? f.getUnFav() : f.getFav());
    }
    actions.Resultant = resultant;
    actions.setM(M);
    return FENNIC_DONE;
}

} // namespace

FennicCode fondSollDiagGet(int s, const FennicData& data, const mCombFramework& comb, mFondDiagrams& fond) {
    const mWallProperty& wall = data.Wall;
    const double B = arma::norm(wall.Heel);
    const double kv = seismicKv(s, comb);
    mDataCalc calc;
    calc.Profile = data.Profile;
    calc.Heel = wall.Heel;
    const int key = dfround(calc.Heel[0], 100.0) > dfround(data.ProfileOrigin[0], 100.0) ? 1 : 2;
    std::vector<mSoilLayProperty> layers;
    FennicCode code = pushSectionGet(key, data, comb, calc, layers);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = actionsGet(s, cond_ka(comb.getTypeComb() == 1, data.Options.getRigidwall()), data, calc, layers,
                      comb, fond.Actions);
    if (code != FENNIC_DONE) {
        return code;
    }
    if (key == 2) {
        code = soilLaySubtr(data, calc, kv, fond.Actions);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    code = actionsFondGet(s, data, comb, fond.Actions);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = fondToeFillIntoResultant(s, data, comb, fond.Actions);
    if (code != FENNIC_DONE) {
        return code;
    }
    const mLineElement* toe = fondElementOf(wall, beamToe);
    const mLineElement* heel = fondElementOf(wall, beamHeel);
    if (toe == nullptr || heel == nullptr) {
        return FENNIC_ERR_LINE_ELEMENT_MISSING;
    }
    if (wall.getLtip() > 1e-6) {
        fondStations(*toe, fond.Tip.Abscissae);
    }
    if (wall.getLheel() > 1e-6) {
        fondStations(*heel, fond.Heel.Abscissae);
    }
    fond.Tip.StartPoint = toe->Start;
    fond.Tip.EndPoint = toe->End;
    fond.Heel.StartPoint = heel->Start;
    fond.Heel.EndPoint = heel->End;

    code = cantFondSoilLoad(kv, data, fond);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = getSollFond(s, data, comb, fond);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = cantFondSelfWeight(kv, data, comb, fond);
    if (code != FENNIC_DONE) {
        return code;
    }
    // The surcharges standing over the heel load its top face; the foundation resultant keeps
    // only their thrust, as the bearing and sliding checks take it.
    code = cantFondSurcharge(kv, data, comb, fond);
    if (code != FENNIC_DONE) {
        return code;
    }
    if (wall.Pile.getHASpile()) {
        code = cantFondPileActions(data, fond);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = getSollPile(fond);
    } else {
        FennicPoint R = fond.Actions.Resultant;
        code = getGlobalToLocal(-wall.getGamma(), R);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = pressFondGet(B, wall.getL(), wall.getGamma(), R[1], fond.Actions.getM(), fond.PressFond);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = cantFondSoilPress(data, fond);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = getSollSoilPress(fond);
    }
    if (code != FENNIC_DONE) {
        return code;
    }
    fond.setIsExecute(true);
    return FENNIC_DONE;
}

} // namespace fennic
