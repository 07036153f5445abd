// The soil layers, the fill layer and the groundwater: their properties and the reactions to
// them, copies, default colours, records and links.

#include "plugins/Lorvin/mFillLayerGroup.h"
#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "plugins/Lorvin/mStratoPerPuntiGroup.h"
#include "plugins/Lorvin/mStratoRettilineoGroup.h"

#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mWallGroup.h"
#include "family/model/tests/FerrowTestSupport.h"

#include "framework/scene/document/iDBScanner.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace lorvin_layer_objects_test {

using namespace ferrow_test;

namespace {

// Counts the emissions of one signal of (Kestrum*, T) and keeps the last value.
template <class T> struct Spy : public sigslot::has_slots<sigslot::multi_threaded_local> {
    // A spy connected after the setup calls counts only the emissions that follow, which is how
    // the cases below separate preparation from the call under test.
    int count = 0;
    T last{};
    void slot(Kestrum*, T value) {
        ++count;
        last = value;
    }
};

// Keeps the step string of each emission in order, so a test can check both how many geometry
// requests were made and which step each one named.
struct FinalizeSpy : public sigslot::has_slots<sigslot::multi_threaded_local> {
    std::vector<std::string> steps;
    void slot(iGeometricGroup*, const std::string& step) { steps.push_back(step); }
};

// The horizontal two-point line that a new layer starts with, and that a layer falls back to when
// it is given a single point.
const mPointsArray defaultProfile = {{0.0, 0.0}, {10.0, 0.0}};

// The size check is an ASSERT so that a shorter profile leaves this helper before the loop indexes
// past its end; the calling test still goes on. Coordinates are compared with EXPECT_DOUBLE_EQ,
// which tolerates the last-bit rounding of a tangent but fails for NaN, so profiles holding NaN
// need their own check.
void expectProfile(const mStratoBaseGroup::Profile& actual, const mPointsArray& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_DOUBLE_EQ(actual[i].x(), expected[i].x()) << "point " << i;
        EXPECT_DOUBLE_EQ(actual[i].y(), expected[i].y()) << "point " << i;
    }
}

// The flag is set on the descriptor reached through the class, not on one object. Whoever turns it
// on must turn it off again, or the tests that run later in the same process see it too.
void setForceSet(iClass* cls, const char* property, bool on) {
    iProperty* descriptor = cls->getProperty(property, true);
    ASSERT_NE(descriptor, nullptr);
    descriptor->setForceSet(on);
}

} // namespace

// Each case builds its own objects inside a lambda. A failing ASSERT leaves only that lambda, so
// the remaining cases still run, and the trace text tells which case a failure belongs to.
TEST(LayerProperties, SettersReactAsTheLayersRequire) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"a one-point profile becomes the default profile, through two changes",
         [] {
             // Three points go in before the spy is connected, so the count of 2 belongs entirely
             // to the single call with one point. Afterwards the property (get_profile) and the
             // layer's own profile (getProfile) must agree on the default.
             osg::ref_ptr<mStratoPerPuntiGroup> layer = new mStratoPerPuntiGroup;
             layer->set_profile({{1.0, 2.0}, {3.0, 4.0}, {5.0, 6.0}});
             Spy<mPointsArray> spy;
             layer->profileChanged.connect(&spy, &Spy<mPointsArray>::slot);
             layer->set_profile({{4.0, 4.0}});
             EXPECT_EQ(spy.count, 2);
             expectProfile(layer->get_profile(), defaultProfile);
             expectProfile(layer->getProfile(), defaultProfile);
         }},
        {"the same profile again changes nothing, unless the property is force-set",
         [] {
             osg::ref_ptr<mStratoPerPuntiGroup> layer = new mStratoPerPuntiGroup;
             const mPointsArray profile = {{0.0, 0.0}, {5.0, 1.0}, {9.0, 1.5}};
             layer->set_profile(profile);
             Spy<mPointsArray> spy;
             layer->profileChanged.connect(&spy, &Spy<mPointsArray>::slot);
             layer->set_profile(profile);
             EXPECT_EQ(spy.count, 0);
             // The unforced repeat above leaves the count at 0; with the flag on, the same equal
             // value is applied and announced, which brings it to 1. The flag goes off straight
             // after the call, before any expectation, so that the later cases find the class as
             // it was.
             setForceSet(mStratoPerPuntiGroup::staticClass(), "profile", true);
             layer->set_profile(profile);
             setForceSet(mStratoPerPuntiGroup::staticClass(), "profile", false);
             EXPECT_EQ(spy.count, 1);
             expectProfile(layer->getProfile(), profile);
         }},
        {"a profile with a NaN coordinate is always applied",
         [nan] {
             // NaN is not equal to itself, so a comparison of old and new profile can never find
             // them the same. The repeated call that was ignored in the previous case therefore
             // counts here, giving 2 emissions for 2 calls.
             osg::ref_ptr<mStratoPerPuntiGroup> layer = new mStratoPerPuntiGroup;
             const mPointsArray profile = {{0.0, 0.0}, {nan, 1.0}};
             Spy<mPointsArray> spy;
             layer->profileChanged.connect(&spy, &Spy<mPointsArray>::slot);
             layer->set_profile(profile);
             layer->set_profile(profile);
             EXPECT_EQ(spy.count, 2);
             ASSERT_EQ(layer->getProfile().size(), 2u);
             EXPECT_TRUE(std::isnan(layer->getProfile()[1].x()));
         }},
        {"angle 45 gives the top (0, 0), (10, 10)",
         [] {
             osg::ref_ptr<mStratoRettilineoGroup> layer = new mStratoRettilineoGroup;
             // The angle is in degrees and the top always spans x from 0 to 10, so the second
             // point lies at y = 10 * tan(45) = 10. getAngolo must give back the same angle.
             layer->set_angle(45.0);
             expectProfile(layer->getProfile(), {{0.0, 0.0}, {10.0, 10.0}});
             EXPECT_EQ(layer->getAngolo(), 45.0);
         }},
        {"angle -30 gives the top (0, 0), (10, -10 tan 30)",
         [] {
             osg::ref_ptr<mStratoRettilineoGroup> layer = new mStratoRettilineoGroup;
             layer->set_angle(-30.0);
             // tan 30 is about 0.57735, so the far end lies at -5.7735: a negative angle slopes
             // down from the origin.
             expectProfile(layer->getProfile(), {{0.0, 0.0}, {10.0, -5.773502691896257}});
             EXPECT_EQ(layer->getAngolo(), -30.0);
         }},
        {"a groundwater level of -2 ends at 0 and asks for its geometry once",
         [] {
             osg::ref_ptr<mGroundwaterGroup> water = new mGroundwaterGroup;
             // Set before the spy is connected, so that this change is not counted.
             water->set_quota(1.5);
             FinalizeSpy spy;
             water->sigFinalize.connect(&spy, &FinalizeSpy::slot);
             // The level is clamped to 0 inside the call. The single recorded step shows that the
             // correction does not ask for the geometry a second time; the later change to 3.0
             // then adds exactly one more, making 2.
             water->set_quota(-2.0);
             EXPECT_EQ(water->get_quota(), 0.0);
             EXPECT_EQ(spy.steps, std::vector<std::string>{"nullcallbackid"});
             water->set_quota(3.0);
             EXPECT_EQ(spy.steps.size(), 2u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.run();
    }
}

TEST(LayerProperties, NewLayersHaveTheirDefaults) {
    osg::ref_ptr<mStratoPerPuntiGroup> points = new mStratoPerPuntiGroup;
    expectProfile(points->get_profile(), defaultProfile);
    expectProfile(points->getProfile(), defaultProfile);
    osg::ref_ptr<mStratoRettilineoGroup> straight = new mStratoRettilineoGroup;
    EXPECT_EQ(straight->get_angle(), 0.0);
    expectProfile(straight->getProfile(), defaultProfile);
    osg::ref_ptr<mFillLayerGroup> fill = new mFillLayerGroup;
    EXPECT_FALSE(fill->get_stratigraphy().valid());
    // An id of -1 stands for no link; the same value comes back when a link is cleared.
    EXPECT_EQ(fill->getStratigraphyUid(), -1);

    const struct {
        const char* className;
        osg::Vec4f colour;
    } colours[] = {
        {"mStratoPerPuntiGroup", {0.24f, 0.075f, 0.075f, 0.5f}},
        {"mStratoRettilineoGroup", {0.24f, 0.075f, 0.075f, 0.5f}},
        {"mFillLayerGroup", {0.65f, 0.84f, 0.48f, 0.47f}},
        {"mGroundwaterGroup", {0.163f, 0.635f, 0.635f, 0.5f}},
    };
    for (const auto& c : colours) {
        SCOPED_TRACE(c.className);
        // Creating the object by its class name rather than with new also checks that the class
        // can be found under that name.
        osg::ref_ptr<iGeometricGroup> object = Kestrum::create<iGeometricGroup>(c.className);
        ASSERT_TRUE(object.valid());
        EXPECT_EQ(object->getColor(), c.colour);
        // The colour is held in two places, the colour itself and the first entry of the shared
        // array, and both have to start with the default.
        EXPECT_EQ((*object->getSharedColorArray())[0], c.colour);
        // The cast reaches the osg::Object side of the object, whose libraryName and className are
        // the names OpenSceneGraph knows it by.
        auto* node = dynamic_cast<osg::Object*>(object.get());
        EXPECT_STREQ(node->libraryName(), "Lorvin");
        EXPECT_STREQ(node->className(), c.className);
    }
}

TEST(LayerCopies, KeepTheirOwnDataAndTheFillLayerItsLink) {
    osg::ref_ptr<mStratoRettilineoGroup> straight = new mStratoRettilineoGroup;
    straight->set_angle(12.5);
    // clone returns a plain osg::Object pointer. The cast gives null if the copy is of another
    // class, which the validity check below reports.
    osg::ref_ptr<mStratoRettilineoGroup> straightCopy = dynamic_cast<mStratoRettilineoGroup*>(straight->clone(osg::CopyOp::DEEP_COPY_ALL));
    ASSERT_TRUE(straightCopy.valid());
    EXPECT_EQ(straightCopy->get_angle(), 12.5);
    // Both the property and the angle of the profile are checked, since a copy could carry over
    // one and miss the other.
    EXPECT_EQ(straightCopy->getAngolo(), 12.5);
    // The copy's slot is its own: a change of the copy moves only the copy.
    straightCopy->set_angle(45.0);
    expectProfile(straightCopy->getProfile(), {{0.0, 0.0}, {10.0, 10.0}});
    EXPECT_EQ(straight->getAngolo(), 12.5);

    osg::ref_ptr<mStratoPerPuntiGroup> points = new mStratoPerPuntiGroup;
    const mPointsArray profile = {{0.0, 0.0}, {3.0, -1.0}, {8.0, 2.0}};
    points->set_profile(profile);
    osg::ref_ptr<mStratoPerPuntiGroup> pointsCopy = dynamic_cast<mStratoPerPuntiGroup*>(points->clone(osg::CopyOp::DEEP_COPY_ALL));
    ASSERT_TRUE(pointsCopy.valid());
    expectProfile(pointsCopy->get_profile(), profile);
    expectProfile(pointsCopy->getProfile(), profile);
    // One point makes the copy fall back to the default profile, so the reaction has to work on
    // the copy's own data, while the source keeps its three points.
    pointsCopy->set_profile({{1.0, 1.0}});
    expectProfile(pointsCopy->getProfile(), defaultProfile);
    expectProfile(points->getProfile(), profile);

    osg::ref_ptr<mStratigrafiaGroup> stratigraphy = new mStratigrafiaGroup;
    osg::ref_ptr<mFillLayerGroup> fill = new mFillLayerGroup;
    // The local ref_ptr keeps the stratigraphy alive for the rest of the test, so an empty link
    // later on can only mean that the link was dropped.
    fill->set_stratigraphy(mStratigrafiaObserver(stratigraphy.get()));
    ASSERT_EQ(fill->getStratigraphyUid(), stratigraphy->getUniqueId());
    osg::ref_ptr<mFillLayerGroup> fillCopy = dynamic_cast<mFillLayerGroup*>(fill->clone(osg::CopyOp::DEEP_COPY_ALL));
    ASSERT_TRUE(fillCopy.valid());
    // Even with DEEP_COPY_ALL the linked stratigraphy is not duplicated: source and copy refer to
    // the same object.
    EXPECT_EQ(fillCopy->get_stratigraphy().get(), stratigraphy.get());
    EXPECT_EQ(fillCopy->getStratigraphyUid(), stratigraphy->getUniqueId());
    // The copy's slots are its own: unlinking the copy leaves the source linked.
    fillCopy->set_stratigraphy(mStratigrafiaObserver());
    EXPECT_EQ(fillCopy->getStratigraphyUid(), -1);
    EXPECT_EQ(fill->get_stratigraphy().get(), stratigraphy.get());
    EXPECT_EQ(fill->getStratigraphyUid(), stratigraphy->getUniqueId());
}

namespace {

// A fill layer that counts the geometry updates of its stratigraphy.
class tFollowingFill : public mFillLayerGroup {
public:
    // Declared because the constructor below suppresses the implicit default constructor, which
    // the tests need.
    tFollowingFill() = default;
    // A copy of the layer part of `source` (what the layer's clone makes), seeing nothing yet.
    explicit tFollowingFill(const mFillLayerGroup& source) : mFillLayerGroup(source) {}
    // Pointers in order of arrival, kept for comparison only; the vector does not hold the objects
    // alive.
    std::vector<iGeometricGroup*> seen;
    // Replaces the layer's own handler without calling it, so these tests observe the notification
    // and not what a fill layer does with it.
    void slotstratGeometryChanged(iGeometricGroup* stratigraphy) override { seen.push_back(stratigraphy); }
};

} // namespace

// The handler must follow the link. Linking calls it once and every geometry update of the linked
// stratigraphy calls it again, while a stratigraphy that was replaced or unlinked must no longer
// reach it.
TEST(FillLayer, FollowsTheGeometryOfTheLinkedStratigraphyOnly) {
    osg::ref_ptr<mStratigrafiaGroup> first = new mStratigrafiaGroup;
    osg::ref_ptr<mStratigrafiaGroup> second = new mStratigrafiaGroup;
    osg::ref_ptr<tFollowingFill> fill = new tFollowingFill;
    fill->set_stratigraphy(mStratigrafiaObserver(first.get()));
    EXPECT_EQ(fill->seen, std::vector<iGeometricGroup*>{first.get()}); // once when linked
    first->updateGeometry(true);
    EXPECT_EQ(fill->seen.size(), 2u);

    fill->set_stratigraphy(mStratigrafiaObserver(second.get()));
    EXPECT_EQ(fill->getStratigraphyUid(), second->getUniqueId());
    first->updateGeometry(true);
    second->updateGeometry(true);
    // The first two entries come from linking and updating the first stratigraphy. Relinking adds
    // the second one, the update of the first adds nothing, and the update of the second adds the
    // last entry.
    EXPECT_EQ(fill->seen, (std::vector<iGeometricGroup*>{first.get(), first.get(), second.get(), second.get()}));

    fill->set_stratigraphy(mStratigrafiaObserver());
    EXPECT_EQ(fill->getStratigraphyUid(), -1);
    second->updateGeometry(true);
    // Still 4: neither clearing the link nor updating the former target calls the handler.
    EXPECT_EQ(fill->seen.size(), 4u);
}

// Gives the record tests a suite name of their own on top of the shared document fixture.
class FillLayerRecord : public Document {};

TEST_F(FillLayerRecord, StoresTheLinkIdAndIsLinkedAgainAfterResolveLinks) {
    auto* stratigraphy = add<mStratigrafiaGroup>(geometrics, "S");
    // A fixed id makes the stored bytes predictable.
    stratigraphy->setUniqueId(7);
    osg::ref_ptr<mFillLayerGroup> fill = new mFillLayerGroup;
    fill->set_stratigraphy(mStratigrafiaObserver(stratigraphy));
    ASSERT_EQ(fill->getStratigraphyUid(), 7);
    const std::string record = recordOf(fill.get());
    const Part part = partOf(record, "mFillLayerGroup");
    ASSERT_TRUE(part.found);
    EXPECT_EQ(part.version, 1);
    // The id 7 as a 32-bit integer with the lowest byte first: 07 00 00 00. Nothing else belongs
    // to this class's part, so a longer payload would be a change of the file format.
    EXPECT_EQ(hex(part.payload), "07000000");

    // Read back into a document that holds stratigraphy 7: linked after resolveLinks.
    osg::ref_ptr<mFillLayerGroup> read = new mFillLayerGroup;
    readRecord(read.get(), record);
    EXPECT_EQ(read->getStratigraphyUid(), 7);
    // Reading restores only the number. The link itself stays empty until resolveLinks, because
    // the target need not have been read yet at that point.
    EXPECT_FALSE(read->get_stratigraphy().valid());
    // The layer joins the document before resolveLinks, so that the id can be looked up among the
    // objects there.
    geometrics->addObject(read.get(), true);
    read->resolveLinks();
    EXPECT_EQ(read->get_stratigraphy().get(), stratigraphy);

    // Without such an object the layer stays unlinked.
    osg::ref_ptr<mFillLayerGroup> lonely = new mFillLayerGroup;
    // Only this class's payload is replaced, here by the id 9999 that no object of the document
    // was given; the rest of the record stays as written.
    readRecord(lonely.get(), withPart(record, "mFillLayerGroup", int32Bytes(9999)));
    geometrics->addObject(lonely.get(), true);
    lonely->resolveLinks();
    EXPECT_FALSE(lonely->get_stratigraphy().valid());
    // An object of another class under that id does not link either.
    auto* wall = add<mWallGroup>(geometrics, "W");
    osg::ref_ptr<mFillLayerGroup> wrong = new mFillLayerGroup;
    // The id comes from the wall itself, so an object does exist under it and its class is what
    // must prevent the link.
    readRecord(wrong.get(), withPart(record, "mFillLayerGroup", int32Bytes(wall->getUniqueId())));
    geometrics->addObject(wrong.get(), true);
    wrong->resolveLinks();
    EXPECT_FALSE(wrong->get_stratigraphy().valid());
}

TEST_F(FillLayerRecord, FollowsItsStratigraphyWhenIdsAreRenumbered) {
    // The open document already holds a stratigraphy under the id 7; an imported stratigraphy
    // that had 7 in its file is renumbered to 42 before the links are resolved.
    auto* resident = add<mStratigrafiaGroup>(geometrics, "resident");
    resident->setUniqueId(7);
    auto* imported = add<mStratigrafiaGroup>(geometrics, "imported");
    imported->setUniqueId(42);

    osg::ref_ptr<mFillLayerGroup> fill = new mFillLayerGroup;
    // The record of the still unlinked layer is used as a template: its id is replaced by 7 and
    // the result is read back into the same object.
    readRecord(fill.get(), withPart(recordOf(fill.get()), "mFillLayerGroup", int32Bytes(7)));
    ASSERT_EQ(fill->getStratigraphyUid(), 7);
    // This has to come before resolveLinks. With the id still at 7 the lookup would match the
    // resident stratigraphy, which carries that id but is not the one the layer was saved with.
    fill->updateTargetUid(7, 42);
    geometrics->addObject(fill.get(), true);
    fill->resolveLinks();
    EXPECT_EQ(fill->get_stratigraphy().get(), imported);
    EXPECT_EQ(fill->getStratigraphyUid(), 42);
    // Another pair leaves the id alone.
    fill->updateTargetUid(7, 50);
    // The layer now holds 42, which is not the old id of the pair (7, 50), so the pair does not
    // apply.
    EXPECT_EQ(fill->getStratigraphyUid(), 42);
}

TEST_F(FillLayerRecord, AnImportedCopyKeepsTheIdAndLinksToTheRenumberedStratigraphy) {
    // An import copies the layer as read, before its links are resolved, then renumbers.
    auto* imported = add<mStratigrafiaGroup>(geometrics, "imported");
    imported->setUniqueId(42);
    osg::ref_ptr<mFillLayerGroup> read = new mFillLayerGroup;
    readRecord(read.get(), withPart(recordOf(read.get()), "mFillLayerGroup", int32Bytes(7)));
    ASSERT_FALSE(read->get_stratigraphy().valid());
    // The source has an id but no linked object at this moment, so the copy constructor must carry
    // the bare number over; taking it from the empty link would lose it.
    osg::ref_ptr<tFollowingFill> copy = new tFollowingFill(*read);
    EXPECT_EQ(copy->getStratigraphyUid(), 7);
    copy->updateTargetUid(7, 42);
    geometrics->addObject(copy.get(), true);
    copy->resolveLinks();
    EXPECT_EQ(copy->get_stratigraphy().get(), imported);
    EXPECT_EQ(copy->getStratigraphyUid(), 42);

    // A copy of the linked layer follows the stratigraphy's geometry as the source does.
    osg::ref_ptr<tFollowingFill> second = new tFollowingFill(static_cast<const mFillLayerGroup&>(*copy));
    EXPECT_EQ(second->get_stratigraphy().get(), imported);
    // While the layer part is being constructed, virtual calls do not yet reach tFollowingFill, so
    // the list starts empty and records only later updates.
    EXPECT_TRUE(second->seen.empty());
    // Drops whatever was recorded while the link was resolved, so that exactly one entry per layer
    // is expected from the update below.
    copy->seen.clear();
    imported->updateGeometry(true);
    EXPECT_EQ(second->seen, std::vector<iGeometricGroup*>{imported});
    EXPECT_EQ(copy->seen, std::vector<iGeometricGroup*>{imported});
}

// Runs the whole path of saving, scanning the file and adding its objects to the document that
// still holds the originals. Names and stored ids therefore occur twice, and the imported layer
// must end up with its own stratigraphy.
TEST_F(FillLayerRecord, ImportedFromAnotherProjectItIsLinkedToTheImportedStratigraphy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath("other.vsk").toStdString();
    auto* stratigraphy = add<mStratigrafiaGroup>(geometrics, "S");
    auto* fill = add<mFillLayerGroup>(geometrics, "F");
    fill->set_stratigraphy(mStratigrafiaObserver(stratigraphy));
    ASSERT_TRUE(manager->saveAs(file));

    // Both taken from the file into the open document, which holds the originals still.
    osg::ref_ptr<iNodeLayer> collected = new iNodeLayer;
    iDBScanner scanner(new iDBScannerHandler);
    scanner.addFilePath(file);
    scanner.collectObjects(collected.get());
    iNodeList chosen{collected->findObjectByName("S"), collected->findObjectByName("F")};
    // Stops here if the scan missed an object, before a null entry is handed to the import.
    ASSERT_NE(chosen[0], nullptr);
    ASSERT_NE(chosen[1], nullptr);
    scanner.addObjectsToDB(chosen);

    iNodeList fills;
    iClassNameSet fillClass{"mFillLayerGroup"};
    geometrics->getObjectsList(geometrics->getObjects(), fills, &fillClass);
    ASSERT_EQ(fills.size(), 2u);
    // The order of the list is not relied on: whichever entry is not the original layer is the
    // imported one.
    auto* imported = dynamic_cast<mFillLayerGroup*>(fills[0].get() == fill ? fills[1].get() : fills[0].get());
    ASSERT_NE(imported, nullptr);
    ASSERT_NE(imported, fill);
    osg::ref_ptr<mStratigrafiaGroup> linked;
    // lock takes a counted reference and fails if the link is empty or its target is gone, so the
    // checks below work on a live object.
    ASSERT_TRUE(imported->get_stratigraphy().lock(linked)) << "the imported layer lost its link";
    EXPECT_NE(linked.get(), stratigraphy); // the imported stratigraphy, not the one already there
    EXPECT_EQ(linked->get_name(), "S");
    EXPECT_EQ(imported->getStratigraphyUid(), linked->getUniqueId());
    // The import must leave the link of the original layer as it was.
    EXPECT_EQ(fill->get_stratigraphy().get(), stratigraphy);
}

TEST(LayerRecords, ReadingALayerDerivesItsPropertyFromTheBaseData) {
    osg::ref_ptr<mStratoPerPuntiGroup> points = new mStratoPerPuntiGroup;
    const mPointsArray profile = {{0.0, 0.0}, {4.0, 1.0}, {9.0, 1.0}};
    points->set_profile(profile);
    const std::string pointsRecord = recordOf(points.get());
    // The layer writes an empty part of its own; the points are in the mStratoBaseGroup part.
    // Reading therefore has to rebuild the property from the base data, or get_profile would still
    // return the default.
    EXPECT_TRUE(partOf(pointsRecord, "mStratoPerPuntiGroup").payload.empty());
    osg::ref_ptr<mStratoPerPuntiGroup> pointsRead = new mStratoPerPuntiGroup;
    readRecord(pointsRead.get(), pointsRecord);
    expectProfile(pointsRead->get_profile(), profile);

    // A stored profile of one point is made the default profile by the read.
    std::string base = partOf(pointsRecord, "mStratoBaseGroup").payload;
    // Keeps the first 16 bytes of the base payload and replaces what follows by a point count of 1
    // and the single point (2, 3) as two doubles.
    const std::string onePoint =
        base.substr(0, 16) + int32Bytes(1) + doubleBytes(2.0) + doubleBytes(3.0);
    osg::ref_ptr<mStratoPerPuntiGroup> damaged = new mStratoPerPuntiGroup;
    readRecord(damaged.get(), withPart(pointsRecord, "mStratoBaseGroup", onePoint));
    expectProfile(damaged->get_profile(), defaultProfile);
    expectProfile(damaged->getProfile(), defaultProfile);

    osg::ref_ptr<mStratoRettilineoGroup> straight = new mStratoRettilineoGroup;
    straight->set_angle(45.0);
    const std::string straightRecord = recordOf(straight.get());
    EXPECT_TRUE(partOf(straightRecord, "mStratoRettilineoGroup").payload.empty());
    osg::ref_ptr<mStratoRettilineoGroup> straightRead = new mStratoRettilineoGroup;
    readRecord(straightRead.get(), straightRecord);
    // The angle is not in the layer's own part. It is worked out from the profile (0, 0), (10,
    // 10), whose slope of 10 / 10 gives 45 degrees.
    EXPECT_EQ(straightRead->get_angle(), 45.0);
    expectProfile(straightRead->getProfile(), {{0.0, 0.0}, {10.0, 10.0}});
}

// The width is reached in two steps, from the groundwater to its stratigraphy and from there to
// the wall. As long as the second link is missing the width stays at 1.0.
TEST(Groundwater, TakesTheWidthOfTheWallOfItsStratigraphy) {
    osg::ref_ptr<mWallGroup> wall = new mWallGroup;
    wall->setWidth(2.4);
    osg::ref_ptr<mStratigrafiaGroup> stratigraphy = new mStratigrafiaGroup;
    osg::ref_ptr<mGroundwaterGroup> water = new mGroundwaterGroup;
    water->set_target(mStratigrafiaObserver(stratigraphy.get()));
    EXPECT_EQ(water->getWidth(), 1.0); // no wall yet
    stratigraphy->set_wall(mRetainingStructureObserver(wall.get()));
    // The wall was set after the target, so the groundwater is told explicitly to read its target
    // again.
    water->updateFromTarget();
    EXPECT_EQ(water->getWidth(), 2.4);
}

} // namespace lorvin_layer_objects_test
