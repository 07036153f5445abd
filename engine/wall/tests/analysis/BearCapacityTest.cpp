#include "engine/wall/analysis/xBearCapacity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

double deg(double d) {
    return d * std::numbers::pi / 180.0;
}

xBearCapacityData strip(double phi, double c, double q, double gamma, double B) {
    xBearCapacityData d;
    d.soil.set_InternalFriction(phi);
    d.soil.setCohesion(c);
    d.soil.setUnitWeight(gamma);
    d.setDepthStress(q);
    d.geom.setWidth(B);
    return d;
}

// Bearing factors at phi = 30°: Vesić (1975) table Nc 30.14, Nq 18.40, Ngamma 22.40 for the
// general formulation; EN 1997-1 Annex D (D.2) Ngamma = 2 (Nq - 1) tan phi = 20.09.
TEST(BearCapacity, BearingFactorsAtThirtyDegrees) {
    struct Case {
        int formulation;
        double Ng;
    };
    for (const Case c : {Case{0, 22.402}, Case{1, 20.093}}) {
        xBearCapacityData d = strip(deg(30), 0.01, 0.05, 1.8e-5, 1000);
        d.setFormulation(c.formulation);
        xBearCapacityFound f;
        ASSERT_EQ(f.compute_BearCapacity(d), DASTEL_OK);
        EXPECT_NEAR(f.getNq(), 18.401, 5e-4);
        EXPECT_NEAR(f.getNc(), 30.140, 5e-4);
        EXPECT_NEAR(f.getNg(), c.Ng, 5e-4);
        // Every correction off: the trinomial formula with the bare factors.
        EXPECT_NEAR(f.getLimitLoad_Nmmq(),
                    0.01 * f.getNc() + 0.05 * f.getNq() + 0.5 * 1.8e-5 * 1000 * f.getNg(), 1e-12);
        EXPECT_EQ(f.getSc(), 1.0);
        EXPECT_EQ(f.getZq(), 1.0);
    }
    const dastel::BearingFactors g = dastel::bearingFactorsGeneral(deg(30));
    const dastel::BearingFactors e = dastel::bearingFactorsEC7(deg(30));
    EXPECT_DOUBLE_EQ(g.Nq, e.Nq);
    EXPECT_NEAR(g.Ng, 22.402, 5e-4);
    EXPECT_NEAR(e.Ng, 20.093, 5e-4);
}

// Without friction (Prandtl): q_ult = (pi + 2) c + q in both formulations; an angle below the
// angle tolerance counts as no friction.
TEST(BearCapacity, UndrainedLimitPressure) {
    for (int formulation : {0, 1}) {
        for (double phi : {0.0, 5e-7}) {
            xBearCapacityData d = strip(phi, 0.04, 0.03, 2e-5, 1200);
            d.setFormulation(formulation);
            xBearCapacityFound f;
            ASSERT_EQ(f.compute_BearCapacity(d), DASTEL_OK);
            EXPECT_DOUBLE_EQ(f.getNq(), 1.0);
            EXPECT_DOUBLE_EQ(f.getNc(), std::numbers::pi + 2);
            EXPECT_EQ(f.getNg(), 0.0);
            EXPECT_DOUBLE_EQ(f.getLimitLoad_Nmmq(), (std::numbers::pi + 2) * 0.04 + 0.03);
        }
    }
}

TEST(BearCapacity, SubmergedSelfWeight) {
    xBearCapacityData d = strip(deg(30), 0, 0, 1.8e-5, 1000);
    d.soil.setSaturatedUnitWeight(2.1e-5);
    d.setUnderWater(true);
    xBearCapacityFound f;
    ASSERT_EQ(f.compute_BearCapacity(d), DASTEL_OK);
    EXPECT_NEAR(f.getLimitLoad_Nmmq(), 0.5 * 1.1e-5 * 1000 * f.getNg(), 1e-15);
}

// Load inclination, EN 1997-1 Annex D (D.4): ic = 0.5 (1 + sqrt(1 - H / (A' cu))), 0.5 once H
// exceeds A' cu; a load steeper than the general formulation's factors allow gives code 2 and
// leaves the limit pressure as it was.
TEST(BearCapacity, InclinationFactors) {
    const double B = 1000, c = 0.05;
    struct Case {
        double H;
        double Ic;
    };
    for (const Case k : {Case{20.0, 0.5 * (1 + std::sqrt(1 - 20.0 / (B * c)))}, Case{60.0, 0.5}}) {
        xBearCapacityData d = strip(0, c, 0, 0, B);
        d.setFormulation(1);
        d.setInclinFactIsActive(true);
        d.baseActions = {k.H, 100.0};
        xBearCapacityFound f;
        ASSERT_EQ(f.compute_BearCapacity(d), DASTEL_OK);
        EXPECT_DOUBLE_EQ(f.getIc(), k.Ic);
        EXPECT_EQ(f.getIq(), 1.0);
        EXPECT_EQ(f.getIg(), 0.0);
    }

    // General formulation without friction: ic = 1 - m H / (A c Nc), negative beyond A c Nc / m.
    xBearCapacityData d = strip(0, c, 0, 0, B);
    d.setInclinFactIsActive(true);
    d.baseActions = {200.0, 100.0};
    xBearCapacityFound f;
    f.setLimitLoad(7.0);
    EXPECT_EQ(f.compute_BearCapacity(d), DASTEL_ERR_LOAD_TOO_INCLINED);
    EXPECT_EQ(f.getLimitLoad_Nmmq(), 7.0);

    // With friction, H beyond V + A c / tan phi leaves a negative base, too inclined whatever
    // the exponent.
    xBearCapacityData steep = strip(deg(30), 0, 0, 1.8e-5, B);
    steep.setInclinFactIsActive(true);
    steep.baseActions = {150.0, 100.0};
    EXPECT_EQ(f.compute_BearCapacity(steep), DASTEL_ERR_LOAD_TOO_INCLINED);
    steep.baseActions = {50.0, 100.0};
    ASSERT_EQ(f.compute_BearCapacity(steep), DASTEL_OK);
    EXPECT_DOUBLE_EQ(f.getIq(), 0.25);  // (1 - 50/100)²
    EXPECT_DOUBLE_EQ(f.getIg(), 0.125); // (1 - 50/100)³
}

// Seismic inertia factors (Paolucci & Pecker 1997) come with the punching switch only.
TEST(BearCapacity, SeismicFactorsOnlyWithPunching) {
    xBearCapacityData d = strip(deg(30), 0.01, 0.05, 1.8e-5, 1000);
    d.seismicCoeffs = {0.2, 0.0};
    d.setInertialFactIsActive(true);
    xBearCapacityFound f;
    ASSERT_EQ(f.compute_BearCapacity(d), DASTEL_OK);
    EXPECT_EQ(f.getZq(), 1.0);
    EXPECT_EQ(f.getZc(), 1.0);
    d.setPunchingFactIsActive(true);
    d.geom.setLength(1000);
    d.soil.setShearModulus(1.0);
    ASSERT_EQ(f.compute_BearCapacity(d), DASTEL_OK);
    EXPECT_DOUBLE_EQ(f.getZq(), std::pow(1 - 0.2 / std::tan(deg(30)), 0.35));
    EXPECT_DOUBLE_EQ(f.getZg(), f.getZq());
    EXPECT_DOUBLE_EQ(f.getZc(), 1 - 0.32 * 0.2);
}

// The passive pressure at the foundation level: the passive coefficient of the formulation
// times the overburden; Coulomb Kp at phi 30°, delta 15° is 4.977 (Das, Coulomb Kp table).
TEST(BearCapacity, PassivePressure) {
    xBearCapacityData d = strip(deg(30), 0, 0, 1.8e-5, 1000);
    d.soil.setInterfaceFriction(deg(15));
    EXPECT_EQ(d.getPassivePress(FORMUL_COULOMB, 0, 0), 0.0);
    d.setDepthStress(0.1);
    EXPECT_NEAR(d.getPassivePress(FORMUL_COULOMB, 0, 0), 0.4977, 5e-5);
    EXPECT_NEAR(d.getPassivePress(FORMUL_RANKINE, 0, 0), 0.3, 1e-12);
    // A cohesive soil adds 2c·sqrt(Kp) (Bell): phi 30°, c 0.01 N/mm², Rankine Kp 3 gives
    // 3 · 0.1 + 2 · 0.01 · sqrt(3) = 0.33464; a clay with phi 0 (Kp 1) gives q + 2c.
    d.soil.setCohesion(0.01);
    EXPECT_NEAR(d.getPassivePress(FORMUL_RANKINE, 0, 0), 0.3 + 0.02 * std::sqrt(3.0), 1e-12);
    d.soil.set_InternalFriction(0.0);
    EXPECT_NEAR(d.getPassivePress(FORMUL_COULOMB, 0, 0), 0.1 + 0.02, 1e-12);
    d.setDepthStress(0.0);
    EXPECT_NEAR(d.getPassivePress(FORMUL_RANKINE, 0, 0), 0.02, 1e-12);
}

} // namespace
