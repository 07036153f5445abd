// The serviceability mechanics of a rectangular section against hand calculations: the concrete
// values of EN 1992-1-1 Table 3.1, the transformed-section neutral axis and stresses worked out
// beside each case, the cracking domain's closure and its uncracked interior, and the crack width
// of EN 1992-1-1 7.3.4 computed by hand with the modular ratio n = 15 that the section uses.
// Units: mm, N, N·mm, MPa.

#include "engine/cantilever/service/ServiceSection.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const double pi = std::acos(-1.0);
const double as5phi16 = 5.0 * pi * 16.0 * 16.0 / 4.0; // 1005.31 mm²

// B 1000, H 500, bars 50 mm from the faces, 5Φ16 at the bottom, top bars Beta · As.
mGeometryProperty section(double beta, double h = 500.0) {
    mGeometryProperty g;
    g.setB(1000.0);
    g.setH(h);
    g.setC(50.0);
    g.setFieq(16.0);
    g.setSpacing(200.0);
    g.setAs(as5phi16);
    g.setBeta(beta);
    return g;
}

// C30 concrete (fck 30), Fcteff 2.6, Ect = Ecm (uncracked concrete works fully in tension),
// B450 steel, n 15.
mMaterialProperty material() {
    mMaterialProperty m;
    m.Concrete.setRck(30.0 / 0.83);
    m.Concrete.calcProperty();
    m.Concrete.setFcteff(2.6);
    m.Concrete.setEct(m.Concrete.getEcm());
    m.Steel.setFyk(450.0);
    m.Steel.setGammaS(1.15);
    m.Steel.calcProperty();
    m.setAlfaC(15.0);
    return m;
}

mStresses actions(double n, double m) {
    mStresses s;
    s.setN(n);
    s.setM(m);
    return s;
}

TEST(ConcreteProperty, TableValues) {
    struct Case {
        double fck, fctm, ecm;
    };
    // EN 1992-1-1 Table 3.1: fctm = 0.30 fck^(2/3) up to C50/60, 2.12 ln(1 + fcm/10) above;
    // Ecm = 22 (fcm/10)^0.3 GPa with fcm = fck + 8.
    const Case cases[] = {
        {25.0, 2.565, 31476.0},
        {30.0, 2.896, 32837.0},
        {50.0, 0.30 * std::pow(50.0, 2.0 / 3.0), 22000.0 * std::pow(5.8, 0.3)}, // 4.072, the power law
        {55.0, 4.214, 22000.0 * std::pow(6.3, 0.3)},                            // the logarithm
    };
    for (const Case& c : cases) {
        mConcreteProperty p;
        p.setRck(c.fck / 0.83);
        p.calcProperty();
        EXPECT_NEAR(p.getFck(), c.fck, 1e-9);
        EXPECT_NEAR(p.getFctm(), c.fctm, 2e-3) << c.fck;
        EXPECT_NEAR(p.getEcm(), c.ecm, 1.0) << c.fck;
        EXPECT_NEAR(p.getFctk(), 0.7 * p.getFctm(), 1e-12);
        EXPECT_NEAR(p.getFcd(), c.fck * 0.85 / 1.5, 1e-9);
        EXPECT_NEAR(p.getFcfm(), 1.2 * p.getFctm(), 1e-12);
        EXPECT_NEAR(p.getFbd(), 2.25 * p.getFctk() / 1.5, 1e-12);
    }
    // Rck 36.145 is C30.
    mConcreteProperty p;
    p.setRck(36.145);
    p.calcProperty();
    EXPECT_NEAR(p.getFctm(), 2.896, 1e-3);
    EXPECT_NEAR(p.getEcm(), 32837.0, 1.0);
}

TEST(ConcreteProperty, LeavesTheOtherValues) {
    mConcreteProperty p;
    p.setRck(30.0);
    p.setFcteff(2.2);
    p.setEct(12345.0);
    p.calcProperty();
    EXPECT_EQ(p.getFcteff(), 2.2);
    EXPECT_EQ(p.getEct(), 12345.0);
    EXPECT_EQ(p.getEC2(), 0.002);
    EXPECT_EQ(p.getECU(), 0.0035);
}

TEST(SteelProperty, DesignStrengthAndModulus) {
    mSteelProperty s;
    s.setFyk(450.0);
    s.setGammaS(1.15);
    s.setEs(200000.0);
    s.calcProperty();
    EXPECT_NEAR(s.getFyd(), 391.304, 1e-3);
    EXPECT_EQ(s.getEs(), 210000.0);
}

TEST(MaterialProperty, AFactorNotAboveZeroNeverMakesTheMaterialStronger) {
    // Left unset (the steel's reset value 0) or not positive, a partial factor counts as the
    // standard one: fyd = 450/1.15 = 391.304 MPa (not infinite, not 450/−1); for the concrete at
    // fck 30, fcd = 30·0.85/1.5 = 17.0 and fctd = 0.7·2.896/1.5 = 1.3515. A factor of 1.0 is kept.
    struct Case {
        double gamma;
        double fyd, fcd;
    };
    const Case cases[] = {
        {0.0, 450.0 / 1.15, 17.0},
        {-1.0, 450.0 / 1.15, 17.0},
        {1.0, 450.0, 30.0 * 0.85},
    };
    EXPECT_EQ(mSteelProperty().getGammaS(), 0.0); // the reset value stays as it is
    for (const Case& c : cases) {
        mSteelProperty s;
        s.setFyk(450.0);
        s.setGammaS(c.gamma);
        s.calcProperty();
        EXPECT_NEAR(s.getFyd(), c.fyd, 1e-9) << c.gamma;
        EXPECT_EQ(s.getGammaS(), c.gamma);
        mConcreteProperty p;
        p.setRck(30.0 / 0.83);
        p.setGammaC(c.gamma);
        p.calcProperty();
        EXPECT_NEAR(p.getFcd(), c.fcd, 1e-9) << c.gamma;
        EXPECT_NEAR(p.getFctd(), 0.7 * p.getFctm() / (c.gamma > 0.0 ? c.gamma : 1.5), 1e-12) << c.gamma;
        EXPECT_TRUE(std::isfinite(p.getFbd())) << c.gamma;
    }
}

TEST(FunParameters, ClearKeepsTheStressState) {
    mFunParameters p;
    p.setCheck(2);
    p.setCracked(false);
    p.Stresses.setM(5.0);
    p.Geometry.setB(3.0);
    p.Material.setAlfaC(7.0);
    p.Material.Concrete.setRck(30.0);
    p.StressState.setYn(4.0);
    p.clear();
    EXPECT_EQ(p.getCheck(), -1);
    EXPECT_TRUE(p.getCracked());
    EXPECT_EQ(p.Stresses.getM(), 0.0);
    EXPECT_EQ(p.Geometry.getB(), 0.0);
    EXPECT_EQ(p.Material.getAlfaC(), 15.0);
    EXPECT_EQ(p.Material.Concrete.getRck(), 0.0);
    EXPECT_EQ(p.StressState.getYn(), 4.0);
}

// Cracked pure bending, 5Φ16 at the bottom only, M 100 kN·m = 1e8 N·mm:
// B x²/2 = n As (d − x): 500 x² + 15079.6 x − 6785840 = 0, x = 102.39 mm;
// I = B x³/3 + n As (d − x)² = 2.17992e9 mm⁴; σc = −M x / I = −4.697, σs = n M (d − x) / I = 239.19.
TEST(StressState, CrackedPureBendingSingleLayer) {
    mStressState s;
    fennic::getStressState(actions(0.0, 1e8), section(0.0), material(), s, true);
    EXPECT_NEAR(s.getYn(), 102.39, 0.01);
    EXPECT_NEAR(s.getSigmaC_sup(), -4.697, 0.001);
    EXPECT_NEAR(s.getSigmaS_inf(), 239.19, 0.01);
    EXPECT_NEAR(s.getSigmaC_inf(), 0.0, 1e-12); // cracked concrete carries no tension
    EXPECT_NEAR(s.getEpsS_inf(), 239.19 / 210000.0, 1e-7);
}

// Doubly reinforced, top bars 0.5 As = 502.65 mm²:
// B x²/2 + n At (x − a) = n As (d − x): 500 x² + 22619.5 x − 7162835 = 0, x = 99.189 mm;
// I = B x³/3 + n At (x − a)² + n As (d − x)² = 2.19936e9 mm⁴;
// σc = −M x / I = −4.510, σs,bottom = n M (d − x) / I = 239.26, σs,top = n M (a − x) / I = −33.55.
TEST(StressState, CrackedPureBendingDoublyReinforced) {
    mStressState s;
    fennic::getStressState(actions(0.0, 1e8), section(0.5), material(), s, true);
    EXPECT_NEAR(s.getYn(), 99.189, 0.01);
    EXPECT_NEAR(s.getSigmaC_sup(), -4.510, 0.001);
    EXPECT_NEAR(s.getSigmaS_inf(), 239.26, 0.01);
    EXPECT_NEAR(s.getSigmaS_sup(), -33.55, 0.01);
}

// A negative moment turns the section over: bottom As, top 0.5 As under −M is the section with
// bottom 0.5 As and top As under +M, and the single-layer section turned has its bars on top.
TEST(StressState, NegativeMomentTurnsTheSection) {
    mGeometryProperty turned = section(2.0);
    turned.setAs(0.5 * as5phi16);
    mStressState neg, pos;
    fennic::getStressState(actions(0.0, -1e8), section(0.5), material(), neg, true);
    fennic::getStressState(actions(0.0, 1e8), turned, material(), pos, true);
    EXPECT_NEAR(neg.getYn(), pos.getYn(), 1e-6);
    EXPECT_NEAR(neg.getSigmaC_sup(), pos.getSigmaC_sup(), 1e-9);
    EXPECT_NEAR(neg.getSigmaS_inf(), pos.getSigmaS_inf(), 1e-9);
    EXPECT_NEAR(neg.getSigmaS_sup(), pos.getSigmaS_sup(), 1e-9);

    // Bars only at the (old) bottom, turned: they are now the top layer, and the turned bottom has
    // none. The numbers stay finite.
    mStressState single;
    fennic::getStressState(actions(0.0, -1e8), section(0.0), material(), single, true);
    EXPECT_TRUE(std::isfinite(single.getYn()));
    EXPECT_TRUE(std::isfinite(single.getSigmaS_sup()));
    EXPECT_TRUE(std::isfinite(single.getSigmaC_sup()));

    // The uncracked symmetric section gives mirrored stresses under ±M.
    mStressState up, down;
    fennic::getStressState(actions(0.0, 1e8), section(1.0), material(), up, false);
    fennic::getStressState(actions(0.0, -1e8), section(1.0), material(), down, false);
    EXPECT_NEAR(up.getSigmaC_sup(), down.getSigmaC_sup(), 1e-9);
    EXPECT_NEAR(up.getYn(), 250.0, 1e-6);
}

// Tension N 5e5 N with M 1e6 N·mm on the symmetric section (As = At = 1005.31), cracked: the axis
// is above the section and only the bars work; the lever rule about mid-depth gives
// Tbottom − Ttop = M / (H/2 − a) = 5000 N and Tbottom + Ttop = N: σs,inf = 252500 / As = 251.17,
// σs,sup = 247500 / As = 246.19.
TEST(StressState, TensionWithSmallMoment) {
    mStressState s;
    fennic::getStressState(actions(5e5, 1e6), section(1.0), material(), s, true);
    EXPECT_LT(s.getYn(), 0.0);
    EXPECT_NEAR(s.getSigmaS_inf(), 252500.0 / as5phi16, 0.01);
    EXPECT_NEAR(s.getSigmaS_sup(), 247500.0 / as5phi16, 0.01);
    EXPECT_NEAR(s.getSigmaC_sup(), 0.0, 1e-12);
    EXPECT_NEAR(s.getSigmaC_inf(), 0.0, 1e-12);
}

// A tension far above a tiny moment puts the axis kilometres above the section, where the
// static and second moments are huge: the lever rule still holds for every depth,
// σs = (N/2 ± M/(2 (H/2 − a)))/As with N 1.5e6, M 1e4, a 40.
TEST(StressState, NearlyUniformTension) {
    for (double h = 300.0; h <= 400.0; h += 10.0) {
        mGeometryProperty g = section(1.0, h);
        g.setC(40.0);
        mStressState s;
        fennic::getStressState(actions(1.5e6, 1e4), g, material(), s, true);
        const double lever = h / 2.0 - 40.0;
        EXPECT_LT(s.getYn(), 0.0) << h;
        EXPECT_NEAR(s.getSigmaS_inf(), (0.75e6 + 1e4 / (2.0 * lever)) / as5phi16, 1e-6) << h;
        EXPECT_NEAR(s.getSigmaS_sup(), (0.75e6 - 1e4 / (2.0 * lever)) / as5phi16, 1e-6) << h;
    }
}

// N alone on the symmetric section strains it uniformly: cracked, the bars carry N/(2 As) each;
// uncracked in compression the whole transformed area works.
TEST(StressState, AxialForceAloneOnASymmetricSection) {
    mStressState t;
    fennic::getStressState(actions(5e5, 0.0), section(1.0), material(), t, true);
    EXPECT_NEAR(t.getSigmaS_sup(), 5e5 / (2.0 * as5phi16), 1e-9);
    EXPECT_NEAR(t.getSigmaS_inf(), 5e5 / (2.0 * as5phi16), 1e-9);
    EXPECT_EQ(t.getSigmaC_sup(), 0.0);
    EXPECT_LT(t.getYn(), 0.0);
    mStressState c;
    fennic::getStressState(actions(-2e6, 0.0), section(1.0), material(), c, false);
    const double aid = 1000.0 * 500.0 + 15.0 * 2.0 * as5phi16;
    EXPECT_NEAR(c.getSigmaC_sup(), -2e6 / aid, 1e-9);
    EXPECT_NEAR(c.getSigmaS_inf(), -15.0 * 2e6 / aid, 1e-9);
    EXPECT_GT(c.getYn(), 500.0);

    // The crack width of pure tension: k2 = 1, both layers in tension (Ac,eff = 2 · 125 · B).
    mCrackControlResults r;
    r.CrackState.setIsCracked(true);
    r.StressState = t;
    ASSERT_EQ(fennic::crackControl(actions(5e5, 0.0), section(1.0), material(), mCrackControlData{}, r),
              FENNIC_DONE);
    const double rho = as5phi16 / 250000.0;
    EXPECT_NEAR(r.getSrmax(), 3.4 * 42.0 + 0.8 * 1.0 * 0.425 * 16.0 / rho, 1e-6);
    EXPECT_NEAR(r.getEm(), 0.6 * 5e5 / (2.0 * as5phi16) / 210000.0, 1e-12);
}

// Compression N −2e6 N with M 1e7 N·mm on the symmetric section: the whole transformed section
// works, Aid = B H + n (As + At) = 530159.3 mm², centroid at mid-depth, Iid = B H³/12 +
// 2 n As (H/2 − a)² = 1.10630e10 mm⁴; σ = N/Aid ∓ M (H/2)/Iid: top −3.999, bottom −3.546;
// bars σs = n (N/Aid ∓ M·200/Iid): top −57.30, bottom −55.85.
TEST(StressState, CompressionWithSmallMoment) {
    const double aid = 1000.0 * 500.0 + 15.0 * 2.0 * as5phi16;
    const double iid = 1000.0 * std::pow(500.0, 3) / 12.0 + 2.0 * 15.0 * as5phi16 * 200.0 * 200.0;
    for (const bool cracked : {true, false}) {
        mStressState s;
        fennic::getStressState(actions(-2e6, 1e7), section(1.0), material(), s, cracked);
        EXPECT_GT(s.getYn(), 500.0);
        EXPECT_NEAR(s.getSigmaC_sup(), -2e6 / aid - 1e7 * 250.0 / iid, 1e-6);
        EXPECT_NEAR(s.getSigmaC_inf(), -2e6 / aid + 1e7 * 250.0 / iid, 1e-6);
        EXPECT_NEAR(s.getSigmaS_sup(), 15.0 * (-2e6 / aid - 1e7 * 200.0 / iid), 1e-5);
        EXPECT_NEAR(s.getSigmaS_inf(), 15.0 * (-2e6 / aid + 1e7 * 200.0 / iid), 1e-5);
    }
}

// The uncracked section in pure bending: the axis at the transformed centroid,
// y = (B H²/2 + n As (H − a)) / (B H + n As) = 255.855 mm for the single layer.
TEST(StressState, UncrackedPureBendingCentroid) {
    mStressState s;
    fennic::getStressState(actions(0.0, 1e8), section(0.0), material(), s, false);
    EXPECT_NEAR(s.getYn(), 255.855, 0.01);
    EXPECT_GT(s.getSigmaC_inf(), 0.0);
}

// Ends of the domain by hand: uniform tension at εct = Fcteff/Ect: N = Fcteff B H + Es εct
// (At + Ab); uniform compression at εcu = 0.0035 (steel yielded, no hardening with K = 1):
// N = −fcd B H − fyd (At + Ab).
TEST(CrackingDomain, ClosedAndOrdered) {
    const mGeometryProperty g = section(0.5);
    const mMaterialProperty m = material();
    FennicPolyline domain;
    fennic::getRectCrackingDomain(g, m, domain);

    const double ect = 2.6 / m.Concrete.getEcm();
    const double x1 = 0.0035 * 500.0 / (ect + 0.0035);
    const int nA = static_cast<int>(x1 / 10.0 + 1.0);
    const int nB = static_cast<int>((500.0 - x1) / 10.0 + 1.0);
    // Per branch: uniform tension, three states above the section, the two bands, two states
    // below the section, uniform compression.
    ASSERT_EQ(domain.size(), static_cast<std::size_t>(2 * (1 + 3 + nA + nB + 2 + 1)));
    EXPECT_NEAR(static_cast<double>(domain.size()), 2.0 * (7.0 + 500.0 / 10.0), 4.0);

    const double nTension = 2.6 * 1000.0 * 500.0 + 210000.0 * ect * 1.5 * as5phi16;
    const double nCompression = -m.Concrete.getFcd() * 1000.0 * 500.0 - m.Steel.getFyd() * 1.5 * as5phi16;
    EXPECT_NEAR(domain.front()[0], nTension, 1e-6 * nTension);
    EXPECT_NEAR(domain.back()[0], nTension, 1e-6 * nTension);
    EXPECT_NEAR(arma::norm(domain.front() - domain.back()), 0.0, 1e-6);
    const std::size_t half = domain.size() / 2;
    EXPECT_NEAR(domain[half - 1][0], nCompression, 1e-6 * std::abs(nCompression));
    EXPECT_NEAR(domain[half][0], nCompression, 1e-6 * std::abs(nCompression));
    // The more heavily reinforced bottom makes uniform tension pull below mid-depth: M > 0 is
    // Es εct (Ab − At)(H/2 − a).
    EXPECT_NEAR(domain.front()[1], 210000.0 * ect * 0.5 * as5phi16 * 200.0, 1e-3);

    // With the bottom fibre at the cracking strain (the states above the section and the first
    // band), branch 1 bends the section positively and branch 2, turned, negatively. (Further on,
    // the heavier bottom layer yielded in compression turns the moment negative.)
    for (std::size_t i = 1; i < static_cast<std::size_t>(4 + nA); ++i) {
        EXPECT_GT(domain[i][1], 0.0) << i;
        EXPECT_LT(domain[half + i][1], 0.0) << i;
    }
    // The axial force falls from uniform tension to uniform compression along branch 1.
    for (std::size_t i = 1; i < half; ++i) {
        EXPECT_LT(domain[i][0], domain[i - 1][0]) << i;
    }
}

TEST(CrackingDomain, AppendsToTheList) {
    FennicPolyline domain{FennicPoint{1.0, 2.0}};
    fennic::getRectCrackingDomain(section(0.0), material(), domain);
    EXPECT_EQ(domain.front()[0], 1.0);
    EXPECT_GT(domain.size(), 100u);
}

// The plain section's cracking moment against the elastic Fcteff B H²/6 = 1.0833e8 N·mm; the
// parabolic law in compression moves the axis, so the two differ.
TEST(CrackingDomain, CrackingMomentOfAPlainSection) {
    mGeometryProperty plain = section(0.0);
    plain.setAs(0.0);
    FennicPolyline domain;
    fennic::getRectCrackingDomain(plain, material(), domain);
    const double elastic = 2.6 * 1000.0 * 500.0 * 500.0 / 6.0;
    const double mcr = fennic::getMcr(domain);
    EXPECT_GT(mcr, 0.5 * elastic);
    EXPECT_LT(mcr, 1.5 * elastic);
    EXPECT_EQ(fennic::getMcr(FennicPolyline{}), 0.0);
}

TEST(CrackingDomain, InsideIsUncracked) {
    const mGeometryProperty g = section(0.5);
    const mMaterialProperty m = material();
    FennicPolyline domain;
    fennic::getRectCrackingDomain(g, m, domain);
    const double mcr = fennic::getMcr(domain);
    ASSERT_GT(mcr, 0.0);

    struct Case {
        double n, m;
        bool cracked;
    };
    const Case cases[] = {
        {0.0, 0.5 * mcr, false}, {-1e6, 0.5 * mcr, false}, {0.0, -0.3 * mcr, false},
        {0.0, 2.0 * mcr, true},  {3e6, 0.0, true},          {-1e8, 0.0, true},
    };
    for (const Case& c : cases) {
        mCrackStateControl record;
        EXPECT_EQ(fennic::crackStateControl(actions(c.n, c.m), g, m, record), c.cracked) << c.n << " " << c.m;
        EXPECT_EQ(record.Domain.size(), domain.size());
        mStresses limit;
        const double sf = fennic::getSF(actions(c.n, c.m), record.Domain, limit);
        if (c.cracked) {
            EXPECT_LT(sf, 1.0) << c.n << " " << c.m;
        } else {
            EXPECT_GT(sf, 1.0) << c.n << " " << c.m;
        }
    }

    // Half the cracking moment: growing the moment alone (or both actions, N being 0) reaches
    // the boundary at twice the actions, at the cracking moment.
    mStresses limit;
    const double sf = fennic::getSF(actions(0.0, 0.5 * mcr), domain, limit);
    EXPECT_NEAR(sf, 2.0, 0.011);
    EXPECT_NEAR(limit.getN(), 0.0, 1.0);
    EXPECT_NEAR(limit.getM() / mcr, 1.0, 0.005);

    // A compression raises the cracking moment: the moment path from (N, 0) goes further.
    mStresses compressed;
    EXPECT_GT(fennic::getSF(actions(-1e6, 0.5 * mcr), domain, compressed), 2.0);
    EXPECT_GT(compressed.getM(), mcr);
}

// The crack width of the cracked single-layer section under M = 100 kN·m, by EN 1992-1-1 7.3.4
// with αe = n = 15:
//   hc,ef = min(2.5 a, (H − x)/3, H/2) = min(125, 132.54, 250) = 125; ρ = 1005.31/125000 = 0.0080425;
//   εsm − εcm = max(0.6 σs/Es, (σs − kt fct,eff/ρ (1 + n ρ))/Es) = max(6.834e-4, 1.04e-4) = 6.834e-4;
//   k2 = 0.5 (bending); c = 50 − 8 = 42; 5 (c + φ/2) = 250 ≥ 200:
//   sr,max = 3.4 c + k1 k2 0.425 φ/ρ = 142.8 + 338.2 = 481.0; wk = 0.3287 mm.
//   As,min = kc k fct,eff Act / fyk with kc = 0.4 (N = 0), k = 0.86 (H = 500), Act = (H − 255.855) B:
//   485.25 mm².
mCrackControlResults crackedRecord(const mStresses& a, const mGeometryProperty& g) {
    mCrackControlResults r;
    r.CrackState.setIsCracked(true);
    fennic::getStressState(a, g, material(), r.StressState, true);
    return r;
}

TEST(CrackControl, HandCalculation) {
    const mGeometryProperty g = section(0.0);
    const mStresses a = actions(0.0, 1e8);
    mCrackControlResults r = crackedRecord(a, g);
    mCrackControlData data;
    ASSERT_EQ(fennic::crackControl(a, g, material(), data, r), FENNIC_DONE);
    EXPECT_NEAR(r.getEm(), 6.834e-4, 1e-7);
    EXPECT_NEAR(r.getSrmax(), 481.0, 0.1);
    EXPECT_NEAR(r.getWk(), 0.3287, 1e-4);
    EXPECT_NEAR(r.getAsmin(), 485.25, 0.05);
}

// k of the minimum area: 1.0 up to H 300, 0.65 from 800, linear between; with kc = 0.4 and the
// uncracked centroid y = (B H²/2 + n As (H − a))/(B H + n As) the area is 0.4 k 2.6 (H − y) B/450.
TEST(CrackControl, SizeFactorOfTheMinimumArea) {
    struct Case {
        double h, k, act;
    };
    const Case cases[] = {
        {550.0, 0.825, 268995.68}, // y 281.004
        {250.0, 1.0, 120733.46},   // y 129.267
        {900.0, 0.65, 443408.38},  // y 456.592
    };
    for (const Case& c : cases) {
        const mGeometryProperty g = section(0.0, c.h);
        const mStresses a = actions(0.0, 1e8);
        mCrackControlResults r = crackedRecord(a, g);
        ASSERT_EQ(fennic::crackControl(a, g, material(), mCrackControlData{}, r), FENNIC_DONE);
        EXPECT_NEAR(r.getAsmin(), 0.4 * c.k * 2.6 * c.act / 450.0, 0.01) << c.h;
    }
}

// Bars spaced wider than 5 (c + φ/2) = 250: sr,max = 1.3 (H − x) = 1.3 (500 − 102.39) = 516.89.
TEST(CrackControl, WideSpacing) {
    mGeometryProperty g = section(0.0);
    g.setSpacing(251.0);
    const mStresses a = actions(0.0, 1e8);
    mCrackControlResults r = crackedRecord(a, g);
    ASSERT_EQ(fennic::crackControl(a, g, material(), mCrackControlData{}, r), FENNIC_DONE);
    EXPECT_NEAR(r.getSrmax(), 516.89, 0.01);
    EXPECT_NEAR(r.getWk(), 516.89 * 6.834e-4, 1e-4);
}

// Tension N 5e5 with M 1e6 on the symmetric section (the stresses of StressState.TensionWithSmallMoment):
// both layers tensioned, so Ac,eff = 2 hc,ef B = 250000 with hc,ef = 2.5 a (the axis is above the
// section); ρ = As/250000 = 0.0040212; σs = 251.17; εsm − εcm = 0.6 σs/Es = 7.176e-4 (the other
// term is negative); k2 = (ε1 + ε2)/(2 ε1) = (251.17 + 246.19)/(2 · 251.17) = 0.99010;
// sr,max = 3.4 · 42 + 0.8 · 0.99010 · 0.425 · 16/ρ = 142.8 + 1339.4 = 1482.2.
TEST(CrackControl, BothLayersInTension) {
    const mGeometryProperty g = section(1.0);
    const mStresses a = actions(5e5, 1e6);
    mCrackControlResults r = crackedRecord(a, g);
    ASSERT_EQ(fennic::crackControl(a, g, material(), mCrackControlData{}, r), FENNIC_DONE);
    const double rho = as5phi16 / 250000.0;
    const double sInf = 252500.0 / as5phi16, sSup = 247500.0 / as5phi16;
    const double k2 = (sInf + sSup) / (2.0 * sInf);
    EXPECT_NEAR(k2, 0.99010, 1e-5);
    EXPECT_NEAR(r.getEm(), 0.6 * sInf / 210000.0, 1e-9);
    EXPECT_NEAR(r.getSrmax(), 3.4 * 42.0 + 0.8 * k2 * 0.425 * 16.0 / rho, 1e-6);
    EXPECT_NEAR(r.getSrmax(), 1482.2, 0.1);
}

TEST(CrackControl, UncrackedOrCompressed) {
    const mGeometryProperty g = section(0.0);
    mCrackControlResults r;
    r.setWk(7.0);
    r.CrackState.setIsCracked(false);
    EXPECT_EQ(fennic::crackControl(actions(0.0, 1e8), g, material(), mCrackControlData{}, r), FENNIC_DONE);
    EXPECT_EQ(r.getWk(), 7.0);

    r.CrackState.setIsCracked(true);
    r.StressState.setSigmaS_sup(-10.0);
    r.StressState.setSigmaS_inf(-20.0);
    EXPECT_EQ(fennic::crackControl(actions(-2e6, 0.0), g, material(), mCrackControlData{}, r),
              FENNIC_ERR_COMPRESSED_BARS);
    EXPECT_EQ(r.getWk(), 7.0);
    EXPECT_EQ(r.getEm(), 0.0);
    EXPECT_EQ(r.getSrmax(), 0.0);
    EXPECT_EQ(r.getAsmin(), 0.0);
}

} // namespace
