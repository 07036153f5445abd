/*
 * Exercises the value objects behind pile design and slope stability: the equivalent diameter,
 * area and perimeter of a pile section, the bearing settings, and the grid of centres held by the
 * slope settings. The tests begin with default values, set fields, check the derived numbers and
 * then check what a reset brings back. The grid holds no points until an explicit build call turns
 * origin, step and step counts into a list, and that call appends, so one test follows the list
 * through build, reset and clear.
 */
#include "engine/wall/model/xPileSettings.h"
#include "engine/wall/model/xSlopeSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

TEST(EnginePileSection, EquivalentDiameterAreaAndPerimeter) {
    bearSecPile rect;
    EXPECT_EQ(rect.shape, 0);
    EXPECT_EQ(rect.diamMethod, bearSecPile::DIAM_EQUAL_AREA);
    rect.shape = 1;
    rect.dim1 = 600;
    rect.dim2 = 400;
    // Equal-area circle: sqrt(4·600·400/π) = sqrt(305577.49) = 552.79.
    struct Case {
        int method;
        double diameter;
    };
    // For the 600 by 400 rectangle, method 0 gives the shorter side and method 1 the longer one.
    // The values 5 and -1 lie outside the methods used here and must give the same equal-area
    // result as 2.
    for (const Case& c : {Case{0, 400}, Case{1, 600}, Case{2, 552.79}, Case{5, 552.79}, Case{-1, 552.79}}) {
        rect.diamMethod = static_cast<bearSecPile::evalDiamMethod>(c.method);
        EXPECT_NEAR(rect.getEqvDiam(), c.diameter, 0.005) << c.method;
    }
    // 600·400 = 240000 and 2·(600 + 400) = 2000; both are whole numbers a double holds exactly, so
    // no tolerance is needed.
    EXPECT_EQ(rect.getArea(), 240000.0);
    EXPECT_EQ(rect.getPerim(), 2000.0);
    // Shape 2 uses the same product of the two sides as shape 1.
    rect.shape = 2;
    EXPECT_EQ(rect.getArea(), 240000.0);

    // The default shape 0 is a circle with dim1 as its diameter: π·800²/4 = π·160000.
    bearSecPile circle;
    circle.dim1 = 800;
    circle.dim2 = 300; // ignored
    EXPECT_DOUBLE_EQ(circle.getArea(), std::numbers::pi * 160000.0);
    EXPECT_DOUBLE_EQ(circle.getPerim(), std::numbers::pi * 800.0);
    // A circle's equivalent diameter is its own diameter whichever method is set. The comma
    // expression assigns the method first and then evaluates the diameter.
    for (int method : {0, 1, 2})
        EXPECT_EQ((circle.diamMethod = static_cast<bearSecPile::evalDiamMethod>(method), circle.getEqvDiam()),
                  800.0);

    rect.reset();
    EXPECT_EQ(rect.shape, 0);
    EXPECT_EQ(rect.diamMethod, bearSecPile::DIAM_EQUAL_AREA);
    EXPECT_EQ(rect.dim1, 0.0);
    EXPECT_EQ(rect.dim2, 0.0);
}

TEST(EnginePileSection, BearingSettings) {
    xBearCapacityPileSettings s;
    EXPECT_EQ(s.getDiamMethod(), bearSecPile::DIAM_EQUAL_AREA);
    EXPECT_EQ(s.getTechnologyType(), 0);
    EXPECT_FALSE(s.getApplyKishida());
    EXPECT_EQ(s.getEta(), 0.0);
    EXPECT_EQ(s.getCsi3(), 0.0);
    EXPECT_EQ(s.getCsi4(), 0.0);
    EXPECT_EQ(s.getValueType(), 0);
    s.setDiamMethod(bearSecPile::DIAM_MIN_SIDE);
    s.setTechnologyType(TECH_PILES_2);
    s.setApplyKishida(true);
    s.setEta(1.1);
    s.setCsi3(1.7);
    s.setCsi4(1.65);
    s.setValueType(1);
    const xBearCapacityPileSettings copy = s;
    EXPECT_EQ(copy.getTechnologyType(), TECH_PILES_2);
    EXPECT_EQ(copy.getCsi4(), 1.65);
    s.reset();
    EXPECT_EQ(s.getDiamMethod(), bearSecPile::DIAM_EQUAL_AREA);
    EXPECT_EQ(s.getTechnologyType(), 0);
    EXPECT_FALSE(s.getApplyKishida());
    EXPECT_EQ(s.getCsi3(), 0.0);
    EXPECT_EQ(s.getValueType(), 0);
}

// Turns the points into plain pairs so that whole lists can be compared with ==, and checks on the
// way that building leaves both radii at 0. It uses EXPECT because the ASSERT macros need a
// function returning void.
std::vector<std::pair<double, double>> centres(const xCentersGrid& g) {
    std::vector<std::pair<double, double>> out;
    for (const xGridPoint& p : g.points) {
        EXPECT_EQ(p.minRadius, 0.0);
        EXPECT_EQ(p.maxRadius, 0.0);
        out.emplace_back(p.centre(0), p.centre(1));
    }
    return out;
}

TEST(EngineCentreGrid, PointsRowByRowFromTheOrigin) {
    xCentersGrid grid;
    grid.origin = {-5000, 3000};
    grid.setStep(1000);
    // Step counts are intervals, not points: 2 and 1 give 3 columns by 2 rows, with x running
    // fastest.
    grid.setXsteps(2);
    grid.setYsteps(1);
    grid.buildCentersGrid();
    const std::vector<std::pair<double, double>> six = {{-5000, 3000}, {-4000, 3000}, {-3000, 3000},
                                                        {-5000, 4000}, {-4000, 4000}, {-3000, 4000}};
    EXPECT_EQ(centres(grid), six);

    // Without clear the points are appended again.
    grid.buildCentersGrid();
    std::vector<std::pair<double, double>> twice = six;
    twice.insert(twice.end(), six.begin(), six.end());
    EXPECT_EQ(centres(grid), twice);

    struct Case {
        int xsteps, ysteps;
        std::size_t count;
    };
    // The count is (xsteps + 1)·(ysteps + 1), so 3 and 2 give 4·3 = 12, and 0 and 0 leave the
    // origin alone. A count of -1 on either axis makes one factor zero and the grid empty.
    for (const Case& c : {Case{0, 0, 1}, Case{3, 2, 12}, Case{-1, 2, 0}, Case{2, -1, 0}}) {
        xCentersGrid g;
        g.origin = {10, 20};
        g.setStep(5);
        g.setXsteps(c.xsteps);
        g.setYsteps(c.ysteps);
        g.buildCentersGrid();
        EXPECT_EQ(g.points.size(), c.count) << c.xsteps << " " << c.ysteps;
        if (c.count == 1) {
            EXPECT_EQ(centres(g), (std::vector<std::pair<double, double>>{{10, 20}}));
        }
    }

    // reset keeps origin and points; clear empties both and resets.
    grid.reset();
    EXPECT_EQ(grid.getSteps(), 0.0);
    EXPECT_EQ(grid.getXsteps(), 0);
    EXPECT_EQ(grid.getYsteps(), 0);
    // Twelve points are the two builds of six from above.
    EXPECT_EQ(grid.points.size(), 12u);
    EXPECT_EQ(grid.origin(0), -5000.0);
    grid.clear();
    EXPECT_TRUE(grid.points.empty());
    EXPECT_EQ(grid.origin(0), 0.0);
    EXPECT_EQ(grid.origin(1), 0.0);

    xGridPoint p;
    EXPECT_EQ(p.centre(0), 0.0);
    p.centre = {1, 2};
    p.setMinRadius(3000);
    p.setMaxRadius(9000);
    EXPECT_EQ(p.getMaxRadius(), 9000.0);
    p.clear();
    EXPECT_EQ(p.centre(1), 0.0);
    EXPECT_EQ(p.getMinRadius(), 0.0);
    EXPECT_EQ(p.getMaxRadius(), 0.0);
}

TEST(EngineCentreGrid, SlopeSettings) {
    xSlopeStabilitySettings s;
    EXPECT_EQ(s.getFormulation(), 0);
    EXPECT_EQ(s.getWidthstripe(), 0.0);
    EXPECT_EQ(s.getStepradius(), 0.0);
    EXPECT_TRUE(s.centersGrid.points.empty());
    EXPECT_EQ(s.centersGrid.origin(0), 0.0);
    EXPECT_EQ(s.centersGrid.origin(1), 0.0);
    EXPECT_EQ(s.centersGrid.getSteps(), 0.0);
    EXPECT_EQ(s.centersGrid.getXsteps(), 0);
    EXPECT_EQ(s.centersGrid.getYsteps(), 0);

    s.setFormulation(1);
    s.setWidthstripe(500);
    s.setStepradius(250);
    s.centersGrid.origin = {1, 1};
    s.centersGrid.setStep(100);
    // The step counts are still 0, so the build yields one point, the origin.
    s.centersGrid.buildCentersGrid();
    const xSlopeStabilitySettings copy = s;
    EXPECT_EQ(copy.getFormulation(), 1);
    EXPECT_EQ(copy.centersGrid.points.size(), 1u);
    // Resetting the settings also empties the grid's points and origin, which the grid's own reset
    // would keep.
    s.reset();
    EXPECT_EQ(s.getFormulation(), 0);
    EXPECT_EQ(s.getWidthstripe(), 0.0);
    EXPECT_EQ(s.getStepradius(), 0.0);
    EXPECT_TRUE(s.centersGrid.points.empty());
    EXPECT_EQ(s.centersGrid.origin(0), 0.0);
    EXPECT_EQ(s.centersGrid.getSteps(), 0.0);
}

} // namespace
