/*
 * Builds the N, V and M diagrams of the stem for one combination. stemSollDiagGet computes the
 * soil, water and surcharge actions into stem.Actions and then calls cantStemSollGet, which turns
 * them into values at stations along the stem. Own weight, thrusts and wall loads are all summed
 * into the same three lists through addPartialDiagrams. The actions have to be complete first,
 * because the stations themselves come from Actions.Depths. The first failing step returns its
 * code and leaves the sums made so far in `stem`.
 */
#include "engine/cantilever/structure/StemActions.h"

#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/geotechnics/EarthPressure.h"
#include "engine/cantilever/geotechnics/FoundationActions.h"
#include "engine/cantilever/geotechnics/ThrustSection.h"
#include "engine/cantilever/structure/BeamDiagrams.h"
#include "engine/cantilever/structure/DiagramAddition.h"

#include <cmath>

namespace fennic {

namespace {

// The stem element: the last one stored under beamStem.
const mLineElement* stemElementOf(const mWallProperty& wall) {
    const auto it = wall.LineElements.find(beamStem);
    if (it == wall.LineElements.end() || it->second.empty()) {
        return nullptr;
    }
    // The pointer refers to the wall's own list, so it holds only as long as that list is not
    // changed.
    return &it->second.back();
}

// The force vectors of a thrust's layers (length k), appended in layer order.
FennicCode stemThrustVectors(const std::vector<pushResultsLay>& layers, double k,
                             std::vector<FennicPoint>& out) {
    for (const pushResultsLay& lay : layers) {
        // All pressures of a layer share one direction, that of the layer's resultant.
        const FennicCode code = getGlobSoilPush(k, thrustDirection(lay.Resultant), lay.Pressures, out);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    return FENNIC_DONE;
}

// One thrust on the stem: its diagrams with the factor, added tolerantly or strictly.
FennicCode stemAddThrust(const mLineElement& element, const std::vector<pushResultsLay>& layers, double k,
                         double factor, bool tolerant, mCantStemDiagrams& stem) {
    // Layers become force vectors, the vectors become diagrams at the stem's stations, and these
    // are added to the running sums. The stations must therefore be set before the first call.
    std::vector<FennicPoint> vectors;
    FennicCode code = stemThrustVectors(layers, k, vectors);
    if (code != FENNIC_DONE) {
        return code;
    }
    mSollDiagrams scratch;
    code = getSollPushLoad(element, vectors, factor, stem.Abscissae, scratch);
    if (code != FENNIC_DONE) {
        return code;
    }
    return structure::addPartialDiagrams(stem.N, stem.V, stem.M, scratch, tolerant);
}

// The stem's own weight above each station, with its seismic inertia.
FennicCode stemOwnWeight(const FennicData& data, const mLineElement& element, double theta, double kv,
                         double kh, double gammaG1, const std::vector<double>& stations,
                         mSollDiagrams& scratch) {
    const mWallProperty& wall = data.Wall;
    const double L = wall.getL();
    FennicPolyline outline = wall.StemOutline;
    // The clipping works on a closed outline. front() needs at least one point, which
    // cantStemSollGet ensures before it calls.
    outline.push_back(outline.front());
    const FennicPolygonList subjects{outline};
    const FennicPoint& P1 = element.Start;
    for (const double x : stations) {
        FennicPoint S{x, 0.0};
        FennicCode code = getLocalToGlobal(theta, S);
        if (code != FENNIC_DONE) {
            return code;
        }
        S += P1;
        // A closed rectangle from the level of the element's start down to the station, wide
        // enough that only the two levels cut the outline.
        const FennicPolyline band{FennicPoint{-1000.0, P1[1]}, FennicPoint{-1000.0, S[1]},
                                  FennicPoint{1000.0, S[1]}, FennicPoint{1000.0, P1[1]},
                                  FennicPoint{-1000.0, P1[1]}};
        FennicPolygonList result;
        code = PolyIntersect(band, subjects, result, 1000000, 0);
        if (code != FENNIC_DONE) {
            return code;
        }
        double A = 0.0;
        FennicPoint G{0.0, 0.0};
        // Without exactly one polygon the area stays 0, so force and moment vanish whatever G
        // holds.
        if (result.size() == 1) {
            A = polyArea(result.front()) * L;
            polyBaricenter(result.front(), G);
        }
        const double W = wall.Material.getSweight() * A;
        // Weight acts downwards, relieved by kv, and the inertia acts towards -x: W = 100, gammaG1
        // = 1.3, kh = 0.1 and kv = 0.05 give F = (-13, -123.5).
        const FennicPoint F{gammaG1 * W * -kh, gammaG1 * W * (kv - 1.0)};
        // Lever arm from the station to the centroid of the part above. A downward force of 100
        // acting 0.2 m to the +x side gives a moment of +20.
        const FennicPoint D = G - S;
        const double moment = F[0] * D[1] - F[1] * D[0];
        FennicPoint f = F;
        code = getGlobalToLocal(theta, f);
        if (code != FENNIC_DONE) {
            return code;
        }
        // The sign is turned because N is positive in tension, while a force along the local axis,
        // away from the free end, compresses the stem.
        scratch.N.push_back(-f[0]);
        scratch.V.push_back(f[1]);
        scratch.M.push_back(moment);
    }
    return FENNIC_DONE;
}

} // namespace

// The angle lies between -π/2 and π/2 and ignores the sense of the vector: (100, 50) and (-100,
// -50) both give 0.464 rad. A resultant shorter than 0.001 gives 0, which avoids 0/0.
double thrustDirection(const FennicPoint& R) {
    if (std::hypot(R[0], R[1]) < 0.001) {
        return 0.0;
    }
    return std::atan(R[1] / R[0]);
}

// Finds the soil layers at the stem, computes the actions from them and then the diagrams. The end
// points and IsExecute are set only when every step has succeeded.
FennicCode stemSollDiagGet(int s, const FennicData& data, const mCombFramework& comb,
                           mCantStemDiagrams& stem) {
    if (data.Wall.StemOutline.empty()) {
        return FENNIC_ERR_STEM_OUTLINE;
    }
    const double kv = seismicKv(s, comb);
    mDataCalc calc;
    calc.Profile = data.Profile;
    calc.Heel = data.Wall.StemOutline.front();
    // Key 1 applies when the first outline corner lies beyond the profile's origin in x; equal
    // rounded values give 2, which also brings in the soilLaySubtr step below.
    const int key = dfround(calc.Heel[0], 100.0) > dfround(data.ProfileOrigin[0], 100.0) ? 1 : 2;
    std::vector<mSoilLayProperty> layers;
    FennicCode code = pushSectionGet(key, data, comb, calc, layers);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = actionsGet(s, cond_ka(comb.getTypeComb() == 1, data.Options.getRigidwall()), data, calc, layers,
                      comb, stem.Actions);
    if (code != FENNIC_DONE) {
        return code;
    }
    // This step works on the computed actions, so it belongs after actionsGet and before
    // cantStemSollGet reads them.
    if (key == 2) {
        code = soilLaySubtr(data, calc, kv, stem.Actions);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    code = cantStemSollGet(s, data, comb, stem);
    if (code != FENNIC_DONE) {
        return code;
    }
    const mLineElement* element = stemElementOf(data.Wall);
    if (element == nullptr) {
        return FENNIC_ERR_LINE_ELEMENT_MISSING;
    }
    stem.StartPoint = element->Start;
    stem.EndPoint = element->End;
    stem.setIsExecute(true);
    return FENNIC_DONE;
}

FennicCode cantStemSollGet(int s, const FennicData& data, const mCombFramework& comb,
                           mCantStemDiagrams& stem) {
    const double kv = seismicKv(s, comb);
    const double kh = seismicKh(comb);
    const mLineElement* found = stemElementOf(data.Wall);
    if (found == nullptr) {
        return FENNIC_ERR_LINE_ELEMENT_MISSING;
    }
    const mLineElement element = *found;
    if (data.Wall.StemOutline.empty()) {
        return FENNIC_ERR_STEM_OUTLINE;
    }
    double theta = 0.0;
    FennicCode code = getAngleDirection(element.End - element.Start, theta);
    if (code != FENNIC_DONE) {
        return code;
    }
    // The depths of the actions become abscissas along the element, and each contribution below is
    // evaluated at these same stations.
    code = getLocalAbscissaDiag(element.Start, element.End, stem.Actions.Depths, stem.Abscissae);
    if (code != FENNIC_DONE) {
        return code;
    }
    const std::size_t n = stem.Abscissae.size();
    // resize only fills new places with zeros and keeps existing values, so the lists should come
    // in empty; otherwise the contributions add to the former sums.
    stem.N.resize(n, 0.0);
    stem.M.resize(n, 0.0);
    stem.V.resize(n, 0.0);

    const double L = data.Wall.getL();
    const double gammaG1 = comb.CoeffStructural.getUnFav();
    const double gammaG2 = comb.CoeffGeotechnical.getUnFav();
    // Soil thrust takes the geotechnical coefficient, while water takes the structural one, and
    // only if the option asks for it; otherwise it enters unfactored.
    const double gammaW = data.Options.getAmplifypushwater() ? gammaG1 : 1.0;
    const mResultsComm& actions = stem.Actions;

    // 1. Own weight.
    mSollDiagrams scratch;
    code = stemOwnWeight(data, element, theta, kv, kh, gammaG1, stem.Abscissae, scratch);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = structure::addPartialDiagrams(stem.N, stem.V, stem.M, scratch, true);
    if (code != FENNIC_DONE) {
        return code;
    }
    // 2 to 4. Soil, hydrostatic and hydrodynamic water thrusts.
    code = stemAddThrust(element, actions.SoilPush.Layers, L, gammaG2, true, stem);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = stemAddThrust(element, actions.WaterPush.Layers, L, gammaW, true, stem);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = stemAddThrust(element, actions.SeismWaterPush.Layers, L, gammaW, true, stem);
    if (code != FENNIC_DONE) {
        return code;
    }
    // 5. Surcharge thrusts of every condition: every diagram must give one value per station.
    for (const mResultsCond& cond : actions.CondResults) {
        const int id = cond.getCondID();
        // The sign is tested first, because a negative id cast to size_t would become a huge
        // index.
        if (id < 0 || static_cast<std::size_t>(id) >= comb.Conditions.size()) {
            return FENNIC_ERR_STEM_ACTIONS;
        }
        const double gammaC = comb.Conditions[static_cast<std::size_t>(id)].Coefficients.getUnFav();
        for (const std::vector<pushResults>* list :
             {&cond.UniformResults, &cond.StripResults, &cond.LineResults}) {
            for (const pushResults& push : *list) {
                code = stemAddThrust(element, push.Layers, L, gammaC, false, stem);
                if (code != FENNIC_DONE) {
                    return code;
                }
            }
        }
        for (const pLoadResults& point : cond.PointResults) {
            // Each column of the matrix acts on an equal share of the wall length, so the shares
            // add up to L: L = 1 and k = 4 give 0.25 each. With k = 0 the loop does not run, and
            // nothing is divided by zero.
            const std::size_t k = point.SubLoadMatrix.n_cols;
            for (std::size_t j = 0; j < k; ++j) {
                if (j >= point.SubLoadLays.size()) {
                    return FENNIC_ERR_STEM_ACTIONS;
                }
                code = stemAddThrust(element, point.SubLoadLays[j], L / static_cast<double>(k), gammaC, false,
                                     stem);
                if (code != FENNIC_DONE) {
                    return code;
                }
            }
        }
    }
    // 6. Loads on the stem.
    scratch.reset();
    code = getSollWallLoad(beamStem, element, L, kv, kh, comb.Conditions, stem.Abscissae, scratch);
    if (code != FENNIC_DONE) {
        return code;
    }
    return structure::addPartialDiagrams(stem.N, stem.V, stem.M, scratch, true);
}

} // namespace fennic
