/*
 * Turns a strain plane over a reinforced concrete domain into axial force, moments and tangent
 * stiffness, and supplies the strain limits that bound such planes. caratteristiche cuts the
 * polygon at the neutral axis and at the start of the plateau, integrates each piece with its own
 * law and then adds the bars. The limit methods work on the ordinate y alone, with compression
 * towards ymin. All of them read the shared ClsAData, where compressive strains are stored
 * positive and negated on use.
 */
#include "engine/sections/ClsSLUModel.h"

#include "engine/sections/BaseDomain.h"
#include "engine/sections/GenericPlasticModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace marvish {

// ---------------------------------------------------------------- ClsAData

ClsAData::ClsAData() {
    // fctm = 0.3·fck^(2/3) MPa, fctk = 0.7·fctm, flexural strength 1.2·fctk; ×10 gives kg/cm².
    fts = 0.3 * std::pow(24.9, 2.0 / 3.0) * 0.7 * 1.2 * 10.0;
    // Ecm = 22000·(fcm/10)^0.3 MPa with fcm = 32.9 MPa, ×10 in kg/cm²; the strain of the design value.
    epsCT = fts / (22000.0 * std::pow(3.29, 0.3) * 10.0) / 1.5;
}

// Recovers the ratio of effective lateral pressure to fck from confK by inverting the two branches
// at the end of calcolaConfinamento, then adds 0.2 times that ratio to the ultimate strain. Both
// branches give 0.05 at confK = 1.25, so the result is continuous there: 0.0035 + 0.2·0.05 =
// 0.0135.
double ClsAData::EpsCu() const {
    const double r = confK <= 1.25 ? (confK - 1.0) / 5.0 : (confK - 1.125) / 2.5;
    return epsCU + 0.2 * r;
}

double ClsAData::calcolaConfinamento(double fck, double bx, double by, double cover, double fyw, double phiW,
                                     double sW, int nLegsX, int nLegsY, conf_result* out) {
    // At least two legs are assumed each way; a single one would make nx − 1 or ny − 1 zero in
    // alphaN.
    const double nx = std::max(nLegsX, 2), ny = std::max(nLegsY, 2);
    const double Aw = PI * phiW * phiW / 4.0;
    // Core between the stirrup centrelines.
    const double b0 = bx - 2.0 * (cover + phiW / 2.0);
    const double h0 = by - 2.0 * (cover + phiW / 2.0);
    // Geometric mean of the lateral pressures of the two directions.
    const double sigmaL = std::sqrt((nx * Aw * fyw / (b0 * sW)) * (ny * Aw * fyw / (h0 * sW)));
    // With a square core of side 300 and spacing 150 this is (1 − 0.25)² = 0.5625.
    const double alphaS = (1.0 - sW / (2.0 * h0)) * (1.0 - sW / (2.0 * b0));
    // For a square core, two legs each way give 1 − 4/6 = 1/3 and three give 2/3.
    const double alphaN = 1.0 - 2.0 * (b0 * b0 / (nx - 1.0) + h0 * h0 / (ny - 1.0)) / (6.0 * b0 * h0);
    // The product is clamped so that a wide spacing cannot produce a negative pressure. The caller
    // receives the two factors unclamped through out.
    const double sigma2 = std::max(0.0, std::min(1.0, alphaN * alphaS)) * sigmaL;
    if (out) {
        out->alphaS = alphaS;
        out->alphaN = alphaN;
        out->sigmaL = sigmaL;
    }
    // The branches meet at r = 0.05, where both return 1.25. EpsCu inverts them, so the two
    // methods must change together.
    const double r = sigma2 / fck;
    return r <= 0.05 ? 1.0 + 5.0 * r : 1.125 + 2.5 * r;
}

// ---------------------------------------------------------------- point laws

ClsSLUModel::ClsSLUModel() : BaseClsAModel("ClsArmato SLU") {}

// Compression is negative. The parabola reaches half its strain range at three quarters of the
// strength: for ec2 = 0.002 and e = −0.001, eta = 0.5 and the stress is −0.75·fcd. In tension the
// stress rises to Ftds at epsCT, runs linearly to Ftdu at epsTU and drops to zero beyond.
double ClsSLUModel::concrete(double e) const {
    const double ec2 = m_data.Eps0();
    if (ec2 == 0.0)
        return 0.0;
    if (e <= 0.0) {
        const double fcd = m_data.Fcd();
        if (e <= -ec2)
            return -fcd;
        const double eta = -e / ec2;
        return -fcd * eta * (2.0 - eta);
    }
    if (!m_data.resistenteATrazione)
        return 0.0;
    if (e < m_data.epsCT)
        return m_data.Ftds() * e / m_data.epsCT;
    if (e > m_data.epsTU)
        return 0.0;
    const double t = (e - m_data.epsCT) / (m_data.epsTU - m_data.epsCT);
    return m_data.Ftds() + t * (m_data.Ftdu() - m_data.Ftds());
}

double ClsSLUModel::bar(double e) const {
    const double ey = m_data.Epsfy();
    if (ey == 0.0)
        return 0.0;
    if (std::abs(e) <= ey)
        return m_data.Es * e;
    // Computed on the absolute strain and given its sign afterwards, so tension and compression
    // mirror each other. kHard = 0 leaves the stress at Es·ey.
    const double s = m_data.Es * (ey + m_data.kHard * (std::abs(e) - ey));
    return e < 0.0 ? -s : s;
}

double ClsSLUModel::ModuloEAcc(double e) const {
    const double ey = m_data.Epsfy();
    if (ey == 0.0)
        return 0.0;
    return std::abs(e) <= ey ? m_data.Es : m_data.Es * m_data.kHard;
}

double ClsSLUModel::getERef() const {
    return 2.0 * m_data.Fcd() / m_data.Eps0();
}

// ---------------------------------------------------------------- integration

namespace {
// Adds the resultants of σ = a·ε + b·ε² over r and, when K is given, the tangent ∫(a + 2bε)·vvᵀ,
// v = [1, y, −x], from the exact polygon integrals up to the third order.
void addQuadraticStress(const BaseDomain& r, const Deform& d, double a, double b, double& N, double& Mx,
                        double& My, double* K) {
    // The strain field is ε = e0 + kx·y − ky·x, hence the signs of every ky term below. Y3, X3,
    // XY2 and X2Y are the integrals of y³, x³, x·y² and x²·y.
    const double A = r.Area(), Sx = r.Sx(), Sy = r.Sy(), Ix = r.Ix(), Iy = r.Iy(), Ixy = r.Ixy();
    const double Y3 = r.Ixxx(), X3 = r.Iyyy(), XY2 = r.Ixxy(), X2Y = r.Iyyx();
    const double e0 = d.e0, kx = d.kx, ky = d.ky;
    // ∫ε·f and ∫ε²·f for f = 1, y, x.
    const double e1 = e0 * A + kx * Sx - ky * Sy;
    const double ey = e0 * Sx + kx * Ix - ky * Ixy;
    const double ex = e0 * Sy + kx * Ixy - ky * Iy;
    const double q1 =
        e0 * e0 * A + kx * kx * Ix + ky * ky * Iy + 2 * e0 * kx * Sx - 2 * e0 * ky * Sy - 2 * kx * ky * Ixy;
    const double qy = e0 * e0 * Sx + kx * kx * Y3 + ky * ky * X2Y + 2 * e0 * kx * Ix - 2 * e0 * ky * Ixy -
                      2 * kx * ky * XY2;
    const double qx = e0 * e0 * Sy + kx * kx * XY2 + ky * ky * X3 + 2 * e0 * kx * Ixy - 2 * e0 * ky * Iy -
                      2 * kx * ky * X2Y;
    // Results are added to what the caller already holds, so regions can be summed one after
    // another.
    N += a * e1 + b * q1;
    Mx += a * ey + b * qy;
    My -= a * ex + b * qx;
    if (!K)
        return;
    // ∫ε·y², ∫ε·xy, ∫ε·x².
    const double eyy = e0 * Ix + kx * Y3 - ky * XY2;
    const double exy = e0 * Ixy + kx * XY2 - ky * X2Y;
    const double exx = e0 * Iy + kx * X2Y - ky * X3;
    // The entries are ∫ε·vvᵀ by rows; the minus signs come from the third component of v being −x.
    const double Q[9] = {e1, ey, -ex, ey, eyy, -exy, -ex, -exy, exx};
    double M[9];
    momentMatrix(r, M);
    for (int i = 0; i < 9; ++i)
        K[i] += a * M[i] + 2.0 * b * Q[i];
}

} // namespace

// Describes the tensile branch of concrete() as a symmetric bilinear model and lets the shared
// integration handle it. kt is a ratio to E, so the slope between (epsCT, Ftds) and (epsTU, Ftdu)
// is divided by E. The values must stay in step with concrete().
void ClsSLUModel::addTension(const Deform& d, BaseDomain* r, double& N, double& Mx, double& My,
                             double* K) const {
    const double ft = m_data.Ftds(), fu = m_data.Ftdu();
    const double E = ft / m_data.epsCT;
    GenericPlasticModel g;
    GenericPlasticModelData& gd = g.getModel();
    gd.Et = gd.Ec = E;
    gd.fyt = gd.fyc = ft;
    gd.kt = gd.kc = ((fu - ft) / (m_data.epsTU - m_data.epsCT)) / E;
    gd.epsUT = gd.epsUC = m_data.epsTU;
    gd.perfPlasticT = gd.perfPlasticC = 0;
    addResultants(g, d, r, N, Mx, My, K);
}

void ClsSLUModel::caratteristiche(const Deform& d, BaseDomain* c, double& N, double& Mx, double& My,
                                  double* K) const {
    // Cleared before the null test, so a null domain yields zero resultants rather than stale
    // ones.
    clearResultants(N, Mx, My, K);
    if (!c)
        return;
    const bool tension = m_data.resistenteATrazione != 0;
    const double ec2 = m_data.Eps0(), fcd = m_data.Fcd();
    Retta axis;
    if (d.AsseNeutro(axis, c->getEpsDimension()) == Deform::asseFound) {
        std::unique_ptr<BaseDomain> left, right;
        // Left of the axis is the tension side, right of it the compressed side. The left part
        // matters only when the concrete resists tension.
        splitRegions(*c, axis, left, right, tension);
        if (left && tension)
            addTension(d, left.get(), N, Mx, My, K);
        if (right && ec2 != 0.0) {
            // The line ε = −εc2 separates the plateau (on its right) from the parabola.
            const Retta plateauLine = strainLine(axis, d, -ec2);
            double dmin, dmax;
            right->getMinMaxDist(plateauLine, dmin, dmax);
            // Distances within the tolerance count as zero, so a region that merely touches the
            // line is not cut into a sliver. Negative distances lie on the plateau side: −3 and 5
            // cause a split, −3 and 0 give plateau alone, 0 and 5 parabola alone.
            if (std::abs(dmin) < geomTol)
                dmin = 0.0;
            if (std::abs(dmax) < geomTol)
                dmax = 0.0;
            std::unique_ptr<BaseDomain> parabola, plateau;
            if (dmin * dmax < 0.0)
                splitRegions(*right, plateauLine, parabola, plateau);
            else if (dmax <= 0.0)
                plateau = std::move(right);
            else
                parabola = std::move(right);
            // The stress is constant here, so there is no contribution to K.
            if (plateau)
                addConstantStress(*plateau, -fcd, N, Mx, My);
            // Expanding −fcd·η·(2 − η) with η = −ε/εc2 gives these two coefficients of ε and ε².
            if (parabola)
                addQuadraticStress(*parabola, d, 2.0 * fcd / ec2, fcd / (ec2 * ec2), N, Mx, My, K);
        }
    } else {
        const double e0 = d.e0;
        // Without a neutral axis the strain is taken as e0 throughout. The minimum drops any
        // tensile stress, which is handled further down.
        addConstantStress(*c, std::min(0.0, concrete(e0)), N, Mx, My);
        if (K && -m_data.EpsCu() < e0 && e0 <= 0.0 && ec2 != 0.0) {
            // Derivative of the parabola at e0. At e0 = 0 it equals 2·fcd/εc2, so an unstrained
            // section still has concrete stiffness.
            const double Et = e0 > -ec2 ? 2.0 * fcd * (e0 + ec2) / (ec2 * ec2) : 0.0;
            addMomentMatrix(*c, Et, K);
        }
        if (tension && 0.0 < e0 && e0 <= m_data.epsTU) {
            clearResultants(N, Mx, My, K);
            addTension(d, c, N, Mx, My, K);
        }
    }

    // The bars come last because the uniform tension branch above clears the resultants again and
    // would erase them.
    addBarStresses(
        *c, d, [this](double e) { return bar(e); }, [this](double e) { return ModuloEAcc(e); }, N, Mx, My, K);
}

// Compares the extreme strains with the limits and returns 1 once one is exceeded. The 0.1 %
// margin on the concrete keeps a section lying exactly on its compressive limit from counting as
// broken: with 0.0035 the threshold is −0.0035035. Perfectly plastic bars have no limit and end
// the check early.
int ClsSLUModel::IsBroken(const Deform& d, BaseDomain* c) const {
    double emin, emax;
    MinMaxEpsExb(d, Deform(), c, emin, emax, false);
    if (emin < -1.001 * m_data.EpsCu())
        return 1;
    if (m_data.resistenteATrazione && emax > m_data.epsTU)
        return 1;
    if (m_data.isAccPlastic())
        return 0;
    int nb = 0;
    c->getSteelBars(nb, nullptr);
    if (nb <= 0)
        return 0;
    MinMaxEpsSteelBar(d, Deform(), c, emin, emax, false);
    return (emax > m_data.epsSU || emin < -m_data.epsSC) ? 1 : 0;
}

// ---------------------------------------------------------------- limit lines

void ClsSLUModel::get_CondizioneRottura(BaseDomain* c, EpsilonRetta& l, double p) const {
    // Finds the steepest admissible line with zero strain at p. It starts from one limit and
    // rotates about p whenever another is exceeded; each rotation only flattens the line, so
    // limits already met stay met.
    double ymin, ymax;
    outerYRange(*c, ymin, ymax);
    const BarRange br = barRange(c, ymin, ymax);
    const bool barsCount = br.n > 0 && m_data.isAccPlastic() == 0;
    const bool tension = m_data.resistenteATrazione != 0;
    const double ecu = m_data.EpsCu();
    if (p <= ymin) {
        double s = barsCount ? m_data.epsSU : neverStrain;
        if (tension)
            s = std::min(m_data.epsTU, s);
        l.set(p, 0.0, br.top, s);
        return;
    }
    if (p >= ymax) {
        l.set(p, 0.0, ymin, -ecu);
        if (barsCount && std::abs(l.eps(br.bottom)) > m_data.epsSC)
            l.set(p, 0.0, br.bottom, -m_data.epsSC);
        return;
    }
    // With ymin = 0, p = 10 and a bar at 45, an edge strain of −0.0035 gives 0.01225 at the bar.
    // If epsSU = 0.01 governs, the line is reset through the bar and the edge falls to about
    // −0.00286.
    l.set(p, 0.0, ymin, -ecu);
    if (tension && l.eps(ymax) > m_data.epsTU)
        l.set(p, 0.0, ymax, m_data.epsTU);
    if (!barsCount)
        return;
    for (const double yb : {br.bottom, br.top}) {
        const double e = l.eps(yb);
        if (yb <= p) {
            if (e < -m_data.epsSC)
                l.set(p, 0.0, yb, -m_data.epsSC);
        } else if (e > m_data.epsSU) {
            l.set(p, 0.0, yb, m_data.epsSU);
        }
    }
}

// Same rotation about p as in get_CondizioneRottura, but with the elastic limits: Eps0 at the
// compressed edge, epsCT at the tensile edge and yield in the bars. Bars are checked for tensile
// yield only.
void ClsSLUModel::get_CondizioneSnerv(BaseDomain* c, EpsilonRetta& l, double p) const {
    double ymin, ymax;
    outerYRange(*c, ymin, ymax);
    const BarRange br = barRange(c, ymin, ymax);
    const double eyd = m_data.Epsfy();
    auto crackingCheck = [&] {
        if (m_data.resistenteATrazione && l.eps(ymax) > m_data.epsCT)
            l.set(p, 0.0, ymax, m_data.epsCT);
    };
    if (p <= ymin) {
        l.set(p, 0.0, br.top, br.n > 0 ? eyd : neverStrain);
        crackingCheck();
        return;
    }
    if (p >= ymax) {
        l.set(p, 0.0, ymin, -m_data.Eps0());
        return;
    }
    l.set(p, 0.0, ymin, -m_data.Eps0());
    crackingCheck();
    if (br.n <= 0)
        return;
    for (const double yb : {br.top, br.bottom})
        if (l.eps(yb) > eyd)
            l.set(p, 0.0, yb, eyd);
}

// Gives the extreme line of pure compression for tensionSide 0 and of pure tension otherwise. A
// false return means that neither bars nor tensile concrete set a finite limit, although l is
// still filled.
bool ClsSLUModel::get_EpsilonRettaLimite(BaseDomain* c, EpsilonRetta& l, int tensionSide) const {
    double ymin, ymax;
    outerYRange(*c, ymin, ymax);
    if (tensionSide == 0) {
        l.set(ymin, -m_data.EpsCu(), ymax, -m_data.Eps0());
        return true;
    }
    const bool tension = m_data.resistenteATrazione != 0;
    const double epsTU = m_data.epsTU;
    const BarRange br = barRange(c, ymin, ymax);
    if (br.n <= 0) {
        if (tension) {
            // The factor keeps the two end strains different, so the line retains a slope.
            l.set(ymin, 0.9999 * epsTU, ymax, epsTU);
            return true;
        }
        l.set(ymin, 0.0, ymax, neverStrain);
        return false;
    }
    const double s = m_data.isAccPlastic() ? neverStrain : m_data.epsSU;
    EpsilonRetta barLine;
    // A single row of bars has no second ordinate, so the line is fixed by a zero strain one
    // section height below it.
    if (std::abs(br.top - br.bottom) < geomTol)
        barLine.set(br.bottom, s, br.bottom - (ymax - ymin), 0.0);
    else
        barLine.set(br.bottom, m_data.Epsfy(), br.top, s);
    // Extends the bar line to the edges. With rows at 5 and 45 in a height of 50, yield at 0.00186
    // and s = 0.01, the edges get about 0.00085 and 0.0110.
    double e0 = barLine.eps(ymin), e1 = barLine.eps(ymax);
    if (tension) {
        if (e1 < 0.0 || e1 > epsTU)
            e1 = epsTU;
        if (e0 < 0.0 || e0 > epsTU)
            e0 = 0.9999 * epsTU;
    } else {
        e0 = std::max(e0, 0.0);
        e1 = std::max(e1, 0.0);
    }
    l.set(ymin, e0, ymax, e1);
    return true;
}

// Bounds of a uniform strain over the section; a null domain counts as one without bars. Perfectly
// plastic bars have no ultimate strain, so without tensile concrete the yield strain serves as the
// upper bound.
void ClsSLUModel::getConstantDeforms(double& epsMin, double& epsMax, BaseDomain* c) const {
    int nb = 0;
    if (c)
        c->getSteelBars(nb, nullptr);
    const bool tension = m_data.resistenteATrazione != 0;
    epsMin = -m_data.EpsCu();
    if (nb <= 0) {
        epsMax = tension ? m_data.epsTU : 0.0;
        return;
    }
    if (tension)
        epsMax = std::min(m_data.epsSU, m_data.epsTU);
    else
        epsMax = m_data.isAccPlastic() ? m_data.Epsfy() : m_data.epsSU;
    // The bound nearer to zero wins. With confK = 1.25 the concrete allows 0.0135, so bars limited
    // to 0.01 govern.
    if (!m_data.isAccPlastic() && -m_data.epsSC > epsMin)
        epsMin = -m_data.epsSC;
}

void ClsSLUModel::getConstantSnervDeforms(double& epsMin, double& epsMax, BaseDomain* c) const {
    int nb = 0;
    if (c)
        c->getSteelBars(nb, nullptr);
    const bool tension = m_data.resistenteATrazione != 0;
    epsMin = -m_data.Eps0();
    if (nb > 0) {
        epsMax = m_data.Epsfy();
        // Cracking replaces bar yield when it comes first, as it does with the default data.
        if (tension && m_data.epsCT <= epsMax)
            epsMax = m_data.epsCT;
    } else {
        epsMax = tension ? m_data.epsCT : 0.0;
    }
}

// Second moment about axis of the cracked section, each material scaled by its own weight: wC for
// the compressed part, wT for the tensile part if it resists, and wB for the bars.
double ClsSLUModel::getJnn(BaseDomain* c, const Deform& d, const Retta& axis, double wC, double wT,
                           double wB) const {
    if (!c)
        return 0.0;
    Retta na;
    if (d.AsseNeutro(na, c->getEpsDimension()) != Deform::asseFound)
        return std::min(0.0, concrete(d.e0)) != 0.0 ? c->In(axis) * wC : 0.0;
    std::unique_ptr<BaseDomain> left, right;
    splitRegions(*c, na, left, right);
    double j = right ? right->In(axis) * wC : 0.0;
    if (left && m_data.resistenteATrazione)
        j += left->In(axis) * wT;
    addBarsJnn(*c, axis, wB, j);
    return j;
}

} // namespace marvish
