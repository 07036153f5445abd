#include "engine/wall/analysis/xEarthPressCoeff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace dastel;

double deg(double d) {
    return d * std::numbers::pi / 180.0;
}

// One coefficient against a published value.
struct CoeffCase {
    const char* source;
    double value;
    double expected;
    double tol;
};

TEST(EarthPressCoeff, TextbookValues) {
    const double phi30 = deg(30);
    const CoeffCase cases[] = {
        // Rankine (1857), level ground: tan²(45° ∓ phi/2).
        {"Rankine active, phi 30", rankineCoeff(true, phi30, 0), 1.0 / 3.0, 1e-12},
        {"Rankine passive, phi 30", rankineCoeff(false, phi30, 0), 3.0, 1e-12},
        {"Coulomb active, phi 30, delta 0", coulombCoeff(true, phi30, 0, 0, 0), 1.0 / 3.0, 1e-12},
        {"Coulomb passive, phi 30, delta 0", coulombCoeff(false, phi30, 0, 0, 0), 3.0, 1e-12},
        // Das, Principles of Geotechnical Engineering, Coulomb Ka table (theta = beta = 0).
        {"Coulomb active, phi 30, delta 20", coulombCoeff(true, phi30, deg(20), 0, 0), 0.2973, 5e-5},
        // Das, Coulomb Kp table.
        {"Coulomb passive, phi 30, delta 15", coulombCoeff(false, phi30, deg(15), 0, 0), 4.977, 5e-4},
        // Das, Rankine Ka for an inclined backfill, alpha = 10°.
        {"Rankine active, phi 30, beta 10", rankineCoeff(true, phi30, deg(10)), 0.3495, 5e-5},
        // EN 1998-5 Annex E (E.2), vertical wall, level ground, kv = 0.
        {"Mononobe-Okabe, phi 30, delta 15, kh 0.2", mononobeOkabeCoeff(true, phi30, deg(15), 0, 0, 0.2, 0),
         0.452, 5e-4},
        {"Mononobe-Okabe, phi 30, delta 15, kh 0.1", mononobeOkabeCoeff(true, phi30, deg(15), 0, 0, 0.1, 0),
         0.368, 5e-4},
        // Coulomb's trial wedge, maximised numerically, under its weight W·(1 - kv) and the
        // horizontal force kh·W, thrust divided by (1 - kv): the seismic angle that goes with the
        // weight factor (1 - kv) is atan(kh / (1 - kv)) (trial_wedge.py beside this file).
        {"Mononobe-Okabe, phi 30, delta 15, kh 0.2, kv 0.1",
         mononobeOkabeCoeff(true, phi30, deg(15), 0, 0, 0.2, 0.1), 0.47389, 5e-5},
        // The same trial wedge on ground sloping at beta (Coulomb's plane-wedge solution).
        {"Coulomb active, phi 30, delta 20, beta 10", coulombCoeff(true, phi30, deg(20), 0, deg(10)), 0.34002,
         5e-5},
        {"Coulomb passive, phi 30, delta 15, beta 10", coulombCoeff(false, phi30, deg(15), 0, deg(10)),
         8.1447, 5e-4},
        {"Mononobe-Okabe, phi 30, delta 15, beta 10, kh 0.2",
         mononobeOkabeCoeff(true, phi30, deg(15), 0, deg(10), 0.2, 0), 0.56189, 5e-5},
        {"Mononobe-Okabe, phi 30, delta 15, beta 5, kh 0.15, kv -0.1",
         mononobeOkabeCoeff(true, phi30, deg(15), 0, deg(5), 0.15, -0.1), 0.42955, 5e-5},
        // Jaky (1944) with Mayne & Kulhawy (1982): (1 - sin phi)·sqrt(OCR).
        {"at rest, phi 30, OCR 1", steadyCoeff(phi30, 1.0, 0.3, 0, 0), 0.5, 1e-12},
        {"at rest, phi 30, OCR 4", steadyCoeff(phi30, 4.0, 0.3, 0, 0), 1.0, 1e-12},
        {"at rest, phi 30, beta 30 (factor 1 + sin beta)", steadyCoeff(phi30, 1.0, 0.3, 0, deg(30)), 0.75,
         1e-12},
        // A soil without friction: elastic at-rest ratio nu/(1 - nu); 1 for the limit states.
        {"at rest, phi 0, nu 0.3", steadyCoeff(0, 1.0, 0.3, 0, 0), 0.3 / 0.7, 1e-12},
        {"Rankine, phi 0", rankineCoeff(true, 0, 0), 1.0, 0},
        {"Rankine passive, phi 5e-7", rankineCoeff(false, 5e-7, 0), 1.0, 0},
        {"Coulomb, phi 0", coulombCoeff(true, 0, deg(10), 0, 0), 1.0, 0},
        {"Coulomb passive, phi 0", coulombCoeff(false, 0, deg(10), 0, 0), 1.0, 0},
        {"Mononobe-Okabe, phi 0", mononobeOkabeCoeff(true, 0, 0, 0, 0, 0.2, 0.1), 1.0, 0},
    };
    for (const CoeffCase& c : cases)
        EXPECT_NEAR(c.value, c.expected, c.tol) << c.source;
}

// Mononobe-Okabe reduces to Coulomb without seismic action, on both sides and on sloping
// ground and an inclined wall back.
TEST(EarthPressCoeff, MononobeOkabeWithoutSeismicIsCoulomb) {
    const double geometries[][4] = {
        // phi, delta, theta, beta
        {deg(30), deg(20), 0, 0},
        {deg(35), deg(15), deg(5), deg(10)},
        {deg(25), 0, deg(-5), deg(5)},
        {deg(20), deg(10), 0, deg(25)}, // ground steeper than phi: the active root is dropped
    };
    for (const auto& g : geometries) {
        for (bool active : {true, false}) {
            EXPECT_NEAR(mononobeOkabeCoeff(active, g[0], g[1], g[2], g[3], 0, 0),
                        coulombCoeff(active, g[0], g[1], g[2], g[3]), 1e-12)
                << active << " " << g[0] << " " << g[1];
        }
    }
}

// Arango's rotation (Arango 1969; Kramer, Geotechnical Earthquake Engineering, 11.6): the
// pseudo-static active thrust is the Coulomb one of the geometry turned by the seismic angle,
// K_AE = cos²(theta + psi) / (cos psi · cos² theta) · K_A(phi, delta, theta + psi, beta + psi),
// with tan psi = kh / (1 - kv), the angle whose weight factor is (1 - kv).
TEST(EarthPressCoeff, MononobeOkabeIsCoulombTurnedBySeismicAngle) {
    const double cases[][6] = {
        // phi, delta, theta, beta, kh, kv
        {deg(30), deg(15), 0, 0, 0.2, 0.1},
        {deg(35), deg(20), deg(5), deg(5), 0.15, -0.075},
        {deg(32), 0, 0, deg(8), 0.1, 0.05},
    };
    for (const auto& c : cases) {
        const double psi = std::atan(c[4] / (1.0 - c[5]));
        EXPECT_DOUBLE_EQ(seismicAngle(c[4], c[5]), psi);
        const double turned = std::pow(std::cos(c[2] + psi), 2) /
                              (std::cos(psi) * std::pow(std::cos(c[2]), 2)) *
                              coulombCoeff(true, c[0], c[1], c[2] + psi, c[3] + psi);
        EXPECT_NEAR(mononobeOkabeCoeff(true, c[0], c[1], c[2], c[3], c[4], c[5]), turned, 1e-12);
    }
    // A vertical coefficient of 0 leaves psi = atan(kh).
    EXPECT_DOUBLE_EQ(seismicAngle(0.2, 0), std::atan(0.2));
}

TEST(EarthPressCoeff, GroundSteeperThanFrictionHasNoRankineValue) {
    EXPECT_TRUE(std::isnan(rankineCoeff(true, deg(20), deg(25))));
}

} // namespace
