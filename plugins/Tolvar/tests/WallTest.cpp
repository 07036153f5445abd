// The wall of piles: defaults, the corrections its setters make, its section, its FEM element.

#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include <gtest/gtest.h>

#include <osg/ref_ptr>

TEST(PileWall, NewWallHasTheDefaults) {
    osg::ref_ptr<pPileSheetPilingGroup> wall = new pPileSheetPilingGroup;
    EXPECT_EQ(wall->get_numpiles(), 3);
    EXPECT_DOUBLE_EQ(wall->get_pilesdistance(), 1.0);
    EXPECT_DOUBLE_EQ(wall->get_pileslength(), 5.0);
    EXPECT_DOUBLE_EQ(wall->getWidth(), 3.0);
    EXPECT_DOUBLE_EQ(wall->get_baseTrave(), 0.6);
    EXPECT_DOUBLE_EQ(wall->get_altezzaTrave(), 0.8);
    EXPECT_EQ(wall->get_intervals(), pSpringIntervalDataArray{pSpringInterval(0, 1.0, 1.0)});
    EXPECT_EQ(wall->getColor(), osg::Vec4f(0.505f, 0.505f, 0.505f, 1.0f));
    EXPECT_EQ(wall->getSectionUid(), -1);
    EXPECT_EQ(wall->getParamDisUid(), -1);
    const auto& boundary = wall->getBoundary();
    ASSERT_EQ(boundary.size(), 7u);
    EXPECT_EQ(boundary[1], osg::Vec3d(-0.01, 0, 0));
    EXPECT_EQ(boundary[3], osg::Vec3d(0, -5, 0));
    EXPECT_EQ(boundary[4], osg::Vec3d(0.01, -5, 0));
    EXPECT_EQ(wall->getTopPoint(), osg::Vec3d(0, 0, 0));
}
