// The six load classes over their family bases: defaults, the setter sequence, the strip
// load's clamps (their chains end), the uniform load's cover, records and identity.

#include "plugins/Quendo/mQuendoLoads.h"
#include "family/model/tests/FerrowFixtures.h"
#include "family/model/tests/FerrowTestSupport.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

// The test wall registers in the namespace of its class.
namespace ferrow_test {
KORRIN_REGISTER(tTestWall)
} // namespace ferrow_test

namespace quendo_load_objects_test {

using namespace ferrow_test;

namespace {

// A strip load whose maximum position the test chooses, that counts how deep its changes nest.
class tStripWithMax : public mCaricoNastriformeGroup {
public:
    // The strip listens to its own signals: a Changing signal opens a level and the matching
    // Changed closes it. If a change of "x" sets "b" before its own Changed is emitted, "b" enters
    // at depth 2, which is how a clamp running inside another change becomes visible.
    tStripWithMax() {
        xChanging.connect(this, &tStripWithMax::enter);
        bChanging.connect(this, &tStripWithMax::enter);
        xChanged.connect(this, &tStripWithMax::leave);
        bChanged.connect(this, &tStripWithMax::leave);
    }
    // Stands in for the maximum computed from the target, so a test can move the limit below the
    // start without having to build such a layer.
    double computeMaxPosition() override { return maxPosition; }

    // Depth goes up before the deepest value is taken, so a lone change counts as 1. The limit
    // fails at the twentieth change since the counters were last reset, which marks a chain of
    // clamps that keep setting each other off. ASSERT_LT returns from this slot only, so the slot
    // has to return void.
    void enter(Kestrum*, double) {
        ++depth;
        ++changes;
        deepest = std::max(deepest, depth);
        ASSERT_LT(changes, 20) << "the clamps do not come to rest";
    }
    void leave(Kestrum*, double) { --depth; }

    // 12 is also the far end of the test layer, so until a test lowers it the strip is limited
    // just as an ordinary one on that layer.
    double maxPosition = 12.0;
    int depth = 0, deepest = 0, changes = 0;

protected:
    // Protected because the strip is reference counted: it has to be held by an osg::ref_ptr and
    // can be neither a local object nor deleted directly.
    ~tStripWithMax() override = default;
};

// has_slots cuts its connections when it is destroyed. The counter is declared after the strip it
// listens to, so it goes first and leaves the strip no dangling slot.
struct Counter : sigslot::has_slots<sigslot::multi_threaded_local> {
    int calls = 0;
    void onDouble(Kestrum*, double) { ++calls; }
};

} // namespace

TEST(LoadObjects, DefaultsOfNewLoads) {
    osg::ref_ptr<mCaricoNastriformeGroup> strip = new mCaricoNastriformeGroup;
    EXPECT_EQ(strip->get_qiniziale(), 1000.0);
    EXPECT_EQ(strip->get_qfinale(), 1000.0);
    EXPECT_EQ(strip->get_x(), 0.0);
    EXPECT_EQ(strip->get_b(), 5.0);
    EXPECT_EQ(strip->getExtension(), 5.0);
    EXPECT_EQ(strip->getColor(), osg::Vec4f(1, 1, 1, 0.1f));

    // The point load is compared with a newly made base load rather than with literals, so a
    // change of the base's defaults needs no change here; what is checked is that the leaf adds no
    // default of its own.
    osg::ref_ptr<mCaricoPuntiformeGroup> point = new mCaricoPuntiformeGroup;
    osg::ref_ptr<mCaricoLineareBaseGroup> base = new mCaricoLineareBaseGroup;
    EXPECT_EQ(point->getColor(), base->getColor());
    EXPECT_EQ(point->get_forza(), base->getForceVector());

    osg::ref_ptr<mCaricoUniformeGroup> uniform = new mCaricoUniformeGroup;
    EXPECT_EQ(uniform->get_q(), 1000.0);

    osg::ref_ptr<mCoppiaConcentrataGroup> concentrated = new mCoppiaConcentrataGroup;
    osg::ref_ptr<mCoppiaDistribuitaGroup> distributed = new mCoppiaDistribuitaGroup;
    for (mCoppiaBaseGroup* couple : {static_cast<mCoppiaBaseGroup*>(concentrated.get()),
                                     static_cast<mCoppiaBaseGroup*>(distributed.get())}) {
        EXPECT_EQ(couple->get_asseriferimento(), mLoadConstraintBaseGroup::AsseY);
        EXPECT_EQ(couple->getColor(), osg::Vec4f(1, 1, 1, 0.1f));
    }
    EXPECT_EQ(concentrated->get_coppia(), concentrated->getCoupleValue());
}

// The 7 in the first component is a marker, since the property's setter writes 0 there. While it
// survives, the setter has stored nothing; once it is gone, the setter has run through, even
// though the value 1000 is the same before and after.
TEST(LoadObjects, AnUnchangedValueEmitsNothingUnlessTheForceSetFlagIsOn) {
    osg::ref_ptr<mCaricoNastriformeGroup> strip = new mCaricoNastriformeGroup;
    Counter counter;
    strip->qinizialeChanging.connect(&counter, &Counter::onDouble);
    strip->qinizialeChanged.connect(&counter, &Counter::onDouble);
    strip->setInitialVector(osg::Vec2d(7.0, 1000.0));

    strip->set_qiniziale(1000.0);
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(strip->getInitialVector(), osg::Vec2d(7.0, 1000.0));

    iProperty* property = strip->getClass()->getProperty("qiniziale", true);
    ASSERT_NE(property, nullptr);
    // The property object is reached through the class and not through this strip, so the flag has
    // to be switched off again right after the call, or later sets on other strip loads would be
    // forced too. The forced set gives two calls: one Changing and one Changed.
    property->setForceSet(true);
    strip->set_qiniziale(1000.0);
    property->setForceSet(false);
    EXPECT_EQ(counter.calls, 2);
    EXPECT_EQ(strip->getInitialVector(), osg::Vec2d(0.0, 1000.0));
}

TEST(LoadObjects, StripClampsOnTheStratum) {
    // The test layer runs from 0 to 12. A negative start goes to 0 and leaves the extension alone,
    // a negative extension goes to 0, and an extension past the end is cut to what is left after
    // the start: 100 from 0 becomes 12, and 12 from a start moved to 4 becomes 12 - 4 = 8.
    const struct {
        const char* what;
        double b0; // "b" set first
        double x; // then "x"
        double b; // then "b" (NaN: not set)
        double expectX, expectB;
    } cases[] = {
        {"x -2", 5, -2, std::numeric_limits<double>::quiet_NaN(), 0, 5},
        {"b -1", 5, 0, -1, 0, 0},
        {"b 100", 5, 0, 100, 0, 12},
        {"b 12 then x 4", 12, 4, std::numeric_limits<double>::quiet_NaN(), 4, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<mStratoBaseGroup> stratum = newProfiledLayer();
        osg::ref_ptr<mCaricoNastriformeGroup> strip = new mCaricoNastriformeGroup;
        // The target comes first, because the upper limit of the extension depends on it.
        strip->set_target(stratum.get());
        strip->set_b(c.b0);
        strip->set_x(c.x);
        // NaN is unequal to itself, so this skips the last step for the rows that don't set "b" a
        // second time.
        if (c.b == c.b)
            strip->set_b(c.b);
        EXPECT_EQ(strip->get_x(), c.expectX);
        EXPECT_EQ(strip->getStartPosition(), c.expectX);
        EXPECT_EQ(strip->get_b(), c.expectB);
        EXPECT_EQ(strip->getExtension(), c.expectB);
    }
    // "x" -2 is where updatePosition places a start of 0.
    osg::ref_ptr<mStratoBaseGroup> stratum = newProfiledLayer();
    osg::ref_ptr<mCaricoNastriformeGroup> strip = new mCaricoNastriformeGroup;
    strip->set_target(stratum.get());
    strip->set_x(-2);
    EXPECT_EQ(strip->get_x(), strip->updatePosition(mLoadConstraintBaseGroup::AsseX, 0.0));
}

TEST(LoadObjects, StripClampsComeToRestWhenTheMaximumIsBelowTheStart) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        osg::ref_ptr<mStratoBaseGroup> stratum = newProfiledLayer();
        osg::ref_ptr<tStripWithMax> strip = new tStripWithMax;
        strip->set_target(stratum.get());
        // With the maximum still 12, a start of 6 and the default extension of 5 end at 11, so
        // nothing is clamped yet. Lowering the maximum to -3 then leaves -3 - 6 = -9 of room,
        // which has to come out as an extension of 0 and must not pull the start below 0.
        strip->set_x(6.0);
        strip->maxPosition = -3.0; // below the start, and negative
        // Drops the changes made while setting up, so the limits below apply to the one step under
        // test.
        strip->changes = strip->deepest = 0;
        // The clamps are reached four ways: by the extension, by the start, by a geometry change
        // of the target and by NaN. As NaN never equals itself, comparing old and new values alone
        // could not bring that last chain to rest.
        switch (step) {
        case 0: strip->set_b(4.0); break;
        case 1: strip->set_x(7.0); break;
        case 2: stratum->updateGeometry(true); break;
        case 3: strip->set_b(nan); break;
        }
        EXPECT_GE(strip->get_x(), 0.0);
        EXPECT_EQ(strip->get_b(), 0.0);
        EXPECT_EQ(strip->getExtension(), 0.0);
        EXPECT_LE(strip->deepest, 2) << "at most two nested changes";
        // Back at 0 means that every Changing was followed by its Changed, also where a clamp
        // stepped in.
        EXPECT_EQ(strip->depth, 0);
    }
}

TEST(LoadObjects, AReadUniformLoadCoversItsWholeTargetAfterItsNextGeometryChange) {
    osg::ref_ptr<mCaricoUniformeGroup> written = new mCaricoUniformeGroup;
    written->setStartPosition(3.0);
    written->setExtension(2.0);
    const std::string record = recordOf(written.get());

    osg::ref_ptr<mCaricoUniformeGroup> read = new mCaricoUniformeGroup;
    // Without a target the read load holds just what the record says, 3 and 2. Linking the target
    // and updating its geometry then replaces both with the full cover, from 0 over 12, so stored
    // values of a uniform load last only until then.
    readRecord(read.get(), record);
    EXPECT_EQ(read->getStartPosition(), 3.0);
    EXPECT_EQ(read->getExtension(), 2.0);

    osg::ref_ptr<mStratoBaseGroup> stratum = newProfiledLayer();
    read->set_target(stratum.get());
    stratum->updateGeometry(true);
    EXPECT_EQ(read->getStartPosition(), 0.0);
    EXPECT_EQ(read->getExtension(), 12.0);
}

TEST(LoadObjects, AReadStripLoadKeepsItsExtensionBeforeItsTargetIsLinked) {
    osg::ref_ptr<mCaricoNastriformeGroup> written = new mCaricoNastriformeGroup;
    written->set_qiniziale(300.0);
    written->set_x(2.0);
    written->set_b(7.5);
    osg::ref_ptr<mCaricoNastriformeGroup> read = new mCaricoNastriformeGroup;
    readRecord(read.get(), recordOf(written.get()));
    EXPECT_EQ(read->get_qiniziale(), 300.0);
    EXPECT_EQ(read->get_x(), 2.0);
    EXPECT_EQ(read->get_b(), 7.5);
}

TEST(LoadObjects, WriteAndReadGiveEqualPropertiesAndTheLeavesWriteNothing) {
    osg::ref_ptr<mCaricoLineareGroup> linear = new mCaricoLineareGroup;
    linear->set_forza(osg::Vec2d(12.0, -40.0));
    osg::ref_ptr<mCaricoPuntiformeGroup> point = new mCaricoPuntiformeGroup;
    point->set_forza(osg::Vec2d(-3.0, 9.0));
    osg::ref_ptr<mCaricoNastriformeGroup> strip = new mCaricoNastriformeGroup;
    strip->set_qiniziale(10.0);
    strip->set_qfinale(20.0);
    strip->set_x(1.5);
    strip->set_b(2.5);
    osg::ref_ptr<mCaricoUniformeGroup> uniform = new mCaricoUniformeGroup;
    uniform->set_q(44.0);
    osg::ref_ptr<mCoppiaConcentrataGroup> concentrated = new mCoppiaConcentrataGroup;
    concentrated->set_coppia(-5.0);
    osg::ref_ptr<mCoppiaDistribuitaGroup> distributed = new mCoppiaDistribuitaGroup;
    distributed->set_coppia(8.0);

    // The list holds plain pointers; the ref_ptrs above keep the loads alive while it is in use.
    const std::vector<std::pair<Kestrum*, std::vector<std::string>>> loads = {
        {linear.get(), {"forza"}},
        {point.get(), {"forza"}},
        {strip.get(), {"qiniziale", "qfinale", "x", "b"}},
        {uniform.get(), {"q"}},
        {concentrated.get(), {"coppia"}},
        {distributed.get(), {"coppia"}},
    };
    for (const auto& [load, properties] : loads) {
        SCOPED_TRACE(load->getClassName());
        const std::string record = recordOf(load);
        // The leaf's own part is present with version 1 but empty, so the values compared below
        // can only come back through the parts of its base classes.
        const Part leaf = partOf(record, load->getClassName());
        ASSERT_TRUE(leaf.found);
        EXPECT_EQ(leaf.version, 1);
        EXPECT_TRUE(leaf.payload.empty());

        Kestrum* copy = Kestrum::newClass(load->getClassName());
        ASSERT_NE(copy, nullptr);
        // Takes ownership of the new copy, so it is released at the end of each pass.
        osg::ref_ptr<osg::Object> keep = dynamic_cast<osg::Object*>(copy);
        readRecord(copy, record);
        for (const std::string& name : properties) {
            SCOPED_TRACE(name);
            if (name == "forza")
                EXPECT_EQ(copy->getPropertyValue<osg::Vec2d>(name), load->getPropertyValue<osg::Vec2d>(name));
            else
                EXPECT_EQ(copy->getPropertyValue<double>(name), load->getPropertyValue<double>(name));
        }
        auto* object = dynamic_cast<osg::Object*>(load);
        EXPECT_STREQ(object->libraryName(), "Quendo");
        EXPECT_EQ(load->getClassVersion(), 1);
    }
    // The loop compares properties only; these two show that the values also reached the base
    // class's storage.
    EXPECT_EQ(point->getForceVector(), osg::Vec2d(-3.0, 9.0));
    EXPECT_EQ(distributed->getCoupleValue(), 8.0);
}

} // namespace quendo_load_objects_test
