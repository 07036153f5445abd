// The downhill stratigraphy: its values mirrored to and from its layer, its record, the soil id
// after a renumbering, and the layer's geometry: without a wall, on a wall whose origin is at its
// foot, on the test wall (head at level 0), and when the wall's outline cannot be used.

#include "plugins/Lorvin/mStratigrafiaValleGroup.h"
#include "plugins/Lorvin/mStratoRettilineoGroup.h"
#include "plugins/Lorvin/tests/LorvinDocument.h"

#include "family/model/mTerrenoGroup.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QtGlobal>

#include <cmath>
#include <limits>
#include <numbers>

namespace lorvin_downhill_stratigraphy_test {

using namespace lorvin_test;
using namespace ferrow_test;

namespace {

class Downhill : public LorvinDocument {
protected:
    mStratigrafiaValleGroup* addDownhill(mRetainingStructureGroup* wall, double quota, double angolo) {
        auto* strat = add<mStratigrafiaValleGroup>(geometrics, "downhill");
        if (wall)
            strat->set_wall(mRetainingStructureObserver(wall));
        strat->set_quota(quota);
        strat->set_angolo(angolo);
        strat->finalize("nullcallbackid");
        frames();
        return strat;
    }

    static mStratoBaseGroup* layerOf(mStratigrafiaValleGroup* strat) {
        EXPECT_EQ(strat->getListaStrati().size(), 1u);
        return strat->getListaStrati().empty() ? nullptr : strat->getListaStrati()[0].get();
    }
};

// A wall 0.6 wide and 10 high whose origin is at the middle of its foot.
tTestWall* footWall(tTestWall* wall) {
    wall->setBoundary({{0, 0, 0}, {-0.3, 0, 0}, {-0.3, 10, 0}, {0.3, 10, 0}, {0.3, 0, 0}, {0, 0, 0}});
    return wall;
}

QStringList& messages() {
    static QStringList list;
    return list;
}

void collect(QtMsgType, const QMessageLogContext&, const QString& text) {
    messages() << text;
}

} // namespace

TEST_F(Downhill, WithoutWallOrUphillTheLayerRunsThreeMetresLeftAndIsItsOwnClip) {
    const double t = std::tan(20.0 * std::numbers::pi / 180.0);
    auto* strat = addDownhill(nullptr, 1.5, 20.0);
    mStratoBaseGroup* strato = layerOf(strat);
    ASSERT_NE(strato, nullptr);
    EXPECT_STREQ(strato->getClassName(), "mStratoRettilineoGroup");
    EXPECT_EQ(strato->getParent(0), strat);
    EXPECT_DOUBLE_EQ(strato->get_quota(), 1.5);
    EXPECT_DOUBLE_EQ(strato->getAngolo(), 20.0);
    // Raised by the quota above the stratigraphy's origin.
    EXPECT_NEAR((osg::Vec3d() * strato->getWorldMatrix() - osg::Vec3d(0, 1.5, 0)).length(), 0.0, 1e-7);
    const auto& profile = strato->getProfile();
    ASSERT_EQ(profile.size(), 2u);
    EXPECT_NEAR(profile[0].x(), -3.0, 1e-12);
    EXPECT_NEAR(profile[0].y(), -3.0 * t, 1e-12);
    EXPECT_EQ(profile[1], osg::Vec2d(0.0, 0.0));
    const mGeometricVolumeGroup::Boundary expected = {
        {0, 0, 0}, {-3, -3 * t, 0}, {-3, -1.5, 0}, {0, -1.5, 0}, {0, 0, 0}};
    ASSERT_EQ(strato->getBoundary().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR((strato->getBoundary()[i] - expected[i]).length(), 0.0, 1e-12) << i;
    ASSERT_EQ(strato->getClippedBoundary().size(), 1u);
    EXPECT_EQ(std::vector<osg::Vec3d>(strato->getClippedBoundary()[0]->begin(), strato->getClippedBoundary()[0]->end()),
              strato->getBoundary());

    // The same layer object on the next run.
    strat->set_angolo(0.0);
    frames();
    EXPECT_EQ(layerOf(strat), strato);
    EXPECT_EQ(strato->getProfile()[0], osg::Vec2d(-3.0, 0.0));
}

TEST_F(Downhill, QuotaAndAngleFlowBothWays) {
    auto* soil = add<mTerrenoGroup>(materials, "gravel");
    auto* strat = addDownhill(nullptr, 1.0, 0.0);
    mStratoBaseGroup* strato = layerOf(strat);
    ASSERT_NE(strato, nullptr);

    strat->set_quota(-2.0);
    EXPECT_EQ(strat->get_quota(), 0.0);
    EXPECT_EQ(strato->get_quota(), 0.0);

    // Edits of the layer, as the property editor makes them, through the registry.
    strato->setPropertyValue<double>("quota", 2.5);
    EXPECT_EQ(strat->get_quota(), 2.5);
    strato->setPropertyValue<double>("angle", 12.0);
    EXPECT_EQ(strat->get_angolo(), 12.0);
    strato->setPropertyValue<mTerrenoObserver>("terreno", mTerrenoObserver(soil));
    EXPECT_EQ(strat->get_terreno().get(), soil);
    EXPECT_EQ(strat->getTerrenoUid(), soil->getUniqueId());
    // A negative quota on the layer comes back as 0 on both.
    strato->setPropertyValue<double>("quota", -1.0);
    EXPECT_EQ(strat->get_quota(), 0.0);
    EXPECT_EQ(strato->get_quota(), 0.0);

    // And the other way round.
    strat->set_angolo(-5.0);
    EXPECT_EQ(strato->getAngolo(), -5.0);
    EXPECT_EQ(strato->getPropertyValue<double>("angle"), -5.0);
    strat->set_terreno(mTerrenoObserver());
    EXPECT_FALSE(strato->getPropertyValue<mTerrenoObserver>("terreno").valid());
    EXPECT_EQ(strat->getTerrenoUid(), -1);
}

TEST_F(Downhill, RecordIsQuotaAngleAndSoilId) {
    auto* soil = add<mTerrenoGroup>(materials, "clay");
    soil->setUniqueId(23);
    osg::ref_ptr<mStratigrafiaValleGroup> strat = new mStratigrafiaValleGroup;
    strat->set_quota(1.25);
    strat->set_angolo(-7.5);
    strat->set_terreno(mTerrenoObserver(soil));
    const std::string bytes = recordOf(strat.get());
    const Part part = partOf(bytes, "mStratigrafiaValleGroup");
    ASSERT_TRUE(part.found);
    EXPECT_EQ(part.version, 1);
    EXPECT_EQ(hex(part.payload), hex(doubleBytes(1.25) + doubleBytes(-7.5) + int32Bytes(23)));

    auto* copy = add<mStratigrafiaValleGroup>(geometrics, "copy");
    readRecord(copy, bytes);
    EXPECT_EQ(copy->get_quota(), 1.25);
    EXPECT_EQ(copy->get_angolo(), -7.5);
    EXPECT_EQ(copy->getTerrenoUid(), 23);
    EXPECT_FALSE(copy->get_terreno().valid());
    copy->resolveLinks();
    EXPECT_EQ(copy->get_terreno().get(), soil);

    // A record that ends early fails the read.
    osg::ref_ptr<mStratigrafiaValleGroup> target = new mStratigrafiaValleGroup;
    EXPECT_THROW(readRecord(target.get(), withPart(bytes, "mStratigrafiaValleGroup", doubleBytes(1.0))),
                 KestrumReadError);
}

TEST_F(Downhill, RenumberedSoilIdFollowsTheSoil) {
    auto* soil = add<mTerrenoGroup>(materials, "sand");
    auto* strat = add<mStratigrafiaValleGroup>(geometrics, "downhill");
    strat->set_terreno(mTerrenoObserver(soil));
    const std::int32_t old = soil->getUniqueId();
    strat->updateTargetUid(old + 1, old + 2); // another id: nothing moves
    EXPECT_EQ(strat->getTerrenoUid(), old);
    strat->updateTargetUid(old, old + 500);
    EXPECT_EQ(strat->getTerrenoUid(), old + 500);
    soil->setUniqueId(old + 500);
    strat->set_terreno(mTerrenoObserver());
    strat->updateTargetUid(-7, -8);
    EXPECT_EQ(strat->getTerrenoUid(), -1);
    // A copy made before its links are resolved (an import) keeps the stored id.
    osg::ref_ptr<mStratigrafiaValleGroup> withId = new mStratigrafiaValleGroup;
    readRecord(withId.get(), withPart(recordOf(withId.get()), "mStratigrafiaValleGroup",
                                      doubleBytes(0.0) + doubleBytes(0.0) + int32Bytes(old + 500)));
    ASSERT_FALSE(withId->get_terreno().valid());
    osg::ref_ptr<mStratigrafiaValleGroup> copy =
        dynamic_cast<mStratigrafiaValleGroup*>(withId->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_TRUE(copy.valid());
    EXPECT_EQ(copy->getTerrenoUid(), old + 500);
}

TEST_F(Downhill, OnAWallWithItsOriginAtTheFootTheLayerIsCutLeftOfTheWall) {
    auto* wall = footWall(add<tTestWall>(geometrics, "wall"));
    auto* strat = addDownhill(wall, 2.0, 10.0);
    mStratoBaseGroup* strato = layerOf(strat);
    ASSERT_NE(strato, nullptr);
    EXPECT_DOUBLE_EQ(strato->getWidth(), 5.0);
    // The line runs from the left end (3, no uphill stratigraphy) to the wall's right side.
    const double t = std::tan(10.0 * std::numbers::pi / 180.0);
    EXPECT_NEAR(strato->getProfile()[1].x(), 0.3, 1e-12);
    EXPECT_NEAR(strato->getProfile()[1].y(), 0.3 * t, 1e-12);
    // The layer between level 0 and its top line, less the wall: computed by shapely.
    EXPECT_NEAR(clippedArea(strato), 4.614452250655997, 1e-5);
    for (const auto& piece : strato->getClippedBoundary())
        for (const osg::Vec3d& p : *piece)
            EXPECT_LE(p.x(), -0.3 + 1e-6);
}

TEST_F(Downhill, OnTheTestWallTheLayerLiesAboveTheWallsHeadAndKeepsNoArea) {
    auto* wall = add<tTestWall>(geometrics, "wall");
    addUphill(wall);
    frames();
    auto* strat = addDownhill(wall, 2.0, 0.0);
    mStratoBaseGroup* strato = layerOf(strat);
    ASSERT_NE(strato, nullptr);
    // The uphill extent without the margin: |toe| * lungvalle = 50.
    EXPECT_DOUBLE_EQ(strato->getProfile()[0].x(), -50.0);
    EXPECT_DOUBLE_EQ(strato->getBoundary()[2].y(), -2.0);
    // The clip region is the sliver of the rectangle between levels 0 and 0.
    EXPECT_LT(clippedArea(strato), 1e-3);
}

TEST_F(Downhill, AWallOutlineThatCannotBeUsedKeepsThePreviousClipAndIsLogged) {
    auto* wall = footWall(add<tTestWall>(geometrics, "wall"));
    auto* strat = addDownhill(wall, 2.0, 10.0);
    mStratoBaseGroup* strato = layerOf(strat);
    ASSERT_NE(strato, nullptr);
    const double before = clippedArea(strato);
    ASSERT_GT(before, 4.0);

    messages().clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    wall->setBoundary({{0, 0, 0}, {-0.3, 0, 0}, {-0.3, std::numeric_limits<double>::quiet_NaN(), 0},
                       {0.3, 10, 0}, {0.3, 0, 0}});
    strat->set_quota(1.0);
    frames();
    qInstallMessageHandler(previous);

    EXPECT_DOUBLE_EQ(strato->getBoundary()[2].y(), -1.0); // the run took place
    EXPECT_DOUBLE_EQ(clippedArea(strato), before);
    ASSERT_FALSE(messages().isEmpty());
    for (const QString& message : messages()) {
        EXPECT_TRUE(message.contains("\"downhill\"")) << message.toStdString();
        EXPECT_TRUE(message.contains("keeps its previous clipped boundary")) << message.toStdString();
    }
}

} // namespace lorvin_downhill_stratigraphy_test
