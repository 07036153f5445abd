/*
 * Computes the shear resistance of wall sections, designs their stirrups and gathers the smallest
 * safety factors. Both shapes end in xShear::calcShearStrength, the circle after conversion to an
 * equivalent rectangle. The design template repeats that calculation at shrinking spacings through
 * a callback, with the shear record itself carrying acting shear and resistances between the
 * steps. The result classes then take the minimum over the sections of a combination and over the
 * combinations, storing it as they go and collecting messages for failing sections.
 */
#include "engine/wall/model/xShear.h"

#include "engine/wall/model/xBendShearResults.h"
#include "engine/wall/model/xReinforcementSettings.h"
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>
#include <numbers>

DASTEL_IO_DEFINE(xShear)

void xShear::reset() {
    abscissa = 0.0;
    VRds = 0.0;
    VRdmax = 0.0;
    VRd = 0.0;
    Vd = 0.0;
}

xShear* xShear::clone() const {
    return new xShear(*this);
}

double xShear::getSf() const {
    return CalculateSF(Vd, VRd);
}

void xShear::calcShearStrength(double bw, double h, double c, const xMaterialProps& materials,
                               const xBracket& stirrups) {
    const double Fcd = materials.concrete.Fcd();
    const double Fyd = materials.steel.Fyd();
    const double Asw = stirrups.Asw();
    const double s = stirrups.getStep();

    // Stirrup area per unit length. Stirrups without area or spacing (a reset set has both 0)
    // resist nothing; 0/0 would otherwise leave the struts alone as the resistance.
    const double perLength = Asw > 0.0 && s > 0.0 ? Asw / s : 0.0;

    const double d = h - c;
    const double z = 0.9 * d;
    // Mechanical ratio of the stirrups; the strut angle at which stirrups and struts resist
    // alike has sin²θ = 2ω / Fcd.
    const double omega = Fyd * perLength / bw;
    // The cap at 1 keeps the root in the next step real when ω exceeds Fcd / 2. For Fcd = 20 and ω
    // = 2, sin²θ = 0.2 and cotθ = 2, and both resistances come to 4 bw z.
    const double sinTheta = std::min(1.0, std::sqrt(2.0 * omega / Fcd));
    double cotTheta = 2.5;
    // Without stirrups the sine is 0 and cannot divide; cotθ then stays at 2.5, and VRds, and so
    // VRd, come out 0.
    if (!(sinTheta <= 2.220446049250313e-13))
        cotTheta = std::sqrt(1.0 - sinTheta * sinTheta) / sinTheta;
    // Outside the limits the two resistances differ. With Fcd = 20, ω = 0.5 gives cotθ = 4.36, cut
    // to 2.5, and the stirrups govern (1.25 bw z against 3.45 bw z); ω = 8 gives 0.5, raised to 1,
    // and the struts govern (5 bw z against 8 bw z).
    cotTheta = std::max(1.0, std::min(cotTheta, 2.5));

    VRds = perLength * z * Fyd * cotTheta;
    VRdmax = z * bw * 0.5 * Fcd * cotTheta / (1.0 + cotTheta * cotTheta);
    VRd = VRds <= VRdmax ? VRds : VRdmax;
    // A web without width or without effective depth (or a circle without radius) carries
    // nothing; its values would otherwise be negative or not numbers, which the safety factor
    // would take for a pass.
    if (!(bw > 0.0) || !(d > 0.0) || !std::isfinite(VRd)) {
        // The comparisons above are negated so that a width or depth that is not a number ends
        // here too.
        VRds = 0.0;
        VRdmax = 0.0;
        VRd = 0.0;
    }
}

void xShear::Write(outstream& os) const {
    os << abscissa << VRds << VRdmax << VRd << Vd;
}

void xShear::Read(instream& is, int) {
    is >> abscissa >> VRds >> VRdmax >> VRd >> Vd;
}

namespace {

// The stirrup design of both shapes: the spacing goes down from MaxStep by StepIncr until the
// check passes or the spacing would fall below MinStep. A decrement that is not positive
// cannot reach MinStep, so then MaxStep alone is tried.
template <class Resist>
xBracket designStirrups(xShear& record, double Vd, const xBracketSettings& rules, int nArms,
                        Resist&& resist) {
    record.setVd(Vd);
    xBracket result(rules.bar.diameter, nArms, rules.getMaxStep());
    if (CalculateSF(record.getVd(), record.getVRd()) >= 1.0)
        return result;
    const double incr = rules._getStepIncr();
    double t = rules.getMaxStep();
    for (;;) {
        // With MaxStep 300, MinStep 100 and a decrement of 50, the spacings tried are 300, 250,
        // 200, 150 and 100; MinStep itself is still allowed.
        if (t < rules.getMinStep())
            break;
        result.setStep(t);
        // The callback writes the resistances into record, where the next line reads them.
        resist(result);
        const double sf = CalculateSF(record.getVd(), record.getVRd());
        // result already holds the spacing just tried, so lowering t here does not alter what is
        // returned.
        t -= incr;
        if (sf >= 1.0 || !(incr > 0.0))
            break;
    }
    // A design that never passes is not flagged: the last spacing tried comes back, and the caller
    // has to look at the record's safety factor.
    return result;
}

} // namespace

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE_BASE_PAYLOAD(xRectShear, xShear)

xRectShear* xRectShear::clone() const {
    return new xRectShear(*this);
}

void xRectShear::check(double Vd, double bw, double h, double c, const xMaterialProps& materials,
                       const xBracket& stirrups) {
    calcShearStrength(bw, h, c, materials, stirrups);
    setVd(Vd);
}

xBracket xRectShear::reinforcementDesign(double bw, double h, double Vd, const xRectReinfSettings* settings) {
    if (!settings) {
        // Without settings only Vd is stored; the resistances keep their earlier values and the
        // returned stirrups have diameter and spacing 0.
        setVd(Vd);
        return xBracket();
    }
    const xBracketSettings& rules = settings->bracketSettings;
    return designStirrups(*this, Vd, rules, rules.getNArms(), [&](const xBracket& stirrups) {
        calcShearStrength(bw, h, settings->getCover(), settings->materials, stirrups);
    });
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE_BASE_PAYLOAD(xCircShear, xShear)

xCircShear* xCircShear::clone() const {
    return new xCircShear(*this);
}

void xCircShear::equivalentRectangle(double r, double c, double& bw, double& h) {
    // Depth of the centroid of the lower half of the bar circle below the centre, 2(r - c)/π, as a
    // fraction of r. The root and arcsine below need it within -1 to 1.
    const double x = 2.0 * (r - c) / (std::numbers::pi * r);
    // c is added so that h - c in the strength calculation gives back the effective depth r(1 +
    // x). For r = 500 and c = 60, x is about 0.56, h about 840 and bw about 782.
    h = r * (1.0 + x) + c;
    bw = r * r * (x * std::sqrt(1.0 - x * x) + std::asin(x) + std::numbers::pi / 2.0) / h;
}

void xCircShear::calcShearStrength(double D, double c, const xMaterialProps& materials,
                                   const xBracket& stirrups) {
    double bw = 0.0, h = 0.0;
    equivalentRectangle(D / 2.0, c, bw, h);
    // The qualifier is needed because this class's function of the same name hides the base one.
    xShear::calcShearStrength(bw, h, c, materials, stirrups);
}

void xCircShear::check(double Vd, double D, double c, const xMaterialProps& materials,
                       const xBracket& stirrups) {
    calcShearStrength(D, c, materials, stirrups);
    setVd(Vd);
}

xBracket xCircShear::reinforcementDesign(double D, double Vd, const xCircularReinfSettings* settings) {
    if (!settings) {
        setVd(Vd);
        return xBracket();
    }
    // The leg count is fixed at 2 here, whatever getNArms() of the settings holds.
    return designStirrups(*this, Vd, settings->bracketSettings, 2, [&](const xBracket& stirrups) {
        calcShearStrength(D, settings->getCover(), settings->materials, stirrups);
    });
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xShearCombResults)

void xShearCombResults::reset() {
    xBaseResults::reset();
    xCheckCombID::reset();
    shears.clear();
}

double xShearCombResults::getSfMin(xCheckInfoList* out) {
    // Starting value, which is also the result when there are no records; the index is then 0.
    m_sf = 1e10;
    m_index = 0;
    for (std::size_t k = 0; k < shears.size(); ++k) {
        const double sf = CalculateSF(shears[k].getVd(), shears[k].getVRd());
        if (sf < m_sf) {
            m_sf = sf;
            m_index = static_cast<int>(k);
            // Messages follow the running minimum: factors 0.9, 0.7 and 0.8 in this order report
            // the first two records but not the third.
            if (sf < 1.0 && out) {
                osg::ref_ptr<concreteCheckInfo> info = new concreteCheckInfo;
                info->sf = sf;
                info->idObj = getIdObj();
                info->combIndex = getCombIndex();
                info->combName = getCombName();
                info->isShear = true;
                info->z = shears[k].abscissa;
                out->push_back(info);
            }
        }
    }
    return m_sf;
}

void xShearCombResults::Write(outstream& os) const {
    xBaseResults::pub_write(os);
    xCheckCombID::pub_write(os);
    write_vec_obj(shears, os);
}

void xShearCombResults::Read(instream& is, int) {
    xBaseResults::pub_read(is);
    xCheckCombID::pub_read(is);
    read_vec_obj(shears, is);
}

// ---------------------------------------------------------------------------------------------
DASTEL_IO_DEFINE(xShearResults)

void xShearResults::reset() {
    xBaseResults::reset();
    combResults.clear();
}

double xShearResults::getSfMin(xCheckInfoList* out) {
    double sfMin = 1e10;
    for (xShearCombResults& comb : combResults)
        sfMin = std::min(sfMin, comb.getSfMin(out));
    m_sf = sfMin;
    m_index = 0;
    return sfMin;
}

void xShearResults::Write(outstream& os) const {
    xBaseResults::pub_write(os);
    write_vec_obj(combResults, os);
}

void xShearResults::Read(instream& is, int) {
    xBaseResults::pub_read(is);
    read_vec_obj(combResults, is);
}
