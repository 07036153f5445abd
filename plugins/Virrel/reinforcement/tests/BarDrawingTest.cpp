// The bar drawing on a recording canvas (labels, hooks, splice marks) and the polygon helpers
// that keep the labels out of a bent bar.

#include "RecordingCanvas.h"

#include "plugins/Virrel/reinforcement/CanvasEngine.h"
#include "plugins/Virrel/reinforcement/Polygon2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using virrel::pi;

// Layers of the bar line, the main label and the segment labels (numbers 1, 2, 3 in order of
// first use: the line is drawn first, then the segment labels, then the main label).
constexpr const char* barLayer = "bar";
constexpr const char* mainLayer = "main";
constexpr const char* segmentLayer = "segment";

struct BarOptions {
    int diameter = 16;
    int count = 5;
    double mainHeight = 0.25;
    double segmentHeight = 0.2;
    double mainOffset = 0.1;
    double segmentOffset = 0.1;
    bool split = false;
    bool startHook = false;
    double startHookLength = 0.0;
    bool endHook = false;
    double endHookLength = 0.0;
    double scale = 1.0;
    const char* format = "%.2f";
    bool splice = false;
    double spliceSize = 0.0;
    const char* suffix = nullptr;
};

class Bar {
public:
    Bar(const std::vector<Point2d>& points, const BarOptions& o) : engine(&canvas) {
        engine.drawBar(&reported, points, o.diameter, o.count, barLayer, 5, mainLayer, 1, segmentLayer, 0,
                       o.mainHeight, o.segmentHeight, o.mainOffset, o.segmentOffset, o.split, o.startHook,
                       o.startHookLength, o.endHook, o.endHookLength, o.scale, o.format, o.splice,
                       o.spliceSize, o.suffix);
    }

    // The texts drawn on a layer.
    std::vector<CanvasCall> textsOn(const char* layer) const {
        std::vector<CanvasCall> found;
        const auto number = engine.layers().find(layer);
        if (number == engine.layers().end())
            return found;
        for (const CanvasCall& call : canvas.of(CanvasCall::Text))
            if (call.layer == number->second)
                found.push_back(call);
        return found;
    }

    RecordingCanvas canvas;
    CanvasEngine engine;
    Box2d reported;
};

// Where a text drawn at `call` reaches: its bottom point and the point one text height up.
std::pair<Point2d, Point2d> textSpan(const CanvasCall& call) {
    const Point2d bottom(call.xs[0], call.ys[0]);
    return {bottom, bottom + call.height * Point2d(-std::sin(call.angle), std::cos(call.angle))};
}

const std::vector<Point2d> uBar = {{0, 2}, {0, 0}, {4, 0}, {4, 2}};

} // namespace

TEST(BarDrawing, MainLabelCountsDiameterAndLength) {
    struct Case {
        bool split;
        const char* suffix;
        std::string label;
    };
    // Five bars of 16 along 2.5: split gives 5 / 2 = 2 twice.
    const std::vector<Case> cases = {
        {true, nullptr, "2+2\u00d816 L=2.50"},
        {false, nullptr, "5\u00d816 L=2.50"},
        {false, " (x2)", "5\u00d816 L=2.50 (x2)"},
    };
    for (const Case& c : cases) {
        BarOptions o;
        o.split = c.split;
        o.suffix = c.suffix;
        Bar bar({{0, 0}, {2.5, 0}}, o);
        const auto main = bar.textsOn(mainLayer);
        ASSERT_EQ(main.size(), 1u);
        EXPECT_EQ(main[0].text, c.label);
        EXPECT_EQ(main[0].colour, 1);
        EXPECT_EQ(main[0].height, 0.25);
        EXPECT_EQ(main[0].alignment, 1);
    }

    // The length format and scale apply to the total length (3 + 4 = 7 m, in centimetres).
    BarOptions o;
    o.scale = 100.0;
    o.format = "%.0f";
    Bar bent({{0, 0}, {3, 0}, {3, 4}}, o);
    const auto main = bent.textsOn(mainLayer);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].text, "5\u00d816 L=700");
    const auto segments = bent.textsOn(segmentLayer);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].text, "300");
    EXPECT_EQ(segments[1].text, "400");
}

TEST(BarDrawing, SegmentLabelThatPrintsAsZeroIsLeftOut) {
    // 0.4 m with "%.0lf" prints "0": no label; the 3 m segment keeps its own.
    BarOptions o;
    o.format = "%.0lf";
    Bar bar({{0, 0}, {0.4, 0}, {0.4, 3}}, o);
    const auto segments = bar.textsOn(segmentLayer);
    ASSERT_EQ(segments.size(), 1u);
    EXPECT_EQ(segments[0].text, "3");
    const auto main = bar.textsOn(mainLayer);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0].text, "5\u00d816 L=3");
}

TEST(BarDrawing, LegLabelsOfAUBarStayOutside) {
    struct Case {
        double offset, height;
    };
    // A text taller than its offset first crosses the leg and is pushed; both must end outside.
    const std::vector<Case> cases = {{0.1, 0.2}, {0.3, 0.1}, {0.05, 0.08}};
    const Polygon2d polygon(uBar);
    for (const Case& c : cases) {
        SCOPED_TRACE("offset " + std::to_string(c.offset) + " height " + std::to_string(c.height));
        BarOptions o;
        o.segmentOffset = c.offset;
        o.segmentHeight = c.height;
        o.mainOffset = c.offset;
        o.mainHeight = c.height;
        Bar bar(uBar, o);
        const auto segments = bar.textsOn(segmentLayer);
        ASSERT_EQ(segments.size(), 3u);
        // The legs: 2.00 each, vertical, upright at 90 degrees.
        for (int leg : {0, 2}) {
            const CanvasCall& label = segments[static_cast<std::size_t>(leg)];
            EXPECT_EQ(label.text, "2.00");
            EXPECT_NEAR(label.angle, pi / 2, 1e-12);
            EXPECT_NEAR(label.ys[0], 1.0, 1e-12);
            const auto [bottom, top] = textSpan(label);
            EXPECT_FALSE(virrel::pointInPolygon(polygon, bottom, 1e-8)) << "leg " << leg;
            EXPECT_FALSE(virrel::pointInPolygon(polygon, top, 1e-8)) << "leg " << leg;
            // Off the leg by at least the offset, on its outer side.
            const double legX = leg == 0 ? 0.0 : 4.0;
            const double side = leg == 0 ? -1.0 : 1.0;
            EXPECT_GE(side * (bottom.x - legX), c.offset - 1e-12);
            EXPECT_GE(side * (top.x - legX), c.offset - 1e-12);
        }
        // The longest segment (the bottom) carries its own label inside, the main label below it.
        EXPECT_EQ(segments[1].text, "4.00");
        const auto main = bar.textsOn(mainLayer);
        ASSERT_EQ(main.size(), 1u);
        EXPECT_EQ(main[0].text, "5\u00d816 L=8.00");
        EXPECT_NEAR(main[0].xs[0], 2.0, 1e-12);
        EXPECT_EQ(main[0].angle, 0.0);
        // Reading upright, wholly below the bar.
        const auto [bottom, top] = textSpan(main[0]);
        EXPECT_LT(top.y, 0.0);
        EXPECT_LT(bottom.y, top.y);
    }
}

TEST(BarDrawing, MainLabelGoesOnTheFirstOfEqualLongestSegments) {
    // Two segments of 1 m: the first, along x, carries the main label below its middle.
    Bar bar({{0, 0}, {1, 0}, {1, 1}}, BarOptions());
    const auto main = bar.textsOn(mainLayer);
    ASSERT_EQ(main.size(), 1u);
    EXPECT_NEAR(main[0].xs[0], 0.5, 1e-12);
    EXPECT_LT(main[0].ys[0], 0.0);
    EXPECT_EQ(main[0].angle, 0.0);
    EXPECT_EQ(main[0].text, "5\u00d816 L=2.00");

    // A longer second segment takes it instead.
    Bar longer({{0, 0}, {1, 0}, {1, 1.5}}, BarOptions());
    const auto moved = longer.textsOn(mainLayer);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NEAR(moved[0].ys[0], 0.75, 1e-12);
    EXPECT_NEAR(moved[0].angle, pi / 2, 1e-12);
}

TEST(BarDrawing, SpliceMarksWhereTheBarRunsStraightOn) {
    struct Case {
        std::vector<Point2d> points;
        std::size_t marks;
    };
    const std::vector<Case> cases = {
        {{{0, 0}, {1, 0}, {2, 0}}, 1},
        {{{0, 0}, {1, 0}, {1, 1}}, 0},
        {{{0, 0}, {1, 0}, {2, 0}, {2, 3}, {2, 4}}, 2},
    };
    for (const Case& c : cases) {
        BarOptions o;
        o.splice = true;
        o.spliceSize = 0.2;
        Bar bar(c.points, o);
        // No hooks: every line on the bar layer is a splice mark.
        const auto lines = bar.canvas.of(CanvasCall::Line);
        ASSERT_EQ(lines.size(), c.marks);
        for (const CanvasCall& mark : lines) {
            EXPECT_EQ(mark.layer, 1);
            EXPECT_EQ(mark.colour, 5);
            EXPECT_NEAR(std::hypot(mark.xs[1] - mark.xs[0], mark.ys[1] - mark.ys[0]), 0.2, 1e-12);
        }
    }
    // The one mark of the straight bar: centred on (1, 0), at -45 degrees to the bar.
    BarOptions o;
    o.splice = true;
    o.spliceSize = 0.2;
    Bar straight({{0, 0}, {1, 0}, {2, 0}}, o);
    const CanvasCall mark = straight.canvas.of(CanvasCall::Line).at(0);
    EXPECT_NEAR((mark.xs[0] + mark.xs[1]) / 2, 1.0, 1e-12);
    EXPECT_NEAR((mark.ys[0] + mark.ys[1]) / 2, 0.0, 1e-12);
    EXPECT_NEAR(std::atan2(mark.ys[1] - mark.ys[0], mark.xs[1] - mark.xs[0]), -pi / 4, 1e-12);

    // Marks off, or of size 0: none.
    o.spliceSize = 0.0;
    Bar none({{0, 0}, {1, 0}, {2, 0}}, o);
    EXPECT_TRUE(none.canvas.of(CanvasCall::Line).empty());
}

TEST(BarDrawing, HooksTurnLeftOfTheDirectionOfTravel) {
    struct Case {
        double length;
        double endY; // of both hook ends
    };
    const std::vector<Case> cases = {{0.2, 0.2}, {-0.2, -0.2}};
    for (const Case& c : cases) {
        BarOptions o;
        o.startHook = o.endHook = true;
        o.startHookLength = o.endHookLength = c.length;
        Bar bar({{0, 0}, {3, 0}}, o);
        const auto hooks = bar.canvas.of(CanvasCall::Line);
        ASSERT_EQ(hooks.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const double x = i == 0 ? 0.0 : 3.0;
            EXPECT_NEAR(hooks[i].xs[0], x, 1e-12);
            EXPECT_NEAR(hooks[i].ys[0], 0, 1e-12);
            EXPECT_NEAR(hooks[i].xs[1], x, 1e-12);
            EXPECT_NEAR(hooks[i].ys[1], c.endY, 1e-12);
            EXPECT_EQ(hooks[i].layer, 1);
        }
    }

    // The end hook looks past a repeated last point; a zero length or a cleared flag draws none.
    BarOptions o;
    o.startHook = true;
    o.startHookLength = 0.0;
    o.endHook = true;
    o.endHookLength = 0.5;
    Bar repeated({{0, 0}, {0, 2}, {0, 2}}, o);
    const auto hooks = repeated.canvas.of(CanvasCall::Line);
    ASSERT_EQ(hooks.size(), 1u);
    EXPECT_NEAR(hooks[0].xs[1], -0.5, 1e-12);
    EXPECT_NEAR(hooks[0].ys[1], 2.0, 1e-12);
}

TEST(BarDrawing, FewerThanTwoPointsDrawNothing) {
    for (const std::vector<Point2d>& points : {std::vector<Point2d>{}, std::vector<Point2d>{{1, 1}}}) {
        Bar bar(points, BarOptions());
        EXPECT_TRUE(bar.canvas.calls.empty());
        EXPECT_TRUE(bar.reported.isEmpty());
        EXPECT_EQ(bar.reported.xmin, 1e300);
    }
}

TEST(BarDrawing, ReportJoinsTheBarAndItsLabels) {
    Bar bar({{0, 0}, {2, 0}}, BarOptions());
    // The segment label "2.00" above, centred on (1, 0.1): its box reaches 0.1 + 0.2 x 1.01 / 2.
    // The main label "5Ø16 L=2.00" (11 characters) pushed below to (1, -0.35) since 0.25 > 0.1:
    // its box reaches down to -0.35 - 0.25 x 1.01 / 2 and 11 x 0.25 x 1.01 / 2 to either side.
    EXPECT_NEAR(bar.reported.ymax, 0.1 + 0.2 * 1.01 / 2, 1e-12);
    EXPECT_NEAR(bar.reported.ymin, -0.35 - 0.25 * 1.01 / 2, 1e-12);
    EXPECT_NEAR(bar.reported.xmin, 1 - 11 * 0.25 * 1.01 / 2, 1e-12);
    EXPECT_NEAR(bar.reported.xmax, 1 + 11 * 0.25 * 1.01 / 2, 1e-12);
    ASSERT_EQ(bar.canvas.of(CanvasCall::Polyline).size(), 1u);
    EXPECT_EQ(bar.canvas.of(CanvasCall::Polyline)[0].xs, (std::vector<double>{0, 2}));
}

TEST(Polygon2d, OrderIsMadeCounterClockwise) {
    struct Case {
        const char* name;
        std::vector<Point2d> points;
        std::vector<Point2d> expected;
    };
    const std::vector<Case> cases = {
        {"clockwise square", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        {"counter-clockwise square",
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}},
         {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}},
        // No area: S1 = 0 leaves it to S2, also 0; the order stays.
        {"horizontal line", {{0, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}, {0, 0}}},
        // A bow tie whose two lobes have the same moment about x (S1 = 0) and different ones
        // about y: S2 = 32/12 > 0 reverses it.
        {"bow tie", {{0, 1}, {0, -1}, {2, 1}, {2, -1}}, {{0, 1}, {2, -1}, {2, 1}, {0, -1}, {0, 1}}},
        {"no points", {}, {{0, 0}, {0, 0}}},
    };
    for (const Case& c : cases) {
        const Polygon2d polygon(c.points);
        ASSERT_EQ(polygon.points().size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(polygon.points()[i], c.expected[i]) << c.name << ", point " << i;
    }
    const Polygon2d missing(nullptr, 3);
    EXPECT_EQ(missing.points(), (std::vector<Point2d>{{0, 0}, {0, 0}}));
}

TEST(Polygon2d, PointInsideOnEdgeAndOutside) {
    const Polygon2d square(std::vector<Point2d>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    struct Case {
        Point2d p;
        bool inside;
        int edge;
    };
    const std::vector<Case> cases = {
        {{0.5, 0}, true, 0},   {{1, 0.5}, true, 1},      {{0.25, 1}, true, 2},
        {{0, 0.5}, true, 3},   {{0, 0}, true, 0},        {{0.5, 0.5}, true, -1},
        {{2, 0.5}, false, -1}, {{0.5, -0.1}, false, -1}, {{-1, 0}, false, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virrel::pointInPolygon(square, c.p, 1e-8), c.inside) << c.p.x << ", " << c.p.y;
        EXPECT_EQ(virrel::edgeIndexOf(square, c.p, 1e-8), c.edge) << c.p.x << ", " << c.p.y;
    }
    // The polygon of no points, (0, 0), (0, 0), contains nothing, not even its point.
    const Polygon2d empty(nullptr, 0);
    EXPECT_FALSE(virrel::pointInPolygon(empty, Point2d(0, 0), 1e-8));
    EXPECT_EQ(virrel::edgeIndexOf(empty, Point2d(0, 0), 1e-8), -1);

    EXPECT_TRUE(virrel::pointOnSegment(Point2d(0, 0), Point2d(2, 0), Point2d(1, 0), 1e-8, false));
    EXPECT_FALSE(virrel::pointOnSegment(Point2d(0, 0), Point2d(2, 0), Point2d(0, 0), 1e-8, false));
    EXPECT_TRUE(virrel::pointOnSegment(Point2d(0, 0), Point2d(2, 0), Point2d(0, 0), 1e-8, true));
    EXPECT_FALSE(virrel::pointOnSegment(Point2d(0, 0), Point2d(2, 0), Point2d(1, 0.01), 1e-8, true));
    EXPECT_TRUE(virrel::pointOnSegment(Point2d(3, 3), Point2d(3, 3), Point2d(3, 3), 1e-8, true));
}

TEST(Polygon2d, EdgeNormalsPointInward) {
    const Polygon2d square(std::vector<Point2d>{{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const std::vector<std::pair<int, Point2d>> cases = {
        {0, {0, 1}},
        {1, {-1, 0}},
        {2, {0, -1}},
        {3, {1, 0}},
        // Index 4 is the repeated first point; its next distinct point is point 1.
        {4, {0, 1}},
        {5, {0, 1}},
    };
    for (const auto& [edge, normal] : cases) {
        const Point2d n = virrel::edgeNormal(square, edge);
        EXPECT_EQ(n, normal) << "edge " << edge;
    }
    // A polygon of one repeated point has no direction: the normal of (1, 0).
    const Polygon2d point(std::vector<Point2d>{{2, 2}});
    EXPECT_EQ(virrel::edgeNormal(point, 0), Point2d(0, 1));
}
