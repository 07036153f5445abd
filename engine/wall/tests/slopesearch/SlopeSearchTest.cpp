// The global-stability search over the centre grid: against an outside numpy brute-force
// search, the classical stability number of a purely cohesive slope, a published benchmark
// slope by the simplified Bishop method, the bookkeeping per centre and per combination, the
// messages and the stream forms.

#include "../StreamTestSupport.h"
#include "../slope/SlopeTestSupport.h"
#include "engine/wall/checks/xSlopeStability.h"
#include "engine/wall/model/xSheetpilingData.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <memory>
#include <sstream>
#include <string>

using namespace slope_test;
using dastel_test::roundTrip;

namespace {

constexpr double kGammaW = 1e-5;

// Ground y = 0 left of the toe (0, 0), a straight slope up to (L, H), y = H beyond; soil from
// x = −25 m to 40 m down to −15 m. With widthstripe 100 the strips are 100 wide from the wall
// and the toe and the crest lie on strip sides.
xBoundSoilLayer slopeLayer(double L, double H, double c, double phi, double gamma) {
    const Polygon outline{Point{-25000, -15000}, Point{40000, -15000}, Point{40000, H},      Point{L, H},
                          Point{0, 0},           Point{-25000, 0},     Point{-25000, -15000}};
    return layer(outline, gamma, gamma, c, phi);
}

// A grid of (nx + 1) × (ny + 1) centres, each with radii from yc + rlo to yc + rhi.
xSlopeStabilitySettings gridSettings(int formulation, double x0, double y0, double step, int nx, int ny,
                                     double rlo, double rhi, double stepR) {
    xSlopeStabilitySettings s = settings(100);
    s.setFormulation(formulation);
    s.setStepradius(stepR);
    s.centersGrid.origin = Point{x0, y0};
    s.centersGrid.setStep(step);
    s.centersGrid.setXsteps(nx);
    s.centersGrid.setYsteps(ny);
    s.centersGrid.buildCentersGrid();
    for (xGridPoint& p : s.centersGrid.points) {
        p.setMinRadius(p.centre(1) + rlo);
        p.setMaxRadius(p.centre(1) + rhi);
    }
    return s;
}

xLoadComb stabilityComb(const std::string& name, int index, double gammaR) {
    xLoadComb comb;
    comb.setCombName(name);
    comb.setcombIndex(index);
    comb.checks[CHECK_GLOBAL_STABILITY] = true;
    comb.ulsFactors[ULS_GLOBAL_STABILITY] = gammaR;
    return comb;
}

struct Search {
    DastelErrorType run(xSlopeStability& S, const xSlopeStabilitySettings& s, const xLoadComb& comb,
                        double spacing = 1000) {
        return S.check(spacing, kGammaW, s, layers, xBoundSoilLayer(), {}, comb, water, strips, rejected);
    }
    std::vector<xBoundSoilLayer> layers;
    xWaterTable water;
    xSliceStrips strips;
    std::vector<err_circle> rejected;
};

// The circles of the numpy script: per centre index, radius → (textbook factor, factor with
// tan|α|, driving moment).
struct Circle {
    double xc, yc, R, textbook, engineForm, driving;
};

bool numpyCircles(const std::string& args, std::vector<Circle>& circles) {
    const char* python = std::getenv("VESK_PYTHON");
    const char* source = std::getenv("VESK_SOURCE_DIR");
    if (!python || !*python || !source || !*source) {
        ADD_FAILURE()
            << "VESK_PYTHON and VESK_SOURCE_DIR must name Debian's python3 (with python3-numpy) and the "
               "source root";
        return false;
    }
    const std::string cmd = std::string(python) + " " + source +
                            "/engine/wall/tests/slopesearch/slope_grid_reference.py " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << cmd;
        return false;
    }
    std::string out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe.get()))
        out += buf.data();
    const int status = pclose(pipe.release());
    std::istringstream in(out);
    int index = 0;
    Circle c{};
    while (in >> index >> c.xc >> c.yc >> c.R >> c.textbook >> c.engineForm >> c.driving)
        circles.push_back(c);
    if (status != 0 || circles.empty()) {
        ADD_FAILURE() << "the numpy reference failed (is python3-numpy installed?): " << cmd << "\n" << out;
        return false;
    }
    return true;
}

// A homogeneous dry slope 1:1.5, H = 6 m, c = 10 kPa, φ = 25°, γ = 19 kN/m³; 20 centres, 13
// radii each, Bishop. The numpy script evaluates every circle of the same grid with thin
// slices. Per centre, the engine's best circle must be the numpy best of that centre (with
// the engine's tan|α|, within the slices' discretisation 1e-3), and the overall minimum no
// larger than the best textbook circle of the grid.
TEST(SlopeSearch, GridSearchAgainstNumpyBruteForce) {
    const double L = 9000, H = 6000, c = 0.01, phi = 0.4363, gamma = 1.9e-5, s = 1000;
    Search run;
    run.layers = {slopeLayer(L, H, c, phi, gamma)};
    const xSlopeStabilitySettings set = gridSettings(1, -2000, 7000, 1500, 4, 3, -1000, 5000, 500);
    xSlopeStability S;
    ASSERT_EQ(run.run(S, set, stabilityComb("A1", 0, 1.0), s), DASTEL_OK);
    EXPECT_TRUE(run.rejected.empty());

    std::vector<Circle> ref;
    ASSERT_TRUE(numpyCircles("9000 6000 0.01 0.4363 1.9e-5 1000 -2000 7000 1500 4 3 -1000 5000 500", ref));
    ASSERT_EQ(ref.size(), 20u * 13u);

    // Best circle of each centre by the numpy script.
    std::map<std::pair<double, double>, std::vector<const Circle*>> byCentre;
    double textbookMin = 1e10;
    for (const Circle& circle : ref) {
        byCentre[{circle.xc, circle.yc}].push_back(&circle);
        textbookMin = std::min(textbookMin, circle.textbook);
    }
    std::vector<xGridPointResults>& grid = S.get_gridPointRes();
    ASSERT_EQ(grid.size(), 20u);
    for (std::size_t i = 0; i < grid.size(); ++i) {
        const xGridPointResults& g = grid[i];
        EXPECT_EQ(g.centre.x, set.centersGrid.points[i].centre(0)); // grid order
        EXPECT_EQ(g.centre.y, set.centersGrid.points[i].centre(1));
        const auto& circles = byCentre[{g.centre.x, g.centre.y}];
        ASSERT_EQ(circles.size(), 13u);
        double best = 1e10;
        const Circle* chosen = nullptr;
        for (const Circle* circle : circles) {
            best = std::min(best, circle->engineForm);
            if (std::fabs(circle->R - g.radius) < 1e-6)
                chosen = circle;
        }
        ASSERT_NE(chosen, nullptr) << "radius " << g.radius << " is not one of the centre's radii";
        EXPECT_GT(chosen->driving, 0.0);
        EXPECT_NEAR(g.sf, chosen->engineForm, 1e-3 * chosen->engineForm) << "centre " << i;
        EXPECT_LE(chosen->engineForm, best * (1 + 1e-3)) << "centre " << i << " did not keep its best radius";
        EXPECT_LT(g.Mdestab, 0.0); // the mass slides towards −x
        EXPECT_NEAR(g.sf, std::fabs(g.Mstab / g.Mdestab), 1e-12 * g.sf);
    }

    // The overall worst circle is the lowest of the centres' best circles.
    double lowest = 1e10;
    const xGridPointResults* worst = nullptr;
    for (const xGridPointResults& g : grid)
        if (lowest > g.sf) {
            lowest = g.sf;
            worst = &g;
        }
    EXPECT_EQ(S.getSf(), lowest);
    EXPECT_EQ(S.getXC(), worst->centre.x);
    EXPECT_EQ(S.getYC(), worst->centre.y);
    EXPECT_EQ(S.getRadius(), worst->radius);
    EXPECT_EQ(S.getMstab(), worst->Mstab);
    EXPECT_EQ(S.getMdestab(), worst->Mdestab);
    EXPECT_LE(S.getSf(), textbookMin * (1 + 1e-3));
    EXPECT_GT(S.getSf(), 0.95 * textbookMin); // tan|α| lowers only the few slices with α < 0

    // The worst circle's slices: left to right, each within the circle and covering its mass.
    const auto& slices = S.getStripesMin();
    ASSERT_GT(slices.size(), 50u);
    double area = 0.0;
    for (std::size_t k = 0; k < slices.size(); ++k) {
        ASSERT_FALSE(slices[k].empty());
        if (k > 0) {
            EXPECT_GT(slices[k][0].barycentre(0), slices[k - 1][0].barycentre(0));
        }
        for (const xClipData& piece : slices[k])
            area += piece.area;
        EXPECT_GT(slices[k][0].baseLength, 0.0);
    }
    EXPECT_GT(area, 1e6);
}

// Purely cohesive soil, slope 75°, H = 5 m, c = 20 kPa, γ = 20 kN/m³. Taylor's stability
// number for φ = 0 and β = 75° is N = c / (F γ H) = 0.219 (Taylor 1937, "Stability of earth
// slopes", J. Boston Soc. Civ. Eng. 24; the toe-circle values of his chart, also in Taylor's
// "Fundamentals of Soil Mechanics", 1948), so F = 0.02 / (0.219 · 2e-5 · 5000) = 0.913. The
// method of slices takes all the soil inside the circle, where Taylor's arc ends at the toe,
// so the critical circle lies a few per cent above his value (about 2.6 % in a fine search,
// 3.7 % on this grid of 49 centres and 31 radii each), never below it.
TEST(SlopeSearch, PurelyCohesiveSlopeApproachesTaylor) {
    const double H = 5000, c = 0.02, gamma = 2e-5;
    const double L = H / std::tan(75.0 * std::acos(-1.0) / 180.0);
    const double taylor = c / (0.219 * gamma * H);
    Search run;
    run.layers = {slopeLayer(L, H, c, 0.0, gamma)};
    for (int formulation : {0, 1}) {
        xSlopeStability S;
        run.strips.clear();
        ASSERT_EQ(run.run(S, gridSettings(formulation, -2500, 5500, 500, 6, 6, -1500, 1500, 100),
                          stabilityComb("A2", 1, 1.0)),
                  DASTEL_OK);
        EXPECT_NEAR(S.getSf(), taylor, 0.05 * taylor) << "formulation " << formulation;
        EXPECT_GT(S.getSf(), 0.99 * taylor);
    }
}

// The first example of "Example problems for testing soil slope stability programs" (Giam and
// Donald, Monash University, 1989), the homogeneous dry slope every verification of the
// simplified Bishop method starts from: a 2:1 slope 10 m high, the firm base 5 m below the toe,
// c' = 3 kPa, φ' = 19.6°, γ = 20 kN/m³. Published factor of safety (simplified Bishop, the
// referee's value): 1.00. The grid of centres surrounds the critical one (the worst centre lies
// inside it, not on its edge), the radii every circle whose lowest point lies 2 m above to 3 m
// below the toe; the critical circle is found within 2 % (tan|α| of the slices below the centre
// can only lower the factor, so it lies at or just below the published value).
TEST(SlopeSearch, HomogeneousSlopeBenchmarkByBishop) {
    const double H = 10000, L = 20000;
    const Polygon outline{Point{-20000, -5000}, Point{50000, -5000}, Point{50000, H}, Point{L, H},
                          Point{0, 0},          Point{-20000, 0},    Point{-20000, -5000}};
    Search run;
    run.layers = {layer(outline, 2e-5, 2e-5, 0.003, 19.6 * std::acos(-1.0) / 180.0)};
    xSlopeStability S;
    ASSERT_EQ(run.run(S, gridSettings(1, -6000, 20000, 1000, 14, 14, -2000, 3000, 250), stabilityComb("A2", 1, 1.0)),
              DASTEL_OK);
    EXPECT_NEAR(S.getSf(), 1.00, 0.02) << "centre (" << S.getXC() << ", " << S.getYC() << "), R " << S.getRadius();
    EXPECT_GT(S.getXC(), -6000.0);
    EXPECT_LT(S.getXC(), 8000.0);
    EXPECT_GT(S.getYC(), 20000.0);
    EXPECT_LT(S.getYC(), 34000.0);
}

// A soil block from x = −15 m to 40 m, its ground at y = 13 m up to x = 4 m, rising to 15 m at
// x = 10 m and level beyond: circles centred inside it cross the ground above the centre and
// are rejected; circles centred above it are evaluated (near the rise, so that the mass they
// cut is not symmetric about the centre and turns towards −x). No circle of these tests
// reaches the model's sides or bottom.
struct BlockRun : Search {
    BlockRun() {
        const Polygon outline{Point{-15000, -10000}, Point{40000, -10000}, Point{40000, 15000}, Point{10000, 15000},
                              Point{4000, 13000},    Point{-15000, 13000}, Point{-15000, -10000}};
        layers = {layer(outline, 2e-5, 2e-5, 0.02, 0.0)};
    }
    xSlopeStabilitySettings grid(std::initializer_list<std::array<double, 4>> points, double stepR = 1000) {
        xSlopeStabilitySettings s = settings(500);
        s.setStepradius(stepR);
        for (const auto& p : points) {
            xGridPoint g;
            g.centre = Point{p[0], p[1]};
            g.setMinRadius(p[2]);
            g.setMaxRadius(p[3]);
            s.centersGrid.points.push_back(g);
        }
        return s;
    }
};

// Radii 5000 … 10000 by 1000: n = 6, dR = 833.33…, radii 5000 … 9166.67 (10000 is not tried).
TEST(SlopeSearch, RejectedCirclesAndRadii) {
    BlockRun run;
    xSlopeStability S;
    ASSERT_EQ(run.run(S, run.grid({{-2000, 12000, 5000, 10000}, {12000, 20000, 5000, 10000}}),
                      stabilityComb("A", 0, 1)),
              DASTEL_OK);
    ASSERT_EQ(run.rejected.size(), 1u);
    EXPECT_EQ(run.rejected[0].xc, -2000);
    EXPECT_EQ(run.rejected[0].yc, 12000);
    EXPECT_EQ(run.rejected[0].rMin, 5000);
    EXPECT_NEAR(run.rejected[0].rMax, 5000 + 5 * 5000.0 / 6, 1e-9);
    ASSERT_EQ(S.get_gridPointRes().size(), 1u);
    EXPECT_LT(S.get_gridPointRes()[0].sf, 1e9);

    std::vector<xParaError> errors;
    addIgnoredCircleMessages(run.rejected, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getText(),
              "I cerchi di centro (-2.00,12.00) e raggi tra [5.00,9.17], sono stati ignorati "
              "perche' il centro e' al di sotto dell'intersezione con il profilo");
    EXPECT_EQ(errors[0].getType(), xParaError::TYPE_WARNING);
    EXPECT_EQ(errors[0].getID(), static_cast<DastelErrorType>(-1));
    EXPECT_EQ(errors[0].getIdObj(), -1);

    // One radius (min = max): the singular text. A second combination with the same list
    // widens the entry of the same centre.
    BlockRun one;
    xSlopeStability S1;
    ASSERT_EQ(
        one.run(S1, one.grid({{-2000, 12000, 8000, 8000}, {3000, 20000, 8000, 8000}}), stabilityComb("A", 0, 1)),
        DASTEL_OK);
    errors.clear();
    addIgnoredCircleMessages(one.rejected, errors);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getText(),
              "Il cerchio di centro (-2.00,12.00) di raggio R=8.00, e' ignorato perche' il "
              "centro e' al di sotto dell'intersezione con il profilo");
    xSlopeStability S2;
    ASSERT_EQ(
        one.run(S2, one.grid({{-2000, 12000, 6000, 6000}, {3000, 20000, 8000, 8000}}), stabilityComb("B", 1, 1)),
        DASTEL_OK);
    ASSERT_EQ(one.rejected.size(), 1u);
    EXPECT_EQ(one.rejected[0].rMin, 6000);
    EXPECT_EQ(one.rejected[0].rMax, 8000);

    // Every circle rejected: code 31.
    BlockRun none;
    xSlopeStability S3;
    EXPECT_EQ(none.run(S3, none.grid({{-2000, 12000, 5000, 10000}}), stabilityComb("A", 0, 1)),
              DASTEL_ERR_EMPTY_CENTRE_GRID);
    EXPECT_TRUE(S3.get_gridPointRes().empty());
}

TEST(SlopeSearch, FailureCodes) {
    BlockRun run;
    const auto good = run.grid({{0, 20000, 6000, 7000}});
    xSlopeStability S;
    xLoadComb noFactor = stabilityComb("A", 0, 1);
    noFactor.ulsFactors.clear();
    EXPECT_EQ(run.run(S, good, noFactor), DASTEL_ERR_STABILITY_FACTORS);
    EXPECT_EQ(run.run(S, good, stabilityComb("A", 0, 1e-7)), DASTEL_ERR_STABILITY_FACTORS);
    xSlopeStabilitySettings other = good;
    other.setFormulation(2);
    EXPECT_EQ(run.run(S, other, stabilityComb("A", 0, 1)), DASTEL_ERR_STABILITY_FORMULATION);
    // minRadius > maxRadius after a valid centre.
    EXPECT_EQ(
        run.run(S, run.grid({{0, 20000, 6000, 7000}, {0, 21000, 8000, 7000}}), stabilityComb("A", 0, 1)),
        DASTEL_ERR_FAILURE_CIRCLES);
    // A range without a positive step defines no radii; equal radii need none.
    EXPECT_EQ(run.run(S, run.grid({{0, 20000, 6000, 7000}}, 0.0), stabilityComb("A", 0, 1)),
              DASTEL_ERR_FAILURE_CIRCLES);
    EXPECT_EQ(run.run(S, run.grid({{0, 20000, 6000, 6000}}, 0.0), stabilityComb("A", 0, 1)), DASTEL_OK);
    // An empty grid (on a fresh result: the centres' results are only ever appended to).
    xSlopeStability fresh;
    EXPECT_EQ(run.run(fresh, settings(500), stabilityComb("A", 0, 1)), DASTEL_ERR_EMPTY_CENTRE_GRID);
    // An empty layer polygon.
    Search empty;
    empty.layers = {xBoundSoilLayer()};
    empty.layers[0].polygons.emplace_back();
    EXPECT_EQ(empty.run(S, good, stabilityComb("A", 0, 1)), DASTEL_ERR_EMPTY_POLYGONS);
}

xSheetpilingData blockData() {
    xSheetpilingData data;
    osg::ref_ptr<xPile_Sheetpiling> wall = new xPile_Sheetpiling;
    wall->setIdObj(77);
    wall->setSpacing(1000);
    data.wall = wall;
    data.soilLayers = BlockRun().layers;
    xSlopeStabilitySettings& s = data.calcSettings.slopeSettings;
    s.setWidthstripe(500);
    s.setStepradius(1000);
    for (const auto& c : std::vector<std::array<double, 4>>{
             {-2000, 12000, 5000, 7000}, {10000, 20000, 6000, 8000}, {12000, 20000, 6000, 8000}}) {
        xGridPoint g;
        g.centre = Point{c[0], c[1]};
        g.setMinRadius(c[2]);
        g.setMaxRadius(c[3]);
        s.centersGrid.points.push_back(g);
    }
    return data;
}

// Per combination: the partial factor divides the factor and Mstab, not Mdestab; the circle
// is the same; a combination without the check is skipped.
TEST(SlopeSearch, DesignPerCombination) {
    xSheetpilingData data = blockData();
    data.loadCombs = {stabilityComb("SLU 1", 0, 1.0), stabilityComb("off", 1, 1.0),
                      stabilityComb("SLU 3", 2, 1.1)};
    data.loadCombs[1].checks[CHECK_GLOBAL_STABILITY] = false;
    xSlopeStabilityDesign design;
    std::vector<xParaError> errors;
    ASSERT_EQ(design.check(data, errors), DASTEL_OK);
    ASSERT_EQ(design.results.size(), 2u);
    xSlopeStability& a = design.results[0];
    xSlopeStability& b = design.results[1];
    EXPECT_EQ(a.getCombName(), "SLU 1");
    EXPECT_EQ(b.getCombIndex(), 2);
    EXPECT_EQ(b.getIdObj(), 77);
    EXPECT_LT(a.getSf(), 1e9);
    EXPECT_NEAR(b.getSf(), a.getSf() / 1.1, 1e-12 * a.getSf());
    EXPECT_NEAR(b.getMstab(), a.getMstab() / 1.1, 1e-9 * std::fabs(a.getMstab()));
    EXPECT_EQ(b.getMdestab(), a.getMdestab());
    EXPECT_EQ(b.getRadius(), a.getRadius());
    EXPECT_EQ(b.getXC(), a.getXC());
    // Two evaluated centres; the rejected one warned once for both combinations.
    EXPECT_EQ(a.get_gridPointRes().size(), 2u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].getText(),
              "I cerchi di centro (-2.00,12.00) e raggi tra [5.00,6.33], sono stati ignorati "
              "perche' il centro e' al di sotto dell'intersezione con il profilo");
    EXPECT_EQ(design.getSf(), b.getSf());
    EXPECT_EQ(design.getIndex(), 1.0);

    // A failing combination returns its code; earlier results stay, no messages, the
    // minimum is not updated.
    data.loadCombs[2].ulsFactors.clear();
    xSlopeStabilityDesign failing;
    errors.clear();
    EXPECT_EQ(failing.check(data, errors), DASTEL_ERR_STABILITY_FACTORS);
    EXPECT_EQ(failing.results.size(), 1u);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(failing.getSf(), 1e10);

    data.wall = nullptr;
    EXPECT_EQ(xSlopeStabilityDesign().check(data, errors), DASTEL_ERR_NO_PILE_WALL);
}

// Minimum and messages: 0.8, 0.9, 0.7 give 0.7 at index 2 and messages for the first and
// third; 0.9, 0.8, 0.7 give three.
TEST(SlopeSearch, MinimumAndMessages) {
    for (const auto& [factors, expected] : std::vector<std::pair<std::array<double, 3>, std::vector<int>>>{
             {{0.8, 0.9, 0.7}, {0, 2}}, {{0.9, 0.8, 0.7}, {0, 1, 2}}, {{1.2, 1.5, 1.1}, {}}}) {
        xSlopeStabilityDesign design;
        for (int i = 0; i < 3; ++i) {
            xSlopeStability S;
            S.setCheckID(5, i, "C" + std::to_string(i));
            S.setSf(factors[i]);
            design.results.push_back(S);
        }
        xCheckInfoList messages;
        EXPECT_EQ(design.getSfMin(&messages), *std::min_element(factors.begin(), factors.end()));
        EXPECT_EQ(design.getIndex(), 2.0);
        ASSERT_EQ(messages.size(), expected.size());
        for (std::size_t k = 0; k < expected.size(); ++k) {
            EXPECT_EQ(messages[k]->getCombIndex(), expected[k]);
            EXPECT_EQ(messages[k]->getSf(), factors[expected[k]]);
            EXPECT_EQ(messages[k]->getIdObj(), 5);
        }
    }
    EXPECT_EQ(xSlopeStabilityDesign().getSfMin(nullptr), 1e10);

    xSlopeStability S;
    S.setCheckID(3, 4, "SLU 1");
    S.getstabChekData() = stabChekData{-1000, 7000, 0.75, 7000.5, 1e9, -2e9};
    osg::ref_ptr<slopeStabilityCheckInfo> info = S.getCheckInfo();
    EXPECT_EQ(info->getString(),
              "Verifica a stabilita' non soddisfatta comb=SLU 1, sf=0.75, R=7000.5, (xc, yc)=(-1000,7000)");
    EXPECT_EQ(info->getSf(), 0.75);
    EXPECT_EQ(info->getCombName(), "SLU 1");
    osg::ref_ptr<xCheckInfo> copy = info->clone();
    EXPECT_EQ(copy->getString(), info->getString());
}

TEST(SlopeSearch, StreamRoundTrip) {
    xSheetpilingData data = blockData();
    data.loadCombs = {stabilityComb("SLU 1", 0, 1.0), stabilityComb("SLU 2", 1, 1.2)};
    xSlopeStabilityDesign design;
    std::vector<xParaError> errors;
    ASSERT_EQ(design.check(data, errors), DASTEL_OK);
    const xSlopeStabilityDesign back = roundTrip(design);
    EXPECT_EQ(back.getSf(), design.getSf());
    EXPECT_EQ(back.getIndex(), design.getIndex());
    ASSERT_EQ(back.results.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        xSlopeStability a = design.results[i];
        xSlopeStability b = back.results[i];
        EXPECT_EQ(b.getCombName(), a.getCombName());
        EXPECT_EQ(b.getIdObj(), 77);
        EXPECT_EQ(b.getXC(), a.getXC());
        EXPECT_EQ(b.getYC(), a.getYC());
        EXPECT_EQ(b.getSf(), a.getSf());
        EXPECT_EQ(b.getRadius(), a.getRadius());
        EXPECT_EQ(b.getMstab(), a.getMstab());
        EXPECT_EQ(b.getMdestab(), a.getMdestab());
        ASSERT_EQ(b.get_gridPointRes().size(), a.get_gridPointRes().size());
        for (std::size_t k = 0; k < a.get_gridPointRes().size(); ++k) {
            const xGridPointResults& ga = a.get_gridPointRes()[k];
            const xGridPointResults& gb = b.get_gridPointRes()[k];
            EXPECT_EQ(gb.sf, ga.sf);
            EXPECT_EQ(gb.radius, ga.radius);
            EXPECT_EQ(gb.Mstab, ga.Mstab);
            EXPECT_EQ(gb.Mdestab, ga.Mdestab);
            EXPECT_EQ(gb.centre.x, ga.centre.x);
            EXPECT_EQ(gb.centre.y, ga.centre.y);
        }
        ASSERT_EQ(b.getStripesMin().size(), a.getStripesMin().size());
        ASSERT_FALSE(a.getStripesMin().empty());
        for (std::size_t k = 0; k < a.getStripesMin().size(); ++k) {
            ASSERT_EQ(b.getStripesMin()[k].size(), a.getStripesMin()[k].size());
            EXPECT_EQ(b.getStripesMin()[k][0].area, a.getStripesMin()[k][0].area);
            EXPECT_EQ(b.getStripesMin()[k][0].weight, a.getStripesMin()[k][0].weight);
            EXPECT_EQ(b.getStripesMin()[k][0].polygon.size(), a.getStripesMin()[k][0].polygon.size());
        }
    }

    // xGridPointResults: sf, radius, Mstab, Mdestab, x, y in a version-2 frame; version 1 is
    // refused by throwing it.
    const xGridPointResults g(1, 2, xPoint2d(3, 4), 5, 6);
    const std::string bytes = dastel_test::writeBytes([&](outstream& os) { g.pub_write(os); });
    using dastel_test::le32;
    using dastel_test::leDouble;
    EXPECT_EQ(bytes, le32(0x01010101) + le32(2) + leDouble(5) + leDouble(6) + leDouble(1) + leDouble(2) +
                         leDouble(3) + leDouble(4) + le32(0x02020202));
    std::string old = bytes;
    old.replace(4, 4, le32(1));
    dastel_test::Reader r(old);
    xGridPointResults target;
    try {
        target.pub_read(r.is);
        ADD_FAILURE() << "version 1 was accepted";
    } catch (int version) {
        EXPECT_EQ(version, 1);
    }

    // A damaged slice count is a read failure, not an allocation.
    xSlopeStability one;
    one.getStripesMin().resize(1);
    std::string damaged = dastel_test::writeBytes([&](outstream& os) { one.pub_write(os); });
    const std::string count = le32(1) + le32(0); // one slice of zero pieces
    const auto at = damaged.rfind(count);
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, 4, le32(100000000));
    dastel_test::Reader d(damaged);
    xSlopeStability readBack;
    EXPECT_THROW(readBack.pub_read(d.is), dastel::StreamError);
}

} // namespace

// The benchmark slope, whose soil ends 5 m below the toe, searched over a grid of centres from
// 8 m below the toe to 20 m above it (the level of the toe, y = 0, among them) with radii up to
// 30 m beyond the centre's height: most circles leave the soil model below it. Those are no
// mechanism of the model and are left out; every factor kept is a finite number, and the worst
// circle lies inside the model (its lowest point yc - R at or above the base, y = -5 m).
TEST(SlopeSearch, CirclesBelowTheSoilModelAreLeftOut) {
    const double H = 10000, L = 20000, base = -5000;
    const Polygon outline{Point{-20000, base}, Point{50000, base}, Point{50000, H},    Point{L, H},
                          Point{0, 0},         Point{-20000, 0},   Point{-20000, base}};
    Search run;
    run.layers = {layer(outline, 2e-5, 2e-5, 0.003, 19.6 * std::acos(-1.0) / 180.0)};
    xSlopeStabilitySettings s = gridSettings(1, -6000, -8000, 2000, 7, 14, 0, 0, 1000);
    for (xGridPoint& p : s.centersGrid.points) {
        p.setMinRadius(3000);
        p.setMaxRadius(std::fabs(p.centre(1)) + 30000);
    }
    xSlopeStability S;
    ASSERT_EQ(run.run(S, s, stabilityComb("A2", 1, 1.0)), DASTEL_OK);
    ASSERT_FALSE(S.get_gridPointRes().empty());
    for (const xGridPointResults& g : S.get_gridPointRes()) {
        EXPECT_TRUE(std::isfinite(g.sf)) << g.centre.x << ", " << g.centre.y;
        EXPECT_TRUE(std::isfinite(g.Mstab));
        EXPECT_TRUE(std::isfinite(g.Mdestab));
        if (g.sf < 1e10) {
            EXPECT_GE(g.centre.y - g.radius, base - 1e-6) << g.centre.x << ", " << g.centre.y;
        }
    }
    EXPECT_TRUE(std::isfinite(S.getSf()));
    EXPECT_LT(S.getSf(), 1e9);
    EXPECT_GE(S.getYC() - S.getRadius(), base - 1e-6);
    // They are listed, with the bottom named.
    EXPECT_TRUE(std::any_of(run.rejected.begin(), run.rejected.end(), [](const err_circle& e) {
        return e.reason == err_circle::ModelEdge && (e.edges & dastel::SlopeModelEdges::Bottom) &&
               std::fabs(e.yBottom + 5000) < 1e-3;
    }));
    std::vector<xParaError> errors;
    addIgnoredCircleMessages(run.rejected, errors);
    // One warning for the bottom, with as many circles as were left out there.
    std::size_t belowCircles = 0;
    std::set<std::pair<double, double>> belowCentres;
    for (const err_circle& e : run.rejected)
        if (e.reason == err_circle::ModelEdge && (e.edges & dastel::SlopeModelEdges::Bottom)) {
            belowCircles += e.radii.size();
            belowCentres.insert({e.xc, e.yc});
        }
    const std::string bottom = std::to_string(belowCircles) + " cerchi di " + std::to_string(belowCentres.size()) +
                               " centri ignorati: attraversano il fondo del modello (y = -5.00 m)";
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [&](const xParaError& e) { return e.getText() == bottom; }),
              1)
        << bottom;
}

namespace {

// The edges of a model 65 m wide (x = −50 m … 15 m), its bottom at y = −60 m, the ground at
// y = −4 m at its left side and y = 0 at its right side: which edges each circle crosses.
TEST(SlopeSearch, ModelEdgesCrossedByACircle) {
    const Polygon outline{Point{-50000, -60000}, Point{15000, -60000}, Point{15000, 0}, Point{0, 0},
                          Point{0, -4000},       Point{-50000, -4000}, Point{-50000, -60000}};
    xSliceStrips strips;
    ASSERT_EQ(buildSlopeStripes(xWaterTable(), settings(500), {layer(outline)}, xBoundSoilLayer(), strips), DASTEL_OK);
    dastel::SlopeModelEdges edges;
    edges.build(strips);
    ASSERT_TRUE(edges.valid);
    EXPECT_NEAR(edges.xLeft, -50000, 1e-6);
    EXPECT_NEAR(edges.xRight, 15000, 1e-6);
    EXPECT_NEAR(edges.yBottom, -60000, 1e-6);
    EXPECT_NEAR(edges.groundLeft, -4000, 1e-6);
    EXPECT_NEAR(edges.groundRight, 0, 1e-6);
    using E = dastel::SlopeModelEdges;
    // Each case by hand: at a side x the circle is at y = yc ∓ √(R² − (x − xc)²).
    const struct {
        double xc, yc, R;
        int expected;
    } cases[] = {
        {0, 1000, 11000, E::None},                        // through the toe, out through the ground
        {0, 1000, 15000, E::None},                        // touches x = 15 m at y = 1 m, above the ground
        {0, 1000, 15100, E::RightSide},                   // at x = 15 m: y = −0.74 m, below the ground
        {10000, 1000, 14866, E::RightSide},               // the grid corner's smallest radius: −13.0 m at 15 m
        {10000, 1000, 60504, E::LeftSide | E::RightSide}, // its largest: −6.8 m at −50 m, −59.3 m at 15 m
        {-20000, 1000, 61500, E::LeftSide | E::RightSide | E::Bottom}, // lowest point −60.5 m
        {-20000, 1000, 32000, E::LeftSide},               // at x = −50 m: y = −10.1 m
        {-20000, 1000, 20000, E::None},
        {-20000, -40000, 21000, E::Bottom},               // lowest point −61 m, no side reached
        {-20000, -39000, 21000, E::None},                 // touching the bottom is not crossing it
        {30000, 1000, 20000, E::RightSide},               // centre outside: −12.2 m at x = 15 m
        {30000, 1000, 15000, E::None},                    // touches the line x = 15 m at y = 1 m
    };
    for (const auto& c : cases)
        EXPECT_EQ(edges.crossed(Point{c.xc, c.yc}, c.R), c.expected) << c.xc << ", " << c.yc << ", R " << c.R;
}

} // namespace

namespace {

// Lines of a reference script, parsed as rows of numbers.
bool scriptRows(const std::string& script, const std::string& args, std::size_t columns,
                std::vector<std::vector<double>>& rows) {
    const char* python = std::getenv("VESK_PYTHON");
    const char* source = std::getenv("VESK_SOURCE_DIR");
    if (!python || !*python || !source || !*source) {
        ADD_FAILURE() << "VESK_PYTHON and VESK_SOURCE_DIR must name Debian's python3 (with python3-numpy) and the "
                         "source root";
        return false;
    }
    const std::string cmd =
        std::string(python) + " " + source + "/engine/wall/tests/slopesearch/" + script + " " + args + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) {
        ADD_FAILURE() << "cannot run " << cmd;
        return false;
    }
    std::string out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe.get()))
        out += buf.data();
    const int status = pclose(pipe.release());
    std::istringstream in(out);
    std::vector<double> row(columns);
    while (true) {
        for (double& v : row)
            in >> v;
        if (!in)
            break;
        rows.push_back(row);
    }
    if (status != 0 || rows.empty()) {
        ADD_FAILURE() << "the numpy reference failed (is python3-numpy installed?): " << cmd << "\n" << out;
        return false;
    }
    return true;
}

// The input of an anchored wall's calculation as the program makes it for a 4 m cut in sand
// (γ 18/20 kN/m³, φ' 30°, c' 0; piles 10 m long at 0.8 m; the water 3 m below the head
// behind, at the excavation bottom in front; 10 kPa behind the wall): the stratigraphy's
// default block from x = −50 m to 15 m, 60 m deep, with the excavation step at the wall; the
// program's default centre grid (origin (0, 1 m), 10 × 10 steps of 1 m), its radii from the
// distance to the toe to the depth of the model's bottom below the centre, by 0.5 m, strips
// 0.5 m wide, Bishop.
xSheetpilingData cutWallData() {
    xSheetpilingData data;
    osg::ref_ptr<xPile_Sheetpiling> wall = new xPile_Sheetpiling;
    wall->setIdObj(9);
    wall->setSpacing(800);
    wall->setLength(10000);
    wall->setDepth(4000);
    data.wall = wall;
    const Polygon outline{Point{-50000, -60000}, Point{15000, -60000}, Point{15000, 0}, Point{0, 0},
                          Point{0, -4000},       Point{-50000, -4000}, Point{-50000, -60000}};
    data.soilLayers = {layer(outline, 1.8e-5, 2.0e-5, 0.0, 30.0 * std::acos(-1.0) / 180.0)};
    data.waterTable.setIsDefined(true);
    data.waterTable.setLivelloMonte(-3000);
    data.waterTable.setLivelloValle(-4000);
    xLoadCond surcharge;
    osg::ref_ptr<xUniformLoad> q = new xUniformLoad;
    q->setValue(0.01);
    surcharge.soilLoads.push_back(q);
    data.loadConds = {surcharge};
    xLoadComb comb = stabilityComb("SLU GEO", 0, 1.0);
    comb.actions.resize(4);
    comb.actions[3].set("Sovraccarico", true, 1.0, 1.0);
    data.loadCombs = {comb};
    xSlopeStabilitySettings& s = data.calcSettings.slopeSettings;
    s.setFormulation(1);
    s.setWidthstripe(500);
    s.setStepradius(500);
    s.centersGrid.origin = Point{0, 1000};
    s.centersGrid.setStep(1000);
    s.centersGrid.setXsteps(10);
    s.centersGrid.setYsteps(10);
    s.centersGrid.buildCentersGrid();
    for (xGridPoint& p : s.centersGrid.points) {
        p.setMinRadius(std::hypot(p.centre(0), p.centre(1) + 10000));
        p.setMaxRadius(p.centre(1) + 60000);
    }
    return data;
}

// Before, every circle of this grid but a few was cut off at the model's sides, and the worst
// (centre (10, 1) m, R 60.5 m) turned the whole block out through the 59 m "face" at x = 15 m:
// F = 0.534. Now only the circles that enter and leave through the ground are searched. The
// numpy script searches the same grid by Bishop's method with thin slices: the lowest textbook
// factor is 2.50 (centre (0, 2) m, R 12 m), 2.344 with the engine's tan|α|; the engine, with
// strips 0.5 m wide, finds 2.346 at the same circle (within 0.5 % allowed for the strips). Every centre with a result is one where the
// script admits a circle, at one of the admitted radii; the worst circle's slices lie inside the
// model; the circles left out are listed with the edges they cross.
TEST(SlopeSearch, CutWallCirclesStayInTheSoil) {
    xSheetpilingData data = cutWallData();
    xSlopeStabilityDesign design;
    std::vector<xParaError> errors;
    ASSERT_EQ(design.check(data, errors), DASTEL_OK);
    ASSERT_EQ(design.results.size(), 1u);
    xSlopeStability& S = design.results[0];

    std::vector<std::vector<double>> ref;
    ASSERT_TRUE(scriptRows("cut_wall_reference.py", "0 1000 1000 10 10 500", 6, ref));
    double textbook = 1e10, engineForm = 1e10;
    std::map<std::pair<double, double>, std::vector<double>> admitted; // centre → radii
    for (const auto& r : ref) {
        textbook = std::min(textbook, r[3]);
        engineForm = std::min(engineForm, r[4]);
        admitted[{r[0], r[1]}].push_back(r[2]);
    }
    EXPECT_NEAR(textbook, 2.50, 0.01);
    EXPECT_NEAR(S.getSf(), engineForm, 0.005 * engineForm)
        << "centre (" << S.getXC() << ", " << S.getYC() << "), R " << S.getRadius();
    EXPECT_GT(S.getSf(), 2.0);
    EXPECT_LT(S.getMdestab(), 0.0); // towards the excavation

    ASSERT_EQ(S.get_gridPointRes().size(), admitted.size());
    for (const xGridPointResults& g : S.get_gridPointRes()) {
        const auto it = admitted.find({g.centre.x, g.centre.y});
        ASSERT_NE(it, admitted.end()) << "centre (" << g.centre.x << ", " << g.centre.y << ") admits no circle";
        EXPECT_TRUE(std::any_of(it->second.begin(), it->second.end(),
                                [&](double R) { return std::fabs(R - g.radius) < 1e-6; }))
            << "R " << g.radius << " at (" << g.centre.x << ", " << g.centre.y << ")";
        EXPECT_LT(g.Mdestab, 0.0);
    }
    ASSERT_FALSE(S.getStripesMin().empty());
    for (const auto& slice : S.getStripesMin())
        for (const xClipData& piece : slice)
            for (const Point& v : piece.polygon) {
                EXPECT_GT(v(0), -50000 + 1.0);
                EXPECT_LT(v(0), 15000 - 1.0);
                EXPECT_GT(v(1), -60000 + 1.0);
            }

    // The circles left out at the model's edges, summed up in one warning per edge with the
    // number of circles and of centres: the script counts, over the same grid and radii, the
    // circles whose crossing with a side's line lies between the bottom and the ground there
    // (2374 of 121 centres through the left side at x = -50 m, 11851 of 121 through the right
    // one at x = 15 m; none reaches the bottom, the largest radius stops short of it).
    std::vector<std::vector<double>> counts;
    ASSERT_TRUE(scriptRows("cut_wall_reference.py", "0 1000 1000 10 10 500 edges", 3, counts));
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0], (std::vector<double>{1, 2374, 121})) << "the counts quoted";
    EXPECT_EQ(counts[1], (std::vector<double>{2, 11851, 121})) << "the counts quoted";
    auto count = [](double v) { return std::to_string(static_cast<long>(v)); };
    std::vector<std::string> edgeWarnings;
    for (const xParaError& e : errors) {
        EXPECT_EQ(e.getText().find("I cerchi di centro"), std::string::npos) << e.getText();
        EXPECT_EQ(e.getText().find("Il cerchio di centro"), std::string::npos) << e.getText();
        if (e.getText().find("ignorati: attraversano") != std::string::npos) {
            EXPECT_EQ(e.getType(), xParaError::TYPE_WARNING);
            edgeWarnings.push_back(e.getText());
        }
    }
    EXPECT_EQ(edgeWarnings,
              (std::vector<std::string>{count(counts[0][1]) + " cerchi di " + count(counts[0][2]) +
                                            " centri ignorati: attraversano il lato sinistro del modello (x = -50.00 m)",
                                        count(counts[1][1]) + " cerchi di " + count(counts[1][2]) +
                                            " centri ignorati: attraversano il lato destro del modello (x = 15.00 m)"}));
    for (const xParaError& e : errors)
        EXPECT_EQ(e.getText().find("verso monte"), std::string::npos) << e.getText();
}

// The same soil, the excavation now on the right (the ground falls towards +x): every circle of
// the grid that stays in the soil turns it towards the retained side (+x). None is a failure
// of the wall's side: each is left out with the reason said, and the combination gets no
// factor (it used to get the factor's magnitude as if the soil slid into the excavation).
// With centres that only meet the model's sides, no factor either.
TEST(SlopeSearch, NoAdmissibleCircleGivesNoFactor) {
    xSheetpilingData data = cutWallData();
    const Polygon mirrored{Point{-50000, -60000}, Point{15000, -60000}, Point{15000, -4000}, Point{0, -4000},
                           Point{0, 0},           Point{-50000, 0},     Point{-50000, -60000}};
    data.soilLayers[0].polygons = {mirrored};
    data.loadConds.clear();
    data.loadCombs[0].actions.resize(3);
    xSlopeStabilitySettings& s = data.calcSettings.slopeSettings;
    s.centersGrid.points.clear();
    for (double xc : {-3000.0, -2000.0}) {
        xGridPoint p;
        p.centre = Point{xc, 3000};
        p.setMinRadius(std::hypot(xc, 13000));
        p.setMaxRadius(16000);
        s.centersGrid.points.push_back(p);
    }
    xSlopeStabilityDesign design;
    std::vector<xParaError> errors;
    ASSERT_EQ(design.check(data, errors), DASTEL_OK);
    EXPECT_TRUE(design.results.empty());
    EXPECT_EQ(design.getSf(), 1e10);
    ASSERT_EQ(errors.size(), 3u);
    // Radii from √(3² + 13²) = 13.34 m by (16 − 13.34) / 6 = 0.443 m: 13.34 … 15.56 m.
    EXPECT_EQ(errors[0].getText(), "I cerchi di centro (-3.00,3.00) e raggi tra [13.34,15.56], sono stati ignorati "
                                   "perche' il momento instabilizzante ruota il terreno verso monte");
    EXPECT_EQ(errors[1].getText().rfind("I cerchi di centro (-2.00,3.00) e raggi tra [13.15,", 0), 0u)
        << errors[1].getText();
    EXPECT_EQ(errors[2].getText(), "Nessun cerchio di crisi ammissibile per la stabilita' globale, comb=SLU GEO: "
                                   "fattore di sicurezza non calcolato");
    for (const xParaError& e : errors)
        EXPECT_EQ(e.getType(), xParaError::TYPE_WARNING);

    // Only circles through the model's right side (the grid's corner).
    xSheetpilingData sides = cutWallData();
    sides.calcSettings.slopeSettings.centersGrid.points = {sides.calcSettings.slopeSettings.centersGrid.points.back()};
    xSlopeStabilityDesign none;
    errors.clear();
    ASSERT_EQ(none.check(sides, errors), DASTEL_OK);
    EXPECT_TRUE(none.results.empty());
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.back().getText(), "Nessun cerchio di crisi ammissibile per la stabilita' globale, comb=SLU GEO: "
                                       "fattore di sicurezza non calcolato");
}

// The circles left out at the model's edges are summed up per edge: the grid's corner (10, 1) m
// alone, radii from √(10² + 11²) = 14.866 m to 61 m by 500 mm: n = ⌊46.134 / 0.5⌋ + 1 = 93
// circles, all through the right side, the largest (60.50 m) through the left one too. Searched
// twice into one list (as two combinations would), each circle still counts once. Singular
// forms for one circle and one centre.
TEST(SlopeSearch, CirclesAtTheModelEdgesAreSummedUpPerEdge) {
    xSheetpilingData data = cutWallData();
    xSlopeStabilitySettings& settings = data.calcSettings.slopeSettings;
    const auto corner = std::find_if(settings.centersGrid.points.begin(), settings.centersGrid.points.end(),
                                     [](const xGridPoint& p) { return p.centre(0) == 10000 && p.centre(1) == 1000; });
    ASSERT_NE(corner, settings.centersGrid.points.end());
    settings.centersGrid.points = {*corner};
    xSliceStrips strips;
    std::vector<err_circle> rejected;
    for (int pass = 0; pass < 2; ++pass) {
        xSlopeStability S;
        const DastelErrorType code = S.check(800, 1e-5, settings, data.soilLayers, data.boundaryLayer, data.loadConds,
                                             data.loadCombs[0], data.waterTable, strips, rejected);
        EXPECT_TRUE(code == DASTEL_OK || code == DASTEL_ERR_EMPTY_CENTRE_GRID) << code;
    }
    std::vector<xParaError> errors;
    addIgnoredCircleMessages(rejected, errors);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].getText(), "1 cerchio di 1 centro ignorato: attraversa il lato sinistro del modello (x = -50.00 m)");
    EXPECT_EQ(errors[1].getText(), "93 cerchi di 1 centro ignorati: attraversano il lato destro del modello (x = 15.00 m)");
    for (const xParaError& e : errors) {
        EXPECT_EQ(e.getType(), xParaError::TYPE_WARNING);
        EXPECT_EQ(e.getID(), static_cast<DastelErrorType>(-1));
        EXPECT_EQ(e.getIdObj(), -1);
    }

    // By hand: a centre below the profile keeps its own line, in list order before the edges;
    // a circle through two edges counts for both; two centres through the bottom.
    auto edgeEntry = [](double xc, int edges, std::vector<double> radii) {
        err_circle e{xc, 2000, radii.front(), radii.back()};
        e.reason = err_circle::ModelEdge;
        e.edges = edges;
        e.xLeft = -50000;
        e.xRight = 15000;
        e.yBottom = -60000;
        e.radii = radii;
        return e;
    };
    err_circle below{-2000, 12000, 5000, 9166.67};
    below.radii = {5000, 9166.67};
    const std::vector<err_circle> list = {
        edgeEntry(1000, dastel::SlopeModelEdges::RightSide, {5000, 5500}),
        edgeEntry(1000, dastel::SlopeModelEdges::LeftSide | dastel::SlopeModelEdges::RightSide, {6000}),
        below,
        edgeEntry(3000, dastel::SlopeModelEdges::Bottom, {7000, 7500}),
        edgeEntry(1000, dastel::SlopeModelEdges::Bottom, {8000}),
    };
    errors.clear();
    addIgnoredCircleMessages(list, errors);
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_EQ(errors[0].getText(), "I cerchi di centro (-2.00,12.00) e raggi tra [5.00,9.17], sono stati ignorati "
                                   "perche' il centro e' al di sotto dell'intersezione con il profilo");
    EXPECT_EQ(errors[1].getText(), "1 cerchio di 1 centro ignorato: attraversa il lato sinistro del modello (x = -50.00 m)");
    EXPECT_EQ(errors[2].getText(), "3 cerchi di 1 centro ignorati: attraversano il lato destro del modello (x = 15.00 m)");
    EXPECT_EQ(errors[3].getText(), "3 cerchi di 2 centri ignorati: attraversano il fondo del modello (y = -60.00 m)");
}

} // namespace
