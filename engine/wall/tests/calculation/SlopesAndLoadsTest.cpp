// Walls under a sloping backfill, with the ground in front falling away, and with surcharges
// near the wall or in front of it, through the whole analysis. The expected values are the
// closed forms written out below (Rankine's and Coulomb's coefficients of a sloping ground,
// the elastic point-load curve), not values the engine printed.

#include "engine/wall/analysis/xGroundSlopes.h"
#include "engine/wall/analysis/xLoadPress.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/analysis/xSubgradeReactionModulus.h"
#include "engine/wall/driver/xSolver.h"
#include "engine/wall/tests/WallTestFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using std::numbers::pi;
using walltest::sandGamma;
using walltest::sandPhi;

double degrees(double d) {
    return d * pi / 180;
}

// Rankine's active coefficient of ground inclined by b: the pressure on a vertical plane,
// parallel to the ground, is gamma z Ka; its horizontal part gamma z Ka cos b.
double rankineKa(double phi, double b) {
    const double c = std::cos(b), r = std::sqrt(c * c - std::cos(phi) * std::cos(phi));
    return c * (c - r) / (c + r);
}

// Coulomb's active coefficient for a vertical wall without friction under ground inclined by b.
double coulombKa(double phi, double b) {
    const double root = std::sqrt(std::sin(phi) * std::sin(phi - b) / std::cos(b));
    return std::cos(phi) * std::cos(phi) / ((1 + root) * (1 + root));
}

// Coulomb's passive coefficient for a vertical wall without friction in front of ground
// inclined by b (negative: falling away from the wall).
double coulombKp(double phi, double b) {
    const double root = std::sqrt(std::sin(phi) * std::sin(phi + b) / std::cos(b));
    return std::cos(phi) * std::cos(phi) / ((1 - root) * (1 - root));
}

struct WallRunResult {
    xSheetpilingRes results;
    std::vector<xParaError> messages;
    xParaErrorsType code = PARAERR_NONE;
    xSheetpilingModel model;
};

WallRunResult analyseWall(xSolver& solver) {
    WallRunResult r;
    r.code = solver.solveCombinations(r.results, r.messages);
    r.model = solver.model;
    return r;
}

double cantileverLength = 16000;

// The cantilever (excavation 4 m) or the anchored wall (12 m, excavation 5 m, anchor
// at 1.5 m) in the sand of the fixtures, the ground behind rising at beta.
xSolver slopeWall(bool anchored, double beta, formulType formulation) {
    xSolver solver = walltest::sandWall(anchored ? 12000 : cantileverLength);
    xPile_Sheetpiling& wall = walltest::wallOf(solver);
    xSheetpilingData& data = solver.data;
    data.soilLayers[0].soil.setName("Sabbia");
    data.soilLayers[0].setAngle(beta);
    data.calcSettings.setEpFormuls(false, formulation);
    // Settled far below the tolerance of the comparisons: two meshes then agree to round-off.
    solver.options.tolerance = 1e-6;
    solver.options.maxIterations = 2000;
    if (anchored) {
        wall.setDepth(5000);
        xAnchor anchor;
        anchor.setIdObj(71);
        anchor.headDepth = 1500;
        anchor.setFreeLength(8000);
        anchor.setcableDiam(40);
        anchor.setNumber(wall.getNumPiles());
        anchor.material.setElasticityModulus(200000);
        data.anchors = {anchor};
    }
    return solver;
}

// A spring entry with nothing active: a node, no support.
void addInactiveSpring(xSolver& solver, double depth) {
    xConstraint c;
    c.setPosition(depth);
    solver.data.restriction.springs.push_back(c);
}

// A load condition holding one soil load, active at factor 1 in every combination.
void addSoilLoad(xSolver& solver, const osg::ref_ptr<xSoilLoad>& load) {
    xLoadCond cond;
    cond.setObjectID(5, "Sovraccarico");
    cond.soilLoads.push_back(load);
    solver.data.loadConds.push_back(cond);
    for (xLoadComb& comb : solver.data.loadCombs) {
        xAction a;
        a.set("Sovraccarico", true, 1.0, 1.0);
        comb.actions.push_back(a);
    }
}

// Value of a diagram at depth z (the last point there, below a jump), or NaN.
double valueAtDepth(const xDiagram& d, double z) {
    double v = std::nan("");
    for (const diag_Point& p : d.points)
        if (std::fabs(p.x - z) < 1e-6)
            v = p.y;
    return v;
}

double largestAbs(const xDiagram& d) {
    double m = 0;
    for (const diag_Point& p : d.points)
        m = std::max(m, std::fabs(p.y));
    return m;
}

} // namespace

// The ground behind rises at 10°, 20° and 29°. At every node down to the toe the earth
// pressure is K(beta)·gamma·z, for Rankine and for Coulomb, whatever splits the region (the
// excavation level, the anchor, the inactive spring entry): the vertical stress is gamma·z,
// the weight of the column above the node, and the slope enters through the coefficient only.
// Rankine's pressure on a vertical plane under an infinite slope is parallel to the ground, of
// magnitude gamma·z·Ka(beta) (the diagram's value); its horizontal part,
// gamma·z·Ka(beta)·cos(beta), is at 10 m depth (the toe of the 10 m cantilever, gamma
// 18 kN/m³, phi 30°) 18·10·0.41421·0.93969 = 70.1 kPa at 20° and 18·10·0.66001·0.87462 =
// 103.9 kPa at 29°.
// Coulomb's, without wall friction, is horizontal: K_C(beta)·gamma·z. The horizontal thrust to
// the toe (the resultants' x) is gamma·L²/2·Ka(beta)·cos(beta) for Rankine (its resultant is
// inclined at beta) and gamma·L²/2·K_C(beta) for Coulomb, and an inactive spring entry inside
// the sloping layer changes no result.
TEST(SlopesAndLoads, SlopingBackfillActsDownToTheToeWhateverSplitsIt) {
    const double s = walltest::wallSpacing;
    for (bool anchored : {false, true})
        for (formulType f : {FORMUL_RANKINE, FORMUL_COULOMB}) {
            double lastMoment = 0;
            for (double b : {10.0, 20.0, 29.0}) {
                SCOPED_TRACE(std::string(anchored ? "anchored" : "cantilever") +
                             (f == FORMUL_RANKINE ? " Rankine " : " Coulomb ") + std::to_string(b));
                const double beta = degrees(b);
                const double K = f == FORMUL_RANKINE ? rankineKa(sandPhi, beta) : coulombKa(sandPhi, beta);
                xSolver plain = slopeWall(anchored, beta, f);
                xSolver split = slopeWall(anchored, beta, f);
                addInactiveSpring(split, 500);
                // Between two nodes the entry adds a node and moves the levels above it.
                xSolver moved = slopeWall(anchored, beta, f);
                addInactiveSpring(moved, 550);
                // A uniform surcharge of 20 kPa on the slope, in a third run with the split.
                xSolver loaded = slopeWall(anchored, beta, f);
                addInactiveSpring(loaded, 500);
                osg::ref_ptr<xUniformLoad> q = new xUniformLoad;
                q->setObjectID(9, "q");
                q->setValue(0.02);
                addSoilLoad(loaded, q);
                xSolver loadedPlain = slopeWall(anchored, beta, f);
                addSoilLoad(loadedPlain, q);

                const WallRunResult a = analyseWall(plain), c = analyseWall(split), l = analyseWall(loaded),
                                    lp = analyseWall(loadedPlain), mv = analyseWall(moved);
                for (const WallRunResult* r : {&a, &c, &l, &lp, &mv})
                    ASSERT_EQ(r->code, PARAERR_NONE) << (r->messages.empty() ? "" : r->messages[0].getText());
                const double L = walltest::wallOf(plain).getLength();

                // Pressure at every node, and the thrust to the toe.
                for (const WallRunResult* r : {&a, &c, &mv}) {
                    double thrust = 0, horizontalAt10 = std::nan("");
                    int points = 0;
                    for (const xLayerPress& d : r->results.combinations[0].earthPress.layerPress) {
                        thrust += d.getResultantX();
                        for (const diag_Point& p : d.points) {
                            const double z = -d.startPoint.y + p.x;
                            const double expected = K * sandGamma * z * s;
                            EXPECT_NEAR(p.y, expected, 1e-9 * K * sandGamma * L * s) << "z = " << z;
                            if (std::fabs(z - 10000) < 1e-6)
                                horizontalAt10 = p.y * std::cos(beta) / s * 1000;
                            ++points;
                        }
                    }
                    EXPECT_GT(points, 90);
                    // The horizontal part of Rankine's pressure at 10 m, in kPa.
                    if (f == FORMUL_RANKINE && b != 10.0) {
                        EXPECT_NEAR(horizontalAt10, b == 20.0 ? 70.1 : 103.9, 0.05);
                    }
                    const double thrustHand =
                        K * sandGamma * L * L / 2 * s * (f == FORMUL_RANKINE ? std::cos(beta) : 1.0);
                    EXPECT_NEAR(-thrust, thrustHand, 1e-9 * thrustHand);
                }
                // The surcharge on the slope: q·K/cos(beta) at every node down to the toe.
                const xLoadPress& press = l.results.combinations[0].loadCondPress[0].loadPress[0];
                double qTop = 0, qBottom = 0;
                for (const xLayerPress& d : press.layerPress)
                    for (const diag_Point& p : d.points) {
                        EXPECT_NEAR(p.y, 0.02 * K / std::cos(beta) * s, 1e-12);
                        qBottom = std::max(qBottom, -d.startPoint.y + p.x);
                    }
                qTop = -press.layerPress.front().startPoint.y;
                EXPECT_EQ(qTop, 0.0);
                EXPECT_NEAR(qBottom, L, 1e-6);

                // The inactive spring entry changes nothing at the nodes both meshes share (the
                // head, the excavation level and every node below it).
                auto same = [&](const WallRunResult& x, const WallRunResult& y, double tol) {
                    const xFemResults& fx = x.results.combinations[0].femResults;
                    const xFemResults& fy = y.results.combinations[0].femResults;
                    const double D = walltest::wallOf(plain).getDepth();
                    const double uScale = largestAbs(fx.transDisp), mScale = largestAbs(fx.moment);
                    int compared = 0;
                    for (const diag_Point& p : fx.transDisp.points) {
                        if (p.x > 1e-6 && p.x < D - 1e-6)
                            continue;
                        EXPECT_NEAR(valueAtDepth(fy.transDisp, p.x), p.y, tol * uScale) << "u at " << p.x;
                        EXPECT_NEAR(valueAtDepth(fy.moment, p.x), valueAtDepth(fx.moment, p.x), tol * mScale)
                            << "M at " << p.x;
                        ++compared;
                    }
                    EXPECT_GT(compared, 50);
                    EXPECT_NEAR(largestAbs(fy.moment), mScale, tol * mScale);
                };
                same(a, c, 1e-9);
                same(lp, l, 1e-9);
                // A node of its own changes the mesh above the excavation: equal to round-off
                // in the solution of the beam (a few 1e-9).
                same(a, mv, 1e-8);
                // The largest moment grows with the slope.
                const double M = largestAbs(a.results.combinations[0].femResults.moment);
                EXPECT_GT(M, lastMoment);
                lastMoment = M;
            }
        }
}

// Ground behind steeper than its friction has no active state: refused for every formulation,
// with the layer and both angles named, and no result. The partial factor on friction counts:
// 29° is refused once tan(phi) is divided by 1.25 (phi_d = 24.8°).
TEST(SlopesAndLoads, BackfillSteeperThanTheFrictionIsRefused) {
    for (formulType f :
         {FORMUL_AT_REST, FORMUL_RANKINE, FORMUL_COULOMB, FORMUL_MONONOBE_OKABE, FORMUL_WOOD}) {
        SCOPED_TRACE(f);
        xSolver solver = slopeWall(false, degrees(31), f);
        solver.data.soilLayers[0].soil.setOCR(1.0);
        const WallRunResult r = analyseWall(solver);
        EXPECT_EQ(r.code, PARAERR_ERROR);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0].getID(), DASTEL_ERR_SLOPE_TOO_STEEP);
        EXPECT_EQ(
            r.messages[0].getText(),
            "Combinazione 'A': terreno inclinato quanto o piu' del suo angolo d'attrito: nessuna spinta "
            "limite, il pendio non e' stabile (terreno a monte, strato 'Sabbia': inclinazione 31.0\xC2\xB0, "
            "angolo d'attrito 30.0\xC2\xB0)");
        EXPECT_TRUE(r.results.combinations.empty());
    }
    xSolver factored = slopeWall(false, degrees(29), FORMUL_RANKINE);
    factored.data.loadCombs[0].geoFactors[0] = GeoCombFactor(1.25, 1.25);
    const WallRunResult r = analyseWall(factored);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_NE(r.messages[0].getText().find("inclinazione 29.0\xC2\xB0, angolo d'attrito 24.8\xC2\xB0"),
              std::string::npos)
        << r.messages[0].getText();
    // 29° with the characteristic friction is a result.
    xSolver characteristic = slopeWall(false, degrees(29), FORMUL_RANKINE);
    EXPECT_EQ(analyseWall(characteristic).code, PARAERR_NONE);
}

namespace {

// The cantilever with the ground in front falling from the wall's foot at alpha (degrees),
// drawn by the soil region: level at the wall head behind, the excavation step at the wall.
xSolver fallingFront(double alpha, double length = 12000) {
    xSolver solver = walltest::sandWall(length);
    const double D = walltest::wallH, X = 50000;
    solver.data.soilLayers[0].polygons = {{{50000, 0},
                                           {50000, -30000},
                                           {-X, -30000},
                                           {-X, -D - X * std::tan(degrees(alpha))},
                                           {0, -D},
                                           {0, 0},
                                           {50000, 0}}};
    return solver;
}

} // namespace

// The ground in front falling at 10° and 20° from the wall's foot (a cantilever of 12 m): the
// springs' limit pressure at every node is Coulomb's passive pressure of the falling ground,
// Kp(-alpha)·gamma·(z - D) (2.204 and 1.548 against 3 level, delta = 0), and the head moves
// more and the moment is larger than with the level front. Blum's condition with these Kp
// (`blum_slope.py`) needs 9.0 m and 10.4 m: the wall of 10 m has no equilibrium at 20°.
TEST(SlopesAndLoads, FallingFrontLowersTheSpringsLimitPressure) {
    const double D = walltest::wallH;
    xSolver level = fallingFront(0);
    const WallRunResult r0 = analyseWall(level);
    ASSERT_EQ(r0.code, PARAERR_NONE);
    double u0 = std::fabs(valueAtDepth(r0.results.combinations[0].femResults.transDisp, 0));
    double m0 = largestAbs(r0.results.combinations[0].femResults.moment);
    for (double alpha : {10.0, 20.0}) {
        SCOPED_TRACE(alpha);
        xSolver solver = fallingFront(alpha);
        EXPECT_NEAR(dastel::frontGround(solver.data, r0.model.layers).angle, -degrees(alpha), 1e-12);
        const WallRunResult r = analyseWall(solver);
        ASSERT_EQ(r.code, PARAERR_NONE) << (r.messages.empty() ? "" : r.messages[0].getText());
        const double Kp = coulombKp(sandPhi, -degrees(alpha));
        int nodes = 0;
        for (const auto& [node, m] : r.results.combinations[0].springs.moduli) {
            const double limit = m.ks * dastel::getDyLim(m);
            EXPECT_NEAR(limit, Kp * sandGamma * (m.position - D), 1e-12) << "z = " << m.position;
            ++nodes;
        }
        EXPECT_EQ(nodes, 81);
        const double u = std::fabs(valueAtDepth(r.results.combinations[0].femResults.transDisp, 0));
        const double M = largestAbs(r.results.combinations[0].femResults.moment);
        EXPECT_GT(u, 1.05 * u0);
        EXPECT_GT(M, 1.02 * m0);
        u0 = u;
        m0 = M;
    }
    xSolver short20 = fallingFront(20, 10000);
    const WallRunResult rs = analyseWall(short20);
    ASSERT_EQ(rs.messages.size(), 1u);
    EXPECT_EQ(rs.messages[0].getID(), DASTEL_ERR_NONLINEAR_NOT_CONVERGED);
    // Falling at 31° > phi: refused, the ground in front named.
    xSolver steep = fallingFront(31);
    const WallRunResult r = analyseWall(steep);
    ASSERT_EQ(r.messages.size(), 1u);
    EXPECT_EQ(r.messages[0].getID(), DASTEL_ERR_SLOPE_TOO_STEEP);
    EXPECT_NE(r.messages[0].getText().find("(terreno a valle, strato '': inclinazione -31.0\xC2\xB0"),
              std::string::npos)
        << r.messages[0].getText();
}

// A front that is not one straight slope is reduced to the line from the wall's foot that
// encloses the same area with the excavation level over the passive wedge's surface,
// (L - D)·tan(45° + phi/2) = 6000·tan 60° = 10392 mm: a berm 1000 mm wide at the excavation
// level, then falling at 20°, encloses tan20·(R - 1000)²/2, so tan(beta) = -tan20·(1 - 1000/R)².
// Ground drawn above the excavation level counts as the excavation level (no springs above it):
// the fixtures' unexcavated ground is level.
TEST(SlopesAndLoads, FrontProfileIsReducedByEqualArea) {
    const double D = walltest::wallH, R = 6000 * std::tan(pi / 3), t = std::tan(degrees(20));
    xSolver solver = walltest::sandWall(10000);
    solver.data.soilLayers[0].polygons = {{{50000, 0},
                                           {50000, -30000},
                                           {-40000, -30000},
                                           {-40000, -D - 39000 * t},
                                           {-1000, -D},
                                           {0, -D},
                                           {0, 0},
                                           {50000, 0}}};
    ASSERT_EQ(solver.model.create_Stratigraphy(&solver.data), DASTEL_OK);
    const dastel::FrontGround g = dastel::frontGround(solver.data, solver.model.layers);
    EXPECT_NEAR(g.reach, R, 1e-9);
    EXPECT_NEAR(std::tan(g.angle), -t * std::pow(1 - 1000 / R, 2), 1e-12);

    xSolver flat = walltest::sandWall(10000);
    ASSERT_EQ(flat.model.create_Stratigraphy(&flat.data), DASTEL_OK);
    EXPECT_EQ(dastel::frontGround(flat.data, flat.model.layers).angle, 0.0);
}

// A 100 kN point load at 1000, 300, 100, 10 and 0 mm from the wall (H = 4 m, so 0.4 H = 1600
// mm): nearer than 0.4 H it acts as at 0.4 H, with its depth curve
// (P/H²)·1.77·0.16·n²/(n² + 0.16)³ and the spread of a = 1600 across the pile's 1000 mm,
// cos²(1.1·atan(x/1600)) integrated; so the thrust never decreases as the load comes nearer
// (it was 0 on the line of the wall and 0.46 kN at 10 mm), and the wall's largest moment with
// it.
TEST(SlopesAndLoads, PointLoadNearTheWallKeepsItsThrust) {
    const double H = walltest::wallH, s = walltest::wallSpacing, P = 1e5, a04 = 0.4 * H;
    xSolver solver = walltest::sandWall(10000);
    ASSERT_EQ(solver.model.create_Stratigraphy(&solver.data), DASTEL_OK);
    const std::vector<xSoilLayer>& layers = solver.model.layers;
    double spread = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double x = -s / 2 + (i + 0.5) * s / n;
        spread += std::pow(std::cos(1.1 * std::atan(x / a04)), 2) * s / n;
    }
    auto thrust = [&](double a, bool check) {
        osg::ref_ptr<xPuntiformLoad> load = new xPuntiformLoad;
        load->setValue(P);
        load->setPosition(a);
        const xLoadPress p = xPuntiform().computeLoadPress(load.get(), 1, 0, layers, {0.0, 0.0}, H, s, 10000);
        double T = 0;
        for (const xLayerPress& d : p.layerPress) {
            T -= d.getResultantX();
            if (check)
                for (const diag_Point& pt : d.points) {
                    const double nz = (-d.startPoint.y + pt.x) / H;
                    const double hand =
                        P / (H * H) * 1.77 * 0.16 * nz * nz / std::pow(nz * nz + 0.16, 3) * spread;
                    EXPECT_NEAR(pt.y, hand, 1e-6 * hand + 1e-15);
                }
        }
        return T;
    };
    double previous = 0;
    for (double a : {1000.0 * 1000, 3000.0, 1601.0, 1600.0, 1000.0, 300.0, 100.0, 10.0, 0.0}) {
        const double T = thrust(a, a <= a04);
        EXPECT_GE(T, previous) << "a = " << a;
        previous = T;
    }
    EXPECT_NEAR(thrust(0, false), thrust(a04, false), 1e-12 * thrust(a04, false));
    // The closed-form thrust at 0.4 H, 1.77·0.16·(P/H)·spread·∫ n²/(n² + 0.16)³ dn to n = 2.5
    // (Simpson, fine), against the diagrams' trapezoids on 100 mm nodes.
    double integral = 0;
    const int m = 100000;
    for (int i = 0; i <= m; ++i) {
        const double nz = 2.5 * i / m, w = (i == 0 || i == m) ? 1 : (i % 2 ? 4 : 2);
        integral += w * nz * nz / std::pow(nz * nz + 0.16, 3);
    }
    integral *= 2.5 / m / 3;
    const double hand = 1.77 * 0.16 * P / H * spread * integral;
    EXPECT_NEAR(thrust(0, false), hand, 5e-3 * hand);

    // Through the whole run: the load on the line of the wall bends it as much as at 1 m (both
    // nearer than 0.4 H) and more than at 3 m.
    auto moment = [&](double a) {
        xSolver w = walltest::sandWall(10000);
        osg::ref_ptr<xPuntiformLoad> load = new xPuntiformLoad;
        load->setObjectID(3, "P");
        load->setValue(P);
        load->setPosition(a);
        addSoilLoad(w, load);
        const WallRunResult r = analyseWall(w);
        EXPECT_EQ(r.code, PARAERR_NONE);
        return r.results.combinations.empty() ? 0.0 : largestAbs(r.results.combinations[0].femResults.moment);
    };
    EXPECT_NEAR(moment(0), moment(1000), 1e-9 * moment(1000));
    EXPECT_GT(moment(0), moment(3000));
}

// Loads on the excavation side are no loads behind the wall: a line, a strip starting in front
// (or straddling the wall) and a point load at a negative position are refused with the load
// named, and no result is given; a load at the wall's line (0) is accepted.
TEST(SlopesAndLoads, LoadsOnTheExcavationSideAreRefused) {
    struct Case {
        const char* name;
        osg::ref_ptr<xSoilLoad> load;
        const char* where;
    };
    auto line = [](double a) {
        osg::ref_ptr<xLinearLoad> l = new xLinearLoad;
        l->setObjectID(1, "Linea");
        l->setValue(50);
        l->setPosition(a);
        return l;
    };
    auto point = [](double a) {
        osg::ref_ptr<xPuntiformLoad> l = new xPuntiformLoad;
        l->setObjectID(2, "Punto");
        l->setValue(1e5);
        l->setPosition(a);
        return l;
    };
    auto strip = [](double a, double b) {
        osg::ref_ptr<xNastriformLoad> l = new xNastriformLoad;
        l->setObjectID(3, "Nastro");
        l->setStartValue(0.02);
        l->setEndValue(0.02);
        l->setPosition(a);
        l->setExtension(b);
        return l;
    };
    const Case cases[] = {
        {"line 2 m in front", line(-2000), "'Linea', posizione -2 m"},
        {"line 8 m in front", line(-8000), "'Linea', posizione -8 m"},
        {"point 1 m in front", point(-1000), "'Punto', posizione -1 m"},
        {"point 3 m in front", point(-3000), "'Punto', posizione -3 m"},
        {"strip in front", strip(-4000, 2000), "'Nastro', posizione -4 m"},
        {"strip across the wall", strip(-1000, 3000), "'Nastro', posizione -1 m"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        xSolver solver = walltest::sandWall(10000);
        addSoilLoad(solver, c.load);
        const WallRunResult r = analyseWall(solver);
        EXPECT_EQ(r.code, PARAERR_ERROR);
        ASSERT_EQ(r.messages.size(), 1u);
        EXPECT_EQ(r.messages[0].getID(), DASTEL_ERR_LOAD_ON_EXCAVATION_SIDE);
        EXPECT_EQ(r.messages[0].getText(),
                  std::string("Combinazione 'A': carico sul lato di scavo (posizione "
                              "negativa): i carichi sul terreno agiscono solo a monte "
                              "della paratia (") +
                      c.where + ")");
        EXPECT_TRUE(r.results.combinations.empty());
    }
    for (const osg::ref_ptr<xSoilLoad>& load :
         {osg::ref_ptr<xSoilLoad>(line(0)), osg::ref_ptr<xSoilLoad>(point(0)),
          osg::ref_ptr<xSoilLoad>(strip(0, 2000))}) {
        xSolver solver = walltest::sandWall(10000);
        addSoilLoad(solver, load);
        EXPECT_EQ(analyseWall(solver).code, PARAERR_NONE) << load->getName();
    }
}
// The cantilever of 10 m (excavation 4 m) under Rankine's pressure of a slope acting to the toe,
// the beam loaded across by Ka(beta)·gamma·z, Ka = 0.4142 at 20° and 0.6600 at 29°, against
// Kp = 3 in front: Blum's condition (the moment of the pressures about every depth below the
// excavation within the springs' limit forces about it, `blum_slope.py` beside this file)
// needs a wall of at least 8.7 m at 20° and 10.5 m at 29°. The run finds a result for 10 m at
// 20°, none (no equilibrium) at 29°, and a result for 11 m and 12 m at 29°. (With the slope
// ending at the first split, as before, the 10 m wall at 29° came out with a smaller moment
// than at 20°; with the vertical stress taken as gamma·z/cos(beta) the least length at 29° was
// 11.3 m and the 11 m wall had no equilibrium.)
TEST(SlopesAndLoads, CantileverUnderASteepBackfillNeedsBlumsEmbedment) {
    const double saved = cantileverLength;
    struct Case {
        double L, beta;
        bool result;
    };
    for (const Case c :
         {Case{10000, 20, true}, Case{10000, 29, false}, Case{11000, 29, true}, Case{12000, 29, true}}) {
        SCOPED_TRACE(c.L);
        SCOPED_TRACE(c.beta);
        cantileverLength = c.L;
        xSolver s = slopeWall(false, degrees(c.beta), FORMUL_RANKINE);
        const WallRunResult r = analyseWall(s);
        if (c.result) {
            EXPECT_EQ(r.code, PARAERR_NONE);
        } else {
            ASSERT_EQ(r.messages.size(), 1u);
            EXPECT_EQ(r.messages[0].getID(), DASTEL_ERR_NONLINEAR_NOT_CONVERGED);
        }
    }
    cantileverLength = saved;
}
