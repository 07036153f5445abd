// The load bases: placement along a target, links, records and the target's geometry.

#include "FerrowFixtures.h"
#include "FerrowTestSupport.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/mCaricoLineareBaseGroup.h"
#include "family/model/mCaricoNastriformeBaseGroup.h"
#include "family/model/mCoppiaBaseGroup.h"
#include "family/model/mLoadConditionGroup.h"

#include <cmath>
#include <limits>
#include <memory>

using namespace ferrow_test;

namespace {

// A linear-base load that records what its base calls.
class tRecordingLoad : public mCaricoLineareBaseGroup {
    KORRIN_CLASS(tRecordingLoad, mCaricoLineareBaseGroup, 1)

public:
    tRecordingLoad() = default;
    tRecordingLoad(const tRecordingLoad& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : mCaricoLineareBaseGroup(source, copyop) {}

    // Records the target first and then passes the call on, so a test can count the notifications
    // while the load still gets the base's own handling.
    void slottargetGeometryChanged(iGeometricGroup* target) override {
        targets.push_back(target);
        mCaricoLineareBaseGroup::slottargetGeometryChanged(target);
    }
    // These are plain pointers that hold no reference. The tests only compare them by address,
    // while the walls themselves are kept alive by an osg::ref_ptr.
    std::vector<iGeometricGroup*> targets;

protected:
    // Protected because the object is reference counted: it is deleted when the last osg::ref_ptr
    // lets go, and it cannot be created on the stack.
    ~tRecordingLoad() override = default;
};

} // namespace

// This stands at global scope, so the unnamed namespace is closed above it and opened again below.
// The class can still be named here because members of an unnamed namespace are visible in the
// rest of the file.
KORRIN_REGISTER(tRecordingLoad)

namespace {

using Axis = mLoadConstraintBaseGroup::mAsseRiferimento;

// Deriving from has_slots ties the connection to this object's lifetime: when the counter is
// destroyed, it disconnects itself from the signal.
struct FinalizeCounter : sigslot::has_slots<sigslot::multi_threaded_local> {
    std::vector<std::string> steps;
    void onFinalize(iGeometricGroup*, const std::string& step) { steps.push_back(step); }
};

} // namespace

// ---- placement ---------------------------------------------------------------------------------

TEST(LoadPlacement, PositionsAreClampedToTheReachablePartOfTheTargetsLine) {
    // NaN compares false with every number, so a plain pair of min and max comparisons could let
    // it through. Its row expects 0.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Rows with checkPoint false test the returned number only. On the layer, x = 3 lies on the
    // segment (0,0) to (5,1), so y = 3/5 = 0.6, and 100 stops at the last profile point (12,1). On
    // the wall, positions along AsseY count downwards from the head, so 4 gives y = -4 and 30
    // stops at the toe, 10. The wall's line is vertical, so along AsseX only 0 can be reached.
    const struct {
        bool wall;
        Axis axis;
        double pos;
        double returned;
        bool checkPoint;
        osg::Vec3d point;
    } rows[] = {
        {false, mLoadConstraintBaseGroup::AsseX, 3, 3, true, {3, 0.6, 0}},
        {false, mLoadConstraintBaseGroup::AsseX, -2, 0, true, {0, 0, 0}},
        {false, mLoadConstraintBaseGroup::AsseX, 100, 12, true, {12, 1, 0}},
        {false, mLoadConstraintBaseGroup::AsseX, nan, 0, false, {}},
        {true, mLoadConstraintBaseGroup::AsseY, 4, 4, true, {0, -4, 0}},
        {true, mLoadConstraintBaseGroup::AsseY, 30, 10, true, {0, -10, 0}},
        {true, mLoadConstraintBaseGroup::AsseX, 5, 0, true, {0, 0, 0}},
        {true, mLoadConstraintBaseGroup::AsseY, -1, 0, false, {}},
    };
    osg::ref_ptr<mStratoBaseGroup> stratum = newProfiledLayer();
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << (r.wall ? "wall" : "stratum") << " axis " << r.axis << " pos " << r.pos);
        osg::ref_ptr<mCaricoLineareBaseGroup> load = new mCaricoLineareBaseGroup;
        // The cast gives the conditional expression a common type: the wall becomes a
        // mGeometricVolumeGroup pointer, to which the layer's pointer then converts.
        load->set_target(r.wall ? static_cast<mGeometricVolumeGroup*>(wall.get()) : stratum.get());
        // One call does two things: it returns the clamped position and moves the load to the
        // matching point.
        const double returned = load->updatePosition(r.axis, r.pos);
        EXPECT_DOUBLE_EQ(returned, r.returned);
        if (r.checkPoint) {
            EXPECT_NEAR(load->getPosition().x(), r.point.x(), 1e-6);
            EXPECT_NEAR(load->getPosition().y(), r.point.y(), 1e-6);
        }
        // Clamping has to be stable: a value that was already clamped comes back exactly the same,
        // for example 100 gives 12 and 12 gives 12 again.
        EXPECT_EQ(load->updatePosition(r.axis, returned), returned);
    }
}

TEST(LoadPlacement, WithoutTargetThePositionIsOnlyMadeNonNegative) {
    osg::ref_ptr<mCaricoLineareBaseGroup> load = new mCaricoLineareBaseGroup;
    // An arbitrary point that no placement would produce here, so any move made by the calls below
    // would show.
    load->setPosition({7, 7, 7});
    // Without a target there is no line to limit the position, so only the lower bound applies: -3
    // becomes 0, and 2.5 stays as it is.
    EXPECT_EQ(load->updatePosition(mLoadConstraintBaseGroup::AsseX, -3), 0.0);
    EXPECT_EQ(load->updatePosition(mLoadConstraintBaseGroup::AsseY, 2.5), 2.5);
    EXPECT_EQ(osg::Vec3d(load->getPosition()), osg::Vec3d(7, 7, 7));
}

TEST(LoadPlacement, TheStripsMaximumIsTheLastXOfTheTargetLayersProfile) {
    osg::ref_ptr<mCaricoNastriformeBaseGroup> strip = new mCaricoNastriformeBaseGroup;
    // No target means no profile, and the maximum is 0.
    EXPECT_EQ(strip->computeMaxPosition(), 0.0);
    osg::ref_ptr<mStratoBaseGroup> stratum = newProfiledLayer();
    strip->set_target(stratum.get());
    EXPECT_EQ(strip->computeMaxPosition(), 12.0);
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    // A wall is a valid target but has no layer profile. The result drops from 12 back to 0, so
    // nothing is left over from the previous target.
    strip->set_target(wall.get());
    EXPECT_EQ(strip->computeMaxPosition(), 0.0);
}

TEST(LoadPlacement, AReferenceAxisPropertyOfItsOwnTypeNameAndTheBaseDefaults) {
    osg::ref_ptr<mCaricoApplicatoGroup> applied = new mCaricoApplicatoGroup; // registers the properties
    const iProperty* axis = mCaricoApplicatoGroup::staticClass()->getProperty("asseriferimento", true);
    ASSERT_NE(axis, nullptr);
    EXPECT_EQ(axis->getType(), "mAsseRiferimento");
    // Checked at compile time: the derived class must use the base's enumeration and not declare a
    // second one of the same name, or axis values could not be passed between the two.
    static_assert(std::is_same_v<mCaricoApplicatoGroup::mAsseRiferimento, mLoadConstraintBaseGroup::mAsseRiferimento>);
    // These numbers are part of the record format, since the axis is stored as a 32-bit integer.
    // Renumbering them would change the meaning of stored loads.
    EXPECT_EQ(int(mLoadConstraintBaseGroup::AsseX), 0);
    EXPECT_EQ(int(mLoadConstraintBaseGroup::AsseY), 1);

    osg::ref_ptr<mCaricoLineareBaseGroup> linear = new mCaricoLineareBaseGroup;
    EXPECT_EQ(linear->getForceVector(), osg::Vec2d(0, 1000));
    EXPECT_EQ(linear->getColor(), osg::Vec4f(0.8f, 0.1f, 0.1f, 1.0f));
    EXPECT_EQ(linear->get_femtarget(), -1);
    osg::ref_ptr<mCoppiaBaseGroup> couple = new mCoppiaBaseGroup;
    EXPECT_EQ(couple->getCoupleValue(), 1000.0);
}

// ---- target geometry ---------------------------------------------------------------------------

TEST(LoadTarget, ALoadOnTheWallIsPlacedAgainWhenTheWallsGeometryIsUpdated) {
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    osg::ref_ptr<tRecordingLoad> load = new tRecordingLoad;
    load->set_asseriferimento(mLoadConstraintBaseGroup::AsseY);
    // 30 lies beyond the wall's toe, but at this point there is no target to clamp it against.
    load->set_pos(30);
    load->set_target(wall.get());
    wall->updateGeometry(true);
    // Exactly one call is recorded, so setting the target did not go through this slot; only the
    // geometry update did.
    ASSERT_EQ(load->targets.size(), 1u);
    EXPECT_EQ(load->targets[0], wall.get());
    // The stored position is clamped as well, from 30 to the wall's length of 10, and not just the
    // point drawn from it.
    EXPECT_EQ(load->get_pos(), 10.0);
    EXPECT_NEAR(load->getPosition().y(), -10.0, 1e-6);

    // A shorter wall: the load follows its toe.
    wall->setBoundary({{0, 0, 0}, {-0.3, 0, 0}, {-0.3, -6, 0}, {0, -6, 0}, {0.3, -6, 0}, {0.3, 0, 0}, {0, 0, 0}});
    // Setting the boundary is enough to notify the load, with no separate updateGeometry call. The
    // stored 10 is clamped again, to the new toe at 6.
    EXPECT_EQ(load->get_pos(), 6.0);
    EXPECT_NEAR(load->getPosition().y(), -6.0, 1e-6);

    // After the target changes, the old one is no longer heard.
    osg::ref_ptr<tTestWall> other = new tTestWall;
    load->set_target(other.get());
    // Counted after the change of target, so whatever that change itself may trigger is not
    // mistaken for a call from the old wall.
    const std::size_t calls = load->targets.size();
    wall->updateGeometry(true);
    EXPECT_EQ(load->targets.size(), calls);
}

TEST(LoadTarget, TheLinearBaseAsksForItsCallbackAfterATargetChangeAndTheCallbackPlacesIt) {
    // Links the load's class name to the callback class under an id. The same id is what
    // sigFinalize reports below as the step.
    iGeometricsLayer::registerGeometryCallback("tRecordingLoad", "mCaricoLineareBaseGroupCallback", "nullcallbackid");
    iLayersManager manager;
    iNodeLayer* geometrics = iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
    auto* layer = dynamic_cast<iGeometricsLayer*>(geometrics);
    ASSERT_NE(layer, nullptr);
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    osg::ref_ptr<tRecordingLoad> load = new tRecordingLoad;
    layer->addObject(wall.get(), true);
    // The load becomes a child of the wall before it is added to the layer, and it is added with
    // false where the wall is added with true.
    wall->addChild(load.get());
    layer->addObject(load.get(), false);
    FinalizeCounter counter;
    // Connected before the properties are set. The list must hold a single entry after set_target,
    // so setting the axis and the position asks for no callback.
    load->sigFinalize.connect(&counter, &FinalizeCounter::onFinalize);
    load->set_asseriferimento(mLoadConstraintBaseGroup::AsseY);
    load->set_pos(4);
    load->set_target(wall.get());
    EXPECT_EQ(counter.steps, std::vector<std::string>{"nullcallbackid"});
    // The request only names the callback; running the layer's pending ones is what places the
    // load, at y = -4 for position 4.
    layer->finalizeAll();
    EXPECT_NEAR(load->getPosition().y(), -4.0, 1e-6);
    load->resolveLinks();
    // Resolving the links asks for the callback a second time. The total of 2 also shows that
    // finalizeAll added no request of its own.
    EXPECT_EQ(counter.steps.size(), 2u);
}

// ---- links -------------------------------------------------------------------------------------

class LoadLinks : public Document {};

TEST_F(LoadLinks, TargetAndConditionIdsAreRetargetedAndResolvedByClass) {
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    osg::ref_ptr<mLoadConditionGroup> condition = new mLoadConditionGroup;
    geometrics->addObject(wall.get(), true);
    conditions->addObject(condition.get(), true);

    osg::ref_ptr<mCaricoLineareBaseGroup> load = new mCaricoLineareBaseGroup;
    load->set_target(wall.get());
    load->set_loadcondition(condition.get());
    const std::int32_t wallId = wall->getUniqueId(), conditionId = condition->getUniqueId();
    // Each call carries one old and one new id and changes only the link that held the old one.
    // Both links are checked after both calls, so a call that touched the wrong link would show.
    load->updateTargetUid(wallId, wallId + 500);
    load->updateTargetUid(conditionId, conditionId + 500);
    EXPECT_EQ(load->getTargetUid(), wallId + 500);
    EXPECT_EQ(load->getLoadConditionUid(), conditionId + 500);

    // Ids that name the right classes, swapped classes, and nothing.
    const struct {
        std::int32_t target, condition;
        bool targetFound, conditionFound;
    } cases[] = {
        {wallId, conditionId, true, true},
        {conditionId, wallId, false, false},
        {424242, 434343, false, false},
    };
    // In the swapped case both ids exist, but each names an object of the wrong class, so both
    // links must stay null just as with unknown ids.
    for (const auto& c : cases) {
        osg::ref_ptr<mCaricoLineareBaseGroup> read = new mCaricoLineareBaseGroup;
        // The record of a fresh load serves as a template: only the two parts that hold the links
        // are replaced, and the rest stays well formed.
        std::string record = recordOf(read.get());
        record = withPart(record, "mLoadConstraintBaseGroup", int32Bytes(c.target) + int32Bytes(-1));
        record = withPart(record, "mCaricoGroup", int32Bytes(c.condition));
        readRecord(read.get(), record);
        // The load joins the layer before its links are resolved, so that the lookup runs with the
        // load in the same document as the wall and the condition.
        geometrics->addObject(read.get(), true);
        read->resolveLinks();
        EXPECT_EQ(read->get_target().get(), c.targetFound ? wall.get() : nullptr);
        EXPECT_EQ(read->get_loadcondition().get(), c.conditionFound ? condition.get() : nullptr);
    }
}

// ---- records -----------------------------------------------------------------------------------

TEST(LoadRecords, EachBaseRoundTripsItsOwnPart) {
    // The force and femtarget differ from their defaults of (0, 1000) and -1, so a value that was
    // not read back would be noticed.
    osg::ref_ptr<mCaricoLineareBaseGroup> linear = new mCaricoLineareBaseGroup;
    linear->setForceVector({-250, 1500});
    linear->set_pos(2.5);
    linear->set_asseriferimento(mLoadConstraintBaseGroup::AsseY);
    linear->set_femtarget(3);
    const std::string record = recordOf(linear.get());
    // Each class writes a part under its own name. This one holds the position as a double, then
    // the axis as a 32-bit integer, 1 for AsseY. The order is fixed by the format.
    EXPECT_EQ(hex(partOf(record, "mCaricoApplicatoGroup").payload), hex(doubleBytes(2.5) + int32Bytes(1)));
    EXPECT_EQ(hex(partOf(record, "mCaricoLineareBaseGroup").payload), hex(doubleBytes(-250) + doubleBytes(1500)));
    osg::ref_ptr<mCaricoLineareBaseGroup> back = new mCaricoLineareBaseGroup;
    readRecord(back.get(), record);
    EXPECT_EQ(back->getForceVector(), osg::Vec2d(-250, 1500));
    EXPECT_EQ(back->get_pos(), 2.5);
    EXPECT_EQ(back->get_asseriferimento(), mLoadConstraintBaseGroup::AsseY);
    EXPECT_EQ(back->get_femtarget(), 3);

    osg::ref_ptr<mCaricoNastriformeBaseGroup> strip = new mCaricoNastriformeBaseGroup;
    strip->setInitialVector({0, 800});
    strip->setFinalVector({10, 1200});
    strip->setStartPosition(1.5);
    strip->setExtension(4.0);
    osg::ref_ptr<mCaricoNastriformeBaseGroup> stripBack = new mCaricoNastriformeBaseGroup;
    readRecord(stripBack.get(), recordOf(strip.get()));
    EXPECT_EQ(stripBack->getInitialVector(), osg::Vec2d(0, 800));
    EXPECT_EQ(stripBack->getFinalVector(), osg::Vec2d(10, 1200));
    EXPECT_EQ(stripBack->getStartPosition(), 1.5);
    EXPECT_EQ(stripBack->getExtension(), 4.0);

    osg::ref_ptr<mCoppiaBaseGroup> couple = new mCoppiaBaseGroup;
    // A negative couple is kept with its sign; unlike a position, it is not clamped to 0.
    couple->setCoupleValue(-75);
    osg::ref_ptr<mCoppiaBaseGroup> coupleBack = new mCoppiaBaseGroup;
    readRecord(coupleBack.get(), recordOf(couple.get()));
    EXPECT_EQ(coupleBack->getCoupleValue(), -75.0);
}

TEST(LoadCallback, TheLinearBaseCallbackIsCreatedByNameAsAGeometryCallback) {
    std::string parent;
    ASSERT_TRUE(Kestrum::getParentClassName("mCaricoLineareBaseGroupCallback", parent));
    EXPECT_EQ(parent, "iGeometricGroupCallback");
    // The registry hands back a plain Kestrum pointer, which the test owns and deletes. The cast
    // below then checks the real type of the object behind it.
    std::unique_ptr<Kestrum> created(Kestrum::newClass("mCaricoLineareBaseGroupCallback"));
    EXPECT_NE(dynamic_cast<iGeometricGroupCallback*>(created.get()), nullptr);
    EXPECT_EQ(created->getClassVersion(), 1);
}
