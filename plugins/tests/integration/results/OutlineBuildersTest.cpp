// The outlines behind the diagrams over a small document: a pile wall placed off the origin, a
// stratigraphy of two soil layers, a groundwater and one anchor under the wall.
#include "plugins/Virrel/results/pDiagramBuilders.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pSheetPilingGroup.h"

#include <osg/Geometry>

#include <gtest/gtest.h>

#include <memory>

namespace virrel_outline_builders_test {

using namespace virrel;

namespace {

osg::ref_ptr<osg::Vec3dArray> polygon(std::initializer_list<osg::Vec3d> points) {
    return new osg::Vec3dArray(points.begin(), points.end());
}

osg::Vec3Array* verticesOf(osg::Node* node) {
    auto* geode = node ? node->asGeode() : nullptr;
    auto* geometry = geode && geode->getNumDrawables() ? geode->getDrawable(0)->asGeometry() : nullptr;
    return geometry ? dynamic_cast<osg::Vec3Array*>(geometry->getVertexArray()) : nullptr;
}

class OutlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);

        // Two soil layers and a groundwater, each with one clipped polygon in its own frame.
        soil1 = new mStratoTerrenoGroup;
        soil1->setPosition(osg::Vec3f(1, 2, 0)); // off the wall's frame
        soil1->getClippedBoundary().push_back(polygon({{0, 0, 0}, {2, 0, 0}, {2, -1, 0}, {0, -1, 0}}));
        soil2 = new mStratoTerrenoGroup;
        soil2->getClippedBoundary().push_back(polygon({{5, -1, 0}, {9, -1, 0}, {9, -4, 0}, {5, -4, 0}}));
        soil2->getClippedBoundary().push_back(polygon({{0, 0, 0}, {1, 1, 0}})); // too few vertices
        water = new mGroundwaterBaseGroup;
        water->getClippedBoundary().push_back(polygon({{5, -2, 0}, {9, -2, 0}, {9, -4, 0}}));
        stratigraphy = Kestrum::create<mStratigrafiaGroup>("mStratigrafiaMonteGroup");
        ASSERT_TRUE(stratigraphy.valid());
        layer->addObject(soil1.get(), true);
        layer->addObject(soil2.get(), true);
        layer->addObject(water.get(), true);
        layer->addObject(stratigraphy.get(), true);
        stratigraphy->setListaStrati({mStratoObserver(soil1.get()), mStratoObserver(soil2.get())});
    }
    void addWall() {
        wall = Kestrum::create<pSheetPilingGroup>("pPileSheetPilingGroup");
        ASSERT_TRUE(wall.valid());
        layer->addObject(wall.get(), true);
        wall->setPosition(osg::Vec3f(5, 0, 0));
        wall->setBoundary({{0, 0, 0}, {-0.3, 0, 0}, {-0.3, -10, 0}, {0.3, -10, 0}, {0.3, 0, 0}});
        anchor = new pAnchorGroup;
        anchor->set_dist_wall_top(1.0);
        anchor->set_angleDeg(30.0);
        anchor->set_cableDiam(0.1);
        anchor->set_bulbDiam(0.2);
        anchor->set_freelength(6.0);
        anchor->set_bulblength(4.0);
        layer->addChildObject(wall.get(), anchor.get(), true);
    }

    std::unique_ptr<iLayersManager> manager{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    osg::ref_ptr<mStratoTerrenoGroup> soil1, soil2;
    osg::ref_ptr<mGroundwaterBaseGroup> water;
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy;
    osg::ref_ptr<pSheetPilingGroup> wall;
    osg::ref_ptr<pAnchorGroup> anchor;
};

} // namespace

TEST_F(OutlineTest, WithoutAWallThereIsNoOutlineGroupNotEvenSoils) {
    EXPECT_EQ(buildOutlineGroup(), nullptr);
    EXPECT_EQ(buildOutlineGroup(nullptr), nullptr);
}

TEST_F(OutlineTest, WallFirstThenLayersWaterAndAnchorInTheWallsFrame) {
    addWall();
    osg::ref_ptr<osg::Group> group = buildOutlineGroup();
    ASSERT_TRUE(group.valid());
    // The wall polygon, two soils (the two-vertex piece left out), the water, the anchor.
    ASSERT_EQ(group->getNumChildren(), 5u);

    auto* wallPolygon = group->getChild(0)->asGroup();
    ASSERT_NE(wallPolygon, nullptr);
    ASSERT_EQ(wallPolygon->getNumChildren(), 2u);
    auto* fill = wallPolygon->getChild(0)->asGeode()->getDrawable(0)->asGeometry();
    EXPECT_EQ(fill->getVertexArray()->getNumElements(), 5u);
    EXPECT_EQ(fill->getPrimitiveSet(0)->getMode(), GLenum(GL_POLYGON));
    EXPECT_EQ(fill->getColorArray(), wall->getSharedColorArray());

    // The first soil: its world position (1, 2) minus the wall's (5, 0).
    osg::Vec3Array* first = verticesOf(group->getChild(1));
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->size(), 4u);
    EXPECT_EQ((*first)[0], osg::Vec3f(-4, 2, 0));
    EXPECT_EQ((*first)[2], osg::Vec3f(-2, 1, 0));
    osg::Vec3Array* second = verticesOf(group->getChild(2));
    ASSERT_EQ(second->size(), 4u);
    EXPECT_EQ((*second)[0], osg::Vec3f(0, -1, 0));
    osg::Vec3Array* waterOutline = verticesOf(group->getChild(3));
    ASSERT_EQ(waterOutline->size(), 3u);
    EXPECT_EQ((*waterOutline)[2], osg::Vec3f(4, -4, 0));
    for (unsigned int i = 1; i < 5; ++i) {
        auto* geometry = group->getChild(i)->asGeode()->getDrawable(0)->asGeometry();
        EXPECT_EQ(geometry->getPrimitiveSet(0)->getMode(), GLenum(GL_LINE_LOOP)) << i;
        EXPECT_EQ((*static_cast<osg::Vec4Array*>(geometry->getColorArray()))[0], osg::Vec4f(0, 0, 0, 1));
    }

    // The anchor from its head H = (0, -1): d = 1, α = 30°, h = 0.05, r = 0.1, Lf = 6, Lb = 4;
    // u = (cos −30°, sin −30°) = (0.8660254, −0.5), n = (−u_y, u_x) = (0.5, 0.8660254).
    // P0 = H + h·n; P1 = P0 + Lf·u; P2 = P1 + (r − h)·n; P3 = P2 + Lb·u; P4 = P3 − 2r·n;
    // P5 = P4 − Lb·u; P6 = P5 + (r − h)·n; P7 = P6 − Lf·u = H − h·n.
    const osg::Vec3f expected[8] = {
        {0.025f, -0.9566987f, 0}, {5.2211524f, -3.9566987f, 0}, {5.2461524f, -3.9133975f, 0},
        {8.7102540f, -5.9133975f, 0}, {8.6102540f, -6.0866025f, 0}, {5.1461524f, -4.0866025f, 0},
        {5.1711524f, -4.0433013f, 0}, {-0.025f, -1.0433013f, 0}};
    osg::Vec3Array* anchorOutline = verticesOf(group->getChild(4));
    ASSERT_NE(anchorOutline, nullptr);
    ASSERT_EQ(anchorOutline->size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR((*anchorOutline)[i].x(), expected[i].x(), 1e-5) << i;
        EXPECT_NEAR((*anchorOutline)[i].y(), expected[i].y(), 1e-5) << i;
    }
}

TEST_F(OutlineTest, AWallWithoutBoundaryOrADeadLayerLink) {
    addWall();
    // A soil that is gone from the list is skipped.
    layer->removeObject(soil2.get(), true);
    soil2 = nullptr;
    osg::ref_ptr<osg::Group> group = buildOutlineGroup();
    ASSERT_TRUE(group.valid());
    EXPECT_EQ(group->getNumChildren(), 4u);

    wall->setBoundary({});
    EXPECT_EQ(buildOutlineGroup(), nullptr);
}

} // namespace virrel_outline_builders_test
