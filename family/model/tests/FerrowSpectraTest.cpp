// The family spectra: the site values, the family's own kh and the slots that follow the values,
// and the records of the spectrum bases.

#include "FerrowTestSupport.h"

#include "family/model/mSpettroBaseGroup.h"
#include "family/model/mSpettroECBaseGroup.h"
#include "family/model/mSpettroGroup.h"
#include "family/model/mSpettroNTC2018Group.h"

#include <cmath>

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
    const std::string noSite =
        int32Bytes(0) + doubleBytes(0.0) + doubleBytes(0.0); // length 0, longitude, latitude
    EXPECT_EQ(base.version, 2);
    EXPECT_EQ(hex(base.payload), hex(doubleBytes(0.0675) + doubleBytes(0.0) + noSite));
    EXPECT_EQ(ec.version, 1);
    EXPECT_EQ(hex(ec.payload),
              hex(doubleBytes(0.2) + doubleBytes(1.35) + doubleBytes(1.2) + doubleBytes(0.31)));
    const Part empty = partOf(written, "mSpettroGroup");
    ASSERT_TRUE(empty.found);
    EXPECT_EQ(empty.version, 1);
    EXPECT_EQ(empty.payload, "");
    EXPECT_EQ(partOf(written, "mSpettroNTC2018Group").version, 2); // its own values: below

    // A record of the first version (no site) with a vertical coefficient too, read into a fresh
    // object.
    const std::string record =
        withPartVersion(written, "mSpettroBaseGroup", 1, doubleBytes(0.0675) + doubleBytes(0.03375));
    osg::ref_ptr<tCountingSpectrum> back = new tCountingSpectrum;
    readRecord(back.get(), record);
    EXPECT_EQ(back->agCalls, 0);
    EXPECT_EQ(back->get_ag(), 0.2);
    EXPECT_EQ(back->get_Ss(), 1.35);
    EXPECT_EQ(back->get_St(), 1.2);
    EXPECT_EQ(back->get_betaM(), 0.31);
    EXPECT_EQ(back->getK(), osg::Vec2d(0.0675, 0.03375));
    EXPECT_EQ(partOf(recordOf(back.get()), "mSpettroBaseGroup").payload,
              doubleBytes(0.0675) + doubleBytes(0.03375) + noSite);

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

// --- The NTC 2018 values of the site and of the construction ---------------------------------

TEST(SpectraNTC2018, ANewSpectrumHoldsTheSiteAndConstructionValuesAsProperties) {
    osg::ref_ptr<mSpettroNTC2018Group> s = new mSpettroNTC2018Group;
    EXPECT_EQ(s->get_latitudine(), 0.0);
    EXPECT_EQ(s->get_longitudine(), 0.0);
    EXPECT_EQ(s->get_catsuolo().list, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
    EXPECT_EQ(s->get_catsuolo().current, 0);
    EXPECT_EQ(s->get_cattopo().list, (std::vector<std::string>{"T1", "T2", "T3", "T4"}));
    EXPECT_EQ(s->get_tipoCostr().list.size(), 3u);
    EXPECT_EQ(s->get_tipoCostr().current, 1);
    EXPECT_EQ(s->get_classe().list, (std::vector<std::string>{"I", "II", "III", "IV"}));
    EXPECT_EQ(s->get_classe().current, 1);
    EXPECT_EQ(s->get_slu().list, (std::vector<std::string>{"SLO", "SLD", "SLV", "SLC"}));
    EXPECT_EQ(s->get_slu().current, 2);
    EXPECT_EQ(s->get_vita(), 50);
    EXPECT_EQ(s->get_F0(), 2.5);
    // Class II, 50 years, SLV: C_U 1, V_R 50, P_VR 10 %, T_R = -50 / ln(0.9).
    EXPECT_EQ(s->get_Cu(), 1.0);
    EXPECT_EQ(s->get_Vr(), 50.0);
    EXPECT_EQ(s->get_Pvr(), 10.0);
    EXPECT_NEAR(s->get_Tr(), 474.561, 5e-4);

    const std::pair<const char*, const char*> types[] = {{"latitudine", "double"},
                                                         {"longitudine", "double"},
                                                         {"catsuolo", "iStringList"},
                                                         {"cattopo", "iStringList"},
                                                         {"tipoCostr", "iStringList"},
                                                         {"vita", "int"},
                                                         {"classe", "iStringList"},
                                                         {"slu", "iStringList"},
                                                         {"Cu", "double"},
                                                         {"Vr", "double"},
                                                         {"Pvr", "double"},
                                                         {"Tr", "double"},
                                                         {"F0", "double"}};
    for (const auto& [name, type] : types) {
        iProperty* property = s->getClass()->getProperty(name, false);
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->getType(), type) << name;
    }
}

TEST(SpectraNTC2018, ThePeriodsFollowTheUseClassTheNominalLifeAndTheLimitState) {
    // Each row against the code's closed forms: V_R = max(35, V_N C_U), T_R = -V_R / ln(1 - P_VR).
    struct Row {
        int life;
        int useClass;
        int limitState;
        double cu, vr, pvr, tr;
    };
    const Row rows[] = {
        {50, 1, 2, 1.0, 50.0, 10.0, -50.0 / std::log(0.90)},   // 474.561
        {100, 3, 3, 2.0, 200.0, 5.0, -200.0 / std::log(0.95)}, // 3899.145
        {10, 0, 0, 0.7, 35.0, 81.0, -35.0 / std::log(0.19)},   // 7 computed, 35 taken: 21.075
        {75, 2, 1, 1.5, 112.5, 63.0, -112.5 / std::log(0.37)}, // 113.1
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.life);
        osg::ref_ptr<mSpettroNTC2018Group> s = new mSpettroNTC2018Group;
        s->set_vita(row.life);
        iStringList c = s->get_classe();
        c.current = row.useClass;
        s->set_classe(c);
        iStringList l = s->get_slu();
        l.current = row.limitState;
        s->set_slu(l);
        EXPECT_EQ(s->get_Cu(), row.cu);
        EXPECT_NEAR(s->get_Vr(), row.vr, 1e-12);
        EXPECT_EQ(s->get_Pvr(), row.pvr);
        EXPECT_NEAR(s->get_Tr(), row.tr, 1e-9);
    }
    EXPECT_NEAR(-50.0 / std::log(0.90), 474.561, 5e-4);
    EXPECT_NEAR(-200.0 / std::log(0.95), 3899.145, 5e-4);
    EXPECT_NEAR(-35.0 / std::log(0.19), 21.075, 5e-4);

    // A use class outside the list leaves C_U and V_R as they were.
    osg::ref_ptr<mSpettroNTC2018Group> s = new mSpettroNTC2018Group;
    iStringList c = s->get_classe();
    c.current = 7;
    s->set_classe(c);
    EXPECT_EQ(s->get_Cu(), 1.0);
    EXPECT_EQ(s->get_Vr(), 50.0);
    // An edited return period stands until a value it follows changes.
    s->set_Tr(1000.0);
    EXPECT_EQ(s->get_Tr(), 1000.0);
    s->set_vita(60);
    EXPECT_NEAR(s->get_Tr(), -60.0 / std::log(0.9), 1e-9);
}

TEST(SpectraNTC2018, TheRecordVersion2HoldsTheValuesAndReadsThemWithoutRecomputing) {
    osg::ref_ptr<mSpettroNTC2018Group> s = new mSpettroNTC2018Group;
    s->set_latitudine(45.4642);
    s->set_longitudine(9.19);
    iStringList soil = s->get_catsuolo();
    soil.current = 2;
    s->set_catsuolo(soil);
    s->set_vita(100);
    s->set_Tr(999.0); // not the rule: a read must keep it
    s->set_F0(2.43);
    const std::string record = recordOf(s.get());
    const Part part = partOf(record, "mSpettroNTC2018Group");
    ASSERT_TRUE(part.found);
    EXPECT_EQ(part.version, 2);
    EXPECT_EQ(hex(part.payload),
              hex(doubleBytes(45.4642) + doubleBytes(9.19) + int32Bytes(2) + int32Bytes(0) + int32Bytes(1) +
                  int32Bytes(1) + int32Bytes(2) + int32Bytes(100) + doubleBytes(1.0) + doubleBytes(100.0) +
                  doubleBytes(10.0) + doubleBytes(999.0) + doubleBytes(2.43)));

    osg::ref_ptr<mSpettroNTC2018Group> back = new mSpettroNTC2018Group;
    readRecord(back.get(), record);
    EXPECT_EQ(back->get_latitudine(), 45.4642);
    EXPECT_EQ(back->get_longitudine(), 9.19);
    EXPECT_EQ(back->get_catsuolo().current, 2);
    EXPECT_EQ(back->get_catsuolo().list.size(), 5u);
    EXPECT_EQ(back->get_vita(), 100);
    EXPECT_EQ(back->get_Vr(), 100.0);
    EXPECT_EQ(back->get_Tr(), 999.0);
    EXPECT_EQ(back->get_F0(), 2.43);
    EXPECT_FALSE(back->vitaChanged.blocked());
    back->set_vita(50); // live again
    EXPECT_NEAR(back->get_Tr(), -50.0 / std::log(0.9), 1e-9);
}

TEST(SpectraNTC2018, AVersion1RecordKeepsTheValuesOfANewSpectrum) {
    osg::ref_ptr<mSpettroNTC2018Group> s = new mSpettroNTC2018Group;
    s->set_vita(100);
    s->set_latitudine(40.0);
    const std::string v1 = withPartVersion(recordOf(s.get()), "mSpettroNTC2018Group", 1, "");
    osg::ref_ptr<mSpettroNTC2018Group> back = new mSpettroNTC2018Group;
    readRecord(back.get(), v1);
    EXPECT_EQ(back->get_vita(), 50);
    EXPECT_EQ(back->get_latitudine(), 0.0);
    EXPECT_EQ(back->get_slu().current, 2);
    EXPECT_NEAR(back->get_Tr(), -50.0 / std::log(0.9), 1e-9);
}
