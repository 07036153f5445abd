// The family spectra: the site values, the family's own kh and the slots that follow the values,
// and the records of the spectrum bases.

#include "FerrowTestSupport.h"

#include "platform/ferrow/mSpettroBaseGroup.h"
#include "platform/ferrow/mSpettroECBaseGroup.h"
#include "platform/ferrow/mSpettroGroup.h"
#include "platform/ferrow/mSpettroNTC2018Group.h"

using namespace ferrow_test;

namespace {

// A spectrum of the product's kind: it overrides slotAgChanged (calling the base's first) and
// counts how often it runs.
class tCountingSpectrum : public mSpettroNTC2018Group {
public:
    tCountingSpectrum() = default;
    tCountingSpectrum(const tCountingSpectrum& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : mSpettroNTC2018Group(source, copyop) {}

    int agCalls = 0;
    double lastAg = 0.0;

protected:
    ~tCountingSpectrum() override = default;
    void slotAgChanged(Kestrum* sender, double value) override {
        mSpettroNTC2018Group::slotAgChanged(sender, value);
        ++agCalls;
        lastAg = value;
    }
};

// A spectrum with a rule of its own: the base's slot runs, then kh is replaced.
class tOwnRuleSpectrum : public mSpettroNTC2018Group {
protected:
    ~tOwnRuleSpectrum() override = default;
    void slotSsChanged(Kestrum* sender, double value) override {
        mSpettroGroup::slotSsChanged(sender, value);
        set_kh(2.0 * get_Ss());
    }
};

void setSite(mSpettroECBaseGroup* s, double ag, double Ss, double St, double betaM) {
    s->set_ag(ag);
    s->set_Ss(Ss);
    s->set_St(St);
    s->set_betaM(betaM);
}

} // namespace

TEST(Spectra, NewSpectraHoldTheDefaultSiteValues) {
    osg::ref_ptr<mSpettroBaseGroup> base = new mSpettroBaseGroup;
    EXPECT_EQ(base->getK(), osg::Vec2d(0.0, 0.0));

    osg::ref_ptr<mSpettroECBaseGroup> ec = new mSpettroECBaseGroup;
    EXPECT_EQ(ec->get_ag(), 0.1);
    EXPECT_EQ(ec->get_Ss(), 1.0);
    EXPECT_EQ(ec->get_St(), 1.0);
    EXPECT_EQ(ec->get_betaM(), 1.0);
    EXPECT_EQ(ec->getK(), osg::Vec2d(0.0, 0.0)); // this base has no rule for kh

    for (osg::ref_ptr<mSpettroGroup> s : {osg::ref_ptr<mSpettroGroup>(new mSpettroGroup),
                                          osg::ref_ptr<mSpettroGroup>(new mSpettroNTC2018Group)}) {
        SCOPED_TRACE(s->getClassName());
        EXPECT_EQ(s->getK(), osg::Vec2d(0.1, 0.0)); // 1.0 x 0.1 x 1.0 x 1.0
    }

    // The four site values are registry properties of type "double".
    for (const char* name : {"ag", "Ss", "St", "betaM"}) {
        iProperty* property = ec->getClass()->getProperty(name, false);
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->getType(), "double");
    }
    ec->setPropertyValue<double>("betaM", 0.47);
    EXPECT_EQ(ec->get_betaM(), 0.47);
}

// NTC 2018 7.11.6.2.1: kh = betaM x amax / g with amax = Ss x St x ag; betaM = 0.38 for walls
// free to move at the life-safety limit state (Tab. 7.11.II). With ag = 0.25 g, Ss = 1.2, St = 1:
// kh = 0.38 x 1.2 x 1.0 x 0.25 = 0.114.
TEST(Spectra, TheFamilyCoefficientFollowsEverySiteValue) {
    for (osg::ref_ptr<mSpettroGroup> s : {osg::ref_ptr<mSpettroGroup>(new mSpettroGroup),
                                          osg::ref_ptr<mSpettroGroup>(new mSpettroNTC2018Group)}) {
        SCOPED_TRACE(s->getClassName());
        setSite(s.get(), 0.25, 1.2, 1.0, 0.38);
        EXPECT_NEAR(s->getK().x(), 0.114, 1e-12);
        EXPECT_EQ(s->getK().y(), 0.0);

        // Each value alone recomputes it.
        s->set_St(1.2); // topographic category T2
        EXPECT_NEAR(s->getK().x(), 0.1368, 1e-12);
        s->set_betaM(0.47);
        EXPECT_NEAR(s->getK().x(), 0.47 * 0.25 * 1.2 * 1.2, 1e-12);
        s->set_Ss(1.0);
        EXPECT_NEAR(s->getK().x(), 0.47 * 0.25 * 1.2, 1e-12);
        s->set_ag(0.1);
        EXPECT_NEAR(s->getK().x(), 0.47 * 0.1 * 1.2, 1e-12);

        // set_kh stores what it is given, until the next change of a site value.
        s->set_kh(0.5);
        EXPECT_EQ(s->getK().x(), 0.5);
        s->set_ag(0.1);
        EXPECT_EQ(s->getK().x(), 0.5); // an equal value changes nothing
    }
}

TEST(Spectra, AnOverridingSlotRunsOncePerRealChange) {
    osg::ref_ptr<tCountingSpectrum> s = new tCountingSpectrum;
    EXPECT_EQ(s->agCalls, 0); // nothing runs while the object is made
    s->set_ag(0.25);
    EXPECT_EQ(s->agCalls, 1);
    EXPECT_EQ(s->lastAg, 0.25);
    s->set_ag(0.25);
    EXPECT_EQ(s->agCalls, 1);
    s->set_Ss(1.2);
    EXPECT_EQ(s->agCalls, 1);
    s->set_ag(0.3);
    EXPECT_EQ(s->agCalls, 2);
    EXPECT_NEAR(s->getK().x(), 1.0 * 0.3 * 1.2 * 1.0, 1e-12); // the base's rule ran first

    // An override that replaces kh after the base's slot keeps the last word.
    osg::ref_ptr<tOwnRuleSpectrum> own = new tOwnRuleSpectrum;
    own->set_Ss(1.5);
    EXPECT_EQ(own->getK().x(), 3.0);
}

TEST(Spectra, RecordsRestoreEveryValueExactlyAndRunNoSlot) {
    osg::ref_ptr<tCountingSpectrum> s = new tCountingSpectrum;
    setSite(s.get(), 0.2, 1.35, 1.2, 0.31);
    s->set_kh(0.0675); // not the family rule: a read must keep it
    const std::string written = recordOf(s.get());

    // The parts as the test packs them (kv 0 for a spectrum that never set it).
    const Part base = partOf(written, "mSpettroBaseGroup");
    const Part ec = partOf(written, "mSpettroECBaseGroup");
    ASSERT_TRUE(base.found && ec.found);
    EXPECT_EQ(base.version, 1);
    EXPECT_EQ(hex(base.payload), hex(doubleBytes(0.0675) + doubleBytes(0.0)));
    EXPECT_EQ(ec.version, 1);
    EXPECT_EQ(hex(ec.payload),
              hex(doubleBytes(0.2) + doubleBytes(1.35) + doubleBytes(1.2) + doubleBytes(0.31)));
    for (const char* empty : {"mSpettroGroup", "mSpettroNTC2018Group"}) {
        const Part part = partOf(written, empty);
        ASSERT_TRUE(part.found) << empty;
        EXPECT_EQ(part.version, 1);
        EXPECT_EQ(part.payload, "") << empty;
    }

    // A record with a vertical coefficient too, read into a fresh object.
    const std::string record =
        withPart(written, "mSpettroBaseGroup", doubleBytes(0.0675) + doubleBytes(0.03375));
    osg::ref_ptr<tCountingSpectrum> back = new tCountingSpectrum;
    readRecord(back.get(), record);
    EXPECT_EQ(back->agCalls, 0);
    EXPECT_EQ(back->get_ag(), 0.2);
    EXPECT_EQ(back->get_Ss(), 1.35);
    EXPECT_EQ(back->get_St(), 1.2);
    EXPECT_EQ(back->get_betaM(), 0.31);
    EXPECT_EQ(back->getK(), osg::Vec2d(0.0675, 0.03375));
    EXPECT_EQ(partOf(recordOf(back.get()), "mSpettroBaseGroup").payload,
              doubleBytes(0.0675) + doubleBytes(0.03375));

    // The signals are unblocked again: the next change runs the slots.
    back->set_ag(0.25);
    EXPECT_EQ(back->agCalls, 1);
    EXPECT_NEAR(back->getK().x(), 0.31 * 0.25 * 1.35 * 1.2, 1e-12);
    EXPECT_EQ(back->getK().y(), 0.03375);
}

TEST(Spectra, ARecordCutShortThrowsAndLeavesTheValues) {
    osg::ref_ptr<mSpettroNTC2018Group> s = new mSpettroNTC2018Group;
    setSite(s.get(), 0.2, 1.35, 1.2, 0.31);
    const std::string record = recordOf(s.get());
    const std::string cut = record.substr(0, record.find(doubleBytes(1.2)));

    osg::ref_ptr<mSpettroNTC2018Group> back = new mSpettroNTC2018Group;
    EXPECT_THROW(readRecord(back.get(), cut), KestrumReadError);
    EXPECT_EQ(back->get_ag(), 0.1);
    EXPECT_EQ(back->get_Ss(), 1.0);
    EXPECT_EQ(back->get_St(), 1.0);
    EXPECT_EQ(back->get_betaM(), 1.0);
    // Nothing was left blocked by the failed read.
    back->set_Ss(1.5);
    EXPECT_NEAR(back->getK().x(), 0.15, 1e-12);
}

TEST(Spectra, ACopyKeepsKhAndHasSlotsOfItsOwn) {
    osg::ref_ptr<tCountingSpectrum> s = new tCountingSpectrum;
    setSite(s.get(), 0.2, 1.35, 1.2, 0.31);
    s->set_kh(0.0675);

    osg::ref_ptr<tCountingSpectrum> copy = new tCountingSpectrum(*s);
    EXPECT_EQ(copy->get_ag(), 0.2);
    EXPECT_EQ(copy->get_Ss(), 1.35);
    EXPECT_EQ(copy->get_St(), 1.2);
    EXPECT_EQ(copy->get_betaM(), 0.31);
    EXPECT_EQ(copy->getK(), osg::Vec2d(0.0675, 0.0)); // not recomputed while it was made
    EXPECT_EQ(copy->agCalls, 0);

    copy->set_ag(0.1);
    EXPECT_EQ(copy->agCalls, 1);
    EXPECT_NEAR(copy->getK().x(), 0.31 * 0.1 * 1.35 * 1.2, 1e-12);
    EXPECT_EQ(s->get_ag(), 0.2);
    EXPECT_EQ(s->getK().x(), 0.0675);
}
