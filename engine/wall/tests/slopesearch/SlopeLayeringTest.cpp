// The same ground entered as one layer, as two identical layers and as three must give the same
// global-stability search: the factor of every centre, the critical circle and the table of its
// slices, within 1e-9, whether the interfaces lie at, just above or just below the circles'
// lowest points, dry and with the water level above them, on sloping and on level ground, by
// the ordinary method and by Bishop's. A slice whose base crosses an interface is one slice of
// the strip, its base the whole arc across it.

#include "../slope/SlopeTestSupport.h"
#include "engine/wall/checks/xSlopeStability.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

using namespace slope_test;

// Named: the tests of this folder are compiled as one unit.
namespace slope_layering {

constexpr double kGammaW = 1e-5;
constexpr double kBottom = -15000.0, kLeft = -12000.0, kRight = 20000.0;

// The ground line from right to left: sloping from 0 at x = 8 m to −2 m at x = 0, or level at 0
// right of a 2 m cut at x = 0; −2 m left of x = 0 either way.
std::vector<Point> groundLine(bool sloping) {
    if (sloping)
        return {Point{kRight, 0}, Point{8000, 0}, Point{0, -2000}, Point{kLeft, -2000}};
    return {Point{kRight, 0}, Point{0, 0}, Point{0, -2000}, Point{kLeft, -2000}};
}

// The soil between the levels `below` and `above` (horizontal interfaces, all below the
// ground's lowest point, −2 m), under the ground.
Polygon band(bool sloping, double below, double above) {
    if (above < -2000.0)
        return rect(kLeft, below, kRight, above);
    Polygon outline{Point{kLeft, below}, Point{kRight, below}};
    for (const Point& p : groundLine(sloping))
        outline.push_back(p);
    outline.push_back(outline.front());
    return outline;
}

struct Ground {
    const char* name;
    std::vector<double> interfaces; // from the top down
};

struct Case {
    bool sloping, wet;
    int formulation;
};

std::string name(const Case& c) {
    return std::string(c.sloping ? "sloping" : "level") + (c.wet ? "_wet" : "_dry") +
           (c.formulation ? "_Bishop" : "_ordinary");
}

// Centres over the slope; per centre one circle whose lowest point is at −3 m exactly and a
// range of radii whose lowest points run from −2.99 m to −4 m.
xSlopeStabilitySettings grid(int formulation) {
    xSlopeStabilitySettings s = settings(700);
    s.setFormulation(formulation);
    s.setStepradius(77.0);
    for (double xc : {2500.0, 3500.0, 4500.0, 5500.0, 6500.0})
        for (double yc : {2000.0, 2600.0, 3100.0}) {
            xGridPoint at;
            at.centre = Point{xc, yc};
            at.setMinRadius(yc + 3000.0);
            at.setMaxRadius(yc + 3000.0);
            s.centersGrid.points.push_back(at);
            xGridPoint range = at;
            range.setMinRadius(yc + 2990.0);
            range.setMaxRadius(yc + 4000.0);
            s.centersGrid.points.push_back(range);
        }
    return s;
}

struct SearchRun {
    xSlopeStability result;
    DastelErrorType code = DASTEL_OK;
};

SearchRun search(const Case& c, const Ground& g) {
    // c 5 kPa, φ 25° dry; c 0, φ 30° with the water 0.5 m below the top.
    const double cohesion = c.wet ? 0.0 : 0.005;
    const double phi = (c.wet ? 30.0 : 25.0) * M_PI / 180.0;
    std::vector<xBoundSoilLayer> layers;
    double above = 1e9;
    for (double level : g.interfaces) {
        layers.push_back(layer(band(c.sloping, level, above), 1.9e-5, 2.0e-5, cohesion, phi));
        above = level;
    }
    layers.push_back(layer(band(c.sloping, kBottom, above), 1.9e-5, 2.0e-5, cohesion, phi));
    xWaterTable water;
    water.setIsDefined(c.wet);
    water.setLivelloMonte(-500);
    water.setLivelloValle(-500);
    xLoadComb comb;
    comb.setCombName("c");
    comb.checks[CHECK_GLOBAL_STABILITY] = true;
    comb.ulsFactors[ULS_GLOBAL_STABILITY] = 1.0;
    SearchRun run;
    xSliceStrips strips;
    std::vector<err_circle> rejected;
    run.code = run.result.check(1000, kGammaW, grid(c.formulation), layers, xBoundSoilLayer(), {}, comb, water,
                                strips, rejected);
    return run;
}

// What the report's tables read of one slice: its bounds, the base's inclination and its sums
// of c·l, tanφ·l and u·l, and the volume, weight and vertical force of all its pieces.
struct SliceRow {
    double left = 0, right = 0, alpha = 0, cl = 0, tl = 0, ul = 0, volume = 0, weight = 0, vertical = 0;
    double base = 0, area = 0, top = 0, bottom = 0;
};

SliceRow row(const std::vector<xClipData>& slice) {
    SliceRow r;
    EXPECT_TRUE(dastel::sliceBounds(slice, r.left, r.right));
    r.alpha = slice.front().alpha;
    bool first = true;
    for (const xClipData& p : slice) {
        r.base += p.baseLength * (p.cohesion != 0.0 || p.phi != 0.0);
        r.area += p.area;
        for (const auto& v : p.polygon) {
            r.top = first ? v(1) : std::max(r.top, v(1));
            r.bottom = first ? v(1) : std::min(r.bottom, v(1));
            first = false;
        }
        r.cl += p.cohesion * p.baseLength;
        r.tl += std::tan(p.phi) * p.baseLength;
        r.ul += p.porePressure * p.baseLength;
        r.volume += p.volume;
        r.weight += p.weight;
        r.vertical += p.reducedWeight;
    }
    return r;
}

void expectClose(double a, double b, double scale, const std::string& what) {
    EXPECT_NEAR(a, b, 1e-9 * std::max(std::fabs(b), scale)) << what;
}

class SlopeLayering : public ::testing::TestWithParam<Case> {};

TEST_P(SlopeLayering, IdenticalLayersGiveTheSameSearch) {
    const Case& c = GetParam();
    const Ground one{"one layer", {}};
    const Ground others[] = {{"two layers split at the lowest point", {-3000.0}},
                             {"two layers split 1 mm above it", {-2999.0}},
                             {"two layers split 1 mm below it", {-3001.0}},
                             {"two layers split 10 mm below it", {-3010.0}},
                             {"three layers split 1 mm above and below it", {-2999.0, -3001.0}},
                             {"three layers split at it and 0.5 m below", {-3000.0, -3500.0}}};
    const SearchRun reference = search(c, one);
    ASSERT_EQ(reference.code, DASTEL_OK);
    xSlopeStability& b = const_cast<xSlopeStability&>(reference.result);
    const auto& best = b.get_gridPointRes();
    ASSERT_GT(best.size(), 20u);
    int crossing = 0;
    double worst = 0.0;
    for (const Ground& g : others) {
        SCOPED_TRACE(name(c) + ", " + g.name);
        SearchRun run = search(c, g);
        ASSERT_EQ(run.code, DASTEL_OK);
        xSlopeStability& a = run.result;
        // Every centre's best circle.
        const auto& got = a.get_gridPointRes();
        ASSERT_EQ(got.size(), best.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            const std::string at = "centre (" + std::to_string(best[i].centre.x) + ", " +
                                   std::to_string(best[i].centre.y) + "), R " + std::to_string(best[i].radius);
            // The driving moment sums moments of both signs about the centre; where they nearly
            // cancel (a factor far above 1: circles over level ground) the last digits of the
            // pieces' outlines, which the polygon library rounds to its grid (some 1e-11 of a
            // piece), weigh in that proportion. 1e-9 holds up to a factor of 2, and grows with
            // the factor beyond.
            const double conditioning = std::max(1.0, best[i].sf / 2.0);
            EXPECT_NEAR(got[i].sf, best[i].sf, 1e-9 * best[i].sf * conditioning) << at << " factor";
            EXPECT_EQ(got[i].radius, best[i].radius) << at;
            expectClose(got[i].Mstab, best[i].Mstab, 0.0, at + " Mstab");
            EXPECT_NEAR(got[i].Mdestab, best[i].Mdestab, 1e-9 * std::fabs(best[i].Mdestab) * conditioning)
                << at << " Mdestab";
            worst = std::max(worst, std::fabs(got[i].sf / best[i].sf - 1.0) / conditioning);
        }
        // The critical circle and the table of its slices.
        const double conditioning = std::max(1.0, b.getSf() / 2.0);
        EXPECT_NEAR(a.getSf(), b.getSf(), 1e-9 * b.getSf() * conditioning) << "critical factor";
        EXPECT_EQ(a.getXC(), b.getXC());
        EXPECT_EQ(a.getYC(), b.getYC());
        EXPECT_EQ(a.getRadius(), b.getRadius());
        expectClose(a.getMstab(), b.getMstab(), 0.0, "critical Mstab");
        EXPECT_NEAR(a.getMdestab(), b.getMdestab(), 1e-9 * std::fabs(b.getMdestab()) * conditioning)
            << "critical Mdestab";
        const auto& slicesA = a.getStripesMin();
        const auto& slicesB = b.getStripesMin();
        ASSERT_EQ(slicesA.size(), slicesB.size());
        for (std::size_t k = 0; k < slicesA.size(); ++k) {
            const SliceRow ra = row(slicesA[k]), rb = row(slicesB[k]);
            const std::string at = "slice " + std::to_string(k + 1) + " of (" + std::to_string(b.getXC()) + ", " +
                                   std::to_string(b.getYC()) + "), R " + std::to_string(b.getRadius());
            crossing += slicesA[k].size() > slicesB[k].size();
            // 1e-9, and a micron of length: the pieces split at the water level are cut on the
            // polygon library's grid of 1e-6 mm (the water split's size argument), so their
            // outlines, and the base's ends on them, move by that much with the layering.
            const double micron = 2e-6;
            const double perimeter = 2.0 * (rb.right - rb.left + rb.top - rb.bottom);
            auto perLength = [&](double v) { return std::fabs(v) * micron / rb.base / 1e-9; };
            auto perArea = [&](double v) { return std::fabs(v) * micron * perimeter / rb.area / 1e-9; };
            expectClose(ra.left, rb.left, micron / 1e-9, at + " left");
            expectClose(ra.right, rb.right, micron / 1e-9, at + " right");
            expectClose(ra.alpha, rb.alpha, 1.0, at + " alpha");
            expectClose(ra.cl, rb.cl, perLength(rb.cl), at + " c l");
            expectClose(ra.tl, rb.tl, perLength(rb.tl), at + " tan phi l");
            expectClose(ra.ul, rb.ul, perLength(rb.ul), at + " u l");
            expectClose(ra.volume, rb.volume, perArea(rb.volume), at + " volume");
            expectClose(ra.weight, rb.weight, perArea(rb.weight), at + " weight");
            expectClose(ra.vertical, rb.vertical, perArea(rb.vertical), at + " vertical force");
        }
    }
    // Each centre's single circle with its lowest point at −3 m crosses the interfaces 1 mm
    // above it; whether the critical circle does depends on the case.
    std::printf("%s: largest relative difference of a centre's factor (over its conditioning) %.2e; "
                "critical slices crossing an interface: %d\n",
                name(c).c_str(), worst, crossing);
}

INSTANTIATE_TEST_SUITE_P(Grounds, SlopeLayering,
                         ::testing::Values(Case{true, false, 0}, Case{true, false, 1}, Case{true, true, 0},
                                           Case{true, true, 1}, Case{false, false, 0}, Case{false, false, 1},
                                           Case{false, true, 0}, Case{false, true, 1}),
                         [](const auto& info) { return name(info.param); });

// The same wall in soil blocks of different widths: ±40 m, ±60 m and one from −45.3 to 71.7 m
// (sides at no multiple of the strip width), and a grid of centres whose circles reach neither
// side of any block. Every centre's factor and the critical circle are those of the circles,
// not of the block: the same within 1e-9 (the strips lie at the same places, from the wall;
// strips W / n wide from the block's left side gave 2.521358 at ±40 m and 2.521553 at ±60 m for
// one circle of the first wall). Three walls: a 4 m cut in sand with the water 3 m down behind
// the wall and at the excavation in front (Bishop, strips 0.5 m); the same cut dry in a
// cohesive soil (the ordinary method, strips 1 m); a 6 m cut in sand over clay, the interface
// 8 m down, the water 2 m down behind and at the excavation in front (Bishop, strips 0.7 m).
struct BlockWall {
    const char* name;
    double cut, interface, waterBehind, stripWidth;
    double c, phi, cBelow, phiBelow;
    int formulation;
};

void PrintTo(const BlockWall& w, std::ostream* os) {
    *os << w.name;
}

xSlopeStability blockSearch(const BlockWall& w, double left, double right) {
    std::vector<xBoundSoilLayer> layers;
    const double top = w.interface < 0.0 ? w.interface : -30000.0;
    layers.push_back(layer(
        Polygon{{left, top}, {right, top}, {right, 0}, {0, 0}, {0, -w.cut}, {left, -w.cut}, {left, top}},
        1.8e-5, 2.0e-5, w.c, w.phi));
    if (w.interface < 0.0)
        layers.push_back(
            layer(rect(left, -30000, right, w.interface), 1.9e-5, 2.05e-5, w.cBelow, w.phiBelow));
    xWaterTable water;
    if (w.waterBehind < 0.0) {
        water.setIsDefined(true);
        water.setLivelloMonte(w.waterBehind);
        water.setLivelloValle(-w.cut);
    }
    xSlopeStabilitySettings s = settings(w.stripWidth);
    s.setFormulation(w.formulation);
    s.setStepradius(500);
    for (double xc : {-1000.0, 0.0, 1000.0, 2000.0})
        for (double yc : {1000.0, 2000.0, 3000.0}) {
            xGridPoint g;
            g.centre = Point{xc, yc};
            g.setMinRadius(yc + w.cut + 500.0);
            g.setMaxRadius(yc + w.cut + 8000.0);
            s.centersGrid.points.push_back(g);
        }
    xLoadComb comb;
    comb.checks[CHECK_GLOBAL_STABILITY] = true;
    comb.ulsFactors[ULS_GLOBAL_STABILITY] = 1.0;
    xSlopeStability S;
    xSliceStrips strips;
    std::vector<err_circle> rejected;
    EXPECT_EQ(S.check(1000, kGammaW, s, layers, xBoundSoilLayer(), {}, comb, water, strips, rejected),
              DASTEL_OK);
    return S;
}

class SlopeBlockWidth : public ::testing::TestWithParam<BlockWall> {};

TEST_P(SlopeBlockWidth, TheFactorsDoNotDependOnTheBlocksWidth) {
    const BlockWall& w = GetParam();
    xSlopeStability a = blockSearch(w, -40000, 40000);
    ASSERT_GT(a.get_gridPointRes().size(), 6u);
    ASSERT_LT(a.getSf(), 1e9); // a real circle with a driving moment
    const double blocks[][2] = {{-60000, 60000}, {-45300, 71700}};
    for (const auto& block : blocks) {
        SCOPED_TRACE(block[0]);
        xSlopeStability b = blockSearch(w, block[0], block[1]);
        ASSERT_EQ(a.get_gridPointRes().size(), b.get_gridPointRes().size());
        for (std::size_t i = 0; i < a.get_gridPointRes().size(); ++i) {
            EXPECT_NEAR(a.get_gridPointRes()[i].sf, b.get_gridPointRes()[i].sf,
                        1e-9 * b.get_gridPointRes()[i].sf)
                << i;
            EXPECT_EQ(a.get_gridPointRes()[i].radius, b.get_gridPointRes()[i].radius) << i;
        }
        EXPECT_NEAR(a.getSf(), b.getSf(), 1e-9 * b.getSf());
        EXPECT_EQ(a.getXC(), b.getXC());
        EXPECT_EQ(a.getYC(), b.getYC());
        EXPECT_EQ(a.getRadius(), b.getRadius());
        EXPECT_EQ(a.getStripesMin().size(), b.getStripesMin().size());
        std::printf("%s: block ±40 m %.9f, %g … %g m %.9f (centre (%g, %g), R %g)\n", w.name, a.getSf(),
                    block[0] / 1000, block[1] / 1000, b.getSf(), a.getXC(), a.getYC(), a.getRadius());
    }
}

INSTANTIATE_TEST_SUITE_P(Walls, SlopeBlockWidth,
                         ::testing::Values(BlockWall{"wet_cut_Bishop", 4000, 0, -3000, 500, 0.0,
                                                     30.0 * M_PI / 180.0, 0, 0, 1},
                                           BlockWall{"dry_cohesive_cut_ordinary", 4000, 0, 0, 1000, 0.01,
                                                     25.0 * M_PI / 180.0, 0, 0, 0},
                                           BlockWall{"layered_wet_cut_Bishop", 6000, -8000, -2000, 700, 0.0,
                                                     32.0 * M_PI / 180.0, 0.02, 22.0 * M_PI / 180.0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace slope_layering
