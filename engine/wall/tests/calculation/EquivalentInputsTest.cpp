// Pairs of inputs that describe the same wall give the same results: levels that need a node
// a hair apart (the water level in front beside the excavation level, one anchor row entered
// as two rows), the soil regions listed top-down or bottom-up.

#include "engine/wall/analysis/xSheetpilingRes.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/driver/xSolver.h"
#include "engine/wall/tests/WallTestFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace {

using std::numbers::pi;

// What a designer reads off one combination: the head displacement, the largest moment and
// shear, the anchor force (of one anchor, the largest over the rows), every check factor and
// the rotation level.
struct Figures {
    double head = 0, moment = 0, shear = 0, anchor = 0;
    double wall = 0, tendon = 0, pullOut = 0, translation = 0, rotation = 0, zRot = 0, displacement = 0;
    double hydraulic = 0;
};

double largestMagnitude(const xDiagram& d) {
    double m = 0.0;
    for (const diag_Point& p : d.points)
        m = std::max(m, std::fabs(p.y));
    return m;
}

struct Outcome {
    xParaErrorsType code = PARAERR_NONE;
    std::string message;
    Figures figures;
    bool rigidBodyRecord = false;
};

Outcome solve(xSolver& solver) {
    Outcome out;
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    out.code = solver.solve(results, uls, sls, messages);
    for (const xParaError& m : messages)
        if (m.getType() == xParaError::TYPE_ERROR)
            out.message += m.getText() + "\n";
    if (out.code != PARAERR_NONE || results.combinations.size() != 1)
        return out;
    const xFemResults& f = results.combinations[0].femResults;
    Figures& g = out.figures;
    g.head = std::fabs(f.transDisp.points.front().y);
    g.moment = largestMagnitude(f.moment);
    g.shear = largestMagnitude(f.shear);
    for (const AnchorSoll& a : f.anchors)
        g.anchor = std::max(g.anchor, a.N.points.empty() ? 0.0 : std::fabs(a.N.points[0].y));
    g.wall = uls.structural.getSfMin(nullptr);
    g.tendon = uls.structAnchor.getSfMin(nullptr);
    g.pullOut = uls.geoAnchor.getSfMin(nullptr);
    out.rigidBodyRecord = uls.rigidBody.records.size() == 1;
    if (out.rigidBodyRecord) {
        g.translation = uls.rigidBody.records[0].SFTrasl();
        g.rotation = uls.rigidBody.records[0].SfRot();
        g.zRot = uls.rigidBody.records[0].zRot;
    }
    g.displacement = sls.displacements.computeSfMin();
    g.hydraulic = uls.hydraulic.getSfMin(nullptr);
    return out;
}

// The cantilever of the reference tests (1000 × 600 panels, E 30000 N/mm², dry sand, Rankine,
// springs limited by the passive pressure) 10 m long, excavated 4 m, springs every 250 mm, in a
// dense sand (φ 38°, γ 18, saturated 20 kN/m³) with the water 2 m below the head behind the
// wall and at the excavation level in front; the wall, the rigid-body motion, the
// displacements, piping and uplift checked.
xSolver wetCantilever() {
    xSolver solver = walltest::sandWall(10000);
    xPile_Sheetpiling& wall = walltest::wallOf(solver);
    wall.checkSettings.reinfSettings = walltest::rcSettings();
    wall.checkSettings.setHeadDispLim(100);
    wall.checkSettings.setJtsDispLim(100);
    xSheetpilingData& data = solver.data;
    data.calcSettings.setStepMolle(250);
    xSoilProps& sand = data.soilLayers[0].soil;
    sand.set_InternalFriction(38 * pi / 180);
    sand.setSaturatedUnitWeight(2e-5);
    data.waterTable.setIsDefined(true);
    data.waterTable.setLivelloMonte(-2000);
    data.waterTable.setLivelloValle(-walltest::wallH);
    xLoadComb& comb = data.loadCombs[0];
    comb.actions[0].set("Permanente strutturali", true, 1.0, 1.0);
    comb.actions[2].set("Spinta idrostatica", true, 1.0, 1.0);
    xLoadComb::initChecks(comb.checks);
    for (pCheckTypes t :
         {CHECK_WALL_STRUCTURAL, CHECK_RIGID_BODY_MOTION, CHECK_DISPLACEMENTS, CHECK_PIPING, CHECK_UPLIFT})
        comb.checks[t] = true;
    return solver;
}

// One row of ten anchors (one per pile) 1.5 m below the head, 15° below the horizontal: Ø40
// bars (fyk 1860, γs 1.15), free length 8 m, grouted bulb Ø150 × 8 m with a bond stress of
// 150 kPa.
xAnchor anchorRow(double depth, int number) {
    xAnchor a;
    a.setIdObj(70 + number);
    a.headDepth = depth;
    a.setAngleRad(15 * pi / 180);
    a.setFreeLength(8000);
    a.setcableDiam(40);
    a.setNumber(number);
    a.setBulbLength(8000);
    a.setbulbDiam(150);
    a.setAlphaD(1.2);
    a.material.setElasticityModulus(200000);
    a.settings.setFyk(1860);
    a.settings.setGammaS(1.15);
    a.settings.setCsi3(1.8);
    a.settings.setCsi4(1.75);
    a.settings.set_ValueType(CSI_MEAN);
    a.settings.setSoilCoeffType(SOILK_K0);
    a.settings.setuse_soil(false);
    a.settings.setadesione(0.15);
    a.settings.setattrito(0.0);
    return a;
}

// The wet cantilever excavated 5 m and held by the anchor row, the anchors checked too.
xSolver anchoredWall() {
    xSolver solver = wetCantilever();
    walltest::wallOf(solver).setDepth(5000);
    solver.data.waterTable.setLivelloValle(-5000);
    solver.data.anchors = {anchorRow(1500, 10)};
    xLoadComb& comb = solver.data.loadCombs[0];
    comb.checks[CHECK_ANCHOR_STRUCTURAL] = true;
    comb.checks[CHECK_ANCHOR_PULLOUT] = true;
    comb.ulsFactors[ULS_ANCHORS] = 1.2;
    return solver;
}

// The wet cantilever in two sands: φ 38° down to 6 m, φ 32° (γ 19, saturated 21 kN/m³) below.
xSolver twoSands() {
    xSolver solver = wetCantilever();
    xBoundSoilLayer upper = solver.data.soilLayers[0];
    upper.polygons = {{{-50000, 0}, {50000, 0}, {50000, -6000}, {-50000, -6000}, {-50000, 0}}};
    xBoundSoilLayer lower = upper;
    lower.polygons = {{{-50000, -6000}, {50000, -6000}, {50000, -30000}, {-50000, -30000}, {-50000, -6000}}};
    lower.soil.set_InternalFriction(32 * pi / 180);
    lower.soil.setUnitWeight(1.9e-5);
    lower.soil.setSaturatedUnitWeight(2.1e-5);
    solver.data.soilLayers = {upper, lower};
    return solver;
}

} // namespace

// Each pair is the reference input and one that describes the same wall; each result of the
// second must equal the first's within the stated relative tolerance (the rotation level
// within it times the wall length).
//  - The water in front 1e-5, 1e-3, 0.01 and 1 mm below the excavation level: the level
//    tolerance (a hundredth of the spring step, 2.5 mm) puts it at the excavation node, so
//    the mesh is the same and only the water changes: the net water pressure grows by
//    γw δ over the 6 m embedment, 60 N per mm against a thrust of 335 kN, which moves the
//    wall's results by at most 5e-4 per mm of δ (seen between δ = -1 and +1 mm, symmetric
//    about 0), and the head difference of 2 m over the wall grows by δ, which moves the
//    piping and uplift factor by 6e-4 per mm. Tolerance 1e-6 + 6e-4 δ/mm.
//  - 10 mm below: a node of its own, an element of 10 mm beside ones of 250 mm; the mesh
//    changes (and the water, 5e-3), tolerance 1e-2.
//  - One anchor row of ten anchors as two rows of five at the same level, 0.01 mm and 1 mm
//    apart: one node (1 mm is within the level tolerance), the same stiffness, the same force
//    per anchor, the wall held at one level; the bond stress of the bulbs is given, so a bulb
//    1 mm deeper resists as much. 1e-9.
//  - The two sands listed bottom-up instead of top-down: the same stratigraphy, 1e-9.
TEST(EquivalentInputs, SameWallSameResults) {
    struct Case {
        const char* what;
        std::function<xSolver()> reference, same;
        double tolerance;
    };
    auto waterAt = [](double delta) {
        return [delta] {
            xSolver s = wetCantilever();
            s.data.waterTable.setLivelloValle(-(walltest::wallH + delta));
            return s;
        };
    };
    auto twoRows = [](double apart) {
        return [apart] {
            xSolver s = anchoredWall();
            s.data.anchors = {anchorRow(1500, 5), anchorRow(1500 + apart, 5)};
            return s;
        };
    };
    const Case cases[] = {
        {"water in front 1e-5 mm off", wetCantilever, waterAt(1e-5), 1e-6},
        {"water in front 1e-3 mm off", wetCantilever, waterAt(1e-3), 1.6e-6},
        {"water in front 0.01 mm off", wetCantilever, waterAt(0.01), 7e-6},
        {"water in front 1 mm off", wetCantilever, waterAt(1), 6.01e-4},
        {"water in front 10 mm off", wetCantilever, waterAt(10), 1e-2},
        {"two anchor rows at one level", anchoredWall, twoRows(0), 1e-9},
        {"two anchor rows 0.01 mm apart", anchoredWall, twoRows(0.01), 1e-9},
        {"two anchor rows 1 mm apart", anchoredWall, twoRows(1), 1e-9},
        {"two sands bottom-up", twoSands,
         [] {
             xSolver s = twoSands();
             std::reverse(s.data.soilLayers.begin(), s.data.soilLayers.end());
             return s;
         },
         1e-9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        xSolver a = c.reference(), b = c.same();
        const Outcome ra = solve(a), rb = solve(b);
        ASSERT_EQ(ra.code, PARAERR_NONE) << ra.message;
        ASSERT_EQ(rb.code, PARAERR_NONE) << rb.message;
        ASSERT_TRUE(ra.rigidBodyRecord);
        ASSERT_TRUE(rb.rigidBodyRecord);
        const Figures &x = ra.figures, &y = rb.figures;
        std::printf(
            "%-32s head %.9g %.9g M %.9g %.9g T %.9g %.9g A %.9g %.9g wall %.9g %.9g tendon %.9g "
            "%.9g pull %.9g %.9g tr %.9g %.9g rot %.9g %.9g z %.9g %.9g disp %.9g %.9g hyd %.9g %.9g\n",
            c.what, x.head, y.head, x.moment, y.moment, x.shear, y.shear, x.anchor, y.anchor, x.wall, y.wall,
            x.tendon, y.tendon, x.pullOut, y.pullOut, x.translation, y.translation, x.rotation, y.rotation,
            x.zRot, y.zRot, x.displacement, y.displacement, x.hydraulic, y.hydraulic);
        auto same = [&](const char* name, double p, double q, double scale = 0.0) {
            EXPECT_NEAR(q, p, c.tolerance * (scale > 0 ? scale : std::fabs(p))) << name;
        };
        same("head displacement", x.head, y.head);
        same("largest moment", x.moment, y.moment);
        same("largest shear", x.shear, y.shear);
        same("anchor force", x.anchor, y.anchor);
        same("wall factor", x.wall, y.wall);
        same("tendon factor", x.tendon, y.tendon);
        same("pull-out factor", x.pullOut, y.pullOut);
        same("translation factor", x.translation, y.translation);
        same("rotation factor", x.rotation, y.rotation);
        same("rotation level", x.zRot, y.zRot, 10000);
        same("displacement factor", x.displacement, y.displacement);
        same("piping and uplift factor", x.hydraulic, y.hydraulic);
    }
}
// A solution that does not balance is no result. The wet cantilever's wall made 1e10 times
// stiffer than concrete (E 3e14 N/mm²): the beam's element stiffness, 12EJ/L³ = 4e18 N/mm,
// against springs of some 1e4 N/mm leaves the band solve with displacements whose loads,
// springs and reactions miss balance by whole percents: the combination ends with the error
// of its own, no combination result is kept and no check runs. The wall as given (E 30000)
// stands.
TEST(EquivalentInputs, UnbalancedSolutionIsNoResult) {
    xSolver solver = wetCantilever();
    walltest::wallOf(solver).material.setElasticityModulus(3e14);
    xSheetpilingRes results;
    xUltimateLimitStates uls;
    xServiceabilityLimitStates sls;
    std::vector<xParaError> messages;
    EXPECT_EQ(solver.solve(results, uls, sls, messages), PARAERR_ERROR);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getID(), DASTEL_ERR_NOT_IN_EQUILIBRIUM);
    EXPECT_EQ(messages[0].getType(), xParaError::TYPE_ERROR);
    EXPECT_EQ(messages[0].getIdObj(), 42);
    EXPECT_EQ(messages[0].getText(),
              "Combinazione 'A': soluzione non in equilibrio (carichi, molle e reazioni dei "
              "vincoli non si bilanciano): nessun risultato, controllare rigidezze e vincoli "
              "del modello");
    EXPECT_TRUE(results.combinations.empty());
    EXPECT_TRUE(uls.structural.combStress.empty());
    EXPECT_TRUE(uls.rigidBody.records.empty());
    EXPECT_TRUE(sls.displacements.dispCombRes.empty());

    xSolver sound = wetCantilever();
    const Outcome r = solve(sound);
    EXPECT_EQ(r.code, PARAERR_NONE) << r.message;
}
