// The engine's cut of a strip piece by a circle (cutPieceWithCircle, on plain doubles, with
// the edges and tests that cannot matter skipped) against the plain cut on Armadillo points
// (SlopeCutOracle): the same verdict, and for a cut piece the same outline, area, barycentre,
// chord and chord midpoint, bit for bit, for every piece and every circle of grids that hold
// the cases where the two could part: circles tangent to an edge, circles through a vertex and
// a hair either side of it (roots that fall just beyond an edge's end and are moved onto it),
// and crossings closer than the merge distance of 1e-4 in x.

#include "SlopeCutOracle.h"
#include "SlopeTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

using namespace slope_test;

namespace {

// A sloping ground over two layers, split by a water level, in strips 700 mm wide: pieces cut
// by the polygon library, slanted tops, pieces split at the level.
xSliceStrips slopeStrips() {
    const Polygon upper{{0, -3000}, {20000, -3000}, {20000, 0}, {8000, 0}, {0, -2000}, {0, -3000}};
    const Polygon lower = rect(0, -12000, 20000, -3000);
    xWaterTable water;
    water.setIsDefined(true);
    water.setLivelloMonte(-2500);
    water.setLivelloValle(-2500);
    xSliceStrips s;
    EXPECT_EQ(buildSlopeStripes(water, settings(700), {layer(upper), layer(lower)}, xBoundSoilLayer(), s),
              DASTEL_OK);
    return s;
}

// Pieces drawn by hand: a trapezoid with a steep side, a sliver thinner than the merge
// distance, and a piece whose vertices sit closer than 1e-4 in x.
std::vector<osg::ref_ptr<sliceSeg>> handPieces() {
    const std::vector<Polygon> outlines = {
        {{0, -2000}, {500, -2000}, {500, -300}, {120, 0}, {0, 0}, {0, -2000}},
        {{1000, -1500}, {1000.00005, -1500}, {1000.00005, 0}, {1000, 0}, {1000, -1500}},
        {{2000, -1000}, {2500, -1000}, {2500.00003, -200}, {2500, 0}, {2000.00002, 0}, {2000, -1000}},
    };
    std::vector<osg::ref_ptr<sliceSeg>> pieces;
    for (const Polygon& outline : outlines) {
        osg::ref_ptr<sliceSeg> piece = new sliceSeg;
        const double width = outline[1](0) - outline[0](0);
        EXPECT_TRUE(initSliceSeg(nullptr, outline, width, 0.0, Point{0.0, 0.0}, *piece));
        pieces.push_back(piece);
    }
    return pieces;
}

struct Tally {
    int cuts = 0, parts = 0, whole = 0, outside = 0, rejected = 0, snapped = 0, merged = 0;
};

// One piece, one circle: the engine's cut against the oracle's.
void expectSameCut(const sliceSeg& piece, const Point& O, double R, dastel::PieceCutBuffers& buffers,
                   Tally& tally) {
    dastel::PieceCutResult cut;
    const dastel::PieceCut kind = dastel::cutPieceWithCircle(piece, O, R, buffers, cut);
    const slope_oracle::Cut expected = slope_oracle::cutPiece(piece, O, R);
    ++tally.cuts;
    tally.snapped += expected.snapped > 0;
    tally.merged += expected.merged > 0;
    std::ostringstream where;
    where.precision(17);
    where << "piece (" << piece.xmin << ", " << piece.ymin << ")-(" << piece.xmax << ", " << piece.ymax
          << "), centre (" << O(0) << ", " << O(1) << "), R " << R;
    ASSERT_EQ(static_cast<int>(kind), static_cast<int>(expected.kind)) << where.str();
    switch (kind) {
    case dastel::PieceCut::Part:
        ++tally.parts;
        break;
    case dastel::PieceCut::Whole:
        ++tally.whole;
        return;
    case dastel::PieceCut::Outside:
        ++tally.outside;
        return;
    case dastel::PieceCut::Reject:
        ++tally.rejected;
        return;
    }
    EXPECT_EQ(cut.area, expected.area) << where.str();
    EXPECT_EQ(cut.barycentre(0), expected.barycentre(0)) << where.str();
    EXPECT_EQ(cut.barycentre(1), expected.barycentre(1)) << where.str();
    EXPECT_EQ(cut.baseLength, expected.baseLength) << where.str();
    EXPECT_EQ(cut.basePoint(0), expected.basePoint(0)) << where.str();
    EXPECT_EQ(cut.basePoint(1), expected.basePoint(1)) << where.str();
    ASSERT_EQ(buffers.N.size(), expected.outline.size()) << where.str();
    for (std::size_t i = 0; i < buffers.N.size(); ++i) {
        EXPECT_EQ(buffers.N[i].x, expected.outline[i](0)) << where.str() << ", vertex " << i;
        EXPECT_EQ(buffers.N[i].y, expected.outline[i](1)) << where.str() << ", vertex " << i;
    }
}

std::vector<const sliceSeg*> allPieces(const xSliceStrips& strips,
                                       const std::vector<osg::ref_ptr<sliceSeg>>& hand) {
    std::vector<const sliceSeg*> pieces;
    for (const xSliceStrip& strip : strips)
        for (const osg::ref_ptr<sliceSeg>& piece : strip)
            pieces.push_back(piece.get());
    for (const osg::ref_ptr<sliceSeg>& piece : hand)
        pieces.push_back(piece.get());
    return pieces;
}

// A grid of centres over and beside the slope, radii from short to below the soil's base.
TEST(SlopeCutDifferential, GridOfCircles) {
    const xSliceStrips strips = slopeStrips();
    const auto hand = handPieces();
    const std::vector<const sliceSeg*> pieces = allPieces(strips, hand);
    dastel::PieceCutBuffers buffers;
    Tally tally;
    for (double xc = -1000; xc <= 13000; xc += 1100)
        for (double yc = -2600; yc <= 6000; yc += 1300)
            for (double R = 900; R <= yc + 13000; R += 1370)
                for (const sliceSeg* piece : pieces) {
                    expectSameCut(*piece, Point{xc, yc}, R, buffers, tally);
                    if (testing::Test::HasFatalFailure())
                        return;
                }
    EXPECT_GT(tally.parts, 1000);
    EXPECT_GT(tally.whole, 1000);
    EXPECT_GT(tally.outside, 1000);
    EXPECT_GT(tally.rejected, 100);
}

// Circles through every vertex of every piece from three centres, and a hair off it: relative
// steps of a few ulp, and distances from 1e-9 to 2e-4 either side, which put a root just
// before or past the end of an edge (within the tolerance that moves it onto the end, and
// beyond it) and two crossings of the edges that meet there closer than 1e-4 in x.
TEST(SlopeCutDifferential, CirclesThroughAndBesideVertices) {
    const xSliceStrips strips = slopeStrips();
    const auto hand = handPieces();
    const std::vector<const sliceSeg*> pieces = allPieces(strips, hand);
    dastel::PieceCutBuffers buffers;
    Tally tally;
    const double offsets[] = {0.0,  1e-9,  -1e-9, 1e-7,  -1e-7, 3e-6,  -3e-6, 1e-5, -1e-5,
                              4e-5, -4e-5, 9e-5,  -9e-5, 2e-4,  -2e-4, 1e-3,  -1e-3};
    for (const sliceSeg* piece : pieces) {
        const double cx = (piece->xmin + piece->xmax) / 2.0;
        const Point centres[] = {Point{cx - 2300.5, 4100.25}, Point{cx + 1700.75, 2900.5},
                                 Point{cx + 30.125, piece->ymax + 5000.0}};
        for (const Point& vertex : piece->clip.polygon)
            for (const Point& O : centres) {
                const double r = arma::norm(vertex - O);
                for (double offset : offsets) {
                    expectSameCut(*piece, O, r + offset, buffers, tally);
                    if (testing::Test::HasFatalFailure())
                        return;
                }
                double up = r, down = r;
                for (int k = 0; k < 4; ++k) {
                    up = std::nextafter(up, 2.0 * r);
                    down = std::nextafter(down, 0.0);
                    expectSameCut(*piece, O, up, buffers, tally);
                    expectSameCut(*piece, O, down, buffers, tally);
                    if (testing::Test::HasFatalFailure())
                        return;
                }
            }
    }
    // The grid reached the roots moved onto an edge's end and the merged crossings.
    EXPECT_GT(tally.snapped, 100);
    EXPECT_GT(tally.merged, 100);
    EXPECT_GT(tally.parts, 1000);
}

// Circles tangent to the horizontal edges from above (a double root, counted twice and merged
// to one) and to the vertical edges from either side, at their middle and near their ends, and
// a hair inside and outside the tangency.
TEST(SlopeCutDifferential, TangentCircles) {
    const xSliceStrips strips = slopeStrips();
    const auto hand = handPieces();
    const std::vector<const sliceSeg*> pieces = allPieces(strips, hand);
    dastel::PieceCutBuffers buffers;
    Tally tally;
    const double radii[] = {800.0, 3333.3, 9000.0};
    const double offsets[] = {0.0, 1e-9, -1e-9, 1e-6, -1e-6, 1e-3, -1e-3};
    int tangent = 0;
    for (const sliceSeg* piece : pieces) {
        const Polygon& Pg = piece->clip.polygon;
        for (std::size_t i = 0; i + 1 < Pg.size(); ++i) {
            const Point& A = Pg[i];
            const Point& B = Pg[i + 1];
            const bool horizontal = A(1) == B(1) && A(0) != B(0);
            const bool vertical = A(0) == B(0) && A(1) != B(1);
            if (!horizontal && !vertical)
                continue;
            for (double along : {0.5, 1e-7, 1.0 - 1e-7})
                for (double R : radii)
                    for (double offset : offsets) {
                        const Point T = A + along * (B - A);
                        std::vector<Point> centres;
                        if (horizontal)
                            centres = {Point{T(0), T(1) + R + offset}};
                        else
                            centres = {Point{T(0) + R + offset, T(1)}, Point{T(0) - R - offset, T(1)}};
                        for (const Point& O : centres) {
                            expectSameCut(*piece, O, R, buffers, tally);
                            if (testing::Test::HasFatalFailure())
                                return;
                        }
                        ++tangent;
                    }
        }
    }
    EXPECT_GT(tangent, 1000);
    EXPECT_GT(tally.parts, 100);
    EXPECT_GT(tally.merged, 10);
}

} // namespace
