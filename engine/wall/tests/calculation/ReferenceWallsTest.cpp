// Walls through the whole calculation (analysis and checks) against results worked out by
// hand from textbook methods: a wall on linear springs against the beam on elastic
// foundation, a cantilever in sand against Rankine's limit pressures, an anchored wall
// against the free-earth-support method.

#include "engine/wall/driver/xSolver.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/analysis/xFemSolver.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/model/xStream.h"
#include "engine/wall/tests/StreamTestSupport.h"
#include "engine/wall/tests/WallTestFixtures.h"
#include "engine/wall/tests/analysis/FemTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;

struct WallRun {
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    xParaErrorsType code = PARAERR_NONE;
};

WallRun solveAll(xSolver& solver) {
    WallRun r;
    r.code = solver.solve(r.results, r.uls, r.sls, r.messages);
    return r;
}

// The largest |y| of a diagram, and the abscissa where it lies.
double largest(const xDiagram& d, double* at = nullptr) {
    double m = 0.0;
    for (const diag_Point& p : d.points)
        if (std::fabs(p.y) > m) {
            m = std::fabs(p.y);
            if (at)
                *at = p.x;
        }
    return m;
}

// The value of a diagram at abscissa x (the first point there).
double valueAt(const xDiagram& d, double x) {
    for (const diag_Point& p : d.points)
        if (std::fabs(p.x - x) < 1e-6)
            return p.y;
    ADD_FAILURE() << "no point at " << x;
    return 0.0;
}

} // namespace

// Wall 3: a wall of 1000 × 600 panels (E 30000 N/mm², spacing s = 1000) in a weightless clay
// with φ = 0 and c = 0.05 N/mm², excavated D = 1 m, loaded by P at its head. Its earth
// pressures vanish (Ka = 1 with γ = 0: σa = -2c, cut to 0), so P alone loads it. The springs
// take the ultimate bearing pressure: for φ = 0 and no overburden q_lim = c (π + 2) at every
// depth, over the limit displacement 25.4 mm: one modulus ks = c (π + 2) / 25.4 all along the
// embedment, k = ks s per unit length. Their limit is the passive pressure of the clay, 2c
// (φ = 0: Kp = 1, no overburden), reached at 2c / ks = 25.4 · 2 / (π + 2) = 9.88 mm; the
// displacements below the excavation stay under it, so the springs stay linear.
//  - Rigid wall (E × 1000, embedment d = 3 m, λd ≈ 0.14): y = y0 + θz below the excavation,
//    with the force and the moment about the excavation level in equilibrium,
//    k (y0 d + θ d²/2) = P and k (y0 d²/2 + θ d³/3) = -P D, so
//    θ = -12 P (D + d/2) / (k d³), y0 = P (4 + 6 D/d) / (k d); the head moves y0 - θ D, and
//    the moment below the excavation is M(z) = P (D + z) - k (y0 z²/2 + θ z³/6).
//  - Long wall (d = 25 m, λd ≈ 6.5): the embedment is Hetényi's semi-infinite beam (Beams on
//    Elastic Foundation, 1946) under the shear P and the moment P D at its end, λ = (k/4EI)^¼:
//    y0 = 2 P λ (1 + λD) / k, rotation θ0 = 2 P λ² (1 + 2λD) / k, and
//    |M(z)| = (P/λ) e^(-λz) [(1 + λD) sin λz + λD cos λz]; the head moves
//    y0 + θ0 D + P D³ / 3EI.
// Tolerance 1 %: the springs are lumped at nodes 100 mm apart (λ⁻¹ ≈ 3.8 m) and the first
// spring below the excavation is taken at 0.9 of its share, 5 mm of spring in 3 m.
TEST(ReferenceWalls, WallOnLinearSpringsMatchesTheBeamOnElasticFoundation) {
    const double c = 0.05, dispLim = 25.4, s = 1000, D = 1000, E = 30000, J = 1000.0 * 600 * 600 * 600 / 12;
    const double k = c * (pi + 2) / dispLim * s;
    struct Case {
        const char* what;
        double E, d, P;
    };
    const Case cases[] = {{"rigid wall", 1000 * E, 3000, 20000}, {"long wall", E, 25000, 100000}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        const double L = D + t.d, EI = t.E * J, P = t.P;
        xSolver solver = walltest::sandWall(L);
        xPile_Sheetpiling& wall = walltest::wallOf(solver);
        wall.setDepth(D);
        wall.material.setElasticityModulus(t.E);
        wall.checkSettings.reinfSettings = walltest::rcSettings();
        xSheetpilingData& data = solver.data;
        xBoundSoilLayer& clay = data.soilLayers[0];
        clay.soil.setUnitWeight(0.0);
        clay.soil.set_InternalFriction(0.0);
        clay.soil.setCohesion(c);
        data.springIntervals = {xSpringInterval(0.0, 1.0, xSpringInterval::QLIM_ULTIMATE, 1.0)};
        data.calcSettings.setDispLim(dispLim);
        xLoadCond cond;
        osg::ref_ptr<xConcenterdLoad> force = new xConcenterdLoad;
        force->setPosition(0);
        force->force = {0.0, -P};
        cond.wallLoads.push_back(force);
        data.loadConds = {cond};
        xLoadComb& comb = data.loadCombs[0];
        xAction a;
        a.set("Forza in testa", true, 1.0, 1.0);
        comb.actions.push_back(a);
        comb.actions[0].set("Permanente strutturali", true, 1.0, 1.0);
        xLoadComb::initChecks(comb.checks);
        comb.checks[CHECK_WALL_STRUCTURAL] = true;

        WallRun r = solveAll(solver);
        ASSERT_EQ(r.code, PARAERR_NONE) << (r.messages.empty() ? "" : r.messages[0].getText());
        ASSERT_EQ(r.results.combinations.size(), 1u);
        const xFemResults& f = r.results.combinations[0].femResults;

        double yD = 0.0, yHead = 0.0, mMax = 0.0;
        if (t.E > E) {
            const double theta = -12 * P * (D + t.d / 2) / (k * t.d * t.d * t.d);
            const double y0 = P * (4 + 6 * D / t.d) / (k * t.d);
            yD = y0;
            yHead = y0 - theta * D + P * D * D * D / (3 * EI);
            for (double z = 0; z <= t.d; z += 1)
                mMax = std::max(mMax, std::fabs(P * (D + z) - k * (y0 * z * z / 2 + theta * z * z * z / 6)));
        } else {
            const double lambda = std::pow(k / (4 * EI), 0.25);
            ASSERT_GT(lambda * t.d, 2 * pi);
            yD = 2 * P * lambda * (1 + lambda * D) / k;
            const double theta0 = 2 * P * lambda * lambda * (1 + 2 * lambda * D) / k;
            yHead = yD + theta0 * D + P * D * D * D / (3 * EI);
            for (double z = 0; z <= t.d; z += 1)
                mMax = std::max(mMax, P / lambda * std::exp(-lambda * z) *
                                          ((1 + lambda * D) * std::sin(lambda * z) +
                                           lambda * D * std::cos(lambda * z)));
        }
        ASSERT_LT(yD, 2 * c / (k / s)) << "the springs must stay linear";
        EXPECT_NEAR(std::fabs(valueAt(f.transDisp, D)), yD, 0.01 * yD);
        EXPECT_NEAR(std::fabs(valueAt(f.transDisp, 0)), yHead, 0.01 * yHead);
        EXPECT_NEAR(largest(f.moment), mMax, 0.01 * mMax);
        // Statics above the excavation: the moment there is P D.
        EXPECT_NEAR(std::fabs(valueAt(f.moment, D)), P * D, 1e-6 * P * D);
        // The springs carry P.
        double springs = 0.0;
        for (const auto& [n, fs] : f.springForces)
            springs += fs[1];
        EXPECT_NEAR(std::fabs(springs), P, 1e-6 * P);
        // The checks ran on the results: the design carries the forces it was designed for.
        EXPECT_EQ(r.uls.structural.combStress.size(), 1u);
        EXPECT_GE(r.uls.structural.bendShearRes.computeSfMin(), 1.0 - 1e-9);
    }
}

namespace {

// Rankine's pressures by hand on a wall in sand over a water table, with the full diagrams: the
// retained soil's active pressure from the head down to the toe and the net water pressure
// behind, the passive pressure in front below the excavation (the soil in front is the
// springs' reaction, which its passive pressure limits), each effective stress at its own
// side's depth: below the excavation the net pressure at the limit is Blum's,
// Ka σ'v(z) - Kp σ'v(z - H). Unit weight γ above the water, γsat - γw below it, water pressure
// γw × depth below its level. Depths from the wall head (mm), pressures per unit width
// (N/mm²). reference_walls.py beside this file gives the same values by numerical integration.
struct HandWall {
    double gamma, gammaSat, gammaW = 1e-5, Ka, Kp;
    double H;                  // excavation depth
    double waterUp, waterDown; // depths of the water level behind and in front of the wall

    double effective(double z, double top, double water) const {
        if (z <= top)
            return 0.0;
        const double dry = std::min(z, std::max(water, top)) - top;
        const double wet = std::max(0.0, z - std::max(water, top));
        return gamma * dry + (gammaSat - gammaW) * wet;
    }
    double water(double z, double level) const { return std::max(0.0, z - level) * gammaW; }
    // Behind: the active pressure and the net water pressure (the water behind less the water
    // in front, each from its own level), both down to the toe; in front, below the
    // excavation: the passive pressure divided by F.
    double behind(double z) const {
        return Ka * effective(z, 0.0, waterUp) + water(z, waterUp) - water(z, waterDown);
    }
    double front(double z, double F) const { return z <= H ? 0.0 : Kp / F * effective(z, H, waterDown); }
    // Resultants down to L and their moments about depth a (midpoint rule on 1 mm steps).
    void resultants(double L, double a, double F, double& Pa, double& Ma, double& Pp, double& Mp) const {
        Pa = Ma = Pp = Mp = 0.0;
        for (double z = 0.5; z < L; z += 1.0) {
            Pa += behind(z);
            Ma += behind(z) * (z - a);
            Pp += front(z, F);
            Mp += front(z, F) * (z - a);
        }
    }
    // Free earth support with the anchor at depth a: the wall of length L turns about the
    // anchor, so the moments of the pressures about it balance; F, the share of the passive
    // pressure that this needs, by bisection; the anchor carries the rest of the thrust.
    double anchorForce(double L, double a, double& F) const {
        double lo = 0.2, hi = 20.0;
        for (int i = 0; i < 60; ++i) {
            F = (lo + hi) / 2;
            double Pa, Ma, Pp, Mp;
            resultants(L, a, F, Pa, Ma, Pp, Mp);
            (Mp > Ma ? lo : hi) = F;
        }
        double Pa, Ma, Pp, Mp;
        resultants(L, a, F, Pa, Ma, Pp, Mp);
        return Pa - Pp;
    }
};

} // namespace

// Wall 2: the sand wall (φ 30°, γ 18 kN/m³, saturated 20 kN/m³) excavated 5 m, one row of
// horizontal anchors 1 m below the head (one per pile): dry, or over a dewatered excavation
// (the water in front at the excavation level, behind the wall 4.95 m or 2 m deep). The
// free-earth-support method (Rankine, Ka = 1/3, Kp = 3; see HandWall) with the full diagrams:
// the active pressure behind down to the toe, the net water pressure γw (z - wUp) - γw (z - 5 m)
// (0.5 kPa, or 30 kPa, below the excavation down to the toe), the passive pressure in front:
// the least embedment d0 balances the moments about the anchor with the whole passive
// pressure; the wall is given 1.2 d0 (to 100 mm), which needs the share 1/F of it, and the
// anchor carries the thrust less that share. By hand (reference_walls.py):
//   dry:                      d0 = 1.902 m, d = 2.3 m, F = 1.279, T = 48.15 kN/m;
//   water at 4.95 m behind:   d0 = 2.868 m, d = 3.4 m, F = 1.229, T = 56.41 kN/m;
//   water at 2 m behind:      d0 = 4.214 m, d = 5.1 m, F = 1.238, T = 101.4 kN/m.
// The springs mobilise the passive pressure unevenly (fully near the excavation, less towards
// the toe, where free earth support spreads 1/F of it evenly) and the wall bends, so the
// analysis is near the hand value, not equal: the tolerance beside each case.
TEST(ReferenceWalls, AnchoredWallCarriesTheFreeEarthSupportForce) {
    const double H = 5000, a = 1000, s = walltest::wallSpacing;
    struct Case {
        const char* what;
        bool water;
        double waterUp, tolerance;
        double d, T; // the hand embedment (mm) and anchor force (N per pile) quoted above
    };
    const Case cases[] = {{"dry", false, 1e12, 0.05, 2300, 48154},
                          {"water just above the excavation", true, 4950, 0.05, 3400, 56414},
                          {"water 2 m below the head", true, 2000, 0.10, 5100, 101435}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HandWall hand{walltest::sandGamma, 2e-5, 1e-5, 1.0 / 3, 3.0, H, c.waterUp, c.water ? H : 1e12};
        // The embedment at which the passive pressure is just enough (F = 1), and the wall 20 %
        // longer in its embedment.
        double lo = 100, hi = 40000;
        for (int i = 0; i < 50; ++i) {
            const double d = (lo + hi) / 2;
            double F;
            hand.anchorForce(H + d, a, F);
            (F < 1 ? lo : hi) = d;
        }
        const double d = std::round(1.2 * hi / 100) * 100, L = H + d;
        double F = 0;
        const double T = hand.anchorForce(L, a, F) * s;
        ASSERT_GT(F, 1.05);
        EXPECT_EQ(d, c.d);
        EXPECT_NEAR(T, c.T, 1e-3 * c.T) << "the hand value quoted";

        xSolver solver = walltest::sandWall(L);
        xPile_Sheetpiling& wall = walltest::wallOf(solver);
        wall.setDepth(H);
        wall.checkSettings.reinfSettings = walltest::rcSettings();
        wall.checkSettings.setHeadDispLim(1e6);
        wall.checkSettings.setJtsDispLim(1e6);
        xSheetpilingData& data = solver.data;
        data.soilLayers[0].soil.setSaturatedUnitWeight(2e-5);
        data.waterTable.setIsDefined(c.water);
        data.waterTable.setLivelloMonte(-c.waterUp);
        data.waterTable.setLivelloValle(-H);
        xAnchor anchor;
        anchor.setIdObj(71);
        anchor.headDepth = a;
        anchor.setFreeLength(8000);
        anchor.setcableDiam(40);
        anchor.setNumber(wall.getNumPiles());
        anchor.material.setElasticityModulus(200000);
        data.anchors = {anchor};
        xLoadComb& comb = data.loadCombs[0];
        comb.actions[0].set("Permanente strutturali", true, 1.0, 1.0);
        comb.actions[2].set("Spinta idrostatica", true, 1.0, 1.0);
        xLoadComb::initChecks(comb.checks);
        for (pCheckTypes t : {CHECK_WALL_STRUCTURAL, CHECK_PIPING, CHECK_UPLIFT, CHECK_DISPLACEMENTS})
            comb.checks[t] = true;

        WallRun r = solveAll(solver);
        ASSERT_EQ(r.code, PARAERR_NONE) << (r.messages.empty() ? "" : r.messages[0].getText());
        const xFemResults& f = r.results.combinations[0].femResults;
        ASSERT_EQ(f.anchors.size(), 1u);
        ASSERT_FALSE(f.anchors[0].N.points.empty());
        const double force = std::fabs(f.anchors[0].N.points[0].y);
        EXPECT_NEAR(force, T, c.tolerance * T) << "free earth support: F = " << F << ", d = " << d;
        // The water flows under the wall: one record of each hydraulic check, whose head loss
        // is at most the difference between the levels.
        if (!c.water)
            continue;
        ASSERT_EQ(r.uls.hydraulic.pipingChecks.size(), 1u);
        ASSERT_EQ(r.uls.hydraulic.upliftChecks.size(), 1u);
        EXPECT_GT(r.uls.hydraulic.pipingChecks[0].headLoss, 0.0);
        EXPECT_LE(r.uls.hydraulic.pipingChecks[0].headLoss, H - c.waterUp + 1e-9);
    }
}

// Wall 1: a cantilever of Ø600 piles at 800 mm (Rck 30, B450C) retaining H = 4 m of dry sand
// (φ 30°, γ 18 kN/m³), Rankine pressures, with every check group switched on: the wall, the
// global stability over a centre grid, the pile bearing capacity, the rigid-body motion, the
// capping beam, the hydraulic checks (no water: no records) and the displacements. Two
// combinations: A with unit factors, B with the soil's weight factored 1.3.
//  - The retained soil pushes with Rankine's active pressure Ka γ z (Ka = 1/3, times the
//    factor of the soil's weight) from the head down to the toe L: the thrust Ka γ L² s / 2
//    at L/3 above the toe. Above the excavation the wall carries Ka γ H² s / 2 at H/3 above
//    the excavation level: the shear and the moment there follow by statics.
//  - Every combination is in equilibrium: the springs below the excavation carry the whole
//    thrust, in force and in moment about the toe.
//  - Blum's simplified method with the full net pressure Ka γ z - Kp γ (z - H) (Kp = 3, the
//    passive pressure in front takes no factor of the soil's weight): the least embedment d0
//    balances the moments about the theoretical toe, Ka (H + d0)³ = Kp d0³, so
//    d0 = H / ((Kp/Ka)^(1/3) - 1): 3.703 m for A, 4.416 m for B; the wall is given 1.2 d0 of
//    the larger, 5.3 m. The largest moment lies where the net pressure's shear vanishes,
//    Ka (H + x)² = Kp x², x = H √Ka / (√Kp - √Ka) (2.000 m for A, 2.452 m for B), and is
//    γ s (Ka (H + x)³ - Kp x³) / 6: 144.0 kN·m/m, 115.2 kN·m per pile for A; 216.5 kN·m/m,
//    173.2 kN·m per pile for B (reference_walls.py). It assumes the passive pressure fully
//    mobilised from the excavation down to x; springs short of their limit there would carry
//    less and raise the moment. The wall at 1.2 d0 moves enough to mobilise them down to x, so
//    the analysis gives Blum's value, within 0.2 % for the springs lumped at nodes 100 mm
//    apart.
TEST(ReferenceWalls, CantileverInSandWithEveryCheck) {
    const double H = walltest::wallH, gamma = walltest::sandGamma, s = 800, Ka = 1.0 / 3, Kp = 3;
    const double weightFactor[2] = {1.0, 1.3};
    const double d0 = H / (std::cbrt(Kp / (Ka * weightFactor[1])) - 1);
    const double L = H + std::round(1.2 * d0 / 100) * 100;
    ASSERT_EQ(L, 9300.0);

    xSolver solver = walltest::sandWall(L, 2);
    xPile_Sheetpiling& wall = walltest::wallOf(solver);
    wall.setSpacing(s);
    wall.material.setUnitWeight(2.5e-5);
    osg::ref_ptr<xCircSecProp> pile = new xCircSecProp;
    pile->setRadius(300);
    pile->computeProp();
    wall.section = pile;
    const osg::ref_ptr<xRectReinfSettings> rect = walltest::rcSettings();
    osg::ref_ptr<xCircularReinfSettings> reinf = new xCircularReinfSettings;
    reinf->materials = rect->materials;
    reinf->setCover(50.0);
    reinf->setBarDiam(20.0);
    reinf->setStep(1);
    reinf->percMinArmCls = 0.3;
    reinf->percMaxArmCls = 4.0;
    reinf->bracketSettings = rect->bracketSettings;
    xReinforcement_SettingsTrave& beam = reinf->traveSettings;
    beam.cover = 50.0;
    beam.barsStep = 1;
    beam.barDiameter = 20;
    beam.minPercent = 0.6;
    beam.maxPercent = 4.0;
    beam.stirrups = rect->bracketSettings;
    wall.checkSettings.reinfSettings = reinf;
    wall.setBtrave(800);
    wall.setHtrave(600);
    wall.checkSettings.setHeadDispLim(1e6);
    wall.checkSettings.setJtsDispLim(1e6);
    xBearCapacityPileSettings& bearing = wall.checkSettings.pileSettings;
    bearing.setTechnologyType(TECH_PILES_1);
    bearing.setCsi3(1.7);
    bearing.setCsi4(1.6);

    xSheetpilingData& data = solver.data;
    // The ground with its excavation step at the wall, for the failure circles.
    data.soilLayers[0].polygons = {
        {{-30000, -H}, {0, -H}, {0, 0}, {30000, 0}, {30000, -30000}, {-30000, -30000}, {-30000, -H}}};
    data.soilLayers[0].soil.setCohesion(0.0);
    xSlopeStabilitySettings& slope = data.calcSettings.slopeSettings;
    slope.setFormulation(1);
    slope.setWidthstripe(500);
    slope.setStepradius(1000);
    slope.centersGrid.origin = {-6000, 1000};
    slope.centersGrid.setStep(2000);
    slope.centersGrid.setXsteps(4);
    slope.centersGrid.setYsteps(4);
    slope.centersGrid.buildCentersGrid();
    for (xGridPoint& p : slope.centersGrid.points) {
        p.setMinRadius(p.centre(1) + L + 500);
        p.setMaxRadius(p.centre(1) + L + 6500);
    }
    for (int c = 0; c < 2; ++c) {
        xLoadComb& comb = data.loadCombs[static_cast<std::size_t>(c)];
        comb.actions[0].set("Permanente strutturali", true, 1.0, 1.0);
        comb.actions[1].set("Permanenti geotecniche", true, weightFactor[c], weightFactor[c]);
        xLoadComb::initChecks(comb.checks);
        for (pCheckTypes t : {CHECK_RIGID_BODY_MOTION, CHECK_PILE_BEARING, CHECK_GLOBAL_STABILITY,
                              CHECK_WALL_STRUCTURAL, CHECK_BEAM_STRUCTURAL, CHECK_PIPING, CHECK_UPLIFT,
                              CHECK_DISPLACEMENTS})
            comb.checks[t] = true;
        comb.ulsFactors[ULS_GLOBAL_STABILITY] = 1.1;
        comb.ulsFactors[ULS_PILE_BASE] = 1.35;
        comb.ulsFactors[ULS_PILE_SHAFT_COMPRESSION] = 1.15;
        comb.ulsFactors[ULS_PILE_SHAFT_TENSION] = 1.25;
    }

    WallRun r = solveAll(solver);
    ASSERT_EQ(r.code, PARAERR_NONE) << (r.messages.empty() ? "" : r.messages[0].getText());
    ASSERT_EQ(r.results.combinations.size(), 2u);
    const int k0 = solver.model.femData.getJtsoil();
    const std::size_t atExcavation = 2 * static_cast<std::size_t>(k0) - 1; // end of element k0 - 1
    for (int c = 0; c < 2; ++c) {
        SCOPED_TRACE(c);
        const xCombResults& cr = r.results.combinations[static_cast<std::size_t>(c)];
        const xFemResults& f = cr.femResults;
        const double Ka_f = Ka * weightFactor[c];
        const double Pa = Ka_f * gamma * H * H / 2 * s, PaL = Ka_f * gamma * L * L / 2 * s;
        double thrust = 0.0;
        for (const xLayerPress& p : cr.earthPress.layerPress)
            thrust += p.getResultantX();
        EXPECT_NEAR(std::fabs(thrust), PaL, 1e-9 * PaL);
        EXPECT_NEAR(std::fabs(f.shear.points[atExcavation].y), Pa, 1e-5 * Pa);
        EXPECT_NEAR(std::fabs(f.moment.points[atExcavation].y), Pa * H / 3, 1e-5 * Pa * H);
        double springs = 0.0, springMoment = 0.0;
        for (const auto& [n, fs] : f.springForces) {
            springs += fs[1];
            springMoment += fs[1] * (L + fs[0]); // fs[0] is the negated depth
        }
        EXPECT_NEAR(std::fabs(springs), PaL, 1e-3 * PaL);
        EXPECT_NEAR(std::fabs(springMoment), PaL * L / 3, 1e-3 * PaL * L);
        const double x = H * std::sqrt(Ka_f) / (std::sqrt(Kp) - std::sqrt(Ka_f));
        const double mHand = gamma * s * (Ka_f * std::pow(H + x, 3) - Kp * x * x * x) / 6;
        EXPECT_NEAR(mHand, c == 0 ? 115.2e6 : 173.186e6, 1e-4 * mHand) << "the hand value quoted";
        const double mMax = largest(f.moment);
        EXPECT_NEAR(mMax, mHand, 2e-3 * mHand);
    }

    // Every group ran, once per combination where it makes records.
    EXPECT_EQ(r.uls.structural.combStress.size(), 2u);
    EXPECT_GE(r.uls.structural.bendShearRes.computeSfMin(), 1.0 - 1e-9);
    EXPECT_EQ(r.uls.slope.results.size(), 2u);
    EXPECT_EQ(r.uls.pile.combList.size(), 2u);
    EXPECT_EQ(r.uls.rigidBody.records.size(), 2u);
    EXPECT_TRUE(r.uls.trave.checkDone);
    EXPECT_EQ(r.uls.trave.results.combResults.size(), 2u);
    EXPECT_TRUE(r.uls.hydraulic.pipingChecks.empty());
    EXPECT_EQ(r.sls.displacements.dispCombRes.size(), 2u);

    // The results and both limit-state containers, written, read back and written again, give
    // the same bytes.
    const std::string res = dastel_test::writeBytes([&](outstream& os) { r.results.pub_write(os); });
    const std::string uls = dastel_test::writeBytes([&](outstream& os) { r.uls.pub_write(os); });
    const std::string sls = dastel_test::writeBytes([&](outstream& os) { r.sls.pub_write(os); });
    const xSheetpilingRes resBack = dastel_test::roundTrip(r.results);
    const xUltimateLimitStates ulsBack = dastel_test::roundTrip(r.uls);
    const xServiceabilityLimitStates slsBack = dastel_test::roundTrip(r.sls);
    EXPECT_EQ(dastel_test::writeBytes([&](outstream& os) { resBack.pub_write(os); }), res);
    EXPECT_EQ(dastel_test::writeBytes([&](outstream& os) { ulsBack.pub_write(os); }), uls);
    EXPECT_EQ(dastel_test::writeBytes([&](outstream& os) { slsBack.pub_write(os); }), sls);
}

namespace {

// The cantilever of CantileverInSandWithEveryCheck (Ø600 piles at 800 mm retaining 4 m of dry
// sand, φ 30°, γ 18 kN/m³, Rankine) with its combination A (unit factors) and no checks.
xSolver pileCantilever(double L) {
    xSolver solver = walltest::sandWall(L);
    xPile_Sheetpiling& wall = walltest::wallOf(solver);
    wall.setSpacing(800);
    wall.material.setUnitWeight(2.5e-5);
    osg::ref_ptr<xCircSecProp> pile = new xCircSecProp;
    pile->setRadius(300);
    pile->computeProp();
    wall.section = pile;
    xLoadComb& comb = solver.data.loadCombs[0];
    comb.actions[0].set("Permanente strutturali", true, 1.0, 1.0);
    comb.actions[1].set("Permanenti geotecniche", true, 1.0, 1.0);
    xLoadComb::initChecks(comb.checks);
    return solver;
}

// Blum's full method on the analysis' diagrams (reference_walls.py, limit_embedment): the
// active pressure Ka γ z behind down to the toe H + d, the springs in front at their passive
// limit Kp γ (z - H) against the wall's motion, towards the retained side above the rotation
// point H + t and towards the excavation below it. Force: t² = (Ka (H + d)² + Kp d²) / (2 Kp);
// the moment about the head gives d, by bisection on the closed-form integrals (γ cancels).
double blumLimitEmbedment(double H, double Ka, double Kp) {
    auto moment = [&](double d) {
        const double L = H + d, t = std::sqrt((Ka * L * L + Kp * d * d) / (2 * Kp)), zr = H + t;
        // ∫ Kp (z - H) z dz = Kp (z³/3 - H z²/2)
        auto F = [&](double z) { return Kp * (z * z * z / 3 - H * z * z / 2); };
        return Ka * L * L * L / 3 + (F(L) - F(zr)) - (F(zr) - F(H));
    };
    double lo = 0.1 * H, hi = 10 * H;
    for (int i = 0; i < 100; ++i) {
        const double mid = (lo + hi) / 2;
        (moment(mid) < 0 ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// The limit force of spring node i by hand: the passive pressure Kp γ (z - H) integrated
// against the node's hat function over its elements (exact for the linear pressure), times
// the spacing, and times Redfac at the node of the excavation level.
double handLimitForce(const xFemData& fem, int i, double H, double Kp, double gamma, double s) {
    auto p = [&](int n) { return Kp * gamma * std::max(0.0, fem.nodes[static_cast<std::size_t>(n)].y - H); };
    const int last = static_cast<int>(fem.nodes.size()) - 1;
    double f = 0.0;
    for (int j : {i - 1, i + 1})
        if (j >= fem.getJtsoil() && j <= last)
            f += std::fabs(fem.nodes[static_cast<std::size_t>(j)].y - fem.nodes[static_cast<std::size_t>(i)].y) *
                 (2 * p(i) + p(j)) / 6;
    return f * s * (i == fem.getJtsoil() ? fem.getRedfac() : 1.0);
}

} // namespace

// The reference cantilever (wall 1, combination A) about its limit embedment by Blum's full
// method, d = 4.038 m (L = 8.038 m; reference_walls.py). Shorter, at L = 7.6 m (d = 3.6 m, 11 %
// short), no spring state can hold it: the combination ends with the no-equilibrium error,
// with 100, 500 or 20 000 iterations alike, and has no result. Longer, at L = 8.3 m (d = 4.3 m,
// 6.5 % more), it settles; no spring force exceeds its limit force (the passive pressure over
// the node's share, by hand), the springs from the excavation down to the point of no shear
// (x = 2 m) are at their limit, and the largest moment is Blum's, 115.2 kN·m per pile, within
// 1 %.
TEST(ReferenceWalls, CantileverAboutItsLimitEmbedment) {
    const double H = walltest::wallH, gamma = walltest::sandGamma, s = 800, Ka = 1.0 / 3, Kp = 3;
    const double dLim = blumLimitEmbedment(H, Ka, Kp);
    EXPECT_NEAR(dLim, 4038.1, 0.1) << "the hand value quoted";

    for (int iterations : {100, 500, 20000}) {
        SCOPED_TRACE(iterations);
        xSolver solver = pileCantilever(7600);
        ASSERT_LT(7600 - H, 0.95 * dLim);
        solver.options.maxIterations = iterations;
        WallRun r = solveAll(solver);
        EXPECT_EQ(r.code, PARAERR_ERROR);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0].getID(), DASTEL_ERR_NO_EQUILIBRIUM);
        EXPECT_EQ(r.messages[0].getType(), xParaError::TYPE_ERROR);
        EXPECT_EQ(r.messages[0].getText(), "Combinazione 'A': equilibrio impossibile, la resistenza del terreno non "
                                           "basta: aumentare l'infissione o i vincoli");
        EXPECT_TRUE(r.results.combinations.empty());
        EXPECT_TRUE(r.uls.structural.combStress.empty());
        EXPECT_TRUE(r.sls.displacements.dispCombRes.empty());
    }

    const double L = 8300;
    ASSERT_GT(L - H, 1.05 * dLim);
    xSolver solver = pileCantilever(L);
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    ASSERT_EQ(solver.solveCombinations(results, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(results.combinations.size(), 1u);
    const xFemResults& f = results.combinations[0].femResults;
    const xFemData& fem = solver.model.femData;
    const double x = H * std::sqrt(Ka) / (std::sqrt(Kp) - std::sqrt(Ka));
    EXPECT_NEAR(x, 2000, 1e-9);
    std::size_t atLimit = 0;
    ASSERT_FALSE(f.springForces.empty());
    for (const auto& [n, fs] : f.springForces) {
        // The force is the secant stiffness of the one but last solution times the settled
        // displacement u, which differs from that solution's by at most the tolerance t of the
        // iteration: the stiffness is at most limit / |u - t|.
        const double limit = handLimitForce(fem, n, H, Kp, gamma, s);
        const double u = std::fabs(valueAt(f.transDisp, -fs[0])), t = solver.options.tolerance;
        EXPECT_LE(std::fabs(fs[1]), limit * u / std::max(u - t, 0.0) * (1 + 1e-9) + 1e-9)
            << "node " << n << " at " << -fs[0];
        if (-fs[0] > H && -fs[0] <= H + x + 1e-6) {
            EXPECT_GE(std::fabs(fs[1]), limit * (1 - 1e-3)) << "node " << n << " at " << -fs[0];
            ++atLimit;
        }
    }
    EXPECT_EQ(atLimit, 20u);
    const double mBlum = gamma * s * (Ka * std::pow(H + x, 3) - Kp * x * x * x) / 6;
    EXPECT_NEAR(mBlum, 115.2e6, 1e3) << "the hand value quoted";
    EXPECT_NEAR(largest(f.moment), mBlum, 0.01 * mBlum);
}

// The anchored wall of AnchoredWallCarriesTheFreeEarthSupportForce (dry: H = 5 m, the anchor
// 1 m below the head) whose embedment is cut below the free-earth least embedment d0 = 1.902 m
// (F = 1, reference_walls.py), to 1.7 m: the springs at their limits cannot balance the moment
// about the anchor, whatever the iterations. Its wall of 2.3 m embedment without the anchor is
// a cantilever far below its own limit embedment (Blum's full method: 5.048 m for H = 5 m):
// no equilibrium either.
TEST(ReferenceWalls, AnchoredWallWithoutEnoughEmbedmentOrAnchor) {
    const double H = 5000, a = 1000;
    EXPECT_NEAR(blumLimitEmbedment(H, 1.0 / 3, 3.0), 5047.7, 0.1) << "the hand value quoted";
    HandWall hand{walltest::sandGamma, 2e-5, 1e-5, 1.0 / 3, 3.0, H, 1e12, 1e12};
    double lo = 100, hi = 40000;
    for (int i = 0; i < 50; ++i) {
        const double d = (lo + hi) / 2;
        double F;
        hand.anchorForce(H + d, a, F);
        (F < 1 ? lo : hi) = d;
    }
    EXPECT_NEAR(hi, 1902.3, 1.0) << "the hand value quoted";

    struct Case {
        const char* what;
        double d;
        bool anchor;
        bool stands;
    };
    const Case cases[] = {{"embedment 1.7 m", 1700, true, false},
                          {"no anchor", 2300, false, false},
                          {"as designed, 2.3 m", 2300, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int iterations : {100, 500, 20000}) {
            SCOPED_TRACE(iterations);
            xSolver solver = walltest::sandWall(H + c.d);
            xPile_Sheetpiling& wall = walltest::wallOf(solver);
            wall.setDepth(H);
            if (c.anchor) {
                xAnchor anchor;
                anchor.setIdObj(71);
                anchor.headDepth = a;
                anchor.setFreeLength(8000);
                anchor.setcableDiam(40);
                anchor.setNumber(wall.getNumPiles());
                anchor.material.setElasticityModulus(200000);
                solver.data.anchors = {anchor};
            }
            solver.data.loadCombs[0].actions[0].set("Permanente strutturali", true, 1.0, 1.0);
            solver.options.maxIterations = iterations;
            xSheetpilingRes results;
            std::vector<xParaError> messages;
            const xParaErrorsType code = solver.solveCombinations(results, messages);
            if (c.stands) {
                EXPECT_EQ(code, PARAERR_NONE) << (messages.empty() ? "" : messages[0].getText());
                EXPECT_EQ(results.combinations.size(), 1u);
                break; // the iterations it needs are far fewer than 100
            }
            EXPECT_EQ(code, PARAERR_ERROR);
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].getID(), DASTEL_ERR_NO_EQUILIBRIUM);
            EXPECT_TRUE(results.combinations.empty());
        }
    }
}

// A wall that stands (the reference cantilever of 9.3 m, both combinations) stopped after two
// spring iterations has not settled: each combination ends with the not-settled error naming
// the iterations, no combination result is kept, no check runs and the run fails. With the
// default 100 iterations it settles as before: no message, the largest moment Blum's within
// 0.2 % (see CantileverInSandWithEveryCheck).
TEST(ReferenceWalls, UnsettledSpringsAreNoResult) {
    xSolver solver = pileCantilever(9300);
    solver.data.loadCombs.push_back(solver.data.loadCombs[0]);
    solver.data.loadCombs[1].setCombName("B");
    for (xLoadComb& comb : solver.data.loadCombs)
        comb.checks[CHECK_WALL_STRUCTURAL] = true;
    walltest::wallOf(solver).checkSettings.reinfSettings = walltest::rcSettings();
    solver.options.maxIterations = 2;
    WallRun r = solveAll(solver);
    EXPECT_EQ(r.code, PARAERR_ERROR);
    ASSERT_EQ(r.messages.size(), 2u);
    for (int c = 0; c < 2; ++c) {
        const xParaError& m = r.messages[static_cast<std::size_t>(c)];
        EXPECT_EQ(m.getID(), DASTEL_ERR_NONLINEAR_NOT_SETTLED);
        EXPECT_EQ(m.getType(), xParaError::TYPE_ERROR);
        EXPECT_EQ(m.getText(),
                  std::string("Combinazione '") + (c == 0 ? "A" : "B") +
                      "': calcolo non lineare non convergente dopo 2 iterazioni: nessun risultato, "
                      "aumentare il numero massimo di iterazioni del solutore non lineare (\"Iterazioni "
                      "max\" nel gruppo \"Solutore\" del calcolo)");
    }
    EXPECT_TRUE(r.results.combinations.empty());
    EXPECT_TRUE(r.uls.structural.combStress.empty());

    xSolver settled = pileCantilever(9300);
    settled.options = xFemSolverOptions();
    ASSERT_EQ(settled.options.maxIterations, 100);
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    ASSERT_EQ(settled.solveCombinations(results, messages), PARAERR_NONE);
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(results.combinations.size(), 1u);
    EXPECT_NEAR(largest(results.combinations[0].femResults.moment), 115.2e6, 2e-3 * 115.2e6);
}

namespace {

// What the driver handed the FEM solver for the first combination of a run that kept its
// result: the beam model, the anchors, the spring laws and the load conditions.
struct FemInputs {
    const xFemData& fem;
    const std::vector<info_Fem_anchor>& anchors;
    const std::map<int, NodeModulus>& moduli;
    const std::vector<xFemLoadCond>& loads;
    double spacing;
};

FemInputs femInputs(xSolver& solver, const xSheetpilingRes& results) {
    const xCombResults& c = results.combinations.at(0);
    return {solver.model.femData, solver.model.femAnchors, c.springs.moduli, c.femLoadConds,
            walltest::wallOf(solver).getSpacing()};
}

// The anchored wall of AnchoredWallCarriesTheFreeEarthSupportForce, dry: H = 5 m of sand, one
// row of anchors 1 m below the head, the wall's own weight.
xSolver anchoredDryWall(double L) {
    xSolver solver = walltest::sandWall(L);
    xPile_Sheetpiling& wall = walltest::wallOf(solver);
    wall.setDepth(5000);
    xAnchor anchor;
    anchor.setIdObj(71);
    anchor.headDepth = 1000;
    anchor.setFreeLength(8000);
    anchor.setcableDiam(40);
    anchor.setNumber(wall.getNumPiles());
    anchor.material.setElasticityModulus(200000);
    solver.data.anchors = {anchor};
    solver.data.loadCombs[0].actions[0].set("Permanente strutturali", true, 1.0, 1.0);
    return solver;
}

// The wall of `solver` calculated with the default solver settings: it settles with no message
// and one result; its FEM inputs solved again give the solutions the iteration made (at most
// the default 100) and its state, whose head displacement is that of the secant iteration run
// until its solutions differ by 1e-6 mm or for 50 000 solutions, within 0.01 mm, and which the
// secant iteration's own test takes as settled; no spring force exceeds its limit force (by
// hand, `limitOf`) beyond the tolerance. Returns the result, the solutions and the limit load
// factor of the springs.
struct Settled {
    xSheetpilingRes results;
    int solutions = 0;
    double factor = 0.0;
};

template <class LimitOf> Settled expectSettlesWithTheDefaults(xSolver& solver, LimitOf limitOf) {
    Settled s;
    solver.options = xFemSolverOptions();
    EXPECT_EQ(solver.options.maxIterations, 100);
    EXPECT_EQ(solver.options.tolerance, 0.001);
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solveCombinations(s.results, messages), PARAERR_NONE)
        << (messages.empty() ? "" : messages[0].getText());
    EXPECT_TRUE(messages.empty());
    if (s.results.combinations.size() != 1u) {
        ADD_FAILURE() << "no result";
        return s;
    }
    const FemInputs in = femInputs(solver, s.results);
    xFemSolver fem;
    xFemSolverOptions defaults;
    xCombRes r;
    EXPECT_EQ(fem.solve(defaults, in.anchors, in.fem, in.moduli, in.loads, r, in.spacing), DASTEL_OK);
    s.solutions = fem.getSolutionCount();
    EXPECT_LE(s.solutions, 100);
    std::map<int, double> limits;
    EXPECT_EQ(fem.build_LimitForces(in.fem, in.moduli, in.spacing, limits), DASTEL_OK);
    s.factor = fem.limitLoadFactor(in.anchors, in.fem, limits, fem.getLoadVector());

    const dastel::testing::SecantState secant =
        dastel::testing::secantIteration(in.fem, in.anchors, in.moduli, in.loads, in.spacing, 1e-6, 50000);
    EXPECT_EQ(secant.code, DASTEL_OK);
    if (secant.u.size() > 1 && !r.displacements.empty()) {
        EXPECT_NEAR(r.displacements[0][1], secant.u[1], 0.01)
            << "after " << secant.solutions << " secant solutions";
    }
    // The secant iteration's own test takes the state as settled: one secant solution from it
    // moves the spring nodes by at most the tolerance.
    std::vector<double> state;
    for (const xFemNodeData& d : r.displacements)
        for (int k = 0; k < 3; ++k)
            state.push_back(d[k]);
    const dastel::testing::SecantState step =
        dastel::testing::secantIteration(in.fem, in.anchors, in.moduli, in.loads, in.spacing, 0.0, 1, state);
    EXPECT_LE(step.change, defaults.tolerance);

    const xFemResults& f = s.results.combinations[0].femResults;
    EXPECT_NEAR(valueAt(f.transDisp, 0.0), r.displacements[0][1], 1e-9) << "the driver's state";
    for (const auto& [n, fs] : f.springForces) {
        const double limit = limitOf(in.fem, n);
        const double u = std::fabs(valueAt(f.transDisp, -fs[0])), t = defaults.tolerance;
        EXPECT_LE(std::fabs(fs[1]), limit * u / std::max(u - t, 0.0) * (1 + 1e-9) + 1e-9)
            << "node " << n << " at " << -fs[0];
    }
    return s;
}

// The factor F on the passive pressure at which a cantilever of embedment d is at its limit by
// Blum's full method (blumLimitEmbedment with Kp / F): the factor of safety on the soil's
// resistance, by hand.
double blumFactorOfSafety(double H, double Ka, double Kp, double d) {
    double lo = 0.5, hi = 5.0;
    for (int i = 0; i < 60; ++i) {
        const double F = (lo + hi) / 2;
        (blumLimitEmbedment(H, Ka, Kp / F) < d ? lo : hi) = F;
    }
    return (lo + hi) / 2;
}

} // namespace

// The reference cantilever (wall 1, combination A) just above its limit embedment, and with a
// partial factor 1.25 on tan φ, calculated with the default solver settings (100 iterations,
// tolerance 0.001 mm): each settles within the 100 iterations, down to a factor of safety on
// the soil's resistance of 1.001.
//  - Unit factors: Rankine Ka = 1/3, Kp = 3, Blum's full method's limit embedment 4.038 m
//    (CantileverAboutItsLimitEmbedment). Factored: φd = atan(tan 30° / 1.25) = 24.79°,
//    Ka = tan²(45° - φd/2) = 0.4091, Kp = 1/Ka = 2.444 (the springs' passive limit takes the
//    same factor), limit embedment 5.281 m (reference_walls.py).
//  - The factor of safety of each wall is Blum's: the F that makes its embedment the limit
//    embedment with Kp / F (blumFactorOfSafety); the springs' limit load factor (the test that
//    refuses the walls that cannot stand, limitLoadFactor) is that of the discrete springs,
//    within 0.3 % of it.
//  - The head displacement is that of the secant iteration given the thousands of solutions it
//    needs there (within 0.01 mm), no spring force exceeds its limit force beyond the
//    tolerance, and the largest moment is Blum's, γ s (Ka (H + x)³ - Kp x³) / 6 at the point of
//    no shear x = H √Ka / (√Kp - √Ka) (115.2 kN·m per pile at unit factors, 180.0 kN·m
//    factored), within 1 %.
TEST(ReferenceWalls, CantileverNearItsLimitEmbedmentSettlesWithTheDefaultIterations) {
    const double H = walltest::wallH, gamma = walltest::sandGamma, s = 800;
    struct Case {
        double factor; // on tan φ
        double L;
    };
    const Case cases[] = {{1.0, 8040},  {1.0, 8050},  {1.0, 8100},  {1.0, 8170},  {1.0, 8500},  {1.0, 10000},
                          {1.25, 9285}, {1.25, 9300}, {1.25, 9400}, {1.25, 9550}, {1.25, 10000}};
    double smallest = 10.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tan φ / " << c.factor << ", L = " << c.L);
        const double phi = std::atan(std::tan(walltest::sandPhi) / c.factor);
        const double Ka = std::pow(std::tan(pi / 4 - phi / 2), 2), Kp = 1 / Ka;
        const double dLim = blumLimitEmbedment(H, Ka, Kp);
        EXPECT_NEAR(dLim, c.factor == 1.0 ? 4038.1 : 5280.7, 0.1) << "the hand value quoted";
        ASSERT_GT(c.L - H, dLim);

        xSolver solver = pileCantilever(c.L);
        solver.data.loadCombs[0].geoFactors[0] = solver.data.loadCombs[0].geoFactors[1] =
            GeoCombFactor(c.factor, c.factor);
        const Settled r = expectSettlesWithTheDefaults(
            solver, [&](const xFemData& fem, int n) { return handLimitForce(fem, n, H, Kp, gamma, s); });
        RecordProperty("solutions_" + std::to_string(c.factor).substr(0, 4) + "_" + std::to_string(int(c.L)),
                       r.solutions);
        if (r.results.combinations.empty())
            continue;
        const double F = blumFactorOfSafety(H, Ka, Kp, c.L - H);
        EXPECT_NEAR(r.factor, F, 3e-3 * F) << "Blum's factor of safety";
        smallest = std::min(smallest, r.factor);
        const double x = H * std::sqrt(Ka) / (std::sqrt(Kp) - std::sqrt(Ka));
        const double mBlum = gamma * s * (Ka * std::pow(H + x, 3) - Kp * x * x * x) / 6;
        EXPECT_NEAR(mBlum, c.factor == 1.0 ? 115.2e6 : 180.0e6, 1e3) << "the hand value quoted";
        EXPECT_NEAR(largest(r.results.combinations[0].femResults.moment), mBlum, 0.01 * mBlum);
    }
    // Down to a factor of safety of 1.001 on the soil's resistance.
    EXPECT_LT(smallest, 1.0015);
}

// The anchored dry wall (H = 5 m, the anchor 1 m below the head) from 1.001 times its free-earth
// least embedment d0 = 1.902 m (F = 1, reference_walls.py; AnchoredWallWithoutEnoughEmbedmentOrAnchor)
// calculated with the default solver settings: it settles within the 100 iterations, its head
// displacement is the secant iteration's within 0.01 mm and no spring force exceeds its limit
// force, the passive pressure Kp γ (z - H) over the node's share, beyond the tolerance. At the
// least embedment the whole passive pressure in front is needed, evenly, as free earth support
// takes it: the anchor carries the thrust less the whole passive resistance, T = Pa - Pp
// (HandWall::anchorForce at F = 1), within 2 %.
TEST(ReferenceWalls, AnchoredWallNearItsLeastEmbedmentSettlesWithTheDefaultIterations) {
    const double H = 5000, a = 1000, s = walltest::wallSpacing, Kp = 3;
    HandWall hand{walltest::sandGamma, 2e-5, 1e-5, 1.0 / 3, Kp, H, 1e12, 1e12};
    double lo = 100, hi = 40000;
    for (int i = 0; i < 50; ++i) {
        const double d = (lo + hi) / 2;
        double F;
        hand.anchorForce(H + d, a, F);
        (F < 1 ? lo : hi) = d;
    }
    const double d0 = hi;
    EXPECT_NEAR(d0, 1902.3, 1.0) << "the hand value quoted";
    for (double times : {1.001, 1.01, 1.05}) {
        SCOPED_TRACE(times);
        const double L = H + times * d0;
        xSolver solver = anchoredDryWall(L);
        const Settled r = expectSettlesWithTheDefaults(solver, [&](const xFemData& fem, int n) {
            return handLimitForce(fem, n, H, Kp, walltest::sandGamma, s);
        });
        RecordProperty("solutions_" + std::to_string(times).substr(0, 5), r.solutions);
        if (r.results.combinations.empty())
            continue;
        EXPECT_LT(r.factor, times * times);
        double F = 0;
        const double T = hand.anchorForce(L, a, F) * s;
        if (times == 1.001) {
            EXPECT_NEAR(F, 1.0, 2e-3);
            const xFemResults& f = r.results.combinations[0].femResults;
            ASSERT_EQ(f.anchors.size(), 1u);
            ASSERT_FALSE(f.anchors[0].N.points.empty());
            EXPECT_NEAR(std::fabs(f.anchors[0].N.points[0].y), T, 0.02 * T);
        }
    }
}

// The reference cantilever 8.04 m long (Blum's factor of safety 1.0008 on the soil's resistance,
// reference_walls.py; the springs' 1.0009)
// stopped after two iterations: the not-settled error names the iterations, where their limit is
// set, and that the wall is within 5 % of its limit equilibrium, with the springs' factor of
// safety; no result. The cantilever of 9.3 m (factor 1.4) stopped so is not said to be near it
// (UnsettledSpringsAreNoResult).
TEST(ReferenceWalls, AnUnsettledWallNearItsLimitSaysSo) {
    xSolver solver = pileCantilever(8040);
    solver.options.maxIterations = 2;
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solveCombinations(results, messages), PARAERR_ERROR);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getID(), DASTEL_ERR_NONLINEAR_NOT_SETTLED);
    EXPECT_EQ(messages[0].getText(), "Combinazione 'A': calcolo non lineare non convergente dopo 2 "
                                     "iterazioni: nessun risultato, aumentare il "
                                     "numero massimo di iterazioni del solutore non lineare (\"Iterazioni "
                                     "max\" nel gruppo \"Solutore\" del "
                                     "calcolo); la paratia e' entro il 5% dal suo equilibrio limite (fattore "
                                     "di sicurezza sulla resistenza "
                                     "del terreno 1.001): aumentare l'infissione o i vincoli");
    EXPECT_TRUE(results.combinations.empty());
    EXPECT_NEAR(blumFactorOfSafety(walltest::wallH, 1.0 / 3, 3.0, 4040), 1.0008, 1e-4)
        << "the hand value quoted";
}
