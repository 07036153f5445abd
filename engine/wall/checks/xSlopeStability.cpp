/*
 * Searches trial slip circles for the lowest global-stability factor of each load combination and
 * turns the outcome into stored results and messages. The design check picks the combinations that
 * enable it, has the model cut into strips once and hands them to the search. Combinations that
 * read equal values form a group, and one search per group walks the grid centres and their radii.
 * A circle is cut once and then weighed for every combination still searching, while left-out
 * circles gather in one shared list. Results are copied back to the other members of a group, and
 * the design keeps the smallest factor.
 */
#include "engine/wall/checks/xSlopeStability.h"

#include "engine/wall/model/xFormat.h"
#include "engine/wall/model/xSheetpilingData.h"
#include "engine/wall/model/xSlopeSettings.h"
#include "engine/wall/model/xTolerances.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Unit weight of water passed to the safety factor, N/mm³.
constexpr double kSlopeGammaW = 1e-5;
// More radii than this at one centre is not a search the input can mean.
constexpr double kMaxRadiiPerCentre = 1e6;

// Everything of a combination that its global-stability search reads: two combinations with
// the same values find the same circles.
std::vector<double> searchSignature(const xLoadComb& comb) {
    // The values are flattened in a fixed order and compared exactly, without a tolerance. A value
    // that the search starts to read must be added here as well, or combinations that differ in it
    // would share one result.
    std::vector<double> v;
    // A missing factor counts as 0.0, just as searchDistinct reads it, so a missing and a zero
    // factor may share a search.
    const auto factor = comb.ulsFactors.find(ULS_GLOBAL_STABILITY);
    v.push_back(factor == comb.ulsFactors.end() ? 0.0 : factor->second);
    v.push_back(comb.seismicAction.getSt());
    v.push_back(comb.seismicAction.k(0));
    v.push_back(comb.seismicAction.k(1));
    v.push_back(comb.getSeismFact());
    for (const GeoCombFactor& f : comb.geoFactors) {
        v.push_back(f.actionFactor);
        v.push_back(f.resistanceFactor);
    }
    // The two counts help tell apart lists that flatten to the same length: three geoFactors with
    // no actions give 5 + 6 + 2 = 13 values, and so do no geoFactors with four actions, of which
    // two are read (5 + 2 + 6).
    v.push_back(static_cast<double>(comb.geoFactors.size()));
    // The first action weighs the soil; the actions of the load conditions (from the fourth
    // on) weigh the loads. The geotechnical and water actions are not read.
    v.push_back(static_cast<double>(comb.actions.size()));
    for (std::size_t i = 0; i < comb.actions.size(); ++i) {
        // Two combinations that differ only in these two actions still share one search.
        if (i == 1 || i == 2)
            continue;
        const xAction& a = comb.actions[i];
        v.push_back(a.getIsActive() ? 1.0 : 0.0);
        v.push_back(a.getFactor(ACT_FAVOURABLE));
        v.push_back(a.getFactor(ACT_UNFAVOURABLE));
    }
    return v;
}

} // namespace

// --- xGridPointResults ---------------------------------------------------------------------

DASTEL_IO_DEFINE(xGridPointResults)

void xGridPointResults::reset() {
    Mstab = 0.0;
    Mdestab = 0.0;
    centre.zeros();
    // A very large factor stands for "nothing found yet", so that an ordinary factor replaces it
    // in a smaller-than comparison. The search starts from the same 1e10.
    sf = 1e10;
    radius = 0.0;
}

// The centre has no frame of its own.
void xGridPointResults::Write(outstream& os) const {
    // Read takes the values back in this order, which is not that of the constructor used in the
    // search (moments, centre, factor, radius). Changing it here alone would swap values without
    // an error.
    os << sf << radius << Mstab << Mdestab << centre.x << centre.y;
}

void xGridPointResults::Read(instream& is, int) {
    is >> sf >> radius >> Mstab >> Mdestab >> centre.x >> centre.y;
}

// --- slopeStabilityCheckInfo ---------------------------------------------------------------

slopeStabilityCheckInfo* slopeStabilityCheckInfo::clone() const {
    // Gives a separate heap copy made by the copy constructor; the caller takes charge of the
    // pointer.
    return new slopeStabilityCheckInfo(*this);
}

// The numbers come from data, not from the separate sf member, so getCheckInfo has to fill both.
// Lengths are printed as stored, without conversion.
std::string slopeStabilityCheckInfo::getString() const {
    std::string text = iTranslate("Verifica a stabilita' non soddisfatta comb=");
    text += combName;
    text += iTranslate(", sf=");
    text += dastel::formatGeneral(data.sf);
    text += iTranslate(", R=");
    text += dastel::formatGeneral(data.radius);
    text += iTranslate(", (xc, yc)=(");
    text += dastel::formatGeneral(data.xc);
    text += ",";
    text += dastel::formatGeneral(data.yc);
    text += ")";
    return text;
}

// --- xSlopeStability -----------------------------------------------------------------------

DASTEL_IO_DEFINE(xSlopeStability)

void xSlopeStability::reset() {
    // Clears the worst circle, the per-centre results and the slices together, since they describe
    // one search, and then the identity held by the base.
    data = stabChekData();
    gridPointRes.clear();
    stripesMin.clear();
    xCheckCombID::reset();
}

void xSlopeStability::Write(outstream& os) const {
    xCheckCombID::pub_write(os);
    write_vec_obj(gridPointRes, os);
    // The slices are a vector of vectors: the outer count is written by hand and write_vec_obj
    // handles each inner list. Read relies on this count to know how many lists follow.
    os << static_cast<int>(stripesMin.size());
    for (const std::vector<xClipData>& slice : stripesMin)
        write_vec_obj(slice, os);
    os << data.xc << data.yc << data.sf << data.radius << data.Mstab << data.Mdestab;
}

void xSlopeStability::Read(instream& is, int) {
    xCheckCombID::pub_read(is);
    read_vec_obj(gridPointRes, is);
    // Existing slices are dropped first because the loop below appends.
    stripesMin.clear();
    int count = 0;
    is >> count;
    // The count comes from the stream, so it is checked before it reserves memory or drives the
    // loop.
    dastel::checkVectorCount(is, count, 4, "xSlopeStability");
    dastel::reserveForRead(stripesMin, count);
    for (int i = 0; i < count; ++i) {
        // The empty list is added first and filled in place, which avoids copying a finished list
        // into the vector.
        stripesMin.emplace_back();
        read_vec_obj(stripesMin.back(), is);
    }
    is >> data.xc >> data.yc >> data.sf >> data.radius >> data.Mstab >> data.Mdestab;
}

// Copies the identity and the worst circle into a new object, so the message can be kept after
// this result has changed or gone. The factor is stored twice: in sf for use as a plain check
// value and in data for the text.
osg::ref_ptr<slopeStabilityCheckInfo> xSlopeStability::getCheckInfo() const {
    osg::ref_ptr<slopeStabilityCheckInfo> info = new slopeStabilityCheckInfo;
    info->sf = data.sf;
    info->idObj = m_idObj;
    info->combIndex = m_combIndex;
    info->combName = m_combName;
    info->data = data;
    return info;
}

// Keeps only the clip values of each piece, copied out of the shared sliceSeg objects. The search
// overwrites those pieces for the next combination, so holding on to the pointers would let a
// later evaluation change the reported slices.
void xSlopeStability::copySlicesToStripesMin(const xSliceStrips& slices) {
    stripesMin.clear();
    stripesMin.reserve(slices.size());
    for (const xSliceStrip& slice : slices) {
        std::vector<xClipData>& copy = stripesMin.emplace_back();
        copy.reserve(slice.size());
        for (const osg::ref_ptr<sliceSeg>& piece : slice)
            copy.push_back(piece->clip);
    }
}

// Runs the search for a single combination. The strips are built only if the caller passes an
// empty list and are left in it, so further calls can reuse them; strips passed in must belong to
// the same model and settings, as nothing here compares them.
DastelErrorType xSlopeStability::check(double spacing, double gammaW, const xSlopeStabilitySettings& settings,
                                       const std::vector<xBoundSoilLayer>& soilLayers,
                                       const xBoundSoilLayer& boundaryLayer,
                                       const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                                       const xWaterTable& water, xSliceStrips& strips,
                                       std::vector<err_circle>& rejected) {
    if (strips.empty()) {
        const DastelErrorType err = buildSlopeStripes(water, settings, soilLayers, boundaryLayer, strips);
        if (err != DASTEL_OK)
            return err;
    }
    std::vector<DastelErrorType> codes;
    searchCombinations({this}, {&comb}, spacing, gammaW, settings, conditions, water, strips, rejected, codes);
    // One result and one combination were passed, so codes holds exactly one entry and front() is
    // valid.
    return codes.front();
}

// Pairs results with combs by position and ignores the surplus of the longer list. The pointers
// must not be null and should name different results. On return codes has one entry per pair,
// including those that took over another's outcome.
void xSlopeStability::searchCombinations(const std::vector<xSlopeStability*>& results,
                                         const std::vector<const xLoadComb*>& combs, double spacing,
                                         double gammaW, const xSlopeStabilitySettings& settings,
                                         const std::vector<xLoadCond>& conditions, const xWaterTable& water,
                                         xSliceStrips& strips, std::vector<err_circle>& rejected,
                                         std::vector<DastelErrorType>& codes) {
    // Two index spaces meet below: leader maps a combination to its group, searched maps a group
    // back to the combination searched for it. With combinations A, A, B, leader is {0, 0, 1} and
    // searched is {0, 2}; the second A therefore copies from results[searched[0]], the first one.
    const std::size_t all = std::min(results.size(), combs.size());
    // A combination that reads the same values as an earlier one takes that one's results.
    std::vector<std::size_t> leader(all);
    std::vector<std::vector<double>> signatures;
    std::vector<xSlopeStability*> distinctResults;
    std::vector<const xLoadComb*> distinctCombs;
    std::vector<std::size_t> searched;
    for (std::size_t c = 0; c < all; ++c) {
        std::vector<double> signature = searchSignature(*combs[c]);
        // A linear search through the signatures found so far; the first combination with a given
        // signature becomes the one that is searched.
        const auto same = std::find(signatures.begin(), signatures.end(), signature);
        if (same != signatures.end()) {
            leader[c] = static_cast<std::size_t>(same - signatures.begin());
            continue;
        }
        leader[c] = signatures.size();
        // The group number was taken from the size just above, before this push; the other order
        // would number each group one too high.
        signatures.push_back(std::move(signature));
        distinctResults.push_back(results[c]);
        distinctCombs.push_back(combs[c]);
        searched.push_back(c);
    }
    std::vector<DastelErrorType> distinctCodes;
    searchDistinct(distinctResults, distinctCombs, spacing, gammaW, settings, conditions, water, strips, rejected,
                   distinctCodes);
    codes.assign(all, DASTEL_OK);
    for (std::size_t c = 0; c < all; ++c) {
        codes[c] = distinctCodes[leader[c]];
        const xSlopeStability& from = *results[searched[leader[c]]];
        // The searched combination already holds its own results.
        if (&from == results[c])
            continue;
        xSlopeStability& to = *results[c];
        // Only the outcome is copied. The check identity set by the caller stays, so each
        // combination is still reported under its own name and index.
        to.data = from.data;
        to.gridPointRes = from.gridPointRes;
        to.stripesMin = from.stripesMin;
    }
}

// Searches all the combinations in one pass over centres and radii. The geometry of a circle is
// common to them, so it is tested and cut once, and only the weighing is repeated. Each
// combination has its own code and drops out when it fails, while the others go on.
void xSlopeStability::searchDistinct(const std::vector<xSlopeStability*>& results,
                                         const std::vector<const xLoadComb*>& combs, double spacing,
                                         double gammaW, const xSlopeStabilitySettings& settings,
                                         const std::vector<xLoadCond>& conditions, const xWaterTable& water,
                                         xSliceStrips& strips, std::vector<err_circle>& rejected,
                                         std::vector<DastelErrorType>& codes) {
    const std::size_t nComb = std::min(results.size(), combs.size());
    codes.assign(nComb, DASTEL_OK);
    std::vector<dastel::SlopeCombinationFactors> factors;
    factors.reserve(nComb);
    std::vector<double> gammaR(nComb, 0.0);
    for (std::size_t c = 0; c < nComb; ++c) {
        xSlopeStability& S = *results[c];
        // The worst circle starts at the 1e10 placeholder; the first usable circle with a smaller
        // factor replaces it.
        S.data.sf = 1e10;
        S.data.radius = 0.0;
        S.stripesMin.clear();
        // Built once per combination before the loops, from the strips; the strips must therefore
        // be complete by now.
        factors.emplace_back(strips, spacing, conditions, *combs[c]);
        const auto factor = combs[c]->ulsFactors.find(ULS_GLOBAL_STABILITY);
        gammaR[c] = factor == combs[c]->ulsFactors.end() ? 0.0 : factor->second;
    }
    // Counts the combinations whose code is still DASTEL_OK. At zero, both the centre loop and the
    // radius loop end early.
    std::size_t active = nComb;
    // A failure that does not depend on the combination stops every one still searching.
    auto failAll = [&](DastelErrorType code) {
        for (DastelErrorType& c : codes)
            if (c == DASTEL_OK)
                c = code;
        active = 0;
    };

    const int formulation = settings.getFormulation();
    const double step = settings.getStepradius();
    xSliceStrips slices;
    dastel::SlopeCircleSlices circle;
    dastel::SlopeCombinationFactors::Scratch scratch;
    // Formulation 0 asks the cut for the sine only and formulation 1, passed on as the bishop
    // flag, for the tangent only. Another value asks for both, until the first circle that can be
    // cut ends the search with a formulation error.
    circle.needSine = formulation != 1;
    circle.needTangent = formulation != 0;
    std::vector<xGridPointResults> best(nComb);
    dastel::SlopeModelEdges edges;
    edges.build(strips);
    // Circles left out because they are no mechanism of the model: when nothing else is found
    // the combination has no factor rather than a failure.
    bool edgeLeftOut = false;
    // Kept per combination, unlike edgeLeftOut: the turning direction depends on the loads and
    // factors, while meeting a model edge depends on geometry alone.
    std::vector<char> turned(nComb, 0);
    std::vector<char> evaluated(nComb, 0);
    // Merges rejections with the same centre, reason and crossed edges into one entry that grows
    // its radius range. Keeping the edges in the key lets a centre have one entry for circles
    // through the left side and another for those that also meet the bottom.
    auto leaveOut = [&](const Point& O, double R, int reason, int crossed) {
        auto same = std::find_if(rejected.begin(), rejected.end(), [&](const err_circle& e) {
            return std::fabs(e.xc - O(0)) < 1e-5 && std::fabs(e.yc - O(1)) < 1e-5 && e.reason == reason &&
                   e.edges == crossed;
        });
        auto addRadius = [R](err_circle& e) {
            // The radii stay sorted and free of duplicates. Several combinations can reject the
            // same circle for its turning direction, and it must be counted once.
            const auto at = std::lower_bound(e.radii.begin(), e.radii.end(), R);
            if (at == e.radii.end() || *at != R)
                e.radii.insert(at, R);
        };
        if (same != rejected.end()) {
            same->rMin = std::min(same->rMin, R);
            same->rMax = std::max(same->rMax, R);
            addRadius(*same);
            return;
        }
        err_circle e{O(0), O(1), R, R};
        e.reason = reason;
        e.edges = crossed;
        e.xLeft = edges.xLeft;
        e.xRight = edges.xRight;
        e.yBottom = edges.yBottom;
        addRadius(e);
        rejected.push_back(e);
    };
    for (const xGridPoint& point : settings.centersGrid.points) {
        if (active == 0)
            break;
        const double Rmin = point.getMinRadius();
        const double Rmax = point.getMaxRadius();
        // A reversed range invalidates the whole grid definition: every combination still
        // searching fails, not just this centre.
        if (Rmin > Rmax) {
            failAll(DASTEL_ERR_FAILURE_CIRCLES);
            break;
        }
        // The radii Rmin, Rmin + dR, ... short of Rmax; a single radius when both are equal.
        // A range without a positive step, or one that would need more radii than any
        // search can mean, is no definition of the circles either.
        int n = 1;
        if (Rmax > Rmin) {
            // With Rmin 1000, Rmax 5000 and step 1000, count is 4 and n becomes 5, so dR is 800
            // and the radii are 1000, 1800, 2600, 3400 and 4200. The settings' step is thus an
            // upper bound on the real spacing.
            const double count = (Rmax - Rmin) / step;
            // Written as negated comparisons so that a NaN is refused too. The upper limit also
            // keeps the conversion to int below within range.
            if (!(step > 0.0) || !(count < kMaxRadiiPerCentre)) {
                failAll(DASTEL_ERR_FAILURE_CIRCLES);
                break;
            }
            n = static_cast<int>(count) + 1;
        }
        const double dR = (Rmax - Rmin) / n;
        const Point O = point.centre;
        const xPoint2d centre(O(0), O(1));
        // best holds the lowest factor at this centre only, so it restarts here, while
        // results[c]->data carries the lowest one over all centres.
        for (xGridPointResults& b : best)
            b = xGridPointResults(0.0, 0.0, centre, 1e10, 0.0);
        std::fill(evaluated.begin(), evaluated.end(), 0);
        double R = Rmin;
        for (int k = 0; k < n && active > 0; ++k, R += dR) {
            // A circle whose arc runs through a side or below the bottom of the model would
            // turn soil that the model only ends at, not soil that the ground surface frees:
            // no mechanism of it.
            if (const int crossed = edges.crossed(O, R)) {
                leaveOut(O, R, err_circle::ModelEdge, crossed);
                edgeLeftOut = true;
                continue;
            }
            // The factors need the numbers of the slices only; the slices themselves are
            // built for a circle that becomes the worst of a combination.
            if (!circle.cut(O, R, spacing, gammaW, water, strips)) {
                // A failed cut has two outcomes. Below the model it is filed as a bottom crossing
                // and sets edgeLeftOut; otherwise the centre lies too low, which does not excuse a
                // combination that ends without results.
                if (circle.belowModel) {
                    leaveOut(O, R, err_circle::ModelEdge, dastel::SlopeModelEdges::Bottom);
                    edgeLeftOut = true;
                } else {
                    leaveOut(O, R, err_circle::CentreBelowProfile, 0);
                }
                continue;
            }
            if (formulation != 0 && formulation != 1) {
                failAll(DASTEL_ERR_STABILITY_FORMULATION);
                break;
            }
            bool sliced = false;
            for (std::size_t c = 0; c < nComb; ++c) {
                if (codes[c] != DASTEL_OK)
                    continue;
                double Mstab = 0.0, Mdestab = 0.0;
                double sf = factors[c].safetyFactor(circle, formulation == 1, scratch, Mstab, Mdestab);
                // A factor that is not a number (a degenerate circle) is never a result.
                if (!std::isfinite(sf) || !std::isfinite(Mstab) || !std::isfinite(Mdestab))
                    continue;
                // Tested before the division below. A combination without this factor has 0.0 here
                // and stops at its first circle with finite numbers, leaving the others to go on.
                if (gammaR[c] < getTolerances()->zero) {
                    codes[c] = DASTEL_ERR_STABILITY_FACTORS;
                    --active;
                    continue;
                }
                // The driving moment of a mechanism of the retained soil turns it towards the
                // excavation (clockwise, negative here). One that turns the soil the other way
                // is not a failure of this side: the partial factors and the seismic force are
                // taken for the excavation side, and the factor's magnitude would hide it.
                if (Mdestab > 0.0) {
                    leaveOut(O, R, err_circle::TurnsUphill, 0);
                    turned[c] = 1;
                    continue;
                }
                // The resisting side is reduced by the partial factor and the driving moment is
                // left as it is: a factor of 1.43 with gammaR 1.1 becomes 1.3. The design can
                // therefore compare the result with 1.0 directly.
                sf /= gammaR[c];
                Mstab /= gammaR[c];
                evaluated[c] = 1;

                xSlopeStability& S = *results[c];
                // A strict comparison, so among equal factors the first radius tried is kept.
                if (best[c].sf > sf)
                    best[c] = xGridPointResults(Mstab, Mdestab, centre, sf, R);
                // True only if this circle has just lowered best, because data.sf is never above
                // best after a circle has been handled. That is why the current Mstab and Mdestab
                // belong to the stored radius. Suppose one centre gave 1.2: a next centre with 1.5
                // changes best only, and its following circle with 1.1 changes both.
                if (S.data.sf > best[c].sf) {
                    S.data.xc = O(0);
                    S.data.yc = O(1);
                    S.data.sf = best[c].sf;
                    S.data.radius = best[c].radius;
                    S.data.Mstab = Mstab;
                    S.data.Mdestab = Mdestab;
                    // The values of this circle for this combination into its pieces, then
                    // copied: the worst circle is reported with them.
                    if (!sliced)
                        sliced = cutStripesWithCircle(O, R, strips, slices);
                    double ms = 0.0, md = 0.0;
                    // Called for the values it leaves in the slices; its return value and the
                    // moments ms and md are not used. The copy must follow at once, before the
                    // next combination writes into the same slices.
                    dastel::calc_sfslope(O, R, spacing, gammaW, 1.0, formulation == 1, conditions, *combs[c],
                                         water, slices, ms, md);
                    S.copySlicesToStripesMin(slices);
                }
            }
        }
        // A centre without a usable circle adds no entry, so the list may be shorter than the grid
        // and may differ in length between combinations. Positions in it are not grid indices.
        for (std::size_t c = 0; c < nComb; ++c)
            if (codes[c] == DASTEL_OK && evaluated[c])
                results[c]->gridPointRes.push_back(best[c]);
    }
    // Only circles left out as no mechanism of the model: no factor, and no failure either.
    for (std::size_t c = 0; c < nComb; ++c)
        if (codes[c] == DASTEL_OK && results[c]->gridPointRes.empty() && !edgeLeftOut && !turned[c])
            codes[c] = DASTEL_ERR_EMPTY_CENTRE_GRID;
}

double xSlopeStability::calc_sfslope(const Point& O, double R, double s, double gammaW, double F, bool bishop,
                                     const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                                     const xWaterTable& water, xSliceStrips& slices, double& Mstab,
                                     double& Mdestab) {
    // The dastel:: prefix is essential in this and the following forwarding methods: the bare name
    // would find the member itself and call it without end.
    return dastel::calc_sfslope(O, R, s, gammaW, F, bishop, conditions, comb, water, slices, Mstab, Mdestab);
}

double xSlopeStability::bishop_new(const Point& O, double R, double s, double gammaW,
                                   const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                                   const xWaterTable& water, xSliceStrips& slices, double& Mstab,
                                   double& Mdestab) {
    return dastel::bishop_new(O, R, s, gammaW, conditions, comb, water, slices, Mstab, Mdestab);
}

double xSlopeStability::fellenius_new(const Point& O, double R, double s, double gammaW,
                                      const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                                      const xWaterTable& water, xSliceStrips& slices, double& Mstab,
                                      double& Mdestab) {
    return dastel::fellenius_new(O, R, s, gammaW, conditions, comb, water, slices, Mstab, Mdestab);
}

double xSlopeStability::calcSafetyFactor_new(int formulation, Point O, double R, double s, double gammaW,
                                             const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                                             const xWaterTable& water, xSliceStrips& slices,
                                             DastelErrorType& err, double& Mstab, double& Mdestab) {
    return dastel::calcSafetyFactor_new(formulation, O, R, s, gammaW, conditions, comb, water, slices, err,
                                        Mstab, Mdestab);
}

double xSlopeStability::soil_LoadEffect_new(double s, const std::vector<xLoadCond>& conditions,
                                            const xLoadComb& comb, sliceSeg& b, actType t) {
    return dastel::soil_LoadEffect_new(s, conditions, comb, b, t);
}

void xSlopeStability::shpileLoadLoadEffect(const Point& O, double s, const std::vector<xLoadCond>& conditions,
                                           const xLoadComb& comb, double& X, double& Y) {
    dastel::shpileLoadLoadEffect(O, s, conditions, comb, X, Y);
}

// --- xSlopeStabilityDesign -----------------------------------------------------------------

DASTEL_IO_DEFINE(xSlopeStabilityDesign)

void xSlopeStabilityDesign::reset() {
    xBaseResults::reset();
    results.clear();
}

void xSlopeStabilityDesign::Write(outstream& os) const {
    xBaseResults::pub_write(os);
    write_vec_obj(results, os);
}

void xSlopeStabilityDesign::Read(instream& is, int) {
    xBaseResults::pub_read(is);
    read_vec_obj(results, is);
}

// Appends one result for each combination that has a factor, and warnings to errors for circles
// and combinations left out. A combination without an admissible circle is not a failure, so the
// return value can be DASTEL_OK with fewer results than combinations.
DastelErrorType xSlopeStabilityDesign::check(const xSheetpilingData& data, std::vector<xParaError>& errors) {
    // The wall supplies the spacing and the object id used below, so a missing wall or one of
    // another type ends the check before any strips are built.
    const auto* wall = dynamic_cast<const xPile_Sheetpiling*>(data.wall.get());
    if (!wall)
        return DASTEL_ERR_NO_PILE_WALL;
    xSliceStrips strips;
    std::vector<err_circle> rejected;
    // Every combination that enables the check is searched over the same cuts of the same
    // strips; the first failing one, in the order of the combinations, gives the code, with
    // the results of those before it kept.
    std::vector<const xLoadComb*> combs;
    for (const xLoadComb& comb : data.loadCombs)
        if (comb.checkActive(CHECK_GLOBAL_STABILITY))
            combs.push_back(&comb);
    if (!combs.empty()) {
        const xSlopeStabilitySettings& settings = data.calcSettings.slopeSettings;
        DastelErrorType err =
            buildSlopeStripes(data.waterTable, settings, data.soilLayers, data.boundaryLayer, strips);
        if (err != DASTEL_OK)
            return err;
        // Sized once, up front: the pointers taken below would dangle if this vector grew.
        std::vector<xSlopeStability> found(combs.size());
        std::vector<xSlopeStability*> pointers;
        for (std::size_t c = 0; c < combs.size(); ++c) {
            // The identity is set before the search, which copies only outcomes between equal
            // combinations and so leaves it intact.
            found[c].setCheckID(wall->getIdObj(), combs[c]->getcombIndex(), combs[c]->getCombName());
            pointers.push_back(&found[c]);
        }
        std::vector<DastelErrorType> codes;
        // The water weight passed here, 1e-5 N/mm³, equals 10 kN/m³: a cubic metre has 1e9 mm³,
        // which gives 1e4 N.
        xSlopeStability::searchCombinations(pointers, combs, wall->getSpacing(), kSlopeGammaW, settings, data.loadConds,
                                            data.waterTable, strips, rejected, codes);
        // Held back so that the ignored circles are listed first and the combinations they leave
        // without a factor after them.
        std::vector<xParaError> unfactored;
        for (std::size_t c = 0; c < combs.size(); ++c) {
            if (codes[c] != DASTEL_OK)
                return codes[c];
            // No admissible circle: no factor to report for this combination.
            if (found[c].get_gridPointRes().empty()) {
                unfactored.push_back(dastel::noAdmissibleCircleMessage(combs[c]->getCombName()));
                continue;
            }
            // Moved, not copied, as the per-centre results and slices can be large; found[c] is
            // not read again.
            results.push_back(std::move(found[c]));
        }
        addIgnoredCircleMessages(rejected, errors);
        errors.insert(errors.end(), unfactored.begin(), unfactored.end());
        computeSfMin();
        return DASTEL_OK;
    }
    addIgnoredCircleMessages(rejected, errors);
    computeSfMin();
    return DASTEL_OK;
}

// Also sets m_index, the position of the lowest factor in results. With no results the return
// value is 1e10 and m_index is 0, so the index alone does not prove that an entry exists.
double xSlopeStabilityDesign::getSfMin(xCheckInfoList* messages) {
    m_sf = 1e10;
    m_index = 0;
    for (std::size_t i = 0; i < results.size(); ++i) {
        const double sf = results[i].getSf();
        // Messages are tied to the running minimum: factors 0.9, 0.95, 0.8 give messages for the
        // first and the third. Among equal factors the first keeps the index.
        if (m_sf > sf) {
            m_sf = sf;
            m_index = static_cast<int>(i);
            if (sf < 1.0 && messages)
                messages->push_back(results[i].getCheckInfo());
        }
    }
    return m_sf;
}

void xSlopeStabilityDesign::computeSfMin() {
    // Passing nullptr refreshes the minimum and its index without producing messages.
    m_sf = getSfMin(nullptr);
}

// --- messages ------------------------------------------------------------------------------

namespace dastel {

// Writes one warning per entry for circles rejected by centre position or turning direction, in
// the order found, followed by at most one summary per model edge. Nothing is added for an empty
// list.
void addIgnoredCircleMessages(const std::vector<err_circle>& rejected, std::vector<xParaError>& errors) {
    // Model lengths are in mm and the messages in m: 12500 becomes 12.5 before formatting.
    auto m = [](double mm) { return formatFixed(mm * 0.001, 2); };
    auto warn = [&](const std::string& text) {
        xParaError message;
        message.SetErr(static_cast<DastelErrorType>(-1), text, -1, xParaError::TYPE_WARNING);
        errors.push_back(std::move(message));
    };
    // The circles through each edge of the model, summed up: a grid of centres near an edge
    // meets it at almost every centre, and one line per centre would bury the failures.
    struct EdgeCount {
        int edge;
        std::size_t circles = 0;
        std::vector<std::pair<double, double>> centres{};
        double coordinate = 0.0;
    };
    EdgeCount byEdge[] = {{SlopeModelEdges::LeftSide}, {SlopeModelEdges::RightSide}, {SlopeModelEdges::Bottom}};
    for (const err_circle& e : rejected) {
        if (e.reason == err_circle::ModelEdge) {
            for (EdgeCount& c : byEdge) {
                // The edges are bits, so a circle through two of them counts under both. If one
                // centre has three circles through the left side and two through left side and
                // bottom, the left summary says 5 circles of 1 centre and the bottom one 2 circles
                // of 1 centre.
                if (!(e.edges & c.edge))
                    continue;
                // An entry without listed radii still stands for one circle.
                c.circles += std::max<std::size_t>(1, e.radii.size());
                // The same centre can occur in several entries with different edge sets, so it is
                // matched with the tolerance leaveOut uses and counted once.
                const bool known = std::any_of(c.centres.begin(), c.centres.end(), [&](const auto& p) {
                    return std::fabs(p.first - e.xc) < 1e-5 && std::fabs(p.second - e.yc) < 1e-5;
                });
                if (!known)
                    c.centres.emplace_back(e.xc, e.yc);
                c.coordinate = c.edge == SlopeModelEdges::LeftSide    ? e.xLeft
                               : c.edge == SlopeModelEdges::RightSide ? e.xRight
                                                                      : e.yBottom;
            }
            continue;
        }
        // Exact equality is right here: both ends start from the same R and move apart only when
        // another radius is merged in.
        const bool one = e.rMin == e.rMax;
        std::string text;
        if (one)
            text = iTranslate("Il cerchio di centro (") + m(e.xc) + "," + m(e.yc) + ") " + iTranslate("di raggio R=") +
                   m(e.rMin);
        else
            text = iTranslate("I cerchi di centro (") + m(e.xc) + "," + m(e.yc) + ") " + iTranslate("e raggi tra [") +
                   m(e.rMin) + "," + m(e.rMax);
        // The range text above leaves its bracket open, and the plural endings below begin with
        // the closing one. Keep both halves matched when editing or translating them.
        if (e.reason == err_circle::TurnsUphill)
            text += one ? iTranslate(", e' ignorato perche' il momento instabilizzante ruota il terreno verso monte")
                        : iTranslate("], sono stati ignorati perche' il momento instabilizzante ruota il terreno verso "
                                     "monte");
        else
            text += one ? iTranslate(", e' ignorato perche' il centro e' al di sotto dell'intersezione con il profilo")
                        : iTranslate("], sono stati ignorati perche' il centro e' al di sotto dell'intersezione con il "
                                     "profilo");
        warn(text);
    }
    for (const EdgeCount& c : byEdge) {
        if (c.circles == 0)
            continue;
        const bool oneCircle = c.circles == 1;
        std::string text = std::to_string(c.circles) + (oneCircle ? iTranslate(" cerchio di ") : iTranslate(" cerchi di ")) +
                           std::to_string(c.centres.size()) +
                           (c.centres.size() == 1 ? iTranslate(" centro ") : iTranslate(" centri ")) +
                           (oneCircle ? iTranslate("ignorato: attraversa ") : iTranslate("ignorati: attraversano "));
        if (c.edge == SlopeModelEdges::LeftSide)
            text += iTranslate("il lato sinistro del modello (x = ") + m(c.coordinate) + " m)";
        else if (c.edge == SlopeModelEdges::RightSide)
            text += iTranslate("il lato destro del modello (x = ") + m(c.coordinate) + " m)";
        else
            text += iTranslate("il fondo del modello (y = ") + m(c.coordinate) + " m)";
        warn(text);
    }
}

// Used for a combination that ended with DASTEL_OK but no per-centre results. As in the circle
// warnings, the meaning is carried by the text and the warning type, with -1 in place of a named
// error code.
xParaError noAdmissibleCircleMessage(const std::string& combName) {
    xParaError message;
    message.SetErr(static_cast<DastelErrorType>(-1),
                   iTranslate("Nessun cerchio di crisi ammissibile per la stabilita' globale, comb=") + combName +
                       iTranslate(": fattore di sicurezza non calcolato"),
                   -1, xParaError::TYPE_WARNING);
    return message;
}

} // namespace dastel
