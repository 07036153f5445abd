// Soil cut into vertical strips of pieces, split at the water level.

#include "SlopeTestSupport.h"
#include "engine/wall/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

using namespace slope_test;

namespace {

struct StripCountCase {
    double from, to;       // the soil's extent in x
    std::size_t strips;
    double firstWidth, lastWidth;
};

void PrintTo(const StripCountCase& c, std::ostream* os) {
    *os << c.from << " … " << c.to;
}

class StripCount : public ::testing::TestWithParam<StripCountCase> {};

// Strips widthstripe wide (1 m) with their sides at whole metres from the wall (x = 0), the
// outermost ones ending at the soil's sides: 0 … 10 m → 10 × 1000 mm, 0 … 10.5 m → 10 × 1000 and
// 500, −2.5 … 7.3 m → 500, 9 × 1000 and 300.
TEST_P(StripCount, StripsAreTheTargetWidthFromTheWall) {
    const StripCountCase& c = GetParam();
    xSliceStrips strips;
    const std::vector<xBoundSoilLayer> layers{layer(rect(c.from, -5000, c.to, 0))};
    ASSERT_EQ(buildSlopeStripes(xWaterTable(), settings(1000), layers, xBoundSoilLayer(), strips), DASTEL_OK);
    ASSERT_EQ(strips.size(), c.strips);
    for (std::size_t i = 0; i < strips.size(); ++i) {
        ASSERT_EQ(strips[i].size(), 1u);
        const xClipData& clip = strips[i][0]->clip;
        const double width = i == 0 ? c.firstWidth : i + 1 == strips.size() ? c.lastWidth : 1000.0;
        EXPECT_NEAR(clip.width, width, 1e-6) << "strip " << i;
        EXPECT_NEAR(clip.area, width * 5000.0, 1e-3);
        EXPECT_NEAR(strips[i][0]->xmax - strips[i][0]->xmin, width, 1e-6);
        EXPECT_EQ(clip.baseLength, 0.0);
        EXPECT_EQ(clip.basePoint(0), 0.0);
        EXPECT_EQ(clip.basePoint(1), 0.0);
        EXPECT_FALSE(clip.submerged);
        // Inner sides at whole metres.
        if (i > 0) {
            EXPECT_NEAR(strips[i][0]->xmin / 1000.0, std::round(strips[i][0]->xmin / 1000.0), 1e-9);
        }
    }
    EXPECT_NEAR(strips.front()[0]->xmin, c.from, 1e-6);
    EXPECT_NEAR(strips.back()[0]->xmax, c.to, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Widths, StripCount,
                         ::testing::Values(StripCountCase{0.0, 10000.0, 10, 1000.0, 1000.0},
                                           StripCountCase{0.0, 10500.0, 11, 1000.0, 500.0},
                                           StripCountCase{-2500.0, 7300.0, 11, 500.0, 300.0}));

// Two layers one above the other: every strip holds the lower piece first, each piece a copy
// of its own layer, and the boundary layer is taken before the layers.
TEST(SlopeStripes, PiecesKeepTheirLayerLowestFirst) {
    std::vector<xBoundSoilLayer> layers{layer(rect(0, -2000, 4000, 0), 1.8e-5),
                                        layer(rect(0, -6000, 4000, -2000), 2.2e-5)};
    xBoundSoilLayer boundary = layer(rect(4000, -6000, 5000, 0), 1.5e-5);
    xSliceStrips strips;
    ASSERT_EQ(buildSlopeStripes(xWaterTable(), settings(1000), layers, boundary, strips), DASTEL_OK);
    ASSERT_EQ(strips.size(), 5u); // 1000 wide from the wall
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const auto& strip = strips[i];
        double area = 0.0;
        for (std::size_t k = 1; k < strip.size(); ++k)
            EXPECT_LE(strip[k - 1]->clip.barycentre(1), strip[k]->clip.barycentre(1));
        for (const auto& p : strip)
            area += p->clip.area;
        EXPECT_NEAR(area, 6000.0 * 1000.0, 1e-2) << "strip " << i;
    }
    // Strip 0 spans 0 … 1000: the deep layer below, the upper one above.
    ASSERT_EQ(strips[0].size(), 2u);
    EXPECT_DOUBLE_EQ(strips[0][0]->clip.layer.soil.getUnitWeight(), 2.2e-5);
    EXPECT_DOUBLE_EQ(strips[0][1]->clip.layer.soil.getUnitWeight(), 1.8e-5);
    // The last strip lies in the boundary layer alone.
    ASSERT_EQ(strips[4].size(), 1u);
    EXPECT_DOUBLE_EQ(strips[4][0]->clip.layer.soil.getUnitWeight(), 1.5e-5);
}

TEST(SlopeStripes, BadInputIsRefusedAndLeavesTheStrips) {
    xSliceStrips strips(3);
    std::vector<xBoundSoilLayer> layers{layer(rect(0, -1000, 1000, 0))};
    layers[0].polygons.push_back({});
    EXPECT_EQ(buildSlopeStripes(xWaterTable(), settings(1000), layers, xBoundSoilLayer(), strips),
              DASTEL_ERR_EMPTY_POLYGONS);
    EXPECT_EQ(strips.size(), 3u);
    // The number of strips is not defined for a width that is not positive.
    layers[0].polygons.pop_back();
    for (double w : {0.0, -100.0, std::nan(""), 1e-9}) {
        EXPECT_EQ(buildSlopeStripes(xWaterTable(), settings(w), layers, xBoundSoilLayer(), strips),
                  DASTEL_ERR_UNDEFINED);
        EXPECT_EQ(strips.size(), 3u);
    }
}

xSliceStrips stripsWithWater(const Polygon& soil, double level, bool defined = true) {
    xWaterTable water;
    water.setIsDefined(defined);
    water.setLivelloMonte(level);
    water.setLivelloValle(level - 50000); // the excavation side is not used right of the wall
    xSliceStrips strips;
    EXPECT_EQ(buildSlopeStripes(water, settings(5000), {layer(soil)}, xBoundSoilLayer(), strips), DASTEL_OK);
    return strips;
}

TEST(SlopeStripes, WaterLevelSplitsCrossingPieces) {
    const xSliceStrips strips = stripsWithWater(rect(0, -5000, 2000, -1000), -3000);
    ASSERT_EQ(strips.size(), 1u);
    ASSERT_EQ(strips[0].size(), 2u);
    const xClipData& low = strips[0][0]->clip;
    const xClipData& high = strips[0][1]->clip;
    EXPECT_TRUE(low.submerged);
    EXPECT_FALSE(high.submerged);
    EXPECT_NEAR(low.area, 2000.0 * 2000.0, 1e-3);
    EXPECT_NEAR(high.area, 2000.0 * 2000.0, 1e-3);
    EXPECT_NEAR(strips[0][0]->ymax, -3000.0, 1e-6);
    EXPECT_NEAR(strips[0][1]->ymin, -3000.0, 1e-6);
    // The part above the level has its base on the level, across the strip.
    EXPECT_NEAR(high.baseLength, 2000.0, 1e-6);
    EXPECT_NEAR(high.basePoint(0), 1000.0, 1e-6);
    EXPECT_NEAR(high.basePoint(1), -3000.0, 1e-6);
    EXPECT_EQ(low.baseLength, 0.0);
    EXPECT_DOUBLE_EQ(low.layer.soil.getUnitWeight(), 2e-5);
}

TEST(SlopeStripes, PiecesTouchingTheLevel) {
    const xSliceStrips above = stripsWithWater(rect(0, -3000, 2000, -1000), -3000);
    ASSERT_EQ(above[0].size(), 1u);
    EXPECT_FALSE(above[0][0]->clip.submerged);
    const xSliceStrips below = stripsWithWater(rect(0, -5000, 2000, -3000), -3000);
    ASSERT_EQ(below[0].size(), 1u);
    EXPECT_TRUE(below[0][0]->clip.submerged);
    // A level off the polygon library's grid still leaves the lower part submerged.
    for (double level : {-3000.0000003, -3000.0 - 1e-12, -2999.12345678}) {
        const xSliceStrips split = stripsWithWater(rect(0, -5000, 2000, -1000), level);
        ASSERT_EQ(split[0].size(), 2u) << level;
        EXPECT_TRUE(split[0][0]->clip.submerged) << level;
        EXPECT_FALSE(split[0][1]->clip.submerged) << level;
    }
    const xSliceStrips dry = stripsWithWater(rect(0, -5000, 2000, -1000), -3000, false);
    ASSERT_EQ(dry[0].size(), 1u);
    EXPECT_FALSE(dry[0][0]->clip.submerged);
}

// Strips of 1 m either side of the wall, the water 2 m down behind it and 6 m down in front:
// the strip that ends on the wall from the left lies in front and is split at −6 m, the one that
// starts on it at −2 m.
TEST(SlopeStripes, StripsEndingOnTheWallTakeTheLevelOfTheirSide) {
    xWaterTable water;
    water.setIsDefined(true);
    water.setLivelloMonte(-2000);
    water.setLivelloValle(-6000);
    xSliceStrips strips;
    ASSERT_EQ(buildSlopeStripes(water, settings(1000), {layer(rect(-1000, -8000, 1000, -1000))}, xBoundSoilLayer(),
                                strips),
              DASTEL_OK);
    ASSERT_EQ(strips.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(strips[i].size(), 2u) << i;
        const double level = i == 0 ? -6000.0 : -2000.0;
        EXPECT_NEAR(strips[i][0]->ymax, level, 1e-6) << i;
        EXPECT_TRUE(strips[i][0]->clip.submerged) << i;
        EXPECT_NEAR(strips[i][1]->ymin, level, 1e-6) << i;
        EXPECT_FALSE(strips[i][1]->clip.submerged) << i;
    }
}

TEST(SlopeStripes, PointOnSegment) {
    const Point A{0, 0}, B{10, 0};
    double t = -1;
    EXPECT_TRUE(pointOnSegment(Point{5, 0}, A, B, 1e-8, false, &t));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_FALSE(pointOnSegment(Point{0, 0}, A, B, 1e-8, false, &t));
    EXPECT_TRUE(pointOnSegment(Point{10, 0}, A, B, 1e-8, true, &t));
    EXPECT_DOUBLE_EQ(t, 1.0);
    EXPECT_FALSE(pointOnSegment(Point{5, 1}, A, B, 1e-8, true));
    EXPECT_FALSE(pointOnSegment(Point{11, 0}, A, B, 1e-8, true));
    // A vertical edge is on the segment, but not on a sloped one.
    EXPECT_TRUE(pointOnSegment(Point{0, 5}, A, Point{0, 10}, 1e-8, false));
    EXPECT_FALSE(pointOnSlopedSegment(Point{0, 5}, A, Point{0, 10}, 1e-8, false));
    EXPECT_TRUE(pointOnSlopedSegment(Point{5, 5}, A, Point{10, 10}, 1e-8, false));
}

TEST(SlopeStripes, ClipDataStreamsEveryField) {
    xClipData c;
    c.layer = layer(rect(0, 0, 1, 1), 1.9e-5, 2.0e-5, 0.02, 0.5);
    c.ownerFlag = true;
    c.hasLoad[1] = true;
    c.width = 500;
    c.baseLength = 510;
    c.basePoint = Point{1, 2};
    c.submerged = true;
    c.area = 3;
    c.barycentre = Point{4, 5};
    c.polygon = rect(0, 0, 2, 2);
    c.volume = 6;
    c.weight = 7;
    c.seismicForce = 8;
    c.reducedWeight = 9;
    c.leverArmY = 10;
    c.phi = 11;
    c.cohesion = 12;
    c.alpha = 13;
    c.porePressure = 14;
    for (int k = 0; k < 4; ++k)
        for (int t = 0; t < 2; ++t)
            c.loads[k][t] = 20 + 2 * k + t;
    const std::string bytes = dastel_test::writeBytes([&](outstream& os) { c.pub_write(os); });
    EXPECT_EQ(bytes.substr(4, 4), dastel_test::le32(2));
    // The last eight doubles: the four load components of actType 0, then those of 1.
    const std::string tail = bytes.substr(bytes.size() - 4 - 64, 64);
    const double order[8] = {20, 22, 24, 26, 21, 23, 25, 27};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(tail.substr(8 * i, 8), dastel_test::leDouble(order[i]));
    const xClipData back = dastel_test::roundTrip(c);
    EXPECT_TRUE(back.ownerFlag);
    EXPECT_FALSE(back.hasLoad[0]);
    EXPECT_TRUE(back.hasLoad[1]);
    EXPECT_EQ(back.polygon.size(), 5u);
    EXPECT_DOUBLE_EQ(back.layer.soil.getCohesion(), 0.02);
    EXPECT_EQ(back.basePoint(1), 2.0);
    EXPECT_EQ(back.barycentre(0), 4.0);
    EXPECT_EQ(back.porePressure, 14.0);
    EXPECT_EQ(back.loads[3][1], 27.0);
    // Version 1 is refused with its number.
    std::string old = bytes;
    old.replace(4, 4, dastel_test::le32(1));
    dastel_test::Reader r(old);
    xClipData fresh;
    try {
        fresh.pub_read(r.is);
        FAIL() << "version 1 must be refused";
    } catch (int v) {
        EXPECT_EQ(v, 1);
    }
}

TEST(SlopeStripes, PolyClipHelper) {
    xPolyClipHelper h;
    xBoundSoilLayer a, b;
    EXPECT_FALSE(h.pushPolygon({}, &a, true));
    EXPECT_TRUE(h.pushPolygon(rect(0, 0, 10, 10), &a, true));
    EXPECT_TRUE(h.pushPolygon(rect(-20, -5, 0, 0), &b, false));
    bool flag = false;
    EXPECT_EQ(h.findPolygonOwner_fromPolyPoint(Point{5, 5}, &flag), &a);
    EXPECT_TRUE(flag);
    EXPECT_EQ(h.findPolygonOwner(rect(-10, -4, -9, -3), &flag), &b);
    EXPECT_FALSE(flag);
    EXPECT_EQ(h.findPolygonOwner({Point{1, 1}, Point{2, 2}}, &flag), nullptr);
    flag = true;
    EXPECT_EQ(h.findPolygonOwner_fromPolyPoint(Point{50, 5}, &flag), nullptr);
    EXPECT_TRUE(flag);
    Point mn, mx;
    h.getBBox(mn, mx);
    EXPECT_EQ(mn(0), -20.0);
    EXPECT_EQ(mn(1), -5.0);
    EXPECT_EQ(mx(0), 10.0);
    EXPECT_EQ(mx(1), 10.0);
}

// make_poly_edge is protected: the product's drawing code reaches it through a piece.
struct EdgePiece : sliceSeg {
    using sliceSeg::make_poly_edge;
};

TEST(SlopeStripes, PointsExtendedAlongTheOutlineToTheBoundingBox) {
    osg::ref_ptr<EdgePiece> piece = new EdgePiece;
    // A house shape: the roof edge (100, 50) → (50, 80) → (0, 50).
    const Polygon house{Point{0, 0}, Point{100, 0}, Point{100, 50}, Point{50, 80}, Point{0, 50}, Point{0, 0}};
    ASSERT_TRUE(initSliceSeg(nullptr, house, 100, 0, Point{0, 0}, *piece));
    std::vector<Point> pts{Point{75, 65}};
    piece->make_poly_edge(pts, 1e-6);
    const std::vector<Point> roof{Point{0, 50}, Point{50, 80}, Point{75, 65}, Point{100, 50}};
    ASSERT_EQ(pts.size(), roof.size());
    for (std::size_t i = 0; i < roof.size(); ++i)
        EXPECT_NEAR(arma::norm(pts[i] - roof[i]), 0.0, 1e-12) << i;
    // Points on the base, given unsorted, reach both corners of the base.
    pts = {Point{60, 0}, Point{40, 0}};
    piece->make_poly_edge(pts, 1e-6);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_EQ(pts.front()(0), 0.0);
    EXPECT_EQ(pts[1](0), 40.0);
    EXPECT_EQ(pts.back()(0), 100.0);
    // A point on no edge, or already at the box, is left as it is.
    pts = {Point{50, 40}};
    piece->make_poly_edge(pts, 1e-6);
    EXPECT_EQ(pts.size(), 1u);
    // A limit no vertex reaches stops after one turn.
    pts = {Point{75, 65}};
    extendEdgeRight(1000, pts, house, 1e-6);
    EXPECT_EQ(pts.size(), 1u + house.size());
}

} // namespace
