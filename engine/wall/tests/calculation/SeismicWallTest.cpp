// Seismic combinations through the whole analysis: a seismic angle beyond the friction angle
// leaves the soil in front without passive resistance (never a spring limit that is not a
// number), a spring limit that is not a number is refused before the solve, and below the
// water table the retained soil pushes with the submerged soil's seismic angle and, when highly
// pervious, with the hydrodynamic pressure of its free water (EN 1998-5, Annex E).

#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/analysis/xSubgradeReactionModulus.h"
#include "engine/wall/driver/xSolver.h"
#include "engine/wall/tests/WallTestFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

// The cantilever of walltest::sandWall (H 4 m of dry sand, phi 30°, delta 0) as one seismic
// combination "S" with the coefficients (kh, kv) and the Mononobe-Okabe formulation.
xSolver seismicCantilever(double length, double kh, double kv = 0.0) {
    xSolver solver = walltest::sandWall(length);
    solver.data.calcSettings.setEpFormuls(true, FORMUL_MONONOBE_OKABE);
    xLoadComb& comb = solver.data.loadCombs[0];
    comb.setCombName("S");
    comb.setCombType(COMB_SEISMIC);
    comb.seismicAction.k = {kh, kv};
    return solver;
}

void addAnchor(xSolver& solver, double depth) {
    xAnchor anchor;
    anchor.setIdObj(71);
    anchor.headDepth = depth;
    anchor.setFreeLength(8000);
    anchor.setcableDiam(40);
    anchor.setNumber(walltest::wallOf(solver).getNumPiles());
    anchor.material.setElasticityModulus(200000);
    solver.data.anchors = {anchor};
}

// A cantilever 10 m long, excavated 4 m in dry sand (phi 30°): at kh 0.58 and 0.8 the seismic
// angle (30.1° and 38.7°) is beyond phi, the ground in front has no passive wedge, every spring's
// limit is 0 (finite: the rule "Passiva" of the wall takes it) and the wall cannot stand: the
// combination ends with the no-equilibrium error and no result, as at kh 0.5 (psi 26.6°, below
// phi: its passive limit is finite and positive, but the retained soil's thrust is too large).
// The same wall held by an anchor 1 m below the head has nothing in front to balance the moment
// about the anchor either. Never a run that reports success on limits that are not numbers.
TEST(SeismicWall, NoPassiveResistanceBeyondTheFrictionAngle) {
    for (double kh : {0.5, 0.58, 0.8}) {
        for (bool anchored : {false, true}) {
            SCOPED_TRACE(std::to_string(kh) + (anchored ? " anchored" : " cantilever"));
            xSolver solver = seismicCantilever(10000, kh);
            if (anchored)
                addAnchor(solver, 1000);
            xSheetpilingRes results;
            std::vector<xParaError> messages;
            EXPECT_EQ(solver.solveCombinations(results, messages), PARAERR_ERROR);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].getID(), DASTEL_ERR_NONLINEAR_NOT_CONVERGED);
            EXPECT_EQ(messages[0].getText(),
                      "Combinazione 'S': equilibrio impossibile, la resistenza del terreno "
                      "non basta: aumentare l'infissione o i vincoli");
            EXPECT_TRUE(results.combinations.empty());

            // The springs of the combination, as the run builds them.
            xSubgradeReactionModulus springs;
            ASSERT_EQ(springs.compute_SkSpring(solver.model.femData.getJtsoil(), FORMUL_MONONOBE_OKABE, 0.0,
                                               solver.data.springIntervals, GEO_FACTOR_RESISTANCE,
                                               solver.data.loadCombs[0].geoFactors, solver.model.layers,
                                               walltest::wallH, 10000, walltest::wallSpacing,
                                               solver.data.calcSettings.getDispLim(), {kh, 0.0}),
                      DASTEL_OK);
            ASSERT_GT(springs.moduli.size(), 50u);
            EXPECT_EQ(dastel::checkFiniteSpringLimits(springs.moduli), DASTEL_OK);
            for (const auto& [node, m] : springs.moduli) {
                ASSERT_TRUE(std::isfinite(dastel::getDyLim(m)));
                if (std::atan(kh) >= walltest::sandPhi) {
                    EXPECT_EQ(dastel::getDyLim(m), 0.0) << "node at " << m.position;
                } else if (m.position > walltest::wallH) {
                    EXPECT_GT(dastel::getDyLim(m), 0.0) << "node at " << m.position;
                }
            }
        }
    }
    // At kh 0.2 (psi 11.3°) the cantilever stands.
    xSolver solver = seismicCantilever(10000, 0.2);
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
}

// A soil whose wall friction is not a number gives passive limits that are not numbers: the run
// refuses the combination with the error of its own, naming the depth of the first spring (the
// excavation level), instead of taking the ultimate pressure in their place.
TEST(SeismicWall, ASpringLimitThatIsNotANumberIsAnErrorOfItsOwn) {
    xSolver solver = walltest::sandWall(10000);
    solver.data.soilLayers[0].soil.setInterfaceFriction(std::nan(""));
    solver.data.springIntervals = {
        xSpringInterval(0.0, 1.0, xSpringInterval::QLIM_MIN_PASSIVE_ULTIMATE, 1.0)};
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solveCombinations(results, messages), PARAERR_ERROR);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getID(), DASTEL_ERR_SPRING_LIMIT_NOT_FINITE);
    EXPECT_EQ(messages[0].getText(),
              "Combinazione 'A': limite di una molla del terreno non numerico: nessun "
              "risultato, controllare i parametri del terreno e i coefficienti sismici "
              "(profondita' 4.00 m)");
    EXPECT_TRUE(results.combinations.empty());
}

// The cantilever of 16 m held by an anchor 1 m below its head, with the water 2 m below the head behind it
// and at the excavation level in front, saturated sand 20 kN/m³, kh 0.2: below the water the retained soil's
// coefficient is that of EN 1998-5 E.6, tan psi = gammaSat / (gammaSat - gammaW) · kh = 0.4
// (psi 21.8°), not the dry 11.3°: Mononobe-Okabe (delta 0) K = 0.6967 against 0.4733. At the
// toe sigma' = 18·2 + 10·14 = 176 kPa, so p = 122.6 kPa against 83.3 kPa with the dry angle.
// A highly pervious sand (k 1e-3 m/s) takes gammaDry (18) instead of gammaSat in E.6 (tan psi
// 0.36) and its free water adds 7/12 · kh · gammaW · H'² = 7/12 · 0.2 · 10 · 14² = 228.7 kN/m
// (H' 14 m, from the water level behind to the toe) at 0.6·H' below the water level, 10.4 m
// below the head. The static net water is gammaW·2²/2 at 3.33 m plus gammaW·2·12 at 10 m.
TEST(SeismicWall, BelowTheWaterTheSubmergedSeismicAngleAndTheFreeWater) {
    const double gammaW = 1e-5, gammaSat = 2e-5, L = 16000, w = 2000, wFront = walltest::wallH,
                 s = walltest::wallSpacing;
    auto K = [](double tanPsi) {
        // Mononobe-Okabe with delta 0 on level ground: cos²(phi - psi) / (cos² psi (1 + sqrt(sin phi
        // sin(phi - psi)) / cos psi)²).
        const double psi = std::atan(tanPsi), phi = walltest::sandPhi;
        const double root = std::sqrt(std::sin(phi) * std::sin(phi - psi) / std::cos(psi));
        return std::pow(std::cos(phi - psi), 2) / (std::pow(std::cos(psi), 2) * std::pow(1 + root, 2));
    };
    struct Case {
        const char* name;
        double kPerm, tanPsi;
        bool freeWater;
    };
    const Case cases[] = {{"impervious", 0.0, gammaSat / (gammaSat - gammaW) * 0.2, false},
                          {"highly pervious", 1e-3, walltest::sandGamma / (gammaSat - gammaW) * 0.2, true}};
    EXPECT_NEAR(K(0.4), 0.6967, 1e-4) << "the hand value quoted";
    EXPECT_NEAR(K(0.2), 0.4733, 1e-4) << "the hand value quoted";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double waterLoad[2] = {0.0, 0.0};
        for (bool seismic : {false, true}) {
            xSolver solver = seismicCantilever(L, seismic ? 0.2 : 0.0);
            if (!seismic)
                solver.data.loadCombs[0].setCombType(COMB_NON_SEISMIC_SLU);
            xSoilProps& sand = solver.data.soilLayers[0].soil;
            sand.setSaturatedUnitWeight(gammaSat);
            sand.setKPerm(c.kPerm);
            solver.data.waterTable.setIsDefined(true);
            solver.data.waterTable.setLivelloMonte(-w);
            solver.data.waterTable.setLivelloValle(-wFront);
            solver.data.loadCombs[0].actions[2].set("Spinta idrostatica", true, 1.0, 1.0);
            solver.options.maxIterations = 5000;
            addAnchor(solver, 1000);
            xSheetpilingRes results;
            std::vector<xParaError> messages;
            ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
                << (messages.empty() ? "" : messages[0].getText());
            const xCombResults& r = results.combinations[0];
            double R = 0.0, M = 0.0;
            for (const xLayerPress& d : r.hydroPress.layerPress) {
                R += -d.getResultantX();
                M += -d.getResultantX() * (-d.startPoint.y + d.getResultantPos());
            }
            waterLoad[seismic] = R;
            if (!seismic)
                continue;
            // The active pressure at the toe, in the last diagram.
            const xLayerPress& toe = r.earthPress.layerPress.back();
            const double sigma = walltest::sandGamma * w + (gammaSat - gammaW) * (L - w);
            EXPECT_NEAR(toe.points.back().y / s, K(c.tanPsi) * sigma, 1e-6 * K(c.tanPsi) * sigma);
            // The net static water: a triangle from w to wFront, then gammaW (wFront - w) to the toe.
            const double dw = wFront - w;
            const double triangle = gammaW * dw * dw / 2 * s, band = gammaW * dw * (L - wFront) * s;
            const double statics = triangle + band;
            const double dynamic = c.freeWater ? 7.0 / 12.0 * 0.2 * gammaW * (L - w) * (L - w) * s : 0.0;
            EXPECT_NEAR(waterLoad[0], statics, 1e-9 * statics);
            EXPECT_NEAR(R, statics + dynamic, 1e-9 * statics);
            // Each part at its own depth: 2/3 of the triangle, the middle of the band, 0.6·H'
            // below the water for the free water.
            const double pos =
                (triangle * (w + 2.0 / 3 * dw) + band * (wFront + L) / 2 + dynamic * (w + 0.6 * (L - w))) /
                (statics + dynamic);
            EXPECT_NEAR(M / R, pos, 1e-3 * (L - w));
        }
    }
    EXPECT_NEAR(7.0 / 12.0 * 0.2 * gammaW * (L - w) * (L - w), 228.7, 0.05) << "the hand value quoted (kN/m)";
    EXPECT_NEAR(K(0.4) * (walltest::sandGamma * w + (gammaSat - gammaW) * (L - w)) * 1e3, 122.6, 0.05)
        << "the hand value quoted (kPa)";
}

} // namespace
