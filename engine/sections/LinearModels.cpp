/*
 * Turns a plane of strains over a section component into axial force, moments and stiffness for
 * two linear materials, and gives the strain lines at which their permissible stresses are
 * reached. Where tension and compression have different moduli, the component is divided at the
 * neutral axis and each part is summed with its own modulus. The reinforced concrete model hands
 * the concrete to a temporary linear material and then adds the bars. The strain lines set here
 * give strain against y, with the more tensile end at the greater y.
 */
#include "engine/sections/LinearModels.h"

#include "engine/sections/BaseDomain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace marvish {

namespace {
// The tensioned (left) and compressed (right) parts of c about the neutral axis: on one side the
// whole component, crossing it the two halves of a split.
struct SideParts {
    BaseDomain* tensioned = nullptr;
    BaseDomain* compressed = nullptr;
    std::unique_ptr<BaseDomain> left, right;
};

// Expects a freshly made p: for a component lying wholly on one side, the pointer of the other
// side is not written and must already be null. After a split, p owns the halves, so the raw
// pointers are valid only as long as p lives.
void classify(BaseDomain& c, const Retta& axis, SideParts& p) {
    const int side = sideOfLine(c, axis);
    if (side > 0) {
        p.tensioned = &c;
    } else if (side < 0) {
        p.compressed = &c;
    } else {
        splitRegions(c, axis, p.left, p.right);
        p.tensioned = p.left.get();
        p.compressed = p.right.get();
    }
}

// Least and greatest y of the outer-boundary vertices (their signed distances from the x axis).
void vertexYRange(const BaseDomain& c, double& ymin, double& ymax) {
    c.getMinMaxDist(Retta(Vec3d(), axisX), ymin, ymax);
}

} // namespace

// ---------------------------------------------------------------- linear material

LinearMaterialModel::LinearMaterialModel() : BaseMaterialModel("Mat.Lineare") {}

double LinearMaterialModel::getERef() const {
    return meanModulus(m_data.Et, m_data.Ec);
}

void LinearMaterialModel::caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                                          double* K) const {
    // Clearing comes before the null test, so a missing component leaves cleared results rather
    // than the caller's old values.
    clearResultants(N, Mx, My, K);
    if (!c)
        return;
    Retta axis;
    // With no neutral axis the curvature is negligible, and one constant stress taken at e0 stands
    // for the whole component.
    if (d.AsseNeutro(axis, c->getEpsDimension()) != Deform::asseFound) {
        addConstantStress(*c, law(d.e0), N, Mx, My);
        // At exactly zero strain the tangent is that of neither branch: the mean keeps a material
        // without tensile modulus from giving no stiffness at all to a solver starting there.
        const double Et = d.e0 > 0.0 ? m_data.Et : (d.e0 < 0.0 ? m_data.Ec : (m_data.Et + m_data.Ec) / 2.0);
        addMomentMatrix(*c, Et, K);
        return;
    }
    // Equal moduli make a single linear law on both sides of the axis, so no split is needed.
    if (std::abs(m_data.Ec - m_data.Et) < geomTol) {
        addLinearStress(*c, d, 0.0, m_data.Ec, N, Mx, My);
        addMomentMatrix(*c, m_data.Ec, K);
        return;
    }
    SideParts p;
    classify(*c, axis, p);
    if (p.tensioned) {
        addLinearStress(*p.tensioned, d, 0.0, m_data.Et, N, Mx, My);
        // A material without tensile modulus gets no stiffness from its tensioned part.
        if (m_data.Et > 0.0)
            addMomentMatrix(*p.tensioned, m_data.Et, K);
    }
    if (p.compressed) {
        addLinearStress(*p.compressed, d, 0.0, m_data.Ec, N, Mx, My);
        addMomentMatrix(*p.compressed, m_data.Ec, K);
    }
}

int LinearMaterialModel::IsBroken(const Deform& d, BaseDomain* c) const {
    double smin, smax;
    MinMaxSigma(d, Deform(), c, smin, smax, false);
    // The comparison is strict: a stress exactly at its permissible value is not broken. fcMax is
    // stored positive and negated here because compression is negative.
    return (smin < -m_data.fcMax || smax > m_data.ftMax) ? 1 : 0;
}

void LinearMaterialModel::get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double pivot) const {
    double ymin, ymax;
    outerYRange(*c, ymin, ymax);
    pivotLine(l, pivot, ymin, ymax, epsyt(), epsyc(), true);
}

bool LinearMaterialModel::get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const {
    double ymin, ymax;
    vertexYRange(*c, ymin, ymax);
    // The factor 0.9 keeps the line from being uniform, so a neutral axis still exists. With
    // strains 0.9 e and e at the two ends, zero strain falls nine section heights beyond the end
    // with the smaller strain.
    if (tensionSide != 0)
        l.set(ymin, 0.9 * epsyt(), ymax, epsyt());
    else
        l.set(ymin, epsyc(), ymax, 0.9 * epsyc());
    return true;
}

void LinearMaterialModel::getConstantDeforms(double& epsMin, double& epsMax, BaseDomain*) const {
    epsMin = epsyc();
    epsMax = epsyt();
}

double LinearMaterialModel::getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                                   double) const {
    if (!c)
        return 0.0;
    Retta na;
    if (d.AsseNeutro(na, c->getEpsDimension()) != Deform::asseFound)
        return c->In(axis) * (law(d.e0) > 0.0 ? wT : wC);
    if (std::abs(m_data.Ec - m_data.Et) < geomTol)
        return c->In(axis) * wC;
    // From here each part is weighted separately, and its moment is taken about the neutral axis
    // of d. A null part contributes nothing.
    SideParts p;
    classify(*c, na, p);
    return (p.tensioned ? p.tensioned->In(na) * wT : 0.0) + (p.compressed ? p.compressed->In(na) * wC : 0.0);
}

// ---------------------------------------------------------------- permissible-stress reinforced concrete

ClsALinearData::ClsALinearData() {
    // Truncated toward zero to two decimals.
    fct = std::trunc(0.4872 * std::pow(300.0, 2.0 / 3.0) * 100.0) / 100.0;
}

ClsALinearModel::ClsALinearModel() : BaseClsAModel("ClsArmato lineare") {}

// Built anew on each call, so changes made through getModel take effect without any synchronising.
LinearMaterialModel ClsALinearModel::concreteModel() const {
    LinearMaterialModel m;
    m.setModel(m_data.Ect(), m_data.Ecc(), m_data.fct, m_data.fcc);
    return m;
}

double ClsALinearModel::getERef() const {
    return meanModulus(m_data.Ect(), m_data.Ecc());
}

void ClsALinearModel::caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                                      double* K) const {
    // The concrete must come first: its calculation clears the resultants and K, and would wipe
    // out bar contributions added earlier.
    concreteModel().caratteristiche(d, c, N, Mx, My, K);
    if (!c)
        return;
    const double Es = m_data.Es;
    addBarStresses(
        *c, d, [Es](double e) { return Es * e; }, [Es](double) { return Es; }, N, Mx, My, K);
}

int ClsALinearModel::IsBroken(const Deform& d, BaseDomain* c) const {
    double smin, smax;
    MinMaxSigma(d, Deform(), c, smin, smax, false);
    if (smin < -m_data.fcc || smax > m_data.fct)
        return 1;
    // The bars are checked through their extreme strains. Steel has one permissible stress for
    // both signs, so the greatest strain is tested against +sigmaS and the least against -sigmaS.
    double emin, emax;
    MinMaxEpsSteelBar(d, Deform(), c, emin, emax, false);
    return (sigma_F(emax, 0.0, false) > m_data.sigmaS || sigma_F(emin, 0.0, false) < -m_data.sigmaS) ? 1 : 0;
}

// The line has zero strain at p and is as steep as the limits allow. It starts at one limit and is
// replaced by a flatter one whenever another limit is exceeded; as every replacement turns about p
// and lowers the slope, limits already met stay met.
void ClsALinearModel::get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double p) const {
    double ymin, ymax;
    outerYRange(*c, ymin, ymax);
    const BarRange br = barRange(c, ymin, ymax);
    const double es = epsyft();
    const double ect = epsyct();
    const double ecc = epsycc();
    // The concrete's tensile limit applies only when the concrete has a tensile modulus: without
    // one its limit strain is 0 and would flatten every tensioned line to zero strain.
    const bool crackLimit = m_data.fct > 0.0 && m_data.Ect() > 0.0;
    // Zero strain at or below the section: everything is tensioned, and the top bar, being
    // farthest from p, is the first to reach the steel limit.
    if (p <= ymin) {
        l.set(p, 0.0, br.top, br.n > 0 ? es : neverStrain);
        if (crackLimit && l.eps(ymax) > ect)
            l.set(p, 0.0, ymax, ect);
        return;
    }
    // Zero strain at or above the section: everything is compressed, with the concrete governing
    // at ymin unless the lowest bar passes its own limit.
    if (p >= ymax) {
        l.set(p, 0.0, ymin, ecc);
        if (br.n > 0 && l.eps(br.bottom) < -es)
            l.set(p, 0.0, br.bottom, -es);
        return;
    }
    l.set(p, 0.0, ymin, ecc);
    if (m_data.Ect() > 0.0 && l.eps(ymax) > ect)
        l.set(p, 0.0, ymax, ect);
    if (br.n <= 0)
        return;
    // With the default data, ymin 0, p 10 and a bar at 46, the concrete limit of -0.000696 at y 0
    // gives the bar 0.00251. That exceeds 0.00124, so the line is reset through the bar and the
    // concrete edge drops to about -0.00034.
    for (const double yb : {br.bottom, br.top}) {
        const double e = l.eps(yb);
        if (e >= 0.0 && e > es)
            l.set(p, 0.0, yb, es);
        else if (e < 0.0 && e < -es)
            l.set(p, 0.0, yb, -es);
    }
}

bool ClsALinearModel::get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const {
    double ymin, ymax;
    vertexYRange(*c, ymin, ymax);
    const BarRange br = barRange(c, ymin, ymax);
    const double es = epsyft();
    if (tensionSide == 0) {
        l.set(br.bottom, -es, br.top, -0.9 * es);
        return true;
    }
    if (br.n > 0)
        l.set(br.bottom, 0.9 * es, br.top, es);
    else
        l.set(ymin, 900.0, ymax, neverStrain);
    // The concrete cap can only lower the strains set above.
    if (m_data.fct > 0.0 && m_data.Ect() > 0.0) { // see get_CondizioneRottura
        const double ect = epsyct();
        double m = std::min(ect, l.eps(ymin));
        const double top = std::min(ect, l.eps(ymax));
        // When both ends are cut to ect the line would be uniform, so the lower end is reduced to
        // 0.9 ect.
        if (m == top)
            m *= 0.9;
        l.set(ymin, m, ymax, top);
    }
    return true;
}

void ClsALinearModel::getConstantDeforms(double& epsMin, double& epsMax, BaseDomain* c) const {
    int nb = 0;
    if (c)
        c->getSteelBars(nb, nullptr);
    if (nb <= 0) {
        epsMin = epsycc();
        epsMax = epsyct();
        return;
    }
    // With bars the range takes the wider limit on each side. The default data give -0.00124 to
    // 0.00124, because the steel limit exceeds the concrete's -0.000696 and 0.
    epsMax = std::max(epsyft(), epsyct());
    epsMin = std::min(-epsyft(), epsycc());
}

double ClsALinearModel::getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                               double wB) const {
    if (!c)
        return 0.0;
    double j = concreteModel().getJnn(c, d, axis, wC, wT, wB);
    addBarsJnn(*c, axis, wB, j);
    return j;
}

} // namespace marvish
