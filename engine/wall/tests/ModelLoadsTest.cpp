/*
 * Checks loads, load combinations, seismic parameters, check identifiers and the table of
 * soil-load groups, mostly by comparing streamed bytes and the objects read back from them. A load
 * condition holds its loads by reference-counted pointer to a base class, so every load is written
 * after its class name, and a factory picks the class to create when reading. fullCondition
 * supplies one filled condition that several tests stream, copy or assign, and expectSameLoads
 * compares the outcome with it. The last test differs in kind: it adds classes to a registry
 * shared by the whole process and depends on the order of its steps.
 */
#include "StreamTestSupport.h"

#include "engine/wall/model/xCheckCombID.h"
#include "engine/wall/model/xLoadComb.h"
#include "engine/wall/model/xLoads.h"
#include "engine/wall/model/xSupportedSoilLoad.h"
#include "platform/kestrum/Kestrum.h"

#include <memory>

using namespace dastel_test;

namespace {

// The new object goes straight into a ref_ptr, which frees it when the last reference is gone.
// Note that setObjectID takes the id first and the name second, the reverse of this helper.
template <class T> osg::ref_ptr<T> named(const char* name, xlong32 id) {
    osg::ref_ptr<T> load = new T;
    load->setObjectID(id, name);
    return load;
}

// One load of each of the five soil-load and four wall-load classes, with distinct values.
xLoadCond fullCondition() {
    xLoadCond cond;
    cond.setObjectID(12, "Sovraccarichi");

    auto uniform = named<xUniformLoad>("q", 1);
    uniform->setValue(0.02);
    auto strip = named<xNastriformLoad>("strip", 2);
    strip->setStartValue(0.01);
    strip->setEndValue(0.03);
    strip->setPosition(1500);
    strip->setExtension(2500);
    auto localized = named<xLocalizedLoad>("loc", 3);
    localized->setPosition(800);
    localized->setValue(15);
    auto line = named<xLinearLoad>("line", 4);
    line->setPosition(1200);
    line->setValue(20);
    auto point = named<xPuntiformLoad>("point", 5);
    point->setPosition(3000);
    point->setValue(50000);
    // The tests rely on this order, for instance on the uniform load at index 0 and the point load
    // at index 4. The local pointers share the loads with the list only until the function
    // returns; after that the condition alone holds them.
    cond.soilLoads = {uniform, strip, localized, line, point};

    auto force = named<xConcenterdLoad>("F", 6);
    // A force load carries a two-component vector where the torque loads have a single value.
    force->force = {-1000, 25000};
    force->setPosition(500);
    auto distributed = named<xDistribuitedLoad>("f", 7);
    distributed->force = {0, 30};
    distributed->setPosition(250);
    auto torque = named<xTorqueLoad>("M", 8);
    torque->setPosition(0);
    torque->setValue(1e7);
    auto distTorque = named<xDistribuitedTorque>("m", 9);
    distTorque->setPosition(100);
    distTorque->setValue(-2e4);
    cond.wallLoads = {force, distributed, torque, distTorque};
    return cond;
}

// Compares class, identity and every own value of two conditions.
void expectSameLoads(const xLoadCond& a, const xLoadCond& b) {
    EXPECT_EQ(a.getID(), b.getID());
    EXPECT_EQ(a.getName(), b.getName());
    // The sizes are asserted because the loops below index both conditions by the lengths of a.
    ASSERT_EQ(a.soilLoads.size(), b.soilLoads.size());
    ASSERT_EQ(a.wallLoads.size(), b.wallLoads.size());
    for (std::size_t i = 0; i < a.soilLoads.size(); ++i) {
        const xSoilLoad* x = a.soilLoads[i].get();
        const xSoilLoad* y = b.soilLoads[i].get();
        // Both pointers are tested before use, since a list can hold an empty reference.
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->getIOClass(), y->getIOClass()) << i;
        EXPECT_EQ(x->getID(), y->getID());
        EXPECT_EQ(x->getName(), y->getName());
        // The casts below do not exclude one another: a load is compared under each listed class
        // it can be cast to, so a derived class is covered by the branch of its base. A new class
        // with values of its own needs a new branch, or its values go uncompared.
        if (auto* u = dynamic_cast<const xUniformLoad*>(x)) {
            EXPECT_EQ(u->value, dynamic_cast<const xUniformLoad*>(y)->value);
        }
        if (auto* s = dynamic_cast<const xNastriformLoad*>(x)) {
            auto* t = dynamic_cast<const xNastriformLoad*>(y);
            EXPECT_EQ(s->startValue, t->startValue);
            EXPECT_EQ(s->endValue, t->endValue);
            EXPECT_EQ(s->position, t->position);
            EXPECT_EQ(s->extension, t->extension);
        }
        // Line and point loads have no branch of their own; position and value are compared here
        // for any load that is an xLocalizedLoad.
        if (auto* l = dynamic_cast<const xLocalizedLoad*>(x)) {
            EXPECT_EQ(l->position, dynamic_cast<const xLocalizedLoad*>(y)->position);
            EXPECT_EQ(l->value, dynamic_cast<const xLocalizedLoad*>(y)->value);
        }
    }
    for (std::size_t i = 0; i < a.wallLoads.size(); ++i) {
        const xShpileLoad* x = a.wallLoads[i].get();
        const xShpileLoad* y = b.wallLoads[i].get();
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->getIOClass(), y->getIOClass()) << i;
        EXPECT_EQ(x->getID(), y->getID());
        EXPECT_EQ(x->getName(), y->getName());
        if (auto* f = dynamic_cast<const xConcenterdLoad*>(x)) {
            auto* g = dynamic_cast<const xConcenterdLoad*>(y);
            EXPECT_EQ(f->force(0), g->force(0));
            EXPECT_EQ(f->force(1), g->force(1));
            EXPECT_EQ(f->position, g->position);
        }
        // Values of torque loads are compared here, again through the cast to the listed class.
        if (auto* m = dynamic_cast<const xTorqueLoad*>(x)) {
            EXPECT_EQ(m->position, dynamic_cast<const xTorqueLoad*>(y)->position);
            EXPECT_EQ(m->value, dynamic_cast<const xTorqueLoad*>(y)->value);
        }
    }
}

// Shows that the concrete class of each load survives the stream although the lists know only the
// base class. The expected names are spelled out, so that renaming a class, which would make
// stored data unreadable, fails here.
TEST(EngineLoads, ConditionRoundTripKeepsClassesAndOrder) {
    const xLoadCond cond = fullCondition();
    const xLoadCond back = roundTrip(cond);
    expectSameLoads(back, cond);
    const char* soilClasses[] = {"xUniformLoad", "xNastriformLoad", "xLocalizedLoad", "xLinearLoad",
                                 "xPuntiformLoad"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(back.soilLoads[i]->getIOClass(), soilClasses[i]);
    // The name alone could be right on a wrong object, so the cast confirms the real type as well.
    EXPECT_NE(dynamic_cast<xPuntiformLoad*>(back.soilLoads[4].get()), nullptr);
    const char* wallClasses[] = {"xConcenterdLoad", "xDistribuitedLoad", "xTorqueLoad",
                                 "xDistribuitedTorque"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(back.wallLoads[i]->getIOClass(), wallClasses[i]);

    // Reading replaces the lists.
    xLoadCond target = fullCondition();
    // With the extra load the target holds six soil loads. Five are expected after reading, so a
    // reader that appended to the list or kept its tail would fail.
    target.soilLoads.push_back(new xUniformLoad);
    const std::string bytes = writeBytes([&](outstream& os) { cond.pub_write(os); });
    Reader r(bytes);
    target.pub_read(r.is);
    expectSameLoads(target, cond);
}

TEST(EngineLoads, ALineLoadNestsFiveFrames) {
    auto line = named<xLinearLoad>("L", 4);
    line->setPosition(1200);
    line->setValue(20);
    const std::string begin = le32(0x01010101) + le32(1), end = le32(0x02020202);
    // Each class level writes its own frame around that of its base, so five begins come first,
    // then id 4 and the name with its length. Three ends close the inner frames before position
    // and value appear, which places the two doubles in the second frame from outside; the
    // outermost adds nothing of its own. In all that is 40 + 9 + 12 + 16 + 8 = 85 bytes.
    const std::string expected = begin + begin + begin + begin + begin + le32(4) + le32(1) + "L" + end + end +
                                 end + leDouble(1200) + leDouble(20) + end + end;
    EXPECT_EQ(writeBytes([&](outstream& os) { line->pub_write(os); }), expected);

    // In a condition each load stands after its class-name string.
    xLoadCond cond;
    cond.setObjectID(1, "C");
    cond.soilLoads = {line};
    const std::string condBytes = writeBytes([&](outstream& os) { cond.pub_write(os); });
    const std::string id = begin + le32(1) + le32(1) + "C" + end;
    // The payload is the identity, the soil count 1, the name of 11 characters with its length,
    // the load frame, and the wall count 0. The name stands outside the load frame because the
    // reader needs it before it can create the object.
    EXPECT_EQ(condBytes, begin + id + le32(1) + le32(11) + "xLinearLoad" + expected + le32(0) + end);
}

// Feeds conditions built by hand whose class names the list must refuse: abstract classes, classes
// of the other list and the name of an empty reference. Each bad name is followed by a well-formed
// load frame, so the refusal can only come from the name and not from missing data. The streams
// stop without an end marker, since reading is not meant to get that far.
TEST(EngineLoads, AClassNameTheListDoesNotTakeIsRefused) {
    const std::string begin = le32(0x01010101) + le32(1), end = le32(0x02020202);
    const std::string id = writeBytes([](outstream& os) { xObjectID().pub_write(os); });
    osg::ref_ptr<xUniformLoad> uniform = new xUniformLoad;
    uniform->setValue(3.0);
    const std::string uniformFrame = writeBytes([&](outstream& os) { uniform->pub_write(os); });
    osg::ref_ptr<xConcenterdLoad> force = new xConcenterdLoad;
    const std::string forceFrame = writeBytes([&](outstream& os) { force->pub_write(os); });
    // A string is streamed as its length in four bytes followed by its characters, without a
    // terminator.
    auto name = [](const std::string& n) { return le32(static_cast<std::int32_t>(n.size())) + n; };

    struct Case {
        const char* what;
        std::string bytes;
        std::size_t soilRead; // valid soil loads read before the failure
    };
    const Case cases[] = {
        {"abstract soil base in the soil list", begin + id + le32(1) + name("xSoilLoad") + uniformFrame, 0},
        {"abstract root in the soil list", begin + id + le32(1) + name("xBaseLoad") + uniformFrame, 0},
        {"wall load in the soil list",
         begin + id + le32(2) + name("xUniformLoad") + uniformFrame + name("xConcenterdLoad") + forceFrame,
         1},
        {"soil load in the wall list", begin + id + le32(0) + le32(1) + name("xUniformLoad") + uniformFrame,
         0},
        {"abstract wall base in the wall list",
         begin + id + le32(0) + le32(1) + name("xShpileLoad") + forceFrame, 0},
        {"empty reference", begin + id + le32(1) + name("NullIoClass") + uniformFrame, 0},
    };
    for (const Case& c : cases) {
        Reader r(c.bytes);
        xLoadCond cond;
        try {
            // The exception leaves the condition partly filled, and the loads read before the
            // failure stay in the list. A caller that catches it should not take the condition for
            // empty or complete.
            cond.pub_read(r.is);
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const std::exception& e) {
            // Soil and wall lists report the same message, so the text does not tell which of them
            // failed.
            EXPECT_STREQ(e.what(), "unknown class in read_vec_refptr") << c.what;
        }
        std::size_t valid = 0;
        // Only non-null entries are counted, not the size of the list, so the check holds even if
        // the list was given its full length before the loads were read.
        for (const auto& load : cond.soilLoads)
            valid += load.valid() ? 1 : 0;
        EXPECT_EQ(valid, c.soilRead) << c.what;
        if (c.soilRead == 1) {
            // In the case with two loads, the uniform load ahead of the bad name must be complete,
            // with its 3.0.
            EXPECT_EQ(dynamic_cast<xUniformLoad*>(cond.soilLoads[0].get())->value, 3.0);
        }
    }
}

// Each factory creates only the classes of its own list and answers null for anything else,
// including the other list's classes and the abstract bases. A null result is how an unknown name
// is reported, so callers have to test for it.
TEST(EngineLoads, Factories) {
    for (const char* name :
         {"xUniformLoad", "xNastriformLoad", "xLocalizedLoad", "xLinearLoad", "xPuntiformLoad"}) {
        // The ref_ptr takes over the new load and frees it at the end of each pass.
        osg::ref_ptr<xSoilLoad> load = createSoilLoad(name);
        ASSERT_TRUE(load.valid()) << name;
        EXPECT_EQ(load->getIOClass(), name);
        EXPECT_EQ(load->getID(), -1);
        osg::ref_ptr<xShpileLoad> none = createShpileLoad(name);
        EXPECT_FALSE(none.valid()) << name;
    }
    for (const char* name : {"xConcenterdLoad", "xDistribuitedLoad", "xTorqueLoad", "xDistribuitedTorque"}) {
        osg::ref_ptr<xShpileLoad> load = createShpileLoad(name);
        ASSERT_TRUE(load.valid()) << name;
        EXPECT_EQ(load->getIOClass(), name);
        osg::ref_ptr<xSoilLoad> none = createSoilLoad(name);
        EXPECT_FALSE(none.valid()) << name;
    }
    for (const char* name : {"xBaseLoad", "xSoilLoad", "xShpileLoad", "NullIoClass", ""}) {
        // Null is expected here, so there is no object to hold or to free.
        EXPECT_EQ(createSoilLoad(name), nullptr) << name;
        EXPECT_EQ(createShpileLoad(name), nullptr) << name;
    }
    osg::ref_ptr<xConcenterdLoad> force = new xConcenterdLoad;
    EXPECT_EQ(force->force(0), 0.0);
    EXPECT_EQ(force->force(1), 0.0);
    EXPECT_EQ(force->position, 0.0);
}

// Copies must be deep: the lists hold pointers, and a memberwise copy would let two conditions
// share their loads, so that editing one would change the other. Construction, assignment and
// self-assignment are tested apart, because each can go wrong in its own way.
TEST(EngineLoads, CopyingAConditionClonesItsLoads) {
    xLoadCond source = fullCondition();
    xLoadCond copy(source);
    expectSameLoads(copy, source);
    for (std::size_t i = 0; i < source.soilLoads.size(); ++i) {
        EXPECT_NE(copy.soilLoads[i].get(), source.soilLoads[i].get());
        // Only the source's own list holds its loads.
        EXPECT_EQ(source.soilLoads[i]->referenceCount(), 1);
        // A count of 1 also shows that cloning leaves no extra reference behind, which would keep
        // the load from ever being freed.
        EXPECT_EQ(copy.soilLoads[i]->referenceCount(), 1);
    }
    for (std::size_t i = 0; i < source.wallLoads.size(); ++i)
        EXPECT_NE(copy.wallLoads[i].get(), source.wallLoads[i].get());

    // Three kinds of change are made to the copy: a value, an identity and the length of a list.
    // The source must show none of them.
    dynamic_cast<xUniformLoad*>(copy.soilLoads[0].get())->value = 99.0;
    copy.wallLoads[0]->setObjectID(77, "changed");
    copy.wallLoads.pop_back();
    EXPECT_EQ(dynamic_cast<xUniformLoad*>(source.soilLoads[0].get())->value, 0.02);
    EXPECT_EQ(source.wallLoads[0]->getName(), "F");
    EXPECT_EQ(source.wallLoads.size(), 4u);

    // Assignment replaces the target's loads by clones.
    xLoadCond assigned;
    // The target gets a load beforehand, so an assignment that appended would end with six soil
    // loads instead of five.
    assigned.soilLoads.push_back(new xUniformLoad);
    assigned = source;
    expectSameLoads(assigned, source);
    EXPECT_NE(assigned.soilLoads[0].get(), source.soilLoads[0].get());

    // Assigning a condition to itself changes nothing.
    const xSoilLoad* first = source.soilLoads[0].get();
    // Going through a reference still assigns the object to itself but avoids the compiler warning
    // that a plain self-assignment can raise.
    xLoadCond& alias = source;
    source = alias;
    // The same pointer as before means that the loads were neither dropped nor cloned. An
    // assignment that emptied its target first would lose them here, because source and target are
    // one.
    EXPECT_EQ(source.soilLoads[0].get(), first);
    EXPECT_EQ(source.getName(), "Sovraccarichi");
    EXPECT_EQ(source.wallLoads.size(), 4u);

    // A clone of a single load is a new object of the same class.
    osg::ref_ptr<xSoilLoad> clone = source.soilLoads[4]->clone();
    EXPECT_EQ(clone->getIOClass(), "xPuntiformLoad");
    EXPECT_EQ(clone->referenceCount(), 1);
    EXPECT_EQ(dynamic_cast<xPuntiformLoad*>(clone.get())->value, 50000.0);

    source.reset();
    EXPECT_EQ(source.getID(), -1);
    EXPECT_EQ(source.getName(), "");
    EXPECT_TRUE(source.soilLoads.empty());
    EXPECT_TRUE(source.wallLoads.empty());
    // The copy keeps its five soil loads after the source is emptied, so their lifetimes are
    // independent.
    EXPECT_EQ(copy.soilLoads.size(), 5u);
}

TEST(EngineLoads, ResetOfSoilLoadsAndOfWallLoads) {
    // Soil loads forget name and id; wall loads keep them.
    auto uniform = named<xUniformLoad>("q", 5);
    uniform->value = 1.0;
    uniform->reset();
    EXPECT_EQ(uniform->getID(), -1);
    EXPECT_EQ(uniform->getName(), "");
    EXPECT_EQ(uniform->value, 0.0);

    auto line = named<xLinearLoad>("line", 5);
    line->position = 3;
    line->value = 4;
    line->reset();
    EXPECT_EQ(line->getID(), -1);
    EXPECT_EQ(line->position, 0.0);
    EXPECT_EQ(line->value, 0.0);

    auto strip = named<xNastriformLoad>("strip", 5);
    strip->extension = 2;
    strip->reset();
    EXPECT_EQ(strip->getName(), "");
    EXPECT_EQ(strip->extension, 0.0);

    auto torque = named<xTorqueLoad>("M", 5);
    torque->position = 100;
    torque->value = 2e6;
    torque->reset();
    EXPECT_EQ(torque->getID(), 5);
    EXPECT_EQ(torque->getName(), "M");
    EXPECT_EQ(torque->position, 0.0);
    EXPECT_EQ(torque->value, 0.0);

    // The distributed load behaves like the torque: force and position are cleared, while id 6 and
    // the name stay.
    auto force = named<xDistribuitedLoad>("f", 6);
    force->force = {3, 4};
    force->position = 7;
    force->reset();
    EXPECT_EQ(force->getID(), 6);
    EXPECT_EQ(force->getName(), "f");
    EXPECT_EQ(force->force(0), 0.0);
    EXPECT_EQ(force->force(1), 0.0);
    EXPECT_EQ(force->position, 0.0);
}

TEST(EngineCombinations, DefaultsChecksAndReset) {
    xLoadComb comb;
    EXPECT_EQ(comb.getSeismFact(), 1.0);
    EXPECT_EQ(comb.getCombType(), 0);
    EXPECT_EQ(comb.getcombIndex(), 0);
    EXPECT_EQ(comb.getCombName(), "");
    EXPECT_TRUE(comb.checks.empty());
    EXPECT_TRUE(comb.geoFactors.empty());
    EXPECT_TRUE(comb.ulsFactors.empty());
    EXPECT_TRUE(comb.actions.empty());
    // With an empty map every check counts as inactive, so a missing key is no error. The loop
    // covers the values 0 to 9.
    for (int t = 0; t < 10; ++t)
        EXPECT_FALSE(comb.checkActive(static_cast<pCheckTypes>(t))) << t;

    xLoadComb::initChecks(comb.checks);
    ASSERT_EQ(comb.checks.size(), 10u);
    int expectedKey = 0;
    // std::map walks its keys in ascending order, so counting up from 0 proves that exactly the
    // keys 0 to 9 are present.
    for (const auto& [check, active] : comb.checks) {
        EXPECT_EQ(check, expectedKey++);
        EXPECT_FALSE(active);
    }
    comb.checks[CHECK_PIPING] = true;
    EXPECT_TRUE(comb.checkActive(CHECK_PIPING));
    EXPECT_FALSE(comb.checkActive(CHECK_UPLIFT));
    // initChecks empties the map first.
    std::map<pCheckTypes, bool> other{{CHECK_PIPING, true}, {static_cast<pCheckTypes>(42), true}};
    xLoadComb::initChecks(other);
    EXPECT_EQ(other.size(), 10u);
    EXPECT_FALSE(other[CHECK_PIPING]);

    comb.setSeismFact(0.5);
    comb.setCombType(COMB_SEISMIC);
    comb.setcombIndex(3);
    comb.setCombName("SLV");
    comb.seismicAction.k = {0.1, 0.05};
    comb.seismicAction.set_Description("spettro");
    comb.geoFactors.assign(6, GeoCombFactor(1.25, 1.0));
    comb.ulsFactors[ULS_ANCHORS] = 1.2;
    comb.actions.resize(4);
    // Only the copy is examined here; the original is reset further down.
    const xLoadComb copy = comb;
    EXPECT_EQ(copy.getCombName(), "SLV");
    EXPECT_EQ(copy.seismicAction.k(1), 0.05);
    EXPECT_EQ(copy.geoFactors.size(), 6u);

    comb.reset();
    EXPECT_EQ(comb.getSeismFact(), 1.0);
    EXPECT_EQ(comb.getCombType(), 0);
    EXPECT_EQ(comb.getcombIndex(), 0);
    EXPECT_EQ(comb.getCombName(), "");
    EXPECT_EQ(comb.seismicAction.k(0), 0.0);
    EXPECT_EQ(comb.seismicAction.get_Description(), "");
    EXPECT_TRUE(comb.checks.empty() && comb.geoFactors.empty() && comb.ulsFactors.empty() &&
                comb.actions.empty());
    // After the reset the key is gone from the map, and asking for it again gives false.
    EXPECT_FALSE(comb.checkActive(CHECK_PIPING));
}

TEST(EngineCombinations, FactorLookups) {
    xAction action;
    EXPECT_EQ(action.getFactor(ACT_FAVOURABLE), 1.0);
    EXPECT_EQ(action.getFactor(ACT_UNFAVOURABLE), 1.0);
    EXPECT_FALSE(action.getIsActive());
    action.set("Permanenti", true, 0.9, 1.3);
    struct Case {
        int t;
        double factor;
    };
    // Only 0 selects the favourable factor 0.9. Every other value tried, here 7 and -1 as well as
    // 1, gives the unfavourable 1.3.
    for (const Case& c : {Case{0, 0.9}, Case{1, 1.3}, Case{7, 1.3}, Case{-1, 1.3}})
        EXPECT_EQ(action.getFactor(static_cast<actType>(c.t)), c.factor) << c.t;
    EXPECT_TRUE(action.getIsActive());
    EXPECT_EQ(action.getCondName(), "Permanenti");
    action.reset();
    EXPECT_EQ(action.getFactor(ACT_FAVOURABLE), 1.0);
    EXPECT_EQ(action.getFactor(ACT_UNFAVOURABLE), 1.0);
    EXPECT_FALSE(action.getIsActive());
    EXPECT_EQ(action.getCondName(), "");

    const GeoCombFactor f(1.25, 1.0);
    // The unknown kinds 2 and -3 give 1.0, which rules out a fallback to the action factor 1.25
    // but could still be the resistance factor.
    for (const Case& c : {Case{0, 1.25}, Case{1, 1.0}, Case{2, 1.0}, Case{-3, 1.0}})
        EXPECT_EQ(f.getF(static_cast<geoFactorType>(c.t)), c.factor) << c.t;
    // The second object settles that: kind 5 gives 1.0 and not the resistance factor 1.4. Read
    // together, the two objects show an unknown kind getting the neutral 1.0, unlike xAction,
    // which falls back to its unfavourable factor.
    const GeoCombFactor resistance(1.0, 1.4);
    EXPECT_EQ(resistance.getF(GEO_FACTOR_RESISTANCE), 1.4);
    EXPECT_EQ(resistance.getF(static_cast<geoFactorType>(5)), 1.0);
    const GeoCombFactor unit;
    EXPECT_EQ(unit.actionFactor, 1.0);
    EXPECT_EQ(unit.resistanceFactor, 1.0);
}

TEST(EngineCombinations, SeismicActionStreamAndSign) {
    xSeismicAction a;
    EXPECT_EQ(a.k(0), 0.0);
    EXPECT_EQ(a.k(1), 0.0);
    a.k = {0.12, 0.06};
    // Only the second component changes sign, 0.06 to -0.06, and a second call restores it.
    a.switchSign();
    EXPECT_EQ(a.k(0), 0.12);
    EXPECT_EQ(a.k(1), -0.06);
    a.switchSign();
    EXPECT_EQ(a.k(0), 0.12);
    EXPECT_EQ(a.k(1), 0.06);

    a.set_Description("scritta da A");
    a.setSoilType("C");
    a.setAdimensAcc(0.25);
    a.setSt(1.2);
    const std::string bytes = writeBytes([&](outstream& os) { a.pub_write(os); });
    // kh, kv, soil type, adimensAcc, St: no description.
    EXPECT_EQ(bytes, le32(0x01010101) + le32(1) + leDouble(0.12) + leDouble(0.06) + le32(1) + "C" +
                         leDouble(0.25) + leDouble(1.2) + le32(0x02020202));
    xSeismicAction b;
    // b gets a text of its own, so that reading can be seen to leave the description alone,
    // neither taking it from a nor clearing it.
    b.set_Description("di B");
    Reader r(bytes);
    b.pub_read(r.is);
    EXPECT_EQ(b.get_Description(), "di B");
    EXPECT_EQ(b.k(1), 0.06);
    EXPECT_EQ(b.getSoilType(), "C");
    EXPECT_EQ(b.getSt(), 1.2);

    b.reset();
    // Unlike reading, reset does clear the description.
    EXPECT_EQ(b.get_Description(), "");
    EXPECT_EQ(b.getSoilType(), "");
    EXPECT_EQ(b.k(0), 0.0);
    EXPECT_EQ(b.getAdimensAcc(), 0.0);
}

// Both parameter sets extend the basic seismic action, and each streams the coefficients k along
// with its own fields. Their reset clears only what they add, so a caller who wants the
// coefficients cleared too has to do that separately.
TEST(EngineCombinations, SeismicParameterSets) {
    xSeismicActionEC8 ec8;
    ec8.k = {0.1, 0.05};
    ec8.setSpectrumType("Tipo 1");
    ec8.setAgR(0.25);
    ec8.setGammaI(1.1);
    ec8.setAg(0.275);
    ec8.setTypeWall("libera");
    ec8.setR(2);
    ec8.setLambda(0.3);
    const xSeismicActionEC8 backEc8 = roundTrip(ec8);
    EXPECT_EQ(backEc8.k(0), 0.1);
    EXPECT_EQ(backEc8.getSpectrumType(), "Tipo 1");
    EXPECT_EQ(backEc8.getAgR(), 0.25);
    EXPECT_EQ(backEc8.getGammaI(), 1.1);
    EXPECT_EQ(backEc8.getAg(), 0.275);
    // Called without an argument, setTypeWall returns the stored text and changes nothing.
    EXPECT_EQ(backEc8.setTypeWall(), "libera");
    EXPECT_EQ(backEc8.getR(), 2.0);
    EXPECT_EQ(backEc8.getLambda(), 0.3);
    // Its reset leaves the base part.
    ec8.reset();
    EXPECT_EQ(ec8.getSpectrumType(), "");
    EXPECT_EQ(ec8.getAg(), 0.0);
    EXPECT_EQ(ec8.setTypeWall(), "");
    EXPECT_EQ(ec8.k(0), 0.1);

    xSeismicActionNTC2008 ntc;
    EXPECT_EQ(ntc.siteVector(0), 0.0);
    EXPECT_EQ(ntc.getVn(), 0.0);
    ntc.k = {0.2, 0.1};
    ntc.siteVector = {45.4, 9.2};
    ntc.setLocation("Milano");
    ntc.setTopographicType("T1");
    ntc.setBuildingType("2");
    ntc.setVn(50);
    ntc.setUseClass("II");
    ntc.setVr(50);
    ntc.setLimitState("SLV");
    ntc.setPvr(0.1);
    ntc.setTr(475);
    ntc.setF0(2.5);
    ntc.setSs(1.2);
    ntc.setAlpha(0.3);
    ntc.setBeta(0.24);
    // roundTrip is not used here, because the receiving object must hold a known site before the
    // read.
    xSeismicActionNTC2008 backNtc;
    backNtc.siteVector = {1, 2};
    {
        const std::string bytes = writeBytes([&](outstream& os) { ntc.pub_write(os); });
        Reader r(bytes);
        backNtc.pub_read(r.is);
        // Nothing may be left over, which shows that the reader takes in as many bytes as the
        // writer put out.
        EXPECT_EQ(r.left(), 0);
    }
    EXPECT_EQ(backNtc.k(0), 0.2);
    EXPECT_EQ(backNtc.getLocation(), "Milano");
    EXPECT_EQ(backNtc.getTopographicType(), "T1");
    EXPECT_EQ(backNtc.getBuildingType(), "2");
    EXPECT_EQ(backNtc.getVn(), 50.0);
    EXPECT_EQ(backNtc.getUseClass(), "II");
    EXPECT_EQ(backNtc.getVr(), 50.0);
    EXPECT_EQ(backNtc.getLimitState(), "SLV");
    EXPECT_EQ(backNtc.getPvr(), 0.1);
    EXPECT_EQ(backNtc.getTr(), 475.0);
    EXPECT_EQ(backNtc.getF0(), 2.5);
    EXPECT_EQ(backNtc.getSs(), 1.2);
    EXPECT_EQ(backNtc.getAlpha(), 0.3);
    EXPECT_EQ(backNtc.getBeta(), 0.24);
    // The site is not in the stream.
    EXPECT_EQ(backNtc.siteVector(0), 1.0);
    EXPECT_EQ(backNtc.siteVector(1), 2.0);
    // A copy carries the site along, although the stream does not.
    const xSeismicActionNTC2008 copy = ntc;
    EXPECT_EQ(copy.siteVector(0), 45.4);
    ntc.reset();
    // The site is cleared with the other fields of this class, while k from the base part stays at
    // 0.2.
    EXPECT_EQ(ntc.siteVector(0), 0.0);
    EXPECT_EQ(ntc.getLocation(), "");
    EXPECT_EQ(ntc.getBeta(), 0.0);
    EXPECT_EQ(ntc.k(0), 0.2);
}

TEST(EngineCombinations, CheckIdentificationPayload) {
    xCheckCombID id;
    EXPECT_EQ(id.getIdObj(), -1);
    EXPECT_EQ(id.getCombIndex(), 0);
    EXPECT_EQ(id.getCombName(), "");

    // All eight bytes of the id differ, so a wrong byte order or a lost upper half would be seen
    // at once.
    id.setCheckID(0x0102030405060708LL, 3, "SLU 3");
    // int index, string name, then the id as 8 raw bytes, least significant first.
    EXPECT_EQ(writeBytes([&](outstream& os) { id.pub_write(os); }),
              le32(0x01010101) + le32(1) + le32(3) + le32(5) + "SLU 3" +
                  std::string("\x08\x07\x06\x05\x04\x03\x02\x01", 8) + le32(0x02020202));
    const xCheckCombID back = roundTrip(id);
    EXPECT_EQ(back.getIdObj(), 0x0102030405060708LL);
    EXPECT_EQ(back.getCombIndex(), 3);
    EXPECT_EQ(back.getCombName(), "SLU 3");

    xCheckCombID other;
    // This overload takes over id, index and name from another identifier.
    other.setCheckID(id);
    EXPECT_EQ(other.getCombName(), "SLU 3");
    std::string name = "SLE";
    other.setxCombName(name);
    other.setIdObj(-5);
    other.setCombIndex(9);
    xCheckCombID assigned;
    // The object exists already, so this runs the assignment operator and not the copy
    // constructor.
    assigned = other;
    EXPECT_EQ(assigned.getIdObj(), -5);
    EXPECT_EQ(assigned.getCombIndex(), 9);
    EXPECT_EQ(assigned.getCombName(), "SLE");
    assigned.reset();
    EXPECT_EQ(assigned.getIdObj(), -1);
    EXPECT_EQ(assigned.getCombIndex(), 0);
    EXPECT_EQ(assigned.getCombName(), "");
}

// The table of soil-load groups asks the registry; the document classes register here while
// the test runs. It must be the only test of the process that fills the table.
TEST(EngineSoilLoadGroups, AGroupIsListedWhenItsBaseClassIsRegistered) {
    // Nothing registered yet: empty, and the next call tries again.
    EXPECT_TRUE(getSupportedCarchiTerrenoClass()->empty());
    std::map<SupportedSoilLoadItem::TypeGroup, SupportedSoilLoadItem*> groups{
        {SupportedSoilLoadItem::GROUP_POINT, nullptr}};
    // The map comes in with an entry for a group that is not available; the call has to remove it,
    // not just leave it null.
    getSupportedCarchiTerrenoClass(groups);
    EXPECT_TRUE(groups.empty());

    // The items are held by pointer so that each keeps its address while the vector grows, and all
    // of them live until the test ends.
    std::vector<std::unique_ptr<KestrumMapItem>> registered;
    auto add = [&](const char* name, const char* parent) {
        // Constructing the item is what registers the class, with its name and the name of its
        // parent.
        registered.push_back(std::make_unique<KestrumMapItem>(name, parent, 1, nullptr, nullptr, nullptr));
    };
    // The child comes first on purpose: parents are known by name, so the order of registration
    // must not matter.
    add("tUniformDoc", "mCaricoUniformeGroup"); // before its parent
    add("mCaricoUniformeGroup", "Kestrum");
    add("tUniformDocSpecial", "tUniformDoc");
    add("mCaricoNastriformeGroup", "Kestrum");
    add("mCaricoLineareGroup", "Kestrum");
    add("tLineDoc", "mCaricoLineareGroup");

    const std::vector<SupportedSoilLoadItem>* table = getSupportedCarchiTerrenoClass();
    // Three of the four bases are registered, and the point group is missing because its base is
    // not. The order of the table is uniform, strip, line.
    ASSERT_EQ(table->size(), 3u);
    EXPECT_EQ((*table)[0].group, SupportedSoilLoadItem::GROUP_UNIFORM);
    EXPECT_EQ((*table)[0].label, "Uniforme");
    // A group lists its base class itself and all descendants, here a child and a grandchild.
    EXPECT_EQ((*table)[0].classNames,
              (std::set<std::string>{"mCaricoUniformeGroup", "tUniformDoc", "tUniformDocSpecial"}));
    EXPECT_EQ((*table)[1].group, SupportedSoilLoadItem::GROUP_STRIP);
    EXPECT_EQ((*table)[1].label, "Nastriforme");
    EXPECT_EQ((*table)[1].classNames, (std::set<std::string>{"mCaricoNastriformeGroup"}));
    EXPECT_EQ((*table)[2].group, SupportedSoilLoadItem::GROUP_LINE);
    EXPECT_EQ((*table)[2].label, "Lineare");
    EXPECT_EQ((*table)[2].classNames, (std::set<std::string>{"mCaricoLineareGroup", "tLineDoc"}));

    getSupportedCarchiTerrenoClass(groups);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups.count(SupportedSoilLoadItem::GROUP_POINT), 0u);
    // The map points into the table and owns nothing, so its pointers are good only as long as the
    // table keeps its elements in place.
    EXPECT_EQ(groups[SupportedSoilLoadItem::GROUP_LINE], &(*table)[2]);

    // Once filled, the table is kept as it is.
    add("mCaricoPuntiformeGroup", "Kestrum");
    EXPECT_EQ(getSupportedCarchiTerrenoClass(), table);
    EXPECT_EQ(table->size(), 3u);

    // An item on its own: build adds to the names, a null class empties them.
    SupportedSoilLoadItem item(SupportedSoilLoadItem::GROUP_POINT, "Puntiforme", "mCaricoPuntiformeGroup");
    EXPECT_TRUE(item.isValid());
    EXPECT_TRUE(item.build(SupportedSoilLoadItem::GROUP_STRIP, "x", "mCaricoNastriformeGroup"));
    EXPECT_EQ(item.classNames, (std::set<std::string>{"mCaricoPuntiformeGroup", "mCaricoNastriformeGroup"}));
    // A null label becomes an empty text. The unknown class adds no name but does not remove the
    // two already held, and the call still returns true.
    EXPECT_TRUE(item.build(SupportedSoilLoadItem::GROUP_STRIP, nullptr, "not registered"));
    EXPECT_EQ(item.label, "");
    EXPECT_EQ(item.classNames.size(), 2u);
    item.reset();
    EXPECT_FALSE(item.isValid());
    EXPECT_EQ(item.group, SupportedSoilLoadItem::GROUP_NONE);
    // An item without any class name is not valid, even with a group and a label given.
    EXPECT_FALSE(SupportedSoilLoadItem(SupportedSoilLoadItem::GROUP_LINE, "L", "not registered").isValid());
}

} // namespace
