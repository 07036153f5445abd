/*
 * Computes how water seeping under the wall loses head along its path, and turns the result into
 * piping and uplift records with safety factors. For a combination, hyDroCheck has
 * buildSeepagePath cut the soil into wet spans on both sides and chain them into one path, then
 * seepageHeads shares the level difference among the pieces. The head interpolated at the toe
 * feeds both checks, whose inputs are stored in the records while the safety factors are
 * recomputed on demand. getSfMin later scans the records and produces the messages. Write and Read
 * of a class must keep the same field order, since the stream is read back by position.
 */
#include "engine/wall/checks/xHydraulicChecks.h"

#include "engine/utilities/Geometry.h"
#include "engine/wall/model/xFormat.h"
#include "engine/wall/model/xTolerances.h"
#include "translation/Lingwe.h"

#include <algorithm>
#include <cmath>

HydroCheckInfo* HydroCheckInfo::clone() const {
    // The destructor is protected, so the copy has to be held by an osg::ref_ptr and cannot be
    // deleted directly.
    return new HydroCheckInfo(*this);
}

std::string HydroCheckInfo::getString() const {
    std::string text = iTranslate("Verifica a ");
    text += iTranslate(isUplift ? "sollevamento" : "sifonamento");
    text += iTranslate(" non soddisfatta comb=");
    text += combName;
    text += iTranslate(", sf=");
    text += dastel::formatGeneral(sf);
    return text;
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(verificaSifonamento)

void verificaSifonamento::reset() {
    xCheckCombID::reset();
    headLoss = 0.0;
    pathLength = 0.0;
    iCrit = 0.0;
    gammaR = 0.0;
}

double verificaSifonamento::iE() const {
    // A record the check did not fill has no path; it must not turn into 0/0.
    return pathLength != 0.0 ? headLoss / pathLength : 0.0;
}

double verificaSifonamento::getSf() const {
    return CalculateSF(iE(), iCrit / gammaR);
}

// The own fields first, then the identification as its own frame.
void verificaSifonamento::Write(outstream& os) const {
    os << headLoss << pathLength << iCrit << gammaR;
    xCheckCombID::pub_write(os);
}

void verificaSifonamento::Read(instream& is, int) {
    is >> headLoss >> pathLength >> iCrit >> gammaR;
    xCheckCombID::pub_read(is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(verificaSollevamento)

void verificaSollevamento::reset() {
    xCheckCombID::reset();
    upliftForce = 0.0;
    prismWeight = 0.0;
    reserved = 0.0;
    gammaStb = 0.0;
    gammaDst = 0.0;
    gammaR = 0.0;
    gradient = 0.0;
    iCrit = 0.0;
}

double verificaSollevamento::getSf() const {
    return CalculateSF(gammaDst * upliftForce, gammaStb * prismWeight);
}

// The stream order differs from the declaration order: reserved comes last.
void verificaSollevamento::Write(outstream& os) const {
    os << upliftForce << prismWeight << gammaStb << gammaDst << gammaR << gradient << iCrit << reserved;
    xCheckCombID::pub_write(os);
}

void verificaSollevamento::Read(instream& is, int) {
    is >> upliftForce >> prismWeight >> gammaStb >> gammaDst >> gammaR >> gradient >> iCrit >> reserved;
    xCheckCombID::pub_read(is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(verificheIdrauliche)

void verificheIdrauliche::reset() {
    upliftChecks.clear();
    pipingChecks.clear();
}

// Messages follow the running minimum, not the full set of failures: factors 0.9, 0.95, 0.8 in
// that order report 0.9 and 0.8 but not 0.95, which did not lower the minimum.
double verificheIdrauliche::getSfMin(xCheckInfoList* messages) const {
    double m = 1e10;
    auto visit = [&](const xCheckCombID& record, double sf, bool isUplift) {
        // Written as a negation so that a NaN factor is passed over as well and cannot become the
        // minimum.
        if (!(sf < m))
            return;
        m = sf;
        if (sf < 1.0 && messages) {
            osg::ref_ptr<HydroCheckInfo> info = new HydroCheckInfo;
            info->sf = sf;
            info->combIndex = record.getCombIndex();
            info->combName = record.getCombName();
            info->idObj = record.getIdObj();
            info->isUplift = isUplift;
            messages->push_back(info);
        }
    };
    // One running minimum over both lists, uplift first.
    for (const verificaSollevamento& r : upliftChecks)
        visit(r, r.getSf(), true);
    for (const verificaSifonamento& r : pipingChecks)
        visit(r, r.getSf(), false);
    return m;
}

void verificheIdrauliche::Write(outstream& os) const {
    dastel::write_vec_obj(upliftChecks, os);
    dastel::write_vec_obj(pipingChecks, os);
}

void verificheIdrauliche::Read(instream& is, int) {
    dastel::read_vec_obj(upliftChecks, is);
    dastel::read_vec_obj(pipingChecks, is);
}

// ---------------------------------------------------------------------------------------------
namespace {

constexpr double kGammaW = 1e-5;

// One soil span along one side of the wall: depths (positive downwards) of its top and
// bottom, permeability and saturated unit weight after the combination's factors.
struct Span {
    double top = 0.0;
    double bottom = 0.0;
    double k = 0.0;
    double gammaSat = 0.0;
};

// A combination with a short factor list gets 1.0, which leaves the soil value unchanged when
// divided by it.
double factorOf(const xLoadComb& comb, std::size_t index, geoFactorType side) {
    return index < comb.geoFactors.size() ? comb.geoFactors[index].getF(side) : 1.0;
}

// The wet soil on one side of the wall between its water level and the toe, top to bottom.
DastelErrorType buildSide(double x, double level, double zToe, const std::vector<xBoundSoilLayer>& soil,
                          const xLoadComb& comb, std::vector<Span>& spans) {
    spans.clear();
    const xTolerances* tol = getTolerances();
    const double fK = factorOf(comb, 5, GEO_FACTOR_ACTION);
    const double fGamma = factorOf(comb, 4, GEO_FACTOR_RESISTANCE);
    // The probe is a vertical line run downwards, so the first sorted crossing is taken as the top
    // of a region and the last as its bottom.
    const pellik::Point2d a = {x, 1e7};
    const pellik::Point2d b = {x, -1e7};
    for (const xBoundSoilLayer& region : soil) {
        std::vector<pellik::Point2d> crossings;
        pellik::linepolyIntersectSorted(a, b, tol->linePoly1, tol->linePoly2, region.polygons, crossings);
        // Fewer than two crossings enclose no thickness on this probe.
        if (crossings.size() < 2)
            continue;
        double top = crossings.front()[1];
        double bottom = crossings.back()[1];
        if (bottom > level)
            continue; // dry
        // Soil above the water level is cut off, so the path starts at the level even in the
        // middle of a region.
        top = std::min(top, level);
        // Stopping here relies on the soil list being ordered from top to bottom; a shallower
        // region placed after this one would be lost.
        if (zToe > top)
            break; // below the toe: this region and every later one are left out
        if (bottom <= zToe && zToe <= top)
            bottom = zToe;
        // Slivers are dropped, for instance a region whose bottom lies at the water level. Later
        // divisions by segment length and by path length depend on no zero-length span getting
        // through.
        if (std::abs(top - bottom) < 1e-4)
            continue;
        // Elevations become depths here by a change of sign. With the level at -2000, the toe at
        // -10000 and a region from 0 to -12000, the span runs from 2000 to 10000.
        spans.push_back(
            {-top, -bottom, region.soil.getKPerm() / fK, region.soil.getSaturatedUnitWeight() / fGamma});
    }
    std::stable_sort(spans.begin(), spans.end(), [](const Span& l, const Span& r) {
        return (l.top + l.bottom) / 2 < (r.top + r.bottom) / 2;
    });
    return spans.empty() ? DASTEL_ERR_NO_LAYER_INTERSECTION : DASTEL_OK;
}

// Submerged weight of the path beyond abscissa s, times f.
double submergedWeight(const dastel::SeepagePath& path, double s, double f) {
    double w = 0.0;
    for (const dastel::SeepageSegment& g : path.segments) {
        double part = 0.0;
        if (s < g.s0)
            part = g.s1 - g.s0;
        else if (s <= g.s1)
            part = g.s1 - s;
        w += (g.gammaSat - path.gammaW) * part;
    }
    return w * f;
}

} // namespace

namespace dastel {

DastelErrorType buildSeepagePath(const xWaterTable& wt, const std::vector<xBoundSoilLayer>& soil,
                                 const xLoadComb& comb, double zToe, SeepagePath& path) {
    path = SeepagePath{};
    path.gammaW = kGammaW;
    path.hUp = wt.getLivelloMonte();
    path.hDown = wt.getLivelloValle();
    std::vector<Span> up, down;
    DastelErrorType code = buildSide(+1.0, path.hUp, zToe, soil, comb, up);
    if (code != DASTEL_OK)
        return code;
    code = buildSide(-1.0, path.hDown, zToe, soil, comb, down);
    if (code != DASTEL_OK)
        return code;
    double s = 0.0;
    // Keeps the segments contiguous: each starts at the abscissa where the previous one ended.
    auto append = [&](const Span& span) {
        const double length = span.bottom - span.top;
        path.segments.push_back({s, s + length, span.k, span.gammaSat});
        s += length;
    };
    for (const Span& span : up)
        append(span);
    // Must be taken between the two loops, when s holds the retained-side length alone.
    path.Lup = s;
    // Spans are stored top to bottom, but the water climbs on this side, so they are appended in
    // reverse. Retained spans totalling 8000 and excavation spans totalling 4000 give a toe at
    // 8000 and an end at 12000.
    for (auto it = down.rbegin(); it != down.rend(); ++it)
        append(*it);
    return DASTEL_OK;
}

std::vector<SeepageHead> seepageHeads(const SeepagePath& path) {
    std::vector<SeepageHead> heads;
    if (path.segments.empty())
        return heads;
    bool impermeable = false;
    // The negated test also counts a negative or NaN permeability as impermeable.
    for (const SeepageSegment& g : path.segments)
        impermeable = impermeable || !(g.k > 0.0);
    // The head drop of a segment is its share of the whole resistance. With a segment of no
    // permeability L / k has no value; its limit leaves the drop to those segments alone.
    auto resistance = [&](const SeepageSegment& g) {
        if (!impermeable)
            return (g.s1 - g.s0) / g.k;
        return g.k > 0.0 ? 0.0 : g.s1 - g.s0;
    };
    double R = 0.0;
    for (const SeepageSegment& g : path.segments)
        R += resistance(g);
    const double dh = path.hUp - path.hDown;
    // In the ordinary case this is the Darcy flow per unit area, common to all pieces in series.
    // With impermeable pieces R is their total length, so q is the head lost per unit of that
    // length.
    const double q = dh / R;
    double h = path.hUp;
    for (const SeepageSegment& g : path.segments) {
        SeepageHead r;
        r.h0 = h;
        // For levels -2000 and -6000 and one permeability over 8000 + 4000 of path, the first part
        // loses 4000 · 8000 / 12000 = 2667, leaving a head of about -4667 at the toe.
        h -= impermeable ? resistance(g) * q : (g.s1 - g.s0) * q / g.k;
        r.h1 = h;
        r.s0 = g.s0;
        r.s1 = g.s1;
        r.k = g.k;
        r.gammaSat = g.gammaSat;
        heads.push_back(r);
    }
    // Pins the end of the path to the downstream level exactly, removing the rounding gathered by
    // the repeated subtraction.
    heads.back().h1 = path.hDown;
    return heads;
}

DastelErrorType hyDroCheck(std::int64_t idObj, const xWaterTable& wt,
                           const std::vector<xBoundSoilLayer>& soil, const std::vector<xLoadComb>& combs,
                           double zToe, double zExc, verificheIdrauliche& out) {
    out.reset();
    if (!wt.getIsDefined())
        return DASTEL_OK;
    const double lower = std::min(wt.getLivelloMonte(), wt.getLivelloValle());
    const double higher = std::max(wt.getLivelloMonte(), wt.getLivelloValle());
    // Flow needs the toe to be no higher than the lower water level, and the higher level to stand
    // above the excavation bottom.
    if (zToe > lower || !(higher > zExc))
        return DASTEL_OK; // no flow under the wall
    for (const xLoadComb& comb : combs) {
        SeepagePath path;
        // Built before the direction and the enabled checks are tested, so a side without wet soil
        // ends the whole call even for a combination with both checks off.
        const DastelErrorType code = buildSeepagePath(wt, soil, comb, zToe, path);
        if (code != DASTEL_OK)
            return code;
        // Only flow towards the excavation is checked; equal or reversed levels leave no record.
        if (!(path.hDown < path.hUp))
            continue;
        const bool piping = comb.checkActive(CHECK_PIPING);
        const bool uplift = comb.checkActive(CHECK_UPLIFT);
        if (!piping && !uplift)
            continue;

        const std::vector<SeepageHead> heads = seepageHeads(path);
        double hToe = path.hDown;
        // The toe is the joint between two segments and both would match. The first match is the
        // last retained-side segment, where the interpolation gives its end head.
        for (const SeepageHead& r : heads)
            if (r.s0 <= path.Lup && path.Lup <= r.s1) {
                hToe = r.h0 + (r.h1 - r.h0) * (path.Lup - r.s0) / (r.s1 - r.s0);
                break;
            }
        // Greater than zero, because buildSeepagePath succeeds only with at least one
        // excavation-side span, so the divisions by D below are defined.
        const double D = path.segments.back().s1 - path.Lup;
        const double dh = hToe - path.hDown;
        // The mean submerged unit weight of the column over that of water: a saturated weight of
        // 2e-5 throughout gives (2e-5 - 1e-5) / 1e-5 = 1.
        const double iCrit = submergedWeight(path, path.Lup, 1.0) / path.gammaW / D;
        // A factor group absent from the combination counts as 1, which leaves the resistance
        // unreduced.
        auto ulsFactor = [&](checkUlsFactors group) {
            const auto it = comb.ulsFactors.find(group);
            return it != comb.ulsFactors.end() ? it->second : 1.0;
        };

        if (piping) {
            verificaSifonamento r;
            r.setCheckID(idObj, comb.getcombIndex(), comb.getCombName());
            r.headLoss = dh;
            r.pathLength = D;
            r.iCrit = iCrit;
            r.gammaR = ulsFactor(ULS_PIPING);
            out.pipingChecks.push_back(r);
        }
        if (uplift) {
            verificaSollevamento r;
            r.setCheckID(idObj, comb.getcombIndex(), comb.getCombName());
            r.gradient = dh / D;
            // The excess pressure at the toe, gradient · gammaW · D, acting on a base D / 2 wide.
            // For dh = 1333 and D = 4000 the gradient is 0.333 and the force about 26.7 N per mm
            // of wall.
            r.upliftForce = r.gradient * path.gammaW * D * D / 2;
            // Uses the same width D / 2 as the force, so the two stay comparable; changing one
            // width requires changing the other. With a submerged weight of 1e-5 and D = 4000 it
            // is 0.04 · 2000 = 80.
            r.prismWeight = submergedWeight(path, path.Lup, D / 2);
            r.iCrit = iCrit;
            // The factors of the earth-pressure action ("Permanenti geotecniche"); a
            // combination without it takes the unit factors of an action left at its defaults.
            const xAction geotechnical = comb.actions.size() > 1 ? comb.actions[1] : xAction();
            r.gammaStb = geotechnical.getFactor(ACT_FAVOURABLE);
            r.gammaDst = geotechnical.getFactor(ACT_UNFAVOURABLE);
            r.gammaR = ulsFactor(ULS_UPLIFT);
            r.reserved = 0.0;
            out.upliftChecks.push_back(r);
        }
    }
    return DASTEL_OK;
}

} // namespace dastel
