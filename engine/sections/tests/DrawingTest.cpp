// The drawing target: box stack, axis rounding, and what a section draws through a target.
#include "engine/sections/GraphicEngine.h"
#include "engine/sections/SectionResistance.h"
#include "engine/sections/tests/UlsFixtures.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <string>
#include <vector>

using namespace marvish;
using namespace marvish::testing;

namespace {

// Records the primitives it is given.
class Recorder : public GraphicEngine {
public:
    struct Circ {
        double x, y, r;
        int colour;
    };
    std::vector<int> polyCounts, polyColours, texts;
    std::vector<Circ> circles;
    std::vector<std::string> textStrings;
    int crosses = 0, lines = 0, axes = 0;

    using GraphicEngine::Circle;
    using GraphicEngine::PolyLine;
    void PolyLine(int n, const Vec3d* p, const char*, int colour, int, int*) override {
        polyCounts.push_back(n);
        polyColours.push_back(colour);
        setMinMax(n, p);
    }
    void PolyLine(MyArrayNoCopy<Vec3d>& p, const char* layer, int colour, int closed, int* c) override {
        PolyLine(p.getCount(), p.data(), layer, colour, closed, c);
    }
    void Circle(double x, double y, double r, const char*, int colour) override {
        circles.push_back({x, y, r, colour});
    }
    void Text(const char*, int, const Vec3d&, double, double, int, const char* text, int) override {
        textStrings.emplace_back(text);
    }
    void Cross(double, double, double, const char*, int) override { ++crosses; }
    void Line(const char*, int, const Vec3d&, const Vec3d&, double, double) override { ++lines; }
    void DrawAsse(double, double, double, const char*, int, MarvishGraphAaxisData*, int) override { ++axes; }
};

TEST(GraphicEngine, BoxStack) {
    GraphicEngine g;
    EXPECT_EQ(g.getMinMax().xmin, DBL_MAX);
    g.popMinMax(); // nothing to pop
    EXPECT_EQ(g.getMinMax().xmax, -DBL_MAX);
    g.pushMinMax();
    g.setMinMax(1, 2);
    g.popMinMax();
    EXPECT_EQ(g.getMinMax().xmin, 1);
    EXPECT_EQ(g.getMinMax().xmax, 1);
    EXPECT_EQ(g.getMinMax().ymin, 2);
    EXPECT_EQ(g.getMinMax().ymax, 2);
    // A pop joins the inner box to the saved one.
    g.pushMinMax(-5, -4, 0, 0);
    g.popMinMax();
    EXPECT_EQ(g.getMinMax().xmin, -5);
    EXPECT_EQ(g.getMinMax().xmax, 1);
    g.SetRef(3, 4);
    GraphicEngine copy;
    copy = g;
    EXPECT_EQ(copy.getXOrigin(), 3);
    copy.BeginEngine();
    EXPECT_EQ(copy.getYOrigin(), 0);
    // The base draws nothing and has a white palette.
    const gpraph_rgb c = g.GetRgbColor(4);
    EXPECT_EQ(c.red + c.green + c.blue, 765);
    EXPECT_EQ(g.GetColorIndex({1, 2, 3}), 7);
    EXPECT_EQ(g.CreateTextStyle("a", "b"), -1);
}

TEST(GraphicEngine, NiceAxisScale) {
    struct Row {
        double lo, hi;
        double step, rlo, rhi;
        int power;
        const char* format;
    } rows[] = {
        {0, 7, 1, 0, 7, 0, "%.1lf"},
        {0, 0.37, 0.05, 0, 0.4, 0, "%.2lf"},
        {-3.2, 41, 10, -10, 50, 0, "%.1lf"},
        // 10^round(log10(24691)) = 1e4 gives 13 steps, doubled: 2e4 up to 140 000; labels in 10^4
        // since the range starts at 0.
        {0, 123456, 20000, 0, 140000, 4, "%.0lf"},
    };
    for (const Row& r : rows) {
        double lo = r.lo, hi = r.hi, step = 0;
        int power = -1;
        char format[16] = "";
        niceAxisScale(lo, hi, step, power, format);
        EXPECT_NEAR(step, r.step, 1e-12 * r.step) << r.hi;
        EXPECT_NEAR(lo, r.rlo, 1e-9 * r.step) << r.hi;
        EXPECT_NEAR(hi, r.rhi, 1e-9 * r.step) << r.hi;
        EXPECT_EQ(power, r.power) << r.hi;
        EXPECT_STREQ(format, r.format) << r.hi;
    }
}

TEST(GraphicEngine, Handler) {
    EXPECT_EQ(GetGraphicHandler(), nullptr);
    GraphicEngine g;
    SetGraphicHandler(&g);
    EXPECT_EQ(GetGraphicHandler(), &g);
    SetGraphicHandler(nullptr);
}

TEST(SectionDraw, OutlinesBarsAndCentroid) {
    auto s = referenceBeam();
    s->getComponent(0)->addHole(
        4, std::vector<Vec3d>{Vec3d(-2, -2), Vec3d(2, -2), Vec3d(2, 2), Vec3d(-2, 2)}.data());
    Recorder r;
    DrawOpt opt;
    s->Draw(&r, opt, "sezione", 3, 0, 0, 0);
    // One polyline per outline (the closing point left out), one circle per bar.
    ASSERT_EQ(r.polyCounts.size(), 2u);
    EXPECT_EQ(r.polyCounts[0], 4);
    EXPECT_EQ(r.polyCounts[1], 4);
    ASSERT_EQ(r.circles.size(), 3u);
    for (const auto& c : r.circles) {
        EXPECT_EQ(c.colour, 3); // the zero plane: no bar has yielded
        EXPECT_EQ(c.r, 1.0);
    }
    ASSERT_EQ(r.textStrings.size(), 1u);
    EXPECT_EQ(r.textStrings[0], "G");
    EXPECT_EQ(r.crosses, 1);
    EXPECT_EQ(r.getMinMax().xmin, -15); // grown by what the target drew, the stack as found
    EXPECT_EQ(r.getMinMax().ymax, 25);

    // Under the ultimate plane the bars have yielded and are drawn in colour 1.
    double M1, M2;
    ASSERT_TRUE(s->get_MResistente(0, 0, M1, M2, 1e-7, &opt.plane, 20, false));
    opt.drawCentroid = 0;
    Recorder u;
    s->Draw(&u, opt, "sezione", 3, 0, 0, 0);
    ASSERT_EQ(u.circles.size(), 3u);
    for (const auto& c : u.circles)
        EXPECT_EQ(c.colour, 1);
    EXPECT_TRUE(u.textStrings.empty());
    EXPECT_EQ(u.crosses, 0);

    // A null target draws nothing.
    s->Draw(nullptr, opt, "sezione", 3, 0, 0, 0);
    s->getComponent(0)->Draw(nullptr, "x", 1);
    Recorder b;
    s->getComponent(0)->DrawBars(&b, "x", 2);
    EXPECT_EQ(b.circles.size(), 3u);
}

TEST(SectionDraw, StressAxesAndDiagrams) {
    auto s = referenceBeam();
    const std::vector<Vec3d> before = allPoints(*s);
    DrawOpt opt;
    opt.drawCentroid = 0;
    opt.drawStress = 1;
    opt.drawAxes = 1;
    double M1, M2;
    ASSERT_TRUE(s->get_MResistente(0, 0, M1, M2, 1e-7, &opt.plane, 20, false));
    Recorder r;
    s->Draw(&r, opt, "s", 3, 0, 0, 0);
    EXPECT_EQ(r.lines, 1); // the neutral axis
    // The outline, the stress diagram, and the two axis arrows in colours 1 and 5.
    ASSERT_EQ(r.polyCounts.size(), 4u);
    EXPECT_GT(r.polyCounts[1], 30);
    EXPECT_EQ(r.polyCounts[2], 5);
    EXPECT_EQ(r.polyColours[2], 1);
    EXPECT_EQ(r.polyColours[3], 5);

    // Interaction diagram (failure and first yield) and moment–curvature diagram.
    DrawOpt d;
    d.drawCentroid = 0;
    d.drawFailure = 1;
    d.drawYield = 1;
    d.drawMomentCurvature = 1;
    d.points = 10;
    Recorder q;
    q.SetRef(1, 2);
    s->Draw(&q, d, "s", 3, -50000, 800000, 0);
    // Outline; N–Mx and N–My of both families in colours 1, 2 then 3, 4; the curvature diagram.
    ASSERT_EQ(q.polyColours.size(), 6u);
    EXPECT_EQ(q.polyColours[1], 1);
    EXPECT_EQ(q.polyColours[2], 2);
    EXPECT_EQ(q.polyColours[3], 3);
    EXPECT_EQ(q.polyColours[4], 4);
    EXPECT_GE(q.polyCounts[1], 6); // consecutive equal points (beyond the section) are dropped
    EXPECT_EQ(q.polyCounts[5], 10);
    // Load point twice, yield and ultimate points of the curvature diagram; four axes.
    EXPECT_EQ(q.circles.size(), 3u + 4u);
    EXPECT_EQ(q.axes, 4);
    EXPECT_EQ(q.getXOrigin(), 1); // restored
    EXPECT_EQ(q.getYOrigin(), 2);
    EXPECT_LT(maxShift(before, allPoints(*s)), 1e-9);
}

} // namespace
