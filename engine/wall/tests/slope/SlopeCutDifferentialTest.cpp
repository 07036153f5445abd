// The engine's cut of a strip by a circle (cutStrip: the pieces cut one by one by their
// crossings and outlines, the base chord shared out among them) against the slice found from
// the geometry alone (SlopeCutOracle: the arc walked across the strip, the piece holding it
// found point by point, each piece's part above the chord integrated by vertical sections):
// whether the circle is rejected, passes below the soil or cuts a slice, the slice's base chord,
// the base's length in each piece, and each piece's part above the chord, for every strip of
// grounds of one, two and three layers split by a water level, of pieces drawn by hand, and
// for grids of circles that hold the cases where the two could part: arcs dipping into a piece
// between its corners, arcs crossing a layer interface or the water level inside a strip,
// circles through a vertex and a hair either side of it, circles tangent to an edge.

#include "SlopeCutOracle.h"
#include "SlopeTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

using namespace slope_test;

namespace {

// A sloping ground over one, two or three layers (interfaces at −3 m and −4.5 m), split by a
// water level at −2.5 m, in strips 700 mm wide: pieces cut by the polygon library, slanted tops,
// pieces split at the level.
xSliceStrips slopeStrips(int layers) {
    const Polygon ground{{0, -12000}, {20000, -12000}, {20000, 0}, {8000, 0}, {0, -2000}, {0, -12000}};
    const Polygon upper{{0, -3000}, {20000, -3000}, {20000, 0}, {8000, 0}, {0, -2000}, {0, -3000}};
    std::vector<xBoundSoilLayer> soil;
    if (layers == 1) {
        soil = {layer(ground)};
    } else if (layers == 2) {
        soil = {layer(upper), layer(rect(0, -12000, 20000, -3000))};
    } else {
        soil = {layer(upper), layer(rect(0, -4500, 20000, -3000)), layer(rect(0, -12000, 20000, -4500))};
    }
    xWaterTable water;
    water.setIsDefined(true);
    water.setLivelloMonte(-2500);
    water.setLivelloValle(-2500);
    xSliceStrips s;
    EXPECT_EQ(buildSlopeStripes(water, settings(700), soil, xBoundSoilLayer(), s), DASTEL_OK);
    return s;
}

// Pieces drawn by hand, each a strip of its own: a trapezoid with a steep side, a sliver
// thinner than the merge distance, and a piece whose vertices sit closer than 1e-4 in x.
xSliceStrips handStrips() {
    const std::vector<Polygon> outlines = {
        {{0, -2000}, {500, -2000}, {500, -300}, {120, 0}, {0, 0}, {0, -2000}},
        {{1000, -1500}, {1000.00005, -1500}, {1000.00005, 0}, {1000, 0}, {1000, -1500}},
        {{2000, -1000}, {2500, -1000}, {2500.00003, -200}, {2500, 0}, {2000.00002, 0}, {2000, -1000}},
    };
    xSliceStrips strips;
    for (const Polygon& outline : outlines) {
        osg::ref_ptr<sliceSeg> piece = new sliceSeg;
        const double width = outline[1](0) - outline[0](0);
        EXPECT_TRUE(initSliceSeg(nullptr, outline, width, 0.0, Point{0.0, 0.0}, *piece));
        strips.push_back({piece});
    }
    return strips;
}

// The engine takes crossings closer than 1e-4 in x as one, the first kept: where the arc meets
// two edges that close, the base's end may lie that far along the edge from the geometric
// crossing. Lengths and points agree within ten times that, areas within that times the width.
constexpr double kMergeReach = 1e-3;

struct Tally {
    int strips = 0, slices = 0, composite = 0, between = 0, rejected = 0, below = 0, underneath = 0, grazing = 0;
};

// Whether the arc runs below the soil of the strip somewhere between its sides: the circle
// leaves the soil model through its bottom there, and the search leaves such a circle out before
// it cuts it (SlopeModelEdges); the engine's cut then takes the soil inside the circle beside
// the arc's entry, which is no slice of the method.
bool underTheStrip(const xSliceStrip& strip, const Point& O, double R) {
    double x1 = strip[0]->xmin, x2 = strip[0]->xmax, bottom = strip[0]->ymin;
    for (const auto& piece : strip) {
        x1 = std::min(x1, piece->xmin);
        x2 = std::max(x2, piece->xmax);
        bottom = std::min(bottom, piece->ymin);
    }
    // The arc's lowest point between the strip's sides.
    const double x = std::clamp(O(0), x1, x2), dx = x - O(0);
    return std::fabs(dx) < R && O(1) - std::sqrt(R * R - dx * dx) < bottom + 1e-6;
}

// One strip, one circle: the engine's slice against the oracle's.
void expectSameSlice(const xSliceStrip& strip, const Point& O, double R, dastel::StripCutBuffers& buffers,
                     Tally& tally) {
    dastel::StripCut cut;
    dastel::cutStrip(strip, O, R, false, buffers, cut);
    const slope_oracle::Slice expected = slope_oracle::sliceOfStrip(strip, O, R);
    ++tally.strips;
    std::ostringstream where;
    where.precision(17);
    where << "strip at x " << strip[0]->xmin << ", centre (" << O(0) << ", " << O(1) << "), R " << R;
    // A circle that reaches into the strip by less than a micron only grazes it: whether it
    // crosses a piece there is a matter of the pieces' last digits.
    {
        double x1 = strip[0]->xmin, x2 = strip[0]->xmax;
        for (const auto& piece : strip) {
            x1 = std::min(x1, piece->xmin);
            x2 = std::max(x2, piece->xmax);
        }
        if (std::min(x2, O(0) + R) - std::max(x1, O(0) - R) < 1e-6) {
            ++tally.grazing;
            return;
        }
    }
    if (expected.rejectTie) {
        ++tally.grazing;
        return;
    }
    ASSERT_EQ(cut.outcome == dastel::StripCut::Reject, expected.reject) << where.str();
    if (expected.reject) {
        ++tally.rejected;
        return;
    }
    // A piece narrower than the distance within which the engine takes two crossings as one
    // is crossed at one point for the engine: it is told whole or outside by its barycentre.
    if (strip[0]->xmax - strip[0]->xmin < 1e-3)
        return;
    if (underTheStrip(strip, O, R)) {
        ++tally.underneath;
        return;
    }
    ASSERT_EQ(cut.outcome == dastel::StripCut::BelowModel, expected.below) << where.str();
    if (expected.below) {
        ++tally.below;
        return;
    }
    // What the oracle finds of the soil inside the circle; a slice of less than the smallest
    // piece the engine keeps may be missing from it.
    double found = 0.0;
    for (const auto& [i, part] : expected.parts)
        found += part.area;
    if (cut.outcome != dastel::StripCut::Slice) {
        EXPECT_LT(found, 0.05) << where.str();
        EXPECT_TRUE(!expected.slice || expected.baseLength < 1e-3 || found < 0.05) << where.str();
        return;
    }
    ASSERT_TRUE(expected.slice) << where.str();
    ++tally.slices;
    tally.composite += cut.composite;
    // The base chord, its midpoint, and its length in each piece.
    const double lengthTol = 1e-6 * R + kMergeReach;
    EXPECT_NEAR(cut.baseLength, expected.baseLength, lengthTol) << where.str();
    EXPECT_NEAR(cut.basePoint(0), expected.basePoint(0), lengthTol) << where.str();
    EXPECT_NEAR(cut.basePoint(1), expected.basePoint(1), lengthTol) << where.str();
    std::map<std::size_t, double> share;
    if (cut.composite) {
        for (std::size_t k = 0; k < cut.count; ++k)
            if (cut.pieces[k].baseLength > 0.0)
                share[cut.pieces[k].index] = cut.pieces[k].baseLength;
    } else {
        share[cut.pieces[0].index] = cut.baseLength;
    }
    for (std::size_t i = 0; i < strip.size(); ++i) {
        const double a = share.count(i) ? share[i] : 0.0;
        const double b = expected.share.count(i) ? expected.share.at(i) : 0.0;
        EXPECT_NEAR(a, b, kMergeReach + 1e-9 * R) << where.str() << ", base in piece " << i;
        // The arc dips into a piece between its corners.
        if (b > 1.0) {
            double dmin = 0.0, dmax = 0.0;
            dastel::bboxCornerDistances(*strip[i], O, dmin, dmax);
            tally.between += dmin >= R;
        }
    }
    // Each piece's part above the chord.
    std::map<std::size_t, const dastel::StripCutPiece*> parts;
    for (std::size_t k = 0; k < cut.count; ++k)
        parts[cut.pieces[k].index] = &cut.pieces[k];
    for (std::size_t i = 0; i < strip.size(); ++i) {
        const double a = parts.count(i) ? parts[i]->area : 0.0;
        const auto e = expected.parts.find(i);
        const double b = e == expected.parts.end() ? 0.0 : e->second.area;
        const double areaTol = 1e-7 * std::max(a, b) + kMergeReach * strip[i]->clip.width + 0.02;
        EXPECT_NEAR(a, b, areaTol) << where.str() << ", part of piece " << i;
        // The barycentre, to what the area's tolerance can move it.
        if (a > 1.0 && b > 1.0) {
            const double reach = 1e-6 * R + 1e-3 + areaTol * (strip[i]->xmax - strip[i]->xmin + strip[i]->ymax -
                                                                strip[i]->ymin) / std::min(a, b);
            EXPECT_NEAR(parts[i]->barycentre(0), e->second.barycentre(0), reach) << where.str();
            EXPECT_NEAR(parts[i]->barycentre(1), e->second.barycentre(1), reach) << where.str();
        }
    }
}

void expectSameSlices(const xSliceStrips& strips, const Point& O, double R, dastel::StripCutBuffers& buffers,
                      Tally& tally) {
    for (const xSliceStrip& strip : strips) {
        expectSameSlice(strip, O, R, buffers, tally);
        if (testing::Test::HasFatalFailure())
            return;
    }
}

std::vector<xSliceStrips> grounds() {
    return {slopeStrips(1), slopeStrips(2), slopeStrips(3), handStrips()};
}

// A grid of centres over and beside the slope, radii from short to near the soil's base.
TEST(SlopeCutDifferential, GridOfCircles) {
    dastel::StripCutBuffers buffers;
    Tally tally;
    for (const xSliceStrips& strips : grounds())
        for (double xc = -1000; xc <= 13000; xc += 1100)
            for (double yc = -2600; yc <= 6000; yc += 1300)
                for (double R = 900; R <= yc + 13000; R += 1370) {
                    expectSameSlices(strips, Point{xc, yc}, R, buffers, tally);
                    if (testing::Test::HasFatalFailure())
                        return;
                }
    EXPECT_GT(tally.slices, 10000);
    EXPECT_GT(tally.composite, 1000);
    EXPECT_GT(tally.rejected, 1000);
    EXPECT_GT(tally.underneath, 100);
}

// Circles whose lowest point lies just below, at and just above a layer interface or the water
// level, inside a strip: the arc crosses the boundary twice in one strip, and the piece below
// has every corner outside the circle.
TEST(SlopeCutDifferential, ArcsDippingThroughABoundary) {
    dastel::StripCutBuffers buffers;
    Tally tally;
    for (const xSliceStrips& strips : grounds())
        for (double level : {-2500.0, -3000.0, -4500.0})
            for (double xc = 3000.35; xc <= 12000; xc += 777.7)
                for (double R : {5000.0, 6000.0, 9000.0})
                    for (double dip : {-3.0, -1.0, -1e-3, 0.0, 1e-3, 1.0, 3.0, 30.0}) {
                        expectSameSlices(strips, Point{xc, level - dip + R}, R, buffers, tally);
                        if (testing::Test::HasFatalFailure())
                            return;
                    }
    EXPECT_GT(tally.composite, 500);
    EXPECT_GT(tally.between, 100);
}

// Circles through every vertex of every piece from three centres, and a hair off it: relative
// steps of a few ulp, and distances from 1e-9 to 1e-3 either side, which put a root just before
// or past the end of an edge and two crossings closer than the merge distance.
TEST(SlopeCutDifferential, CirclesThroughAndBesideVertices) {
    dastel::StripCutBuffers buffers;
    Tally tally;
    const double offsets[] = {0.0, 1e-9, -1e-9, 1e-7, -1e-7, 3e-6, -3e-6, 9e-5, -9e-5, 1e-3, -1e-3};
    for (const xSliceStrips& strips : {slopeStrips(2), handStrips()})
        for (const xSliceStrip& strip : strips)
            for (const auto& piece : strip) {
                const double cx = (piece->xmin + piece->xmax) / 2.0;
                const Point centres[] = {Point{cx - 2300.5, 4100.25}, Point{cx + 1700.75, 2900.5},
                                         Point{cx + 30.125, piece->ymax + 5000.0}};
                for (const Point& vertex : piece->clip.polygon)
                    for (const Point& O : centres) {
                        const double r = arma::norm(vertex - O);
                        for (double offset : offsets) {
                            expectSameSlice(strip, O, r + offset, buffers, tally);
                            if (testing::Test::HasFatalFailure())
                                return;
                        }
                        double up = r, down = r;
                        for (int k = 0; k < 2; ++k) {
                            up = std::nextafter(up, 2.0 * r);
                            down = std::nextafter(down, 0.0);
                            expectSameSlice(strip, O, up, buffers, tally);
                            expectSameSlice(strip, O, down, buffers, tally);
                            if (testing::Test::HasFatalFailure())
                                return;
                        }
                    }
            }
    EXPECT_GT(tally.slices, 1000);
    EXPECT_GT(tally.composite, 100);
}

// Circles tangent to the horizontal edges from above and to the vertical edges from either
// side, at their middle and near their ends, and a hair inside and outside the tangency.
TEST(SlopeCutDifferential, TangentCircles) {
    dastel::StripCutBuffers buffers;
    Tally tally;
    const double radii[] = {800.0, 3333.3, 9000.0};
    const double offsets[] = {0.0, 1e-9, -1e-9, 1e-6, -1e-6, 1e-3, -1e-3};
    int tangent = 0;
    for (const xSliceStrips& strips : {slopeStrips(2), handStrips()})
        for (const xSliceStrip& strip : strips)
            for (const auto& piece : strip) {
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
                                    expectSameSlice(strip, O, R, buffers, tally);
                                    if (testing::Test::HasFatalFailure())
                                        return;
                                }
                                ++tangent;
                            }
                }
            }
    EXPECT_GT(tangent, 1000);
    EXPECT_GT(tally.slices, 100);
}

} // namespace
