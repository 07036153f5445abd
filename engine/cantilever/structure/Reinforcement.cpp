/*
 * Turns the diagrams of the executed runs into bar spacings for the stem and the foundation slab,
 * then checks those spacings. envelopeExec folds the runs into envelopes; reinfDesignExec reads
 * them at the governing sections and tries bar counts in a section record until the capacity
 * reaches the moment; strVerifyExec rebuilds the counts from the rounded spacings and checks
 * sections along the elements. The order is fixed: the design needs filled envelopes, and the
 * checks need the spacings the design stored. Design and checks build their section records with
 * the same helpers, so units and bar diameters agree.
 */
#include "engine/cantilever/structure/Reinforcement.h"

#include "engine/cantilever/capacity/SectionCapacity.h"
#include "engine/cantilever/common/Geometry.h"
#include "engine/cantilever/common/SolverProgress.h"
#include "engine/cantilever/structure/FoundationDiagrams.h"

#include <cmath>
#include <limits>

namespace fennic {

namespace {

// The check routines' verdicts share their values with the structural verdicts.
constexpr FennicCode reinfStemSatisfied = FENNIC_STR_FOUNDATION_NOT_SATISFIED;         // 67
// A code has to be read together with the routine that gave it: 67 from cantStemVerify means the
// stem passes, while 67 from strVerifyExec means the foundation alone fails.
constexpr FennicCode reinfStemNotSatisfied = FENNIC_STR_STEM_NOT_SATISFIED;            // 68
constexpr FennicCode reinfFondSatisfied = FENNIC_STR_STEM_ONLY_NOT_SATISFIED;          // 69
constexpr FennicCode reinfFondNotSatisfied = FENNIC_STR_FOUNDATION_ONLY_NOT_SATISFIED; // 70

// The least spacing (cm) the design accepts: below it a rounded spacing could be 0.
constexpr double reinfLeastSpacing = 5.0;

// Each bar group has its two corner bars, so no base count goes below 2 (Nsup = Ninf = n − 2).
constexpr int reinfCornerBars = 2;

// A bar count from a whole-valued double, kept within int (a count of 0 for anything below 0
// or not a number).
int reinfCount(double v) {
    // Written as a negation because each comparison with NaN is false, so NaN leaves here too and
    // never reaches the cast.
    if (!(v > 0.0)) {
        return 0;
    }
    // The cap comes before the cast, since converting a double outside the range of int is
    // undefined. An infinite quotient also ends as 1e6.
    return static_cast<int>(std::min(v, 1e6));
}

// A line element with its direction angle and length worked out once, so that a section cut can
// map a local abscissa to global coordinates.
struct ReinfElement {
    mLineElement element;
    double theta = 0.0;
    double length = 0.0;
};

// Takes the last element stored under the key. When there is none, `out` is left untouched; when
// the angle fails, element and length are already filled.
FennicCode reinfElementOf(const mWallProperty& wall, int key, ReinfElement& out) {
    const auto it = wall.LineElements.find(key);
    if (it == wall.LineElements.end() || it->second.empty()) {
        return FENNIC_ERR_LINE_ELEMENT_MISSING;
    }
    out.element = it->second.back();
    const FennicPoint d = out.element.End - out.element.Start;
    out.length = arma::norm(d);
    return getAngleDirection(d, out.theta);
}

// The stem outline with its two base corners moved 2 m further down its faces, closed.
FennicCode reinfExtendedStemOutline(const mWallProperty& wall, FennicPolyline& out) {
    // Points 0 and 3 are the base ends of the two faces and points 1 and 2 their other ends, so
    // the differences below point down each face.
    const FennicPolyline& s = wall.StemOutline;
    if (s.size() < 4) {
        return FENNIC_ERR_STEM_OUTLINE;
    }
    // With the corners moved down, a horizontal cut at the real base level crosses the two faces
    // instead of running along the base edge.
    out = s;
    const FennicPoint d0 = s[0] - s[1];
    const FennicPoint d3 = s[3] - s[2];
    // A face of zero length has no direction to follow, so its corner stays where it is and no
    // division by zero occurs.
    if (arma::norm(d0) > 0.0) {
        out[0] = s[0] + 2.0 * d0 / arma::norm(d0);
    }
    if (arma::norm(d3) > 0.0) {
        out[3] = s[3] + 2.0 * d3 / arma::norm(d3);
    }
    // The closing point is added after the corner moves, so that it equals the moved corner and
    // not the old one.
    out.push_back(out.front());
    return FENNIC_DONE;
}

// The depth (mm) of the section at abscissa x: a horizontal cut of the stem, a vertical one of the
// foundation, which must meet the outline in exactly two points.
FennicCode reinfSectionDepth(const ReinfElement& e, double x, bool horizontal, const FennicPolyline& outline,
                             double& depth) {
    // The point (x, 0) on the element's axis is turned by theta and then shifted by the element's
    // start, which gives the global point the cut passes through.
    FennicPoint q{x, 0.0};
    const FennicCode code = getLocalToGlobal(e.theta, q);
    if (code != FENNIC_DONE) {
        return code;
    }
    q += e.element.Start;
    // The cutting segment runs from -1000 to 1000 m in global coordinates, so it spans the outline
    // only while the wall lies within that range.
    const FennicPoint a = horizontal ? FennicPoint{-1000.0, q[1]} : FennicPoint{q[0], -1000.0};
    const FennicPoint b = horizontal ? FennicPoint{1000.0, q[1]} : FennicPoint{q[0], 1000.0};
    double mua = 0.0, mub = 0.0;
    FennicPolyline points;
    // With any other number of points there is no single chord to measure as the depth, so the
    // section is refused.
    if (!linepolyIntersect(a, b, &mua, &mub, 1e-6, 1e-6, outline, points) || points.size() != 2) {
        return FENNIC_ERR_RC_SECTION;
    }
    // Coordinates are in metres and the record in millimetres: points 0.4 m apart give a depth of
    // 400.
    depth = arma::norm(points[0] - points[1]) * 1000.0;
    return FENNIC_DONE;
}

// The section record of a part's criteria, in mm, N and MPa.
verSezRett reinfSectionOf(const mCriterionsWall& c, double L) {
    // Only lengths and stresses are scaled: a cover of 3 cm becomes 30 mm and a strength of 300
    // daN/cm² becomes 30 MPa. The strains, K, ALFACC and the partial factors pass unchanged.
    verSezRett s;
    s.setCfc(c.getCF() * 10.0);
    s.setRCK(c.getRck() * 0.1);
    s.setFYK(c.getFyk() * 0.1);
    s.setEs(c.getEs() * 0.1);
    s.setEC0(c.getEc0());
    s.setECU(c.getEcu());
    s.setEYU(c.getEfu());
    s.setK(c.getK());
    s.setGAMMAC(c.getGAMMAC());
    s.setGAMMAS(c.getGAMMAS());
    s.setALFACC(c.getALFACC());
    s.setB(L * 1000.0);
    // Axial force and starter bars start at zero. The stem code sets its own values later, while
    // the foundation keeps both at zero throughout.
    s.setN(0.0);
    s.setNmonc(0);
    return s;
}

// The FibaseValle bars take the "sup" places and the FibaseMonte bars the "inf" places. This
// assignment has to agree with the setFibreTeseInf calls of design and check, which pick the
// tension side from the moment's sign.
verSezRett reinfStemSection(const mCantElevCriterion& c, double L) {
    verSezRett s = reinfSectionOf(c, L);
    s.setFIsup(c.getFibaseValle());
    s.setFIsupver(c.getFibaseValle());
    s.setFIinf(c.getFibaseMonte());
    s.setFIinfver(c.getFibaseMonte());
    return s;
}

verSezRett reinfFondSection(const mCantFondCriterion& c, double L) {
    verSezRett s = reinfSectionOf(c, L);
    s.setFIsup(c.getFiSup());
    s.setFIsupver(c.getFiSup());
    s.setFIinf(c.getFiInf());
    s.setFIinfver(c.getFiInf());
    return s;
}

// The envelope values at x: the first abscissa interval whose upper end is not below x − 1e-6,
// linear interpolation; a list shorter than the abscissas gives 0. False when no interval holds x.
struct ReinfValues {
    double nmax = 0.0, nmin = 0.0, mmax = 0.0, mmin = 0.0;
};

double reinfInterpolate(const std::vector<double>& list, std::size_t i, const std::vector<double>& abscissae,
                        double x) {
    if (list.size() <= i + 1) {
        return 0.0;
    }
    // A zero-width interval would make the interpolation divide by zero, so the value at its upper
    // end is taken.
    if (abscissae[i + 1] == abscissae[i]) {
        return list[i + 1];
    }
    return interpola(abscissae[i], abscissae[i + 1], list[i], list[i + 1], x);
}

bool reinfValuesAt(const mEnvelopediagrams& env, double x, ReinfValues& out) {
    const std::vector<double>& a = env.Abscissae;
    for (std::size_t i = 0; i + 1 < a.size(); ++i) {
        // The tolerance lets an x that passes the last abscissa by rounding still find the last
        // interval. Where an abscissa is repeated the earlier interval wins: with 0, 1, 1, 2 and x
        // = 1 the value is the one before the jump.
        if (a[i + 1] >= x - 1e-6) {
            out.nmax = reinfInterpolate(env.NMax, i, a, x);
            out.nmin = reinfInterpolate(env.NMin, i, a, x);
            out.mmax = reinfInterpolate(env.MMax, i, a, x);
            out.mmin = reinfInterpolate(env.MMin, i, a, x);
            return true;
        }
    }
    return false;
}

// No moment gives an infinite factor, so the trial loop stops at its first and smallest count.
double reinfFactor(double mu, double md) {
    if (md == 0.0) {
        return std::numeric_limits<double>::infinity();
    }
    return mu / std::fabs(md);
}

// The trial loop: counts n = first, first + step, … up to last, stopping at the first whose
// capacity reaches |Md|. `count` receives each trial count; the last trial's factor and spacing
// (cm) are returned.
struct ReinfTrial {
    double sf = 0.0;
    double spacing = 0.0;
    int count = 0;
};

// The spacing divides by n, so `first` must be at least 1, and `step` must be at least 1 for the
// loop to end; reinfCriteriaUsable ensures the latter. The record keeps the counts of the last
// trial, and the starter-bar pass builds on the base bars left there.
ReinfTrial reinfTrialLoop(verSezRett& s, int first, int last, int step, double Md, bool starterBars) {
    ReinfTrial t;
    // The upper limit is tried only when the steps land on it: 5 to 20 in steps of 4 tries 5, 9,
    // 13 and 17.
    for (int n = first; n <= last; n += step) {
        if (starterBars) {
            s.setNmonc(n);
        } else {
            s.setNsup(n - 2);
            s.setNinf(n - 2);
        }
        t.sf = reinfFactor(MuSezRett(s), Md);
        // B is in mm and the spacing in cm: B = 1000 and n = 7 give 14.29 cm, which
        // roundBarSpacing later turns into 10.
        t.spacing = s.getB() * 0.1 / n;
        t.count = n;
        if (t.sf >= 1.0) {
            break;
        }
    }
    return t;
}

// The criteria the design refuses: not valid, a count step below 1 (the trial loop could not
// advance), a least spacing below 5 cm (a rounded spacing of 0), a partial factor of concrete or
// steel not above 0 (the section's design strength would be infinite and the bars too few).
bool reinfCriteriaUsable(const mCriterionsWall& c) {
    // The limits on real numbers are phrased so that NaN fails them. IntMax above 0 keeps the
    // least bar count, L·100 / IntMax, finite.
    return c.getIsvalid() && c.getGAMMAC() > 0.0 && c.getGAMMAS() > 0.0 && c.getStepArmatura() >= 1 &&
           c.getIntMin() >= reinfLeastSpacing && c.getIntMax() > 0.0;
}

// Root design moment of a foundation cantilever: the last maximum or minimum, whichever is
// larger in size, the minimum on a tie.
double reinfRootMoment(const mEnvelopediagrams& env) {
    // Stations run from the free end, so the last value belongs to the root. back() needs
    // non-empty lists, which reinfDesignExec tests before each call.
    const double mmax = env.MMax.back();
    const double mmin = env.MMin.back();
    return std::fabs(mmax) > std::fabs(mmin) ? mmax : mmin;
}

} // namespace

void envelope(const bool& flag, const std::vector<std::vector<double>>& diagrams,
              std::vector<double>& maximum, std::vector<double>& minimum) {
    if (!flag || diagrams.empty()) {
        return;
    }
    const std::size_t m = diagrams.front().size();
    // Starting from zero leaves a 0 wherever the diagrams have only the other sign: {3, -2} and
    // {5, 1} give maxima {5, 1} and minima {0, -2}.
    maximum.assign(m, 0.0);
    minimum.assign(m, 0.0);
    for (const std::vector<double>& d : diagrams) {
        const std::size_t n = std::min(m, d.size());
        for (std::size_t j = 0; j < n; ++j) {
            maximum[j] = std::max(std::max(d[j], maximum[j]), 0.0);
            minimum[j] = std::min(std::min(d[j], minimum[j]), 0.0);
        }
    }
}

// Gathers one list of diagrams per action while walking the runs, then folds each list once at the
// end. Heel and toe may contribute fewer diagrams than the stem, because they join only where they
// have stations.
FennicCode envelopeExec(const FennicData& data, mResults& results) {
    std::vector<std::vector<double>> stemN, stemM, stemV, heelV, heelM, toeV, toeM;
    mEnvelopeGroup& env = results.Envelope;
    env.reset(); // fresh lists: nothing of an earlier solve stays
    bool used = false;
    for (const std::vector<mCombResults>& runs : results.CombResults) {
        for (const mCombResults& run : runs) {
            const mStrVerify& str = run.StrVerify;
            if (!str.getIsExecute()) {
                continue;
            }
            // Each executed run overwrites the abscissas, so those of the last one stand for all.
            // Values are folded by index, so the envelope is meaningful only if the runs share the
            // same stations.
            env.Stem.Abscissae = str.StemDiagrams.Abscissae;
            stemN.push_back(str.StemDiagrams.N);
            stemM.push_back(str.StemDiagrams.M);
            stemV.push_back(str.StemDiagrams.V);
            const mCantFondDiagrams& heel = str.FondDiagrams.Heel;
            // An empty cantilever has to stay out of the lists: as the first diagram it would set
            // the envelope's length to 0 and drop the values of the others.
            if (!heel.Abscissae.empty()) {
                env.Heel.Abscissae = heel.Abscissae;
                heelV.push_back(heel.V);
                heelM.push_back(heel.M);
            }
            const mCantFondDiagrams& toe = str.FondDiagrams.Tip;
            if (!toe.Abscissae.empty()) {
                env.Tip.Abscissae = toe.Abscissae;
                toeV.push_back(toe.V);
                toeM.push_back(toe.M);
            }
            used = true;
            advanceSolverStep(data);
        }
    }
    // The flag alone does not decide: a cantilever that gave no diagrams has an empty list, so its
    // envelope stays as the reset left it.
    envelope(used, stemN, env.Stem.NMax, env.Stem.NMin);
    envelope(used, stemM, env.Stem.MMax, env.Stem.MMin);
    envelope(used, stemV, env.Stem.VMax, env.Stem.VMin);
    envelope(used, heelV, env.Heel.VMax, env.Heel.VMin);
    envelope(used, heelM, env.Heel.MMax, env.Heel.MMin);
    envelope(used, toeV, env.Tip.VMax, env.Tip.VMin);
    envelope(used, toeM, env.Tip.MMax, env.Tip.MMin);
    env.setIsExecute(used);
    return used ? FENNIC_DONE : FENNIC_ERR_ENVELOPE;
}

// Rounds down to a ten and adds 5 back when that still fits: 17.3 gives 15, 14.9 gives 10 and 4
// gives 0. Rounding down means the count rebuilt from the spacing in the checks is not meant to
// fall below the designed one.
double roundBarSpacing(double p) {
    const double r = 10.0 * std::floor(p / 10.0);
    return r + 5.0 <= p ? r + 5.0 : r;
}

// Designs the stem first, then heel and toe, all in local objects that are copied out at the end.
// A failure after the reset therefore leaves no half-finished design behind, and refused criteria
// leave the former content in place.
FennicCode reinfDesignExec(const FennicData& data, const mEnvelopeGroup& envelopes,
                           mReinforcements& reinforcements) {
    const mWallProperty& wall = data.Wall;
    const mCantElevCriterion& sc = wall.StemCriterion;
    const mCantFondCriterion& fc = wall.FoundationCriterion;
    if (!reinfCriteriaUsable(sc) ||
        (sc.getWithmonc() && (sc.getIntMinmonc() < reinfLeastSpacing || !(sc.getIntMaxmonc() > 0.0)))) {
        return FENNIC_ERR_INVALID_STEM_CRITERION;
    }
    if (!reinfCriteriaUsable(fc)) {
        return FENNIC_ERR_INVALID_FOUNDATION_CRITERION;
    }
    reinforcements.reset();
    mCantStemReinf stem;
    mFondReinf fond;
    const double L = wall.getL();

    // The stem.
    ReinfElement se;
    FennicCode code = reinfElementOf(wall, beamStem, se);
    if (code != FENNIC_DONE) {
        return code;
    }
    FennicPolyline stemOutline;
    code = reinfExtendedStemOutline(wall, stemOutline);
    if (code != FENNIC_DONE) {
        return code;
    }
    const bool withMonc = sc.getWithmonc();
    // The starter bars count over the last Lmonc - 0.4 m above the root, and the base bars must
    // hold alone beyond that. A 3 m stem with Lmonc = 1.2 m is designed at 2.2 m from the head.
    // reinfCheckElement uses the same 0.4, so the two must change together.
    const double xd = withMonc ? se.length - (sc.getLmonc() - 0.4) : se.length;
    // This also catches starter bars longer than the stem, for which xd would be negative.
    if (xd < 0.41) {
        return FENNIC_ERR_STARTER_BARS_LENGTH;
    }
    const mEnvelopediagrams& stemEnv = envelopes.Stem;
    if (stemEnv.Abscissae.size() < 2) {
        return FENNIC_ERR_ENVELOPE;
    }
    ReinfValues at;
    // Limiting x to the last abscissa keeps an element slightly longer than its envelope from
    // finding no interval.
    if (!reinfValuesAt(stemEnv, std::min(xd, stemEnv.Abscissae.back()), at)) {
        return FENNIC_ERR_ENVELOPE;
    }
    const double Md = std::fabs(at.mmax) > std::fabs(at.mmin) ? at.mmax : at.mmin;
    // Tension takes precedence: a maximum above 1e-6 is used, and otherwise the minimum, which is
    // the largest compression.
    const double Nd = at.nmax > 1e-6 ? at.nmax : at.nmin;
    verSezRett s = reinfStemSection(sc, L);
    // The tension side follows the moment's sign and must be set before the trials. cantStemVerify
    // uses the same pairing, with the flag false for positive moments.
    s.setFibreTeseInf(Md <= 0.0);
    s.setN(Nd * 10.0);
    double H = 0.0;
    code = reinfSectionDepth(se, xd == 0.0 ? xd + 0.0001 : xd, true, stemOutline, H);
    if (code != FENNIC_DONE) {
        return code;
    }
    s.setH(H);
    // Rounding up for the widest spacing and down for the narrowest keeps each trial within both
    // limits: L = 1 m, IntMax = 30 and IntMin = 10 give 4 to 10 bars.
    const int nmin = std::max(reinfCount(std::ceil(L * 100.0 / sc.getIntMax())), reinfCornerBars);
    const int nmax = reinfCount(std::floor(L * 100.0 / sc.getIntMin()));
    // Close limits can leave no whole count between them: for 1 m, IntMax = 24 asks for at least 5
    // bars and IntMin = 23 allows at most 4.
    if (nmin > nmax) {
        return FENNIC_ERR_STEM_BARS_SPACING;
    }
    ReinfTrial trial = reinfTrialLoop(s, nmin, nmax, sc.getStepArmatura(), Md, false);
    stem.setIntbase(roundBarSpacing(trial.spacing));
    // Second pass, at the root: the base bars found above stay in the record and only the number
    // of starter bars varies. The first factor is saved as SFmiddle beforehand because `trial` is
    // overwritten.
    if (withMonc) {
        stem.setSFmiddle(trial.sf);
        stem.setLnMonc(sc.getLmonc());
        const double mmax0 = stemEnv.MMax.empty() ? 0.0 : stemEnv.MMax.back();
        const double mmin0 = stemEnv.MMin.empty() ? 0.0 : stemEnv.MMin.back();
        const double Md0 = std::fabs(mmax0) > std::fabs(mmin0) ? mmax0 : mmin0;
        s.setFibreTeseInf(Md0 <= 0.0);
        code = reinfSectionDepth(se, se.length, true, stemOutline, H);
        if (code != FENNIC_DONE) {
            return code;
        }
        s.setH(H);
        s.setFImonc(sc.getFimonc());
        // No minimum of two applies here, since the starter bars have no corner bars and Nmonc
        // takes the whole count.
        const int mmin = reinfCount(std::ceil(L * 100.0 / sc.getIntMaxmonc()));
        const int mmax = reinfCount(std::floor(L * 100.0 / sc.getIntMinmonc()));
        if (mmin > mmax) {
            return FENNIC_ERR_STARTER_BARS_SPACING;
        }
        trial = reinfTrialLoop(s, mmin, mmax, sc.getStepArmatura(), Md0, true);
        stem.setIntmonc(roundBarSpacing(trial.spacing));
    }
    // `trial` holds the starter-bar pass when there is one and the base-bar pass otherwise, so
    // this is the factor at the root in both cases.
    stem.setSFjoint(trial.sf);
    stem.setFibaseMonte(sc.getFibaseMonte());
    stem.setFibaseValle(sc.getFibaseValle());
    stem.setFimonc(sc.getFimonc());
    advanceSolverStep(data);

    // The foundation: one section record, one bar-count range for both cantilevers.
    verSezRett f = reinfFondSection(fc, L);
    const int fmin = std::max(reinfCount(std::ceil(L * 100.0 / fc.getIntMax())), reinfCornerBars);
    const int fmax = reinfCount(std::floor(L * 100.0 / fc.getIntMin()));
    if (fmin > fmax) {
        return FENNIC_ERR_FOUNDATION_BARS_SPACING;
    }
    if (wall.getLheel() > 0.0) {
        if (envelopes.Heel.MMax.empty() || envelopes.Heel.MMin.empty()) {
            return FENNIC_ERR_ENVELOPE;
        }
        const double Mh = reinfRootMoment(envelopes.Heel);
        // Heel and toe share the record `f`, so tension side and depth are set anew for each
        // before its trials; the loop itself replaces the bar counts.
        f.setFibreTeseInf(Mh <= 0.0);
        f.setH(wall.getHheelInc() * 1000.0);
        const ReinfTrial t = reinfTrialLoop(f, fmin, fmax, fc.getStepArmatura(), Mh, false);
        fond.Heel.setInter(roundBarSpacing(t.spacing));
        fond.Heel.setSF(t.sf);
    }
    advanceSolverStep(data);
    if (wall.getLtip() > 0.0) {
        if (envelopes.Tip.MMax.empty() || envelopes.Tip.MMin.empty()) {
            return FENNIC_ERR_ENVELOPE;
        }
        const double Mt = reinfRootMoment(envelopes.Tip);
        f.setFibreTeseInf(Mt >= 0.0); // the toe element runs the other way
        f.setH(wall.getHtipInc() * 1000.0);
        const ReinfTrial t = reinfTrialLoop(f, fmin, fmax, fc.getStepArmatura(), Mt, false);
        fond.Tip.setInter(roundBarSpacing(t.spacing));
        fond.Tip.setSF(t.sf);
    }
    advanceSolverStep(data);
    fond.setFiSup(fc.getFiSup());
    fond.setFiInf(fc.getFiInf());
    // The cantilever with the lower factor gives its factor and spacing to the whole slab; on
    // equal factors the heel is taken.
    const mCantFondReinf& governing = fond.Heel.getSF() > fond.Tip.getSF() ? fond.Tip : fond.Heel;
    fond.setSF(governing.getSF());
    fond.setInter(governing.getInter());

    reinforcements.Stem = stem;
    reinforcements.Foundation = fond;
    reinforcements.setIsCdExecute(true);
    return FENNIC_DONE;
}

namespace {

// Least safety factors for positive and negative moments. They start at 1000, the value also given
// to a vanishing moment, so a cantilever the wall does not have cannot spoil the verdict.
struct ReinfMinima {
    double plus = 1000.0;
    double minus = 1000.0;
};

// Eleven sections of one element, from the free end to the root: each checked for both bending
// directions, its record appended. `tensionPlus` is FibreTeseInf for the positive moment;
// `stem` selects the horizontal cut and the starter bars.
FennicCode reinfCheckElement(const mEnvelopediagrams& env, const ReinfElement& e,
                             const FennicPolyline& outline, bool stem, bool tensionPlus, verSezRett s,
                             double cover, int starterCount, double starterLength, ReinfMinima& minima,
                             std::vector<mSectionCaVerify>& records) {
    // Fewer than two abscissas form no interval to interpolate in: no record is added and the
    // minima stay as they were.
    if (env.Abscissae.size() < 2) {
        return FENNIC_DONE;
    }
    // Ten equal steps give eleven stations: an envelope ending at 3 m is read at 0, 0.3, 0.6 and
    // so on up to 3.
    const double step = env.Abscissae.back() / 10.0;
    for (int i = 0; i <= 10; ++i) {
        const double x = i * step;
        ReinfValues at;
        if (!reinfValuesAt(env, x, at)) {
            break;
        }
        const double Nd = stem ? (at.nmax > 1e-6 ? at.nmax : at.nmin) : 0.0;
        s.setN(Nd * 10.0);
        double H = 0.0;
        // The cut is moved 0.1 mm, inwards at the free end and towards the free end elsewhere, so
        // that it does not run along an end edge of the outline. Only the depth uses the shifted
        // abscissa; moments and record keep x.
        const FennicCode code = reinfSectionDepth(e, x == 0.0 ? x + 0.0001 : x - 0.0001, stem, outline, H);
        if (code != FENNIC_DONE) {
            return code;
        }
        s.setH(H);
        if (stem && starterLength > 0.0) {
            // The strict comparison leaves the section at the top of the starter zone to the base
            // bars alone, as reinfDesignExec designed it.
            s.setNmonc(x > e.length - (starterLength - 0.4) ? starterCount : 0);
        }
        mSectionCaVerify record;
        s.setFibreTeseInf(tensionPlus);
        // The neutral axis is read from the record right after each capacity call, because the
        // second call, with the tension side reversed, replaces it.
        const double muPlus = MuSezRett(s);
        record.setNAxisplus(s.getXN() * 10.0);
        s.setFibreTeseInf(!tensionPlus);
        const double muNeg = MuSezRett(s);
        record.setNAxisneg(s.getXN() * 10.0);
        // A moment below 1e-6 counts as none and gets 1000 instead of a quotient with a vanishing
        // divisor.
        const double sfPlus = std::fabs(at.mmax) < 1e-6 ? 1000.0 : muPlus / std::fabs(at.mmax);
        const double sfNeg = std::fabs(at.mmin) < 1e-6 ? 1000.0 : muNeg / std::fabs(at.mmin);
        minima.plus = std::min(minima.plus, sfPlus);
        minima.minus = std::min(minima.minus, sfNeg);
        record.setBase(s.getB());
        record.setAltezza(H);
        record.setCopriferro(cover);
        record.setX(x);
        record.setNd(Nd);
        record.setMdplus(at.mmax);
        record.setMdneg(at.mmin);
        record.setMuplus(muPlus);
        record.setMuneg(muNeg);
        record.setSfPlus(sfPlus);
        record.setSfNeg(sfNeg);
        // Records are added after those already in the list, so the caller passes a list that
        // belongs to the present design.
        records.push_back(record);
    }
    return FENNIC_DONE;
}

} // namespace

// Rebuilds the bars from the stored spacings and lets reinfCheckElement fill the section records.
// IsExecute is set only after the whole element was processed, which lets strVerifyExec tell an
// unfavourable verdict from a failure.
FennicCode cantStemVerify(const FennicData& data, const mEnvelopeGroup& envelopes, mCantStemReinf& stem) {
    const mWallProperty& wall = data.Wall;
    const mCantElevCriterion& sc = wall.StemCriterion;
    const double L = wall.getL();
    ReinfElement se;
    FennicCode code = reinfElementOf(wall, beamStem, se);
    if (code != FENNIC_DONE) {
        return code;
    }
    FennicPolyline outline;
    code = reinfExtendedStemOutline(wall, outline);
    if (code != FENNIC_DONE) {
        return code;
    }
    // The negated test refuses NaN as well, and it protects the division by the spacing further
    // down.
    if (!(stem.getIntbase() >= reinfLeastSpacing)) {
        return FENNIC_ERR_STEM_BARS_SPACING;
    }
    const bool withMonc = sc.getWithmonc();
    int starterCount = 0;
    if (withMonc) {
        if (se.length < stem.getLnMonc()) {
            return FENNIC_ERR_STARTER_BARS_LENGTH;
        }
        if (!(stem.getIntmonc() >= reinfLeastSpacing)) {
            return FENNIC_ERR_STARTER_BARS_SPACING;
        }
        starterCount = reinfCount(std::floor(L * 100.0 / stem.getIntmonc()));
    }
    verSezRett s = reinfStemSection(sc, L);
    // Whole bars that fit the spacing: 1 m at 15 cm gives 6, so Nsup = Ninf = 4 beside the corner
    // bars.
    const int n = std::max(reinfCount(std::floor(L * 100.0 / stem.getIntbase())), reinfCornerBars);
    s.setNsup(n - 2);
    s.setNinf(n - 2);
    s.setFImonc(sc.getFimonc());
    ReinfMinima minima;
    code = reinfCheckElement(envelopes.Stem, se, outline, true, false, s, sc.getCF(), starterCount,
                             withMonc ? stem.getLnMonc() : 0.0, minima, stem.Sections);
    if (code != FENNIC_DONE) {
        return code;
    }
    stem.setIsExecute(true);
    return minima.plus >= 1.0 && minima.minus >= 1.0 ? reinfStemSatisfied : reinfStemNotSatisfied;
}

// Checks both cantilevers with one bar count taken from the common spacing. A cantilever not
// longer than 1e-6 is skipped and its minima keep their starting value, so the verdict rests on
// the other one.
FennicCode cantFondVerify(const FennicData& data, const mEnvelopeGroup& envelopes, mFondReinf& foundation) {
    const mWallProperty& wall = data.Wall;
    const mCantFondCriterion& fc = wall.FoundationCriterion;
    const double L = wall.getL();
    FennicPolyline outline;
    FennicCode code = foundationSlabOutline(wall, outline);
    if (code != FENNIC_DONE) {
        return code;
    }
    const bool heel = wall.getLheel() > 1e-6;
    const bool toe = wall.getLtip() > 1e-6;
    // Without heel and toe there is nothing to reinforce, so a missing spacing is no error then.
    if ((heel || toe) && !(foundation.getInter() >= reinfLeastSpacing)) {
        return FENNIC_ERR_FOUNDATION_BARS_SPACING;
    }
    verSezRett s = reinfFondSection(fc, L);
    if (heel || toe) {
        const int n = std::max(reinfCount(std::floor(L * 100.0 / foundation.getInter())), reinfCornerBars);
        s.setNsup(n - 2);
        s.setNinf(n - 2);
    }
    ReinfMinima heelMinima, toeMinima;
    if (heel) {
        ReinfElement he;
        code = reinfElementOf(wall, beamHeel, he);
        if (code != FENNIC_DONE) {
            return code;
        }
        code = reinfCheckElement(envelopes.Heel, he, outline, false, false, s, fc.getCF(), 0, 0.0, heelMinima,
                                 foundation.Heel.Sections);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    if (toe) {
        ReinfElement te;
        code = reinfElementOf(wall, beamToe, te);
        if (code != FENNIC_DONE) {
            return code;
        }
        // The record is passed by value, so nothing the heel's check set in it carries over. The
        // tension flag is the reverse of the heel's, as in the design.
        code = reinfCheckElement(envelopes.Tip, te, outline, false, true, s, fc.getCF(), 0, 0.0, toeMinima,
                                 foundation.Tip.Sections);
        if (code != FENNIC_DONE) {
            return code;
        }
    }
    foundation.setIsExecute(true);
    const bool satisfied =
        heelMinima.plus >= 1.0 && heelMinima.minus >= 1.0 && toeMinima.plus >= 1.0 && toeMinima.minus >= 1.0;
    return satisfied ? reinfFondSatisfied : reinfFondNotSatisfied;
}

// Runs the stem check before the foundation check and merges their verdicts. Failure is recognised
// by IsExecute and not by the code, so both flags must be clear on entry; otherwise a check that
// broke off would pass for a finished one.
FennicCode strVerifyExec(const FennicData& data, const mEnvelopeGroup& envelopes,
                         mReinforcements& reinforcements) {
    const FennicCode s = cantStemVerify(data, envelopes, reinforcements.Stem);
    if (!reinforcements.Stem.getIsExecute()) {
        return s;
    }
    advanceSolverStep(data);
    const FennicCode f = cantFondVerify(data, envelopes, reinforcements.Foundation);
    if (!reinforcements.Foundation.getIsExecute()) {
        return f;
    }
    advanceSolverStep(data);
    reinforcements.setIsVerExecute(true);
    if (s == reinfStemSatisfied && f == reinfFondSatisfied) {
        return FENNIC_STR_SATISFIED; // 65
    }
    if (s == reinfStemSatisfied && f == reinfFondNotSatisfied) {
        return FENNIC_STR_FOUNDATION_NOT_SATISFIED; // 67
    }
    if (s == reinfStemNotSatisfied && f == reinfFondSatisfied) {
        return FENNIC_STR_STEM_ONLY_NOT_SATISFIED; // 69
    }
    return FENNIC_STR_NOT_SATISFIED; // 66
}

} // namespace fennic
