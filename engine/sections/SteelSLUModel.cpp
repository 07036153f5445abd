/*
 * Turns strains into steel stresses and integrates them over a component's polygon to get the
 * axial force, two moments and the tangent matrix. stress and ModuloE give the law at a point:
 * elastic up to the yield strain, then flat or hardening. caratteristiche applies the same law in
 * closed form by cutting the polygon where the strain reaches yield in tension or compression and
 * integrating one linear stress per piece. The other methods derive failure checks, limit strain
 * lines and a weighted second moment from the same m_data, which is read afresh on each call.
 */
#include "engine/sections/SteelSLUModel.h"

#include "engine/sections/BaseDomain.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace marvish {

double SteelData::Epsfy() const {
    const double fyd = Fyd();
    // Strength is tested before modulus, so data with both at zero give 0 and not neverStrain.
    // With the defaults, 2750/1.05 = 2619.05 over 2100000 gives about 0.001247.
    if (fyd == 0.0)
        return 0.0;
    if (Es == 0.0)
        return neverStrain;
    return fyd / Es;
}

SteelSLUModel::SteelSLUModel() : BaseMaterialModel("Acciaio") {}

double SteelSLUModel::stress(double e) const {
    const double fyd = m_data.Fyd();
    if (fyd == 0.0)
        return 0.0;
    const double ey = m_data.Epsfy();
    if (std::abs(e) <= ey)
        return m_data.Es * e;
    const double sign = e < 0.0 ? -1.0 : 1.0;
    if (m_data.plastic)
        return sign * fyd;
    // Es·ey equals fyd, so the law has no jump at yield. With the defaults but kHard = 0.01, a
    // strain of 0.005 gives 2619.05 + 21000·(0.005 − 0.001247), about 2697.9.
    return sign * m_data.Es * (ey + m_data.kHard * (std::abs(e) - ey));
}

double SteelSLUModel::ModuloE(double e) const {
    if (m_data.Fyd() == 0.0)
        return 0.0;
    if (std::abs(e) <= m_data.Epsfy())
        return m_data.Es;
    return m_data.plastic ? 0.0 : m_data.Es * m_data.kHard;
}

namespace {
enum class Zone { elastic, tensionYield, compressionYield };

struct Region {
    BaseDomain* r;
    Zone zone;
};
} // namespace

void SteelSLUModel::caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                                    double* K) const {
    clearResultants(N, Mx, My, K);
    const double fyd = m_data.Fyd();
    // Zero strength also makes ey zero, and E = fyd / ey below would then be 0/0.
    if (fyd == 0.0 || !c)
        return;
    const double h = m_data.plastic ? 0.0 : m_data.kHard;
    Retta axis;
    if (d.AsseNeutro(axis, c->getEpsDimension()) != Deform::asseFound) {
        addConstantStress(*c, stress(d.e0), N, Mx, My);
        addMomentMatrix(*c, ModuloE(d.e0), K);
        return;
    }
    const double ey = m_data.Epsfy();
    const double E = fyd / ey;
    const double Eh = h * E;
    // With kHard close to 1 the two slopes coincide, so the law has no kink and the polygon needs
    // no cutting.
    if (std::abs(E - Eh) < geomTol) {
        addLinearStress(*c, d, 0.0, E, N, Mx, My);
        addMomentMatrix(*c, E, K);
        return;
    }

    // Regions cut by the lines ε = +εy and ε = −εy; the strain grows to the left of both.
    const Retta lineT = strainLine(axis, d, ey);
    const Retta lineC = strainLine(axis, d, -ey);
    // These own the cut pieces while regions only points at them or at c, so they must outlive the
    // final loop. At most three zones arise, but a remainder that is cut again keeps its own slot,
    // hence four.
    std::unique_ptr<BaseDomain> parts[4];
    Region regions[3];
    int count = 0;
    // What lies on the right of the +εy line, tested against the −εy line.
    auto belowTension = [&](BaseDomain* part, std::unique_ptr<BaseDomain>* out) {
        const int side = sideOfLine(*part, lineC);
        if (side == 0) {
            splitRegions(*part, lineC, out[0], out[1]);
            if (out[0])
                regions[count++] = {out[0].get(), Zone::elastic};
            if (out[1])
                regions[count++] = {out[1].get(), Zone::compressionYield};
        } else {
            regions[count++] = {part, side > 0 ? Zone::elastic : Zone::compressionYield};
        }
    };
    const int sideT = sideOfLine(*c, lineT);
    if (sideT > 0) {
        regions[count++] = {c, Zone::tensionYield};
    } else if (sideT < 0) {
        belowTension(c, parts);
    } else {
        splitRegions(*c, lineT, parts[0], parts[1]);
        if (parts[0])
            regions[count++] = {parts[0].get(), Zone::tensionYield};
        // The second cut writes from slot 2 on, because the piece being cut still lives in slot 1.
        if (parts[1])
            belowTension(parts[1].get(), parts + 2);
    }

    for (int i = 0; i < count; ++i) {
        const BaseDomain& r = *regions[i].r;
        switch (regions[i].zone) {
        case Zone::elastic:
            addLinearStress(r, d, 0.0, E, N, Mx, My);
            addMomentMatrix(r, E, K);
            break;
        case Zone::tensionYield:
            // The offset makes the hardening line pass through (ey, fyd). In the kHard = 0.01
            // example it is 2619.05·0.99 = 2592.86, and adding 21000·0.005 = 105 gives the same
            // 2697.9 as stress.
            addLinearStress(r, d, E * ey - Eh * ey, Eh, N, Mx, My);
            addMomentMatrix(r, Eh, K);
            break;
        case Zone::compressionYield:
            addLinearStress(r, d, -E * ey + Eh * ey, Eh, N, Mx, My);
            if (Eh > 0.0)
                addMomentMatrix(r, Eh, K);
            break;
        }
    }
}

int SteelSLUModel::IsBroken(const Deform& d, BaseDomain* c) const {
    if (m_data.plastic)
        return 0;
    double emin, emax;
    MinMaxEpsExb(d, Deform(), c, emin, emax, false);
    // Strict comparisons: a strain exactly at a limit still holds. epsUC is stored positive, hence
    // the minus sign.
    return (emax > m_data.epsUT || emin < -m_data.epsUC) ? 1 : 0;
}

bool SteelSLUModel::get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const {
    double ymin, ymax;
    outerYRange(*c, ymin, ymax);
    const double ey = m_data.Epsfy();
    if (tensionSide != 0)
        l.set(ymin, ey, ymax, m_data.plastic ? neverStrain : m_data.epsUT);
    else
        l.set(ymin, m_data.plastic ? -neverStrain : -m_data.epsUC, ymax, -ey);
    return true;
}

void SteelSLUModel::get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double pivot) const {
    double ymin, ymax;
    outerYRange(*c, ymin, ymax);
    const bool pl = m_data.plastic != 0;
    pivotLine(l, pivot, ymin, ymax, pl ? neverStrain : m_data.epsUT, pl ? -neverStrain : -m_data.epsUC, !pl);
}

void SteelSLUModel::get_CondizioneSnerv(BaseDomain* c, EpsilonRetta& l, double pivot) const {
    double ymin, ymax;
    outerYRange(*c, ymin, ymax);
    const double ey = m_data.Epsfy();
    pivotLine(l, pivot, ymin, ymax, ey, -ey, true);
}

void SteelSLUModel::getConstantDeforms(double& epsMin, double& epsMax, BaseDomain*) const {
    const double ey = m_data.Epsfy();
    // A perfectly plastic steel already carries fyd at ey, so more uniform strain would add no
    // force.
    epsMax = m_data.plastic ? ey : m_data.epsUT;
    epsMin = m_data.plastic ? -ey : -m_data.epsUC;
}

void SteelSLUModel::getConstantSnervDeforms(double& epsMin, double& epsMax, BaseDomain*) const {
    const double ey = m_data.Epsfy();
    epsMin = -ey;
    epsMax = ey;
}

double SteelSLUModel::getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                             double) const {
    if (!c)
        return 0.0;
    Retta na;
    // The neutral axis only decides which weight applies; the second moment is taken about the
    // separate line passed as axis. Zero uniform strain takes wC.
    if (d.AsseNeutro(na, c->getEpsDimension()) != Deform::asseFound)
        return c->In(axis) * (stress(d.e0) > 0.0 ? wT : wC);
    const int side = sideOfLine(*c, na);
    if (side != 0)
        return c->In(axis) * (side > 0 ? wT : wC);
    std::unique_ptr<BaseDomain> left, right;
    splitRegions(*c, na, left, right);
    return (left ? left->In(axis) * wT : 0.0) + (right ? right->In(axis) * wC : 0.0);
}

} // namespace marvish
