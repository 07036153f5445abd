/*
 * Works out the safety factor of soil sliding on a circle, by Fellenius' or Bishop's method of
 * slices, from moments about the circle's centre. calcSafetyFactor_new leads through calc_sfslope,
 * which applies a combination's factors and writes its results into the slices. The second route
 * splits the job: SlopeCircleSlices holds the geometry of one cut, SlopeCombinationFactors the
 * factored soil of one combination, and safetyFactor joins them. Their link is the stripPiece
 * number, which the SlopeCombinationFactors constructor writes into the strips, so it has to run
 * before a circle is taken from them. Both routes share soilLoadTotal and shpileLoadLoadEffect,
 * and count driving moments as negative.
 */
#include "engine/wall/checks/xSlopeSafetyFactor.h"

#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dastel {

namespace {

// The combination's first action, whose factors weigh the soil; default factors (1.0) for a
// combination without actions.
const xAction& firstAction(const xLoadComb& comb) {
    // Static, because the function returns a reference: an ordinary local would be gone by the
    // time the caller reads it.
    static const xAction defaults;
    return comb.actions.empty() ? defaults : comb.actions[0];
}

// The load condition of action position i (i >= 3), null when the input holds none.
const xLoadCond* conditionOf(const std::vector<xLoadCond>& conditions, std::size_t i) {
    // Action 3 pairs with conditions[0], action 5 with conditions[2]. The i >= 3 test has to come
    // first: i is unsigned, and for a smaller i the difference i - 3 would wrap round to a huge
    // index.
    return i >= 3 && i - 3 < conditions.size() ? &conditions[i - 3] : nullptr;
}

} // namespace

// One pass over the slices for an assumed factor F, which only the Bishop branch reads. Each slice
// adds its moment to Mdestab and R times its base resistance to Mstab; the wall loads follow at
// the end. Both totals are reset on entry, and the values per piece are left in the slices' clip
// data, where the next call writes over them.
double calc_sfslope(const SlopePoint& O, double R, double s, double gammaW, double F, bool bishop,
                    const std::vector<xLoadCond>& conditions, const xLoadComb& comb, const xWaterTable& water,
                    xSliceStrips& slices, double& Mstab, double& Mdestab) {
    Mstab = 0.0;
    Mdestab = 0.0;
    const xAction& a0 = firstAction(comb);
    // Component 0 is the horizontal coefficient and component 1 the vertical one. Both are scaled
    // by the same two values, so a zero in either of these removes the seismic action altogether.
    const double st = comb.seismicAction.getSt();
    const double kh = st * comb.seismicAction.k(0) * comb.getSeismFact();
    const double kv = st * comb.seismicAction.k(1) * comb.getSeismFact();

    for (xSliceStrip& slice : slices) {
        // An empty strip has no front piece to take a base from, so it adds nothing to either
        // moment.
        if (slice.empty())
            continue;
        sliceSeg& b = *slice.front();
        xClipData& base = b.clip;
        // The base: the first piece's chord, or the chord across the strip that the cut gave the
        // first piece where the base runs through several pieces.
        const bool composite = b.compositeBase;
        const SlopePoint P = composite ? b.sliceBasePoint : SlopePoint(base.basePoint);
        const SlopePoint d = O - P;
        // Positive where the base lies right of the centre and rises to the right. With O = (0,
        // 10) and P = (6, 2), d is (-6, 8) and alpha = atan(0.75), about 36.9 degrees, with cosine
        // 0.8 and sine 0.6.
        const double alpha = -std::atan(d(0) / d(1));
        // Its shares: the base piece alone, or every piece the base crosses, each with its soil
        // and pore pressure.
        std::vector<sliceSeg*> shares;
        if (!composite) {
            shares.push_back(&b);
        } else {
            for (osg::ref_ptr<sliceSeg>& piece : slice)
                if (piece->onBase)
                    shares.push_back(piece.get());
        }
        // Total length of the base over its shares, by which the slice's normal force is split.
        // Lengths 1 and 3 give a sum of 4, so the shares carry a quarter and three quarters.
        double baseSum = 0.0;
        for (sliceSeg* share : shares) {
            xClipData& q = share->clip;
            // A copy, so that the factors reduce only this pass's values. Applied to the layer's
            // own soil they would pile up from one combination, or one Bishop pass, to the next.
            xSoilProps resisting = q.layer.soil;
            resisting.applyGeoFactors(GEO_FACTOR_RESISTANCE, comb.geoFactors);
            q.phi = resisting.getInternalFriction();
            q.cohesion = resisting.getCohesion();
            q.alpha = alpha;
            q.porePressure = 0.0;
            if (q.submerged) {
                if (!composite) {
                    // The line x = 0 separates the two water levels: Monte holds from there to the
                    // right, Valle to the left. A level of 2 over a base point at -1 gives a head
                    // of 3, times gammaW.
                    const double h = P(0) >= 0.0 ? water.getLivelloMonte() : water.getLivelloValle();
                    q.porePressure = (h - P(1)) * gammaW;
                } else {
                    q.porePressure = baseSharePorePressure(q.basePoint, gammaW, water);
                }
            }
            baseSum += q.baseLength;
        }
        // A base left of the centre has d(0) > 0 and its weight turns against the slide, so it
        // takes the favourable factor. A base straight below the centre counts as unfavourable.
        const double g = d(0) > 0.0 ? a0.getFactor(ACT_FAVOURABLE) : a0.getFactor(ACT_UNFAVOURABLE);
        const actType side = d(0) > 0.0 ? ACT_FAVOURABLE : ACT_UNFAVOURABLE;

        double sumW = 0.0, sumH = 0.0, Md = 0.0;
        for (osg::ref_ptr<sliceSeg>& piece : slice) {
            xClipData& p = piece->clip;
            xSoilProps acting = p.layer.soil;
            acting.applyGeoFactors(GEO_FACTOR_ACTION, comb.geoFactors);
            // Total weight below the water level: the water enters through the pore
            // pressure on the base (the buoyant weight as well would count it twice).
            const double gamma = p.submerged ? acting.getSaturatedUnitWeight() : acting.getUnitWeight();
            // Area times the spacing s: from here on the forces are those of the whole spacing,
            // and the loads, cohesion and pore force have to be scaled by s as well to be added to
            // them.
            p.volume = s * p.area;
            p.weight = p.volume * gamma * g;
            // The seismic force keeps the unfavourable factor on both sides of the centre, unlike
            // the weight, whose factor g follows the side.
            p.seismicForce = p.volume * gamma * kh * a0.getFactor(ACT_UNFAVOURABLE);
            p.reducedWeight = (1.0 - kv) * p.weight;
            p.leverArmY = O(1) - p.barycentre(1);
            sumW += p.weight;
            sumH += p.seismicForce;
            // The lever arm carries the sign: with the centre at x = 2, a weight of 100 at x = 5
            // gives -300, a driving moment, and one at x = 1 gives +100, which works against it.
            Md += p.weight * (O(0) - p.barycentre(0));
            // The horizontal seismic force acts towards the excavation (-x), the sense in
            // which it lowers the normal force on a base rising to the right below; its
            // moment about the centre drives the circle too.
            Md -= p.seismicForce * p.leverArmY;
        }
        double Q1 = 0.0, Q0 = 0.0;
        if (!composite) {
            // The load is needed twice: Q1, with the factor of the slice's side, goes into the
            // moment, while Q0, with the favourable factor, goes into the normal force that
            // mobilises friction.
            Q1 = soil_LoadEffect_new(s, conditions, comb, b, side);
            Q0 = soil_LoadEffect_new(s, conditions, comb, b, ACT_FAVOURABLE);
        } else {
            // The surface loads over the slice about the base's midpoint, kept in the first piece.
            auto loadsAt = [&](actType t) {
                if (P(0) + base.width / 2.0 <= 0.0 || conditions.empty())
                    return 0.0;
                // Column 0 keeps the loads with the favourable factor, column 1 those with the
                // unfavourable one. On a favourable slice both calls fill column 0 with the same
                // values.
                const int k = t == ACT_FAVOURABLE ? 0 : 1;
                double loads[4];
                const double total = soilLoadTotal(s, conditions, comb, base.width, P, t, loads);
                for (int j = 0; j < 4; ++j)
                    base.loads[j][k] = loads[j];
                base.hasLoad[k] = std::fabs(total) > 1e-6;
                return total;
            };
            Q1 = loadsAt(side);
            Q0 = loadsAt(ACT_FAVOURABLE);
        }
        // The surface load is taken to act at the base's midpoint, so one lever arm serves for the
        // total of all four kinds of load.
        Md += Q1 * (O(0) - P(0));

        // The vertical seismic coefficient lightens the soil only; the surface load Q0 enters
        // unreduced.
        const double vertical = (1.0 - kv) * sumW + Q0;
        const double cosAlpha = std::cos(alpha);
        double T = 0.0;
        for (sliceSeg* share : shares) {
            const xClipData& q = share->clip;
            const double l = q.baseLength;
            const double u = q.porePressure;
            const double c = q.cohesion;
            const double tanPhi = std::tan(q.phi);
            if (!bishop) {
                // Normal force from the equilibrium across the base; the pore force acts on the
                // base of the whole spacing, like the weights and the cohesion. A base through
                // several pieces shares the slice's normal force among them by length.
                double N = vertical * cosAlpha - sumH * std::sin(alpha);
                // With a single share the division is left out and the share takes the whole
                // normal force. The split has to come before the pore force is taken off, because
                // that force belongs to each share's own length and pressure.
                if (shares.size() > 1)
                    N *= l / baseSum;
                N -= l * u * s;
                T += l * c * s;
                // A base that the pore force or the seismic force would lift off has no friction,
                // yet its cohesion, added just above, still counts. Without the test a negative N
                // would be subtracted from the resistance.
                if (N > 0.0)
                    T += tanPhi * N;
            } else {
                // Bishop's simplified method: vertical equilibrium of the slice, cohesion and
                // pore force over the horizontal width of the base (of each share of it, the
                // slice's vertical load shared by length).
                const double m = cosAlpha * (1.0 + std::tan(std::fabs(alpha)) * tanPhi / F);
                const double width = l * cosAlpha;
                const double load = shares.size() > 1 ? vertical * (l / baseSum) : vertical;
                const double N = load - u * width * s;
                T += width * c * s / m;
                if (N > 0.0)
                    T += tanPhi * N / m;
            }
        }
        Mdestab += Md;
        // The shear resistance acts along the circle, so its lever arm is the radius for every
        // slice, whatever the base's slope.
        Mstab += R * T;
    }

    double X = 0.0, Y = 0.0;
    // X and Y are only added to by the call, hence the zeros. Y holds the size of the driving wall
    // moments and is subtracted, since driving is negative in Mdestab; X joins the resisting side.
    shpileLoadLoadEffect(O, s, conditions, comb, X, Y);
    Mdestab -= Y;
    Mstab += X;
    return CalculateSF(Mdestab, Mstab);
}

double fellenius_new(const SlopePoint& O, double R, double s, double gammaW,
                     const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                     const xWaterTable& water, xSliceStrips& slices, double& Mstab, double& Mdestab) {
    // The 1.0 only fills the place of F, which the Fellenius branch does not read: the factor
    // comes straight from a single pass.
    return calc_sfslope(O, R, s, gammaW, 1.0, false, conditions, comb, water, slices, Mstab, Mdestab);
}

// Fixed-point iteration: the factor found by one pass is the F assumed by the next, starting from
// 1. If the passes give 1.30, 1.36 and 1.363, the third differs from its assumption by 0.003 and
// is returned. The moments and the slices' data are those of the last pass. After 101 passes the
// latest value is returned even if it has not settled.
double bishop_new(const SlopePoint& O, double R, double s, double gammaW,
                  const std::vector<xLoadCond>& conditions, const xLoadComb& comb, const xWaterTable& water,
                  xSliceStrips& slices, double& Mstab, double& Mdestab) {
    double F = 1.0;
    int count = 0;
    for (;;) {
        Mstab = Mdestab = 0.0;
        const double sf =
            calc_sfslope(O, R, s, gammaW, F, true, conditions, comb, water, slices, Mstab, Mdestab);
        ++count;
        // Without any resisting moment the factor is 0 whatever F is assumed (and F = 0
        // would make the next pass divide by zero).
        if (count > 100 || std::fabs(F - sf) <= 0.005 || sf == 0.0)
            return sf;
        F = sf;
    }
}

// Formulation 0 is Fellenius, 1 is Bishop. For any other number err is set, the result is 0 and
// Mstab and Mdestab keep what the caller had in them, so err has to be checked before the moments
// are used.
double calcSafetyFactor_new(int formulation, SlopePoint O, double R, double s, double gammaW,
                            const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                            const xWaterTable& water, xSliceStrips& slices, DastelErrorType& err,
                            double& Mstab, double& Mdestab) {
    err = DASTEL_OK;
    switch (formulation) {
    case 0:
        return fellenius_new(O, R, s, gammaW, conditions, comb, water, slices, Mstab, Mdestab);
    case 1:
        return bishop_new(O, R, s, gammaW, conditions, comb, water, slices, Mstab, Mdestab);
    default:
        err = DASTEL_ERR_STABILITY_FORMULATION;
        return 0.0;
    }
}

// Surface load on a slice with a simple base, split by kind into the column of clip.loads that
// belongs to t. A slice that ends at or left of x = 0, or an input without conditions, returns 0
// before the clip's stored loads are touched.
double soil_LoadEffect_new(double s, const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                           sliceSeg& b, actType t) {
    xClipData& clip = b.clip;
    const double xr = clip.basePoint(0) + clip.width / 2.0;
    if (xr <= 0.0 || conditions.empty())
        return 0.0;
    const int k = t == ACT_FAVOURABLE ? 0 : 1;
    double loads[4];
    const double total = soilLoadTotal(s, conditions, comb, clip, t, loads);
    for (int j = 0; j < 4; ++j)
        clip.loads[j][k] = loads[j];
    // The flag tells whether this column holds a load worth counting; totals up to 1e-6 in size
    // pass for none.
    clip.hasLoad[k] = std::fabs(total) > 1e-6;
    return total;
}

double soilLoadTotal(double s, const std::vector<xLoadCond>& conditions, const xLoadComb& comb,
                     const xClipData& clip, actType t, double loads[4]) {
    return soilLoadTotal(s, conditions, comb, clip.width, clip.basePoint, t, loads);
}

// Sums the active actions' surface loads over a slice of width w centred on basePoint, for the
// spacing s. The array loads receives the parts in the order uniform, strip, line and point, and
// is cleared first, so it is valid on the early return too. Nothing is written to the slices,
// which lets safetyFactor use it on a shared cut.
double soilLoadTotal(double s, const std::vector<xLoadCond>& conditions, const xLoadComb& comb, double w,
                     const SlopePoint& basePoint, actType t, double loads[4]) {
    for (int j = 0; j < 4; ++j)
        loads[j] = 0.0;
    const double xl = basePoint(0) - w / 2.0;
    const double xr = basePoint(0) + w / 2.0;
    if (xr <= 0.0 || conditions.empty())
        return 0.0;

    for (std::size_t i = 3; i < comb.actions.size(); ++i) {
        const xAction& action = comb.actions[i];
        const xLoadCond* condition = conditionOf(conditions, i);
        if (!action.getIsActive() || !condition)
            continue;
        const double gamma = action.getFactor(t);
        for (const osg::ref_ptr<xSoilLoad>& load : condition->soilLoads) {
            if (const auto* uniform = dynamic_cast<const xUniformLoad*>(load.get())) {
                // The uniform load begins at x = 0. A slice from -0.5 to 1.5 is 2 wide but carries
                // load over 1.5 only; slices wholly left of the line have already returned.
                const double loaded = (xl < 0.0 && 0.0 < xr) ? xr : w;
                loads[0] += gamma * uniform->getValue() * loaded * s;
            } else if (const auto* strip = dynamic_cast<const xNastriformLoad*>(load.get())) {
                const double p = strip->getPosition();
                const double e = strip->getExtension();
                const double xa = std::max(xl, p);
                const double xb = std::min(xr, p + e);
                // Only a real overlap counts. This also keeps the division by e in q away from a
                // strip of zero extension, for which xb can never exceed xa.
                if (xb - xa > 0.0) {
                    const double q1 = strip->getStartValue();
                    const double q2 = strip->getEndValue();
                    auto q = [&](double x) { return q1 + (x - p) * (q2 - q1) / e; };
                    // The mean of the two end values is exact for a linear load. A strip from 2 to
                    // 6 rising from 10 to 30 has 15 and 25 at the edges of a slice from 3 to 5, so
                    // 20 * 2 = 40 before gamma and s.
                    loads[1] += gamma * (q(xa) + q(xb)) / 2.0 * (xb - xa) * s;
                }
            } else if (const auto* line = dynamic_cast<const xLinearLoad*>(load.get())) {
                const double p = line->getPosition();
                // The interval is open on the right, so a load on the common edge of two slices
                // goes to the right-hand one and is not counted twice.
                if (xl <= p && p < xr)
                    loads[2] += gamma * line->getValue() * s;
            } else if (const auto* point = dynamic_cast<const xPuntiformLoad*>(load.get())) {
                const double p = point->getPosition();
                if (xl <= p && p < xr)
                    loads[3] += gamma * point->getValue();
            }
        }
    }
    return loads[0] + loads[1] + loads[2] + loads[3];
}

// --- one cut, every combination ------------------------------------------------------------

SlopeCircleSlices::Slice& SlopeCircleSlices::addSlice(double width, double baseLength, const SlopePoint& P,
                                                      bool submerged, double gammaW, const xWaterTable& water) {
    Slice& out = list.emplace_back();
    out.width = width;
    out.basePoint = P;
    const SlopePoint d = O - P;
    // The base's inclination α = −atan(dx/dy) in its algebraic forms from the radius to the
    // base point: cos α = 1/√(1 + t²), sin α = −t cos α, tan |α| = |t| with t = dx/dy, the same
    // values as the trigonometric functions to the last bits. A base level with the centre
    // keeps the functions, whose finite results the passes expect.
    const double t = d(0) / d(1);
    // For d = (-3, 4), t is -0.75, which gives a cosine of 0.8, a sine of 0.6 and a tangent of
    // 0.75. The second test catches a quotient that overflows although d(1) is not zero.
    if (d(1) != 0.0 && std::isfinite(t)) {
        out.cosAlpha = 1.0 / std::sqrt(1.0 + t * t);
        if (needSine)
            out.sinAlpha = -t * out.cosAlpha;
        if (needTangent)
            out.tanAbsAlpha = std::fabs(t);
    } else {
        const double alpha = -std::atan(t);
        out.cosAlpha = std::cos(alpha);
        if (needSine)
            out.sinAlpha = std::sin(alpha);
        if (needTangent)
            out.tanAbsAlpha = std::tan(std::fabs(alpha));
    }
    if (submerged) {
        const double h = P(0) >= 0.0 ? water.getLivelloMonte() : water.getLivelloValle();
        out.porePressure = (h - P(1)) * gammaW;
    }
    out.favourable = d(0) > 0.0;
    out.baseLength = baseLength;
    out.baseArmX = O(0) - P(0);
    out.firstPiece = pieces.size();
    out.endPiece = pieces.size();
    out.firstSegment = segments.size();
    out.endSegment = segments.size();
    return out;
}

// Adds one share of the last slice's base, with its own soil number and pore pressure, and
// lengthens baseSum, the divisor when the normal force is split.
void SlopeCircleSlices::addSegment(int stripPiece, double length, double porePressure) {
    Segment& g = segments.emplace_back();
    g.stripPiece = stripPiece;
    g.length = length;
    g.porePressure = porePressure;
    Slice& slice = list.back();
    slice.endSegment = segments.size();
    slice.baseSum += length;
}

// Stores what a piece's weight needs apart from the soil: the volume for the spacing s and the
// arms about the centre. Unit weights stay out, because they change with the combination. O has to
// be set beforehand.
void SlopeCircleSlices::addPiece(int stripPiece, bool submerged, double area, const SlopePoint& barycentre,
                                 double s) {
    Piece& q = pieces.emplace_back();
    q.stripPiece = stripPiece;
    q.submerged = submerged;
    q.volume = s * area;
    q.leverArmX = O(0) - barycentre(0);
    q.leverArmY = O(1) - barycentre(1);
    list.back().endPiece = pieces.size();
}

// Takes the geometry from slices that are already cut, so that it can serve several combinations.
// Each non-empty slice gets one segment per share of its base, and then all its pieces, since the
// whole column weighs on the base.
void SlopeCircleSlices::build(const SlopePoint& centre, double radius, double s, double gammaW,
                              const xWaterTable& water, const xSliceStrips& slices) {
    O = centre;
    R = radius;
    list.clear();
    pieces.clear();
    segments.clear();
    for (const xSliceStrip& slice : slices) {
        if (slice.empty())
            continue;
        const sliceSeg& first = *slice.front();
        const xClipData& base = first.clip;
        if (!first.compositeBase) {
            const Slice& added = addSlice(base.width, base.baseLength, base.basePoint, base.submerged, gammaW, water);
            addSegment(first.stripPiece, base.baseLength, added.porePressure);
        } else {
            // The slice itself is entered as not submerged: on a composite base the pore pressure
            // belongs to the segments, each worked out at its own base point.
            addSlice(base.width, first.sliceBaseLength, first.sliceBasePoint, false, gammaW, water);
            for (const osg::ref_ptr<sliceSeg>& piece : slice)
                if (piece->onBase)
                    addSegment(piece->stripPiece, piece->clip.baseLength,
                               piece->clip.submerged ? baseSharePorePressure(piece->clip.basePoint, gammaW, water) : 0.0);
        }
        for (const osg::ref_ptr<sliceSeg>& piece : slice)
            addPiece(piece->stripPiece, piece->clip.submerged, piece->clip.area, piece->clip.barycentre, s);
    }
}

// Does the work of build directly from the uncut strips, which it only reads; the cut shapes go to
// the reused members buffers and strip. When it returns false the lists may hold the slices found
// so far, so the circle must not be evaluated. belowModel then tells a circle that leaves the
// model at the bottom from one rejected otherwise.
bool SlopeCircleSlices::cut(const SlopePoint& centre, double radius, double s, double gammaW,
                            const xWaterTable& water, const xSliceStrips& strips) {
    O = centre;
    R = radius;
    list.clear();
    pieces.clear();
    segments.clear();
    belowModel = false;
    for (const xSliceStrip& cutFrom : strips) {
        cutStrip(cutFrom, O, R, false, buffers, strip);
        if (strip.outcome == StripCut::Reject)
            return false;
        if (strip.outcome == StripCut::BelowModel) {
            belowModel = true;
            return false;
        }
        if (strip.outcome != StripCut::Slice)
            continue;
        // Width, soil number and submergence come from the uncut piece, found by its index in the
        // strip; lengths, areas and centroids come from the cut.
        const xClipData& first = cutFrom[strip.pieces[0].index]->clip;
        if (!strip.composite) {
            const Slice& added = addSlice(first.width, strip.baseLength, strip.basePoint, first.submerged, gammaW, water);
            addSegment(cutFrom[strip.pieces[0].index]->stripPiece, strip.baseLength, added.porePressure);
        } else {
            addSlice(first.width, strip.baseLength, strip.basePoint, false, gammaW, water);
            for (std::size_t k = 0; k < strip.count; ++k) {
                const StripCutPiece& p = strip.pieces[k];
                const sliceSeg& piece = *cutFrom[p.index];
                // Pieces that the base does not cross have no base length; they add weight further
                // down but no resistance.
                if (p.baseLength > 0.0)
                    addSegment(piece.stripPiece, p.baseLength,
                               piece.clip.submerged ? baseSharePorePressure(p.basePoint, gammaW, water) : 0.0);
            }
        }
        for (std::size_t k = 0; k < strip.count; ++k) {
            const StripCutPiece& p = strip.pieces[k];
            const sliceSeg& piece = *cutFrom[p.index];
            addPiece(piece.stripPiece, piece.clip.submerged, p.area, p.barycentre, s);
        }
    }
    return true;
}

// Works out a combination's soil values once for all circles. The pieces are numbered through all
// strips in order, and soil is filled in the same order, so soil[stripPiece] is the factored soil
// of that piece. Another combination over the same strips gives the same numbers, which lets one
// cut serve them all.
SlopeCombinationFactors::SlopeCombinationFactors(xSliceStrips& strips, double s,
                                                 const std::vector<xLoadCond>& conditions,
                                                 const xLoadComb& comb)
    : s(s), conditions(conditions), comb(comb) {
    const xAction& a0 = firstAction(comb);
    favourable = a0.getFactor(ACT_FAVOURABLE);
    unfavourable = a0.getFactor(ACT_UNFAVOURABLE);
    const double st = comb.seismicAction.getSt();
    kh = st * comb.seismicAction.k(0) * comb.getSeismFact();
    kv = st * comb.seismicAction.k(1) * comb.getSeismFact();
    int index = 0;
    for (xSliceStrip& strip : strips)
        for (osg::ref_ptr<sliceSeg>& piece : strip) {
            piece->stripPiece = index++;
            xSoilProps acting = piece->clip.layer.soil;
            // Weights and strengths take different sets of partial factors, hence two separate
            // copies of the layer's soil.
            acting.applyGeoFactors(GEO_FACTOR_ACTION, comb.geoFactors);
            xSoilProps resisting = piece->clip.layer.soil;
            resisting.applyGeoFactors(GEO_FACTOR_RESISTANCE, comb.geoFactors);
            soil.push_back(Soil{acting.getUnitWeight(), acting.getSaturatedUnitWeight(), resisting.getCohesion(),
                                std::tan(resisting.getInternalFriction())});
        }
}

// Resisting moment of the bases in the operations of calc_sfslope's Fellenius branch. vertical and
// sumH hold one entry per slice, in the order of circle.list.
double SlopeCombinationFactors::felleniusMoment(const SlopeCircleSlices& circle,
                                                const std::vector<double>& vertical,
                                                const std::vector<double>& sumH) const {
    double Mstab = 0.0;
    for (std::size_t i = 0; i < circle.list.size(); ++i) {
        const SlopeCircleSlices::Slice& slice = circle.list[i];
        const std::size_t shares = slice.endSegment - slice.firstSegment;
        if (shares == 1) {
            const SlopeCircleSlices::Segment& g = circle.segments[slice.firstSegment];
            const Soil& base = soil[static_cast<std::size_t>(g.stripPiece)];
            const double l = g.length;
            const double u = g.porePressure;
            const double N = vertical[i] * slice.cosAlpha - sumH[i] * slice.sinAlpha - l * u * s;
            double T = l * base.cohesion * s;
            if (N > 0.0)
                T += base.tanPhi * N;
            Mstab += circle.R * T;
            continue;
        }
        // A base through several pieces: the slice's normal force shared by length, each share
        // with its own pore pressure, cohesion and friction.
        const double normal = vertical[i] * slice.cosAlpha - sumH[i] * slice.sinAlpha;
        double T = 0.0;
        for (std::size_t k = slice.firstSegment; k < slice.endSegment; ++k) {
            const SlopeCircleSlices::Segment& g = circle.segments[k];
            const Soil& base = soil[static_cast<std::size_t>(g.stripPiece)];
            const double N = normal * (g.length / slice.baseSum) - g.length * g.porePressure * s;
            T += g.length * base.cohesion * s;
            if (N > 0.0)
                T += base.tanPhi * N;
        }
        Mstab += circle.R * T;
    }
    return Mstab;
}

// Flattens the slices into one entry per base segment, so that a pass runs over plain arrays. The
// index j follows the segments through all slices, and the arrays are resized rather than rebuilt
// to reuse their memory.
void SlopeCombinationFactors::bishopTerms(const SlopeCircleSlices& circle, const std::vector<double>& vertical,
                                          BishopTerms& t) const {
    const std::size_t n = circle.segments.size();
    t.cosAlpha.resize(n);
    t.tanProduct.resize(n);
    t.cohesion.resize(n);
    t.friction.resize(n);
    t.bearing.resize(n);
    std::size_t j = 0;
    for (std::size_t i = 0; i < circle.list.size(); ++i) {
        const SlopeCircleSlices::Slice& slice = circle.list[i];
        const bool shared = slice.endSegment - slice.firstSegment > 1;
        for (std::size_t k = slice.firstSegment; k < slice.endSegment; ++k, ++j) {
            const SlopeCircleSlices::Segment& g = circle.segments[k];
            const Soil& base = soil[static_cast<std::size_t>(g.stripPiece)];
            const double width = g.length * slice.cosAlpha;
            // A base through several pieces: the slice's vertical load shared by length.
            const double load = shared ? vertical[i] * (g.length / slice.baseSum) : vertical[i];
            const double N = load - g.porePressure * width * s;
            t.cosAlpha[j] = slice.cosAlpha;
            t.tanProduct[j] = slice.tanAbsAlpha * base.tanPhi;
            t.cohesion[j] = width * base.cohesion * s;
            t.friction[j] = base.tanPhi * N;
            // All bits set or none: the scalar pass reads it as true or false, the vector pass as
            // a mask over a double.
            t.bearing[j] = N > 0.0 ? ~std::uint64_t{0} : std::uint64_t{0};
        }
    }
}

// Same result as the route through the slices, but the circle stays unchanged and the working
// arrays belong to the caller's scratch. The circle has to carry the sine for Fellenius and the
// tangent for Bishop, as needSine and needTangent decide when its slices are added.
double SlopeCombinationFactors::safetyFactor(const SlopeCircleSlices& circle, bool bishop, Scratch& scratch,
                                             double& Mstab, double& Mdestab) const {
    // What does not depend on the assumed factor: the weights, forces and driving moment.
    std::vector<double>& vertical = scratch.vertical;
    std::vector<double>& sumH = scratch.seismic;
    vertical.resize(circle.list.size());
    sumH.resize(circle.list.size());
    // The sums run in locals (the same additions in the same order): a sum kept in the caller's
    // variable would be stored and read back at every term.
    double driving = 0.0;
    for (std::size_t i = 0; i < circle.list.size(); ++i) {
        const SlopeCircleSlices::Slice& slice = circle.list[i];
        const double g = slice.favourable ? favourable : unfavourable;
        double sumW = 0.0, H = 0.0, Md = 0.0;
        for (std::size_t k = slice.firstPiece; k < slice.endPiece; ++k) {
            const SlopeCircleSlices::Piece& p = circle.pieces[k];
            const Soil& ground = soil[static_cast<std::size_t>(p.stripPiece)];
            const double gamma = p.submerged ? ground.saturatedUnitWeight : ground.unitWeight;
            const double weight = p.volume * gamma * g;
            const double seismicForce = p.volume * gamma * kh * unfavourable;
            sumW += weight;
            H += seismicForce;
            Md += weight * p.leverArmX;
            Md -= seismicForce * p.leverArmY;
        }
        double loads[4];
        const double Q1 = soilLoadTotal(s, conditions, comb, slice.width, slice.basePoint,
                                        slice.favourable ? ACT_FAVOURABLE : ACT_UNFAVOURABLE, loads);
        Md += Q1 * slice.baseArmX;
        // On a favourable slice both factors are the same, so the second walk through the loads is
        // spared.
        const double Q0 =
            slice.favourable ? Q1
                             : soilLoadTotal(s, conditions, comb, slice.width, slice.basePoint, ACT_FAVOURABLE, loads);
        vertical[i] = (1.0 - kv) * sumW + Q0;
        sumH[i] = H;
        driving += Md;
    }
    Mdestab = driving;
    double X = 0.0, Y = 0.0;
    shpileLoadLoadEffect(circle.O, s, conditions, comb, X, Y);
    Mdestab -= Y;
    if (!bishop) {
        Mstab = felleniusMoment(circle, vertical, sumH);
        Mstab += X;
        return CalculateSF(Mdestab, Mstab);
    }
    // What a pass of Bishop's iteration computes before it divides by the assumed factor, per
    // share of each base, in the operations of calc_sfslope: the passes then only form m and
    // divide.
    BishopTerms& t = scratch.bishop;
    bishopTerms(circle, vertical, t);
    double F = 1.0;
    int count = 0;
    for (;;) {
        Mstab = bishopResistingMoment(t, circle.R, F);
        Mstab += X;
        const double sf = CalculateSF(Mdestab, Mstab);
        ++count;
        if (count > 100 || std::fabs(F - sf) <= 0.005 || sf == 0.0)
            return sf;
        F = sf;
    }
}

namespace {

// Slices first to n of Bishop's pass added to sum one after the other.
double bishopTail(const BishopTerms& t, double R, double F, std::size_t first, double sum) {
    for (std::size_t i = first; i < t.cosAlpha.size(); ++i) {
        const double m = t.cosAlpha[i] * (1.0 + t.tanProduct[i] / F);
        double T = t.cohesion[i] / m;
        if (t.bearing[i])
            T += t.friction[i] / m;
        sum += R * T;
    }
    return sum;
}

} // namespace

double bishopResistingMomentScalar(const BishopTerms& t, double R, double F) {
    return bishopTail(t, R, F, 0, 0.0);
}

double bishopResistingMoment(const BishopTerms& t, double R, double F) {
    // Two slices at a time in the vector unit, whose division, product and sum of two doubles
    // are those of one, lane by lane; the moments are added one after the other, in the order
    // of the slices, so the sum is the scalar one.
    const std::size_t n = t.cosAlpha.size();
    double sum = 0.0;
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128d vF = _mm_set1_pd(F), one = _mm_set1_pd(1.0), vR = _mm_set1_pd(R);
    // With five entries the loop takes 0-1 and 2-3, and bishopTail adds entry 4; without SSE2 the
    // tail adds them all.
    for (; i + 2 <= n; i += 2) {
        const __m128d q = _mm_div_pd(_mm_loadu_pd(&t.tanProduct[i]), vF);
        const __m128d m = _mm_mul_pd(_mm_loadu_pd(&t.cosAlpha[i]), _mm_add_pd(one, q));
        const __m128d cohesion = _mm_div_pd(_mm_loadu_pd(&t.cohesion[i]), m);
        const __m128d friction = _mm_div_pd(_mm_loadu_pd(&t.friction[i]), m);
        const __m128d bears =
            _mm_castsi128_pd(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&t.bearing[i])));
        // Chooses lane by lane without a branch: cohesion plus friction where the mask is set,
        // cohesion alone where the normal force is not positive.
        const __m128d T =
            _mm_or_pd(_mm_and_pd(bears, _mm_add_pd(cohesion, friction)), _mm_andnot_pd(bears, cohesion));
        double moments[2];
        _mm_storeu_pd(moments, _mm_mul_pd(vR, T));
        sum += moments[0];
        sum += moments[1];
    }
#endif
    return bishopTail(t, R, F, i, sum);
}

// Moments about O of the loads on the wall, which stands on the line x = 0. They are added to X
// and Y, which the caller has to initialise; with no conditions or fewer than four actions both
// stay as they are.
void shpileLoadLoadEffect(const SlopePoint& O, double s, const std::vector<xLoadCond>& conditions,
                          const xLoadComb& comb, double& X, double& Y) {
    if (conditions.empty() || comb.actions.size() < 4)
        return;
    for (std::size_t i = 3; i < comb.actions.size(); ++i) {
        const xAction& action = comb.actions[i];
        const xLoadCond* condition = conditionOf(conditions, i);
        if (!action.getIsActive() || !condition)
            continue;
        for (const osg::ref_ptr<xShpileLoad>& load : condition->wallLoads) {
            double M = 0.0;
            if (const auto* force = dynamic_cast<const xConcenterdLoad*>(load.get())) {
                // The position is a depth below y = 0, and force component 0 points down,
                // component 1 to +x. With O = (-2, 3), depth 4 and a force of 10 to the right, A
                // is (2, -7) and M = 2 * 0 + 7 * 10 = 70, which goes to X.
                const SlopePoint A = SlopePoint{0.0, -force->getPosition()} - O;
                SlopePoint Fv{force->force(1), -force->force(0)};
                // A distributed load or torque is given per unit of length along the wall and is
                // brought to the spacing s; a concentrated one is taken as it is.
                if (dynamic_cast<const xDistribuitedLoad*>(force))
                    Fv *= s;
                M = A(0) * Fv(1) - A(1) * Fv(0);
            } else if (const auto* torque = dynamic_cast<const xTorqueLoad*>(load.get())) {
                M = torque->getValue();
                if (dynamic_cast<const xDistribuitedTorque*>(torque))
                    M *= s;
            } else {
                continue;
            }
            if (M < 0.0)
                Y += std::fabs(M) * action.getFactor(ACT_FAVOURABLE);
            else
                X += M * action.getFactor(ACT_UNFAVOURABLE);
        }
    }
}

} // namespace dastel
