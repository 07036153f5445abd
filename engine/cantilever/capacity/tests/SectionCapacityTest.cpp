// The ultimate moment, the shear resistance and the pile shear resistance of reinforced-concrete
// sections against hand calculations: the EN 1992-1-1 rectangular stress block for the
// parabola-rectangle concrete (α = 0.8095, β = 0.416 with εc0 = 0.002, εcu = 0.0035), the
// first state of the sweep (every bar yielded in tension, no concrete), and EN 1992-1-1 §6.2.3
// equations (6.13) and (6.14) with ν = 0.5 and z = H − 2c.

#include "engine/cantilever/capacity/SectionCapacity.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

double barArea(int d) {
    return d * d * pi / 4.0;
}

// B 1000, H 500, cover to the bar axis 50, 5Φ16 in the inferior group, nothing else; Rck 30,
// fyk 450, γc 1.5, γs 1.15, αcc 0.85.
verSezRett referenceRectangle() {
    verSezRett s;
    s.setB(1000.0);
    s.setH(500.0);
    s.setCfc(50.0);
    s.setNinf(5);
    s.setFIinf(16);
    s.setFIinfver(0);
    s.setNsup(0);
    s.setFIsupver(0);
    s.setNlat(0);
    s.setNmonc(0);
    s.setRCK(30.0);
    s.setFYK(450.0);
    s.setGAMMAC(1.5);
    s.setGAMMAS(1.15);
    s.setALFACC(0.85);
    s.setN(0.0);
    return s;
}

const double fcd30 = 0.85 * 0.83 * 30.0 / 1.5; // 14.11 MPa
const double fyd450 = 450.0 / 1.15;            // 391.30 MPa
// The flattest strut: θ = 0.380506, cot θ = 2.5000023 (2.5 to the literal's six digits).
const double cot25 = 1.0 / std::tan(0.380506);

TEST(SectionCapacity, ReferenceRectangleMatchesTheStressBlock) {
    verSezRett s = referenceRectangle();
    // Stress block: As = 5·256·π/4 = 1005.31 mm², T = As·fyd = 393,382 N,
    // x = T/(0.8095·fcd·B) = 34.44 mm, Mu = T·(d − 0.416·x) = 393,382·(450 − 14.33) = 1.7139e8 N·mm.
    const double as = 5.0 * barArea(16);
    const double x = as * fyd450 / (0.8095 * fcd30 * 1000.0);
    const double mu = as * fyd450 * (450.0 - 0.416 * x);
    EXPECT_NEAR(x, 34.44, 0.01);
    EXPECT_NEAR(mu * 1e-4, 17139.0, 1.0);
    const double result = fennic::MuSezRett(s);
    EXPECT_NEAR(result, 17139.0, 0.01 * 17139.0);
    // XN is the depth of the lower of the two 1 mm steps around x = 34.44.
    EXPECT_DOUBLE_EQ(s.getXN(), 34.0);
}

// With FibreTeseInf false the superior group lies on the tension side: 5Φ16 there and nothing in
// the inferior group is the reference section turned over, with the same stress-block moment.
// An unsymmetric layout is the layout with the groups exchanged and the flag set.
TEST(SectionCapacity, TheFlagChoosesWhichGroupIsInTension) {
    verSezRett up = referenceRectangle();
    up.setNinf(0);
    up.setNsup(5);
    up.setFIsup(16);
    up.setFibreTeseInf(false);
    EXPECT_NEAR(fennic::MuSezRett(up), 17139.0, 0.01 * 17139.0);
    EXPECT_DOUBLE_EQ(up.getXN(), 34.0);

    verSezRett s = referenceRectangle();
    s.setNsup(2);
    s.setFIsup(12);
    s.setFIsupver(10);
    verSezRett flipped = s;
    flipped.setFibreTeseInf(false);
    verSezRett exchanged = s;
    exchanged.setNsup(s.getNinf());
    exchanged.setFIsup(s.getFIinf());
    exchanged.setFIsupver(s.getFIinfver());
    exchanged.setNinf(s.getNsup());
    exchanged.setFIinf(s.getFIsup());
    exchanged.setFIinfver(s.getFIsupver());
    exchanged.setFibreTeseInf(true);
    const double down = fennic::MuSezRett(s);
    const double other = fennic::MuSezRett(flipped);
    EXPECT_DOUBLE_EQ(other, fennic::MuSezRett(exchanged));
    EXPECT_GT(down, 2.0 * other);
}

TEST(SectionCapacity, SymmetricLayoutGivesTheSameMomentBothWays) {
    for (const double n : {0.0, -1.0e6, 2.0e5}) {
        verSezRett s = referenceRectangle();
        s.setNsup(4);
        s.setFIsup(14);
        s.setNinf(4);
        s.setFIinf(14);
        s.setFIsupver(12);
        s.setFIinfver(12);
        s.setNlat(2);
        s.setN(n);
        verSezRett flipped = s;
        flipped.setFibreTeseInf(false);
        const double a = fennic::MuSezRett(s);
        EXPECT_GT(a, 0.0) << n;
        EXPECT_DOUBLE_EQ(a, fennic::MuSezRett(flipped)) << n;
        EXPECT_DOUBLE_EQ(s.getXN(), flipped.getXN()) << n;
    }
}

// The first state of the sweep has the neutral axis at the compressed edge and every bar beyond
// yield in tension: N0 = Σ A·σs, M0 = −Σ A·σs·y. An axial force equal to N0 gives exactly M0; one
// above it lies outside the section's range and gives 0 with XN unchanged.
TEST(SectionCapacity, TensionCapacityIsTheFirstState) {
    struct Case {
        const char* name;
        double k, eyu, es;
    };
    const Case cases[] = {
        {"elastic-perfectly plastic", 1.0, 1000.0, 210000.0},
        {"hardening", 1.15, 0.0675, 200000.0},
    };
    for (const Case& c : cases) {
        verSezRett s = referenceRectangle();
        s.setNsup(3);
        s.setFIsup(12);
        s.setK(c.k);
        s.setEYU(c.eyu);
        s.setEs(c.es);
        // Hand: εud = 0.9·EYU, εyd = fyd/Es; at x = 0 the curvature is εud/d, so the bars at
        // depth 50 have 50·εud/450 and those at 450 have εud; σ = fyd + (ε − εyd)·Eh beyond
        // yield with Eh = (k − 1)·fyk/(EYU − fyk/Es).
        const double eud = 0.9 * c.eyu;
        const double eyd = fyd450 / c.es;
        const double eh = (c.k - 1.0) * 450.0 / (c.eyu - 450.0 / c.es);
        const double sTop = fyd450 + (50.0 * eud / 450.0 - eyd) * eh;
        const double sBottom = fyd450 + (eud - eyd) * eh;
        const double aTop = 3.0 * barArea(12);
        const double aBottom = 5.0 * barArea(16);
        const double n0 = aTop * sTop + aBottom * sBottom;
        const double m0 = -(aTop * sTop * 200.0 + aBottom * sBottom * -200.0);
        if (c.k > 1.0) {
            // 0.0675·0.9 = 0.06075; Eh = 0.15·450/0.06525 = 1034.5 MPa; σ bottom = 452.1 MPa.
            EXPECT_NEAR(sBottom, 452.13, 0.01);
        }
        s.setN(n0);
        EXPECT_NEAR(fennic::MuSezRett(s), m0 * 1e-4, 1e-9 * std::abs(m0)) << c.name;
        EXPECT_DOUBLE_EQ(s.getXN(), 0.0) << c.name;

        s.setXN(123.0);
        s.setN(n0 * 1.0001);
        EXPECT_EQ(fennic::MuSezRett(s), 0.0) << c.name;
        EXPECT_EQ(s.getXN(), 123.0) << c.name;
    }
}

// No state carries more compression than the whole concrete at fcd and every bar at fyd.
TEST(SectionCapacity, CompressionBeyondTheSquashLoadGivesZero) {
    verSezRett s = referenceRectangle();
    const double squash = fcd30 * 1000.0 * 500.0 + 5.0 * barArea(16) * fyd450;
    s.setN(-1.01 * squash);
    s.setXN(7.0);
    EXPECT_EQ(fennic::MuSezRett(s), 0.0);
    EXPECT_EQ(s.getXN(), 7.0);

    verSezCirc c;
    c.setN(-1.01 *
           (fcd30 * 0.0 + 0.85 * 0.83 * 20.0 / 1.5 * pi * 200.0 * 200.0 + 8.0 * barArea(20) * 375.0 / 1.15));
    c.setXN(7.0);
    EXPECT_EQ(fennic::MuSezCirc(c), 0.0);
    EXPECT_EQ(c.getXN(), 7.0);
}

// Side levels and extra short bars: with them at zero the capacity is that of the plain layout;
// extra short bars in the inferior group act as more tension steel (stress block again).
TEST(SectionCapacity, ExtraBarsAndSideLevels) {
    verSezRett plain = referenceRectangle();
    verSezRett none = plain;
    none.setFImonc(20); // a diameter without bars adds nothing
    none.setFIlat(20);  // nor do side bars without levels
    EXPECT_DOUBLE_EQ(fennic::MuSezRett(plain), fennic::MuSezRett(none));

    verSezRett monc = plain;
    monc.setNmonc(5);
    monc.setFImonc(16);
    const double t = 10.0 * barArea(16) * fyd450;
    const double x = t / (0.8095 * fcd30 * 1000.0);
    const double mu = t * (450.0 - 0.416 * x) * 1e-4;
    EXPECT_NEAR(fennic::MuSezRett(monc), mu, 0.01 * mu);

    // One side level of 2Φ16 at mid-depth adds its tension at lever arm (250 − 0.416·x).
    verSezRett side = plain;
    side.setNlat(1);
    side.setFIlat(16);
    const double t1 = 5.0 * barArea(16) * fyd450;
    const double t2 = 2.0 * barArea(16) * fyd450;
    const double x2 = (t1 + t2) / (0.8095 * fcd30 * 1000.0);
    const double mu2 = (t1 * (450.0 - 0.416 * x2) + t2 * (250.0 - 0.416 * x2)) * 1e-4;
    EXPECT_NEAR(fennic::MuSezRett(side), mu2, 0.01 * mu2);
}

// A circle in bending: the ring's bars yield wherever they are far enough from the neutral axis;
// with no axial force the moment lies between the bars-only couple of the two extreme bars and
// that of all tensioned bars at the ring's radius. The fibre verifier checks the exact value.
TEST(SectionCapacity, CircleHasItsBarsEvery45Degrees) {
    verSezCirc c; // D 400, 8Φ20, cover 50: ring radius 150
    c.setN(0.0);
    const double mu = fennic::MuSezCirc(c);
    // Bars at 0°, 45°, … from the compressed edge: y = 150, 106.07, 0, −106.07, −150, …; the
    // tension side holds the bar at −150 and two at −106.07 (and the two at y = 0 near the axis).
    const double fyd = 375.0 / 1.15;
    const double a = barArea(20);
    const double lower = a * fyd * (150.0 + 2.0 * 106.07) * 1e-4 * 0.5;
    const double upper = 8.0 * a * fyd * 150.0 * 1e-4;
    EXPECT_GT(mu, lower);
    EXPECT_LT(mu, upper);
    EXPECT_GT(c.getXN(), 0.0);
    EXPECT_LT(c.getXN(), 200.0);
}

// The longest sweep of a circle (a force no state reaches): 10000 steps of 100 strips at most.
TEST(SectionCapacity, CircleSweepTimeIsMeasured) {
    verSezCirc c;
    c.setD(1200.0);
    c.setNton(24);
    c.setN(-1e12);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(fennic::MuSezCirc(c), 0.0);
    const double full = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    c.setN(0.0);
    const auto start2 = std::chrono::steady_clock::now();
    EXPECT_GT(fennic::MuSezCirc(c), 0.0);
    const double bending = std::chrono::duration<double>(std::chrono::steady_clock::now() - start2).count();
    RecordProperty("full_sweep_seconds", std::to_string(full));
    RecordProperty("bending_seconds", std::to_string(bending));
    std::printf("MuSezCirc D 1200, 24 bars: full sweep %.4f s, pure bending %.4f s\n", full, bending);
    EXPECT_LT(full, 5.0);
}

// Truss shear. With vertical stirrups cot α = cot(1.570796) = 3.27e-7, sin α = 1 − 5e-14.
struct ShearCase {
    const char* name;
    double b, h, c, s, asw, alpha;
    double cotTheta; // expected, by hand from r = Asw·fyd/(b·s·0.5·fcd)
};

TEST(SectionCapacity, TrussShearMatchesEquations613And614) {
    const double asw10 = 2.0 * barArea(10); // 157.08 mm²
    const double asw6 = 2.0 * barArea(6);   // 56.55 mm²
    const double alpha90 = 1.570796;
    const ShearCase cases[] = {
        // r = 157.08·391.30/(300·50·7.055) = 0.581 ≥ 0.5: θ = π/4.
        {"dense stirrups", 300.0, 600.0, 50.0, 50.0, asw10, alpha90, 1.0},
        // r = 56.55·391.30/(300·300·7.055) = 0.0348: arcsin √r = 0.188 < 0.380506, cot θ = 2.5.
        {"sparse stirrups", 300.0, 600.0, 50.0, 300.0, asw6, alpha90, cot25},
        // r > 1: θ = π/4.
        {"more than the strut", 100.0, 600.0, 50.0, 25.0, asw10, alpha90, 1.0},
        // Inclined stirrups, r = 0.0348 again.
        {"stirrups at 45 degrees", 300.0, 600.0, 50.0, 300.0, asw6, pi / 4.0, cot25},
    };
    for (const ShearCase& k : cases) {
        verSezRett s;
        s.setB(k.b);
        s.setH(k.h);
        s.setCfc(k.c);
        s.setS(k.s);
        s.setAsw(k.asw);
        s.setAlpha(k.alpha);
        s.setRCK(30.0);
        s.setFYK(450.0);
        const double z = k.h - 2.0 * k.c; // not 0.9·d
        const double ct = 1.0 / std::tan(k.alpha) + k.cotTheta;
        // (6.13): VRd,s = Asw/s·z·fywd·(cot θ + cot α)·sin α.
        const double vrs = k.asw / k.s * z * fyd450 * ct * std::sin(k.alpha);
        // (6.14): VRd,max = bw·z·ν·fcd·(cot θ + cot α)/(1 + cot²θ), ν = 0.5.
        const double vrc = k.b * z * 0.5 * fcd30 * ct / (1.0 + k.cotTheta * k.cotTheta);
        const double v = fennic::TuSezRett(s);
        EXPECT_NEAR(s.getVRds(), vrs, 1e-9 * vrs) << k.name;
        EXPECT_NEAR(s.getVRdmax(), vrc, 1e-9 * vrc) << k.name;
        EXPECT_NEAR(v, 0.1 * std::min(vrs, vrc), 1e-9 * v) << k.name;
    }
}

// Between the two limits θ = arcsin √r makes the stirrups and the strut equally strong:
// Asw·fyd/s·cot θ = b·0.5·fcd·sin θ·cos θ ⇔ r = sin²θ.
TEST(SectionCapacity, TrussInclinationBalancesStirrupsAndStrut) {
    verSezRett s;
    s.setB(300.0);
    s.setH(600.0);
    s.setS(100.0);
    s.setAsw(2.0 * barArea(10));
    s.setRCK(30.0);
    s.setFYK(450.0);
    const double r = 2.0 * barArea(10) * fyd450 / (300.0 * 100.0 * 0.5 * fcd30); // 0.290
    ASSERT_GT(r, 0.138);                                                         // cot θ below 2.5
    ASSERT_LT(r, 0.5);
    fennic::TuSezRett(s);
    EXPECT_NEAR(s.getVRds(), s.getVRdmax(), 1e-5 * s.getVRds());
    const double cotTheta = std::sqrt((1.0 - r) / r);
    EXPECT_NEAR(s.getVRds(), 2.0 * barArea(10) / 100.0 * 500.0 * fyd450 * cotTheta, 1e-4 * s.getVRds());
}

TEST(SectionCapacity, CircleShearUsesDiameterAndSixTenths) {
    verSezCirc c; // D 400, Asw 100.53, s 250, Rck 20, fyk 375
    const double fcd = 0.85 * 0.83 * 20.0 / 1.5;
    const double fyd = 375.0 / 1.15;
    // r = 100.53·326.09/(400·250·0.5·9.407) = 0.0697: cot θ = 2.5.
    const double z = 0.6 * 400.0;
    const double ct = 1.0 / std::tan(1.570796) + cot25;
    const double vrs = 100.53 / 250.0 * z * fyd * ct * std::sin(1.570796);
    const double vrc = 400.0 * z * 0.5 * fcd * ct / (1.0 + cot25 * cot25);
    EXPECT_NEAR(fennic::TuSezCirc(c), 0.1 * std::min(vrs, vrc), 1e-9 * vrs);
    EXPECT_NEAR(c.getVRds(), vrs, 1e-9 * vrs);
    EXPECT_NEAR(c.getVRdmax(), vrc, 1e-9 * vrc);
}

// Piles: two rows of diameters 0.6 m and 0.8 m, three piles per row; criteria in daN/cm² and cm.
FennicData piledData() {
    FennicData d;
    mPile& p = d.Wall.Pile;
    p.setHASpile(true);
    p.setNpileFile(3);
    p.Material.Name = "Calcestruzzo pali";
    p.Material.setSweight(2500.0);
    mCriterionsPile& k = p.Criterion;
    k.Name = "Pali";
    k.setRck(300.0);
    k.setFyk(4500.0);
    k.setEc0(0.002);
    k.setEcu(0.0035);
    k.setEs(2100000.0);
    k.setGAMMAC(1.5);
    k.setGAMMAS(1.15);
    k.setALFACC(0.85);
    k.setCF(5.0);
    k.setStepArmatura(1);
    k.setDsw(10);
    k.setS(20.0);
    mFilePile a;
    a.setDiam(0.6);
    mFilePile b;
    b.setDiam(0.8);
    p.Rows = {a, b};
    return d;
}

// Hand value of one pile: b = D, z = 0.6·D, s = 200, Asw = 100·π/2 = 157.08 (two legs of Φ10),
// fcd 14.11, fyd 391.30; r = 157.08·391.30/(D·200·7.055) is 0.073 (D 600) and 0.054 (D 800), so
// cot θ = 2.5 for both, and the stirrups govern: VRsd = Asw/s·0.6·D·fyd·(2.5 + cot α)·sin α.
double pileShearByHand(double dMm) {
    const double asw = 100.0 * pi / 2.0;
    const double ct = cot25 + 1.0 / std::tan(1.570796);
    const double vrs = asw / 200.0 * 0.6 * dMm * fyd450 * ct * std::sin(1.570796);
    const double vrc = dMm * 0.6 * dMm * 0.5 * fcd30 * ct / (1.0 + cot25 * cot25);
    EXPECT_LT(vrs, vrc);
    return 0.1 * vrs;
}

TEST(SectionCapacity, PileShearSumsTheRowsTimesThePilesPerRow) {
    const FennicData d = piledData();
    double v = -1.0;
    ASSERT_EQ(fennic::getShearStrengthPile(d, v), FENNIC_DONE);
    const double expected = 3.0 * (pileShearByHand(600.0) + pileShearByHand(800.0));
    // 27,660 + 36,880 daN per pile.
    EXPECT_NEAR(expected, 3.0 * (27660.0 + 36880.0), 3.0 * 10.0);
    EXPECT_NEAR(v, expected, 1e-9 * expected);
}

TEST(SectionCapacity, PileShearRefusalsLeaveTheValue) {
    struct Case {
        const char* name;
        void (*spoil)(FennicData&);
        FennicCode code;
    };
    const Case cases[] = {
        {"material without a name", [](FennicData& d) { d.Wall.Pile.Material.Name.clear(); },
         FENNIC_ERR_INVALID_PILE_MATERIAL},
        {"negative unit weight", [](FennicData& d) { d.Wall.Pile.Material.setSweight(-1.0); },
         FENNIC_ERR_INVALID_PILE_MATERIAL},
        {"criteria without Rck", [](FennicData& d) { d.Wall.Pile.Criterion.setRck(-1.0); },
         FENNIC_ERR_INVALID_PILE_CRITERION},
        {"steel factor 0", [](FennicData& d) { d.Wall.Pile.Criterion.setGAMMAS(0.0); },
         FENNIC_ERR_INVALID_PILE_CRITERION},
        {"concrete factor 0", [](FennicData& d) { d.Wall.Pile.Criterion.setGAMMAC(0.0); },
         FENNIC_ERR_INVALID_PILE_CRITERION},
        {"no rows", [](FennicData& d) { d.Wall.Pile.Rows.clear(); }, FENNIC_ERR_NO_PILES},
    };
    for (const Case& c : cases) {
        FennicData d = piledData();
        c.spoil(d);
        double v = 4321.0;
        EXPECT_EQ(fennic::getShearStrengthPile(d, v), c.code) << c.name;
        EXPECT_EQ(v, 4321.0) << c.name;
    }
}

} // namespace
