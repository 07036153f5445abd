/*
 * Checks crack widths and service stresses of the wall's stem and foundation for one combination.
 * Each check walks an element in stations, interpolates the actions there from the diagrams
 * already stored in the results, cuts the concrete outline for the depth, sets up the bars and
 * calls the section routines. The smallest safety factor of the walk decides the verdict, and the
 * sections are appended to the result record. The two phase routines at the end run the stem
 * first, then the foundation, stop at the first failure and merge both verdicts.
 */
#include "engine/cantilever/service/ServiceChecks.h"

#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/common/SolverProgress.h"
#include "engine/cantilever/service/CrackLimits.h"
#include "engine/cantilever/service/ServiceSection.h"

#include <cmath>
#include <utility>
#include <vector>

namespace fennic {

namespace {

const double servicePi = std::acos(-1.0);

// ---- Elements, outlines and cuts --------------------------------------------------------------

// The last element stored under the key, its direction angle and its length.
struct ServiceElement {
    // Start of the element and origin of its local abscissas; serviceCutDepth adds the turned
    // local point to it.
    FennicPoint p1;
    double theta = 0.0;
    double length = 0.0;
};

// Looks the key up with find because the wall is const and a missing key has to become an error.
// An empty list counts as missing too, which keeps back() below valid.
FennicCode serviceElement(const mWallProperty& wall, beamElements key, ServiceElement& out) {
    const auto found = wall.LineElements.find(key);
    if (found == wall.LineElements.end() || found->second.empty()) {
        return FENNIC_ERR_LINE_ELEMENT_MISSING;
    }
    const mLineElement& e = found->second.back();
    const FennicCode code = getAngleDirection(e.End - e.Start, out.theta);
    if (code != FENNIC_DONE) {
        return code;
    }
    out.p1 = e.Start;
    out.length = arma::norm(e.End - e.Start);
    return FENNIC_DONE;
}

// The stem outline with its two base corners moved 2 m further down their faces, closed: the
// horizontal cuts near the base then meet both faces.
FennicCode serviceStemOutline(const mWallProperty& wall, FennicPolyline& out) {
    const FennicPolyline& s = wall.StemOutline;
    if (s.empty()) {
        return FENNIC_ERR_STEM_OUTLINE;
    }
    if (s.size() < 4) {
        return FENNIC_ERR_STEM_OUTLINE;
    }
    out = s;
    // The difference points from the upper end of the face to its base corner, so adding it
    // lengthens the face downwards. With s[0] = (0, 0) and s[1] = (0, 3), d0 is (0, -3) and the
    // corner moves to (0, -2).
    const FennicPoint d0 = s[0] - s[1];
    const FennicPoint d3 = s[3] - s[2];
    // A face of zero length has no direction; its corner stays where it is, which avoids a
    // division by zero.
    if (arma::norm(d0) > 0.0) {
        out[0] = s[0] + 2.0 * d0 / arma::norm(d0);
    }
    if (arma::norm(d3) > 0.0) {
        out[3] = s[3] + 2.0 * d3 / arma::norm(d3);
    }
    // Closing comes after the moves, so the last point repeats the moved corner and not the
    // original one.
    out.push_back(out[0]);
    return FENNIC_DONE;
}

// The foundation: the wall outline less the stem, through a large ring notched around the stem.
FennicCode serviceFoundationOutline(const mWallProperty& wall, FennicPolyline& out) {
    const FennicPolyline& s = wall.StemOutline;
    if (s.size() < 4) {
        return FENNIC_ERR_STEM_OUTLINE;
    }
    const std::size_t n = s.size();
    // The order of the points makes the notch: up one face of the stem, round the large square,
    // then down the other face and back to the start. Changing the order would make the ring cross
    // itself.
    const FennicPolyline ring = {s[n - 1],
                                 s[n - 2],
                                 FennicPoint{-1000.0, 1000.0},
                                 FennicPoint{-1000.0, -1000.0},
                                 FennicPoint{1000.0, -1000.0},
                                 FennicPoint{1000.0, 1000.0},
                                 s[1],
                                 s[0],
                                 s[n - 1]};
    FennicPolygonList pieces;
    const FennicCode code = PolyIntersect(ring, FennicPolygonList{wall.WallOutline}, pieces, 1000000, 0);
    if (code != FENNIC_DONE) {
        return code;
    }
    // The depth cuts work on one closed outline, so no piece at all or several pieces are refused
    // here.
    if (pieces.size() != 1) {
        return FENNIC_ERR_FOUNDATION_OUTLINE;
    }
    out = pieces.front();
    return FENNIC_DONE;
}

// The depth (mm) of the section at abscissa xCut along the element: the outline cut by the
// horizontal (stem) or vertical (foundation) line through the element's point there.
FennicCode serviceCutDepth(const ServiceElement& e, const FennicPolyline& outline, double xCut, bool horizontal,
                           double& depth) {
    FennicPoint local{xCut, 0.0};
    const FennicCode code = getLocalToGlobal(e.theta, local);
    if (code != FENNIC_DONE) {
        return code;
    }
    const FennicPoint p = e.p1 + local;
    const FennicPoint a = horizontal ? FennicPoint{-1000.0, p[1]} : FennicPoint{p[0], -1000.0};
    const FennicPoint b = horizontal ? FennicPoint{1000.0, p[1]} : FennicPoint{p[0], 1000.0};
    double mua = 0.0;
    double mub = 0.0;
    FennicPolyline cuts;
    // Exactly two crossings mark one stretch of concrete. One crossing, or more than two, gives no
    // single depth and ends in an error.
    if (!linepolyIntersect(a, b, &mua, &mub, 1e-6, 1e-6, outline, cuts) || cuts.size() != 2) {
        return FENNIC_ERR_RC_SECTION;
    }
    // Outlines are in metres and section geometry in millimetres: crossings at x = 0 and x = 0.4
    // give 400.
    depth = arma::norm(cuts[1] - cuts[0]) * 1000.0;
    return FENNIC_DONE;
}

// ---- Sections along an element ----------------------------------------------------------------

// One section of the walk: abscissa, the abscissa of its cut, and the interpolated actions (daN,
// daN·m).
struct ServiceStation {
    double x = 0.0;
    double cut = 0.0;
    double n = 0.0;
    double m = 0.0;
};

// Sections at x = 0, step, … (step = last abscissa / 10) while an interval of the diagram can hold
// x; cut 0.0001 inside the element at both ends. Fewer than two abscissas give none.
std::vector<ServiceStation> serviceStations(const std::vector<double>& abscissae, const std::vector<double>& n,
                                            const std::vector<double>& m) {
    std::vector<ServiceStation> out;
    // N and M may be longer than the abscissas but not shorter, because they are read with the
    // same indices.
    if (abscissae.size() < 2 || n.size() < abscissae.size() || m.size() < abscissae.size()) {
        return out;
    }
    const double step = abscissae.back() / 10.0;
    // Written as a negation so that a NaN step is turned away along with zero and negative ones.
    if (!(step > 0.0)) {
        return out;
    }
    for (int k = 0; k <= 10; ++k) {
        const double x = k * step;
        std::size_t i = 0;
        // Finds the first interval whose end reaches x. The tolerance matters at the last station,
        // where ten times the step can come out a hair above the last abscissa and would otherwise
        // find no interval. A station on an inner diagram point uses the interval before it.
        while (i + 1 < abscissae.size() && abscissae[i + 1] < x - 1e-6) {
            ++i;
        }
        if (i + 1 >= abscissae.size()) {
            break;
        }
        ServiceStation s;
        s.x = x;
        // Moves only the place of the concrete cut; x and the actions stay at the nominal station.
        // With a step of 0.3 the second station has x = 0.3 and its cut at 0.2999, so a change of
        // outline exactly there is seen from the side already walked.
        s.cut = k == 0 ? x + 0.0001 : x - 0.0001;
        const double x0 = abscissae[i], x1 = abscissae[i + 1];
        // Two equal abscissas give no interval to interpolate over, so the value of the second one
        // is taken. Since the search stops at the first abscissa that reaches x, this happens only
        // for a pair at the very start of the diagram.
        if (x1 != x0) {
            s.n = interpola(x0, x1, n[i], n[i + 1], x);
            s.m = interpola(x0, x1, m[i], m[i + 1], x);
        } else {
            s.n = n[i + 1];
            s.m = m[i + 1];
        }
        out.push_back(s);
    }
    return out;
}

// The product is floating point from its first factor on, so the division by 4 loses nothing: five
// bars of 16 mm give about 1005 mm².
double serviceBarArea(int count, int diameter) {
    return count * servicePi * diameter * diameter / 4.0;
}

// Σ nᵢΦᵢ² / Σ nᵢΦᵢ as a whole-number division.
double serviceEquivalentDiameter(const std::vector<std::pair<int, int>>& groups) {
    long numerator = 0;
    long denominator = 0;
    for (const auto& [count, diameter] : groups) {
        numerator += static_cast<long>(count) * diameter * diameter;
        denominator += static_cast<long>(count) * diameter;
    }
    return denominator > 0 ? static_cast<double>(numerator / denominator) : 0.0;
}

// The serviceability material from the design criteria of the part checked.
mMaterialProperty serviceMaterial(const mCriterionsGroup& c) {
    mMaterialProperty m;
    m.setAlfaC(c.getAlfac());
    mConcreteProperty& concrete = m.Concrete;
    concrete.setRck(c.getRck() * 0.1);
    concrete.setALFACC(c.getALFACC());
    concrete.setGammaC(c.getGAMMAC());
    // Has to follow the three setters above, which feed it, and come before the reading of Ecm for
    // Ect below.
    concrete.calcProperty();
    concrete.setFcteff(c.getFceff() * 0.1);
    concrete.setEC2(c.getEc0());
    concrete.setECU(c.getEcu());
    concrete.setEct(c.getBetac() * concrete.getEcm());
    mSteelProperty& steel = m.Steel;
    steel.setFyk(c.getFyk() * 0.1);
    steel.setEs(c.getEs() * 0.1);
    steel.setK(c.getK());
    steel.setEUK(c.getEfu());
    steel.setGammaS(c.getGAMMAS());
    steel.calcProperty();
    return m;
}

// Which bar layers are in tension: 1 bottom only, 2 top only, 3 both, 0 none of these.
int serviceTensionedLayers(const mStressState& s) {
    if (s.getSigmaS_sup() < 0.0 && s.getSigmaS_inf() > 1e-6) {
        return 1;
    }
    if (s.getSigmaS_sup() > 1e-6 && s.getSigmaS_inf() < 0.0) {
        return 2;
    }
    if (s.getSigmaS_sup() > 0.0 && s.getSigmaS_inf() > 0.0) {
        return 3;
    }
    return 0;
}

// From daN and daN·m to N and N·mm: a moment of 1500 daN·m becomes 15,000,000 N·mm.
// serviceStoredActions is the exact inverse, and the two have to change together.
mStresses serviceSectionActions(const ServiceStation& s) {
    mStresses a;
    a.setN(s.n * 10.0);
    a.setM(s.m * 10000.0);
    return a;
}

// The actions stored back in daN and daN·m.
mStresses serviceStoredActions(const mStresses& a) {
    mStresses out;
    out.setN(a.getN() * 0.1);
    out.setM(a.getM() * 0.0001);
    return out;
}

// The bars of one section and how they group for the equivalent diameter.
struct ServiceBars {
    // Filled in two steps: the bar routines set dimensions, cover, spacing and steel, and
    // serviceTensionedBars later adds the two values that depend on the stress state.
    mGeometryProperty geometry;
    std::vector<std::pair<int, int>> bottom, top; // (count, diameter) of the tensioned groups
    double bottomArea = 0.0, topArea = 0.0, bothArea = 0.0;
    std::vector<std::pair<int, int>> both;
};

// Fills Fieq and AsTesa for the tensioned layers; false when no layer is in tension as required.
// Under a negative moment the stresses are those of the turned section, whose bottom layer is the
// section's top one: the layers are named back in the section's own orientation.
bool serviceTensionedBars(const mStressState& state, double moment, ServiceBars& bars) {
    int layers = serviceTensionedLayers(state);
    if (moment < 0.0 && (layers == 1 || layers == 2)) {
        // Swaps 1 and 2. The answers 3 and 0 read the same in both orientations and need no swap.
        layers = 3 - layers;
    }
    switch (layers) {
    case 1:
        bars.geometry.setFieq(serviceEquivalentDiameter(bars.bottom));
        bars.geometry.setAsTesa(bars.bottomArea);
        return true;
    case 2:
        bars.geometry.setFieq(serviceEquivalentDiameter(bars.top));
        bars.geometry.setAsTesa(bars.topArea);
        return true;
    case 3:
        bars.geometry.setFieq(serviceEquivalentDiameter(bars.both));
        bars.geometry.setAsTesa(bars.bothArea);
        return true;
    default:
        return false;
    }
}

// ---- The stem's sections --------------------------------------------------------------------

// Builds the walk of the stem: element, outline and the sections' bars, for the crack check
// (starter bars with the bottom layer, spacing B/(n + nm)) or the stress check (starter bars with
// the top layer).
struct ServiceStemWalk {
    ServiceElement element;
    FennicPolyline outline;
    std::vector<ServiceStation> stations;
};

// Gathers what is the same for every section of the stem, so that the loops of both checks only
// deal with bars and stresses. The diagrams are a parameter because each check reads those in its
// own result record.
FennicCode serviceStemWalk(const FennicData& data, const mStrVerify& diagrams, const mCantStemReinf& reinf,
                           ServiceStemWalk& walk) {
    FennicCode code = serviceElement(data.Wall, beamStem, walk.element);
    if (code != FENNIC_DONE) {
        return code;
    }
    code = serviceStemOutline(data.Wall, walk.outline);
    if (code != FENNIC_DONE) {
        return code;
    }
    const mCantStemDiagrams& d = diagrams.StemDiagrams;
    walk.stations = serviceStations(d.Abscissae, d.N, d.M);
    // Starter bars longer than the stem cannot be placed, so the walk is refused. The test is
    // skipped when the diagrams gave no stations.
    if (data.Wall.StemCriterion.getWithmonc() && !walk.stations.empty() && walk.element.length < reinf.getLnMonc()) {
        return FENNIC_ERR_STARTER_BARS_LENGTH;
    }
    return FENNIC_DONE;
}

// Sets the bars of one station in the section's own orientation, with the getFibaseValle bars as
// bottom layer and the getFibaseMonte bars as top layer. Lengths arrive in metres and centimetres
// and leave in millimetres.
FennicCode serviceStemBars(const FennicData& data, const mCantStemReinf& reinf, const ServiceStemWalk& walk,
                           const ServiceStation& station, bool crack, ServiceBars& bars) {
    const mWallProperty& wall = data.Wall;
    const mCantElevCriterion& crit = wall.StemCriterion;
    const double l = wall.getL();
    // Wall length in cm divided by the spacing in cm, rounded down: 1 m at 20 cm gives 5 bars. A
    // spacing of 0 means no bars and avoids the division.
    const int n = reinf.getIntbase() > 0.0 ? static_cast<int>(std::floor(l * 100.0 / reinf.getIntbase())) : 0;
    int nm = 0;
    // Starter bars count over the end of the element, for 0.4 m less than their full length. With
    // an element of 3 m and bars of 1 m, they are present for x above 2.4.
    if (crit.getWithmonc() && reinf.getIntmonc() > 0.0 &&
        station.x > walk.element.length - (reinf.getLnMonc() - 0.4)) {
        nm = static_cast<int>(std::floor(l * 100.0 / reinf.getIntmonc()));
    }
    const double av = serviceBarArea(n, reinf.getFibaseValle());
    const double am = serviceBarArea(n, reinf.getFibaseMonte());
    const double amc = serviceBarArea(nm, reinf.getFimonc());

    double depth = 0.0;
    const FennicCode code = serviceCutDepth(walk.element, walk.outline, station.cut, true, depth);
    if (code != FENNIC_DONE) {
        return code;
    }
    mGeometryProperty& g = bars.geometry;
    g.setB(l * 1000.0);
    g.setH(depth);
    g.setC(crit.getCF() * 10.0);
    if (crack) {
        g.setAs(av + amc);
        g.setBeta(av != 0.0 ? am / av : 0.0);
        // With starter bars in use the spacing follows from the bars really present at this
        // station: 1000 mm with 5 + 5 bars gives 100 mm, and 200 mm further up where nm is 0. The
        // guard covers a section with no bars.
        g.setSpacing(crit.getWithmonc() ? (n + nm > 0 ? g.getB() / (n + nm) : 0.0) : reinf.getIntbase() * 10.0);
    } else {
        g.setAs(av);
        // The ratio of top to bottom steel, with the starter bars on the top side here. Without
        // bottom bars the ratio is set to 0 to avoid dividing by zero.
        g.setBeta(av != 0.0 ? (am + amc) / av : 0.0);
        g.setSpacing(reinf.getIntbase() * 10.0);
    }
    // Groups and areas from here on serve serviceTensionedBars, so only the crack check reads
    // them; the stress check works from the geometry alone.
    bars.bottom = {{n, reinf.getFibaseValle()}, {nm, reinf.getFimonc()}};
    bars.top = {{n, reinf.getFibaseMonte()}, {nm, reinf.getFimonc()}};
    bars.both = {{n, reinf.getFibaseMonte()}, {n, reinf.getFibaseValle()}, {nm, reinf.getFimonc()}};
    bars.bottomArea = av + amc;
    bars.topArea = am;
    bars.bothArea = am + av + amc;
    return FENNIC_DONE;
}

// ---- The foundation's sections ----------------------------------------------------------------

struct ServiceFondPart {
    // One part of the foundation with the places its check reads from and writes to. The pointers
    // own nothing: they lead into the result record of the caller, which has to outlive the part.
    // Of the two lists, the one the running check does not use is null.
    beamElements key;
    bool heel;
    const mCantFondDiagrams* diagrams;
    std::vector<mCrackResults>* crack;
    std::vector<mStressLimResults>* stress;
};

// Counts bars as the stem does, with one spacing for both layers, and cannot fail because the
// caller has already cut the depth.
void serviceFondBars(const FennicData& data, const mFondReinf& reinf, bool heel, double depth, ServiceBars& bars) {
    const mWallProperty& wall = data.Wall;
    const double l = wall.getL();
    const int n = reinf.getInter() > 0.0 ? static_cast<int>(std::floor(l * 100.0 / reinf.getInter())) : 0;
    // The heel's local axis runs the other way: its "bottom" layer is the slab's top bars.
    const int bottomPhi = heel ? reinf.getFiSup() : reinf.getFiInf();
    const int topPhi = heel ? reinf.getFiInf() : reinf.getFiSup();
    const double as = serviceBarArea(n, bottomPhi);
    const double at = serviceBarArea(n, topPhi);
    mGeometryProperty& g = bars.geometry;
    g.setB(l * 1000.0);
    g.setH(depth);
    g.setC(wall.FoundationCriterion.getCF() * 10.0);
    g.setSpacing(reinf.getInter() * 10.0);
    g.setAs(as);
    g.setBeta(as != 0.0 ? at / as : 0.0);
    bars.bottom = {{n, bottomPhi}};
    bars.top = {{n, topPhi}};
    // Both layers: (Φ1² + Φ2²) / (Φ1 + Φ2).
    bars.both = {{1, bottomPhi}, {1, topPhi}};
    bars.bottomArea = as;
    bars.topArea = at;
    bars.bothArea = as + at;
}

// ---- One section of each check ----------------------------------------------------------------

// The crack check of one section into `record`; the smallest factor so far in `minimum`.
FennicCode serviceCrackSection(const ServiceStation& station, ServiceBars& bars, const mMaterialProperty& material,
                               const mCrackControlData& crackData, double wmax, mCrackResults& record,
                               double& minimum) {
    const mStresses actions = serviceSectionActions(station);
    mCrackControlResults& control = record.Control;
    const bool cracked = crackStateControl(actions, bars.geometry, material, control.CrackState);
    control.CrackState.setIsCracked(cracked);
    getStressState(actions, bars.geometry, material, control.StressState, cracked);
    if (cracked) {
        // Sets the equivalent diameter and the tensioned area in the geometry handed to
        // crackControl just below. A cracked section for which no tensioned layer is found cannot
        // be given a width and ends the check.
        if (!serviceTensionedBars(control.StressState, actions.getM(), bars)) {
            return FENNIC_ERR_COMPRESSED_BARS;
        }
        const FennicCode code = crackControl(actions, bars.geometry, material, crackData, control);
        if (code != FENNIC_DONE) {
            return code;
        }
        // Factor of limit over width, at least 1 when satisfied: 0.3 mm allowed and 0.2 mm found
        // give 1.5. A width of 0 counts as 1000, the same value the minimum starts from.
        record.setSf(control.getWk() > 0.0 ? wmax / control.getWk() : 1000.0);
        minimum = std::min(minimum, record.getSf());
    }
    // Copied after the steps above, so the stored geometry includes the diameter and area set for
    // a cracked section.
    record.Geometry = bars.geometry;
    record.Stresses = serviceStoredActions(actions);
    record.setX(station.x);
    return FENNIC_DONE;
}

// The stress check of one section into `record`; the smallest factor so far in `minimum`.
void serviceStressSection(const ServiceStation& station, const ServiceBars& bars, const mMaterialProperty& material,
                          int combinationType, const mStressLimitation& limits, mStressLimResults& record,
                          double& minimum) {
    const mStresses actions = serviceSectionActions(station);
    const bool cracked = crackStateControl(actions, bars.geometry, material, record.CrackState);
    record.CrackState.setIsCracked(cracked);
    getStressState(actions, bars.geometry, material, record.StressState, cracked);
    const mStressState& s = record.StressState;
    // Compression is negative, so the smaller edge stress is the most compressed one.
    const double c = std::min(s.getSigmaC_sup(), s.getSigmaC_inf());
    // A limit of 15 and a stress of -10 give 1.5. A section wholly in tension, or with a stress of
    // exactly 0, puts no demand on the concrete and avoids the division.
    const double fc = (c <= 1e-6 && c != 0.0) ? limits.getSigmaC_lim() / std::abs(c) : 1000.0;
    double fs = 1000.0;
    // Steel is checked for the rare combination only, the one for which getStressLimitation sets a
    // steel limit.
    if (combinationType == 2) {
        const double st = std::max(s.getSigmaS_sup(), s.getSigmaS_inf());
        if (st >= 1e-6) {
            fs = limits.getSigmaS_lim() / st;
        }
    }
    record.setSf(std::min(fc, fs));
    minimum = std::min(minimum, record.getSf());
    record.Geometry = bars.geometry;
    record.Stresses = serviceStoredActions(actions);
    record.setX(station.x);
}

// The limits of the stress check: from the factors when asked, otherwise from the user's maps (108
// when the concrete limit, or for a rare combination the steel limit, is missing).
FennicCode serviceStressLimits(int combinationType, const mCriterionsGroup& crit, const mMaterialProperty& material,
                               mStressLimitation& limits) {
    if (crit.getAutocalclimtens()) {
        // The automatic way uses the default factors of mStressLimitationSet and the strengths
        // already scaled by serviceMaterial, so the limits come out in the unit of the computed
        // stresses.
        return getStressLimitation(combinationType, material.Concrete.getFck(), material.Steel.getFyk(),
                                   mStressLimitationSet{}, limits);
    }
    const auto concrete = crit.ConcreteStressLimits.find(combinationType);
    if (concrete == crit.ConcreteStressLimits.end()) {
        return FENNIC_ERR_USER_STRESS_LIMITS;
    }
    limits.setSigmaC_lim(concrete->second);
    const auto steel = crit.SteelStressLimits.find(combinationType);
    if (steel != crit.SteelStressLimits.end()) {
        limits.setSigmaS_lim(steel->second);
    } else if (combinationType == 2) {
        // A missing steel limit would make every tensioned section fail with a factor of 0.
        return FENNIC_ERR_USER_STRESS_LIMITS;
    }
    return FENNIC_DONE;
}

mCrackControlData serviceCrackData(int combinationType, const mCriterionsGroup& crit) {
    mCrackControlData d;
    d.setTypeComb(combinationType);
    d.setKt(crit.getCoeffKt());
    d.setK1(crit.getCoeffK1());
    return d;
}

// The first flag switches off the crack and the stress check together, the second one this check
// alone.
bool serviceCrackExcluded(const mCriterionsGroup& c) {
    return c.getEscludiverificasls() || c.getEcludicontrollofessurazione();
}

bool serviceStressExcluded(const mCriterionsGroup& c) {
    return c.getEscludiverificasls() || c.getEscludilimstatotensione();
}

// The foundation parts that exist: the heel and the toe beyond 1e-6 m.
std::vector<ServiceFondPart> serviceFondParts(const FennicData& data, const mStrVerify& diagrams,
                                              std::vector<mCrackResults>* heelCrack,
                                              std::vector<mCrackResults>* toeCrack,
                                              std::vector<mStressLimResults>* heelStress,
                                              std::vector<mStressLimResults>* toeStress) {
    std::vector<ServiceFondPart> parts;
    if (data.Wall.getLheel() > 1e-6) {
        parts.push_back({beamHeel, true, &diagrams.FondDiagrams.Heel, heelCrack, heelStress});
    }
    if (data.Wall.getLtip() > 1e-6) {
        parts.push_back({beamToe, false, &diagrams.FondDiagrams.Tip, toeCrack, toeStress});
    }
    return parts;
}

} // namespace

// ---- Exported checks --------------------------------------------------------------------------

FennicCode getStressLimitation(int combinationType, const double& fck, const double& fyk,
                               const mStressLimitationSet& factors, mStressLimitation& limits) {
    if (combinationType == 2) {
        limits.setSigmaC_lim(factors.getReduction() * factors.getK1() * fck);
        limits.setSigmaS_lim(factors.getK3() * fyk);
        return FENNIC_DONE;
    }
    if (combinationType == 4) {
        limits.setSigmaC_lim(factors.getReduction() * factors.getK2() * fck);
        return FENNIC_DONE;
    }
    return FENNIC_ERR_NO_RARE_COMBINATION;
}

// Sections are appended one by one, so a failure part way leaves the earlier ones in the record
// while the executed flag is not set. Read that flag before relying on the list.
FennicCode stemCrackVerExec(int combinationType, const FennicData& data, const mCantStemReinf& reinforcement,
                            mCombResults& results) {
    const mCantElevCriterion& crit = data.Wall.StemCriterion;
    mStemCrackVerify& record = results.CrackVerify.Stem;
    // Has to start as done, because calcWmax writes the error only when it fails.
    FennicCode error = FENNIC_DONE;
    const double wmax = calcWmax(crit.getAutocalcwmax(), data.Options.DesignCode, combinationType,
                                 crit.getClassesp(), crit.CrackLimits, error);
    // Stored before the error is tested, so a failed lookup leaves -1.0 in the record.
    record.setWmax(wmax);
    if (error != FENNIC_DONE) {
        return error;
    }
    ServiceStemWalk walk;
    FennicCode code = serviceStemWalk(data, results.CrackVerify.StrVerify, reinforcement, walk);
    if (code != FENNIC_DONE) {
        return code;
    }
    const mMaterialProperty material = serviceMaterial(crit);
    const mCrackControlData crackData = serviceCrackData(combinationType, crit);
    // Shared by all stations; it stays at 1000 when no section is cracked, which gives the
    // satisfied verdict.
    double minimum = 1000.0;
    for (const ServiceStation& station : walk.stations) {
        ServiceBars bars;
        code = serviceStemBars(data, reinforcement, walk, station, true, bars);
        if (code != FENNIC_DONE) {
            return code;
        }
        mCrackResults section;
        code = serviceCrackSection(station, bars, material, crackData, wmax, section, minimum);
        if (code != FENNIC_DONE) {
            return code;
        }
        record.Sections.push_back(section);
    }
    record.setIsExecute(true);
    return minimum >= 1.0 ? FENNIC_CRACK_STEM_SATISFIED : FENNIC_CRACK_STEM_NOT_SATISFIED;
}

// Follows the stem's check with vertical cuts through the foundation outline. Heel and toe share
// one minimum, so a single verdict covers both, while their sections go to separate lists.
FennicCode fondCrackVerExec(int combinationType, const FennicData& data, const mFondReinf& reinforcement,
                            mCombResults& results) {
    const mCantFondCriterion& crit = data.Wall.FoundationCriterion;
    mFondCrackVerify& record = results.CrackVerify.Fond;
    FennicCode error = FENNIC_DONE;
    const double wmax = calcWmax(crit.getAutocalcwmax(), data.Options.DesignCode, combinationType,
                                 crit.getClassesp(), crit.CrackLimits, error);
    record.setWmax(wmax);
    if (error != FENNIC_DONE) {
        return error;
    }
    const std::vector<ServiceFondPart> parts = serviceFondParts(data, results.CrackVerify.StrVerify,
                                                                &record.HeelSections, &record.TipSections,
                                                                nullptr, nullptr);
    FennicPolyline outline;
    // The outline is needed only when there is a part to cut; without heel and toe, a stem outline
    // that cannot be used causes no error here.
    if (!parts.empty()) {
        const FennicCode code = serviceFoundationOutline(data.Wall, outline);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    const mMaterialProperty material = serviceMaterial(crit);
    const mCrackControlData crackData = serviceCrackData(combinationType, crit);
    double minimum = 1000.0;
    for (const ServiceFondPart& part : parts) {
        ServiceElement element;
        FennicCode code = serviceElement(data.Wall, part.key, element);
        if (code != FENNIC_DONE) {
            return code;
        }
        for (const ServiceStation& station :
             serviceStations(part.diagrams->Abscissae, part.diagrams->N, part.diagrams->M)) {
            double depth = 0.0;
            code = serviceCutDepth(element, outline, station.cut, false, depth);
            if (code != FENNIC_DONE) {
                return code;
            }
            // Made anew for each station, so the tensioned diameter and area of one section cannot
            // carry over to the next.
            ServiceBars bars;
            serviceFondBars(data, reinforcement, part.heel, depth, bars);
            mCrackResults section;
            code = serviceCrackSection(station, bars, material, crackData, wmax, section, minimum);
            if (code != FENNIC_DONE) {
                return code;
            }
            part.crack->push_back(section);
        }
    }
    record.setIsExecute(true);
    return minimum >= 1.0 ? FENNIC_CRACK_FOUNDATION_SATISFIED : FENNIC_CRACK_FOUNDATION_NOT_SATISFIED;
}

FennicCode stemStressLimVerExec(int combinationType, const FennicData& data, const mCantStemReinf& reinforcement,
                                mCombResults& results) {
    // Tested first, before the record is touched. The user's limits are looked up by type without
    // any such test, so this is what turns away other types in both modes.
    if (combinationType != 2 && combinationType != 4) {
        return FENNIC_ERR_NO_RARE_COMBINATION;
    }
    const mCantElevCriterion& crit = data.Wall.StemCriterion;
    mStemStressLimVerify& record = results.StressLimVerify.Stem;
    const mMaterialProperty material = serviceMaterial(crit);
    FennicCode code = serviceStressLimits(combinationType, crit, material, record.Limits);
    if (code != FENNIC_DONE) {
        return code;
    }
    ServiceStemWalk walk;
    code = serviceStemWalk(data, results.StressLimVerify.StrVerify, reinforcement, walk);
    if (code != FENNIC_DONE) {
        return code;
    }
    double minimum = 1000.0;
    for (const ServiceStation& station : walk.stations) {
        ServiceBars bars;
        code = serviceStemBars(data, reinforcement, walk, station, false, bars);
        if (code != FENNIC_DONE) {
            return code;
        }
        mStressLimResults section;
        // Reads the limits back from the record, so the values stored with the results are the
        // ones the factors were computed with.
        serviceStressSection(station, bars, material, combinationType, record.Limits, section, minimum);
        record.Sections.push_back(section);
    }
    record.setIsExecute(true);
    return minimum >= 1.0 ? FENNIC_STRESS_STEM_SATISFIED : FENNIC_STRESS_STEM_NOT_SATISFIED;
}

// Uses the limits of the foundation's own criterion, which may differ from the stem's. The steps
// are those of the foundation's crack check, with the stress lists filled in place of the crack
// lists.
FennicCode fondStressLimVerExec(int combinationType, const FennicData& data, const mFondReinf& reinforcement,
                                mCombResults& results) {
    if (combinationType != 2 && combinationType != 4) {
        return FENNIC_ERR_NO_RARE_COMBINATION;
    }
    const mCantFondCriterion& crit = data.Wall.FoundationCriterion;
    mFondStressLimVerify& record = results.StressLimVerify.Fond;
    const mMaterialProperty material = serviceMaterial(crit);
    FennicCode code = serviceStressLimits(combinationType, crit, material, record.Limits);
    if (code != FENNIC_DONE) {
        return code;
    }
    // The two nulls stand in the crack positions; swapping the pairs would make the loop below
    // write through a null pointer.
    const std::vector<ServiceFondPart> parts = serviceFondParts(data, results.StressLimVerify.StrVerify, nullptr,
                                                                nullptr, &record.HeelSections, &record.TipSections);
    FennicPolyline outline;
    if (!parts.empty()) {
        code = serviceFoundationOutline(data.Wall, outline);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    double minimum = 1000.0;
    for (const ServiceFondPart& part : parts) {
        ServiceElement element;
        code = serviceElement(data.Wall, part.key, element);
        if (code != FENNIC_DONE) {
            return code;
        }
        for (const ServiceStation& station :
             serviceStations(part.diagrams->Abscissae, part.diagrams->N, part.diagrams->M)) {
            double depth = 0.0;
            code = serviceCutDepth(element, outline, station.cut, false, depth);
            if (code != FENNIC_DONE) {
                return code;
            }
            ServiceBars bars;
            serviceFondBars(data, reinforcement, part.heel, depth, bars);
            mStressLimResults section;
            serviceStressSection(station, bars, material, combinationType, record.Limits, section, minimum);
            part.stress->push_back(section);
        }
    }
    record.setIsExecute(true);
    return minimum >= 1.0 ? FENNIC_STRESS_FOUNDATION_SATISFIED : FENNIC_STRESS_FOUNDATION_NOT_SATISFIED;
}

namespace {

// The phase verdict from the two parts' codes: `both` when both are satisfied, `stemOnly` when
// only the foundation fails, `fondOnly` when only the stem fails, `neither` otherwise; a part
// left out gives the other part's code.
FennicCode servicePhaseVerdict(FennicCode s, FennicCode f, FennicCode stemOk, FennicCode stemNo, FennicCode fondOk,
                               FennicCode fondNo, FennicCode both, FennicCode stemOnly, FennicCode fondOnly,
                               FennicCode neither) {
    if (s == FENNIC_CHECK_DISABLED) {
        return f;
    }
    if (f == FENNIC_CHECK_DISABLED) {
        return s;
    }
    if (s == stemOk && f == fondOk) {
        return both;
    }
    if (s == stemOk && f == fondNo) {
        return stemOnly;
    }
    if (s == stemNo && f == fondOk) {
        return fondOnly;
    }
    return neither;
}

} // namespace

// Starts each part as disabled, so an excluded part reaches the verdict as left out and not as
// passed.
FennicCode crackVerExec(int combinationType, const FennicData& data, mCombResults& results,
                        mReinforcements& reinforcements) {
    FennicCode s = FENNIC_CHECK_DISABLED;
    if (!serviceCrackExcluded(data.Wall.StemCriterion)) {
        s = stemCrackVerExec(combinationType, data, reinforcements.Stem, results);
        // Any code other than the two verdicts is a failure and ends the phase at once; the
        // foundation is then not checked.
        if (s != FENNIC_CRACK_STEM_SATISFIED && s != FENNIC_CRACK_STEM_NOT_SATISFIED) {
            return s;
        }
    }
    // Runs for an excluded part as well, so a completed phase always advances the progress by two
    // steps. A failure returns before the step of its part.
    advanceSolverStep(data);
    FennicCode f = FENNIC_CHECK_DISABLED;
    if (!serviceCrackExcluded(data.Wall.FoundationCriterion)) {
        f = fondCrackVerExec(combinationType, data, reinforcements.Foundation, results);
        if (f != FENNIC_CRACK_FOUNDATION_SATISFIED && f != FENNIC_CRACK_FOUNDATION_NOT_SATISFIED) {
            return f;
        }
    }
    advanceSolverStep(data);
    return servicePhaseVerdict(s, f, FENNIC_CRACK_STEM_SATISFIED, FENNIC_CRACK_STEM_NOT_SATISFIED,
                               FENNIC_CRACK_FOUNDATION_SATISFIED, FENNIC_CRACK_FOUNDATION_NOT_SATISFIED,
                               FENNIC_CRACK_SATISFIED, FENNIC_CRACK_FOUNDATION_ONLY_NOT_SATISFIED,
                               FENNIC_CRACK_STEM_ONLY_NOT_SATISFIED, FENNIC_CRACK_NOT_SATISFIED);
}

// Same sequence as the crack phase, with its own exclusion flags and verdict codes, but it also
// marks the reinforcements at the end.
FennicCode stressLimVerExec(int combinationType, const FennicData& data, mCombResults& results,
                            mReinforcements& reinforcements) {
    FennicCode s = FENNIC_CHECK_DISABLED;
    if (!serviceStressExcluded(data.Wall.StemCriterion)) {
        s = stemStressLimVerExec(combinationType, data, reinforcements.Stem, results);
        if (s != FENNIC_STRESS_STEM_SATISFIED && s != FENNIC_STRESS_STEM_NOT_SATISFIED) {
            return s;
        }
    }
    advanceSolverStep(data);
    FennicCode f = FENNIC_CHECK_DISABLED;
    if (!serviceStressExcluded(data.Wall.FoundationCriterion)) {
        f = fondStressLimVerExec(combinationType, data, reinforcements.Foundation, results);
        if (f != FENNIC_STRESS_FOUNDATION_SATISFIED && f != FENNIC_STRESS_FOUNDATION_NOT_SATISFIED) {
            return f;
        }
    }
    advanceSolverStep(data);
    // Reached only when neither part failed to compute. It says that the verification ran, not
    // that it was satisfied, and is set even if both parts are excluded.
    reinforcements.setIsVerExecute(true);
    return servicePhaseVerdict(s, f, FENNIC_STRESS_STEM_SATISFIED, FENNIC_STRESS_STEM_NOT_SATISFIED,
                               FENNIC_STRESS_FOUNDATION_SATISFIED, FENNIC_STRESS_FOUNDATION_NOT_SATISFIED,
                               FENNIC_SERVICE_SATISFIED, FENNIC_STRESS_FOUNDATION_ONLY_NOT_SATISFIED,
                               FENNIC_STRESS_STEM_ONLY_NOT_SATISFIED, FENNIC_SERVICE_NOT_SATISFIED);
}

} // namespace fennic
