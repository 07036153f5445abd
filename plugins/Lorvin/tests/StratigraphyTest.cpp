// The uphill stratigraphy: its properties, its records and layer objects, the hooks, its record,
// and the geometry its callback gives the layers, checked against coordinates and areas worked
// out by hand for a small wall.

#include "plugins/Lorvin/mStratigrafiaGroupCallback.h"
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/Lorvin/mStratoPerPuntiGroup.h"
#include "plugins/Lorvin/mStratoRettilineoGroup.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "family/model/mPileRowsGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/model/mWallGroup.h"
#include "family/model/tests/FerrowFixtures.h"
#include "family/model/tests/FerrowTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

// The test wall registers in the namespace of its class.
namespace ferrow_test {
KORRIN_REGISTER(tTestWall)
} // namespace ferrow_test

namespace lorvin_stratigraphy_test {

using namespace ferrow_test;

namespace {

// Counts how often a signal fires and ignores both sender and value. The has_slots base drops its
// connections when the spy is destroyed, so a spy local to a test case may go before the object it
// listens to.
template <class T> struct Spy : public sigslot::has_slots<sigslot::multi_threaded_local> {
    int count = 0;
    void slot(Kestrum*, T) { ++count; }
};

// The profile stays as mLayerData's constructor leaves it, the flat line (0, 0) to (15, 0). A test
// that needs another top line sets profile on the returned record.
mLayerData record(double quota, double angle = 0.0, mTerrenoGroup* soil = nullptr) {
    mLayerData r;
    r.quota = quota;
    r.angle = angle;
    r.terreno = soil;
    return r;
}

// Shoelace area of a ring (x, y); the closing vertex may be repeated.
double area(const std::vector<osg::Vec3d>& ring) {
    // Each edge adds a cross product and the modulo closes the ring. A repeated closing vertex
    // adds an edge between equal points, which is worth 0. For (15, 0), (-3, 0), (-3, -0.5), (15,
    // -0.5), (15, 0) the terms are 0, 1.5, 9, 7.5 and 0, so twice is 18 and the area 9, which is
    // 18 wide times 0.5 high. An empty ring skips the loop and gives 0.
    double twice = 0.0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const osg::Vec3d& a = ring[i];
        const osg::Vec3d& b = ring[(i + 1) % ring.size()];
        twice += a.x() * b.y() - b.x() * a.y();
    }
    return std::abs(twice) / 2.0;
}

// Every ring counts as positive, whichever way it runs, so the sum is the layer's area as long as
// the rings do not overlap and none of them is a hole in another.
double clippedArea(const mStratoBaseGroup* layer) {
    double sum = 0.0;
    for (const auto& ring : layer->getClippedBoundary())
        sum += area(std::vector<osg::Vec3d>(ring->begin(), ring->end()));
    return sum;
}

// A document with the geometrics layer, the stratigraphy's callback bound as the plug-in binds
// it, and the frames run by hand.
class Stratigraphy : public Document {
protected:
    Stratigraphy() {
        // A fixture object is built for each test, but the callback has to be registered once per
        // process. The static initialiser runs the lambda on the first construction and skips it
        // on later ones.
        static const bool bound = [] {
            iGeometricsLayer::registerGeometryCallback("mStratigrafiaMonteGroup", "mStratigrafiaGroupCallback",
                                                       "nullcallbackid");
            return true;
        }();
        (void)bound;
        layer = dynamic_cast<iGeometricsLayer*>(geometrics);
    }

    // Starts the stratigraphy with one default record, so it has a single layer until a test sets
    // its own list. With a null wall the wall property is not touched at all, which is how the
    // tests without a wall are set up.
    mStratigrafiaMonteGroup* addStrat(tTestWall* wall) {
        auto* strat = add<mStratigrafiaMonteGroup>(geometrics, "uphill");
        strat->set_layersdataarray({mLayerData{}});
        if (wall)
            strat->set_wall(mRetainingStructureObserver(wall));
        return strat;
    }

    // Stands in for the viewer's frame loop. The layer objects are made from the records during
    // these rounds, so a test calls this after setting the records and before it asks for a
    // stratum. Three rounds give work that one round starts two more in which to settle.
    void frames() {
        for (int i = 0; i < 3; ++i) {
            layer->beginFrame();
            layer->finalizeAll();
        }
    }

    // at() throws for an index past the list, so a missing layer fails the test instead of being
    // read out of bounds. The pointer returned holds no reference and lasts no longer than the
    // layer object does.
    mStratoBaseGroup* stratum(mStratigrafiaMonteGroup* strat, std::size_t i) {
        return strat->getListaStrati().at(i).get();
    }

    iGeometricsLayer* layer = nullptr;
};

} // namespace

TEST_F(Stratigraphy, PropertiesKeepTheirBounds) {
    struct Case {
        const char* what;
        std::function<void(mStratigrafiaMonteGroup*)> run;
    };
    // Each case runs on a new stratigraphy that belongs to no document, so the starting values are
    // the class defaults, 5.0 for both profondita and lungvalle, and no case sees what another one
    // set.
    const Case cases[] = {
        {"profondita 0.2 leaves 0.5",
         [](mStratigrafiaMonteGroup* s) {
             s->set_profondita(0.2);
             EXPECT_DOUBLE_EQ(s->get_profondita(), 0.5);
         }},
        {"lungvalle -1 leaves 0",
         [](mStratigrafiaMonteGroup* s) {
             s->set_lungvalle(-1.0);
             EXPECT_DOUBLE_EQ(s->get_lungvalle(), 0.0);
         }},
        {"an equal value emits nothing",
         [](mStratigrafiaMonteGroup* s) {
             Spy<double> spy;
             s->lungvalleChanged.connect(&spy, &Spy<double>::slot);
             // 5.0 is the value the object starts with, so this call changes nothing. The 6.0
             // after it proves that the spy really is connected; without it a count of 0 could
             // also mean a failed connection.
             s->set_lungvalle(5.0);
             EXPECT_EQ(spy.count, 0);
             s->set_lungvalle(6.0);
             EXPECT_EQ(spy.count, 1);
         }},
        {"force-set runs the whole sequence for an equal value",
         [](mStratigrafiaMonteGroup* s) {
             // The property is fetched from the class and not from this object, so the flag set on
             // it outlasts the object. It is switched off again straight after the one call that
             // needs it.
             iProperty* p = mStratigrafiaMonteGroup::staticClass()->getProperty("profondita", true);
             ASSERT_NE(p, nullptr);
             p->setForceSet(true);
             Spy<double> changing, changed;
             s->profonditaChanging.connect(&changing, &Spy<double>::slot);
             s->profonditaChanged.connect(&changed, &Spy<double>::slot);
             // 5.0 equals the current value, so without the flag neither signal would be sent.
             // Both spies must count exactly one: the changing signal and the changed signal each
             // belong to the sequence.
             s->set_profondita(5.0);
             p->setForceSet(false);
             EXPECT_EQ(changing.count, 1);
             EXPECT_EQ(changed.count, 1);
         }},
        {"an empty record list becomes one default record",
         [](mStratigrafiaMonteGroup* s) {
             // A record with quota 3.0 goes in first, so that the default record found afterwards
             // must come from the empty list and cannot be what the object started with.
             s->set_layersdataarray({record(3.0)});
             s->set_layersdataarray({});
             ASSERT_EQ(s->get_layersdataarray().size(), 1u);
             const mLayerData& r = s->get_layersdataarray()[0];
             EXPECT_EQ(r.quota, 0.0);
             EXPECT_EQ(r.angle, 0.0);
             EXPECT_FALSE(r.terreno.valid());
             EXPECT_EQ(r.profile, (mPointsArray{{0.0, 0.0}, {15.0, 0.0}}));
             // The list of soil ids runs parallel to the records, and -1 marks a record without a
             // soil.
             EXPECT_EQ(s->getSoilUids(), std::vector<std::int32_t>{-1});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<mStratigrafiaMonteGroup> strat = new mStratigrafiaMonteGroup;
        c.run(strat.get());
    }
}

TEST_F(Stratigraphy, RecordsMakeTheLayerObjects) {
    auto* wall = add<tTestWall>(geometrics, "wall");
    auto* strat = addStrat(wall);
    strat->set_layersdataarray({record(0.0), record(3.0), record(8.0, 10.0)});
    frames();
    ASSERT_EQ(strat->getListaStrati().size(), 3u);
    // The first record becomes a layer described by points and each later one a straight layer
    // with an angle, whatever values the records hold.
    const char* classes[] = {"mStratoPerPuntiGroup", "mStratoRettilineoGroup", "mStratoRettilineoGroup"};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        mStratoBaseGroup* s = stratum(strat, i);
        ASSERT_NE(s, nullptr);
        EXPECT_STREQ(s->getClassName(), classes[i]);
        EXPECT_EQ(s->getParent(0), strat);
        EXPECT_EQ(s->getColor(), mStratigrafiaGroupCallback::paletteColour(int(i)));
        EXPECT_DOUBLE_EQ(s->getWidth(), 5.0);
    }
    EXPECT_FALSE(stratum(strat, 0)->isFlagSet(2));
    EXPECT_TRUE(stratum(strat, 1)->isFlagSet(2));
    EXPECT_DOUBLE_EQ(stratum(strat, 2)->getAngolo(), 10.0);

    // Deleting the middle layer drops its record; the remaining lower layer is rebuilt, colour 1.
    mStratoBaseGroup* top = stratum(strat, 0);
    {
        // An observer pointer does not keep the layer alive and turns null when the layer is
        // destroyed. The check after the removal therefore shows that no counted reference is
        // left, neither in the parent nor in the stratigraphy's own list.
        osg::observer_ptr<mStratoBaseGroup> middle = stratum(strat, 1);
        layer->removeObject(middle.get(), true);
        ASSERT_FALSE(middle.valid());
    }
    // The removal takes away the object; asking for new geometry and running the frames is what
    // brings the list and the records back in step before they are counted.
    strat->updateGeometry(false);
    frames();
    ASSERT_EQ(strat->getListaStrati().size(), 2u);
    ASSERT_EQ(strat->get_layersdataarray().size(), 2u);
    // Compared by address: the layer above the deleted one must be the same object as before, not
    // an equal one built anew.
    EXPECT_EQ(stratum(strat, 0), top);
    // The records were 0, 3 and 8. Dropping the one at index 1 moves 8.0 up to that index; had the
    // last record been dropped instead, 3.0 would stand here.
    EXPECT_DOUBLE_EQ(strat->get_layersdataarray()[1].quota, 8.0);
    EXPECT_DOUBLE_EQ(stratum(strat, 1)->get_quota(), 8.0);
    EXPECT_EQ(stratum(strat, 1)->getColor(), mStratigrafiaGroupCallback::paletteColour(1));
}

TEST_F(Stratigraphy, LayerHookClampsAndTheListIsWrittenAtOnce) {
    auto* strat = addStrat(nullptr);
    // Brings the quotas back to 0, 2 and 6 before each edit, so that each result can be worked out
    // by itself. The frames matter the first time, when the three layer objects do not exist yet.
    auto reset = [&] {
        strat->set_layersdataarray({record(0.0), record(2.0), record(6.0)});
        frames();
        ASSERT_EQ(strat->getListaStrati().size(), 3u);
    };
    // Reads the quotas from the layer objects and from the records, expects both lists to agree
    // and returns the one from the layers. No frames run between an edit and this call, so the
    // agreement must come from the setters themselves.
    auto quotas = [&] {
        std::vector<double> layers, records;
        for (const auto& e : strat->getListaStrati())
            layers.push_back(e->get_quota());
        for (const mLayerData& r : strat->get_layersdataarray())
            records.push_back(r.quota);
        EXPECT_EQ(layers, records);
        return layers;
    };
    reset();
    // Quotas grow downwards. 1.0 would lift the last layer above its neighbour at 2.0, so it stops
    // at 2.0.
    stratum(strat, 2)->set_quota(1.0);
    EXPECT_EQ(quotas(), (std::vector<double>{0.0, 2.0, 2.0}));
    reset();
    // The clamp in the other direction: 10.0 would push the middle layer past the one below it, so
    // it stops at that layer's 6.0.
    stratum(strat, 1)->set_quota(10.0);
    EXPECT_EQ(quotas(), (std::vector<double>{0.0, 6.0, 6.0}));
    reset();
    // 7.0 lies deeper than the last layer's old quota of 6.0. If the layers were written one by
    // one and each clamped against its old neighbours, the middle one would stop at 6.0. The list
    // has to go in as a whole for 7.0 to survive.
    strat->set_layersdataarray({record(0.0), record(7.0), record(8.0)});
    EXPECT_EQ(quotas(), (std::vector<double>{0.0, 7.0, 8.0}));
    // Out of order as a whole: each quota becomes at least the one above it.
    strat->set_layersdataarray({record(0.0), record(9.0), record(4.0)});
    EXPECT_EQ(quotas(), (std::vector<double>{0.0, 9.0, 9.0}));
}

TEST_F(Stratigraphy, FollowsItsWall) {
    auto* wall = add<tTestWall>(geometrics, "wall");
    auto* strat = addStrat(wall);
    osg::Matrixd m = strat->getWorldMatrix();
    EXPECT_TRUE(m.isIdentity());
    // OSG multiplies row vectors from the left, so in this product the rotation acts first and the
    // translation second. In the reverse order the offset (2, 3) would be turned as well.
    wall->setWorldMatrix(osg::Matrixd::rotate(std::numbers::pi / 2, osg::Vec3d(0, 0, 1)) *
                         osg::Matrixd::translate(2.0, 3.0, 0.0));
    strat->updateFromWall();
    m = strat->getWorldMatrix();
    // The top point (0, 0, 0) of the wall lands at (2, 3, 0); the stratigraphy is not rotated.
    EXPECT_NEAR(m.getTrans().x(), 2.0, 1e-12);
    EXPECT_NEAR(m.getTrans().y(), 3.0, 1e-12);
    // A quarter turn about Z taken over from the wall would give 0, 1 and 0 in these three cells.
    // The values 1, 0 and 1 show that only the position was followed.
    EXPECT_NEAR(m(0, 0), 1.0, 1e-12);
    EXPECT_NEAR(m(0, 1), 0.0, 1e-12);
    EXPECT_NEAR(m(1, 1), 1.0, 1e-12);
}

TEST_F(Stratigraphy, RecordIsWrittenAsLaidOutAndReadBack) {
    auto* soil = add<mTerrenoGroup>(materials, "clay");
    // A fixed id makes the bytes of the soil list predictable; it is the 17 near the end of the
    // expected payload.
    soil->setUniqueId(17);
    osg::ref_ptr<mStratigrafiaMonteGroup> strat = new mStratigrafiaMonteGroup;
    mLayerData top = record(0.0, 0.0, soil);
    top.profile = {{0.0, 0.0}, {15.0, 1.5}};
    strat->set_layersdataarray({top, record(3.0, 10.0)});
    strat->set_profondita(6.0);
    // The order is profondita, lungvalle and the number of records; then for each record its
    // quota, angle, number of points and the points as x, y pairs; last come the number of soil
    // ids and the ids. The 5.0 is lungvalle, which the test leaves at its default, and the second
    // record writes the default profile.
    const std::string expected = doubleBytes(6.0) + doubleBytes(5.0) + int32Bytes(2) + doubleBytes(0.0) +
                                 doubleBytes(0.0) + int32Bytes(2) + doubleBytes(0.0) + doubleBytes(0.0) +
                                 doubleBytes(15.0) + doubleBytes(1.5) + doubleBytes(3.0) + doubleBytes(10.0) +
                                 int32Bytes(2) + doubleBytes(0.0) + doubleBytes(0.0) + doubleBytes(15.0) +
                                 doubleBytes(0.0) + int32Bytes(2) + int32Bytes(17) + int32Bytes(-1);
    const std::string recordBytes = recordOf(strat.get());
    const Part part = partOf(recordBytes, "mStratigrafiaMonteGroup");
    ASSERT_TRUE(part.found);
    EXPECT_EQ(part.version, 1);
    // Compared as hex text, so a failure prints bytes that can be read and lined up by field.
    EXPECT_EQ(hex(part.payload), hex(expected));

    // Read back into a document object: no soils until resolveLinks.
    auto* copy = add<mStratigrafiaMonteGroup>(geometrics, "copy");
    readRecord(copy, recordBytes);
    ASSERT_EQ(copy->get_layersdataarray().size(), 2u);
    EXPECT_FALSE(copy->get_layersdataarray()[0].terreno.valid());
    EXPECT_EQ(copy->get_layersdataarray()[0].profile, top.profile);
    EXPECT_DOUBLE_EQ(copy->get_layersdataarray()[1].angle, 10.0);
    EXPECT_DOUBLE_EQ(copy->get_profondita(), 6.0);
    // The ids are there before any link is, which is what resolveLinks needs: it looks each one up
    // in the document. That is why the copy is added to the geometrics layer and not just created.
    EXPECT_EQ(copy->getSoilUids(), (std::vector<std::int32_t>{17, -1}));
    copy->resolveLinks();
    EXPECT_EQ(copy->get_layersdataarray()[0].terreno.get(), soil)
        << copy->getSoilUids()[0] << " " << soil->getUniqueId() << " " << (copy->findObjectByUniqueId(soil->getUniqueId()) != nullptr);
    EXPECT_FALSE(copy->get_layersdataarray()[1].terreno.valid());

    // The id of a deleted soil leaves the link empty.
    auto* again = add<mStratigrafiaMonteGroup>(geometrics, "again");
    materials->removeObject(soil, true);
    // The bytes still name id 17, but the document no longer holds an object with that id, so the
    // lookup comes back empty and must leave the link empty without failing.
    readRecord(again, recordBytes);
    again->resolveLinks();
    EXPECT_FALSE(again->get_layersdataarray()[0].terreno.valid());
}

TEST_F(Stratigraphy, CountsThatCannotFitFailTheRead) {
    osg::ref_ptr<mStratigrafiaMonteGroup> strat = new mStratigrafiaMonteGroup;
    // A valid record supplies everything around the payload. withPart swaps in the payload of this
    // one class, so a failed read can be put down to the counts under test.
    const std::string good = recordOf(strat.get());
    const std::string head = doubleBytes(5.0) + doubleBytes(5.0);
    // The quota and angle of one record. The next field in the layout is its number of points,
    // which the two np cases then append.
    const std::string oneRecord = doubleBytes(0.0) + doubleBytes(0.0);
    const struct {
        const char* what;
        std::string payload;
    } cases[] = {
        {"n = 2^31 - 1", head + int32Bytes(0x7fffffff)},
        {"n negative", head + int32Bytes(-1)},
        {"np = 2^31 - 1", head + int32Bytes(1) + oneRecord + int32Bytes(0x7fffffff)},
        {"np negative", head + int32Bytes(1) + oneRecord + int32Bytes(-5)},
        {"m = 2^31 - 1", head + int32Bytes(0) + int32Bytes(0x7fffffff)},
        {"m negative", head + int32Bytes(0) + int32Bytes(-1)},
        {"the record ends early", head + int32Bytes(1) + doubleBytes(0.0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<mStratigrafiaMonteGroup> target = new mStratigrafiaMonteGroup;
        // The exception type matters. A count of 2^31 - 1 has to be refused as unreadable data;
        // trying to make room for that many entries first could end in an allocation error, which
        // is not a KestrumReadError and would fail this check.
        EXPECT_THROW(readRecord(target.get(), withPart(good, "mStratigrafiaMonteGroup", c.payload)),
                     KestrumReadError);
    }
}

TEST_F(Stratigraphy, RenumberedSoilIdsFollowTheSoil) {
    auto* soil = add<mTerrenoGroup>(materials, "sand");
    auto* strat = add<mStratigrafiaMonteGroup>(geometrics, "uphill");
    strat->set_layersdataarray({record(0.0, 0.0, soil), record(2.0)});
    const std::int32_t old = soil->getUniqueId();
    ASSERT_EQ(strat->getSoilUids(), (std::vector<std::int32_t>{old, -1}));
    // An import renumbers the soil; the stored id follows it and the link resolves to it.
    const std::int32_t renumbered = old + 1000;
    // The stored id is re-targeted while the soil still carries its old one. The two calls belong
    // together: after only one of them the stored id would name no soil, and the lookup below
    // would find nothing.
    strat->updateTargetUid(old, renumbered);
    soil->setUniqueId(renumbered);
    EXPECT_EQ(strat->getSoilUids(), (std::vector<std::int32_t>{renumbered, -1}));
    strat->resolveLinks();
    EXPECT_EQ(strat->get_layersdataarray()[0].terreno.get(), soil);

    // An import copies the object as read, before its links are resolved: the copy keeps the
    // stored ids, which the renumbering then re-targets.
    auto* read = add<mStratigrafiaMonteGroup>(geometrics, "read");
    // resolveLinks is left out on purpose, so the object holds stored ids while its soil links are
    // still empty.
    readRecord(read, recordOf(strat));
    ASSERT_FALSE(read->get_layersdataarray()[0].terreno.valid());
    osg::ref_ptr<mStratigrafiaMonteGroup> copy =
        dynamic_cast<mStratigrafiaMonteGroup*>(read->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_TRUE(copy.valid());
    // A clone that worked out its ids from the empty links would give -1 twice. Finding the
    // renumbered id here shows that the stored ids themselves are copied.
    EXPECT_EQ(copy->getSoilUids(), (std::vector<std::int32_t>{renumbered, -1}));
    copy->updateTargetUid(renumbered, renumbered + 1);
    EXPECT_EQ(copy->getSoilUids(), (std::vector<std::int32_t>{renumbered + 1, -1}));
}

// ---- geometry --------------------------------------------------------------------------

TEST_F(Stratigraphy, WithoutAWallTheModelIsThreeMetresWideAndOneDeep) {
    auto* strat = addStrat(nullptr);
    strat->set_layersdataarray({record(0.0), record(0.5)});
    frames();
    ASSERT_EQ(strat->getListaStrati().size(), 2u);
    // Layer 1 at quota 0.5: its frame origin is (0, -0.5) in the stratigraphy's frame.
    const mGeometricVolumeGroup::Boundary expected0 = {{15, 0, 0},  {-3, 0, 0},     {-3, -0.5, 0},
                                                       {15, -0.5, 0}, {15, 0, 0}};
    // In the stratigraphy's frame this layer runs from -0.5 to -1. Moved to its own origin at -0.5
    // it runs from 0 to -0.5, which is why both expected rings are the same.
    const mGeometricVolumeGroup::Boundary expected1 = {{15, 0, 0}, {-3, 0, 0}, {-3, -0.5, 0}, {15, -0.5, 0},
                                                       {15, 0, 0}};
    const mGeometricVolumeGroup::Boundary& b0 = stratum(strat, 0)->getBoundary();
    const mGeometricVolumeGroup::Boundary& b1 = stratum(strat, 1)->getBoundary();
    ASSERT_EQ(b0.size(), expected0.size());
    ASSERT_EQ(b1.size(), expected1.size());
    for (std::size_t i = 0; i < b0.size(); ++i) {
        EXPECT_NEAR((b0[i] - expected0[i]).length(), 0.0, 1e-12) << i;
        EXPECT_NEAR((b1[i] - expected1[i]).length(), 0.0, 1e-12) << i; // (x, y + 0.5) of -0.5 ... -1
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& clipped = stratum(strat, i)->getClippedBoundary();
        ASSERT_EQ(clipped.size(), 1u);
        // With no wall there is no excavation to cut out, so the clipped result is one ring equal
        // to the boundary point for point, with no tolerance.
        EXPECT_EQ(std::vector<osg::Vec3d>(clipped[0]->begin(), clipped[0]->end()), stratum(strat, i)->getBoundary());
    }
}

TEST_F(Stratigraphy, LayerPolygonsOfTheTestWall) {
    auto* wall = add<tTestWall>(geometrics, "wall");
    auto* strat = addStrat(wall);
    frames();
    ASSERT_EQ(strat->getListaStrati().size(), 1u);
    // L = 10: extent 5 L + 0.0001, bottom 5 L + 10 below the head, right end 15.
    const double e = 50.0001;
    // With L = 10 and profondita at its default of 5, the depth is 5 * 10 + 10 = 60.
    EXPECT_DOUBLE_EQ(mStratigrafiaUtils::computeDepth(strat, wall), 60.0);
    const mGeometricVolumeGroup::Boundary expected = {{15, 0, 0}, {-e, 0, 0}, {-e, -60, 0}, {15, -60, 0}, {15, 0, 0}};
    const auto& b = stratum(strat, 0)->getBoundary();
    ASSERT_EQ(b.size(), expected.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        EXPECT_NEAR((b[i] - expected[i]).length(), 0.0, 1e-9) << i;
    EXPECT_NEAR(area(b), 65.0001 * 60.0, 1e-6);
    // The excavation (0 ... -4, left of the wall) is cut out.
    EXPECT_NEAR(clippedArea(stratum(strat, 0)), 65.0001 * 60.0 - e * 4.0, 1e-4);

    // Quotas 0, 3 and 8, angles 0, 0 and 10 degrees.
    strat->set_layersdataarray({record(0.0), record(3.0), record(8.0, 10.0)});
    frames();
    ASSERT_EQ(strat->getListaStrati().size(), 3u);
    const double t = std::tan(10.0 * std::numbers::pi / 180.0);
    // The top of layer 2 passes through (0, -8) with slope t, about 0.1763, so it lies at about
    // -16.816 at the left end and -5.355 at the right. It stays below the excavation floor at -4
    // along the whole cut, so the excavation takes nothing from layer 2.
    const double left2 = -8.0 - t * e, right2 = -8.0 + 15.0 * t; // layer 2's top at x = -e and 15
    const double w = 15.0 + e;
    // The excavation reaches 4 deep and layer 0 is 3 thick, so everything left of the wall goes
    // and 15 * 3 = 45 remains.
    const double a0 = w * 3.0 - e * 3.0;
    // A trapezoid of width w between -3 and the sloping line, with end heights of about 13.816 and
    // 2.355, gives about 525.573. The last metre of the excavation, from -3 to -4, takes another
    // 50.0001 away.
    const double a1 = w * ((-3.0 - left2) + (-3.0 - right2)) / 2.0 - e * 1.0;
    const double a2 = w * ((left2 + 60.0) + (right2 + 60.0)) / 2.0;
    EXPECT_NEAR(a0, 45.0, 1e-9);
    EXPECT_NEAR(clippedArea(stratum(strat, 0)), a0, 1e-4);
    EXPECT_NEAR(clippedArea(stratum(strat, 1)), a1, 1e-4);
    EXPECT_NEAR(clippedArea(stratum(strat, 2)), a2, 1e-4);
    // Checks the hand-worked numbers against each other: the three layers together must equal the
    // single layer measured above.
    EXPECT_NEAR(a0 + a1 + a2, 65.0001 * 60.0 - e * 4.0, 1e-6);
    // The same differences computed by shapely.
    EXPECT_NEAR(clippedArea(stratum(strat, 1)), 475.5732, 1e-4);
    EXPECT_NEAR(clippedArea(stratum(strat, 2)), 3179.4324, 1e-4);
    // Layer 2's top line in its own frame.
    const auto& p2 = stratum(strat, 2)->getProfile();
    ASSERT_EQ(p2.size(), 2u);
    // The layer's frame has its origin at (0, -8), so the line passes through y = 0 at x = 0 and
    // the quota does not appear in these values.
    EXPECT_NEAR(p2[0].x(), -e, 1e-12);
    EXPECT_NEAR(p2[0].y(), -t * e, 1e-12);
    EXPECT_NEAR(p2[1].y(), 15.0 * t, 1e-12);
}

TEST(StratigraphyGeometry, TopProfileIsProlongedToTheLeftEnd) {
    const double x0 = -50.0001;
    // The first segment is carried on until it meets level 0, and a level piece runs from there to
    // x0. From (0, 1) to (5, 3) the slope is 0.4, so it meets 0 at x = -2.5. From (0, 1) to (5,
    // -1) it meets 0 at x = 2.5, and the starting point drops out. From (0, -1) with slope -0.01
    // it is still at about -0.5 at x0, so there is no level piece. A vertical first segment
    // starting at level 0 keeps its points.
    const struct {
        mPointsArray profile;
        mPointsArray line;
    } cases[] = {
        {{{0, 0}, {5, 2}}, {{x0, 0}, {0, 0}, {5, 2}}},
        {{{0, 1}, {5, 3}}, {{x0, 0}, {-2.5, 0}, {5, 3}}},
        {{{0, 1}, {5, -1}}, {{x0, 0}, {2.5, 0}, {5, -1}}},
        {{{0, -1}, {5, -1.05}}, {{x0, -1 + 0.01 * 50.0001}, {5, -1.05}}},
        {{{0, 0}, {0, 5}, {6, 5}}, {{x0, 0}, {0, 0}, {0, 5}, {6, 5}}},
    };
    for (const auto& c : cases) {
        // The right end passed in is the profile's own last x, so the cases test what happens on
        // the left alone.
        const auto line = mStratigrafiaUtils::topLine(c.profile, 0.0, x0, 0.0, c.profile.back().x());
        ASSERT_EQ(line.size(), c.line.size());
        for (std::size_t i = 0; i < line.size(); ++i) {
            EXPECT_NEAR(line[i].x(), c.line[i].x(), 1e-9) << i;
            EXPECT_NEAR(line[i].y(), c.line[i].y(), 1e-9) << i;
        }
    }
    // The quota lowers every point.
    const auto lowered = mStratigrafiaUtils::topLine({{0, 0}, {5, 2}}, 1.5, x0, 0.0, 5.0);
    // Index 2 is the profile's point (5, 2), after the left end and (0, 0); lowered by 1.5 it lies
    // at 0.5.
    EXPECT_NEAR(lowered[2].y(), 0.5, 1e-12);
}

TEST(StratigraphyGeometry, SegmentIntersection) {
    osg::Vec2d at;
    // Parallel segments have no crossing.
    EXPECT_FALSE(mStratigrafiaUtils::intersectSegments({0, 0}, {1, 0}, {0, 1}, {1, 1}, 1e-8, at));
    // The segments do meet at (0, 0), but the first is 1e-9 long, under the tolerance of 1e-8, and
    // a segment that short counts as a point.
    EXPECT_FALSE(mStratigrafiaUtils::intersectSegments({0, 0}, {1e-9, 0}, {0, -1}, {0, 1}, 1e-8, at));
    EXPECT_FALSE(mStratigrafiaUtils::intersectSegments({0, 0}, {1, 0}, {0.5, -1}, {0.5, -1 + 1e-9}, 1e-8, at));
    // The crossing at t = 1 - 1e-9 along the first segment is found.
    ASSERT_TRUE(mStratigrafiaUtils::intersectSegments({0, 0}, {1, 0}, {1 - 1e-9, -1}, {1 - 1e-9, 1}, 1e-8, at));
    EXPECT_NEAR(at.x(), 1 - 1e-9, 1e-15);
    EXPECT_NEAR(at.y(), 0.0, 1e-15);
    // The two lines cross at x = 1.1, beyond the first segment's end at 1, so the segments
    // themselves do not.
    EXPECT_FALSE(mStratigrafiaUtils::intersectSegments({0, 0}, {1, 0}, {1.1, -1}, {1.1, 1}, 1e-8, at));
}

namespace {
class tBadKeyWall : public tTestWall {
public:
    // Far beyond the wall's points, so a lookup by this index must be checked before it is used.
    int getKeyPointIndex() const override { return 99; }

protected:
    ~tBadKeyWall() override = default;
};
} // namespace

TEST_F(Stratigraphy, AWallWhoseKeyPointNamesNothingCountsAsNoWall) {
    auto* wall = add<tTestWall>(geometrics, "wall");
    osg::ref_ptr<tBadKeyWall> bad = new tBadKeyWall;
    auto* strat = addStrat(bad.get());
    // The depth depends on the wall passed in and not on the one linked: the same stratigraphy
    // gives 0 for this wall and 60 for the good one on the next line.
    EXPECT_EQ(mStratigrafiaUtils::computeDepth(strat, bad.get()), 0.0);
    EXPECT_DOUBLE_EQ(mStratigrafiaUtils::computeDepth(strat, wall), 60.0);
    frames();
    ASSERT_EQ(strat->getListaStrati().size(), 1u);
    const auto& b = stratum(strat, 0)->getBoundary();
    ASSERT_EQ(b.size(), 5u);
    // The sizes are those of a model without a wall, 3 to the left and 1 deep.
    EXPECT_NEAR(b[1].x(), -3.0, 1e-12);
    EXPECT_NEAR(b[2].y(), -1.0, 1e-12);
    EXPECT_DOUBLE_EQ(stratum(strat, 0)->getWidth(), 5.0);
}

namespace {
// The product's wall with the test wall's key point (the toe, index 3).
class tPileWall : public mWallGroup {
public:
    // Index 3 is (0, -10, 0) in the boundary the test sets, which puts the toe 10 below the top.
    int getKeyPointIndex() const override { return 3; }

protected:
    ~tPileWall() override = default;
};
} // namespace

TEST_F(Stratigraphy, PileRowsDeepenTheModel) {
    auto* rows = add<mPileRowsGroup>(materials, "rows");
    rows->set_datifile({{0, 12, 3}, {0, 9, 8}});
    osg::ref_ptr<tPileWall> wall = new tPileWall;
    wall->setBoundary({{0, 0, 0}, {-0.3, 0, 0}, {-0.3, -10, 0}, {0, -10, 0}});
    // The rows are attached before the first check, which shows that they add nothing to the depth
    // until the wall type is set to 2.
    wall->set_pilerows(mPileRowsObserver(rows));
    osg::ref_ptr<mStratigrafiaMonteGroup> strat = new mStratigrafiaMonteGroup;
    strat->set_profondita(0.5);
    // L = 10, toe at y = -10: profondita alone gives 0.5 * 10 + 10 = 15.
    EXPECT_DOUBLE_EQ(mStratigrafiaUtils::computeDepth(strat.get(), wall.get()), 15.0);
    // Wall type 2 with pile rows: extra = max(12 + 3, 9 + 8) = 17, so 17 + 10 + 0.5 * 10 = 32.
    wall->set_walltype(2);
    EXPECT_DOUBLE_EQ(mStratigrafiaUtils::computeDepth(strat.get(), wall.get()), 32.0);
}

} // namespace lorvin_stratigraphy_test
