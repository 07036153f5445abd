#include "engine/wall/analysis/xSubgradeReactionModulus.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

xSoilLayer layer(double depth, double thickness, double step, double gamma, double c, bool underWater = false,
                 double gammaSat = 0) {
    xSoilLayer l;
    l.setDepth(depth);
    l.setThickness(thickness);
    l.setStepSize(step);
    l.setUnderWater(underWater);
    l.soil.setUnitWeight(gamma);
    l.soil.setSaturatedUnitWeight(gammaSat);
    l.soil.setCohesion(c);
    l.discretize();
    return l;
}

const std::vector<GeoCombFactor> kUnitFactors(6);

// Undrained layers below the excavation at 5000 down to the toe at 12000, the lower one under
// water. Without friction q_ult = (pi + 2) c + sigma'_v (Prandtl) and the passive pressure is
// sigma'_v + 2c (K = 1, Bell's cohesion term 2c·sqrt(K)), so ks = q_ult / DispLim times the
// interval coefficient and dyPass = (sigma'_v + 2c) / ks; sigma'_v starts at 0 at the excavation level and
// grows with the unit weight, the submerged one below the water.
TEST(SubgradeReaction, SpringLawsOfTheEmbeddedLayers) {
    const double c = 0.05, g1 = 2e-5, gSat = 2.1e-5, dispLim = 25.4;
    const std::vector<xSoilLayer> layers = {
        layer(0, 5000, 500, 1.9e-5, 0.02),             // retained only: no springs
        layer(5000, 3000, 500, g1, c),                 // 5000 ... 8000
        layer(8000, 4000, 500, 1.8e-5, c, true, gSat), // 8000 ... 12000
        layer(12000, 8000, 500, g1, c),                // below the toe
    };
    const std::vector<xSpringInterval> intervals = {
        {0.0, 0.5, xSpringInterval::QLIM_ULTIMATE, 1.0},
        {0.5, 1.0, xSpringInterval::QLIM_PASSIVE, 2.0},
    };
    xSubgradeReactionModulus s;
    ASSERT_EQ(s.compute_SkSpring(10, FORMUL_COULOMB, 0.0, intervals, GEO_FACTOR_RESISTANCE, kUnitFactors,
                                 layers, 5000, 12000, 1000, dispLim),
              DASTEL_OK);
    ASSERT_EQ(s.moduli.size(), 15u); // 5000 to 12000 every 500
    EXPECT_EQ(s.moduli.begin()->first, 10);
    EXPECT_EQ(s.moduli.rbegin()->first, 24);
    for (const auto& [node, m] : s.moduli) {
        const double p = 5000 + 500.0 * (node - 10);
        const double sigma = p <= 8000 ? g1 * (p - 5000) : g1 * 3000 + (gSat - 1e-5) * (p - 8000);
        const double coefficient = (p - 5000) / 7000 <= 0.5 ? 1.0 : 2.0;
        const double ks = ((std::numbers::pi + 2) * c + sigma) / dispLim * coefficient;
        EXPECT_EQ(m.node, node);
        EXPECT_DOUBLE_EQ(m.position, p);
        EXPECT_EQ(m.rule,
                  coefficient == 1.0 ? xSpringInterval::QLIM_ULTIMATE : xSpringInterval::QLIM_PASSIVE);
        EXPECT_EQ(m.dyUlt, dispLim);
        EXPECT_NEAR(m.ks, ks, 1e-15) << p;
        EXPECT_NEAR(m.dyPass, (sigma + 2 * c) / ks, 1e-9) << p;
    }
}

TEST(SubgradeReaction, PartialFactorsAndLayerRange) {
    const std::vector<xSoilLayer> layers = {layer(0, 5000, 1000, 0, 0.05), layer(5000, 5000, 1000, 0, 0.05)};
    const std::vector<xSpringInterval> all = {xSpringInterval()};

    // The resistance factor of the undrained cohesion (position 3) divides c.
    std::vector<GeoCombFactor> factors(6);
    factors[3] = GeoCombFactor(1.0, 1.4);
    xSubgradeReactionModulus s;
    ASSERT_EQ(s.compute_SkSpring(5, FORMUL_AT_REST, 0.0, all, GEO_FACTOR_RESISTANCE, factors, layers, 5000,
                                 10000, 1000, 25.4),
              DASTEL_OK);
    ASSERT_EQ(s.moduli.size(), 6u); // the soil ends at the toe: its last layer has springs too
    EXPECT_DOUBLE_EQ(s.moduli.at(5).ks, (std::numbers::pi + 2) * 0.05 / 1.4 / 25.4);

    // Excavation at the toe: no spring.
    xSubgradeReactionModulus none;
    ASSERT_EQ(none.compute_SkSpring(5, FORMUL_AT_REST, 0.0, all, GEO_FACTOR_RESISTANCE, factors, layers,
                                    10000, 10000, 1000, 25.4),
              DASTEL_OK);
    EXPECT_TRUE(none.moduli.empty());

    // A node outside every interval.
    const std::vector<xSpringInterval> upperHalf = {{0.0, 0.5, xSpringInterval::QLIM_ULTIMATE, 1.0}};
    EXPECT_EQ(s.compute_SkSpring(5, FORMUL_AT_REST, 0.0, upperHalf, GEO_FACTOR_RESISTANCE, factors, layers,
                                 5000, 10000, 1000, 25.4),
              DASTEL_ERR_ULTIMATE_PRESSURE_SETTINGS);
}

} // namespace
