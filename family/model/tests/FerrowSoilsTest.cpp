// Soils, layers, the stratigraphy's hooks and links, and the soil-side records.

#include "FerrowFixtures.h"
#include "FerrowTestSupport.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/mGeometricObjectsManager.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mPileRowsGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/model/mWallGroup.h"

#include <limits>
#include <set>

using namespace ferrow_test;

// The tests below create these two classes with new and also write and read records of them, so
// both are registered here, once, at file scope and outside the unnamed namespace.
KORRIN_REGISTER(tTestWall)
KORRIN_REGISTER(tRecordingStratigraphy)

namespace {

// Counts the steps an object announces.
struct FinalizeCounter : sigslot::has_slots<sigslot::multi_threaded_local> {
    // Kept in arrival order, so a test can compare the whole vector and check the number of
    // announcements and their text together.
    std::vector<std::string> steps;
    void onFinalize(iGeometricGroup*, const std::string& step) { steps.push_back(step); }
};

// Both slots add to one count, so a single comparison with zero covers the property signal and the
// geometry signal. The arguments are ignored.
struct SignalCounter : sigslot::has_slots<sigslot::multi_threaded_local> {
    int count = 0;
    void onProperty(Kestrum*, const char*) { ++count; }
    void onGeometry(iGeometricGroup*) { ++count; }
};

} // namespace

// ---- soils and layer classes ------------------------------------------------------------------

TEST(Soil, NewSoilValuesAreRegistryPropertiesAndRoundTrip) {
    // In each row the second value differs from the first. A field lost on the way through the
    // record would therefore show its fresh value, such as 30 instead of 27.5 for phi.
    const struct {
        const char* name;
        double fresh;
        double other;
    } values[] = {
        {"specweight", 1800, 1750},  {"satspecweight", 2000, 2100}, {"Kperm", 1e-5, 3e-7},
        {"cohesion", 0, 1200},       {"phi", 30, 27.5},             {"phisoilwall", 20, 18},
        {"youngmod", 200, 450},      {"shearmod", 80, 170},         {"poisson", 0.25, 0.3},
        {"adhesionsoilwall", 0, 0.2}, {"ocr", 1, 2.5},              {"edometricmod", 300, 520},
    };
    osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
    for (const auto& v : values) {
        SCOPED_TRACE(v.name);
        // This must stop the test, because the following lines read and write the property by the
        // same name. The soil is created before the first lookup.
        ASSERT_NE(mTerrenoGroup::staticClass()->getProperty(v.name, true), nullptr);
        EXPECT_EQ(soil->getPropertyValue<double>(v.name), v.fresh);
        soil->setPropertyValue<double>(v.name, v.other);
    }
    // phi was set by name in the loop and is read here through its typed getter, so both ways must
    // reach the same stored value.
    EXPECT_EQ(soil->get_phi(), 27.5);
    EXPECT_FALSE(soil->get_dense());
    soil->set_dense(true);
    // The target is a new soil that still holds the fresh values, so a match with the second
    // column can only come from the record.
    osg::ref_ptr<mTerrenoGroup> back = new mTerrenoGroup;
    readRecord(back.get(), recordOf(soil.get()));
    for (const auto& v : values)
        EXPECT_EQ(back->getPropertyValue<double>(v.name), v.other) << v.name;
    EXPECT_TRUE(back->get_dense());
}

TEST(Layers, EveryLayerClassIsListedUnderTheLayerBase) {
    std::set<std::string> classes;
    ASSERT_TRUE(Kestrum::getChildrenClassesList("mStratoBaseGroup", classes, true));
    for (const char* name : {"mStratoBaseGroup", "mStratoTerrenoGroup", "mGroundwaterBaseGroup"})
        EXPECT_TRUE(classes.count(name)) << name;
    // Two classes that are not layers must be absent. Without these checks a list of all
    // registered classes would pass too.
    EXPECT_FALSE(classes.count("mStratigrafiaGroup"));
    EXPECT_FALSE(classes.count("mGeometricVolumeGroup"));
    osg::ref_ptr<mStratoBaseGroup> layer = new mStratoBaseGroup; // registers the properties
    const iProperty* quota = mStratoBaseGroup::staticClass()->getProperty("quota", true);
    ASSERT_NE(quota, nullptr);
    EXPECT_EQ(quota->getType(), "double");
}

TEST(Layers, SetProfileRaisesNoNotification) {
    osg::ref_ptr<mStratoBaseGroup> layer = new mStratoBaseGroup;
    SignalCounter counter;
    layer->sigPropertyChanged.connect(&counter, &SignalCounter::onProperty);
    layer->sigGeometryUpdated.connect(&counter, &SignalCounter::onGeometry);
    // Both signals are connected before this call, so a notification raised inside it would be
    // counted. The size check below shows that the profile was really stored, and that the silence
    // does not come from a call that did nothing.
    layer->setProfile({{0, 0}, {4, -1}});
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(layer->getProfile().size(), 2u);
}

// ---- hooks -------------------------------------------------------------------------------------

TEST(StratigraphyHooks, AQuotaChangeOfAListedLayerCallsTheLayerHookOnceInsideTheSetter) {
    osg::ref_ptr<tRecordingStratigraphy> stratigraphy = new tRecordingStratigraphy;
    osg::ref_ptr<mStratoBaseGroup> top = new mStratoBaseGroup, below = new mStratoBaseGroup,
                                   other = new mStratoBaseGroup;
    stratigraphy->setListaStrati({top.get(), below.get()});

    below->set_quota(3.5);
    ASSERT_EQ(stratigraphy->layerCalls.size(), 1u); // before anything else runs
    EXPECT_EQ(stratigraphy->layerCalls[0].first, below.get());
    EXPECT_EQ(stratigraphy->layerCalls[0].second, "quota");
    // The layer already has its new value when the hook is called: the expected quota is 3.5, not
    // the one held before the setter.
    EXPECT_EQ(stratigraphy->quotaSeen[0], 3.5);

    below->set_quota(3.5); // unchanged: no change, no hook
    other->set_quota(1.0); // not listed
    EXPECT_EQ(stratigraphy->layerCalls.size(), 1u);

    // A new list disconnects the layers that left it.
    stratigraphy->setListaStrati({top.get()});
    // The removed layer changes first. If it were still connected, its call would take index 1 and
    // the total would be 3. With only the remaining layer connected, the total is 2 and index 1
    // belongs to that layer.
    below->set_quota(4.0);
    top->set_quota(0.5);
    ASSERT_EQ(stratigraphy->layerCalls.size(), 2u);
    EXPECT_EQ(stratigraphy->layerCalls[1].first, top.get());
}

// The hook count is traced through the whole test: binding gives 1, a geometry update 2, binding
// another wall 3, an update of the old wall still 3, and an update of the new wall 4. Updates with
// true and with false both reach the hook.
TEST(StratigraphyHooks, SettingTheWallAndUpdatingItsGeometryEachRunTheWallHookOnce) {
    osg::ref_ptr<tRecordingStratigraphy> stratigraphy = new tRecordingStratigraphy;
    osg::ref_ptr<tTestWall> wall = new tTestWall, other = new tTestWall;
    stratigraphy->set_wall(wall.get());
    EXPECT_EQ(stratigraphy->wallCalls, 1);
    wall->updateGeometry(true);
    EXPECT_EQ(stratigraphy->wallCalls, 2);

    stratigraphy->set_wall(other.get());
    EXPECT_EQ(stratigraphy->wallCalls, 3);
    wall->updateGeometry(true); // the old wall no longer reaches it
    EXPECT_EQ(stratigraphy->wallCalls, 3);
    other->updateGeometry(false);
    EXPECT_EQ(stratigraphy->wallCalls, 4);
}

TEST(StratigraphyHooks, EachGeometryUpdateAnnouncesTheCallbackStepOnce) {
    osg::ref_ptr<tRecordingStratigraphy> stratigraphy = new tRecordingStratigraphy;
    FinalizeCounter counter;
    stratigraphy->sigFinalize.connect(&counter, &FinalizeCounter::onFinalize);
    stratigraphy->updateGeometry(false);
    // Comparing the whole vector fails on a missing step, a repeated step or another text. The
    // second update, with the other flag, must then bring the total to exactly 2.
    EXPECT_EQ(counter.steps, std::vector<std::string>{"nullcallbackid"});
    stratigraphy->updateGeometry(true);
    EXPECT_EQ(counter.steps.size(), 2u);
}

TEST(StratigraphyHooks, ACopyStartsWithoutLayersAndItsWritesLeaveTheSourcesLayersAlone) {
    osg::ref_ptr<tRecordingStratigraphy> source = new tRecordingStratigraphy;
    osg::ref_ptr<mStratoBaseGroup> a = new mStratoBaseGroup, b = new mStratoBaseGroup;
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    // The quotas 0 and 2 differ from the 5 and 7 that the copy writes later, so a write reaching
    // the source's layers would be visible.
    a->set_quota(0.0);
    b->set_quota(2.0);
    source->setListaStrati({a.get(), b.get()});
    source->set_wall(wall.get());

    // The clone is narrowed to the recording class because the test needs its call lists. The
    // ref_ptr owns the result, and a failed cast leaves it null, which the next check catches
    // before any use.
    osg::ref_ptr<tRecordingStratigraphy> copy =
        dynamic_cast<tRecordingStratigraphy*>(source->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_TRUE(copy.valid());
    EXPECT_TRUE(copy->getListaStrati().empty());
    EXPECT_TRUE(copy->getListaStratiUids().empty());
    // The wall is treated differently from the layers: the copy points to the same wall object as
    // the source, while its layer list starts empty.
    EXPECT_EQ(copy->get_wall().get(), wall.get());

    // Two quotas are given to a copy with no layers, so there is nothing to assign them to, and no
    // layer hook may run either.
    copy->writeQuotas({5.0, 7.0});
    EXPECT_EQ(a->get_quota(), 0.0);
    EXPECT_EQ(b->get_quota(), 2.0);
    EXPECT_TRUE(copy->layerCalls.empty());
    EXPECT_EQ(source->getListaStrati().size(), 2u);
    // The copy's record lists no layers; the source's still lists both.
    EXPECT_EQ(hex(partOf(recordOf(copy.get()), "mStratigrafiaGroup").payload),
              hex(int32Bytes(0) + int32Bytes(wall->getUniqueId())));
    // The part holds the layer count, the layer ids in list order, and last the wall id. Two
    // layers give 2, a, b, wall; the copy above gives just 0 and the wall.
    EXPECT_EQ(hex(partOf(recordOf(source.get()), "mStratigrafiaGroup").payload),
              hex(int32Bytes(2) + int32Bytes(a->getUniqueId()) + int32Bytes(b->getUniqueId()) +
                  int32Bytes(wall->getUniqueId())));
}

// ---- links -------------------------------------------------------------------------------------

class SoilLinks : public Document {
protected:
    // The local reference keeps a newly created object alive while the layer takes it. The
    // returned plain pointer owns nothing, so it is valid only as long as the layer or another
    // reference holds the object.
    template <class T> T* add(iNodeLayer* layer, T* object) {
        osg::ref_ptr<T> keep = object;
        layer->addObject(object, true);
        return object;
    }
};

// Every object is offered all five ids, including those it does not store, so each must change
// only its own links and ignore the rest.
TEST_F(SoilLinks, UpdateTargetUidRetargetsEveryStoredId) {
    osg::ref_ptr<mStratoTerrenoGroup> layer = new mStratoTerrenoGroup;
    osg::ref_ptr<mGroundwaterBaseGroup> water = new mGroundwaterBaseGroup;
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy = new mStratigrafiaGroup;
    osg::ref_ptr<mWallGroup> wallGroup = new mWallGroup;
    osg::ref_ptr<mTerrenoGroup> soil = new mTerrenoGroup;
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    osg::ref_ptr<mPileRowsGroup> rows = new mPileRowsGroup;
    layer->set_terreno(soil.get());
    water->set_target(stratigraphy.get());
    stratigraphy->setListaStrati({layer.get(), water.get()});
    stratigraphy->set_wall(wall.get());
    wallGroup->set_pilerows(rows.get());

    const std::int32_t soilId = soil->getUniqueId(), layerId = layer->getUniqueId(),
                       stratId = stratigraphy->getUniqueId(), wallId = wall->getUniqueId(),
                       rowsId = rows->getUniqueId();
    // The element type is spelled out because the pointers have different classes, and a bare
    // braced list of them would not deduce a common type.
    for (iNodeGroup* object : std::initializer_list<iNodeGroup*>{layer.get(), water.get(), stratigraphy.get(), wallGroup.get()})
        for (std::int32_t id : {soilId, layerId, stratId, wallId, rowsId})
            object->updateTargetUid(id, id + 1000);
    EXPECT_EQ(layer->getTerrenoUid(), soilId + 1000);
    EXPECT_EQ(water->getTargetUid(), stratId + 1000);
    // The water's id is not among the five that were replaced, so only the first entry moves by
    // 1000. Order and length stay the same.
    EXPECT_EQ(stratigraphy->getListaStratiUids(),
              (std::vector<std::int32_t>{layerId + 1000, water->getUniqueId()}));
    EXPECT_EQ(stratigraphy->getWallUid(), wallId + 1000);
    EXPECT_EQ(wallGroup->getPileRowsUid(), rowsId + 1000);
    // An id that is not the old one stays.
    layer->updateTargetUid(12345678, 1);
    EXPECT_EQ(layer->getTerrenoUid(), soilId + 1000);
}

// The soil sits in the conditions layer and the objects that refer to it in the geometrics layer,
// so resolving has to find an id across layers of the document.
TEST_F(SoilLinks, ResolveLinksFindsObjectsOfTheRightClassOnlyAndAsksForTheCallbackOnce) {
    auto* soil = add(conditions, new mTerrenoGroup);
    auto* wall = add(geometrics, new tTestWall);
    auto* layer = add(geometrics, new mStratoTerrenoGroup);
    auto* wrong = add(geometrics, new mStratoTerrenoGroup);
    auto* missing = add(geometrics, new mStratoTerrenoGroup);
    auto* stratigraphy = add(geometrics, new tRecordingStratigraphy);
    auto* water = add(geometrics, new mGroundwaterBaseGroup);

    // Records as a file holds them: ids only.
    readRecord(layer, withPart(recordOf(layer), "mStratoTerrenoGroup", int32Bytes(soil->getUniqueId())));
    // This id belongs to an existing object of the wrong class, while the next one is meant to
    // match no object. Both must end in a null soil, but for different reasons.
    readRecord(wrong, withPart(recordOf(wrong), "mStratoTerrenoGroup", int32Bytes(wall->getUniqueId())));
    readRecord(missing, withPart(recordOf(missing), "mStratoTerrenoGroup", int32Bytes(987654)));
    // The count 3 covers the layer, the soil and the second layer; the fourth id is the wall. The
    // soil is put in the middle so that dropping it must also close the gap in the resolved list.
    readRecord(stratigraphy,
               withPart(recordOf(stratigraphy), "mStratigrafiaGroup",
                        int32Bytes(3) + int32Bytes(layer->getUniqueId()) + int32Bytes(soil->getUniqueId()) +
                            int32Bytes(wrong->getUniqueId()) + int32Bytes(wall->getUniqueId())));
    readRecord(water, withPart(recordOf(water), "mGroundwaterBaseGroup", int32Bytes(stratigraphy->getUniqueId())));

    // The counters are connected after the records are read, so the steps they hold come from
    // resolving the links alone.
    FinalizeCounter strataSteps, waterSteps;
    stratigraphy->sigFinalize.connect(&strataSteps, &FinalizeCounter::onFinalize);
    water->sigFinalize.connect(&waterSteps, &FinalizeCounter::onFinalize);
    for (iNodeGroup* object : std::initializer_list<iNodeGroup*>{layer, wrong, missing, stratigraphy, water})
        object->resolveLinks();

    EXPECT_EQ(layer->get_terreno().get(), soil);
    EXPECT_EQ(wrong->get_terreno().get(), nullptr); // a wall is no soil
    EXPECT_EQ(missing->get_terreno().get(), nullptr);
    EXPECT_EQ(missing->getTerrenoUid(), 987654); // kept, and written back as read
    ASSERT_EQ(stratigraphy->getListaStrati().size(), 2u); // the soil's id names no layer
    EXPECT_EQ(stratigraphy->getListaStrati()[0].get(), layer);
    // This layer found no soil of its own, but it is still a valid layer, so the stratigraphy
    // keeps it.
    EXPECT_EQ(stratigraphy->getListaStrati()[1].get(), wrong);
    EXPECT_EQ(stratigraphy->get_wall().get(), wall);
    // The total of 1 includes the read: loading the ids ran no wall hook, and resolving ran it
    // once.
    EXPECT_EQ(stratigraphy->wallCalls, 1);
    EXPECT_EQ(water->get_target().get(), stratigraphy);
    EXPECT_EQ(strataSteps.steps, std::vector<std::string>{"nullcallbackid"});
    EXPECT_EQ(waterSteps.steps, std::vector<std::string>{"nullcallbackid"});

    // The resolved layers are hooked.
    layer->set_quota(1.5);
    // A size of 1 also shows that resolving the list did not itself call the layer hook; the only
    // call comes from the quota change above.
    ASSERT_EQ(stratigraphy->layerCalls.size(), 1u);
    EXPECT_EQ(stratigraphy->layerCalls[0].first, layer);
}

TEST_F(SoilLinks, ARetainingStructureLeavingTheLayerRunsTheWallHookOfTheStratigraphiesBoundToIt) {
    auto* wall = add(geometrics, new tTestWall);
    auto* other = add(geometrics, new tTestWall);
    auto* bound = add(geometrics, new tRecordingStratigraphy);
    auto* unbound = add(geometrics, new tRecordingStratigraphy);
    bound->set_wall(wall);
    unbound->set_wall(other);
    // Binding the walls already ran the hooks, so the checks compare with these counts and not
    // with zero.
    const int boundBefore = bound->wallCalls, unboundBefore = unbound->wallCalls;
    {
        // The inner scope ends the manager's life before the second removal, which is what lets
        // the last check show that its connections went with it.
        mGeometricObjectsManager manager;
        ASSERT_TRUE(manager.initLayersConnections());
        // Holds the wall through its removal, since the layer gives it up there and the plain
        // pointer does not own it.
        osg::ref_ptr<tTestWall> keep = wall;
        geometrics->removeObject(wall, true);
        EXPECT_EQ(bound->wallCalls, boundBefore + 1);
        EXPECT_EQ(unbound->wallCalls, unboundBefore);
    }
    // The manager is gone: removing the other wall reaches nobody through it.
    const int after = unbound->wallCalls;
    osg::ref_ptr<tTestWall> keep = other;
    geometrics->removeObject(other, true);
    EXPECT_EQ(unbound->wallCalls, after);
}

// ---- records -----------------------------------------------------------------------------------

TEST(SoilRecords, EachBaseRoundTripsItsOwnPart) {
    osg::ref_ptr<mStratoBaseGroup> layer = newProfiledLayer();
    layer->set_quota(2.25);
    layer->setAngolo(12.5);
    layer->setWidth(3.0);
    const std::string record = recordOf(layer.get());
    // The layout is quota, angle, point count, then x and y of each point. The int32 3 is the
    // number of points (0,0), (5,1), (12,1), not the width of 3.0, which this part does not
    // contain.
    EXPECT_EQ(hex(partOf(record, "mStratoBaseGroup").payload),
              hex(doubleBytes(2.25) + doubleBytes(12.5) + int32Bytes(3) + doubleBytes(0) + doubleBytes(0) +
                  doubleBytes(5) + doubleBytes(1) + doubleBytes(12) + doubleBytes(1)));
    osg::ref_ptr<mStratoBaseGroup> back = new mStratoBaseGroup;
    readRecord(back.get(), record);
    EXPECT_EQ(back->get_quota(), 2.25);
    EXPECT_EQ(back->getAngolo(), 12.5);
    EXPECT_EQ(back->getWidth(), 3.0);
    EXPECT_EQ(back->getProfile(), layer->getProfile());

    osg::ref_ptr<mPileRowsGroup> rows = new mPileRowsGroup;
    rows->set_datifile({{1, 2, 3}, {4, 5.5, -6}});
    osg::ref_ptr<mPileRowsGroup> rowsBack = new mPileRowsGroup;
    readRecord(rowsBack.get(), recordOf(rows.get()));
    EXPECT_EQ(rowsBack->get_datifile(), rows->get_datifile());

    osg::ref_ptr<mWallGroup> wall = new mWallGroup;
    wall->set_walltype(2);
    osg::ref_ptr<mWallGroup> wallBack = new mWallGroup;
    readRecord(wallBack.get(), recordOf(wall.get()));
    EXPECT_EQ(wallBack->get_walltype(), 2);
}

// Each damaged payload replaces one part of an otherwise intact record, so the count is the only
// reason to fail. A point takes two doubles, 16 bytes, so 2^31 - 1 points would need about 34 GB.
// The read must answer with its own error, not with a failed allocation.
TEST(SoilRecords, ACountThatCannotBeInTheRecordFailsTheReadAndKeepsTheObject) {
    osg::ref_ptr<mStratoBaseGroup> layer = newProfiledLayer();
    const std::string record = recordOf(layer.get());
    const struct {
        const char* cls;
        std::string payload;
    } damaged[] = {
        // 2^31 points (the int32 bit pattern 0x80000000), 2^31 - 1 points, a negative count.
        {"mStratoBaseGroup", doubleBytes(1) + doubleBytes(0) + int32Bytes(std::numeric_limits<std::int32_t>::min())},
        {"mStratoBaseGroup", doubleBytes(1) + doubleBytes(0) + int32Bytes(std::numeric_limits<std::int32_t>::max())},
        {"mStratoBaseGroup", doubleBytes(1) + doubleBytes(0) + int32Bytes(-3)},
        // Two points claimed, one present.
        {"mStratoBaseGroup", doubleBytes(1) + doubleBytes(0) + int32Bytes(2) + doubleBytes(0) + doubleBytes(0)},
    };
    for (const auto& d : damaged) {
        osg::ref_ptr<mStratoBaseGroup> target = newProfiledLayer();
        EXPECT_THROW(readRecord(target.get(), withPart(record, d.cls, d.payload)), KestrumReadError);
        EXPECT_EQ(target->getProfile().size(), 3u);
        // The damaged payloads begin with a quota of 1, which can be read before the bad count is
        // met. Finding 0 here proves that no value is stored until the whole part has been read.
        EXPECT_EQ(target->get_quota(), 0.0);
    }
    // The same rule for a list of ids: the payload is a huge count with nothing after it.
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy = new mStratigrafiaGroup;
    EXPECT_THROW(readRecord(stratigraphy.get(), withPart(recordOf(stratigraphy.get()), "mStratigrafiaGroup",
                                                         int32Bytes(std::numeric_limits<std::int32_t>::max()))),
                 KestrumReadError);
    osg::ref_ptr<mPileRowsGroup> rows = new mPileRowsGroup;
    EXPECT_THROW(readRecord(rows.get(), withPart(recordOf(rows.get()), "mPileRowsGroup",
                                                 int32Bytes(std::numeric_limits<std::int32_t>::max()))),
                 KestrumReadError);
}

// ---- retaining structure -----------------------------------------------------------------------

TEST(RetainingStructureLine, TopAndKeyPointsComeFromTheBoundaryAndTheBaseNamesNone) {
    osg::ref_ptr<mRetainingStructureGroup> base = new mRetainingStructureGroup;
    EXPECT_EQ(base->getTopPointIndex(), -1);
    EXPECT_EQ(base->getKeyPointIndex(), -1);
    // A marker value: the base has no key point, so the call must return false and leave the
    // caller's vector untouched.
    osg::Vec3d key(9, 9, 9);
    EXPECT_FALSE(base->getKeyPoint(key));
    EXPECT_EQ(key, osg::Vec3d(9, 9, 9));
    EXPECT_EQ(base->getTopPoint(), osg::Vec3d(0, 0, 0));

    osg::ref_ptr<tTestWall> wall = new tTestWall;
    // The base returns the same origin without having a top point, so this check alone does not
    // tell the two apart. The key point does: it must overwrite the 9, 9, 9 still in the vector
    // with a y of -10.
    EXPECT_EQ(wall->getTopPoint(), osg::Vec3d(0, 0, 0));
    ASSERT_TRUE(wall->getKeyPoint(key));
    EXPECT_EQ(key, osg::Vec3d(0, -10, 0));
    EXPECT_EQ(wall->getWidth(), 5.0);
    EXPECT_EQ(wall->getExcavationLevel(), -4.0);
    EXPECT_TRUE(wall->checkDepth());
    std::vector<mFemElement> elements;
    EXPECT_FALSE(wall->getFemElements(elements));
}
