// The geometry builders of the diagrams, built and inspected without a window: vertices,
// indices, normals, colours and state of the band and the surface, the resampling of a band,
// the interpolation of the factors over the centre grid and the safety-factor map.
#include "family/diagrams/mDiagramsUtils.h"
#include "framework/scene/entities/iColorRange.h"

#include <osg/Geometry>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/Texture2D>
#include <osg/TriangleFunctor>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

// The builders' internal steps, opened for the tests.
struct BuilderProbe : mDiagramsUtils {
    using mDiagramsUtils::getContourLevels;
    using mDiagramsUtils::getSamplePoints;
    using mDiagramsUtils::gridValueInterpolate;
};

const osg::Vec4f kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const osg::Vec4f kBlack(0.0f, 0.0f, 0.0f, 1.0f);

mDiagramValue station(float x, double value, osg::Vec3f direction = osg::Vec3f(0.0f, 1.0f, 0.0f)) {
    mDiagramValue v;
    v.value = value;
    v.position = osg::Vec3f(x, 0.0f, 0.0f);
    v.direction = direction;
    return v;
}

osg::Geometry* geometryAt(osg::Group* group, unsigned int child, unsigned int drawable) {
    osg::Geode* geode = group->getChild(child)->asGeode();
    return geode ? geode->getDrawable(drawable)->asGeometry() : nullptr;
}

std::vector<unsigned int> indicesOf(const osg::PrimitiveSet* set) {
    std::vector<unsigned int> out;
    for (unsigned int i = 0; i < set->getNumIndices(); ++i)
        out.push_back(set->index(i));
    return out;
}

void expectVec(const osg::Vec3f& actual, const osg::Vec3f& expected, const std::string& what) {
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(actual[c], expected[c], 1e-6f) << what << " component " << c;
}

// A centre grid of (nx + 1)(ny + 1) centres `step` apart from `origin`, with the factors of f.
struct GridFixture {
    mcentergriddata grid;
    std::vector<double> values;
    GridFixture(int nx, int ny, double step, osg::Vec2d origin,
                const std::function<double(double, double)>& f) {
        grid.nxSteps = nx;
        grid.nySteps = ny;
        grid.step = step;
        for (int iy = 0; iy <= ny; ++iy)
            for (int ix = 0; ix <= nx; ++ix) {
                const osg::Vec2d c = origin + osg::Vec2d(ix * step, iy * step);
                grid.centers.push_back(c);
                values.push_back(f(c.x(), c.y()));
            }
    }
};

// The area the triangles of a drawable cover, in the x-y plane.
struct BuilderAreaSum {
    double area = 0.0;
    int triangles = 0;
    void operator()(const osg::Vec3& a, const osg::Vec3& b, const osg::Vec3& c, bool = false) {
        area += std::fabs(((b - a) ^ (c - a)).z()) / 2.0;
        ++triangles;
    }
};

} // namespace

TEST(WylloBandDiagram, TwoStationsGiveOneQuadItsOutlineAndElevenSampleLines) {
    const std::vector<mDiagramValue> values{station(0.0f, 1.0), station(2.0f, 3.0)};
    osg::ref_ptr<osg::Group> group = mDiagramsUtils::build2dDiagram(values, 0.5, nullptr, kWhite);
    ASSERT_EQ(group->getNumChildren(), 2u);

    osg::Geometry* fill = geometryAt(group.get(), 0, 0);
    ASSERT_NE(fill, nullptr);
    auto* v = static_cast<osg::Vec3Array*>(fill->getVertexArray());
    ASSERT_EQ(v->size(), 4u);
    // Tips: position + 0.5 · value · (0, 1, 0).
    expectVec((*v)[0], {0, 0, 0}, "station 0");
    expectVec((*v)[1], {2, 0, 0}, "station 1");
    expectVec((*v)[2], {0, 0.5f, 0}, "tip 0");
    expectVec((*v)[3], {2, 1.5f, 0}, "tip 1");
    ASSERT_EQ(fill->getNumPrimitiveSets(), 1u);
    EXPECT_EQ(fill->getPrimitiveSet(0)->getMode(), GLenum(GL_QUADS));
    EXPECT_EQ(indicesOf(fill->getPrimitiveSet(0)), (std::vector<unsigned int>{0, 1, 3, 2}));
    auto* normals = static_cast<osg::Vec3Array*>(fill->getNormalArray());
    ASSERT_EQ(normals->size(), 1u);
    EXPECT_EQ(fill->getNormalArray()->getBinding(), osg::Array::BIND_PER_PRIMITIVE_SET);
    // (2, 0, 0) × (2, 1.5, 0) = (0, 0, 3), of unit length (0, 0, 1).
    expectVec((*normals)[0], {0, 0, 1}, "normal");
    auto* colours = static_cast<osg::Vec4Array*>(fill->getColorArray());
    ASSERT_EQ(colours->size(), 4u);
    EXPECT_EQ(fill->getColorArray()->getBinding(), osg::Array::BIND_PER_VERTEX);
    for (const osg::Vec4f& c : *colours)
        EXPECT_EQ(c, kWhite);

    osg::Geode* outlineGeode = group->getChild(1)->asGeode();
    ASSERT_EQ(outlineGeode->getNumDrawables(), 2u);
    osg::Geometry* outline = geometryAt(group.get(), 1, 0);
    EXPECT_EQ(outline->getPrimitiveSet(0)->getMode(), GLenum(GL_POLYGON));
    EXPECT_EQ(indicesOf(outline->getPrimitiveSet(0)), (std::vector<unsigned int>{0, 1, 3, 2}));
    EXPECT_EQ((*static_cast<osg::Vec4Array*>(outline->getColorArray()))[0], kBlack);
    EXPECT_EQ(outline->getColorArray()->getBinding(), osg::Array::BIND_OVERALL);

    // Samples at x = 0.2 i with values 1 + 0.2 i: lines from (x, 0, 0) to (x, 0.5 (1 + x), 0).
    osg::Geometry* lines = geometryAt(group.get(), 1, 1);
    EXPECT_EQ(lines->getPrimitiveSet(0)->getMode(), GLenum(GL_LINES));
    auto* ends = static_cast<osg::Vec3Array*>(lines->getVertexArray());
    ASSERT_EQ(ends->size(), 22u);
    for (int i = 0; i < 11; ++i) {
        const float x = 0.2f * i;
        expectVec((*ends)[2 * i], {x, 0, 0}, "sample foot " + std::to_string(i));
        EXPECT_NEAR((*ends)[2 * i + 1].y(), 0.5f * (1.0f + x), 1e-5f) << "sample tip " << i;
    }

    const osg::StateSet* state = outlineGeode->getStateSet();
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->getMode(GL_DEPTH_TEST), osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    EXPECT_EQ(state->getMode(GL_LIGHTING), osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    auto* mode = dynamic_cast<const osg::PolygonMode*>(state->getAttribute(osg::StateAttribute::POLYGONMODE));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::LINE);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::BACK), osg::PolygonMode::LINE);
}

TEST(WylloBandDiagram, ColoursComeFromTheRangeAndTooFewStationsGiveAnEmptyGroup) {
    osg::ref_ptr<iColorRange> range = new iColorRange(0.0f, 4.0f);
    const std::vector<mDiagramValue> values{station(0.0f, 1.0), station(1.0f, 2.5), station(2.0f, 3.0)};
    osg::ref_ptr<osg::Group> group = mDiagramsUtils::build2dDiagram(values, 1.0, range.get(), kWhite);
    osg::Geometry* fill = geometryAt(group.get(), 0, 0);
    auto* colours = static_cast<osg::Vec4Array*>(fill->getColorArray());
    ASSERT_EQ(colours->size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        const osg::Vec4f expected = range->getColor(float(values[i].value));
        EXPECT_EQ((*colours)[i], expected) << i;
        EXPECT_EQ((*colours)[3 + i], expected) << i;
    }
    EXPECT_EQ(fill->getNumPrimitiveSets(), 2u);
    EXPECT_EQ(indicesOf(fill->getPrimitiveSet(1)), (std::vector<unsigned int>{1, 2, 5, 4}));
    // Outline: the axis forwards, the tips backwards.
    EXPECT_EQ(indicesOf(geometryAt(group.get(), 1, 0)->getPrimitiveSet(0)),
              (std::vector<unsigned int>{0, 1, 2, 5, 4, 3}));

    for (std::size_t count : {0u, 1u}) {
        const std::vector<mDiagramValue> few(values.begin(), values.begin() + count);
        EXPECT_EQ(mDiagramsUtils::build2dDiagram(few, 1.0, range.get(), kWhite)->getNumChildren(), 0u)
            << count;
    }
}

TEST(WylloBandDiagram, BandThatCrossesItsAxisIsFilledWhereItLies) {
    // Values 1, −1, 2 at x = 0, 2, 4 (scale 1, along y). The band crosses the axis at x = 1 and
    // x = 2 + 2/3; its area is 0.5 + 0.5 (first pair) + 1/3 + 4/3 (second pair) = 8/3. Drawn as
    // quads, the first pair alone would cover 2 (two triangles across the bow tie).
    const std::vector<mDiagramValue> values{station(0.0f, 1.0), station(2.0f, -1.0), station(4.0f, 2.0)};
    osg::ref_ptr<osg::Group> group = mDiagramsUtils::build2dDiagram(values, 1.0, nullptr, kWhite);
    osg::Geometry* fill = geometryAt(group.get(), 0, 0);
    osg::TriangleFunctor<BuilderAreaSum> sum;
    fill->accept(sum);
    EXPECT_NEAR(sum.area, 8.0 / 3.0, 1e-5);
    for (unsigned int p = 0; p < fill->getNumPrimitiveSets(); ++p)
        EXPECT_NE(fill->getPrimitiveSet(p)->getMode(), GLenum(GL_QUADS)) << p;
    // One normal per primitive set, one colour per vertex (the crossings added).
    EXPECT_EQ(fill->getNormalArray()->getNumElements(), fill->getNumPrimitiveSets());
    EXPECT_EQ(fill->getColorArray()->getNumElements(), fill->getVertexArray()->getNumElements());
    EXPECT_GT(fill->getVertexArray()->getNumElements(), 6u);
    // The outline keeps the stations and tips.
    EXPECT_EQ(indicesOf(geometryAt(group.get(), 1, 0)->getPrimitiveSet(0)),
              (std::vector<unsigned int>{0, 1, 2, 5, 4, 3}));

    // A band without a sign change keeps its two quads, trapezoids of (1 + 0.5) / 2 · 2 +
    // (0.5 + 2) / 2 · 2 = 1.5 + 2.5 = 4.
    const std::vector<mDiagramValue> positive{station(0.0f, 1.0), station(2.0f, 0.5), station(4.0f, 2.0)};
    osg::ref_ptr<osg::Group> plainGroup = mDiagramsUtils::build2dDiagram(positive, 1.0, nullptr, kWhite);
    osg::Geometry* plain = geometryAt(plainGroup.get(), 0, 0);
    ASSERT_EQ(plain->getNumPrimitiveSets(), 2u);
    EXPECT_EQ(plain->getPrimitiveSet(0)->getMode(), GLenum(GL_QUADS));
    osg::TriangleFunctor<BuilderAreaSum> plainSum;
    plain->accept(plainSum);
    EXPECT_NEAR(plainSum.area, 4.0, 1e-5);
}

TEST(WylloBandDiagram, SamplesFollowTheStationsOnTheXAxis) {
    struct Case {
        const char* name;
        std::vector<mDiagramValue> stations;
        std::vector<float> x;      // expected sample abscissae
        std::vector<double> value; // expected sample values
        osg::Vec3f direction;      // expected direction of every sample
    };
    std::vector<Case> cases;
    {
        Case c{"two stations from 0 to 2", {station(0.0f, 1.0), station(2.0f, 3.0)}, {}, {}, {0, 1, 0}};
        for (int i = 0; i <= 10; ++i) {
            c.x.push_back(0.2f * i);
            c.value.push_back(1.0 + 0.2 * i); // linear from 1 to 3
        }
        cases.push_back(c);
    }
    {
        // From x = 5 to 9 the samples run from 0 to 4, outside the stations.
        Case c{"stations from 5 to 9", {station(5.0f, 2.0), station(9.0f, 4.0)}, {}, {}, {0, 0, 0}};
        for (int i = 0; i <= 10; ++i) {
            c.x.push_back(0.4f * i);
            c.value.push_back(0.0);
        }
        cases.push_back(c);
    }
    {
        // Stations 0 and 1 both at x = 0 (values 1 and 5), station 2 at x = 2 (value 3): the
        // sample at 0 takes the first station's value; the next ones lie on the segment from
        // (0, 5) to (2, 3): 5 − x.
        Case c{"two stations at one x",
               {station(0.0f, 1.0), station(0.0f, 5.0), station(2.0f, 3.0)},
               {},
               {},
               {0, 1, 0}};
        for (int i = 0; i <= 10; ++i) {
            c.x.push_back(0.2f * i);
            c.value.push_back(i == 0 ? 1.0 : 5.0 - 0.2 * i);
        }
        cases.push_back(c);
    }
    for (const Case& c : cases) {
        std::vector<mDiagramValue> samples;
        BuilderProbe::getSamplePoints(c.stations, 11, samples);
        ASSERT_EQ(samples.size(), 11u) << c.name;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            expectVec(samples[i].position, {c.x[i], 0, 0},
                      std::string(c.name) + " position " + std::to_string(i));
            EXPECT_NEAR(samples[i].value, c.value[i], 1e-5) << c.name << " value " << i;
            expectVec(samples[i].direction, c.direction,
                      std::string(c.name) + " direction " + std::to_string(i));
        }
    }

    // Stations from 5 to 9 give eleven sample lines of zero length.
    osg::ref_ptr<osg::Group> group = mDiagramsUtils::build2dDiagram(cases[1].stations, 1.0, nullptr, kWhite);
    auto* ends = static_cast<osg::Vec3Array*>(geometryAt(group.get(), 1, 1)->getVertexArray());
    ASSERT_EQ(ends->size(), 22u);
    for (std::size_t i = 0; i < ends->size(); i += 2)
        EXPECT_EQ((*ends)[i], (*ends)[i + 1]) << i;

    // Too few stations or samples: the list is left as it was.
    std::vector<mDiagramValue> untouched{station(7.0f, 7.0)};
    BuilderProbe::getSamplePoints({station(0.0f, 1.0)}, 11, untouched);
    BuilderProbe::getSamplePoints(cases[0].stations, 1, untouched);
    ASSERT_EQ(untouched.size(), 1u);
    EXPECT_EQ(untouched[0].value, 7.0);
}

TEST(WylloSurfaceDiagram, ThreeByTwoGridGivesTwelveVerticesAndItsStripsAndOutlines) {
    const std::vector<double> xs{0.0, 1.0, 3.0};
    const std::vector<double> ys{0.0, 2.0};
    const std::vector<double> values{1, 2, 3, 4, 5, 6};
    osg::ref_ptr<osg::Group> group = mDiagramsUtils::build3dDiagram(xs, ys, values, 0.5, nullptr, kWhite);
    ASSERT_EQ(group->getNumChildren(), 2u);
    EXPECT_EQ(group->getStateSet()->getMode(GL_LIGHTING),
              osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);

    osg::Geometry* fill = geometryAt(group.get(), 0, 0);
    auto* v = static_cast<osg::Vec3Array*>(fill->getVertexArray());
    ASSERT_EQ(v->size(), 12u);
    // Node (i, k) is j = 2 i + k; the surface at 0.5 · value above it.
    expectVec((*v)[3], {1, 2, 0}, "base node (1, 1)");
    expectVec((*v)[6 + 3], {1, 2, 2}, "surface node (1, 1)");
    expectVec((*v)[6 + 4], {3, 0, 2.5f}, "surface node (2, 0)");

    ASSERT_EQ(fill->getNumPrimitiveSets(), 8u);
    struct Expected {
        GLenum mode;
        std::vector<unsigned int> indices;
    };
    const std::vector<Expected> expected{{GL_QUAD_STRIP, {0, 2, 1, 3}},         // base, row 0
                                         {GL_QUAD_STRIP, {2, 4, 3, 5}},         // base, row 1
                                         {GL_TRIANGLE_STRIP, {6, 8, 7, 9}},     // surface, row 0
                                         {GL_TRIANGLE_STRIP, {8, 10, 9, 11}},   // surface, row 1
                                         {GL_QUAD_STRIP, {0, 6, 1, 7}},         // side x = first
                                         {GL_QUAD_STRIP, {4, 10, 5, 11}},       // side x = last
                                         {GL_QUAD_STRIP, {0, 6, 2, 8, 4, 10}},  // side y = first
                                         {GL_QUAD_STRIP, {1, 7, 3, 9, 5, 11}}}; // side y = last
    for (std::size_t p = 0; p < expected.size(); ++p) {
        EXPECT_EQ(fill->getPrimitiveSet(unsigned(p))->getMode(), expected[p].mode) << p;
        EXPECT_EQ(indicesOf(fill->getPrimitiveSet(unsigned(p))), expected[p].indices) << p;
    }
    // Smoothed normals, one per vertex.
    ASSERT_NE(fill->getNormalArray(), nullptr);
    EXPECT_EQ(fill->getNormalArray()->getNumElements(), 12u);
    EXPECT_EQ(fill->getNormalArray()->getBinding(), osg::Array::BIND_PER_VERTEX);

    osg::Geometry* outline = geometryAt(group.get(), 1, 0);
    EXPECT_EQ(outline->getVertexArray(), fill->getVertexArray()); // shared
    ASSERT_EQ(outline->getNumPrimitiveSets(), 4u);
    const std::vector<std::vector<unsigned int>> sides{
        {0, 1, 7, 6}, {0, 2, 4, 10, 8, 6}, {4, 5, 11, 10}, {1, 3, 5, 11, 9, 7}};
    for (unsigned int p = 0; p < 4; ++p) {
        EXPECT_EQ(outline->getPrimitiveSet(p)->getMode(), GLenum(GL_POLYGON)) << p;
        EXPECT_EQ(indicesOf(outline->getPrimitiveSet(p)), sides[p]) << p;
    }
    EXPECT_EQ(outline->getColorArray(), nullptr);
    const osg::StateSet* state = outline->getStateSet();
    auto* material = dynamic_cast<const osg::Material*>(state->getAttribute(osg::StateAttribute::MATERIAL));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getColorMode(), osg::Material::OFF);
    EXPECT_EQ(material->getEmission(osg::Material::FRONT), osg::Vec4f(0.15f, 0.15f, 0.15f, 1.0f));
    EXPECT_EQ(material->getDiffuse(osg::Material::BACK), kBlack);
    EXPECT_EQ(state->getMode(GL_LIGHTING), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    EXPECT_NE(state->getAttribute(osg::StateAttribute::POLYGONOFFSET), nullptr);

    // A value count other than 3 · 2, or an empty step list: an empty group.
    EXPECT_EQ(mDiagramsUtils::build3dDiagram(xs, ys, {1, 2, 3, 4, 5}, 0.5, nullptr, kWhite)->getNumChildren(),
              0u);
    EXPECT_EQ(mDiagramsUtils::build3dDiagram({}, ys, {}, 0.5, nullptr, kWhite)->getNumChildren(), 0u);
}

TEST(WylloCentreGrid, FactorsAreInterpolatedBilinearlyInsideTheGridAndMinusOneOutside) {
    // f is bilinear, so the interpolation reproduces it exactly in every cell:
    // f(x, y) = 1 + 2x + 3y + 0.5xy.
    auto f = [](double x, double y) { return 1.0 + 2.0 * x + 3.0 * y + 0.5 * x * y; };
    GridFixture g(2, 2, 1.0, {0.0, 0.0}, f);
    struct Case {
        osg::Vec2d point;
        double expected;
    };
    const std::vector<Case> cases{{{1.0, 1.0}, 6.5},                   // the centre at (1, 1), index 4
                                  {{0.0, 0.0}, 1.0},                   // the first centre
                                  {{2.000005, 0.0}, f(2.000005, 0.0)}, // inside the margin, in the last cell
                                  {{0.5, 1.5}, f(0.5, 1.5)},           // 6.875
                                  {{2.1, 0.0}, -1.0},
                                  {{-0.1, 1.0}, -1.0},
                                  {{1.0, 2.00002}, -1.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(BuilderProbe::gridValueInterpolate(c.point, g.grid, g.values), c.expected, 1e-9)
            << c.point.x() << ", " << c.point.y();
    EXPECT_EQ(g.values[4], 6.5);

    // One raised centre: at the middle of a cell next to it a quarter of its factor.
    GridFixture bump(2, 2, 1.0, {0.0, 0.0},
                     [](double x, double y) { return x == 1.0 && y == 1.0 ? 1.0 : 0.0; });
    EXPECT_NEAR(BuilderProbe::gridValueInterpolate({0.5, 0.5}, bump.grid, bump.values), 0.25, 1e-12);
    EXPECT_NEAR(BuilderProbe::gridValueInterpolate({1.5, 1.25}, bump.grid, bump.values), 0.5 * 0.75, 1e-12);

    // Grid-local points with the origin at (10, −4): f(X, Y) = 2 + X − Y + 0.1XY at X = 10.25,
    // Y = −3.25 is 15.5 − 3.33125 = 12.16875.
    GridFixture moved(2, 2, 0.5, {10.0, -4.0}, [](double x, double y) { return 2.0 + x - y + 0.1 * x * y; });
    EXPECT_NEAR(BuilderProbe::gridValueInterpolate({0.25, 0.75}, moved.grid, moved.values), 12.16875, 1e-9);
}

TEST(WylloCentreGrid, UnusableGridsAndSingularCellsGiveMinusOne) {
    auto f = [](double x, double y) { return x + y; };
    std::vector<std::pair<std::string, GridFixture>> grids;
    {
        GridFixture g(2, 2, 1.0, {0, 0}, f);
        for (osg::Vec2d& c : g.grid.centers)
            c = osg::Vec2d(0.0, 0.0); // every corner at one point: a singular 4 × 4 system
        grids.emplace_back("singular", g);
    }
    {
        GridFixture g(2, 2, 1.0, {0, 0}, f);
        g.grid.centers[4] = g.grid.centers[1]; // two corners of every cell round (1, 1) coincide
        g.grid.centers[5] = g.grid.centers[2];
        grids.emplace_back("collapsed cell", g);
    }
    {
        GridFixture g(2, 2, 1.0, {0, 0}, f);
        g.values.pop_back();
        grids.emplace_back("one value short", g);
    }
    {
        GridFixture g(2, 2, 1.0, {0, 0}, f);
        g.grid.centers.pop_back();
        g.values.pop_back();
        grids.emplace_back("one node short", g);
    }
    {
        GridFixture g(2, 2, 0.0, {0, 0}, f);
        grids.emplace_back("no step", g);
    }
    {
        GridFixture g(2, 2, 1.0, {0, 0}, f);
        g.grid.nySteps = 0;
        grids.emplace_back("no row", g);
    }
    for (const auto& [name, g] : grids) {
        double value = 0.0;
        EXPECT_NO_THROW(value = BuilderProbe::gridValueInterpolate({0.5, 0.5}, g.grid, g.values)) << name;
        EXPECT_EQ(value, -1.0) << name;
    }
}

TEST(WylloSafetyMap, LevelsSpanTheFactorsAndAllEqualFactorsGiveTenEqualLevels) {
    const std::vector<double> equal(9, 1.3);
    EXPECT_EQ(BuilderProbe::getContourLevels(equal), std::vector<double>(10, 1.3));
    const std::vector<double> spread{3.0, 1.0, 2.0, 1.5};
    const std::vector<double> levels = BuilderProbe::getContourLevels(spread);
    ASSERT_EQ(levels.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(levels[std::size_t(i)], 1.0 + 0.2 * i, 1e-12) << i; // 3.0 itself is no level
}

TEST(WylloSafetyMap, MapIsAQuadOverTheGridTexturedWithTheFactorsImage) {
    // A bowl over 5 × 5 centres with its least factor 0.8 at the centre (1, 3).
    GridFixture g(4, 4, 1.5, {0.0, 0.0}, [](double x, double y) {
        return 0.8 + 0.1 * ((x - 1.5) * (x - 1.5) + (y - 4.5) * (y - 4.5));
    });
    osg::ref_ptr<iColorRange> range = new iColorRange(0.0f, 1.0f);
    osg::ref_ptr<osg::Geode> geode = mDiagramsUtils::buildSafetyFactorsMap(g.grid, g.values, *range);
    ASSERT_EQ(geode->getNumDrawables(), 1u);
    osg::Geometry* quad = geode->getDrawable(0)->asGeometry();
    auto* v = static_cast<osg::Vec3Array*>(quad->getVertexArray());
    osg::BoundingBox box;
    for (const osg::Vec3f& p : *v)
        box.expandBy(p);
    EXPECT_FLOAT_EQ(box.xMin(), 0.0f);
    EXPECT_FLOAT_EQ(box.yMin(), 0.0f);
    EXPECT_FLOAT_EQ(box.xMax(), 6.0f); // 4 × 1.5
    EXPECT_FLOAT_EQ(box.yMax(), 6.0f);
    auto* texture = dynamic_cast<osg::Texture2D*>(
        quad->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getDataVariance(), osg::Object::DYNAMIC);
    EXPECT_EQ(texture->getFilter(osg::Texture::MIN_FILTER), osg::Texture::LINEAR_MIPMAP_LINEAR);
    osg::Image* image = texture->getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->s(), 400);
    EXPECT_EQ(image->t(), 400);
    EXPECT_EQ(image->getFileName(), "_mspectrogram.png");
    // At the least factor the image has the range's first colour (its band is the lowest level).
    const unsigned char* least = image->data(100, 300); // x = 1.5, y = 4.5 of 6 × 6
    const osg::Vec4f first = range->getColors().front();
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(least[c] / 255.0f, first[c], 1.0f / 255.0f) << c;
    const unsigned char* corner = image->data(399, 0); // the largest factor, far from the least
    EXPECT_GT(std::abs(int(corner[0]) - int(least[0])) + std::abs(int(corner[2]) - int(least[2])), 200);

    // The wrong number of centres or values: an empty geode.
    GridFixture shortValues = g;
    shortValues.values.pop_back();
    EXPECT_EQ(mDiagramsUtils::buildSafetyFactorsMap(shortValues.grid, shortValues.values, *range)
                  ->getNumDrawables(),
              0u);
    GridFixture shortCentres = g;
    shortCentres.grid.centers.pop_back();
    EXPECT_EQ(mDiagramsUtils::buildSafetyFactorsMap(shortCentres.grid, shortCentres.values, *range)
                  ->getNumDrawables(),
              0u);
}
