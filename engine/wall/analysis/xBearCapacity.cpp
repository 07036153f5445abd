/*
 * Computes the limit pressure a soil can carry under a shallow foundation. An xBearCapacityData
 * object holds the input; xBearCapacityFound turns it into bearing and correction factors, then
 * combines these in three terms for cohesion, overburden and self-weight. Both formulations run
 * through computeFactors and differ only in the bearing, inclination and shape formulas.
 * Correction factors are members that are written only when their switch is on, so an object
 * reused with other switches needs reset() first to drop earlier values.
 */
#include "engine/wall/analysis/xBearCapacity.h"
#include "engine/wall/model/xPhysicalConstants.h"

#include "engine/wall/analysis/xDesignSoil.h"
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dastel {

namespace {


// Returns an exact 0 for tiny angles, so that later comparisons with 0.0 pick the frictionless
// formulas instead of dividing by a vanishing tangent.
double frictionOrZero(double phi) {
    return std::fabs(phi) < getTolerances()->angle ? 0.0 : phi;
}

// Expects phi already passed through frictionOrZero. The constant pi + 2 is the limit of the
// quotient as phi goes to 0, where it would be 0/0.
double cohesionFactor(double Nq, double phi) {
    return phi == 0.0 ? std::numbers::pi + 2.0 : (Nq - 1.0) / std::tan(phi);
}

} // namespace

// For phi = 30° Nq is 18.40, Nc 30.14 and Ng 22.40. The EC7 variant gives the same Nq and Nc, as
// its squared tangent equals the sine quotient here, but Ng = 20.09.
BearingFactors bearingFactorsGeneral(double phi) {
    phi = frictionOrZero(phi);
    const double Nq = std::exp(std::numbers::pi * std::tan(phi)) * (1.0 + std::sin(phi)) / (1.0 - std::sin(phi));
    return {Nq, cohesionFactor(Nq, phi), 2.0 * (Nq + 1.0) * std::tan(phi)};
}

BearingFactors bearingFactorsEC7(double phi) {
    phi = frictionOrZero(phi);
    const double t = std::tan(std::numbers::pi / 4.0 + phi / 2.0);
    const double Nq = std::exp(std::numbers::pi * std::tan(phi)) * t * t;
    return {Nq, cohesionFactor(Nq, phi), 2.0 * (Nq - 1.0) * std::tan(phi)};
}

} // namespace dastel

// During construction the virtual call runs this class's own reset, so a derived class must
// initialise its added members itself.
xBearCapacityData::xBearCapacityData() {
    reset();
}

void xBearCapacityData::reset() {
    geom.reset();
    soil.reset();
    seismicCoeffs.zeros();
    baseActions.zeros();
    DepthStress = 0.0;
    WedgeStress = 0.0;
    Formulation = 0;
    InclinFactIsActive = false;
    ShapeFactIsActive = false;
    DepthFactIsActive = false;
    BaseFactIsActive = false;
    GroundFactIsActive = false;
    PunchingFactIsActive = false;
    InertialFactIsActive = false;
    UnderWater = false;
}

double xBearCapacityData::getPassivePress(formulType f, double a, double b) const {
    // K·q plus the cohesion's share 2c·sqrt(K) (Bell's passive pressure of a cohesive soil,
    // without wall adhesion): a clay resists at the excavation level too.
    xDesignSoil designSoil(soil);
    const double K = designSoil.compute_Coeff(f, a, b, seismicCoeffs, false);
    // The clamp keeps the square root real if the coefficient is negative; the first term still
    // uses K as computed.
    return K * DepthStress + 2.0 * soil.getCohesion() * std::sqrt(std::max(0.0, K));
}

// On an error LimitLoad keeps its former value, but the bearing factors, and possibly the
// inclination factors, have already been overwritten.
DastelErrorType xBearCapacityFound::compute_BearCapacity(xBearCapacityData& data) {
    const DastelErrorType code = compute_Factors(data);
    if (code != DASTEL_OK)
        return code;
    const double c = data.soil.getCohesion();
    const double q = data.getDepthStress();
    const double B = data.geom.getWidth();
    // Under water only the buoyant weight acts in the self-weight term; the overburden q is used
    // exactly as the caller set it.
    const double gamma = data.getUnderWater() ? data.soil.getSaturatedUnitWeight() - dastel::kWaterUnitWeight
                                              : data.soil.getUnitWeight();
    LimitLoad = c * Nc * Ic * Bc * Sc * Dc * Gc * PSIc * Zc + q * Nq * Iq * Bq * Sq * Dq * Gq * PSIq * Zq +
                0.5 * gamma * B * Ng * Ig * Bg * Sg * Dg * Gg * PSIg * Zg;
    return DASTEL_OK;
}

DastelErrorType xBearCapacityFound::compute_Factors(xBearCapacityData& data) {
    return data.getFormulation() == 1 ? eurocode7(data) : terzaghi(data);
}

DastelErrorType xBearCapacityFound::terzaghi(xBearCapacityData& data) {
    return computeFactors(data, false);
}

DastelErrorType xBearCapacityFound::eurocode7(xBearCapacityData& data) {
    return computeFactors(data, true);
}

// Step 1 must come first, because later steps divide by Nc or Nq. The width must be nonzero for
// the depth factors, and the length for the shape and punching factors.
DastelErrorType xBearCapacityFound::computeFactors(const xBearCapacityData& data, bool ec7) {
    const double phi = dastel::frictionOrZero(data.soil.getInternalFriction());
    const bool frictional = phi != 0.0;
    const double tanPhi = std::tan(phi);
    const double sinPhi = std::sin(phi);
    const double B = data.geom.getWidth();
    const double L = data.geom.getLength();
    const double D = data.geom.getDepth();
    const double alpha = data.geom.getAlpha();
    const double beta = data.geom.getBeta();
    const double c = data.soil.getCohesion();
    const double G = data.soil.getShearModulus();
    const double H = data.baseActions(0);
    const double V = data.baseActions(1);
    const double kh = data.seismicCoeffs(0);

    // 1. Bearing factors.
    const dastel::BearingFactors N =
        ec7 ? dastel::bearingFactorsEC7(phi) : dastel::bearingFactorsGeneral(phi);
    Nq = N.Nq;
    Nc = N.Nc;
    Ng = N.Ng;

    // 2. Load inclination (Vesić's exponent m).
    if (data.getInclinFactIsActive()) {
        const double A = data.getShapeFactIsActive() ? B * L : B;
        // Without shape factors the foundation is a strip: the area is per unit length, so H and V
        // must be too, and m = 2 is the limit for B/L = 0. A square gives m = 1.5.
        const double m = data.getShapeFactIsActive() ? (B / L + 2.0) / (B / L + 1.0) : 2.0;
        if (frictional) {
            const double base = 1.0 - H / (V + A * c / tanPhi);
            // A negative base has no real power for a fractional m and a misleading positive
            // one for m = 2: the load is too inclined either way.
            if (base < 0.0)
                return DASTEL_ERR_LOAD_TOO_INCLINED;
            Iq = std::pow(base, m);
            // Here Nc * tanPhi equals Nq - 1. With c = 0, H/V = 0.25, m = 2 and phi = 30°, Iq is
            // 0.5625 and Ic = 0.5625 - 0.4375/17.40 = 0.537.
            Ic = Iq - (1.0 - Iq) / (Nc * tanPhi);
            Ig = std::pow(base, m + 1.0);
        } else {
            Iq = 1.0;
            // The comparison avoids the root of a negative number; both branches meet at 0.5 when
            // H = A * c.
            if (ec7)
                Ic = H > A * c ? 0.5 : 0.5 * (1.0 + std::sqrt(1.0 - H / (A * c)));
            else
                Ic = 1.0 - m * H / (A * c * Nc);
            Ig = 0.0;
        }
        // Ic can be negative although base is not: base = 0 gives Iq = 0 and Ic = -1/(Nc *
        // tanPhi).
        if (Iq < 0.0 || Ic < 0.0 || Ig < 0.0)
            return DASTEL_ERR_LOAD_TOO_INCLINED;
    }

    // 3. Base inclination.
    if (data.getBaseFactIsActive()) {
        Bq = Bg = std::pow(1.0 - alpha * tanPhi, 2);
        Bc = frictional ? Bq - (1.0 - Bq) / (Nc * tanPhi) : 1.0 - 2.0 * alpha / (std::numbers::pi + 2.0);
    }

    // 4. Shape.
    if (data.getShapeFactIsActive()) {
        if (ec7) {
            Sq = 1.0 + (B / L) * sinPhi;
            Sc = frictional ? (Sq * Nq - 1.0) / (Nq - 1.0) : 1.0 + 0.2 * B / L;
            Sg = 1.0 - 0.3 * B / L;
        } else {
            Sc = 1.0 + (Nq / Nc) * (B / L);
            Sq = 1.0 + (B / L) * tanPhi;
            Sg = 1.0 - 0.4 * B / L;
        }
    }

    // 5. Depth (Dg stays as it is).
    if (data.getDepthFactIsActive()) {
        // The ratio k is D/B up to 1; beyond that the arctangent bounds it by pi/2, so D = 2B
        // gives 1.107.
        const double k = D <= B ? D / B : std::atan(D / B);
        Dq = 1.0 + 2.0 * tanPhi * std::pow(1.0 - sinPhi, 2) * k;
        Dc = frictional ? Dq - (1.0 - Dq) / (Nc * tanPhi) : 1.0 + 0.4 * k;
    }

    // 6. Ground inclination.
    if (data.getGroundFactIsActive()) {
        Gq = std::cos(beta) * std::pow(1.0 - std::tan(beta), 2);
        Gg = Gq / std::cos(beta);
        Gc = frictional ? Gq - (1.0 - Gq) / (Nc * tanPhi) : 1.0 - 2.0 * beta / (std::numbers::pi + 2.0);
    }

    if (data.getPunchingFactIsActive()) {
        // 7. Punching (Vesić's rigidity index).
        Irc = 0.5 * std::exp((3.3 - 0.45 * B / L) / std::tan(std::numbers::pi / 4.0 - phi / 2.0));
        Ir = G / (c + data.getWedgeStress() * tanPhi);
        // Punching reduces capacity only if the soil is less rigid than the critical index;
        // otherwise the PSI factors keep their values. For a square without friction Irc = 0.5 *
        // e^2.85 = 8.64, and Ir = 5 gives PSIc = 0.32 + 0.12 + 0.6 * 0.699 = 0.859.
        if (Irc > Ir) {
            PSIq = frictional ? std::exp((0.6 * B / L - 4.4) * tanPhi +
                                         3.07 * sinPhi * std::log10(2.0 * Ir) / (1.0 + sinPhi))
                              : 1.0;
            PSIc =
                frictional ? PSIq - (1.0 - PSIq) / (Nq * tanPhi) : 0.32 + 0.12 * B / L + 0.6 * std::log10(Ir);
            PSIg = PSIq;
        }
        // 8. Seismic inertia (Paolucci & Pecker 1997).
        Zq = Zg = tanPhi > kh ? std::pow(1.0 - kh / tanPhi, 0.35) : 1.0;
        Zc = 1.0 - 0.32 * kh;
    }
    return DASTEL_OK;
}
