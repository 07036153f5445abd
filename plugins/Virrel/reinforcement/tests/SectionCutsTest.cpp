// The cross-section cuts: where they are taken along the pile and their names, and the
// geometry of circular, rectangular and capping-beam cuts. Default drawing parameters: cover
// 3.5 cm (beam 3.5 cm), stirrup hooks 10 cm with 5 cm straight before them.

#include "plugins/Virrel/reinforcement/CarpParatia.h"

#include "engine/wall/model/xTraveResults.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace virrel_section_cuts_test {

namespace {

constexpr double c = 0.035;
constexpr double pi = std::numbers::pi;

osg::ref_ptr<pVeskReinforcementSetBaseGroup> defaults() {
    return new pVeskReinforcementSetBaseGroup;
}

CarpFerro bar(double x, std::vector<Point2d> points, int count, int d, bool left, bool corner) {
    CarpFerro b;
    b.polyline = std::move(points);
    for (Point2d& p : b.polyline)
        p.x += x;
    b.count = count;
    b.diameter = d;
    b.left = left;
    b.corner = corner;
    return b;
}

CarpStaffa zone(double lower, double upper, int d = 10, double spacing = 20.0, int legs = 2) {
    return CarpStaffa{lower, upper, d, spacing, legs};
}

Box2d boundsOf(const std::vector<Point2d>& p) {
    return virrel::boundsOf(p);
}

// ---- where the cuts are -----------------------------------------------------------------------

TEST(CutLevels, OneRunAndOneZoneGiveTheSingleCutA) {
    // A circular pile of 10 m: 3 + 3 hooked corner bars from -9.965 to -0.035, one zone over the
    // same levels (the hook points are not levels). With the zone's lower end 5e-9 off, the two
    // levels still merge (closer than 1e-8).
    for (double offset : {0.0, 5e-9}) {
        SCOPED_TRACE(offset);
        CarpPalo p;
        p.shape = {0, 0.6, 0.0};
        p.pileLength = 10.0;
        p.bars = {
            bar(-0.265, {{0.15, -9.965}, {0, -9.965}, {0, -0.035}, {0.15, -0.035}}, 3, 20, true, true),
            bar(0.265, {{-0.15, -9.965}, {0, -9.965}, {0, -0.035}, {-0.15, -0.035}}, 3, 20, false, true)};
        p.bars[0].bottomHook = p.bars[0].topHook = p.bars[1].bottomHook = p.bars[1].topHook = true;
        p.zones = {zone(-9.965 + offset, -0.035)};
        std::vector<CarpSezione> cuts;
        p.buildSections(*defaults(), 1e-8, cuts);
        ASSERT_EQ(cuts.size(), 1u);
        EXPECT_EQ(cuts[0].name, "A");
        EXPECT_EQ(cuts[0].bars.size(), 6u);
        EXPECT_DOUBLE_EQ(cuts[0].zUpper, -0.035);
        EXPECT_EQ(cuts[0].zone.diameter, 10);
    }
}

TEST(CutLevels, ARunEndingOnZoneBoundariesAddsNoCut) {
    // A rectangular pile: a valle run from -6 to -2 (anchorages of 0.8 trimmed away) and three
    // zones meeting at -6 and -2: levels -9.965, -6, -2, -0.035, three cuts; the run crosses only
    // the middle one (mid -4).
    CarpPalo p;
    p.shape = {1, 0.6, 0.8};
    p.pileLength = 10.0;
    CarpFerro run = bar(-0.265, {{0, -6.8}, {0, -6.0}, {0, -2.0}, {0, -1.2}}, 4, 20, true, false);
    run.bottomAnchorage = run.topAnchorage = 0.8;
    p.bars = {run};
    p.zones = {zone(-9.965, -6.0, 12), zone(-6.0, -2.0, 10), zone(-2.0, -0.035, 8)};
    std::vector<CarpSezione> cuts;
    p.buildSections(*defaults(), 1e-8, cuts);
    ASSERT_EQ(cuts.size(), 3u);
    const char* names[] = {"A", "B", "C"};
    const int diameters[] = {8, 10, 12}; // top to bottom
    const std::size_t bars[] = {0, 4, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(cuts[i].name, names[i]);
        EXPECT_EQ(cuts[i].zone.diameter, diameters[i]);
        EXPECT_EQ(cuts[i].bars.size(), bars[i]);
    }
    EXPECT_DOUBLE_EQ(cuts[1].zUpper, -2.0);
    EXPECT_DOUBLE_EQ(cuts[1].zLower, -6.0);
    EXPECT_EQ(p.bars[0].bottomAnchorage, 0.8) << "the layout's own bars keep their anchorages";

    p.shape.kind = 2;
    p.buildSections(*defaults(), 1e-8, cuts);
    EXPECT_TRUE(cuts.empty()) << "a continuous panel has no cuts";
}

TEST(CutNames, LettersCountFromA) {
    const std::pair<int, const char*> cases[] = {{0, "A"},   {1, "B"},   {25, "Z"},
                                                 {26, "BA"}, {27, "BB"}, {52, "CA"}};
    for (const auto& [index, name] : cases)
        EXPECT_EQ(virrel::sectionLetters(index), name) << index;
}

// ---- circular cut -----------------------------------------------------------------------------

TEST(CircularCut, TheOutlineHasAMultipleOfTheBarsAndTheBarsSitInsideTheStirrup) {
    struct Case {
        int left, right;
        std::size_t outline;
    } cases[] = {
        {3, 4, 35}, // 7 bars: the smallest multiple of 7 from 32 is 35
        {20, 20, 40},
        {0, 0, 32},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.outline);
        std::vector<CarpFerro> bars;
        if (test.left > 0) {
            bars.push_back(bar(0, {{0, -1}, {0, 0}}, test.left, 16, true, true));
            bars.push_back(bar(0, {{0, -1}, {0, 0}}, test.right, 20, false, true));
        }
        CarpSezione cut;
        // The design's cover, 5.5 cm to the bar centres.
        ASSERT_TRUE(virrel::buildCircular(cut, 0.6, 0.055, *defaults(), bars, zone(-1, 0, 10)));
        ASSERT_EQ(cut.outline.size(), test.outline);
        EXPECT_NEAR(cut.outline[1].x, 0.3 * std::cos(2 * pi / test.outline), 1e-12);
        const std::size_t n = static_cast<std::size_t>(test.left + test.right);
        ASSERT_EQ(cut.bars.size(), n);
        // Radius R - 0.055 = 0.245 whatever the drawing's own cover; angles 2πk/n.
        for (std::size_t k = 0; k < n; ++k) {
            EXPECT_NEAR(cut.bars[k].x, 0.245 * std::cos(2 * pi * k / n), 1e-12) << k;
            EXPECT_NEAR(cut.bars[k].y, 0.245 * std::sin(2 * pi * k / n), 1e-12) << k;
            EXPECT_DOUBLE_EQ(cut.bars[k].diameter, 0.020) << "the largest diameter";
        }
        // The ring wraps the bars: its outer face dmax / 2 + ds = 0.02 outside their centres
        // (0.265), 0.01 without bars (0.255); 26 points from 0 to 2π, one more each side, and
        // two tails of 0.10 in -x.
        const double r = n > 0 ? 0.265 : 0.255;
        ASSERT_EQ(cut.stirrups.size(), 1u);
        const std::vector<Point2d>& ring = cut.stirrups[0];
        ASSERT_EQ(ring.size(), 30u);
        for (std::size_t k = 1; k + 1 < ring.size(); ++k)
            EXPECT_NEAR(ring[k].length(), r, 1e-12) << k;
        EXPECT_NEAR(ring[0].x, r * std::cos(-2 * pi / 25) - 0.10, 1e-12);
        EXPECT_NEAR(ring[29].y, r * std::sin(2 * pi / 25), 1e-12);
    }
}

// ---- rectangular cut --------------------------------------------------------------------------

TEST(RectangularCut, CornerBarsArePaddedToFourCornersAndTouchTheInnerFaces) {
    // b = 0.6 across the faces (y), h = 0.8 along them (x); the design's cover 0.055 to the
    // Ø20 bars' centres leaves 0.035 to the Ø10 stirrup; inner corners at cover plus the
    // stirrup: H = 0.4 - 0.045 = 0.355, B = 0.3 - 0.045 = 0.255.
    for (int count : {4, 5}) {
        SCOPED_TRACE(count);
        std::vector<CarpFerro> bars = {bar(0, {{0, -1}, {0, 0}}, count / 2, 20, true, true),
                                       bar(0, {{0, -1}, {0, 0}}, count - count / 2, 20, false, true)};
        CarpSezione cut;
        cut.shape = {1, 0.6, 0.8};
        ASSERT_TRUE(virrel::buildRectangular(cut, 0.6, 0.8, 0.055, *defaults(), bars, zone(-1, 0, 10)));
        const std::size_t perCorner = count == 4 ? 1 : 2; // 5 padded to 8
        ASSERT_EQ(cut.bars.size(), 4 * perCorner);
        // First bar of the P0 cluster: P0 + (1, 1)/√2 · √2 · d/2 = (-0.355 + 0.01, -0.255 + 0.01).
        EXPECT_NEAR(cut.bars[0].x, -0.345, 1e-12);
        EXPECT_NEAR(cut.bars[0].y, -0.245, 1e-12);
        if (perCorner == 2) {
            // The second one 2d = 0.04 further along the diagonal.
            EXPECT_NEAR(cut.bars[1].x, -0.345 + 0.04 / std::sqrt(2.0), 1e-12);
            EXPECT_NEAR(cut.bars[1].y, -0.245 + 0.04 / std::sqrt(2.0), 1e-12);
        }
        // The P2 cluster (third) starts at (0.345, 0.245).
        EXPECT_NEAR(cut.bars[2 * perCorner].x, 0.345, 1e-12);
        EXPECT_NEAR(cut.bars[2 * perCorner].y, 0.245, 1e-12);
        const Box2d outline = boundsOf(cut.outline);
        EXPECT_DOUBLE_EQ(outline.xmax, 0.4);
        EXPECT_DOUBLE_EQ(outline.ymax, 0.3);
    }
}

TEST(RectangularCut, FaceBarsAreSpreadEvenlyAlongTheValleAndMonteFaces) {
    // Three valle Ø20 bars along the top face y = B from -H to H at t = 1/4, 2/4, 3/4, half a
    // diameter inside it; one monte Ø16 bar in the middle of the bottom face.
    std::vector<CarpFerro> bars = {bar(0, {{0, -1}, {0, 0}}, 3, 20, true, false),
                                   bar(0, {{0, -1}, {0, 0}}, 1, 16, false, false)};
    CarpSezione cut;
    ASSERT_TRUE(virrel::buildRectangular(cut, 0.6, 0.8, 0.055, *defaults(), bars, zone(-1, 0, 10)));
    ASSERT_EQ(cut.bars.size(), 4u);
    const double xs[] = {-0.355 + 0.71 / 4, 0.0, 0.355 - 0.71 / 4};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(cut.bars[k].x, xs[k], 1e-12);
        EXPECT_NEAR(cut.bars[k].y, 0.255 - 0.010, 1e-12);
    }
    EXPECT_NEAR(cut.bars[3].x, 0.0, 1e-12);
    EXPECT_NEAR(cut.bars[3].y, -0.255 + 0.008, 1e-12);
}

TEST(RectangularCut, LegsGiveSideBySideClosedStirrups) {
    // No bars: the design's cover 0.045 less the Ø10 stirrup leaves 0.035 to the stirrups.
    // Inner width h' = 0.8 - 0.07 = 0.73 along x, height b' = 0.6 - 0.07 = 0.53.
    struct Case {
        int legs;
        std::vector<std::pair<double, double>> spans; // x from, to
    } cases[] = {
        {1, {{-0.365, 0.365}}},
        {2, {{-0.365, 0.365}}},
        // s = 2, w = 2 · 0.73 / 3 = 0.48667; the second starts w/2 further.
        {4, {{-0.365, -0.365 + 1.46 / 3}, {-0.365 + 0.73 / 3, 0.365}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.legs);
        CarpSezione cut;
        ASSERT_TRUE(virrel::buildRectangular(cut, 0.6, 0.8, 0.045, *defaults(), {}, zone(-1, 0, 10, 20, test.legs)));
        ASSERT_EQ(cut.stirrups.size(), test.spans.size());
        for (std::size_t i = 0; i < test.spans.size(); ++i) {
            const Box2d box = boundsOf(cut.stirrups[i]);
            EXPECT_NEAR(box.xmin, test.spans[i].first, 1e-12);
            EXPECT_NEAR(box.xmax, test.spans[i].second, 1e-12);
            EXPECT_NEAR(box.ymin, -0.265, 1e-12);
            EXPECT_NEAR(box.ymax, 0.265, 1e-12);
        }
    }
}

TEST(RectangularCut, AClosedStirrupEndsInTwoHooksIntoTheRectangle) {
    // 0.4 x 0.3 from (0, 0), closed at the top-right corner (0.4, 0.3): the ends run 0.05 past
    // it along the top and the right side, then hook 0.10 down and to the left.
    const std::vector<Point2d> p = virrel::closedStirrup(0.4, 0.3, {0, 0}, 0.10, 0.05, 0.01, false, true);
    const double h = 0.10 / std::sqrt(2.0);
    const std::vector<Point2d> expected = {{0.35 - h, 0.3 - h}, {0.35, 0.3}, {0.4, 0.3},
                                           {0.4, 0.0},          {0.0, 0.0},  {0.0, 0.3},
                                           {0.4, 0.3},          {0.4, 0.25}, {0.4 - h, 0.25 - h}};
    ASSERT_EQ(p.size(), expected.size());
    for (std::size_t k = 0; k < p.size(); ++k) {
        EXPECT_NEAR(p[k].x, expected[k].x, 1e-12) << k;
        EXPECT_NEAR(p[k].y, expected[k].y, 1e-12) << k;
    }
    const std::vector<Point2d> left = virrel::closedStirrup(0.4, 0.3, {0, 0}, 0.10, 0.05, 0.01, false, false);
    EXPECT_NEAR(left.front().x, 0.05 + h, 1e-12) << "at the top-left corner the hooks go down and right";
    const std::vector<Point2d> twice = virrel::closedStirrup(0.4, 0.3, {0, 0}, 0.10, 0.05, 0.01, true, true);
    ASSERT_EQ(twice.size(), 19u);
    EXPECT_EQ(twice.back(), twice.front());
}

// ---- capping beam -----------------------------------------------------------------------------

TEST(BeamCut, TheBeamCutTakesTheBeamsBarsAndStirrupsAndListsItsGroups) {
    struct Case {
        const char* name;
        xReinforcementBar vertex;
        std::vector<std::string> lines;
        std::size_t bars;
    } cases[] = {
        {"with vertex bars",
         {4, 16},
         {"Vertici: 4\xC3\x98"
          "16",
          "Valle: 3\xC3\x98"
          "20",
          "Monte: 2\xC3\x98"
          "20"},
         9},
        {"without",
         {},
         {"Valle: 3\xC3\x98"
          "20",
          "Monte: 2\xC3\x98"
          "20"},
         5},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        TraveResults results;
        results.Btrave = 600.0;
        results.Htrave = 800.0;
        results.checkReinf = new xReinfRectSection;
        results.checkReinf->vertex = test.vertex;
        results.checkReinf->valle = {3, 20};
        results.checkReinf->monte = {2, 20};
        results.checkReinf->setBracket(xBracket(10.6, 2, 200));
        CarpTrave beam;
        beam.barAxis = 0.055; // the design's cover to the Ø20 bars' centres: c = 0.035 to the Ø10 stirrup
        ASSERT_TRUE(beam.build(results, *defaults()));
        EXPECT_EQ(beam.lines, test.lines);
        const CarpSezione& cut = beam.cut;
        EXPECT_EQ(cut.name, "Trave");
        EXPECT_EQ(cut.shape.kind, 1);
        EXPECT_DOUBLE_EQ(cut.shape.first, 0.8);
        EXPECT_DOUBLE_EQ(cut.shape.second, 0.6);
        EXPECT_EQ(cut.zone.diameter, 10) << "truncated";
        EXPECT_DOUBLE_EQ(cut.zone.spacing, 20.0); // 200 mm / 10
        EXPECT_EQ(cut.zone.legs, 2);
        ASSERT_EQ(cut.bars.size(), test.bars);
        // The valle bars on the left face: x = -(0.3 - 0.035 - 0.010) + 0.010 = -0.245, the
        // design's 0.055 from the face.
        const std::size_t firstValle = test.bars - 5;
        EXPECT_NEAR(cut.bars[firstValle].x, -0.245, 1e-12);
        // One stirrup over (W - 2c) x (Hb - 2c) = 0.53 x 0.73.
        ASSERT_EQ(cut.stirrups.size(), 1u);
        const Box2d box = boundsOf(cut.stirrups[0]);
        EXPECT_NEAR(box.xmax - box.xmin, 0.53, 1e-12);
        EXPECT_NEAR(box.ymax - box.ymin, 0.73, 1e-12);
    }

    TraveResults none;
    CarpTrave beam;
    EXPECT_FALSE(beam.build(none, *defaults())) << "no reinforcement section";

    TraveResults noStirrups;
    noStirrups.Btrave = 600.0;
    noStirrups.Htrave = 800.0;
    noStirrups.checkReinf = new xReinfRectSection;
    noStirrups.checkReinf->valle = {3, 20};
    ASSERT_TRUE(beam.build(noStirrups, *defaults()));
    EXPECT_TRUE(beam.cut.stirrups.empty()) << "no stirrup area";
}

} // namespace

} // namespace virrel_section_cuts_test
