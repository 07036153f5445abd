// The pattern every product document class follows, on a small class built by it: a double, an
// iCheckedDouble and a link with its stored id.

#include "BrenmoTestSupport.h"

#include "framework/scene/document/iLinkUid.h"
#include "framework/scene/document/iPropertyTypes.h"
#include "family/model/mMaterialGroup.h"
#include "product/model/pBrenmoClass.h"
#include "product/model/pSheetPilingGroup.h"

#include <cmath>
#include <functional>
#include <limits>

namespace brenmo_pattern_test {

using namespace brenmo_test;

namespace {

using pProbeMaterial = osg::observer_ptr<mMaterialGroup>;

class pPatternProbe : public iNodeGroup {
    BRENMO_CLASS(pPatternProbe, iNodeGroup, 1, "Brenmo")
    KESTRUM_PROPERTY(double, ratio)
    KESTRUM_PROPERTY(iCheckedDouble, limit)
    KESTRUM_PROPERTY(pProbeMaterial, partner)

public:
    // The properties are registered before the first setter runs, and the slots are connected
    // last, once the starting value is in place.
    pPatternProbe() {
        registerProperties();
        set_ratio(1.0);
        connectSlots();
    }
    pPatternProbe(const pPatternProbe& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(source, copyop) {
        registerProperties();
        set_ratio(source.m_ratio);
        set_limit(source.m_limit);
        // The copy takes both the link and the stored id, because an unresolved link has only the
        // id. It runs before connectSlots, so a call of set_partner made from here does not reach
        // this object's own slots.
        partnerUid.copyFrom(this, &pPatternProbe::set_partner, source.m_partner, source.partnerUid);
        connectSlots();
    }

    // Public so that the tests can read the stored id and also set one without a link.
    iLinkUid<mMaterialGroup> partnerUid;

protected:
    // With a protected destructor the probe cannot live on the stack or be deleted directly; the
    // tests hold it in an osg::ref_ptr.
    ~pPatternProbe() override = default;

private:
    // Both constructors call this, and registerPropertiesOnce keeps the second and later calls
    // from adding the same properties to the class again.
    void registerProperties() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "ratio", "Generici", &pPatternProbe::get_ratio,
                                  &pPatternProbe::set_ratio);
            __register_property__(staticClass(), "iCheckedDouble", "limit", "Generici",
                                  &pPatternProbe::get_limit, &pPatternProbe::set_limit);
            __register_property__(staticClass(), "osg::observer_ptr<mMaterialGroup>", "partner", "Generici",
                                  &pPatternProbe::get_partner, &pPatternProbe::set_partner);
        });
    }
    void connectSlots() {
        partnerChanging.connect(this, &pPatternProbe::slotpartnerChanging);
        partnerChanged.connect(this, &pPatternProbe::slotpartnerChanged);
    }
    // The two slots bracket a change of the link: the first runs before it, the second gets the
    // new value and brings the stored id in line. They run only on the setter's signals, so a
    // target that merely dies leaves the id as it was.
    void slotpartnerChanging(Kestrum*, pProbeMaterial) { partnerUid.linkChanging(); }
    void slotpartnerChanged(Kestrum*, pProbeMaterial value) { partnerUid.linkChanged(value); }
};

// Constructed only by the registration test.
class pRegistrationProbe : public iNodeGroup {
    // The registration test expects an empty property list before its first object, so
    // constructing this class in another test would make the result depend on the test order.
    BRENMO_CLASS(pRegistrationProbe, iNodeGroup, 1, "Brenmo")
    KESTRUM_PROPERTY(double, only)

public:
    pRegistrationProbe() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "only", "Generici", &pRegistrationProbe::get_only,
                                  &pRegistrationProbe::set_only);
        });
    }
    // No registration is needed here: a source object must exist first, and its constructor has
    // already registered the property.
    pRegistrationProbe(const pRegistrationProbe& s, const osg::CopyOp& op = osg::CopyOp::SHALLOW_COPY)
        : iNodeGroup(s, op) {}

protected:
    ~pRegistrationProbe() override = default;
};

} // namespace

KESTRUM_REGISTER(pPatternProbe)
KESTRUM_REGISTER(pRegistrationProbe)

namespace {

// NaN is unequal even to itself, so a setter that compares old and new values sees a change each
// time.
const double nan = std::numeric_limits<double>::quiet_NaN();

// Runs each action on a new probe and compares the recorded signals, in order, with the expected
// list; an empty list means that the setter must stay silent.
TEST(ProductPattern, SettersAnnounceOnlyChangesInTheirOrder) {
    const std::vector<std::string> all = {"changing", "changed", "property ratio", "descriptor ratio",
                                          "object"};
    const std::vector<std::string> allLimit = {"changing", "changed", "property limit", "descriptor limit",
                                               "object"};
    struct Case {
        const char* what;
        std::function<void(pPatternProbe&)> act;
        // Applied to the ratio property only; the limit cases leave it false.
        bool forceSet;
        std::vector<std::string> expected;
    };
    // A new probe has ratio 1.0 and limit (false, 0.0), so setting these same values counts as no
    // change unless force-set is on. For the checked double, a difference in either the flag or
    // the value is enough.
    const Case cases[] = {
        {"an equal double", [](pPatternProbe& p) { p.set_ratio(1.0); }, false, {}},
        {"an equal double, force-set", [](pPatternProbe& p) { p.set_ratio(1.0); }, true, all},
        {"a new double", [](pPatternProbe& p) { p.set_ratio(2.0); }, false, all},
        {"NaN twice",
         [](pPatternProbe& p) {
             // The second call stores the same NaN and must still announce itself, so the five
             // events are expected twice.
             p.set_ratio(nan);
             p.set_ratio(nan);
         },
         false,
         {"changing", "changed", "property ratio", "descriptor ratio", "object", "changing", "changed",
          "property ratio", "descriptor ratio", "object"}},
        {"an equal checked double",
         [](pPatternProbe& p) { p.set_limit(iCheckedDouble(false, 0.0)); },
         false,
         {}},
        {"only the flag differs", [](pPatternProbe& p) { p.set_limit(iCheckedDouble(true, 0.0)); }, false,
         allLimit},
        {"only the value differs", [](pPatternProbe& p) { p.set_limit(iCheckedDouble(false, 5.0)); }, false,
         allLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<pPatternProbe> probe = new pPatternProbe;
        Recorder recorder;
        // Connected after construction, so the set_ratio(1.0) in the constructor leaves no event
        // in the list.
        probe->ratioChanging.connect(&recorder, &Recorder::onChanging<double>);
        probe->ratioChanged.connect(&recorder, &Recorder::onChanged<double>);
        probe->limitChanging.connect(&recorder, &Recorder::onChanging<iCheckedDouble>);
        probe->limitChanged.connect(&recorder, &Recorder::onChanged<iCheckedDouble>);
        recorder.listen(probe.get(), "ratio");
        recorder.listenDescriptor(probe.get(), "limit");
        iProperty* ratio = pPatternProbe::staticClass()->getProperty("ratio");
        // The flag sits on the property object of the class, which all probes share, so it is put
        // back to false after the action; otherwise the later cases would run force-set too.
        ratio->setForceSet(c.forceSet);
        c.act(*probe);
        ratio->setForceSet(false);
        // Without the doubles' values: the order is what matters here.
        std::vector<std::string> events;
        // Cuts "changing" and "changed" events at the first space and keeps the others whole,
        // because "property ratio" needs its name. An event without a space, such as "object",
        // passes unchanged: find gives npos and substr takes it all.
        for (const std::string& e : recorder.events)
            events.push_back(e.substr(0, e.find(' ')) == "changing" || e.substr(0, e.find(' ')) == "changed"
                                 ? e.substr(0, e.find(' '))
                                 : e);
        EXPECT_EQ(events, c.expected);
    }
}

TEST(ProductPattern, TheStoredIdFollowsTheLinkAndOutlivesTheTarget) {
    osg::ref_ptr<pPatternProbe> probe = new pPatternProbe;
    osg::ref_ptr<mMaterialGroup> material = new mMaterialGroup;
    const std::int32_t uid = material->getUniqueId();
    probe->set_partner(pProbeMaterial(material.get()));
    EXPECT_EQ(probe->partnerUid.get(), uid);
    // This was the only owning reference: the probe's partner is an observer_ptr, which does not
    // keep its target alive.
    material = nullptr; // destroyed
    EXPECT_FALSE(probe->get_partner().valid());
    EXPECT_EQ(probe->partnerUid.get(), uid);
    // The link already reads as invalid, but only this explicit setting of an empty link resets
    // the id to -1.
    probe->set_partner(pProbeMaterial());
    EXPECT_EQ(probe->partnerUid.get(), -1);

    // A link that was never resolved: the copy has the id and no link.
    probe->partnerUid.set(41);
    // clone goes through the copy constructor, which hands partnerUid the id 41 together with the
    // empty link.
    osg::ref_ptr<pPatternProbe> copy = static_cast<pPatternProbe*>(probe->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->partnerUid.get(), 41);
    EXPECT_FALSE(copy->get_partner().valid());
}

TEST(ProductPattern, TheFirstConstructionRegistersThePropertiesOnce) {
    iClass* cls = pRegistrationProbe::staticClass();
    EXPECT_TRUE(cls->getProperties().empty());
    osg::ref_ptr<pRegistrationProbe> first = new pRegistrationProbe;
    // A copy of the list, not a reference, so the last comparison sets the state after the second
    // construction against the state after the first.
    const std::vector<iProperty*> registered = cls->getProperties();
    ASSERT_EQ(registered.size(), 1u);
    osg::ref_ptr<pRegistrationProbe> second = new pRegistrationProbe;
    EXPECT_EQ(cls->getProperties(), registered);
}

TEST(ProductPattern, TypedAccessRefusesAWrongTypeAndAnUnrelatedObject) {
    osg::ref_ptr<pPatternProbe> probe = new pPatternProbe;
    probe->setPropertyValue<double>("ratio", 4.0);
    EXPECT_EQ(probe->getPropertyValue<double>("ratio"), 4.0);
    try {
        probe->getPropertyValue<int>("ratio");
        // Reached only when nothing was thrown; without it a missing exception would let the test
        // pass.
        ADD_FAILURE() << "no TypeMismatchError";
    } catch (const TypeMismatchError& e) {
        EXPECT_STREQ(e.what(), "ratio");
    }
    osg::ref_ptr<pSheetPilingGroup> wall = new pSheetPilingGroup;
    iProperty* ratio = pPatternProbe::staticClass()->getProperty("ratio");
    try {
        // The requested type is right this time, but the wall is not a pPatternProbe, so the error
        // names "object" and not the property.
        ratio->getValue<double>(wall.get());
        ADD_FAILURE() << "no TypeMismatchError";
    } catch (const TypeMismatchError& e) {
        EXPECT_STREQ(e.what(), "object");
    }
}

} // namespace

} // namespace brenmo_pattern_test
