// The groundwater's geometry: its rectangle from the water table down to the model's bottom,
// without a wall and on the test wall, and cut against the wall like the soil layers.

#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "plugins/Lorvin/mStratigrafiaValleGroup.h"
#include "plugins/Lorvin/tests/LorvinDocument.h"

#include <gtest/gtest.h>

namespace lorvin_groundwater_test {

using namespace lorvin_test;
using ferrow_test::tTestWall;

namespace {

class GroundwaterGeometry : public LorvinDocument {
protected:
    // A groundwater at `level` below the stratigraphy's origin, a child of the stratigraphy as
    // the creation tool adds it, its callback run once the stratigraphy has its layers.
    mGroundwaterGroup* addWater(mStratigrafiaGroup* strat, double level) {
        frames();
        osg::ref_ptr<mGroundwaterGroup> water = new mGroundwaterGroup;
        layer->addChildObject(strat, water.get(), true);
        water->set_target(mStratigrafiaObserver(strat));
        water->set_quota(level);
        water->finalize("nullcallbackid");
        frames();
        return water.get();
    }

    // The boundary in the stratigraphy's frame.
    static std::vector<osg::Vec3d> inStratFrame(mGroundwaterGroup* water, mStratigrafiaGroup* strat) {
        const osg::Matrixd m = water->getWorldMatrix() * strat->getInverseWorldMatrix();
        std::vector<osg::Vec3d> points;
        for (const osg::Vec3d& p : water->getBoundary())
            points.push_back(p * m);
        return points;
    }
};

} // namespace

TEST_F(GroundwaterGeometry, WithoutAWallTheRectangleRunsFromMinusThreeDownToMinusOne) {
    for (const double level : {0.0, 0.4}) {
        SCOPED_TRACE(level);
        auto* strat = addUphill(nullptr);
        mGroundwaterGroup* water = addWater(strat, level);
        const std::vector<osg::Vec3d> expected = {
            {15, -level, 0}, {-3, -level, 0}, {-3, -1, 0}, {15, -1, 0}, {15, -level, 0}};
        const std::vector<osg::Vec3d> got = inStratFrame(water, strat);
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR((got[i] - expected[i]).length(), 0.0, 1e-6) << i;
        EXPECT_EQ(water->getProfile(), (mStratoBaseGroup::Profile{{-3, 0}, {15, 0}}));
        EXPECT_EQ(water->get_position(), osg::Vec3f(0.0f, float(-level), 0.0f));
        // No wall in the document: the clipped boundary is the rectangle.
        ASSERT_EQ(water->getClippedBoundary().size(), 1u);
        EXPECT_NEAR(clippedArea(water), 18.0 * (1.0 - level), 1e-9);
        layer->removeObject(strat, true);
    }
}

TEST_F(GroundwaterGeometry, OnTheTestWallTheWaterIsCutByTheExcavation) {
    auto* wall = add<tTestWall>(geometrics, "wall");
    auto* strat = addUphill(wall);
    mGroundwaterGroup* water = addWater(strat, 2.0);
    // L = 10, lungvalle 5: the extent is 50 (no margin), the bottom 60 below the head.
    const std::vector<osg::Vec3d> got = inStratFrame(water, strat);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_DOUBLE_EQ(got[1].x(), -50.0);
    EXPECT_DOUBLE_EQ(got[2].y(), -60.0);
    EXPECT_DOUBLE_EQ(got[0].y(), -2.0);
    // 65 x 58, less the excavation 50 wide between the levels -2 and -4.
    EXPECT_NEAR(clippedArea(water), 65.0 * 58.0 - 100.0, 1e-4);
}

TEST_F(GroundwaterGeometry, TheRightEndIsTakenInSinglePrecision) {
    mStratigraphy records(1);
    records[0].profile = {{0, 0}, {12.3, 0}};
    auto* strat = addUphill(nullptr, records);
    mGroundwaterGroup* water = addWater(strat, 1.0);
    EXPECT_EQ(water->getProfile().back().x(), 12.300000190734863);
    EXPECT_EQ(water->getBoundary().front().x(), 12.300000190734863);
    EXPECT_EQ(water->getBoundary()[3].x(), 12.300000190734863);
}

TEST_F(GroundwaterGeometry, AnyOtherTargetLeavesTheGeometryAsItIs) {
    auto* downhill = add<mStratigrafiaValleGroup>(geometrics, "downhill");
    auto* uphill = addUphill(nullptr);
    frames();
    const mGeometricVolumeGroup::Boundary marker = {{1, 1, 0}, {2, 1, 0}, {2, 2, 0}};
    struct Case {
        const char* what;
        mStratigrafiaGroup* target;
    };
    for (const Case& c : {Case{"a downhill stratigraphy", downhill}, Case{"no target", nullptr}}) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<mGroundwaterGroup> water = new mGroundwaterGroup;
        layer->addChildObject(uphill, water.get(), true);
        water->set_target(mStratigrafiaObserver(c.target));
        water->set_quota(1.0);
        water->setBoundary(marker);
        water->finalize("nullcallbackid");
        frames();
        EXPECT_EQ(water->getBoundary(), marker);
        EXPECT_TRUE(water->getClippedBoundary().empty());
        EXPECT_TRUE(water->getProfile().empty());
        layer->removeObject(water.get(), true);
    }
}

namespace {
// The test wall with a key-point index that names no vertex of its boundary.
class tNoKeyWall : public tTestWall {
public:
    int getKeyPointIndex() const override { return 42; }

protected:
    ~tNoKeyWall() override = default;
};
} // namespace

TEST_F(GroundwaterGeometry, AWallWithoutAKeyPointCountsAsNoWall) {
    osg::ref_ptr<tNoKeyWall> wall = new tNoKeyWall;
    auto* strat = addUphill(wall.get());
    mGroundwaterGroup* water = addWater(strat, 0.5);
    const std::vector<osg::Vec3d> got = inStratFrame(water, strat);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_NEAR(got[1].x(), -3.0, 1e-12);
    EXPECT_NEAR(got[2].y(), -1.0, 1e-12);
}

TEST_F(GroundwaterGeometry, FollowsItsStratigraphyWhenOnlyTheStratigraphyChanges) {
    auto* strat = addUphill(nullptr);
    mGroundwaterGroup* water = addWater(strat, 2.0);
    ASSERT_EQ(inStratFrame(water, strat).size(), 5u);
    ASSERT_NEAR(inStratFrame(water, strat)[1].x(), -3.0, 1e-12);

    // The stratigraphy is put on the test wall: L = 10, lungvalle 5, so the water runs from -50,
    // down to 60 below the head, cut by the excavation as on a stratigraphy made on the wall.
    auto* wall = add<tTestWall>(geometrics, "wall");
    strat->set_wall(mRetainingStructureObserver(wall));
    frames();
    std::vector<osg::Vec3d> got = inStratFrame(water, strat);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_DOUBLE_EQ(got[1].x(), -50.0);
    EXPECT_DOUBLE_EQ(got[2].y(), -60.0);
    EXPECT_NEAR(clippedArea(water), 65.0 * 58.0 - 100.0, 1e-4);

    // Its top layer now ends at x = 25: the water's right end follows.
    mStratigraphy records = strat->get_layersdataarray();
    records[0].profile = {{0, 0}, {25, 0}};
    strat->set_layersdataarray(records);
    frames();
    got = inStratFrame(water, strat);
    ASSERT_EQ(got.size(), 5u);
    EXPECT_DOUBLE_EQ(got[0].x(), 25.0);
    EXPECT_EQ(water->getProfile().back().x(), 25.0);

    // Once unlinked, a change of the stratigraphy leaves the water alone.
    water->set_target(mStratigrafiaObserver());
    const mGeometricVolumeGroup::Boundary before = water->getBoundary();
    records[0].profile = {{0, 0}, {30, 0}};
    strat->set_layersdataarray(records);
    frames();
    EXPECT_EQ(water->getBoundary(), before);
}

TEST_F(GroundwaterGeometry, WithoutAWallTheWaterReachesTheBottomUnderTheDeepestLayer) {
    // Layer tops at 0, 3 and 8: the model's bottom is 1 below the lowest top, at -9, and the
    // water 2 below the origin runs from -2 down to it: 18 wide, 7 high.
    mStratigraphy records(3);
    records[1].quota = 3.0;
    records[2].quota = 8.0;
    auto* strat = addUphill(nullptr, records);
    mGroundwaterGroup* water = addWater(strat, 2.0);
    const std::vector<osg::Vec3d> expected = {{15, -2, 0}, {-3, -2, 0}, {-3, -9, 0}, {15, -9, 0}, {15, -2, 0}};
    const std::vector<osg::Vec3d> got = inStratFrame(water, strat);
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR((got[i] - expected[i]).length(), 0.0, 1e-9) << i;
    EXPECT_NEAR(clippedArea(water), 18.0 * 7.0, 1e-9);
}

} // namespace lorvin_groundwater_test
