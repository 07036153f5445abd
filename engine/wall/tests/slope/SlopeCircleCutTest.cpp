// The strips cut by a failure circle into the slices of that circle.

#include "SlopeCutOracle.h"
#include "SlopeTestSupport.h"

#include "engine/wall/checks/xSlopeSafetyFactor.h"

#include <gtest/gtest.h>

using namespace slope_test;

namespace {

xSliceStrips strips(const Polygon& soil, double widthstripe) {
    xSliceStrips s;
    EXPECT_EQ(buildSlopeStripes(xWaterTable(), settings(widthstripe), {layer(soil)}, xBoundSoilLayer(), s),
              DASTEL_OK);
    return s;
}

struct AreaCase {
    const char* name;
    Polygon soil;
    Point centre;
    double R;
    double area;  // closed form of the soil area inside the circle
    double xLeft; // where the circle meets the soil, left and right
    double xRight;
};

// Level ground y = 0, centre (xc, yc) above it, e = sqrt(R² − yc²):
//  - soil on both sides: the circle segment below the chord, R²(θ − sinθ cosθ), cosθ = yc/R;
//  - soil only right of x = 0 with xc = 0: ∫₀^e (√(R² − x²) − yc) dx = (R² asin(e/R) − yc e) / 2.
std::vector<AreaCase> areaCases() {
    const double R1 = 10000, yc1 = 3000, th = std::acos(yc1 / R1), e1 = std::sqrt(R1 * R1 - yc1 * yc1);
    const double R2 = 12000, yc2 = 5000, e2 = std::sqrt(R2 * R2 - yc2 * yc2);
    return {
        {"segment", rect(-15000, -20000, 15000, 0), Point{1234, yc1}, R1,
         R1 * R1 * (th - std::sin(th) * std::cos(th)), 1234 - e1, 1234 + e1},
        {"face", rect(0, -20000, 30000, 0), Point{0, yc2}, R2, (R2 * R2 * std::asin(e2 / R2) - yc2 * e2) / 2,
         0.0, e2},
    };
}

// The sum of the cut pieces is the soil area inside the circle, up to the chords that replace
// the arc in every strip (relative error of order (w/R)², below 1e-4 here).
TEST(SlopeCircleCut, SlicesKeepTheAreaInsideTheCircle) {
    for (const AreaCase& c : areaCases()) {
        SCOPED_TRACE(c.name);
        const xSliceStrips s = strips(c.soil, 100);
        xSliceStrips slices;
        ASSERT_TRUE(cutStripesWithCircle(c.centre, c.R, s, slices));
        EXPECT_NEAR(totalArea(slices), c.area, 1e-4 * c.area);
        // One slice per strip the circle reaches, left to right; the others give none.
        const double w = s[0][0]->clip.width;
        const double x0 = s[0][0]->xmin;
        const auto reached =
            static_cast<std::size_t>(std::ceil((c.xRight - x0) / w) - std::floor((c.xLeft - x0) / w));
        EXPECT_EQ(slices.size(), reached);
        for (std::size_t k = 1; k < slices.size(); ++k)
            EXPECT_LT(slices[k - 1][0]->xmin, slices[k][0]->xmin);
        // Every base is the chord of its strip: its point lies on the circle's chord, inside R.
        for (const auto& slice : slices) {
            const xClipData& b = slice[0]->clip;
            EXPECT_GT(b.baseLength, 0.0);
            EXPECT_LE(arma::norm(b.basePoint - c.centre), c.R + 1e-6);
        }
    }
}

TEST(SlopeCircleCut, CutPieceTakesTheChordAndTheStripPieceState) {
    xSliceStrips s = strips(rect(0, -20000, 30000, 0), 100);
    xClipData& first = s[0][0]->clip;
    first.submerged = true;
    first.ownerFlag = true;
    first.hasLoad[1] = true;
    first.layer.soil.setCohesion(0.033);
    xSliceStrips slices;
    const Point O{0, 5000};
    const double R = 12000;
    ASSERT_TRUE(cutStripesWithCircle(O, R, s, slices));
    const xClipData& cut = slices[0][0]->clip;
    EXPECT_NE(slices[0][0].get(), s[0][0].get());
    // Crossings with the strip's sides x = 0 and x = 100.
    const Point a{0, 5000 - R}, b{100, 5000 - std::sqrt(R * R - 100 * 100)};
    EXPECT_NEAR(cut.baseLength, arma::norm(b - a), 1e-6);
    EXPECT_NEAR(cut.basePoint(0), 50.0, 1e-6);
    EXPECT_NEAR(cut.basePoint(1), (a(1) + b(1)) / 2, 1e-6);
    EXPECT_NEAR(cut.width, 100.0, 1e-9);
    EXPECT_TRUE(cut.submerged);
    EXPECT_TRUE(cut.ownerFlag);
    EXPECT_TRUE(cut.hasLoad[1]);
    EXPECT_FALSE(cut.hasLoad[0]);
    EXPECT_DOUBLE_EQ(cut.layer.soil.getCohesion(), 0.033);
    // Trapezoid between the ground and the chord.
    EXPECT_NEAR(cut.area, 100 * (-(a(1) + b(1)) / 2), 1e-3);
}

TEST(SlopeCircleCut, PiecesWhollyInsideAndArcsBetweenCorners) {
    const xSliceStrips s = strips(rect(0, -1000, 1000, 0), 2000);
    xSliceStrips slices;
    // All four corners inside: the piece itself is shared, not copied.
    ASSERT_TRUE(cutStripesWithCircle(Point{500, 5000}, 10000, s, slices));
    ASSERT_EQ(slices.size(), 1u);
    EXPECT_EQ(slices[0][0].get(), s[0][0].get());
    // All four corners outside, the circle dipping 100 mm into the piece between them: the
    // circle reaches the piece (its box lies 400 from the centre) and crosses its top twice,
    // but the piece has nothing above the chord of those crossings (the arc's segment below
    // the chord is what the method of slices leaves out).
    ASSERT_TRUE(cutStripesWithCircle(Point{500, 400}, 500, s, slices));
    EXPECT_TRUE(slices.empty());
    dastel::PieceCutBuffers buffers;
    dastel::PieceCutResult cut;
    EXPECT_EQ(dastel::cutPieceWithCircle(*s[0][0], Point{500, 400}, 500, buffers, cut), dastel::PieceCut::Outside);
    EXPECT_EQ(cut.crossings, 2);
}

TEST(SlopeCircleCut, CrossingAboveTheCentreRejectsTheCircle) {
    const xSliceStrips s = strips(rect(0, -5000, 10000, 0), 1000);
    xSliceStrips slices;
    EXPECT_FALSE(cutStripesWithCircle(Point{5000, -1000}, 3000, s, slices));
    EXPECT_TRUE(cutStripesWithCircle(Point{5000, 1000}, 3000, s, slices));
    EXPECT_FALSE(slices.empty());
}

// A circle tangent to the top of a piece touches it at one point: counted once, no part of
// the piece taken; a hair larger, it crosses the top twice (and the piece has still nothing
// above the chord). A crossing above the centre
// rejects the circle; an edge of zero length crosses nothing.
TEST(SlopeCircleCut, TangentCircleTouchesAtOnePoint) {
    const xSliceStrips s = strips(rect(0, -10, 20, 0), 100);
    ASSERT_EQ(s.size(), 1u);
    dastel::PieceCutBuffers buffers;
    dastel::PieceCutResult cut;
    EXPECT_EQ(dastel::cutPieceWithCircle(*s[0][0], Point{10, 5}, 5.0, buffers, cut), dastel::PieceCut::Outside);
    EXPECT_LE(cut.crossings, 1);
    EXPECT_EQ(dastel::cutPieceWithCircle(*s[0][0], Point{10, 5}, 5.5, buffers, cut), dastel::PieceCut::Outside);
    EXPECT_EQ(cut.crossings, 2);
    ASSERT_EQ(buffers.J.size(), 2u);
    EXPECT_NEAR(buffers.J[1].x - buffers.J[0].x, 2.0 * std::sqrt(5.5 * 5.5 - 25.0), 1e-12);
    EXPECT_EQ(dastel::cutPieceWithCircle(*s[0][0], Point{10, -5}, 6.0, buffers, cut), dastel::PieceCut::Reject);
}

// The search reads each circle's slices straight from the strips; the worst circle is reported
// from the slices themselves. Both give the same numbers, bit for bit, for every circle of a
// grid over a sloping two-layer ground split by a water level (pieces whole, cut, left out,
// submerged, and circles rejected).
TEST(SlopeCircleCut, SlicesReadFromTheStripsAreTheSlicesOfTheCut) {
    const Polygon upper{{0, -3000}, {20000, -3000}, {20000, 0}, {8000, 0}, {0, -2000}, {0, -3000}};
    const Polygon lower = rect(0, -12000, 20000, -3000);
    xWaterTable water;
    water.setIsDefined(true);
    water.setLivelloMonte(-2500);
    water.setLivelloValle(-2500);
    xSliceStrips s;
    ASSERT_EQ(buildSlopeStripes(water, settings(700), {layer(upper), layer(lower)}, xBoundSoilLayer(), s),
              DASTEL_OK);
    int index = 0;
    for (xSliceStrip& strip : s)
        for (osg::ref_ptr<sliceSeg>& piece : strip)
            piece->stripPiece = index++;
    int rejected = 0, circles = 0, composite = 0;
    dastel::SlopeCircleSlices direct, fromSlices;
    xSliceStrips slices;
    for (double xc = 0; xc <= 12000; xc += 1500)
        for (double yc = -1500; yc <= 6000; yc += 1500)
            for (double R = 2000; R <= yc + 11500; R += 1750) { // above the soil's base
                SCOPED_TRACE(testing::Message() << xc << ", " << yc << ", R " << R);
                const Point O{xc, yc};
                const bool cut = cutStripesWithCircle(O, R, s, slices);
                ASSERT_EQ(direct.cut(O, R, 1000, 1e-5, water, s), cut);
                ++circles;
                if (!cut) {
                    ++rejected;
                    continue;
                }
                fromSlices.build(O, R, 1000, 1e-5, water, slices);
                ASSERT_EQ(direct.list.size(), fromSlices.list.size());
                ASSERT_EQ(direct.pieces.size(), fromSlices.pieces.size());
                for (std::size_t i = 0; i < direct.list.size(); ++i) {
                    const auto &a = direct.list[i], &b = fromSlices.list[i];
                    EXPECT_EQ(a.width, b.width);
                    EXPECT_EQ(a.basePoint(0), b.basePoint(0));
                    EXPECT_EQ(a.basePoint(1), b.basePoint(1));
                    EXPECT_EQ(a.cosAlpha, b.cosAlpha);
                    EXPECT_EQ(a.sinAlpha, b.sinAlpha);
                    EXPECT_EQ(a.tanAbsAlpha, b.tanAbsAlpha);
                    EXPECT_EQ(a.baseLength, b.baseLength);
                    EXPECT_EQ(a.porePressure, b.porePressure);
                    EXPECT_EQ(a.firstPiece, b.firstPiece);
                    EXPECT_EQ(a.endPiece, b.endPiece);
                    EXPECT_EQ(a.firstSegment, b.firstSegment);
                    EXPECT_EQ(a.endSegment, b.endSegment);
                    EXPECT_EQ(a.baseSum, b.baseSum);
                    composite += a.endSegment - a.firstSegment > 1;
                }
                ASSERT_EQ(direct.segments.size(), fromSlices.segments.size());
                for (std::size_t k = 0; k < direct.segments.size(); ++k) {
                    const auto &a = direct.segments[k], &b = fromSlices.segments[k];
                    EXPECT_EQ(a.stripPiece, b.stripPiece);
                    EXPECT_EQ(a.length, b.length);
                    EXPECT_EQ(a.porePressure, b.porePressure);
                }
                for (std::size_t k = 0; k < direct.pieces.size(); ++k) {
                    const auto &a = direct.pieces[k], &b = fromSlices.pieces[k];
                    EXPECT_EQ(a.stripPiece, b.stripPiece);
                    EXPECT_EQ(a.submerged, b.submerged);
                    EXPECT_EQ(a.volume, b.volume);
                    EXPECT_EQ(a.leverArmX, b.leverArmX);
                    EXPECT_EQ(a.leverArmY, b.leverArmY);
                }
            }
    // The grid holds both kinds of circle, and bases through more than one piece.
    EXPECT_GT(rejected, 0);
    EXPECT_GT(composite, 50);
    EXPECT_LT(rejected, circles);
}

} // namespace
