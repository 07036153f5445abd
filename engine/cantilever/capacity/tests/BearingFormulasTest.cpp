// The bearing-capacity formulas against hand calculations and published values: the shallow
// factors against Prandtl–Reissner's Nq = e^(π tan φ)·tan²(45° + φ/2), Nc = (Nq − 1)·cot φ,
// Vesić's (1975) Nγ = 2(Nq + 1) tan φ and EN 1997-1 Annex D's Nγ = 2(Nq − 1) tan φ and their
// shape, depth, inclination and seismic factors; the limit pressure of hand cases; Brinch
// Hansen's (1961) lateral coefficients; the pile shaft and base resistances integrated by hand.
//
// Not these sets, and not to be substituted for them: Meyerhof's Nγ = (Nq − 1)·tan(1.4φ) (15.67
// at 30°) and Brinch Hansen's Nγ = 1.5(Nq − 1)·tan φ (15.07 at 30°).

#include "engine/cantilever/capacity/BearingFormulas.h"
#include "engine/cantilever/capacity/BearingCapacity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double pi = std::numbers::pi;

double rad(double deg) {
    return deg * pi / 180.0;
}

// A strip 2 wide, vertical centred load, no embedment, no water, no ground or base slope, no
// seismic action and a stiff soil (no punching): every factor but N is 1.
qlsurfdata plainStrip(double fiDeg, double c) {
    qlsurfdata q;
    q.setFI(rad(fiDeg));
    q.setC(c);
    q.setB(2.0);
    q.setBr(2.0);
    q.setL(1.0);
    q.setLr(1.0);
    q.setV(100000.0);
    q.setH(0.0);
    q.setGAMMA(1800.0);
    q.setGAMMASAT(2000.0);
    q.setGAMMA1(1700.0);
    q.setGAMMA1SAT(1900.0);
    q.setD(0.0);
    q.setZF(1000.0);
    q.setG(1e12);
    q.setKh(0.0);
    q.Indefinitefond = true;
    q.Loadinclination = true;
    q.Buoyancy = false;
    return q;
}

struct FactorRow {
    double fi, nq, nc, ngVesic, ngEc7;
};

TEST(BearingFormulas, BearingFactorsOfBothSets) {
    const FactorRow rows[] = {
        {0.0, 1.0, 5.141592653589793, 0.0, 0.0}, // Prandtl, π + 2
        {20.0, 6.399, 14.835, 5.386, 3.930},
        {30.0, 18.401, 30.140, 22.402, 20.093},
        {35.0, 33.296, 46.124, 48.029, 45.228},
    };
    for (const FactorRow& row : rows) {
        qlsurfdata v = plainStrip(row.fi, 0.0);
        qlsurfdata e = v;
        ASSERT_EQ(fennic::qlsCoeffVesic(v), FENNIC_DONE);
        ASSERT_EQ(fennic::qlsCoeffEC7(e), FENNIC_DONE);
        const double t = std::tan(rad(row.fi));
        // Prandtl–Reissner in its tan² form.
        const double nq = std::exp(pi * t) * std::pow(std::tan(rad(45.0 + row.fi / 2.0)), 2);
        EXPECT_NEAR(v.getNq(), nq, 1e-9 * nq) << row.fi;
        EXPECT_NEAR(v.getNq(), row.nq, 1e-3) << row.fi;
        EXPECT_NEAR(v.getNc(), row.nc, 1e-3) << row.fi;
        EXPECT_NEAR(v.getNg(), row.ngVesic, 1e-3) << row.fi;
        EXPECT_NEAR(e.getNq(), row.nq, 1e-3) << row.fi;
        EXPECT_NEAR(e.getNc(), row.nc, 1e-3) << row.fi;
        EXPECT_NEAR(e.getNg(), row.ngEc7, 1e-3) << row.fi;
        if (row.fi == 0.0) {
            EXPECT_EQ(v.getNc(), 5.141592653589793);
        } else {
            EXPECT_NEAR(v.getNc(), (nq - 1.0) / t, 1e-9 * v.getNc()) << row.fi;
        }
    }
}

// A strip (L ≫ B): every shape factor 1 and m = 2 in the inclination factors, Iq = Q², Iγ = Q³
// with Q = 1 − H/(V + B·c·cot φ). A 2 × 1 rectangle loaded across its side 2 (Br 2, Lr 1) has
// m = (2 + Br/Lr)/(1 + Br/Lr) = 4/3: m_L of EN 1997-1 D.4 for H along the longer side.
TEST(BearingFormulas, StripShapeAndInclination) {
    for (const bool ec7 : {false, true}) {
        qlsurfdata q = plainStrip(30.0, 500.0);
        q.setH(20000.0);
        ASSERT_EQ(ec7 ? fennic::qlsCoeffEC7(q) : fennic::qlsCoeffVesic(q), FENNIC_DONE);
        EXPECT_EQ(q.getSq(), 1.0);
        EXPECT_EQ(q.getSc(), 1.0);
        EXPECT_EQ(q.getSg(), 1.0);
        const double t = std::tan(rad(30.0));
        const double Q = 1.0 - 20000.0 / (100000.0 + 2.0 * 500.0 / t);
        EXPECT_NEAR(q.getIq(), Q * Q, 1e-12);
        EXPECT_NEAR(q.getIg(), Q * Q * Q, 1e-12);
        EXPECT_NEAR(q.getIc(), Q * Q - (1.0 - Q * Q) / (q.getNc() * t), 1e-12);

        qlsurfdata r = plainStrip(30.0, 500.0);
        r.Indefinitefond = false;
        r.setH(20000.0);
        ASSERT_EQ(ec7 ? fennic::qlsCoeffEC7(r) : fennic::qlsCoeffVesic(r), FENNIC_DONE);
        const double Qr = 1.0 - 20000.0 / (100000.0 + 2.0 * 1.0 * 500.0 / t);
        EXPECT_NEAR(r.getIq(), std::pow(Qr, 4.0 / 3.0), 1e-12);
    }
}

// Shape factors of a rectangle B/L = 0.5 at φ = 30°: Vesić sq = 1 + (B/L) tan φ,
// sc = 1 + (Nq/Nc)(B/L), sγ = 1 − 0.4 B/L; EN 1997-1 D.4 sq = 1 + (B/L) sin φ,
// sc = (sq·Nq − 1)/(Nq − 1), sγ = 1 − 0.3 B/L; undrained (D.3) sc = 1 + 0.2 B/L.
TEST(BearingFormulas, ShapeFactorsOfARectangle) {
    qlsurfdata v = plainStrip(30.0, 0.0);
    v.Indefinitefond = false;
    v.setLr(4.0);
    qlsurfdata e = v;
    fennic::qlsCoeffVesic(v);
    fennic::qlsCoeffEC7(e);
    EXPECT_NEAR(v.getSq(), 1.0 + 0.5 * 0.57735027, 1e-8);
    EXPECT_NEAR(v.getSc(), 1.0 + 18.401 / 30.140 * 0.5, 1e-4);
    EXPECT_NEAR(v.getSg(), 0.8, 1e-12);
    EXPECT_NEAR(e.getSq(), 1.25, 1e-12);
    EXPECT_NEAR(e.getSc(), (1.25 * 18.401 - 1.0) / 17.401, 1e-4);
    EXPECT_NEAR(e.getSg(), 0.85, 1e-12);

    qlsurfdata u = plainStrip(0.0, 5000.0);
    u.Indefinitefond = false;
    u.setLr(4.0);
    fennic::qlsCoeffEC7(u);
    EXPECT_NEAR(u.getSc(), 1.1, 1e-12);
}

// Undrained inclination: Vesić ic = 1 − m·H/(B·c·Nc), EN 1997-1 D.3 ic = ½(1 + √(1 − H/(A′c)));
// Iq = 1 and Iγ = 0 in both.
TEST(BearingFormulas, UndrainedInclination) {
    qlsurfdata v = plainStrip(0.0, 5000.0);
    v.setH(4000.0); // H/(A′c) = 0.4
    qlsurfdata e = v;
    ASSERT_EQ(fennic::qlsCoeffVesic(v), FENNIC_DONE);
    ASSERT_EQ(fennic::qlsCoeffEC7(e), FENNIC_DONE);
    EXPECT_NEAR(v.getIc(), 1.0 - 2.0 * 0.4 / (pi + 2.0), 1e-12);
    EXPECT_NEAR(e.getIc(), 0.5 * (1.0 + std::sqrt(0.6)), 1e-12);
    for (const qlsurfdata* q : {&v, &e}) {
        EXPECT_EQ(q->getIq(), 1.0);
        EXPECT_EQ(q->getIg(), 0.0);
        EXPECT_EQ(q->getZq(), 1.0);
        EXPECT_EQ(q->getZg(), 1.0);
    }
}

// A load inclined too far gives 24: a tangential load above the normal one on a sand (Q < 0),
// and one where Q is still positive but Ic = Iq − (1 − Iq)/(Nc tan φ) is negative (Q = 0.1).
// The direction of H does not matter.
TEST(BearingFormulas, TooInclinedLoadIsRefused) {
    for (const double h : {120000.0, 90000.0, -90000.0}) {
        qlsurfdata q = plainStrip(30.0, 0.0);
        q.setH(h);
        EXPECT_EQ(fennic::qlsCoeffVesic(q), FENNIC_ERR_LOAD_INCLINATION) << h;
        EXPECT_EQ(fennic::qlsCoeffEC7(q), FENNIC_ERR_LOAD_INCLINATION) << h;
    }
    qlsurfdata u = plainStrip(0.0, 5000.0);
    u.setH(30000.0); // Vesić: 1 − 2·3/5.14 < 0
    EXPECT_EQ(fennic::qlsCoeffVesic(u), FENNIC_ERR_LOAD_INCLINATION);
    qlsurfdata off = plainStrip(30.0, 0.0);
    off.setH(120000.0);
    off.Loadinclination = false;
    EXPECT_EQ(fennic::qlsCoeffVesic(off), FENNIC_DONE);
    EXPECT_EQ(off.getIq(), 1.0);
}

// Depth factor (Brinch Hansen, Vesić): dq = 1 + 2 tan φ (1 − sin φ)² k with k = D/B for D ≤ B,
// atan(D/B) beyond; seismic factors (Paolucci and Pecker) zq = zγ = (1 − kh/tan φ)^0.35,
// zc = 1 − 0.32 kh; rigidity index Irc = ½ exp((3.3 − 0.45 B/L) cot(45° − φ/2)).
TEST(BearingFormulas, DepthSeismicAndRigidity) {
    qlsurfdata q = plainStrip(30.0, 0.0);
    q.setD(1.0);
    q.setKh(0.1);
    fennic::qlsCoeffVesic(q);
    const double t = std::tan(rad(30.0));
    EXPECT_NEAR(q.getDq(), 1.0 + 2.0 * t * 0.25 * 0.5, 1e-12); // 1.1443
    EXPECT_NEAR(q.getDg(), 1.0, 0.0);
    EXPECT_NEAR(q.getZq(), std::pow(1.0 - 0.1 / t, 0.35), 1e-12); // 0.9356
    EXPECT_NEAR(q.getZc(), 0.968, 1e-12);
    EXPECT_NEAR(q.getIrc(), 0.5 * std::exp(3.3 * std::sqrt(3.0)), 1e-9); // 151.9 for a strip at 30°

    qlsurfdata deep = plainStrip(30.0, 0.0);
    deep.setD(4.0);
    fennic::qlsCoeffVesic(deep);
    EXPECT_NEAR(deep.getDq(), 1.0 + 2.0 * t * 0.25 * std::atan(2.0), 1e-12);
}

// EN 1997-1 Annex D has no depth factors: the EC7 set leaves Dq = Dc = 1 at any embedment, where
// Vesić's gives 1 + 2 tan φ (1 − sin φ)² D/B = 1.1443 at φ 30°, D/B 0.5, and Dc = 1 + 0.4 D/B for
// φ = 0.
TEST(BearingFormulas, TheEc7SetHasNoDepthFactors) {
    for (const double fi : {30.0, 0.0}) {
        qlsurfdata v = plainStrip(fi, 2000.0);
        v.setD(1.0);
        qlsurfdata e = v;
        ASSERT_EQ(fennic::qlsCoeffVesic(v), FENNIC_DONE);
        ASSERT_EQ(fennic::qlsCoeffEC7(e), FENNIC_DONE);
        EXPECT_EQ(e.getDq(), 1.0) << fi;
        EXPECT_EQ(e.getDc(), 1.0) << fi;
        EXPECT_EQ(e.getDg(), 1.0) << fi;
        if (fi > 0.0) {
            EXPECT_NEAR(v.getDq(), 1.0 + 2.0 * std::tan(rad(30.0)) * 0.25 * 0.5, 1e-12);
        } else {
            EXPECT_NEAR(v.getDc(), 1.2, 1e-12);
        }
    }
}

// A wall analysed per metre: Br 3.2 across the wall, Lr 1 along it. The shape factors take
// B' = 1 (the shorter) and L' = 3.2: Vesić sq = 1 + tan 30°/3.2 = 1.18042, sγ = 1 − 0.4/3.2 =
// 0.875 (with B/L = 3.2 they were 2.85 and −0.28). The limit pressure is the smaller of the
// footing's and the strip's: on sand (c 0, D 0, no inclination) ½ γ B' Nγ sγ = ½ · 1800 · 1 ·
// 22.402 · 0.875 = 17641.6 against the strip's ½ · 1800 · 3.2 · 22.402 = 64517.8; on a clay
// (φ 0, c 5000) c Nc sc = 5000 · 5.14159 · (1 + 1/(5.14159 · 3.2)) = 27270.0 against the strip's
// 25708.0.
TEST(BearingFormulas, AFiniteFootingTakesItsShorterSideAndNoMoreThanTheStrip) {
    qlsurfdata sand = plainStrip(30.0, 0.0);
    sand.setCOND(0);
    sand.Loadinclination = false;
    sand.Indefinitefond = false;
    sand.setBr(3.2);
    sand.setLr(1.0);
    qlsurfdata factors = sand;
    ASSERT_EQ(fennic::qlsCoeffVesic(factors), FENNIC_DONE);
    EXPECT_NEAR(factors.getSq(), 1.0 + std::tan(rad(30.0)) / 3.2, 1e-12);
    EXPECT_NEAR(factors.getSg(), 0.875, 1e-12);
    ASSERT_EQ(fennic::qlsurf(sand), FENNIC_DONE);
    EXPECT_NEAR(sand.getQL(), 0.5 * 1800.0 * 1.0 * 22.402 * 0.875, 0.5);
    EXPECT_FALSE(sand.Indefinitefond); // the option's copy stays

    qlsurfdata clay = plainStrip(0.0, 5000.0);
    clay.setCOND(0);
    clay.Loadinclination = false;
    clay.Indefinitefond = false;
    clay.setBr(3.2);
    clay.setLr(1.0);
    ASSERT_EQ(fennic::qlsurf(clay), FENNIC_DONE);
    EXPECT_NEAR(clay.getQL(), 5000.0 * 5.141592653589793, 1e-6);
    EXPECT_EQ(clay.getSc(), 1.0); // the strip's factors, which gave it
}

// The seismic factor zq = zγ = (1 − kh/tan φ)^0.35 by hand at kh 0.1: φ 10° gives
// (1 − 0.1/0.17633)^0.35 = 0.43287^0.35 = 0.74598, φ 6° (1 − 0.1/0.10510)^0.35 =
// 0.04854^0.35 = 0.34690; at φ 5°
// (tan φ 0.08749 < kh) nothing is left, 0, not the full 1 a static run has; φ 0 keeps 1 (no
// frictional term) and kh 0 leaves every φ at 1. The limit pressure follows: at φ 5° under kh 0.1
// only the cohesion term c·Nc·zc remains.
TEST(BearingFormulas, SeismicFactorVanishesWhereTheFrictionIsUsedUp) {
    struct Case {
        double fi, kh, z;
    };
    const Case cases[] = {
        {10.0, 0.1, 0.74598}, {6.0, 0.1, 0.34690}, {5.0, 0.1, 0.0}, {0.0, 0.1, 1.0}, {5.0, 0.0, 1.0},
    };
    for (const Case& c : cases) {
        qlsurfdata v = plainStrip(c.fi, 1000.0);
        v.setKh(c.kh);
        qlsurfdata e = v;
        ASSERT_EQ(fennic::qlsCoeffVesic(v), FENNIC_DONE) << c.fi;
        ASSERT_EQ(fennic::qlsCoeffEC7(e), FENNIC_DONE) << c.fi;
        for (const qlsurfdata* q : {&v, &e}) {
            EXPECT_NEAR(q->getZq(), c.z, 5e-5) << c.fi << " " << c.kh;
            EXPECT_NEAR(q->getZg(), c.z, 5e-5) << c.fi << " " << c.kh;
        }
    }
    // φ 5°, c 1000, kh 0.1 on the surface strip (no overburden): Nc = (Nq − 1)/tan φ with
    // Nq = e^(π·0.087489)·(1 + sin 5°)/(1 − sin 5°) = 1.31634·1.19095 = 1.56770,
    // Nc = 0.56770/0.087489 = 6.48882; zc = 1 − 0.32·0.1 = 0.968; QL = 1000·6.48882·0.968 =
    // 6281.2 (the other Vesić factors 1; with zγ 1 the self-weight term would add
    // 0.5·1800·2·Nγ = 1800·2·2.5677·0.087489 = 808.7).
    qlsurfdata q = plainStrip(5.0, 1000.0);
    q.setKh(0.1);
    q.setCOND(0);
    ASSERT_EQ(fennic::qlsurf(q), FENNIC_DONE);
    EXPECT_NEAR(q.getNc(), 6.48882, 1e-5);
    EXPECT_NEAR(q.getQL(), 1000.0 * q.getNc() * 0.968, 1e-6);
    EXPECT_NEAR(q.getQL(), 6281.2, 0.1);
}

// Ir ≥ Irc leaves the punching factors at 1; a soft soil (Ir < Irc) lowers them.
TEST(BearingFormulas, PunchingOnlyBelowTheCriticalRigidity) {
    qlsurfdata stiff = plainStrip(30.0, 0.0);
    fennic::qlsCoeffVesic(stiff);
    EXPECT_GE(stiff.getIr(), stiff.getIrc());
    EXPECT_EQ(stiff.getPSIq(), 1.0);
    EXPECT_EQ(stiff.getPSIg(), 1.0);
    EXPECT_EQ(stiff.getPSIc(), 1.0);

    qlsurfdata soft = plainStrip(30.0, 0.0);
    soft.setG(1.0e5); // q0 = 1·1800, Ir = 1e5/(1800·tan 30°) = 96.2 < 151.9
    fennic::qlsCoeffVesic(soft);
    const double t = std::tan(rad(30.0));
    const double ir = 1.0e5 / (1800.0 * t);
    EXPECT_NEAR(soft.getIr(), ir, 1e-9 * ir);
    const double psi = std::exp(-4.4 * t + 3.07 * 0.5 * std::log10(2.0 * ir) / 1.5);
    EXPECT_NEAR(soft.getPSIq(), psi, 1e-12);
    EXPECT_LT(soft.getPSIq(), 1.0);
}

// Hand cases of the limit pressure.
TEST(BearingFormulas, LimitPressureHandCases) {
    // Strip 2 wide on sand, φ 30°, c 0, D 0: qlim = ½·γ·B·Nγ.
    for (const int cond : {0, 1, 2}) {
        qlsurfdata q = plainStrip(30.0, 0.0);
        q.setCOND(cond);
        ASSERT_EQ(fennic::qlsurf(q), FENNIC_DONE);
        const double ng = cond == 1 ? 20.093 : 22.402;
        EXPECT_NEAR(q.getQL(), 0.5 * 1800.0 * 2.0 * ng, 0.5 * 1800.0 * 2.0 * 1e-3) << cond;
    }
    // Clay, φ 0, cu 5000: qlim = (π + 2)·cu.
    qlsurfdata clay = plainStrip(0.0, 5000.0);
    clay.setCOND(0);
    ASSERT_EQ(fennic::qlsurf(clay), FENNIC_DONE);
    EXPECT_NEAR(clay.getQL(), 5.1416 * 5000.0, 0.5);
}

// The water band under the base is the depth of the failure zone (Br/2)·tan(45° + φ/2):
// 1.732 for Br = 2 and φ = 30°. A water level 0.5·Br = 1 below the base lies inside it, so
// γ = γ′ + (γ − γ′)·ZF/d = 1000 + 800/1.732 = 1461.9; (Br/2)·tan(φ/2 + π) = 0.268 would leave it
// outside and γ at 1800.
TEST(BearingFormulas, WaterInsideTheFailureZoneLowersTheSelfWeight) {
    qlsurfdata q = plainStrip(30.0, 0.0);
    q.setCOND(0);
    q.setZF(1.0);
    ASSERT_EQ(fennic::qlsurf(q), FENNIC_DONE);
    const double gamma = 1000.0 + 800.0 * 1.0 / std::sqrt(3.0);
    const double ng = 2.0 * (18.40112 + 1.0) * std::tan(rad(30.0));
    EXPECT_NEAR(q.getQL(), 0.5 * gamma * 2.0 * ng, 1e-3 * q.getQL());
    EXPECT_LT(q.getQL(), 0.5 * 1800.0 * 2.0 * ng * 0.9);

    qlsurfdata below = plainStrip(30.0, 0.0);
    below.setCOND(0);
    below.setZF(1.8); // beyond the band: dry
    ASSERT_EQ(fennic::qlsurf(below), FENNIC_DONE);
    EXPECT_NEAR(below.getQL(), 0.5 * 1800.0 * 2.0 * ng, 1e-3 * below.getQL());

    // At φ = 0 the band is Br/2 deep, not absent; the self-weight term has Nγ = 0 there, so it
    // shows in the overburden-free clay only through nothing: QL stays (π + 2)·c.
    qlsurfdata clay = plainStrip(0.0, 5000.0);
    clay.setCOND(0);
    clay.setZF(0.5);
    ASSERT_EQ(fennic::qlsurf(clay), FENNIC_DONE);
    EXPECT_NEAR(clay.getQL(), 5.141592653589793 * 5000.0, 1e-6);
}

// The water cases: ZF = 0 (water at the base) takes the submerged case with q = γ1·D and u = 0;
// water 2 m above the ground in front of a base embedded 1 m (ZF = −3) adds u = 1000·3 with
// buoyancy; a COND outside the table gives 22 and writes nothing.
TEST(BearingFormulas, WaterLevelsAndTheFormulaTable) {
    const double t = std::tan(rad(30.0));
    const double dq = 1.0 + 2.0 * t * 0.25 * 0.5; // D 1, Br 2
    const double nq = 18.40112;
    const double ng = 2.0 * (nq + 1.0) * t;

    qlsurfdata atBase = plainStrip(30.0, 0.0);
    atBase.setCOND(0);
    atBase.setD(1.0);
    atBase.setZF(0.0);
    atBase.Buoyancy = true;
    ASSERT_EQ(fennic::qlsurf(atBase), FENNIC_DONE);
    EXPECT_NEAR(atBase.getQL(), 1700.0 * 1.0 * nq * dq + 0.5 * 1000.0 * 2.0 * ng, 1e-4 * atBase.getQL());

    qlsurfdata flooded = plainStrip(30.0, 0.0);
    flooded.setCOND(0);
    flooded.setD(1.0);
    flooded.setZF(-3.0);
    qlsurfdata floodedDry = flooded;
    flooded.Buoyancy = true;
    ASSERT_EQ(fennic::qlsurf(flooded), FENNIC_DONE);
    ASSERT_EQ(fennic::qlsurf(floodedDry), FENNIC_DONE);
    EXPECT_NEAR(flooded.getQL() - floodedDry.getQL(), 3000.0, 1e-6);
    EXPECT_NEAR(floodedDry.getQL(), 900.0 * 1.0 * nq * dq + 0.5 * 1000.0 * 2.0 * ng,
                1e-4 * floodedDry.getQL());

    qlsurfdata bad = plainStrip(30.0, 0.0);
    bad.setCOND(3);
    bad.setQL(-7.0);
    EXPECT_EQ(fennic::qlsurf(bad), FENNIC_ERR_SHALLOW_CAPACITY);
    EXPECT_EQ(bad.getQL(), -7.0);
    EXPECT_EQ(bad.getNq(), 1.0);
    EXPECT_EQ(bad.getNg(), 1.0);
}

// Pile tip factors: 1 and 9 at φ = 0, continuous across 20° on both diameter branches.
TEST(BearingFormulas, PileTipFactors) {
    using U = fennic::utilityQlim;
    EXPECT_EQ(U::NqPile(10.0, 0.8, 0.0), 1.0);
    EXPECT_EQ(U::NcPile(10.0, 0.8, 0.0), 9.0);
    EXPECT_EQ(U::NqPile(10.0, 0.8, -5.0), 1.0);
    for (const double D : {0.4, 0.8}) {
        for (const double L : {1.0, 8.0, 20.0}) {
            EXPECT_NEAR(U::NqPile(L, D, 20.0 - 1e-9), U::NqPile(L, D, 20.0), 1e-6) << D << " " << L;
            EXPECT_NEAR(U::NcPile(L, D, 20.0 - 1e-9), U::NcPile(L, D, 20.0), 1e-6) << D << " " << L;
            EXPECT_NEAR(U::NqPile(L, D, 20.0 + 1e-9), U::NqPile(L, D, 20.0), 1e-6) << D << " " << L;
            EXPECT_NEAR(U::NcPile(L, D, 20.0 + 1e-9), U::NcPile(L, D, 20.0), 1e-6) << D << " " << L;
            // Linear between 0 and 20°.
            EXPECT_NEAR(U::NqPile(L, D, 10.0), 0.5 * (1.0 + U::NqPile(L, D, 20.0)), 1e-12);
            EXPECT_NEAR(U::NcPile(L, D, 10.0), 0.5 * (9.0 + U::NcPile(L, D, 20.0)), 1e-12);
        }
    }
    // Below L/D = 4 the slenderness is taken as 4.
    EXPECT_EQ(U::NqPile(1.0, 0.8, 30.0), U::NqPile(3.2, 0.8, 30.0));
    // Nc = (Nq − 1)·cot φ from 20° up.
    EXPECT_NEAR(U::NcPile(8.0, 0.4, 30.0), (U::NqPile(8.0, 0.4, 30.0) - 1.0) * std::sqrt(3.0), 1e-9);
}

// Brinch Hansen (1961): Kc = π/2 + 1 = 2.571 at the surface and Nc·1.58 = 8.12 deep for φ → 0;
// Kq = 4.753 at the surface and 17.70 deep for φ = 30°.
TEST(BearingFormulas, BrinchHansenCoefficients) {
    using U = fennic::utilityQlim;
    EXPECT_NEAR(U::Kc(0.0, 0.0, 0.6), pi / 2.0 + 1.0, 1e-3);
    EXPECT_NEAR(U::Kc(0.0, 1e9, 0.6), (pi + 2.0) * 1.58, 1e-2);
    EXPECT_NEAR(U::Kq(rad(30.0), 0.0, 0.6), 4.753, 1e-3);
    EXPECT_NEAR(U::Kq(rad(30.0), 1e9, 0.6), 17.70, 1e-2);
    EXPECT_EQ(U::Kq(0.0, 3.0, 0.6), 0.0);
    // Between the two ends they grow with depth.
    EXPECT_GT(U::Kc(0.0, 3.0, 0.6), U::Kc(0.0, 1.0, 0.6));
    EXPECT_LT(U::Kc(0.0, 3.0, 0.6), 8.12);
    EXPECT_GT(U::Kq(rad(30.0), 3.0, 0.6), U::Kq(rad(30.0), 1.0, 0.6));
    EXPECT_EQ(U::GammaSoil(1800.0, 2000.0, 3.0, 2.0), 1000.0);
    EXPECT_EQ(U::GammaSoil(1800.0, 2000.0, 1.0, 2.0), 1800.0);
}

LayProperty layer(double z, double h, double fiDeg, double c, double gamma, double gammaSat,
                  int density = 0) {
    LayProperty l;
    l.setZ(z);
    l.setH(h);
    l.setFI(rad(fiDeg));
    l.setC(c);
    l.setGAMMA(gamma);
    l.setGAMMASAT(gammaSat);
    l.setDensity(density);
    return l;
}

// Kishida's correction of the tip angle: 30° becomes (30 + 40)/2 = 35° for technology 0 and
// 30 − 3 = 27° for the others; a tip without friction keeps φ = 0 (Nq 1, Nc 9).
TEST(BearingFormulas, KishidaCorrection) {
    using U = fennic::utilityQlim;
    struct Case {
        int tech;
        double fi, expected;
    };
    for (const Case& c : {Case{0, 30.0, 35.0}, Case{1, 30.0, 27.0}, Case{2, 30.0, 27.0}, Case{0, 0.0, 0.0}}) {
        fennic::initChoiceType();
        qlvpiledata q;
        q.setL(8.0);
        q.setD(0.8);
        q.setZF(100.0);
        q.setTypeTech(c.tech);
        q.setKishida(true);
        q.Layers = {layer(0.0, 8.8, c.fi, c.fi == 0.0 ? 5000.0 : 0.0, 1900.0, 2100.0)};
        ASSERT_EQ(fennic::qlvpile(q), FENNIC_DONE);
        EXPECT_NEAR(q.getNq(), U::NqPile(8.0, 0.8, c.expected), 1e-9) << c.tech << " " << c.fi;
        EXPECT_NEAR(q.getNc(), U::NcPile(8.0, 0.8, c.expected), 1e-9) << c.tech << " " << c.fi;
        q.setKishida(false);
        ASSERT_EQ(fennic::qlvpile(q), FENNIC_DONE);
        EXPECT_NEAR(q.getNq(), U::NqPile(8.0, 0.8, c.fi), 1e-9);
    }
}

// Clay 0–2 m (cu 20 kPa, adhesion α 1.0 for technology 0), sand 2–8.6 m (φ 30°, k 1.0), a pile
// 8 m long and 0.6 thick, no water. By hand: clay π·0.6·2·1.0·2000 = 7539.8; the sand's
// friction from σ = 2·1800 = 3600 at its top: π·0.6·1.0·tan 30°·(3600·6 + 1900·6²/2) = 60,730;
// σ at the tip 3600 + 6·1900 = 15,000.
TEST(BearingFormulas, ShaftFrictionCarriesTheStressAcrossLayers) {
    qlvpiledata q;
    q.setL(8.0);
    q.setD(0.6);
    q.setZF(100.0);
    q.setTypeTech(0);
    q.setKishida(false);
    q.Layers = {layer(0.0, 2.0, 0.0, 2000.0, 1800.0, 2000.0), layer(2.0, 6.6, 30.0, 0.0, 1900.0, 2100.0)};
    ASSERT_EQ(fennic::qlvpileAxial(q), FENNIC_DONE);
    const double clay = pi * 0.6 * 2.0 * 1.0 * 2000.0;
    const double sand = pi * 0.6 * 1.0 * std::tan(rad(30.0)) * (3600.0 * 6.0 + 1900.0 * 36.0 / 2.0);
    EXPECT_NEAR(q.getS(), clay + sand, 1e-9 * (clay + sand));
    const double nq = fennic::utilityQlim::NqPile(8.0, 0.6, 30.0);
    EXPECT_NEAR(q.getP(), 15000.0 * nq * pi * 0.36 / 4.0, 1e-9 * q.getP());

    // A layer that starts at the tip adds no friction; being the last, it gives the tip factors.
    qlvpiledata deeper = q;
    deeper.Layers = {layer(0.0, 2.0, 0.0, 2000.0, 1800.0, 2000.0), layer(2.0, 6.0, 30.0, 0.0, 1900.0, 2100.0),
                     layer(8.0, 0.6, 38.0, 0.0, 2000.0, 2200.0)};
    ASSERT_EQ(fennic::qlvpileAxial(deeper), FENNIC_DONE);
    EXPECT_NEAR(deeper.getS(), clay + sand, 1e-9 * (clay + sand));
    EXPECT_NEAR(deeper.getNq(), fennic::utilityQlim::NqPile(8.0, 0.6, 38.0), 1e-12);

    // Adhesion: cu 50 kPa gives α = 1 − 0.011·25 = 0.725 (technology 0), 0.7 − 0.008·25 = 0.5
    // (the others); dense sand k = 3.0 (technology 0).
    qlvpiledata stiff = q;
    stiff.Layers = {layer(0.0, 8.6, 0.0, 5000.0, 1800.0, 2000.0)};
    fennic::qlvpileAxial(stiff);
    EXPECT_NEAR(stiff.getS(), pi * 0.6 * 8.0 * 0.725 * 5000.0, 1e-6);
    stiff.setTypeTech(1);
    fennic::qlvpileAxial(stiff);
    EXPECT_NEAR(stiff.getS(), pi * 0.6 * 8.0 * 0.5 * 5000.0, 1e-6);
    // Undrained tip: P = (σt·1 + 9·cu)·A.
    EXPECT_NEAR(stiff.getP(), (8.0 * 1800.0 + 9.0 * 5000.0) * pi * 0.36 / 4.0, 1e-6);
}

// The water level inside a layer: σ at the tip (8 − 5)·... with the submerged weight below it.
TEST(BearingFormulas, TipStressWithWater) {
    qlvpiledata q;
    q.setL(8.0);
    q.setD(0.6);
    q.setZF(5.0);
    q.setSv0(1000.0);
    q.setTypeTech(1);
    q.setKishida(false);
    q.Layers = {layer(0.0, 8.6, 30.0, 0.0, 1900.0, 2100.0)};
    ASSERT_EQ(fennic::qlvpileAxial(q), FENNIC_DONE);
    const double sigmaTip = 1000.0 + 5.0 * 1900.0 + 3.0 * 1100.0;
    EXPECT_NEAR(q.getP(), sigmaTip * fennic::utilityQlim::NqPile(8.0, 0.6, 30.0) * pi * 0.09,
                1e-9 * q.getP());
    // Friction of bored piles, k 0.5: ∫ σ dz = 1000·8 + 1900·25/2 + (1900·5)·3 + 1100·9/2.
    const double integral = 1000.0 * 8.0 + 1900.0 * 12.5 + 9500.0 * 3.0 + 1100.0 * 4.5;
    EXPECT_NEAR(q.getS(), pi * 0.6 * 0.5 * std::tan(rad(30.0)) * integral, 5e-3 * q.getS());
}

TEST(BearingFormulas, PileTechnologyOutsideTheTable) {
    qlvpiledata q;
    q.setTypeTech(3);
    q.Layers = {layer(0.0, 8.6, 30.0, 0.0, 1900.0, 2100.0)};
    q.setL(8.0);
    q.setD(0.6);
    EXPECT_EQ(fennic::qlvpileAxial(q), FENNIC_ERR_PILE_VERTICAL_CAPACITY);
    EXPECT_EQ(q.getNq(), 1.0);
    q.setTypeTech(-1);
    EXPECT_EQ(fennic::qlvpileAxial(q), FENNIC_ERR_PILE_VERTICAL_CAPACITY);
    fennic::initChoiceType();
    qlvpiledata key;
    key.setCond(1);
    EXPECT_EQ(fennic::qlvpile(key), FENNIC_ERR_PILE_VERTICAL_CAPACITY);
    qlhpiledata hkey;
    hkey.setCondQH(1);
    EXPECT_EQ(fennic::qlhpile(hkey), FENNIC_ERR_PILE_HORIZONTAL_CAPACITY);
}

// Simpson's rule over [0, L] with 2000 intervals.
double simpson(const std::function<double(double)>& f, double L) {
    const int n = 2000;
    const double h = L / n;
    double s = f(0.0) + f(L);
    for (int i = 1; i < n; ++i) {
        s += (i % 2 ? 4.0 : 2.0) * f(i * h);
    }
    return s * h / 3.0;
}

// A pile whose section outlasts the soil: clay cu 2000 over 2 m, a 0.6 m pile with 12Φ20. The
// soil resistance by hand is cu·D·∫ Kc(0, z, D) dz and its moment cu·D·∫ Kc·z dz.
qlhpiledata shortPile() {
    qlhpiledata q;
    q.setL(2.0);
    q.setD(0.6);
    q.setZF(100.0);
    q.Layers = {layer(0.0, 5.0, 0.0, 2000.0, 1800.0, 2000.0)};
    mCriterionPile& c = q.CritPile;
    c.setRck(300.0);
    c.setFyk(4500.0);
    c.setEc0(0.002);
    c.setEcu(0.0035);
    c.setEfu(1000.0);
    c.setEs(2100000.0);
    c.setGAMMAC(1.5);
    c.setGAMMAS(1.15);
    c.setALFACC(0.85);
    c.setCfc(5.0);
    c.setNtond(12);
    c.setDtond(20);
    return q;
}

TEST(BearingFormulas, ShortPileTakesTheWholeSoilResistance) {
    qlhpiledata q = shortPile();
    fennic::initChoiceType();
    ASSERT_EQ(fennic::qlhpile(q), FENNIC_DONE);
    auto kc = [](double z) { return fennic::utilityQlim::Kc(0.0, z, 0.6); };
    const double rTot = 2000.0 * 0.6 * simpson(kc, 2.0);
    const double mTot = 2000.0 * 0.6 * simpson([&](double z) { return kc(z) * z; }, 2.0);
    EXPECT_EQ(q.Btype, 0);
    EXPECT_NEAR(q.getHL(), rTot, 1e-4 * rTot);
    EXPECT_NEAR(q.getMmax(), mTot, 1e-4 * mTot);
    EXPECT_EQ(q.getF(), 0.0);
    EXPECT_GT(q.getMu(), mTot);
    EXPECT_EQ(qlhpiledata::getBtypeString(q.Btype), "Palo Corto");
}

// One bar, at the compressed edge of the ring, under a tension close to its capacity: the
// section's moment is that bar's couple about the centre, negative, larger than the soil can
// turn. headMpu(z) + Mu is then negative from the head to the tip: no rotation point (53). A pile
// 0.02 long takes the rotation point at the head without looking for it.
TEST(BearingFormulas, RotationPointWithoutARoot) {
    qlhpiledata q = shortPile();
    q.Layers[0].setC(500.0);
    q.CritPile.setNtond(1);
    q.CritPile.setDtond(26);
    const double barN = 676.0 * pi / 4.0 * 450.0 / 1.15;
    q.setN(-0.099 * barN); // daN: 0.99 of the bar's tension capacity
    ASSERT_EQ(fennic::qlhpileTransverse(q), FENNIC_ERR_BISECTION);

    qlhpiledata tiny = q;
    tiny.setL(0.02);
    ASSERT_EQ(fennic::qlhpileTransverse(tiny), FENNIC_DONE);
    // −(the bar's force)·(ring radius 250 mm), N·mm × 1e-4, within the concrete's small share.
    EXPECT_NEAR(tiny.getMu(), -barN * 250.0 * 1e-4, 0.02 * barN * 250.0 * 1e-4);
    EXPECT_EQ(tiny.Btype, 2);
}

// A long pile in sand: the section fails first, at the depth zL where the soil above has turned
// 2·Mu; the limit load is all the resistance above zL, D·∫ Kq(z)·γ·z dz by hand.
TEST(BearingFormulas, LongPileInSand) {
    qlhpiledata q = shortPile();
    q.setL(15.0);
    q.Layers = {layer(0.0, 20.0, 30.0, 0.0, 1800.0, 2000.0)};
    q.CritPile.setNtond(6);
    q.CritPile.setDtond(16);
    ASSERT_EQ(fennic::qlhpileTransverse(q), FENNIC_DONE);
    EXPECT_EQ(q.Btype, 2);
    EXPECT_EQ(qlhpiledata::getBtypeString(q.Btype), "Palo Lungo");
    EXPECT_EQ(q.getMmax(), q.getMu());
    const double zL = q.getF();
    ASSERT_GT(zL, 0.5);
    ASSERT_LT(zL, 15.0);
    auto kq = [](double z) { return fennic::utilityQlim::Kq(rad(30.0), z, 0.6); };
    const double hl = 0.6 * simpson([&](double z) { return kq(z) * 1800.0 * z; }, zL);
    EXPECT_NEAR(q.getHL(), hl, 2e-3 * hl);
    // zL is the top of the first 0.15 m substep at which ∫ f·z passes 2·Mu: the integral down
    // to zL stays below 2·Mu and the one a substep further passes it.
    auto m2 = [&](double to) { return 0.6 * simpson([&](double z) { return kq(z) * 1800.0 * z * z; }, to); };
    EXPECT_LT(m2(zL), 2.0 * q.getMu() * 1.01);
    EXPECT_GT(m2(zL + 0.15), 2.0 * q.getMu() * 0.99);

    qlhpiledata stronger = q;
    stronger.CritPile.setNtond(12);
    ASSERT_EQ(fennic::qlhpileTransverse(stronger), FENNIC_DONE);
    EXPECT_GT(stronger.getMu(), q.getMu());
    EXPECT_GT(stronger.getHL(), q.getHL());
}

} // namespace

namespace {

// The vertical stress of the lateral resistance is continuous across layer boundaries: ten
// stacked 1 m layers of one sand resist as one 10 m layer does (the walks differ only in their
// substeps, 0.01 m against 0.1 m). Losing half a substep's weight at each boundary would leave
// the stacked pile 0.5 % weaker.
TEST(BearingFormulas, LateralStressIsContinuousAcrossLayers) {
    using U = fennic::utilityQlim;
    std::vector<LayProperty> one = {layer(0.0, 10.0, 30.0, 0.0, 1800.0, 2000.0)};
    std::vector<LayProperty> ten;
    for (int i = 0; i < 10; ++i) {
        ten.push_back(layer(i, 1.0, 30.0, 0.0, 1800.0, 2000.0));
    }
    const double single = U::puRes(10.0, 0.0, 100.0, 0.6, 10.0, one);
    const double stacked = U::puRes(10.0, 0.0, 100.0, 0.6, 10.0, ten);
    EXPECT_NEAR(stacked, single, 2e-4 * single);
    const double mSingle = U::headMpu(0.0, 0.0, 100.0, 0.6, 10.0, one);
    const double mStacked = U::headMpu(0.0, 0.0, 100.0, 0.6, 10.0, ten);
    EXPECT_NEAR(mStacked, mSingle, 2e-4 * mSingle);
    // And both are D·∫ Kq(z)·γ·z dz.
    const double hand = 0.6 * simpson([](double z) { return U::Kq(rad(30.0), z, 0.6) * 1800.0 * z; }, 10.0);
    EXPECT_NEAR(single, hand, 1e-3 * hand);
    EXPECT_NEAR(stacked, hand, 1e-4 * hand);
}

} // namespace

namespace {

qlhpiledata sandPile(double L, int bars) {
    qlhpiledata q = shortPile();
    q.setL(L);
    q.Layers = {layer(0.0, 20.0, 30.0, 0.0, 1800.0, 2000.0)};
    q.CritPile.setNtond(bars);
    return q;
}

// The intermediate mechanism: the pile turns about zr under its head moment Mu; its largest
// moment is at zM, where the shear Hl − ∫ p·D dz is 0. By statics it is
// M(zM) = Hl·zM − D·∫₀^zM (zM − z)·p(z) dz − Mu, with p = Kq(z)·γ·z in the sand.
TEST(BearingFormulas, IntermediatePileMomentByStatics) {
    qlhpiledata q = sandPile(4.0, 8);
    ASSERT_EQ(fennic::qlhpileTransverse(q), FENNIC_DONE);
    ASSERT_EQ(q.Btype, 1);
    EXPECT_EQ(qlhpiledata::getBtypeString(q.Btype), "Palo Intermedio");
    const double zM = q.getF();
    auto p = [](double z) { return fennic::utilityQlim::Kq(rad(30.0), z, 0.6) * 1800.0 * z; };
    const double hl = q.getHL();
    const double shear = hl - 0.6 * simpson(p, zM);
    EXPECT_LT(std::abs(shear), 0.05 * hl); // within one 0.04 m substep of the shear-free depth
    const double m = hl * zM - 0.6 * simpson([&](double z) { return (zM - z) * p(z); }, zM) - q.getMu();
    // The walk stops at a substep's top: the shear left there, times zM, bounds the difference.
    EXPECT_NEAR(q.getMmax(), std::abs(m), std::abs(shear) * zM + 0.01 * q.getMu());
    EXPECT_LT(q.getMmax(), q.getMu());
}

// With the moment at zM taken by statics the mechanisms join: as the pile gets longer the limit
// load grows through the short, intermediate and long mechanisms and never passes the long
// pile's, the bound of the section with two hinges: D·∫₀^zL p dz with zL where D·∫₀^zL z·p dz
// = 2·Mu, found here by halving on Simpson integrals.
TEST(BearingFormulas, MechanismsJoinAsThePileGetsLonger) {
    auto p = [](double z) { return fennic::utilityQlim::Kq(rad(30.0), z, 0.6) * 1800.0 * z; };
    for (const int bars : {8, 16}) {
        qlhpiledata longest = sandPile(15.0, bars);
        ASSERT_EQ(fennic::qlhpileTransverse(longest), FENNIC_DONE);
        ASSERT_EQ(longest.Btype, 2) << bars;
        const double mu = longest.getMu();
        double lo = 0.0, hi = 15.0;
        for (int i = 0; i < 60; ++i) {
            const double mid = 0.5 * (lo + hi);
            (0.6 * simpson([&](double z) { return z * p(z); }, mid) < 2.0 * mu ? lo : hi) = mid;
        }
        const double bound = 0.6 * simpson(p, lo);
        double previous = 0.0;
        for (const double L : {2.0, 3.0, 4.0, 5.0, 6.0}) {
            qlhpiledata q = sandPile(L, bars);
            ASSERT_EQ(fennic::qlhpileTransverse(q), FENNIC_DONE) << bars << " " << L;
            EXPECT_LT(q.getHL(), 1.03 * bound) << bars << " " << L << " type " << q.Btype;
            EXPECT_GT(q.getHL(), 0.98 * previous) << bars << " " << L << " type " << q.Btype;
            previous = q.getHL();
        }
    }
}

} // namespace
