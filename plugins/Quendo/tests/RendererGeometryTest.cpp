// The plain geometry of the load renderers: direction frame, display lengths, strip clipping
// and sampling, couple radius and turn. References are closed forms worked by hand.

#include "plugins/Quendo/mCaricoRendererGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quendo_renderer_geometry_test {

using namespace quendo;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

void expectNear(const osg::Vec3d& actual, const osg::Vec3d& expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-12);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-12);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-12);
}
} // namespace

TEST(RendererGeometry, DirectionFrameOfAThreeFourFiveForce) {
    const DirectionFrame frame = directionFrame(osg::Vec2d(3000, 4000));
    expectNear(frame.u, {0.6, 0.8, 0});
    expectNear(frame.side, {0.8, -0.6, 0});
    // An arrow along local +y of length 10 has its tail at 10 u, its local x along side.
    expectNear(osg::Vec3d(0, 10, 0) * frame.rotation, {6, 8, 0});
    expectNear(osg::Vec3d(1, 0, 0) * frame.rotation, {0.8, -0.6, 0});
    expectNear(osg::Vec3d(0, 0, -3) * frame.rotation, {0, 0, -3});
    EXPECT_DOUBLE_EQ(arrowLength(osg::Vec2d(3000, 4000), 0.002, LinearMinimumLength), 10.0);
}

TEST(RendererGeometry, DegenerateForcesPointUpAtTheMinimumLength) {
    for (const osg::Vec2d force : {osg::Vec2d(0, 0), osg::Vec2d(NaN, 1)}) {
        SCOPED_TRACE(force.x());
        const DirectionFrame frame = directionFrame(force);
        expectNear(frame.u, {0, 1, 0});
        expectNear(frame.side, {1, 0, 0});
        expectNear(osg::Vec3d(0, 1, 0) * frame.rotation, {0, 1, 0});
    }
    EXPECT_EQ(arrowLength(osg::Vec2d(0, 0), 0.002, LinearMinimumLength), 0.25);
    EXPECT_EQ(arrowLength(osg::Vec2d(0, 100), 0.002, PointMinimumLength), 0.5);
    EXPECT_EQ(arrowLength(osg::Vec2d(NaN, 0), 0.002, PointMinimumLength), 0.5);
}

TEST(RendererGeometry, SamplingIntervalsBySpan) {
    const struct {
        double span;
        int intervals;
    } cases[] = {
        {2.0, 4}, {0.5, 1}, {0.3, 5}, {0.05, 1}, {0.049, 9}, {0.004, 0}, {0.0, 0}, {NaN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.span);
        EXPECT_EQ(samplingIntervals(c.span), c.intervals);
    }
    // 0.3 / 0.05 evaluates just below 6 before the floor.
    EXPECT_LT(0.3 / 0.05, 6.0);
}

TEST(RendererGeometry, SampledLineRepeatsSharedPointsAndSkipsVerticalStretches) {
    const std::vector<osg::Vec2d> line = {{0, 0}, {0, 3}, {2, 1}, {2.3, 1}};
    const std::vector<osg::Vec2d> samples = sampleLine(line);
    // (0,0)-(0,3) vertical: nothing; (0,3)-(2,1): 4 intervals; (2,1)-(2.3,1): 5 intervals.
    ASSERT_EQ(samples.size(), 5u + 6u);
    EXPECT_EQ(samples[0], osg::Vec2d(0, 3));
    EXPECT_NEAR(samples[1].x(), 0.5, 1e-12);
    EXPECT_NEAR(samples[1].y(), 2.5, 1e-12);
    EXPECT_EQ(samples[4], osg::Vec2d(2, 1));
    EXPECT_EQ(samples[5], osg::Vec2d(2, 1));
    EXPECT_NEAR(samples[10].x(), 2.3, 1e-12);
    EXPECT_TRUE(sampleLine({{0, 0}, {0.004, 0}}).empty());
}

TEST(RendererGeometry, StripClippedToItsExtension) {
    const std::vector<osg::Vec2d> profile = {{-2, 0}, {5, 1}, {12, 1}};
    const struct {
        double extension;
        std::vector<osg::Vec2d> line;
    } cases[] = {
        // Inside the first segment: E is interpolated, y = (2 + 2) / 7.
        {2.0, {{0, 0}, {2, 4.0 / 7.0}}},
        // On a profile point, which is in the strip.
        {5.0, {{0, 0}, {5, 1}, {5, 1}}},
        // Beyond the profile: E is the last point.
        {100.0, {{0, 0}, {5, 1}, {12, 1}, {12, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.extension);
        const StripLine strip = clipStrip(profile, c.extension);
        ASSERT_EQ(strip.line.size(), c.line.size());
        for (std::size_t i = 0; i < c.line.size(); ++i) {
            EXPECT_NEAR(strip.line[i].x(), c.line[i].x(), 1e-12) << i;
            EXPECT_NEAR(strip.line[i].y(), c.line[i].y(), 1e-12) << i;
        }
        EXPECT_EQ(strip.end, strip.line.back());
    }
    // A vertical segment takes the height of its first point.
    EXPECT_EQ(clipStrip({{-1, 0}, {1, 0}, {1, 5}}, 1.0).end, osg::Vec2d(1, 0));
    // One point: E is that point.
    EXPECT_EQ(clipStrip({{3, 2}}, 1.0).end, osg::Vec2d(3, 2));
    EXPECT_TRUE(clipStrip({}, 1.0).line.empty());
}

TEST(RendererGeometry, StripScaleAndHeights) {
    EXPECT_EQ(stripScale(0.002), 0.002);
    EXPECT_EQ(stripScale(0.0), 0.0001);
    EXPECT_EQ(stripScale(-1.0), 0.0001);
    EXPECT_EQ(stripScale(NaN), 0.0001);
    EXPECT_DOUBLE_EQ(stripHeight(5, 0, 10, 2, 4), 3.0);
    EXPECT_DOUBLE_EQ(stripHeight(0, 0, 10, -2, -2), -2.0);
}

TEST(RendererGeometry, CoupleRadiusAndTurn) {
    const struct {
        double couple, scale, radius;
        bool turned;
    } cases[] = {
        {0, 0.001, 0.1, false},   {-5000, 0.001, 5, true}, {-5000, 0.002, 10, true},
        {5000, 0.001, 5, false},  {50, 0.001, 0.1, false}, {NaN, 0.001, 0.1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.couple);
        const CoupleSymbol symbol = coupleSymbol(c.couple, c.scale);
        EXPECT_DOUBLE_EQ(symbol.radius, c.radius);
        EXPECT_EQ(symbol.turned, c.turned);
    }
}

} // namespace quendo_renderer_geometry_test
