#include "engine/cantilever/capacity/SectionCapacity.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace fennic {

namespace {

// Design values of the materials of one section.
struct SectionMaterials {
    double fcd; // design concrete strength
    double fyd; // design yield strength
    double es;  // steel modulus
    double eyd; // yield strain
    double eud; // design ultimate steel strain, 0.9·EYU
    double ecu; // ultimate concrete strain
    double ec0; // concrete strain at peak stress
    double eh;  // hardening modulus
};

SectionMaterials sectionMaterials(const verDataGroup& s) {
    SectionMaterials m;
    const double fck = 0.83 * s.getRCK();
    m.fcd = s.getALFACC() * fck / s.getGAMMAC();
    m.fyd = s.getFYK() / s.getGAMMAS();
    m.es = s.getEs();
    m.eyd = m.fyd / m.es;
    m.eud = 0.9 * s.getEYU();
    m.ecu = s.getECU();
    m.ec0 = s.getEC0();
    // With fyk and EYU, not fyd and the design strain.
    m.eh = (s.getK() - 1.0) * s.getFYK() / (s.getEYU() - s.getFYK() / s.getEs());
    return m;
}

// Concrete stress, strain positive in compression.
double sectionConcreteStress(const SectionMaterials& m, double e) {
    if (e <= 0.0) {
        return 0.0;
    }
    if (e < m.ec0) {
        const double r = e / m.ec0;
        return m.fcd * (2.0 * r - r * r);
    }
    return m.fcd;
}

// Steel stress, strain positive in tension.
double sectionSteelStress(const SectionMaterials& m, double e) {
    const double a = std::abs(e);
    if (a <= m.eyd) {
        return m.es * e;
    }
    return (e > 0.0 ? 1.0 : -1.0) * (m.fyd + (a - m.eyd) * m.eh);
}

double sectionBarArea(int diameter) {
    return static_cast<double>(diameter * diameter) * std::numbers::pi / 4.0;
}

// Area of the circular segment of height t of a circle of diameter D: D²·2α/8 − tan α·(R − t)²
// with α = arccos(2(R − t)/D). The cosine is kept within [−1, 1] so that a strip edge that lies
// a rounding error beyond the circle's far edge still gives the whole circle.
double sectionSegmentArea(double D, double t) {
    const double R = D / 2.0;
    const double a = std::acos(std::clamp(2.0 * (R - t) / D, -1.0, 1.0));
    return D * D * 2.0 * a / 8.0 - std::tan(a) * (R - t) * (R - t);
}

// The pivot sweep of a section of depth H with cover c. Shape gives the concrete strips
// (stripArea(previous depth, depth)) and the bar layers (forEachBar(callback(y, area))). The
// first pair of steps that brackets the target axial force ends the sweep: what a search over
// the full lists of steps would find is the first such pair, so the result is the same.
template <class StripArea, class ForEachBar>
double sectionSweep(verDataGroup& s, double H, StripArea stripArea, ForEachBar forEachBar) {
    const SectionMaterials m = sectionMaterials(s);
    const double c = s.getCfc();
    const double target = s.getN();
    const double d = H - c;

    const double phi0 = (m.eud - m.eyd) / (H - 2.0 * c);
    double x = d - m.eud / phi0;
    if (x > 0.001) {
        x = 0.0;
    }
    const double xLim = m.ecu * d / (m.ecu + m.eud);
    double phi = x >= 0.0 ? m.eud / d : phi0;

    bool havePrevious = false;
    double prevN = 0.0;
    double prevM = 0.0;
    double prevX = 0.0;
    for (int step = 0; step < 10000; ++step) {
        double N = 0.0;
        double M = 0.0;
        if (x > 0.0) {
            const double hc = std::min(x, H);
            const double delta = hc / 100.0;
            for (int j = 1; j <= 100; ++j) {
                const double t = j * delta;
                const double e = (x - t + delta / 2.0) * phi;
                const double force = sectionConcreteStress(m, e) * stripArea((j - 1) * delta, t, delta);
                N -= force;
                M += force * (H / 2.0 - t + delta / 2.0);
            }
        }
        forEachBar([&](double y, double area) {
            const double force = sectionSteelStress(m, (H / 2.0 - x - y) * phi) * area;
            N += force;
            M -= force * y;
        });

        if (havePrevious && prevN >= target && target >= N) {
            // Two equal steps (N = target at both) give the first one's moment, not 0/0.
            const double mu = N == prevN ? prevM : prevM + (M - prevM) * (target - prevN) / (N - prevN);
            s.setXN(prevX);
            return mu * 0.0001;
        }
        havePrevious = true;
        prevN = N;
        prevM = M;
        prevX = x;

        x += 1.0;
        phi = x <= xLim ? m.eud / (d - x) : m.ecu / x;
        if (N < 0.0 && M < 0.001) {
            break;
        }
    }
    return 0.0;
}

// Shear resistance of the variable-inclination truss: web width b, lever arm z, stirrup spacing
// s, stirrup area asw at inclination alpha. θ = arcsin √r with r = asw·fyd/(b·s·0.5·fcd), kept
// between 0.380506 (cot θ = 2.5) and π/4 (cot θ = 1). Returns min(VRsd, VRcd).
double TuTraliccio(double b, double z, double s, double asw, double alpha, double fcd, double fyd,
                   double& vrsd, double& vrcd) {
    const double r = asw * fyd / (b * s * 0.5 * fcd);
    double theta = std::numbers::pi / 4.0;
    if (!(r > 0.0)) {
        theta = 0.380506; // no stirrups (or no ratio at all): the flattest strut
    } else if (r <= 1.0) {
        theta = std::clamp(std::asin(std::sqrt(r)), 0.380506, std::numbers::pi / 4.0);
    }
    const double cotTheta = 1.0 / std::tan(theta);
    const double ct = 1.0 / std::tan(alpha) + cotTheta;
    vrsd = (asw / s) * z * fyd * ct * std::sin(alpha);
    vrcd = b * z * 0.5 * fcd * ct / (1.0 + cotTheta * cotTheta);
    return vrsd > vrcd ? vrcd : vrsd;
}

double sectionShear(verDataGroup& s, double b, double z) {
    const double fcd = s.getALFACC() * 0.83 * s.getRCK() / s.getGAMMAC();
    const double fyd = s.getFYK() / s.getGAMMAS();
    double vrsd = 0.0;
    double vrcd = 0.0;
    const double v = TuTraliccio(b, z, s.getS(), s.getAsw(), s.getAlpha(), fcd, fyd, vrsd, vrcd);
    s.setVRds(vrsd);
    s.setVRdmax(vrcd);
    return v * 0.1;
}

} // namespace

double MuSezRett(verSezRett& section) {
    const double H = section.getH();
    const double B = section.getB();
    const double c = section.getCfc();
    const double areaS =
        section.getNsup() * sectionBarArea(section.getFIsup()) + 2.0 * sectionBarArea(section.getFIsupver());
    const double areaI = section.getNinf() * sectionBarArea(section.getFIinf()) +
                         2.0 * sectionBarArea(section.getFIinfver()) +
                         section.getNmonc() * sectionBarArea(section.getFImonc());
    const bool tensionInferior = section.getFibreTeseInf();
    const double areaTop = tensionInferior ? areaS : areaI;
    const double areaBottom = tensionInferior ? areaI : areaS;
    const int nlat = section.getNlat();
    const double areaSide = 2.0 * sectionBarArea(section.getFIlat());
    const double yTop = H / 2.0 - c;
    const double sidePitch = (H - 2.0 * c) / (nlat + 1);

    return sectionSweep(
        section, H, [B](double, double, double delta) { return B * delta; },
        [&](auto&& bar) {
            bar(yTop, areaTop);
            for (int k = 1; k <= nlat; ++k) {
                bar(yTop - k * sidePitch, areaSide);
            }
            bar(c - H / 2.0, areaBottom);
        });
}

double MuSezCirc(verSezCirc& section) {
    const double D = section.getD();
    const double ring = D / 2.0 - section.getCfc();
    const int nton = std::max(section.getNton(), 0);
    const double area = sectionBarArea(section.getFIton());
    // The bar ordinates once per call; the sweep only reads them.
    std::vector<double> ys(static_cast<std::size_t>(nton));
    for (int k = 0; k < nton; ++k) {
        ys[static_cast<std::size_t>(k)] = ring * std::cos(2.0 * std::numbers::pi * k / nton);
    }
    return sectionSweep(
        section, D,
        [D](double top, double bottom, double) {
            return sectionSegmentArea(D, bottom) - sectionSegmentArea(D, top);
        },
        [&](auto&& bar) {
            for (const double y : ys) {
                bar(y, area);
            }
        });
}

double TuSezRett(verSezRett& section) {
    return sectionShear(section, section.getB(), section.getH() - 2.0 * section.getCfc());
}

double TuSezCirc(verSezCirc& section) {
    return sectionShear(section, section.getD(), 0.6 * section.getD());
}

FennicCode getShearStrengthPile(const FennicData& data, double& V) {
    const mPile& pile = data.Wall.Pile;
    if (!pile.Material.getIsvalid()) {
        return FENNIC_ERR_INVALID_PILE_MATERIAL;
    }
    const mCriterionsPile& criteria = pile.Criterion;
    // Partial factors not above 0 would give the section an infinite design strength.
    if (!criteria.getIsvalid() || !(criteria.getGAMMAC() > 0.0) || !(criteria.getGAMMAS() > 0.0)) {
        return FENNIC_ERR_INVALID_PILE_CRITERION;
    }
    if (pile.Rows.empty()) {
        return FENNIC_ERR_NO_PILES;
    }
    verSezCirc section;
    // Criteria in daN/cm² and cm; the section in MPa and mm.
    const double rckMPa = criteria.getRck() * 0.1;
    const double fykMPa = criteria.getFyk() * 0.1;
    const double stirrupSpacingMm = criteria.getS() * 10.0;
    const double coverMm = criteria.getCF() * 10.0;
    const int dsw = criteria.getDsw();
    const double stirrupAreaMm2 = static_cast<double>(dsw * dsw) * std::numbers::pi / 2.0; // two legs
    section.setRCK(rckMPa);
    section.setFYK(fykMPa);
    section.setS(stirrupSpacingMm);
    section.setAsw(stirrupAreaMm2);
    section.setCfc(coverMm);
    section.setGAMMAC(criteria.getGAMMAC());
    section.setGAMMAS(criteria.getGAMMAS());
    section.setALFACC(criteria.getALFACC());
    V = 0.0;
    for (const mFilePile& row : pile.Rows) {
        const double diameterMm = row.getDiam() * 1000.0;
        section.setD(diameterMm);
        V += TuSezCirc(section) * pile.getNpileFile();
    }
    return FENNIC_DONE;
}

} // namespace fennic
