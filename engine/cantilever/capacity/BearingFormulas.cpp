#include "engine/cantilever/capacity/BearingFormulas.h"

#include "engine/cantilever/capacity/SectionCapacity.h"
#include "engine/cantilever/data/SectionData.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace fennic {

namespace {

constexpr double bearingPi = std::numbers::pi;
// π + 2, the undrained Nc, as the literal the factor sets use.
constexpr double bearingPrandtlNc = 5.141592653589793;

bool bearingNoFriction(double fi) {
    return std::abs(fi) < 1e-6;
}

enum class BearingSet { Vesic, EC7 };

FennicCode bearingShallowFactors(qlsurfdata& q, BearingSet set) {
    const double fi = q.getFI();
    const double t = std::tan(fi);
    const double s = std::sin(fi);
    const bool undrained = bearingNoFriction(fi);
    const bool strip = q.Indefinitefond;
    const double br = q.getBr();
    // A strip is a footing with L ≫ B: B/L = 0 in every factor that reads it (shape, the power m
    // of the inclination factors and the rigidity indices alike). A finite footing takes B' as the
    // shorter and L' as the longer of its effective sides, whichever of them lies across the wall:
    // a wall analysed per metre has Br longer than Lr, and B'/L' > 1 would give shape factors
    // well above those of any real footing and a negative self-weight term.
    const double shorter = strip ? br : std::min(br, q.getLr());
    const double longer = strip ? br : std::max(br, q.getLr());
    const double r = strip || !(longer > 0.0) ? 0.0 : shorter / longer;
    // The power of the inclination factors follows the direction of H, which lies across the
    // wall, along Br: (2 + Br/Lr)/(1 + Br/Lr) is m_B when Br is the shorter side and m_L when it
    // is the longer.
    const double rh = strip ? 0.0 : br / q.getLr();
    const double area = strip ? br : br * q.getLr();
    const double c = q.getC();
    const double D = q.getD();
    const double k = D <= shorter ? D / shorter : std::atan(D / shorter);

    // 1. Bearing-capacity factors.
    const double nq = std::exp(bearingPi * t) * (1.0 + s) / (1.0 - s);
    const double nc = undrained ? bearingPrandtlNc : (nq - 1.0) / t;
    q.setNq(nq);
    q.setNc(nc);
    q.setNg(set == BearingSet::Vesic ? 2.0 * (nq + 1.0) * t : 2.0 * (nq - 1.0) * t);

    // 2. Load inclination: from the magnitude of the tangential load, whichever way it pushes.
    if (q.Loadinclination) {
        const double H = std::abs(q.getH());
        const double m = strip ? 2.0 : (rh + 2.0) / (rh + 1.0);
        double iq = 1.0, ic = 1.0, ig = 0.0;
        if (undrained) {
            // H over the adhesion force; no tangential load is no ratio, even without cohesion.
            const double ratio = H == 0.0 ? 0.0 : H / (area * c);
            if (set == BearingSet::Vesic) {
                ic = 1.0 - m * ratio / nc;
            } else {
                ic = ratio > 1.0 ? 0.5 : 0.5 * (1.0 + std::sqrt(1.0 - ratio));
            }
        } else {
            const double Q = 1.0 - H / (q.getV() + area * c / t);
            // A negative base would give a power that is not a number; it is a load too inclined.
            if (!(Q >= 0.0)) {
                return FENNIC_ERR_LOAD_INCLINATION;
            }
            iq = std::pow(Q, m);
            ic = iq - (1.0 - iq) / (nc * t);
            ig = std::pow(Q, m + 1.0);
        }
        q.setIq(iq);
        q.setIc(ic);
        q.setIg(ig);
        if (iq < 0.0 || ic < 0.0 || ig < 0.0 || std::isnan(ic)) {
            return FENNIC_ERR_LOAD_INCLINATION;
        }
    }

    // 3. Base inclination.
    const double alpha = q.getALPHA();
    const double bq = (1.0 - alpha * t) * (1.0 - alpha * t);
    q.setBq(bq);
    q.setBg(bq);
    q.setBc(undrained ? 1.0 - 2.0 * alpha / (bearingPi + 2.0) : bq - (1.0 - bq) / (nc * t));

    // 4. Shape.
    if (!strip) {
        if (set == BearingSet::Vesic) {
            q.setSq(1.0 + r * t);
            q.setSc(1.0 + (nq / nc) * r);
            q.setSg(1.0 - 0.4 * r);
        } else {
            const double sq = 1.0 + r * s;
            q.setSq(sq);
            q.setSc(undrained ? 1.0 + 0.2 * r : (sq * nq - 1.0) / (nq - 1.0));
            q.setSg(1.0 - 0.3 * r);
        }
    }

    // 5. Depth: Vesic's factors. EN 1997-1 Annex D has none, so the EC7 set leaves them at 1.
    if (set == BearingSet::Vesic) {
        const double dq = 1.0 + 2.0 * t * (1.0 - s) * (1.0 - s) * k;
        q.setDq(dq);
        q.setDc(undrained ? 1.0 + 0.4 * k : dq - (1.0 - dq) / (nc * t));
    } else {
        q.setDq(1.0);
        q.setDc(1.0);
    }
    q.setDg(1.0);

    // 6. Ground inclination.
    const double beta = q.getBETA();
    const double tb = 1.0 - std::tan(beta);
    const double gq = tb * tb * std::cos(beta);
    q.setGq(gq);
    q.setGg(tb * tb);
    q.setGc(fi < 1e-6 ? 1.0 - 2.0 * beta / (bearingPi + 2.0) : gq - (1.0 - gq) / (nc * t));

    // 7. Punching: the rigidity index at half the effective width below the base.
    const double irc = 0.5 * std::exp((3.3 - 0.45 * r) * (1.0 / std::tan(bearingPi / 4.0 - fi / 2.0)));
    q.setIrc(irc);
    const double b = shorter / 2.0;
    const double zf = q.getZF();
    const double g1 = q.getGAMMA1();
    const double gSub = q.getGAMMASAT() - 1000.0;
    const double g1Sub = q.getGAMMA1SAT() - 1000.0;
    double q0 = 0.0;
    if (zf >= b) {
        q0 = b * q.getGAMMA() + D * g1;
    } else if (zf <= -D) {
        q0 = D * g1Sub + b * gSub;
    } else if (zf < 0.0) {
        q0 = (D - std::abs(zf)) * g1 + std::abs(zf) * g1Sub + b * gSub;
    } else {
        q0 = zf * q.getGAMMA() + D * g1 + (b - zf) * gSub;
    }
    const double ir = q.getG() / (c + q0 * t);
    q.setIr(ir);
    if (ir < irc) {
        const double psiq =
            undrained ? 1.0 : std::exp((0.6 * r - 4.4) * t + 3.07 * s * std::log10(2.0 * ir) / (1.0 + s));
        q.setPSIq(psiq);
        q.setPSIg(psiq);
        q.setPSIc(undrained ? 0.32 + 0.12 * r + 0.6 * std::log10(ir) : psiq - (1.0 - psiq) / (nq * t));
    }

    // 8. Seismic factors. (1 − kh/tan φ)^0.35 falls to 0 as tan φ comes down to kh: the inertia of
    // the soil uses up its friction, and a tan φ at or below kh leaves the frictional terms
    // nothing (taking 1 there gave such a soil more capacity than one with a slightly larger φ).
    // A soil without friction has no frictional terms to reduce (Nq 1 is the overburden itself).
    const double kh = q.getKh();
    const double z = undrained ? 1.0 : (t > kh ? std::pow(1.0 - kh / t, 0.35) : 0.0);
    q.setZq(z);
    q.setZg(z);
    q.setZc(1.0 - 0.32 * kh);
    return FENNIC_DONE;
}

// Shaft-friction coefficient k by technology and density.
constexpr double bearingShaftFriction[3][2] = {{1.0, 3.0}, {0.5, 0.4}, {0.7, 0.9}};

// Adhesion factor α by the undrained cohesion cu (kPa).
double bearingAdhesion(int tech, double cu) {
    if (tech == 0) {
        if (cu <= 25.0) {
            return 1.0;
        }
        return cu < 70.0 ? 1.0 - 0.011 * (cu - 25.0) : 0.5;
    }
    if (cu <= 25.0) {
        return 0.7;
    }
    return cu < 70.0 ? 0.7 - 0.008 * (cu - 25.0) : 0.35;
}

// The weight over h of a layer from z to z + h, submerged below the water depth zw.
double bearingLayerWeight(const LayProperty& layer, double z, double h, double zw) {
    const double bottom = z + h;
    const double sub = layer.getGAMMASAT() - 1000.0;
    if (z < zw && zw < bottom) {
        return (zw - z) * layer.getGAMMA() + (bottom - zw) * sub;
    }
    return bottom > zw ? h * sub : h * layer.getGAMMA();
}

// The walk of the lateral resistance down to zlim: for each substep visit(top z, mid-depth zm,
// resistance f) returns true to end the walk there; the result is the top of that substep, or the
// depth the walk reached. The vertical stress at each mid-depth grows by γ·Δ from the one before
// and is carried across a layer boundary with the rest of the previous layer's last substep.
template <class Visit>
double bearingLateralWalk(double sigma0, double zw, double D, double zlim,
                          const std::vector<LayProperty>& layers, Visit visit) {
    double sigma = sigma0;
    double z = 0.0;
    double rest = 0.0;
    for (const LayProperty& layer : layers) {
        double h = layer.getH();
        const bool last = layer.getZ() + h >= zlim;
        if (last) {
            h = zlim - layer.getZ();
        }
        if (!(h > 0.0)) {
            break; // the layer starts at or below the limit
        }
        const double delta = h / 100.0;
        z = layer.getZ();
        sigma += rest;
        for (int k = 0; k < 100; ++k) {
            const double zm = z + delta / 2.0;
            const double g = zm > zw ? layer.getGAMMASAT() - 1000.0 : layer.getGAMMA();
            sigma += k == 0 ? g * delta / 2.0 : g * delta;
            const double p = utilityQlim::Kc(layer.getFI(), zm, D) * layer.getC() +
                             utilityQlim::Kq(layer.getFI(), zm, D) * sigma;
            if (visit(z, zm, p * D * delta)) {
                return z;
            }
            z += delta;
            rest = g * delta / 2.0;
        }
        if (last) {
            break;
        }
    }
    return z;
}

} // namespace

FennicCode qlsCoeffVesic(qlsurfdata& data) {
    return bearingShallowFactors(data, BearingSet::Vesic);
}

FennicCode qlsCoeffEC7(qlsurfdata& data) {
    return bearingShallowFactors(data, BearingSet::EC7);
}

double utilityQlim::Kc(double fi, double z, double D) {
    if (fi <= 0.0) {
        fi = 1e-6;
    }
    const double t = std::tan(fi);
    const double a = bearingPi / 4.0 + fi / 2.0;
    const double ncInf = (std::exp(bearingPi * t) * std::tan(a) * std::tan(a) - 1.0) / t;
    const double dInf = 1.58 + 4.09 * t * t * t * t;
    const double kc0 = (std::exp((fi + bearingPi / 2.0) * t) * std::cos(fi) * std::tan(a) - 1.0) / t;
    const double kcInf = ncInf * dInf;
    const double ac = 2.0 * std::sin(a) * kc0 / (kcInf - kc0);
    return (kc0 + kcInf * ac * z / D) / (1.0 + ac * z / D);
}

double utilityQlim::Kq(double fi, double z, double D) {
    if (fi <= 0.0) {
        return 0.0;
    }
    const double t = std::tan(fi);
    const double s = std::sin(fi);
    const double a = bearingPi / 4.0 + fi / 2.0;
    const double ncInf = (std::exp(bearingPi * t) * std::tan(a) * std::tan(a) - 1.0) / t;
    const double dInf = 1.58 + 4.09 * t * t * t * t;
    const double kq0 =
        std::exp((fi + bearingPi / 2.0) * t) * std::cos(fi) * std::tan(a) -
        std::exp((fi - bearingPi / 2.0) * t) * std::cos(fi) * std::tan(bearingPi / 4.0 - fi / 2.0);
    const double kqInf = ncInf * dInf * (1.0 - s) * t;
    const double aq = (1.0 - s) * s * kq0 / (std::sin(a) * (kqInf - kq0));
    return (kq0 + kqInf * aq * z / D) / (1.0 + aq * z / D);
}

double utilityQlim::pu(double fi, double c, double z, double D, double sigma) {
    return Kc(fi, z, D) * c + Kq(fi, z, D) * sigma;
}

double utilityQlim::GammaSoil(double gamma, double gammaSat, double z, double zw) {
    return z > zw ? gammaSat - 1000.0 : gamma;
}

double utilityQlim::NqPile(double L, double D, double fiDeg) {
    if (fiDeg < 0.0) {
        fiDeg = 0.0;
    }
    if (fiDeg < 20.0) {
        return 1.0 + (NqPile(L, D, 20.0) - 1.0) * fiDeg / 20.0;
    }
    const double x = std::max(L / D, 4.0);
    if (D >= 0.6) {
        return 1.038462 * x + 51.4769 - (0.056078 * x + 4.233764) * fiDeg +
               (0.0006525 * x + 0.094698) * fiDeg * fiDeg;
    }
    const double lx = std::log(x);
    return std::exp(0.14506501 * fiDeg - 0.30822131 - 0.81038184 * lx + 0.016107 * fiDeg * lx);
}

double utilityQlim::NcPile(double L, double D, double fiDeg) {
    if (fiDeg < 0.0) {
        fiDeg = 0.0;
    }
    if (fiDeg >= 20.0) {
        return (NqPile(L, D, fiDeg) - 1.0) / std::tan(fiDeg * bearingPi / 180.0);
    }
    return 9.0 + (NcPile(L, D, 20.0) - 9.0) * fiDeg / 20.0;
}

double utilityQlim::puRes(double zr, double sigma0, double zw, double D, double zlim,
                          std::vector<LayProperty>& layers) {
    double sum = 0.0;
    bearingLateralWalk(sigma0, zw, D, zlim, layers, [&](double, double zm, double f) {
        sum += zm < zr ? f : -f;
        return false;
    });
    return sum;
}

double utilityQlim::headMpu(double zr, double sigma0, double zw, double D, double zlim,
                            std::vector<LayProperty>& layers) {
    double sum = 0.0;
    bearingLateralWalk(sigma0, zw, D, zlim, layers, [&](double, double zm, double f) {
        sum += zm < zr ? -f * zm : f * zm;
        return false;
    });
    return sum;
}

double utilityQlim::deepMmax(double Hl, double sigma0, double zw, double D, double zlim,
                             std::vector<LayProperty>& layers) {
    double sum = 0.0;
    return bearingLateralWalk(sigma0, zw, D, zlim, layers, [&](double, double, double f) {
        if (sum + f > Hl) {
            return true;
        }
        sum += f;
        return false;
    });
}

double utilityQlim::deepMu(double Mu, double sigma0, double zw, double D, double zlim,
                           std::vector<LayProperty>& layers) {
    double sum = 0.0;
    return bearingLateralWalk(sigma0, zw, D, zlim, layers, [&](double z, double, double f) {
        if (sum + f * z > 2.0 * Mu) {
            return true;
        }
        sum += f * z;
        return false;
    });
}

double utilityQlim::Mmax(double Mu, double sigma0, double zw, double D, double zM,
                         std::vector<LayProperty>& layers) {
    // The bending moment at zM of the pile held at its head by Mu: Hl·zM − Σ f·(zM − zm) − Mu,
    // and with Hl = Σ f (no shear at zM) that is Σ f·zm − Mu. (The soil's moment about zM alone,
    // Σ f·(zM − zm), is the same only for a resistance that does not grow with depth; in sand it
    // is half of it and would pass an intermediate pile whose moment at zM is beyond Mu.)
    double sum = 0.0;
    bearingLateralWalk(sigma0, zw, D, zM, layers, [&](double, double zm, double f) {
        sum += f * zm;
        return false;
    });
    return std::abs(sum - Mu);
}

FennicCode qlvpileAxial(qlvpiledata& data) {
    const int tech = data.getTypeTech();
    if (tech < 0 || tech > 2 || data.Layers.empty()) {
        return FENNIC_ERR_PILE_VERTICAL_CAPACITY;
    }
    const double L = data.getL();
    const double D = data.getD();
    const double zw = data.getZF();

    // 1. The tip soil: the last layer, one diameter below the tip. Kishida's correction is one of
    // sands: a tip without friction keeps φ = 0.
    const LayProperty& tip = data.Layers.back();
    double fiTipDeg = tip.getFI() * 180.0 / bearingPi;
    if (data.getKishida() && !bearingNoFriction(tip.getFI())) {
        fiTipDeg = tech == 0 ? (fiTipDeg + 40.0) / 2.0 : fiTipDeg - 3.0;
    }
    const double nq = utilityQlim::NqPile(L, D, fiTipDeg);
    const double nc = utilityQlim::NcPile(L, D, fiTipDeg);
    data.setNq(nq);
    data.setNc(nc);

    // 3. Vertical stress at the tip.
    double sigmaTip = data.getSv0();
    for (const LayProperty& layer : data.Layers) {
        double h = layer.getH();
        const bool reachesTip = layer.getZ() + h >= L;
        if (reachesTip) {
            h = L - layer.getZ();
        }
        sigmaTip += bearingLayerWeight(layer, layer.getZ(), h, zw);
        if (reachesTip) {
            break;
        }
    }
    data.setP((sigmaTip * nq + nc * tip.getC()) * bearingPi * D * D / 4.0);

    // 5. Shaft resistance, the vertical stress carried from layer to layer.
    double shaft = 0.0;
    double sigma = data.getSv0();
    for (const LayProperty& layer : data.Layers) {
        if (layer.getZ() >= L) {
            break; // at or below the tip: nothing more
        }
        double h = layer.getH();
        const bool reachesTip = layer.getZ() + h >= L;
        if (reachesTip) {
            h = L - layer.getZ();
        }
        if (bearingNoFriction(layer.getFI())) {
            shaft += bearingPi * D * h * bearingAdhesion(tech, layer.getC() / 100.0) * layer.getC();
            sigma += bearingLayerWeight(layer, layer.getZ(), h, zw);
        } else {
            const double k = bearingShaftFriction[tech][layer.getDensity() != 0 ? 1 : 0];
            const double delta = h / 100.0;
            double z = layer.getZ();
            for (int i = 0; i < 100; ++i) {
                z += delta;
                const double ds = delta * (z > zw ? layer.getGAMMASAT() - 1000.0 : layer.getGAMMA());
                shaft += (sigma + (sigma + ds)) / 2.0 * bearingPi * D * k * std::tan(layer.getFI()) * delta;
                sigma += ds;
            }
        }
        if (reachesTip) {
            break;
        }
    }
    data.setS(shaft);
    return FENNIC_DONE;
}

FennicCode qlhpileTransverse(qlhpiledata& data) {
    const double sigma0 = data.getQ0();
    const double zw = data.getZF();
    const double L = data.getL();
    const double D = data.getD();

    // 1. The whole resistance down to the tip and its moment about the head.
    double rTot = 0.0;
    double mTot = 0.0;
    bearingLateralWalk(sigma0, zw, D, L, data.Layers, [&](double, double zm, double f) {
        rTot += f;
        mTot += f * zm;
        return false;
    });

    // 2. Ultimate moment of the pile section: criteria in daN/cm², cm and daN; the section in
    // MPa, mm and N (compression negative).
    const mCriterionPile& crit = data.CritPile;
    verSezCirc section;
    const double coverMm = crit.getCfc() * 10.0;
    const double rckMPa = crit.getRck() * 0.1;
    const double fykMPa = crit.getFyk() * 0.1;
    const double esMPa = crit.getEs() * 0.1;
    const double axialN = data.getN() * -10.0;
    const double diameterMm = D * 1000.0;
    section.setCfc(coverMm);
    section.setRCK(rckMPa);
    section.setFYK(fykMPa);
    section.setEs(esMPa);
    section.setEC0(crit.getEc0());
    section.setECU(crit.getEcu());
    section.setEYU(crit.getEfu());
    section.setK(crit.getK());
    section.setGAMMAC(crit.getGAMMAC());
    section.setGAMMAS(crit.getGAMMAS());
    section.setALFACC(crit.getALFACC());
    section.setN(axialN);
    section.setD(diameterMm);
    section.setNton(crit.getNtond());
    section.setFIton(crit.getDtond());
    const double mu = MuSezCirc(section); // daN·m

    // 3. Short pile: the section outlasts the whole soil resistance.
    if (mu > mTot) {
        data.setHL(rTot);
        data.setMmax(mTot);
        data.setMu(mu);
        data.setF(0.0);
        data.Btype = 0;
        return FENNIC_DONE;
    }

    // 4. Rotation point: the root of headMpu(z) + Mu on [0, L] by halving.
    auto g = [&](double z) { return utilityQlim::headMpu(z, sigma0, zw, D, L, data.Layers) + mu; };
    double a = 0.0, b = L, m = L / 2.0;
    double zr = 0.0;
    if ((b - a) / 2.0 > 0.01) {
        double ga = g(a), gm = g(m), gb = g(b);
        int iterations = 0;
        for (;;) {
            if (std::abs(ga) < 1e-6) {
                zr = a;
                break;
            }
            if (std::abs(gb) < 1e-6) {
                zr = b;
                break;
            }
            if (gm == 0.0) { // the midpoint is the root
                zr = m;
                break;
            }
            if (ga * gm < 0.0) {
                b = m;
            } else if (gm * gb < 0.0) {
                a = m;
            } else {
                return FENNIC_ERR_BISECTION;
            }
            const double started = m;
            m = (a + b) / 2.0;
            ga = g(a);
            gm = g(m);
            gb = g(b);
            ++iterations;
            if (iterations > 1000 || (b - a) / 2.0 <= 0.01) {
                zr = started;
                break;
            }
        }
    }

    // 5–7. Intermediate or long pile.
    const double hl = utilityQlim::puRes(zr, sigma0, zw, D, L, data.Layers);
    const double zM = utilityQlim::deepMmax(hl, sigma0, zw, D, L, data.Layers);
    const double mm = utilityQlim::Mmax(mu, sigma0, zw, D, zM, data.Layers);
    if (mu > mm) {
        data.setHL(hl);
        data.setMmax(mm);
        data.setMu(mu);
        data.setF(zM);
        data.Btype = 1;
        return FENNIC_DONE;
    }
    const double zL = utilityQlim::deepMu(mu, sigma0, zw, D, L, data.Layers);
    data.setHL(utilityQlim::puRes(L, sigma0, zw, D, zL, data.Layers));
    data.setMu(mu);
    data.setMmax(mu);
    data.setF(zL);
    data.Btype = 2;
    return FENNIC_DONE;
}

} // namespace fennic
