// The drawing engine over a recording canvas: pens, layer numbers, the primitives with their
// reported rectangles, the composite items and the angle helpers.

#include "RecordingCanvas.h"

#include "plugins/Virrel/reinforcement/CanvasEngine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using virrel::pi;

void expectBox(const Box2d& box, double xmin, double ymin, double xmax, double ymax, double tol = 1e-12) {
    EXPECT_NEAR(box.xmin, xmin, tol);
    EXPECT_NEAR(box.ymin, ymin, tol);
    EXPECT_NEAR(box.xmax, xmax, tol);
    EXPECT_NEAR(box.ymax, ymax, tol);
}

void expectEmptyBox(const Box2d& box) {
    EXPECT_EQ(box.xmin, 1e300);
    EXPECT_EQ(box.ymin, 1e300);
    EXPECT_EQ(box.xmax, -1e300);
    EXPECT_EQ(box.ymax, -1e300);
}

// The x range of each line call along a horizontal line.
std::vector<std::pair<double, double>> pieces(const RecordingCanvas& canvas) {
    std::vector<std::pair<double, double>> found;
    for (const CanvasCall& call : canvas.of(CanvasCall::Line))
        found.emplace_back(call.xs[0], call.xs[1]);
    return found;
}

double lengthOf(const CanvasCall& line) {
    return std::hypot(line.xs[1] - line.xs[0], line.ys[1] - line.ys[0]);
}

} // namespace

TEST(DrawingEngine, NewEngineHasTheElevenDefaultPens) {
    // The pen table of the reinforcement sheet: id, layer, colour.
    const std::vector<std::tuple<int, std::string, int>> expected = {
        {1, "geometria", 0},
        {2, "quote", 0},
        {3, "ferriparatia", 5},
        {4, "staffeparatia", 1},
        {5, "distintastaffe", 0},
        {6, "staffesez", 1},
        {7, "ferrisez", 5},
        {8, "testiferiparatiaP", 1},
        {9, "testiferiparatiaS", 0},
        {10, "quotesezione", 0},
        {11, "solver_txt_materiali", 0},
    };
    CanvasEngine engine(nullptr);
    ASSERT_EQ(engine.pens.size(), expected.size());
    for (const auto& [id, layer, colour] : expected) {
        ASSERT_EQ(engine.pens.count(id), 1u) << "pen " << id;
        EXPECT_EQ(engine.pens.at(id).layer, layer);
        EXPECT_EQ(engine.pens.at(id).colour, colour) << "pen " << id;
    }
    EXPECT_TRUE(engine.box.isEmpty());
    EXPECT_EQ(engine.getBox(), &engine.box);
}

TEST(DrawingEngine, SetPensKeepsTheGivenPenAndAddsTheOthers) {
    CanvasEngine engine(nullptr);
    const PenMap only3 = {{3, Pen{2, "x"}}};
    engine.setPens(&only3);
    ASSERT_EQ(engine.pens.size(), 11u);
    EXPECT_EQ(engine.pens.at(3).layer, "x");
    EXPECT_EQ(engine.pens.at(3).colour, 2);
    EXPECT_EQ(engine.pens.at(4).layer, "staffeparatia");
    EXPECT_EQ(engine.pens.at(4).colour, 1);

    // A pen outside the defaults stays too; reset keeps what is there and empties the box.
    const PenMap extra = {{3, Pen{2, "x"}}, {20, Pen{7, "extra"}}};
    engine.setPens(&extra);
    const Point2d a(0, 0), b(1, 1);
    engine.drawLine(nullptr, "0", 0, &a, &b, 0, 0);
    engine.reset();
    EXPECT_EQ(engine.pens.size(), 12u);
    EXPECT_EQ(engine.pens.at(3).layer, "x");
    EXPECT_EQ(engine.pens.at(3).colour, 2);
    EXPECT_EQ(engine.pens.at(20).layer, "extra");
    EXPECT_TRUE(engine.box.isEmpty());

    // The engine's own table given back changes nothing.
    engine.setPens(&engine.pens);
    EXPECT_EQ(engine.pens.size(), 12u);
}

TEST(DrawingEngine, LayerNamesGetNumbersInOrderOfFirstUse) {
    RecordingCanvas canvas;
    CanvasEngine engine(&canvas);
    const std::vector<std::pair<const char*, int>> uses = {
        {"0", 0}, {"quote", 1}, {"ferriparatia", 2}, {"0", 0}, {"quote", 1}};
    int colour = 10;
    for (const auto& [name, number] : uses) {
        ASSERT_TRUE(engine.selectLayer(name, colour));
        EXPECT_EQ(canvas.getLayer(), number) << name;
        EXPECT_EQ(canvas.getColor(), colour);
        ++colour;
    }
    // A reset keeps the numbers; a new name after it takes the next one.
    engine.reset();
    ASSERT_TRUE(engine.selectLayer("ferriparatia", 5));
    EXPECT_EQ(canvas.getLayer(), 2);
    ASSERT_TRUE(engine.selectLayer("staffesez", 1));
    EXPECT_EQ(canvas.getLayer(), 3);
    EXPECT_EQ(engine.layers().size(), 4u);

    // No layer name, or no canvas: nothing is selected.
    EXPECT_FALSE(engine.selectLayer(nullptr, 3));
    EXPECT_EQ(canvas.getLayer(), 3);
    CanvasEngine blind(nullptr);
    EXPECT_FALSE(blind.selectLayer("0", 0));
}

TEST(DrawingEngine, DashedLinePieces) {
    struct Case {
        double gap, dash;
        std::vector<std::pair<double, double>> pieces;
    };
    const std::vector<Case> cases = {
        // period 3, rest 10 - 3 x 3 = 1: a first dash of 0.5, then dash 2 gap 1, the end solid
        {1, 2, {{0, 0.5}, {1.5, 3.5}, {4.5, 6.5}, {7.5, 9.5}, {9.5, 10}}},
        // period 2, no rest: full dashes from the start
        {1, 1, {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {9, 10}}},
        // negative lengths count as their size (the loop would never end otherwise)
        {-1, 1, {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {8, 9}, {9, 10}}},
        {1, -2, {{0, 0.5}, {1.5, 3.5}, {4.5, 6.5}, {7.5, 9.5}, {9.5, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("gap " + std::to_string(c.gap) + " dash " + std::to_string(c.dash));
        RecordingCanvas canvas;
        CanvasEngine engine(&canvas);
        const Point2d p1(0, 0), p2(10, 0);
        Box2d reported;
        engine.drawLine(&reported, "staffesez", 1, &p1, &p2, c.gap, c.dash);
        const auto got = pieces(canvas);
        ASSERT_EQ(got.size(), c.pieces.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].first, c.pieces[i].first, 1e-12) << "piece " << i;
            EXPECT_NEAR(got[i].second, c.pieces[i].second, 1e-12) << "piece " << i;
        }
        for (const CanvasCall& call : canvas.calls) {
            EXPECT_EQ(call.layer, 1);
            EXPECT_EQ(call.colour, 1);
            EXPECT_EQ(call.ys[0], 0.0);
            EXPECT_EQ(call.ys[1], 0.0);
        }
        expectBox(reported, 0, 0, 10, 0);
        expectBox(engine.box, 0, 0, 10, 0);
    }
}

TEST(DrawingEngine, DegenerateAndHugeDashedLines) {
    RecordingCanvas canvas;
    CanvasEngine engine(&canvas);
    // p1 = p2: nothing drawn, the two points reported.
    const Point2d p(2, 3);
    Box2d reported;
    engine.drawLine(&reported, "0", 0, &p, &p, 1, 2);
    EXPECT_TRUE(canvas.calls.empty());
    expectBox(reported, 2, 3, 2, 3);
    EXPECT_TRUE(engine.box.isEmpty());

    // Far more pieces than could be told apart, or an infinite end: one solid line, at once.
    const Point2d origin(0, 0), far(1e9, 0), infinite(std::numeric_limits<double>::infinity(), 0);
    engine.drawLine(&reported, "0", 0, &origin, &far, 0.5, 0.5);
    engine.drawLine(&reported, "0", 0, &origin, &infinite, 0.5, 0.5);
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].xs[1], 1e9);
}

TEST(DrawingEngine, SolidLineReportsItsEndsUnsorted) {
    RecordingCanvas canvas;
    CanvasEngine engine(&canvas);
    const Point2d right(5, 1), left(1, 2);
    Box2d reported;
    engine.drawLine(&reported, "0", 7, &right, &left, 0, 0);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].kind, CanvasCall::Line);
    EXPECT_EQ(canvas.calls[0].xs, (std::vector<double>{5, 1}));
    EXPECT_EQ(canvas.calls[0].ys, (std::vector<double>{1, 2}));
    EXPECT_EQ(canvas.calls[0].zs, (std::vector<double>{0, 0}));
    EXPECT_EQ(canvas.calls[0].colour, 7);
    // Drawn right to left: the report is empty in the isEmpty sense, the engine's box grows.
    expectBox(reported, 5, 1, 1, 2);
    EXPECT_TRUE(reported.isEmpty());
    expectBox(engine.box, 1, 1, 5, 2);
}

TEST(DrawingEngine, TextAlignmentAngleAndEstimatedBox) {
    struct Case {
        int alignment;
        int canvasAlignment;
        // The reported corners for "Ø16" (three characters) at height 1, angle 0, about (10, 20):
        // w = 3 x 1 x 1.01, h = 1.01.
        double x0, y0, x1, y1;
    };
    const double w = 3 * 1.01, h = 1.01;
    const std::vector<Case> cases = {
        {0, 0, 10, 20, 10 + w, 20 + h},  {1, 1, 10 - w / 2, 20 - h / 2, 10 + w / 2, 20 + h / 2},
        {2, 2, 10 - w, 20 - h, 10, 20},  {5, 0, 10, 20, 10 + w, 20 + h},
        {-1, 0, 10, 20, 10 + w, 20 + h},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("alignment " + std::to_string(c.alignment));
        RecordingCanvas canvas;
        CanvasEngine engine(&canvas);
        const Point2d at(10, 20);
        Box2d reported;
        engine.drawText(&reported, "testi", 3, &at, 0.0, 1.0, c.alignment, "\u00d816");
        ASSERT_EQ(canvas.calls.size(), 1u);
        const CanvasCall& call = canvas.calls[0];
        EXPECT_EQ(call.kind, CanvasCall::Text);
        EXPECT_EQ(call.alignment, c.canvasAlignment);
        EXPECT_EQ(call.text, "\u00d816");
        EXPECT_EQ(call.xs[0], 10);
        EXPECT_EQ(call.ys[0], 20);
        EXPECT_EQ(call.zs[0], 0);
        EXPECT_EQ(call.height, 1.0);
        EXPECT_EQ(call.layer, 1);
        EXPECT_EQ(call.colour, 3);
        expectBox(reported, c.x0, c.y0, c.x1, c.y1);
    }

    // The angle reaches the canvas in radians; the box turns with the text.
    RecordingCanvas canvas;
    CanvasEngine engine(&canvas);
    const Point2d origin(0, 0);
    Box2d reported;
    engine.drawText(&reported, "0", 0, &origin, 90.0, 2.0, 0, "ab");
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_NEAR(canvas.calls[0].angle, pi / 2, 1e-15);
    // (w, h) = (2 x 2 x 1.01, 2 x 1.01) turned by 90 degrees is (-2.02, 4.04).
    expectBox(reported, 0, 0, -2.02, 4.04, 1e-12);
    expectBox(engine.box, -2.02, 0, 0, 4.04, 1e-12);
}

TEST(DrawingEngine, PolylinesOpenClosedAndIndexed) {
    RecordingCanvas canvas;
    CanvasEngine engine(&canvas);
    const std::vector<Point2d> points = {{0, 0}, {1, 0}, {2, 1}, {3, 5}, {-1, 4}, {7, 7}};
    Box2d reported;
    engine.drawPolyline(&reported, points, "geometria", 2, 0);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].xs, (std::vector<double>{0, 1, 2, 3, -1, 7}));
    EXPECT_EQ(canvas.calls[0].zs, std::vector<double>(6, 0.0));
    expectBox(reported, -1, 0, 7, 7);

    // Indices 2, 3, 4, closed: back to point 2 at the end.
    const int indices[] = {2, 3, 4};
    engine.drawIndexedPolyline(&reported, 3, indices, points, "geometria", 2, 1);
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[1].kind, CanvasCall::Polyline);
    EXPECT_EQ(canvas.calls[1].xs, (std::vector<double>{2, 3, -1, 2}));
    EXPECT_EQ(canvas.calls[1].ys, (std::vector<double>{1, 5, 4, 1}));
    expectBox(reported, -1, 1, 3, 5);

    // More indices than points, an index outside the points, no points: nothing, empty report.
    const int many[] = {0, 1, 2, 3, 4, 5, 0};
    const int outside[] = {0, 6};
    const std::vector<Point2d> none;
    engine.drawIndexedPolyline(&reported, 7, many, points, "geometria", 2, 0);
    expectEmptyBox(reported);
    engine.drawIndexedPolyline(&reported, 2, outside, points, "geometria", 2, 0);
    expectEmptyBox(reported);
    engine.drawIndexedPolyline(&reported, 1, indices, none, "geometria", 2, 0);
    expectEmptyBox(reported);
    engine.drawPolyline(&reported, none, "geometria", 2, 1);
    expectEmptyBox(reported);
    EXPECT_EQ(canvas.calls.size(), 2u);
}

TEST(DrawingEngine, CircleReportsItsSquare) {
    RecordingCanvas canvas;
    CanvasEngine engine(&canvas);
    const Point2d centre(2, -1);
    Box2d reported;
    engine.drawCircle(&reported, &centre, 0.5, "ferrisez", 5);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].kind, CanvasCall::Circle);
    EXPECT_EQ(canvas.calls[0].xs[0], 2);
    EXPECT_EQ(canvas.calls[0].ys[0], -1);
    EXPECT_EQ(canvas.calls[0].radius, 0.5);
    EXPECT_EQ(canvas.calls[0].colour, 5);
    expectBox(reported, 1.5, -1.5, 2.5, -0.5);
    expectBox(engine.box, 1.5, -1.5, 2.5, -0.5);
}

TEST(DrawingEngine, DimensionTextReadsUprightAndIsOffsetToItsLeft) {
    struct Case {
        Point2d p1, p2;
        double angle;   // degrees of the text
        Point2d anchor; // midpoint + textOffset (0.5) x (-sin, cos) of the folded angle
        const char* text;
        // Whether any part reports sorted corners: the line drawn downwards, its ticks drawn
        // right to left and the text turned by 90 degrees all report unsorted ones, which the
        // dimension leaves out of its report.
        bool reports;
    };
    const std::vector<Case> cases = {
        // Right to left: pi folds to 0, not 180; |p2 - p1| x 100 = 100.
        {{1, 0}, {0, 0}, 0.0, {0.5, 0.5}, "100.000", true},
        {{0, 0}, {1, 0}, 0.0, {0.5, 0.5}, "100.000", true},
        // Downwards: 270 folds to 90; the text stands left of the line as it reads.
        {{0, 2}, {0, 0}, 90.0, {-0.5, 1}, "200.000", false},
        // Zero length: angle 0, text 0.
        {{2, 3}, {2, 3}, 0.0, {2, 3.5}, "0.000", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RecordingCanvas canvas;
        CanvasEngine engine(&canvas);
        Box2d reported;
        engine.drawDimension(&reported, "quote", 0, &c.p1, &c.p2, pi / 4, 0.2, 0.5, 0.25, 100.0, "%.3f",
                             nullptr);
        ASSERT_EQ(canvas.of(CanvasCall::Line).size(), 3u);
        const auto texts = canvas.of(CanvasCall::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_NEAR(texts[0].angle, c.angle / 180 * pi, 1e-12);
        EXPECT_NEAR(texts[0].xs[0], c.anchor.x, 1e-12);
        EXPECT_NEAR(texts[0].ys[0], c.anchor.y, 1e-12);
        EXPECT_EQ(texts[0].text, c.text);
        EXPECT_EQ(texts[0].alignment, 1);
        EXPECT_EQ(texts[0].height, 0.25);
        EXPECT_EQ(reported.isEmpty(), !c.reports);
        EXPECT_FALSE(engine.box.isEmpty());
    }
}

TEST(DrawingEngine, DimensionTicksAndOverrideText) {
    RecordingCanvas canvas;
    CanvasEngine engine(&canvas);
    const Point2d p1(0, 0), p2(3, 0);
    engine.drawDimension(nullptr, "quote", 0, &p1, &p2, pi / 4, 0.2, 0.1, 0.25, 1.0, "%.2f", "L1");
    const auto lines = canvas.of(CanvasCall::Line);
    ASSERT_EQ(lines.size(), 3u);
    // The dimension line, then one tick centred on each end, 0.2 long, at 45 degrees to the line:
    // phi = 0 - pi/4, ends p -/+ (sin phi, -cos phi) x 0.1 = p -/+ (-0.0707, -0.0707).
    EXPECT_EQ(lines[0].xs, (std::vector<double>{0, 3}));
    const double r = 0.1 / std::sqrt(2.0);
    for (int i = 1; i <= 2; ++i) {
        const double x = i == 1 ? 0.0 : 3.0;
        EXPECT_NEAR(lengthOf(lines[i]), 0.2, 1e-12);
        EXPECT_NEAR(lines[i].xs[0], x - r, 1e-12);
        EXPECT_NEAR(lines[i].ys[0], -r, 1e-12);
        EXPECT_NEAR(lines[i].xs[1], x + r, 1e-12);
        EXPECT_NEAR(lines[i].ys[1], r, 1e-12);
    }
    const auto texts = canvas.of(CanvasCall::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "L1");
}

TEST(DrawingEngine, DimensionChainTakesTheTextsThatAreGiven) {
    RecordingCanvas canvas;
    CanvasEngine engine(&canvas);
    const std::vector<Point2d> points = {{0, 0}, {1, 0}, {3, 0}, {6, 0}};
    const std::vector<std::string> texts = {"a", "b"};
    Box2d reported;
    engine.drawDimensionChain(&reported, "quote", 0, points, 0.0, 0.2, 0.1, 0.2, 1.0, "%.1f", &texts);
    const auto drawn = canvas.of(CanvasCall::Text);
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].text, "a");
    EXPECT_EQ(drawn[1].text, "b");
    EXPECT_EQ(drawn[2].text, "3.0");
    EXPECT_EQ(canvas.of(CanvasCall::Line).size(), 9u);
    // The union of the parts: the line from 0 to 6 with the ticks at 0 and 6 (0.1 each way).
    EXPECT_NEAR(reported.xmin, 0, 1e-12);
    EXPECT_NEAR(reported.xmax, 6, 1e-12);
    EXPECT_NEAR(reported.ymin, -0.1, 1e-12);

    RecordingCanvas single;
    CanvasEngine lone(&single);
    lone.drawDimensionChain(&reported, "quote", 0, std::vector<Point2d>{Point2d(1, 1)}, 0.0, 0.2, 0.1, 0.2,
                            1.0, "%.1f", nullptr);
    expectEmptyBox(reported);
    EXPECT_TRUE(single.calls.empty());
}

TEST(DrawingEngine, CrossRectangleAxesAndTextFrame) {
    RecordingCanvas canvas;
    CanvasEngine engine(&canvas);
    Box2d reported;
    // A cross of size 2 turned by 90 degrees about (1, 1): the first line now runs vertically.
    const Point2d centre(1, 1);
    engine.drawCross(&reported, "geometria", 0, &centre, 90.0, 2.0);
    auto lines = canvas.of(CanvasCall::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].xs[0], 1, 1e-12);
    EXPECT_NEAR(lines[0].ys[0], 0, 1e-12);
    EXPECT_NEAR(lines[0].xs[1], 1, 1e-12);
    EXPECT_NEAR(lines[0].ys[1], 2, 1e-12);
    expectBox(reported, 0, 0, 2, 2);

    // A rectangle: one closed polyline of five vertices.
    canvas.calls.clear();
    const Point2d origin(1, 2);
    engine.drawRectangle(&reported, &origin, 3, 1, "geometria", 0);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].xs, (std::vector<double>{1, 4, 4, 1, 1}));
    EXPECT_EQ(canvas.calls[0].ys, (std::vector<double>{2, 2, 3, 3, 2}));
    expectBox(reported, 1, 2, 4, 3);

    // Axes on layer "0" in their two colours, a quarter of their length behind the origin.
    canvas.calls.clear();
    engine.drawAxes(1, 1, 1, 3, 4, 8);
    ASSERT_EQ(canvas.calls.size(), 2u);
    EXPECT_EQ(canvas.calls[0].xs, (std::vector<double>{0, 5}));
    EXPECT_EQ(canvas.calls[0].colour, 1);
    EXPECT_EQ(canvas.calls[1].ys, (std::vector<double>{-1, 9}));
    EXPECT_EQ(canvas.calls[1].colour, 3);
    EXPECT_EQ(canvas.calls[0].layer, 0);

    // A text frame, centred: "Ø16" is three characters, w = 3 x 0.5 = 1.5 about (10, 0).
    canvas.calls.clear();
    const Point2d at(10, 0);
    engine.drawTextFrame("geometria", 0, 0.5, 0.0, &at, "\u00d816", 1);
    ASSERT_EQ(canvas.calls.size(), 1u);
    EXPECT_EQ(canvas.calls[0].xs, (std::vector<double>{9.25, 10.75, 10.75, 9.25, 9.25}));
    EXPECT_EQ(canvas.calls[0].ys, (std::vector<double>{0, 0, 0.5, 0.5, 0}));
}

TEST(DrawingEngine, WithoutCanvasOnlyCrossAndRectangleReport) {
    CanvasEngine engine(nullptr);
    const Point2d a(0, 0), b(2, 1);
    const std::vector<Point2d> points = {a, b};
    const int indices[] = {0, 1};
    Box2d reported(0, 0, 1, 1);

    engine.drawLine(&reported, "0", 0, &a, &b, 0, 0);
    expectEmptyBox(reported);
    reported = Box2d(0, 0, 1, 1);
    engine.drawText(&reported, "0", 0, &a, 0, 1, 0, "x");
    expectEmptyBox(reported);
    reported = Box2d(0, 0, 1, 1);
    engine.drawPolyline(&reported, points, "0", 0, 0);
    expectEmptyBox(reported);
    reported = Box2d(0, 0, 1, 1);
    engine.drawIndexedPolyline(&reported, 2, indices, points, "0", 0, 0);
    expectEmptyBox(reported);
    reported = Box2d(0, 0, 1, 1);
    engine.drawCircle(&reported, &a, 1, "0", 0);
    expectEmptyBox(reported);
    reported = Box2d(0, 0, 1, 1);
    engine.drawDimension(&reported, "0", 0, &a, &b, 0, 0.1, 0.1, 0.1, 1, "%.1f", nullptr);
    expectEmptyBox(reported);
    // A dashed line reports its ends whatever is drawn.
    engine.drawLine(&reported, "0", 0, &a, &b, 0.1, 0.1);
    expectBox(reported, 0, 0, 2, 1);
    // The cross and the rectangle report the rectangles they compute.
    engine.drawCross(&reported, "0", 0, &b, 0, 1);
    expectBox(reported, 1.5, 0.5, 2.5, 1.5);
    engine.drawRectangle(&reported, &a, 2, 3, "0", 0);
    expectBox(reported, 0, 0, 2, 3);
    EXPECT_TRUE(engine.box.isEmpty());
}

TEST(Geometry2d, AngleOfAndRotate) {
    struct AngleCase {
        Point2d a, b;
        double radians;
    };
    const std::vector<AngleCase> angles = {
        {{0, 0}, {1, 0}, 0},           {{0, 0}, {0, 1}, pi / 2}, {{0, 0}, {-1, 0}, pi},
        {{0, 0}, {0, -1}, 3 * pi / 2}, {{1, 1}, {2, 2}, pi / 4}, {{1, 1}, {0, 0}, 5 * pi / 4},
        {{3, 3}, {3, 3}, 0},
    };
    for (const AngleCase& c : angles) {
        EXPECT_NEAR(virrel::angleOf(c.a, c.b), c.radians, 1e-12) << c.b.x << ", " << c.b.y;
        EXPECT_NEAR(virrel::angleOf(c.a, c.b, false), c.radians * 180 / pi, 1e-10);
    }

    struct RotateCase {
        Point2d v;
        double angle;
        Point2d expected;
    };
    const std::vector<RotateCase> rotations = {
        {{1, 0}, pi / 2, {0, 1}},   {{0, 0}, 1, {0, 0}},         {{0, 2}, pi / 2, {-2, 0}},
        {{-1, 0}, pi / 2, {0, -1}}, {{0, -1}, -pi / 2, {-1, 0}}, {{3, 4}, pi, {-3, -4}},
    };
    for (const RotateCase& c : rotations) {
        const Point2d r = virrel::rotate(c.v, c.angle);
        EXPECT_NEAR(r.x, c.expected.x, 1e-12) << c.v.x << ", " << c.v.y << " by " << c.angle;
        EXPECT_NEAR(r.y, c.expected.y, 1e-12) << c.v.x << ", " << c.v.y << " by " << c.angle;
    }

    // Folded angles lie in (-pi/2, pi/2].
    EXPECT_NEAR(virrel::foldedAngle(Point2d(0, -1)), pi / 2, 1e-12);
    EXPECT_NEAR(virrel::foldedAngle(Point2d(-1, -1)), pi / 4, 1e-12);
    EXPECT_NEAR(virrel::foldedAngle(Point2d(-1, 1)), -pi / 4, 1e-12);
    EXPECT_EQ(virrel::foldedAngle(Point2d(1e-9, 0)), 0.0);
}

TEST(Geometry2d, BoxExtendAndSizes) {
    Box2d box;
    EXPECT_TRUE(box.isEmpty());
    box.extend(Point2d(2, 3));
    expectBox(box, 2, 3, 2, 3);
    box.extend(Point2d(-1, 5));
    expectBox(box, -1, 3, 2, 5);
    EXPECT_EQ(box.width(), 3);
    EXPECT_EQ(box.height(), 2);
    EXPECT_EQ(box.center(), Point2d(0.5, 4));
    EXPECT_EQ(box.bottomCenter(), Point2d(0.5, 3));
    EXPECT_EQ(box.topCenter(), Point2d(0.5, 5));
    const Box2d unsorted(5, 1, 1, 2);
    EXPECT_EQ(unsorted.width(), 0);
    box.reset();
    expectEmptyBox(box);
}
