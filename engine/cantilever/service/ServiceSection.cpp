#include "engine/cantilever/service/ServiceSection.h"

#include "engine/cantilever/common/Geometry.h"

#include <algorithm>
#include <cmath>

// ---- Material values ----------------------------------------------------------------------------

// The standard partial factors, taken where a factor is left unset or is not positive: dividing
// by it would make the material stronger than its characteristic strength (a zero gives an
// infinite design strength).
constexpr double serviceStandardGammaC = 1.5;
constexpr double serviceStandardGammaS = 1.15;

void mConcreteProperty::calcProperty() {
    const double gammaC = m_GammaC > 0.0 ? m_GammaC : serviceStandardGammaC;
    m_Fck = 0.83 * m_Rck;
    m_Fcd = m_Fck * m_ALFACC / gammaC;
    m_Fcm = m_Fck + 8.0;
    m_Ecm = 22000.0 * std::pow(m_Fcm / 10.0, 0.3);
    // The exponent is the literal 0.66666667, not 2/3.
    m_Fctm = m_Fck <= 50.0 ? 0.3 * std::pow(m_Fck, 0.66666667) : 2.12 * std::log(1.0 + m_Fcm / 10.0);
    m_Fctk = 0.7 * m_Fctm;
    m_Fctd = m_Fctk / gammaC;
    m_Fcfm = 1.2 * m_Fctm;
    m_Fbk = 2.25 * m_Eta * m_Fctk;
    m_Fbd = m_Fbk / gammaC;
}

void mSteelProperty::calcProperty() {
    m_Fyd = m_Fyk / (m_GammaS > 0.0 ? m_GammaS : serviceStandardGammaS);
    m_Es = 210000.0;
}

void mFunParameters::clear() {
    reset();
    Stresses.reset();
    Geometry.reset();
    Material.clear();
}

namespace fennic {

namespace {

// ---- Homogenised section --------------------------------------------------------------------

// The working record of the neutral-axis iteration. The two bar areas are carried as areas (top
// `at`, bottom `ab`) rather than as As and the ratio Beta, so that a section without top bars
// turns over under a negative moment without a division by zero.
struct ServiceAxisRecord {
    mFunParameters p;
    double at = 0.0; // top bars (at depth a)
    double ab = 0.0; // bottom bars (at depth H − a)
};

double serviceTensionRatio(const ServiceAxisRecord& w) {
    if (w.p.getCracked()) {
        return 0.0;
    }
    const double ecm = w.p.Material.Concrete.getEcm();
    return ecm != 0.0 ? w.p.Material.Concrete.getEct() / ecm : 0.0;
}

// Static moment S(y), second moment I(y) about the axis at depth y, and dS/dy.
double serviceStaticMoment(const ServiceAxisRecord& w, double y) {
    const mGeometryProperty& g = w.p.Geometry;
    const double b = g.getB(), h = g.getH(), a = g.getC(), n = w.p.Material.getAlfaC();
    const double r = serviceTensionRatio(w);
    const double ts = n * (w.at * (a - y) + w.ab * (h - a - y));
    switch (w.p.getCheck()) {
    case 0:
        return r * b * h * (h / 2.0 - y) + ts;
    case 2:
        return b * h * (h / 2.0 - y) + ts;
    default:
        return r * b * (h - y) * (h - y) / 2.0 - b * y * y / 2.0 + ts;
    }
}

double serviceStaticMomentDerivative(const ServiceAxisRecord& w, double y) {
    const mGeometryProperty& g = w.p.Geometry;
    const double b = g.getB(), h = g.getH(), n = w.p.Material.getAlfaC();
    const double r = serviceTensionRatio(w);
    const double dts = -n * (w.at + w.ab);
    switch (w.p.getCheck()) {
    case 0:
        return -r * b * h + dts;
    case 2:
        return -b * h + dts;
    default:
        return -r * b * (h - y) - b * y + dts;
    }
}

double serviceSecondMoment(const ServiceAxisRecord& w, double y) {
    const mGeometryProperty& g = w.p.Geometry;
    const double b = g.getB(), h = g.getH(), a = g.getC(), n = w.p.Material.getAlfaC();
    const double r = serviceTensionRatio(w);
    const double ts2 = n * (w.at * (a - y) * (a - y) + w.ab * (h - a - y) * (h - a - y));
    const double whole = b * h * h * h / 12.0 + b * h * (h / 2.0 - y) * (h / 2.0 - y);
    switch (w.p.getCheck()) {
    case 0:
        return r * whole + ts2;
    case 2:
        return whole + ts2;
    default:
        return r * b * (h - y) * (h - y) * (h - y) / 3.0 + b * y * y * y / 3.0 + ts2;
    }
}

// Area, first and second moment about mid-depth of the whole transformed section (states 0 and
// 2, whose integration region does not move with the axis): with u = H/2 − y,
// S(y) = Q + A u and I(y) = J + 2 u Q + u² A, which are the static and second moments above.
struct ServiceWholeMoments {
    double area = 0.0, first = 0.0, second = 0.0;
};

ServiceWholeMoments serviceWholeMoments(const ServiceAxisRecord& w) {
    const mGeometryProperty& g = w.p.Geometry;
    const double b = g.getB(), h = g.getH(), a = g.getC(), n = w.p.Material.getAlfaC();
    const double r = w.p.getCheck() == 2 ? 1.0 : serviceTensionRatio(w);
    ServiceWholeMoments m;
    m.area = r * b * h + n * (w.at + w.ab);
    m.first = n * (w.at * (a - h / 2.0) + w.ab * (h / 2.0 - a));
    m.second = r * b * h * h * h / 12.0 + n * (w.at + w.ab) * (h / 2.0 - a) * (h / 2.0 - a);
    return m;
}

// The axis function F(y) = I(y) − S(y) · (M/N + H/2 − y), or S(y) in pure bending, and its
// exact derivative: dI/dy = −2 S(y) in every state, so dF/dy = −S − S' · (M/N + H/2 − y). For the
// whole section (states 0 and 2) F is linear in y, F = J − Q e + u (Q − A e), and is evaluated in
// that form: far from the section the two terms of the general form are huge and nearly equal,
// and their difference would be lost to rounding.
double serviceAxisFunction(double y, void* user) {
    const ServiceAxisRecord& w = *static_cast<const ServiceAxisRecord*>(user);
    if (w.p.getCheck() == -1) {
        return serviceStaticMoment(w, y);
    }
    const double e = w.p.Stresses.getM() / w.p.Stresses.getN();
    const double h = w.p.Geometry.getH();
    if (w.p.getCheck() == 0 || w.p.getCheck() == 2) {
        const ServiceWholeMoments m = serviceWholeMoments(w);
        return m.second - m.first * e + (h / 2.0 - y) * (m.first - m.area * e);
    }
    return serviceSecondMoment(w, y) - serviceStaticMoment(w, y) * (e + h / 2.0 - y);
}

double serviceAxisDerivative(double y, void* user) {
    const ServiceAxisRecord& w = *static_cast<const ServiceAxisRecord*>(user);
    if (w.p.getCheck() == -1) {
        return serviceStaticMomentDerivative(w, y);
    }
    const double e = w.p.Stresses.getM() / w.p.Stresses.getN();
    const double h = w.p.Geometry.getH();
    if (w.p.getCheck() == 0 || w.p.getCheck() == 2) {
        const ServiceWholeMoments m = serviceWholeMoments(w);
        return -(m.first - m.area * e);
    }
    return -serviceStaticMoment(w, y) - serviceStaticMomentDerivative(w, y) * (e + h / 2.0 - y);
}

double serviceSolveAxis(ServiceAxisRecord& w, int check, double start, bool& ok) {
    w.p.setCheck(check);
    double lastF = 0.0;
    double iterations = 0.0;
    return newton(serviceAxisFunction, serviceAxisDerivative, &w, start, 0.01, 200.0, lastF, iterations, ok);
}

// ---- Cracking domain ----------------------------------------------------------------------------

struct ServiceDomainLaws {
    double b = 0.0, h = 0.0, a = 0.0;
    double fcteff = 0.0, ect = 0.0; // effective tensile strength, cracking strain
    double ec2 = 0.0, ecu = 0.0, fcd = 0.0;
    double es = 0.0, fyd = 0.0, eyd = 0.0, eh = 0.0;

    double concrete(double eps) const {
        if (eps <= -ec2) {
            return -fcd;
        }
        if (eps < 0.0) {
            const double q = eps / -ec2;
            return -fcd * (2.0 * q - q * q);
        }
        if (eps <= ect) {
            return fcteff * eps / ect;
        }
        return 0.0;
    }

    double steel(double eps) const {
        if (std::abs(eps) <= eyd) {
            return es * eps;
        }
        const double sgn = eps < 0.0 ? -1.0 : 1.0;
        return sgn * (fyd + (std::abs(eps) - eyd) * eh);
    }
};

// Forces and moments about mid-depth (positive when the top is compressed) of one state.
struct ServiceStateSum {
    double n = 0.0;
    double m = 0.0;
    void add(double force, double depth, double h) {
        n += force;
        m += force * (depth - h / 2.0);
    }
};

// The compressed zone [0, x] in strips, with the strain −(x − z) · φ at depth z.
void serviceCompressedZone(const ServiceDomainLaws& law, double x, double depth, int strips, double phi,
                           ServiceStateSum& sum) {
    const double width = depth / strips;
    for (int k = 0; k < strips; ++k) {
        const double zc = (k + 0.5) * width;
        const double sigma = law.concrete(-(x - zc) * phi);
        sum.add(sigma * width * law.b, zc, law.h);
    }
}

// The bars under a linear strain field with curvature φ and axis at depth x (strain φ · (z − x)).
void serviceBars(const ServiceDomainLaws& law, double at, double ab, double phi, double x, ServiceStateSum& sum) {
    sum.add(law.steel(phi * (law.a - x)) * at, law.a, law.h);
    sum.add(law.steel(phi * (law.h - law.a - x)) * ab, law.h - law.a, law.h);
}

// One branch of the boundary: the section with top bars `at` and bottom bars `ab`; s = +1 for
// the section as it is, −1 for the turned one, whose moments change sign in the section's frame.
void serviceDomainBranch(const ServiceDomainLaws& law, double at, double ab, double s, FennicPolyline& out) {
    const double b = law.b, h = law.h, a = law.a;
    auto emit = [&](const ServiceStateSum& sum) { out.push_back(FennicPoint{sum.n, s * sum.m}); };

    // 1. Uniform tension at the cracking strain.
    {
        ServiceStateSum sum;
        const double ss = law.steel(law.ect);
        sum.n = ss * ab + law.fcteff * b * h + ss * at;
        sum.m = ss * at * (a - h / 2.0) + ss * ab * (h / 2.0 - a);
        emit(sum);
    }
    // 2. Bottom fibre at the cracking strain, axis above the section.
    for (const double t : {-h, -h / 2.0, 0.0}) {
        const double phi = law.ect / (h - t);
        const double sTop = law.concrete(-phi * t);
        const double sBot = law.fcteff;
        ServiceStateSum sum;
        const double force = (sTop + sBot) / 2.0 * b * h;
        const double arm = (sTop + sBot) != 0.0 ? h * (0.5 - (2.0 * sTop + sBot) / (3.0 * (sTop + sBot))) : 0.0;
        sum.n += force;
        sum.m += force * arm;
        serviceBars(law, at, ab, phi, t, sum);
        emit(sum);
    }
    // 3. First band: bottom at the cracking strain, the top reaching the ultimate strain at x1.
    const double x1 = law.ecu * h / (law.ect + law.ecu);
    const int nA = static_cast<int>(x1 / 10.0 + 1.0);
    for (int k = 1; k <= nA; ++k) {
        const double x = x1 * k / nA;
        const double phi = law.ect / (h - x);
        ServiceStateSum sum;
        serviceCompressedZone(law, x, x, static_cast<int>(x / 2.0 + 1.0), phi, sum);
        const double tension = law.fcteff / 2.0 * (h - x) * b;
        sum.n += tension;
        sum.m += tension * (x / 3.0 + h / 6.0);
        serviceBars(law, at, ab, phi, x, sum);
        emit(sum);
    }
    // 4. Second band: top at the ultimate strain, the axis going down to the bottom fibre.
    const int nB = static_cast<int>((h - x1) / 10.0 + 1.0);
    for (int k = 1; k <= nB; ++k) {
        const double x = x1 + (h - x1) * k / nB;
        const double phi = law.ecu / x;
        ServiceStateSum sum;
        serviceCompressedZone(law, x, x, static_cast<int>(x / 2.0 + 1.0), phi, sum);
        const double tension = law.fcteff / 2.0 * (h - x) * b;
        sum.n += tension;
        sum.m += tension * (x / 3.0 + h / 6.0);
        serviceBars(law, at, ab, phi, x, sum);
        emit(sum);
    }
    // 5. Third band: the axis below the section, the whole depth compressed.
    for (const double x : {1.5 * h, 2.0 * h}) {
        const double phi = law.ecu / x;
        ServiceStateSum sum;
        serviceCompressedZone(law, x, h, static_cast<int>(h / 2.0 + 1.0), phi, sum);
        serviceBars(law, at, ab, phi, x, sum);
        emit(sum);
    }
    // 6. Uniform compression at the ultimate strain.
    {
        ServiceStateSum sum;
        const double ss = law.steel(-law.ecu);
        sum.n = ss * ab - law.fcd * b * h + ss * at;
        sum.m = ss * at * (a - h / 2.0) + ss * ab * (h / 2.0 - a);
        emit(sum);
    }
}

// Intersection of the segment o–q with the boundary: true with the point when there is exactly one.
bool serviceSingleCrossing(const FennicPoint& o, const FennicPoint& q, const FennicPolyline& domain,
                           FennicPoint& x) {
    double mua = 0.0;
    double mub = 0.0;
    FennicPolyline cuts;
    linepolyIntersect(o, q, &mua, &mub, 1e-6, 1e-6, domain, cuts);
    if (cuts.size() != 1) {
        return false;
    }
    x = cuts.front();
    return true;
}

} // namespace

// ---- Stress state -----------------------------------------------------------------------------

void getStressState(const mStresses& actions, const mGeometryProperty& geometry, const mMaterialProperty& material,
                    mStressState& state, bool cracked) {
    ServiceAxisRecord w;
    w.p.Geometry = geometry;
    w.p.Material = material;
    w.p.setCracked(cracked);
    w.p.Stresses.setN(actions.getN());
    w.p.Stresses.setM(std::abs(actions.getM()));
    w.ab = geometry.getAs();
    w.at = geometry.getBeta() * geometry.getAs();
    if (actions.getM() < 0.0) {
        // The section turned over: the top bars become the bottom layer.
        std::swap(w.at, w.ab);
        w.p.Geometry.setAs(w.ab);
        w.p.Geometry.setBeta(w.ab != 0.0 ? w.at / w.ab : 0.0);
    }

    const double h = geometry.getH();
    double y = 0.0;
    bool ok = false;
    if (std::abs(actions.getN()) >= 1e-6) {
        y = serviceSolveAxis(w, 0, -100000.0, ok);
        // An iteration of the whole section that runs off to infinity has found no axis: the
        // uniform state below, in tension for state 0 and in compression for state 2.
        const bool uniformTension = !std::isfinite(y) && actions.getN() > 0.0;
        if (!(y < 0.0 && ok) && !uniformTension) {
            y = serviceSolveAxis(w, 2, h, ok);
            const bool uniformCompression = !std::isfinite(y) && actions.getN() < 0.0;
            if (!(y > h && ok) && !uniformCompression) {
                y = serviceSolveAxis(w, 1, 0.0, ok);
            }
        }
    } else {
        y = serviceSolveAxis(w, -1, 0.0, ok);
    }

    const double n = material.getAlfaC();
    const double a = geometry.getC();
    const double r = serviceTensionRatio(w);
    const double es = material.Steel.getEs();
    if (!std::isfinite(y)) {
        // No finite axis: an axial force through the transformed centroid (a symmetric section
        // under N alone) strains the section uniformly, and the iteration runs off to infinity.
        // The stresses are N over the transformed area; the axis is put far away on the side
        // the sign of N gives.
        const double concrete = actions.getN() > 0.0 ? r : 1.0;
        const double area = concrete * geometry.getB() * h + n * (w.at + w.ab);
        const double sigma = area != 0.0 ? actions.getN() / area : 0.0;
        state.setSigmaC_sup(concrete * sigma);
        state.setSigmaC_inf(concrete * sigma);
        state.setSigmaS_sup(n * sigma);
        state.setSigmaS_inf(n * sigma);
        state.setEpsS_sup(n * sigma / es);
        state.setEpsS_inf(n * sigma / es);
        state.setYn(actions.getN() > 0.0 ? -1e10 : 1e10);
        return;
    }
    const double inertia = serviceSecondMoment(w, y);
    const double me = actions.getN() * (h / 2.0 - y) + std::abs(actions.getM());
    const double kt = y >= 0.0 ? 1.0 : r;
    const double kb = y <= h ? r : 1.0;
    state.setSigmaC_sup(-(me * kt / inertia) * y);
    state.setSigmaC_inf((me * kb / inertia) * (h - y));
    state.setSigmaS_sup((me * n / inertia) * (a - y));
    state.setSigmaS_inf((me * n / inertia) * (h - a - y));
    state.setEpsS_sup(state.getSigmaS_sup() / es);
    state.setEpsS_inf(state.getSigmaS_inf() / es);
    state.setYn(y);
}

// ---- Cracking domain, cracking test, safety factor, cracking moment -----------------------------

void getRectCrackingDomain(const mGeometryProperty& geometry, const mMaterialProperty& material,
                           FennicPolyline& domain) {
    const mConcreteProperty& c = material.Concrete;
    const mSteelProperty& st = material.Steel;
    ServiceDomainLaws law;
    law.b = geometry.getB();
    law.h = geometry.getH();
    law.a = geometry.getC();
    law.fcteff = c.getFcteff();
    law.ect = c.getFcteff() / c.getEct();
    law.ec2 = c.getEC2();
    law.ecu = c.getECU();
    law.fcd = c.getFcd();
    law.es = st.getEs();
    law.fyd = st.getFyd();
    law.eyd = law.fyd / law.es;
    law.eh = (st.getK() - 1.0) * st.getFyk() / (st.getEUK() - st.getFyk() / st.getEs());

    const double ab = geometry.getAs();
    const double at = geometry.getBeta() * geometry.getAs();
    FennicPolyline own;
    FennicPolyline turned;
    serviceDomainBranch(law, at, ab, 1.0, own);
    serviceDomainBranch(law, ab, at, -1.0, turned);
    domain.insert(domain.end(), own.begin(), own.end());
    domain.insert(domain.end(), turned.rbegin(), turned.rend());
}

bool crackStateControl(const mStresses& actions, const mGeometryProperty& geometry,
                       const mMaterialProperty& material, mCrackStateControl& record) {
    getRectCrackingDomain(geometry, material, record.Domain);
    return !pointInPolygon(FennicPoint{actions.getN(), actions.getM()}, record.Domain);
}

double getSF(const mStresses& actions, const FennicPolyline& domain, mStresses& limit) {
    FennicPoint p{actions.getN(), actions.getM()};
    bool raised[2] = {false, false};
    for (int i = 0; i < 2; ++i) {
        if (std::abs(p[i]) < 1e-6) {
            p[i] += 0.01;
            raised[i] = true;
        }
    }
    struct Path {
        FennicPoint origin;
        FennicPoint grow;
        bool reversesN, reversesM; // the path runs against the actions' own sense in N, in M
    };
    const Path paths[] = {
        {FennicPoint{p[0], 0.0}, FennicPoint{1.0, 1000.0}, false, false},
        {FennicPoint{p[0], 0.0}, FennicPoint{1.0, -1000.0}, false, true},
        {FennicPoint{0.0, p[1]}, FennicPoint{1000.0, 1.0}, false, false},
        {FennicPoint{0.0, p[1]}, FennicPoint{-1000.0, 1.0}, true, false},
        {FennicPoint{0.0, 0.0}, FennicPoint{1000.0, 1000.0}, false, false},
        {FennicPoint{0.0, 0.0}, FennicPoint{-1000.0, -1000.0}, true, true},
    };
    double sf = 1000.0;
    double factors[6];
    bool crossed[6];
    FennicPoint points[6];
    for (int k = 0; k < 6; ++k) {
        const Path& path = paths[k];
        factors[k] = 1000.0;
        crossed[k] = false;
        // A path against a sense the actions have measures the reversed actions, not these: it
        // counts only for a component that is zero, whose sense is open.
        if ((path.reversesN && !raised[0]) || (path.reversesM && !raised[1])) {
            continue;
        }
        FennicPoint q = p % path.grow;
        // Grows until outside; a point that overflows leaves the domain too.
        for (int guard = 0; guard < 400 && pointInPolygon(q, domain); ++guard) {
            q = q % path.grow;
        }
        crossed[k] = serviceSingleCrossing(path.origin, q, domain, points[k]);
        if (crossed[k]) {
            const double base = arma::norm(p - path.origin);
            factors[k] = base > 0.0 ? arma::norm(points[k] - path.origin) / base : 1000.0;
        }
        if (factors[k] < sf) {
            sf = factors[k];
        }
    }
    for (int k = 5; k >= 0; --k) {
        if (factors[k] == sf && crossed[k]) {
            limit.setN(points[k][0]);
            limit.setM(points[k][1]);
            break;
        }
    }
    return dfround(sf, 100.0);
}

double getMcr(const FennicPolyline& domain) {
    FennicPoint p{0.0, 1000.0};
    // A finite boundary holds the point only up to its largest moment.
    while (pointInPolygon(p, domain)) {
        p[1] += 1000.0;
    }
    FennicPoint x;
    if (!serviceSingleCrossing(FennicPoint{0.0, 0.0}, p, domain, x)) {
        return 0.0;
    }
    return dfround(x[1], 100.0);
}

// ---- Crack width --------------------------------------------------------------------------------

FennicCode crackControl(const mStresses& actions, const mGeometryProperty& geometry,
                        const mMaterialProperty& material, const mCrackControlData& data,
                        mCrackControlResults& results) {
    if (!results.CrackState.getIsCracked()) {
        return FENNIC_DONE;
    }
    const mStressState& recorded = results.StressState;
    if (recorded.getSigmaS_sup() < 0.0 && recorded.getSigmaS_inf() < 0.0) {
        return FENNIC_ERR_COMPRESSED_BARS;
    }

    const double b = geometry.getB(), h = geometry.getH(), a = geometry.getC();
    const double n = actions.getN(), m = actions.getM();
    const double fcteff = material.Concrete.getFcteff();
    const bool pureTension = std::abs(m) < 1e-6 && n > 0.0;

    // Minimum reinforcement: kc, k and k1 of the code's minimum-area rule.
    const double sigmaC = -n / (h * b);
    const double hStar = std::min(h, 1000.0);
    const double k1 = n > 0.0 ? 2.0 * hStar / (3.0 * h) : 1.5;
    const double k = h <= 300.0 ? 1.0 : (h >= 800.0 ? 0.65 : interpola(300.0, 800.0, 1.0, 0.65, h));
    const double kc = pureTension ? 1.0 : std::min(1.0, 0.4 * (1.0 - sigmaC / (k1 * (h / hStar) * fcteff)));
    mStressState uncracked;
    getStressState(results.CrackState.Stresses, geometry, material, uncracked, false);
    const double act = (h - uncracked.getYn()) * b;
    const double asMin = kc * k * fcteff * act / material.Steel.getFyk();

    // Steel stress and axis depth of the cracked section under the actions.
    const double cover = a - geometry.getFieq() / 2.0;
    mStressState cracked;
    getStressState(actions, geometry, material, cracked, true);
    const double sigmaS = std::max(cracked.getSigmaS_inf(), cracked.getSigmaS_sup());
    const double x = cracked.getYn();

    // Effective tension area and reinforcement ratio.
    const double hcef = std::min({2.5 * a, (h - recorded.getYn()) / 3.0, h / 2.0});
    const bool bothTensioned = recorded.getSigmaS_sup() > 0.0 && recorded.getSigmaS_inf() > 0.0;
    const double acEff = bothTensioned ? hcef * 2.0 * b : hcef * b;
    const double asT = m < 0.0 ? geometry.getBeta() * geometry.getAs() : geometry.getAs();
    const double rho = asT / acEff;

    // Mean strain difference.
    const double es = material.Steel.getEs();
    const double alfa = material.getAlfaC();
    const double em = std::max(0.6 * sigmaS / es, (sigmaS - data.getKt() * fcteff / rho * (1.0 + alfa * rho)) / es);

    // Distribution of the strain over the tension zone.
    double k2 = 0.5;
    if (pureTension) {
        k2 = 1.0;
    } else if (std::abs(n) >= 1e-6) {
        const double e1 = std::max(cracked.getEpsS_sup(), cracked.getEpsS_inf());
        const double e2 = std::min(cracked.getEpsS_sup(), cracked.getEpsS_inf());
        k2 = (e1 + e2) / (2.0 * e1);
    }

    // Maximum crack spacing: bonded bars close enough, or the bound for widely spaced bars.
    const double fieq = geometry.getFieq();
    const double srMax = 5.0 * (cover + fieq / 2.0) >= geometry.getSpacing()
                             ? 3.4 * cover + data.getK1() * k2 * 0.425 * fieq / rho
                             : 1.3 * (h - x);

    results.setAsmin(asMin);
    results.setEm(em);
    results.setSrmax(srMax);
    results.setWk(srMax * em);
    return FENNIC_DONE;
}

} // namespace fennic
