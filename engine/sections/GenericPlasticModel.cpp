/*
 * Computes section forces, stiffness and strain limits for a material whose tension and
 * compression differ in modulus, yield stress and hardening. With a neutral axis the section is
 * split along it, and each part is integrated by a temporary steel model that stands for one
 * branch; without one, the strain is taken as uniform and the stress comes straight from sigma1.
 * The limit methods turn the same data into yield and ultimate strains, with compression negative,
 * and hand them to shared helpers that build the strain lines.
 */
#include "engine/sections/GenericPlasticModel.h"

#include "engine/sections/BaseDomain.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace marvish {

// Stresses are taken over with a factor of 1, so fyt and fyc act as design values. A branch
// without yield stress is marked plastic too, because plasticT and plasticC include that case.
void GenericPlasticModelData::getAsSteel(SteelData& tension, SteelData& compression) const {
    compression.Es = Ec;
    compression.fyk = fyc;
    compression.gammaM = 1.0;
    compression.plastic = plasticC() ? 1 : 0;
    compression.kHard = kc;
    compression.epsUT = epsUT;
    compression.epsUC = epsUC;
    tension.Es = Et;
    tension.fyk = fyt;
    tension.gammaM = 1.0;
    tension.plastic = plasticT() ? 1 : 0;
    tension.kHard = kt;
    tension.epsUT = epsUT;
    tension.epsUC = epsUT;
}

GenericPlasticModel::GenericPlasticModel() : BaseMaterialModel("Mat.Plastico Lineare") {}

// With the default data this is min(1.3, 25000 / 2300000) ≈ 0.0109. A zero modulus gives 0 and
// avoids the division.
double GenericPlasticModel::epsyt() const {
    return m_data.Et > 0.0 ? std::min(m_data.epsUT, m_data.fyt / m_data.Et) : 0.0;
}

double GenericPlasticModel::epsyc() const {
    return m_data.Ec > 0.0 ? -std::min(m_data.epsUC, m_data.fyc / m_data.Ec) : 0.0;
}

// Breakage is not considered here: beyond the ultimate strain the stress goes on along the plateau
// or hardening line. With Et = 200, fyt = 2, kt = 0.1 and a large epsUT, e = 0.03 gives 2 + 200 ·
// 0.1 · (0.03 − 0.01) = 2.4.
double GenericPlasticModel::sigma1(double e) const {
    const GenericPlasticModelData& g = m_data;
    if (e >= 0.0) {
        const double ey = epsyt();
        if (e <= ey)
            return g.Et * e;
        return g.perfPlasticT ? g.fyt : g.fyt + g.Et * g.kt * (e - ey);
    }
    const double ey = epsyc();
    if (e >= ey)
        return g.Ec * e;
    return g.perfPlasticC ? -g.fyc : -g.fyc + g.Ec * g.kc * (e - ey);
}

double GenericPlasticModel::ModuloEImp(double e) const {
    const GenericPlasticModelData& g = m_data;
    if (e >= 0.0) {
        if (e <= epsyt())
            return g.Et;
        return g.perfPlasticT ? 0.0 : g.Et * g.kt;
    }
    if (e >= epsyc())
        return g.Ec;
    return g.perfPlasticC ? 0.0 : g.Ec * g.kc;
}

double GenericPlasticModel::ModuloE(double e) const {
    // At zero strain the two branches meet with different slopes, so their mean is used.
    return e == 0.0 ? (m_data.Et + m_data.Ec) / 2.0 : ModuloEImp(e);
}

// A perfectly plastic branch, or one without yield stress, has no ultimate strain and so cannot
// break.
bool GenericPlasticModel::_isBroken(double e) const {
    const GenericPlasticModelData& g = m_data;
    if (e >= 0.0)
        return !g.perfPlasticT && g.fyt != 0.0 && e > g.epsUT;
    return !g.perfPlasticC && g.fyc != 0.0 && e < -g.epsUC;
}

double GenericPlasticModel::getERef() const {
    return meanModulus(m_data.Et, m_data.Ec);
}

void GenericPlasticModel::caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                                          double* K) const {
    clearResultants(N, Mx, My, K);
    if (!c)
        return;
    Retta axis;
    if (d.AsseNeutro(axis, c->getEpsDimension()) != Deform::asseFound) {
        addConstantStress(*c, sigma1(d.e0), N, Mx, My);
        addMomentMatrix(*c, ModuloE(d.e0), K);
        return;
    }
    SteelSLUModel tension, compression;
    m_data.getAsSteel(tension.getModel(), compression.getModel());
    std::unique_ptr<BaseDomain> left, right;
    splitRegions(*c, axis, left, right);
    // The right of the axis is the compressed part and the left the stretched one. A part that is
    // absent or whose branch has no strength adds nothing to forces or stiffness.
    if (right && m_data.fyc > 0.0)
        addResultants(compression, d, right.get(), N, Mx, My, K);
    if (left && m_data.fyt > 0.0)
        addResultants(tension, d, left.get(), N, Mx, My, K);
}

int GenericPlasticModel::IsBroken(const Deform& d, BaseDomain* c) const {
    double emin, emax;
    MinMaxEpsExb(d, Deform(), c, emin, emax, false);
    // Each limit is exceeded somewhere only if the extreme strain on its side exceeds it, so the
    // two extremes are enough.
    return (_isBroken(emin) || _isBroken(emax)) ? 1 : 0;
}

// The range runs from the lower to the higher strain: yield to ultimate in tension, ultimate to
// yield in compression. The caps in epsyt and epsyc keep that order. A side without strength has
// no limit line.
bool GenericPlasticModel::get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const {
    double e0, e1;
    if (tensionSide != 0) {
        if (m_data.fyt == 0.0)
            return false;
        e0 = epsyt();
        e1 = m_data.perfPlasticT ? neverStrain : m_data.epsUT;
    } else {
        if (m_data.fyc == 0.0)
            return false;
        e0 = m_data.perfPlasticC ? -neverStrain : -m_data.epsUC;
        e1 = epsyc();
    }
    return heightLimitLine(*c, l, e0, e1, tensionSide != 0);
}

void GenericPlasticModel::get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double pivot) const {
    double ymin, ymax;
    outerYRange(*c, ymin, ymax);
    pivotLine(l, pivot, ymin, ymax, m_data.plasticT() ? neverStrain : m_data.epsUT,
              m_data.plasticC() ? -neverStrain : -m_data.epsUC, true);
}

void GenericPlasticModel::get_CondizioneSnerv(BaseDomain* c, EpsilonRetta& l, double pivot) const {
    double ymin, ymax;
    outerYRange(*c, ymin, ymax);
    pivotLine(l, pivot, ymin, ymax, m_data.EpsyT(), -m_data.EpsyC(), true);
}

// A plastic branch has no ultimate strain to report, so its yield strain is used instead.
void GenericPlasticModel::getConstantDeforms(double& epsMin, double& epsMax, BaseDomain*) const {
    epsMax = m_data.plasticT() ? epsyt() : m_data.epsUT;
    epsMin = m_data.plasticC() ? epsyc() : -m_data.epsUC;
}

void GenericPlasticModel::getConstantSnervDeforms(double& epsMin, double& epsMax, BaseDomain*) const {
    epsMin = epsyc();
    epsMax = epsyt();
}

// Weights the second moment of each side of the neutral axis by wC or wT. Under uniform strain one
// weight covers the whole section, and zero stress counts as compression.
double GenericPlasticModel::getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                                   double) const {
    if (!c)
        return 0.0;
    Retta na;
    if (d.AsseNeutro(na, c->getEpsDimension()) != Deform::asseFound)
        return c->In(axis) * (sigma1(d.e0) > 0.0 ? wT : wC);
    std::unique_ptr<BaseDomain> left, right;
    splitRegions(*c, na, left, right);
    double j = 0.0;
    if (right && m_data.fyc > 0.0)
        j += right->In(axis) * wC;
    if (left && m_data.fyt > 0.0)
        j += left->In(axis) * wT;
    return j;
}

} // namespace marvish
