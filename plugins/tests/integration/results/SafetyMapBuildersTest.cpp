// The safety-factor map, the slices of the critical circle and the colour legend, checked on
// the values and nodes they return.
#include "plugins/Virrel/results/pSafetyMapBuilders.h"

#include "engine/wall/checks/xSlopeStability.h"
#include "family/model/mCenterGridGroup.h"
#include "family/ui/mDrawingHelpers.h"

#include <osg/Geometry>
#include <osg/PositionAttitudeTransform>
#include <osg/Texture2D>
#include <osgText/Text>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <cstring>
#include <functional>
#include <iostream>

namespace virrel_safety_map_builders_test {

using namespace virrel;

namespace {

const ColourList kColours{{1, 0, 0, 1}, {1, 1, 0, 1}, {0, 1, 0, 1}};

// A unit-step grid of nx × ny cells from `origin` (metres).
osg::ref_ptr<mCenterGridGroup> makeGrid(osg::Vec2d origin, double step, int nx, int ny) {
    osg::ref_ptr<mCenterGridGroup> grid = new mCenterGridGroup;
    grid->set_orig(origin);
    grid->set_step(step);
    grid->set_nxsteps(nx);
    grid->set_nysteps(ny);
    return grid;
}

// Results (mm) for the nodes of the grid, row by row, except those `skip` names; sf(k) gives
// node k's factor.
xSlopeStability makeRecord(const mCenterGridGroup& grid, const std::function<double(int)>& sf,
                           const std::vector<int>& skip = {}) {
    xSlopeStability record;
    const int nx = grid.get_nxsteps(), ny = grid.get_nysteps();
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            const int k = j * (nx + 1) + i;
            if (std::find(skip.begin(), skip.end(), k) != skip.end())
                continue;
            const xPoint2d centre((grid.get_orig().x() + i * grid.get_step()) * 1000.0,
                                  (grid.get_orig().y() + j * grid.get_step()) * 1000.0);
            record.get_gridPointRes().emplace_back(0.0, 0.0, centre, sf(k), 5000.0);
        }
    return record;
}

osg::Image* mapImage(osg::Group* map) {
    auto* place = dynamic_cast<osg::PositionAttitudeTransform*>(map->getChild(0));
    auto* quad = place->getChild(0)->asGeode()->getDrawable(0)->asGeometry();
    auto* texture = dynamic_cast<osg::Texture2D*>(
        quad->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE));
    return texture ? texture->getImage() : nullptr;
}

void collectTexts(osg::Node* node, std::vector<std::string>& out) {
    if (auto* geode = node->asGeode()) {
        for (unsigned int i = 0; i < geode->getNumDrawables(); ++i)
            if (auto* text = dynamic_cast<osgText::Text*>(geode->getDrawable(i)))
                out.push_back(text->getText().createUTF8EncodedString());
    } else if (auto* group = node->asGroup()) {
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            collectTexts(group->getChild(i), out);
    }
}

xClipData piece(std::initializer_list<std::pair<double, double>> mm, double lx, double ly) {
    xClipData clip;
    for (auto [x, y] : mm)
        clip.polygon.push_back(xClipData::Point{x, y});
    clip.barycentre = xClipData::Point{lx, ly};
    return clip;
}

} // namespace

TEST(SafetyMapBuilders, FindGridCellTable) {
    // 3 × 2 cells of side 1: nodes row by row, 4 per row.
    struct Case {
        double x, y;
        bool found;
        int lowerLeft;
    };
    const Case cases[] = {
        {1.0, 0.5, true, 0},        // inner line x = 1: the cell on its left
        {2.0, 0.5, true, 1},        // inner line x = 2
        {3.0, 0.5, true, 2},        // outer edge: the last cell
        {0.0, 0.0, true, 0},        // x = 0: the first
        {0.5, 1.0, true, 0},        // inner line y = 1: the lower cell
        {0.5, 2.0, true, 4},        // top edge: the top row
        {3.0 + 2e-5, 0.5, false, 0},
        {3.0 + 0.5e-5, 0.5, true, 2},
        {-2e-5, 0.5, false, 0},
        {-0.5e-5, 0.5, true, 0},
        {0.5, 2.0 + 2e-5, false, 0},
    };
    for (const Case& c : cases) {
        int ll = -1, lr = -1, ul = -1, ur = -1;
        EXPECT_EQ(findGridCell(3, 2, 3, 2, {c.x, c.y}, ll, lr, ul, ur), c.found) << c.x << ", " << c.y;
        if (c.found) {
            EXPECT_EQ(ll, c.lowerLeft) << c.x << ", " << c.y;
            EXPECT_EQ(lr, ll + 1);
            EXPECT_EQ(ul, ll + 4);
            EXPECT_EQ(ur, ll + 5);
        }
    }
    int ll, lr, ul, ur;
    EXPECT_FALSE(findGridCell(3, 2, 0, 2, {0.5, 0.5}, ll, lr, ul, ur)); // nx = 0
    EXPECT_FALSE(findGridCell(0, 2, 3, 2, {0.0, 0.5}, ll, lr, ul, ur)); // no extent
    EXPECT_FALSE(findGridCell(3, 0, 3, 2, {0.5, 0.0}, ll, lr, ul, ur));
}

TEST(SafetyMapBuilders, BilinearValueOverAUnitCell) {
    // Corner values 0, 1, 2, 3 (lower left, lower right, upper left, upper right): the
    // bilinear f = a + b·x + c·y + d·x·y through them has a = 0, b = 1, c = 2, d = 3 − 1 − 2 = 0,
    // so f = x + 2y: f(0.5, 0.5) = 1.5 and f(0.25, 0.75) = 0.25 + 1.5 = 1.75. The grid lies
    // away from the origin: the point is relative to the first node.
    for (osg::Vec2d origin : {osg::Vec2d(0, 0), osg::Vec2d(-3, 2)}) {
        GridHolder holder;
        osg::ref_ptr<mCenterGridGroup> grid = makeGrid(origin, 1.0, 1, 1);
        xSlopeStability record = makeRecord(*grid, [](int k) { return double(k); });
        fillGridHolder(holder, record, origin, 1.0, 1, 1);
        EXPECT_NEAR(gridValueAt(0.5, 0.5, holder), 1.5, 1e-9);
        EXPECT_NEAR(gridValueAt(0.25, 0.75, holder), 1.75, 1e-9);
        EXPECT_NEAR(gridValueAt(1.0, 1.0, holder), 3.0, 1e-9);
        EXPECT_EQ(gridValueAt(1.5, 0.5, holder), -1.0);
        EXPECT_EQ(gridValueAt(-0.1, 0.5, holder), -1.0);
        EXPECT_NEAR(gridValueCallback(0.25, 0.75, &holder), 1.75, 1e-9);
        holder.values.pop_back(); // values that do not match the nodes
        EXPECT_EQ(gridValueAt(0.5, 0.5, holder), -1.0);
    }
}

TEST(SafetyMapBuilders, ResultsPairWithTheNodesOfTheirCentres) {
    // 3 × 3 nodes from (1, 2) m, step 1; the two ends of the top row (nodes 6 and 8) have no
    // result, as for centres above the ground.
    osg::ref_ptr<mCenterGridGroup> grid = makeGrid({1, 2}, 1.0, 2, 2);
    auto sf = [](int k) { return 1.0 + 0.25 * k; };
    xSlopeStability record = makeRecord(*grid, sf, {6, 8});
    ASSERT_EQ(record.get_gridPointRes().size(), 7u);

    GridHolder holder;
    fillGridHolder(holder, record, grid->get_orig(), 1.0, 2, 2);
    ASSERT_EQ(holder.values.size(), 9u);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(holder.values[k], (k == 6 || k == 8) ? -1.0 : sf(k)) << k;
    // A full cell is bilinear: the lower-left cell at its centre is the mean of nodes 0, 1, 3, 4.
    EXPECT_NEAR(gridValueAt(0.5, 0.5, holder), (sf(0) + sf(1) + sf(3) + sf(4)) / 4.0, 1e-9);
    // The top-left cell lacks its upper-left node: the triangle of its other three nodes
    // (3, 4, 7) is linear, f = v3 + (v4 − v3)·s + (v7 − v4)·t at (s, t) in the cell.
    const double s = 0.9, t = 0.1;
    EXPECT_NEAR(gridValueAt(s, 1.0 + t, holder), sf(3) + (sf(4) - sf(3)) * s + (sf(7) - sf(4)) * t, 1e-9);
    EXPECT_EQ(gridValueAt(0.1, 1.9, holder), -1.0); // at the missing node
    EXPECT_EQ(gridValueAt(1.9, 1.9, holder), -1.0);

    double low = -7, high = -7;
    osg::ref_ptr<osg::Group> map = buildSafetyFactorMap(record, grid.get(), kColours, low, high);
    ASSERT_TRUE(map.valid());
    EXPECT_DOUBLE_EQ(low, sf(0));  // over the seven results
    EXPECT_DOUBLE_EQ(high, sf(7)); // not sf(8), which has no result
    auto* place = dynamic_cast<osg::PositionAttitudeTransform*>(map->getChild(0));
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->getPosition(), osg::Vec3d(1, 2, 0));
    ASSERT_EQ(place->getNumChildren(), 2u);
    EXPECT_EQ(place->getChild(0)->getStateSet()->getMode(GL_DEPTH_TEST) & osg::StateAttribute::ON, 0u);
    osg::Image* image = mapImage(map.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->s(), 800);
    EXPECT_EQ(image->t(), 800);
    EXPECT_EQ(image->getFileName(), "_mspectrogram.png");
    EXPECT_EQ(image->data(0, 799)[3], 0);    // top left: node 6, transparent
    EXPECT_EQ(image->data(799, 799)[3], 0);  // top right: node 8
    EXPECT_EQ(image->data(0, 0)[3], 255);    // bottom left: node 0
    EXPECT_EQ(image->data(400, 799)[3], 255); // top middle: node 7

    // Without results, or without a grid: nothing, and the range stays.
    xSlopeStability empty;
    low = high = -7;
    EXPECT_EQ(buildSafetyFactorMap(empty, grid.get(), kColours, low, high), nullptr);
    EXPECT_EQ(buildSafetyFactorMap(record, static_cast<mCenterGridGroup*>(nullptr), kColours, low, high), nullptr);
    osg::observer_ptr<mCenterGridGroup> vanished;
    {
        osg::ref_ptr<mCenterGridGroup> gone = makeGrid({0, 0}, 1.0, 2, 2);
        vanished = gone;
        EXPECT_TRUE(buildSafetyFactorMap(record, vanished, kColours, low, high).valid());
        low = high = -7;
    }
    EXPECT_EQ(buildSafetyFactorMap(record, vanished, kColours, low, high), nullptr);
    EXPECT_EQ(buildSafetyFactorMap(record, osg::observer_ptr<mCenterGridGroup>(), kColours, low, high), nullptr);
    EXPECT_EQ(low, -7);
    EXPECT_EQ(high, -7);
}

TEST(SafetyMapBuilders, WithEveryResultTheMapIsThatOfPairingByIndex) {
    osg::ref_ptr<mCenterGridGroup> grid = makeGrid({-2, 1}, 0.5, 2, 2);
    auto sf = [](int k) { return 1.0 + (k * 7 % 9) * 0.1; };
    xSlopeStability record = makeRecord(*grid, sf);
    double low = 0, high = 0;
    osg::ref_ptr<osg::Group> map = buildSafetyFactorMap(record, grid.get(), kColours, low, high);
    osg::Image* image = mapImage(map.get());
    ASSERT_NE(image, nullptr);

    // Pairing by index: the k-th result to the k-th node.
    GridHolder byIndex;
    byIndex.grid.origin(0) = -2;
    byIndex.grid.origin(1) = 1;
    byIndex.grid.setStep(0.5);
    byIndex.grid.setXsteps(2);
    byIndex.grid.setYsteps(2);
    byIndex.grid.buildCentersGrid();
    for (const xGridPointResults& r : record.get_gridPointRes())
        byIndex.values.push_back(r.sf);
    byIndex.colours = kColours;
    std::vector<double> levels;
    for (int k = 0; k < 10; ++k)
        levels.push_back(low + k * (high - low) / 10.0);
    osg::ref_ptr<osg::Image> reference = Ferrow_buildSpectrogramImage(
        "_mspectrogram.png", 800, kColours, {0.0, 1.0}, {0.0, 1.0}, {low, high}, levels, &gridValueCallback, &byIndex);
    ASSERT_EQ(image->getTotalSizeInBytes(), reference->getTotalSizeInBytes());
    EXPECT_EQ(std::memcmp(image->data(), reference->data(), image->getTotalSizeInBytes()), 0);
}

TEST(SafetyMapBuilders, TwentyByTwentyMapBuildsWellUnderASecond) {
    osg::ref_ptr<mCenterGridGroup> grid = makeGrid({-10, 1}, 0.5, 20, 20);
    xSlopeStability record = makeRecord(*grid, [](int k) { return 1.0 + (k % 17) * 0.1; });
    double low = 0, high = 0;
    // The processor time of this thread: the build's own cost, whatever else the machine runs
    // at the same time (the wall time is printed beside it).
    const auto threadMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
    };
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = threadMs();
    osg::ref_ptr<osg::Group> map = buildSafetyFactorMap(record, grid.get(), kColours, low, high);
    const double ms = threadMs() - cpuStart;
    const double wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::cout << "20 x 20 map (800 x 800 pixels) built in " << ms << " ms of processor time (" << wallMs
              << " ms wall)" << std::endl;
    ASSERT_TRUE(map.valid());
    EXPECT_LT(ms, 1000.0);
}

TEST(SafetyMapBuilders, SlipSurfacesSlicesLabelsAndRadii) {
    xSlopeStability record;
    record.getstabChekData().xc = 2000; // the critical centre (2, 5) m
    record.getstabChekData().yc = 5000;
    // The first vertex met is (0, -0.5); a later one at x = 0.00005 (within 1e-4) lies higher
    // and becomes the left end. The right end is the vertex of largest x.
    record.getStripesMin() = {
        {piece({{0, -500}, {1000, -800}, {1000, 0}}, 500, -400), piece({{0.05, 200}, {1000, 0}, {900, 300}}, 600, 100)},
        {xClipData(), piece({{1000, -800}, {3000, -900}, {3000, 0}}, 2000, -500)},
    };
    osg::ref_ptr<osg::Group> plain = buildSlipSurfaces(record, false, 0.2);
    ASSERT_EQ(plain->getNumChildren(), 4u); // three slices and the radii
    for (unsigned int i = 0; i < plain->getNumChildren(); ++i)
        EXPECT_EQ(dynamic_cast<osg::PositionAttitudeTransform*>(plain->getChild(i)), nullptr);
    // Each slice is its black closed outline: the map, the soil and the wall stay visible.
    for (unsigned int i = 0; i < 3; ++i) {
        osg::Geode* slice = plain->getChild(i)->asGeode();
        ASSERT_NE(slice, nullptr);
        ASSERT_EQ(slice->getNumDrawables(), 1u);
        EXPECT_EQ(slice->getDrawable(0)->asGeometry()->getPrimitiveSet(0)->getMode(), GLenum(GL_LINE_LOOP));
    }
    auto* radii = plain->getChild(3)->asGeode()->getDrawable(0)->asGeometry();
    EXPECT_EQ(radii->getPrimitiveSet(0)->getMode(), GLenum(GL_LINE_STRIP));
    auto* ends = static_cast<osg::Vec3Array*>(radii->getVertexArray());
    ASSERT_EQ(ends->size(), 3u);
    EXPECT_NEAR((*ends)[0].x(), 0.00005, 1e-9);
    EXPECT_NEAR((*ends)[0].y(), 0.2, 1e-6);
    EXPECT_EQ((*ends)[1], osg::Vec3f(2, 5, 0));
    EXPECT_NEAR((*ends)[2].x(), 3.0, 1e-6);
    EXPECT_NEAR((*ends)[2].y(), 0.0, 1e-6); // of the two at x = 3, the higher
    // The stored results are not scaled.
    EXPECT_EQ(record.getStripesMin()[0][0].polygon[0](1), -500);

    osg::ref_ptr<osg::Group> labelled = buildSlipSurfaces(record, true, 0.2);
    ASSERT_EQ(labelled->getNumChildren(), 7u);
    std::vector<std::string> texts;
    for (unsigned int i = 0; i < labelled->getNumChildren(); ++i)
        if (auto* label = dynamic_cast<osg::PositionAttitudeTransform*>(labelled->getChild(i)))
            collectTexts(label, texts);
    EXPECT_EQ(texts, (std::vector<std::string>{"1 - 1", "1 - 2", "2 - 2"}));
    auto* last = dynamic_cast<osg::PositionAttitudeTransform*>(labelled->getChild(5));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->getPosition(), osg::Vec3d(2.0, -0.5, 0.0));

    xSlopeStability none;
    EXPECT_EQ(buildSlipSurfaces(none, true, 0.2)->getNumChildren(), 0u);
}

TEST(SafetyMapBuilders, ColourLegendBarLabelsAndTitle) {
    osg::ref_ptr<osg::Group> legend = buildColorLegend(kColours, 0.5, 4.0, 300.0, 30.0, 15, "SF");
    ASSERT_EQ(legend->getNumChildren(), 3u);
    auto* bar = legend->getChild(0)->asGeode()->getDrawable(0)->asGeometry();
    ASSERT_EQ(bar->getNumPrimitiveSets(), 1u);
    EXPECT_EQ(bar->getPrimitiveSet(0)->getMode(), GLenum(GL_QUAD_STRIP));
    auto* vertices = static_cast<osg::Vec3Array*>(bar->getVertexArray());
    ASSERT_EQ(vertices->size(), 32u);
    EXPECT_EQ((*vertices)[31], osg::Vec3f(30, 300, 0));
    auto* colours = static_cast<osg::Vec4Array*>(bar->getColorArray());
    EXPECT_EQ((*colours)[0], kColours.front());
    EXPECT_EQ((*colours)[31], kColours.back());

    std::vector<std::string> texts;
    collectTexts(legend->getChild(2), texts);
    ASSERT_EQ(texts.size(), 17u); // 16 values and the title
    EXPECT_EQ(texts[0], "0.50");
    EXPECT_EQ(texts[1], "0.73"); // 0.5 + 3.5/15
    EXPECT_EQ(texts[15], "4.00");
    EXPECT_EQ(texts[16], "SF");
    auto* labels = legend->getChild(2)->asGeode();
    auto* title = dynamic_cast<osgText::Text*>(labels->getDrawable(16));
    EXPECT_GT(title->getPosition().y(), 300.0f);
    EXPECT_FLOAT_EQ(title->getPosition().x(), 15.0f);
    // Value labels end left of the bar.
    EXPECT_LT(dynamic_cast<osgText::Text*>(labels->getDrawable(3))->getBoundingBox().xMax(), 0.0f);
    EXPECT_EQ(legend->getStateSet()->getMode(GL_LIGHTING) & osg::StateAttribute::ON, 0u);

    osg::ref_ptr<osg::Group> flat = buildColorLegend(kColours, 2.0, 2.0, 300.0, 30.0, 15, "SF");
    auto* flatColours =
        static_cast<osg::Vec4Array*>(flat->getChild(0)->asGeode()->getDrawable(0)->asGeometry()->getColorArray());
    for (const osg::Vec4f& c : *flatColours)
        EXPECT_EQ(c, osg::Vec4f(0, 1, 0, 1));
    EXPECT_EQ(formatLegendValue(-0.005), "-0.01");
    // Within half a hundredth of zero: zero, without a sign.
    EXPECT_EQ(formatLegendValue(-0.004), "0.00");
    EXPECT_EQ(formatLegendValue(-1e-12), "0.00");
    EXPECT_EQ(formatLegendValue(0.004), "0.00");
}

} // namespace virrel_safety_map_builders_test
