// Anchors, their materials and design criteria: corrections, geometry updates, records, links.

#include "BrenmoTestSupport.h"

#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/model/pSheetPilingGroup.h"

#include <functional>
#include <string>
#include <vector>

namespace brenmo_anchor_test {

using namespace brenmo_test;

namespace {

// Builds a T with its default values and reads the record over it, so a field the record does not
// hold shows up at its default. A read error passes through to the caller as an exception.
template <class T> osg::ref_ptr<T> readAs(const std::string& record) {
    osg::ref_ptr<T> object = new T;
    readRecord(object.get(), record);
    return object;
}

// Every value the changing signal of one property announces, as text.
struct Announced : sigslot::has_slots<sigslot::multi_threaded_local> {
    // Kept in the order of the signals, so a test can tell a rejected value from its correction.
    std::vector<std::string> values;
    // One template serves the int, bool and double signals. With boolalpha a bool appears as
    // "false" instead of 0, and doubles use the stream's default format, so -0.1 is recorded as
    // "-0.1".
    template <class T> void onChanging(Kestrum*, T value) {
        std::ostringstream out;
        out << std::boolalpha << value;
        values.push_back(out.str());
    }
};

// The anchor's payload packed by hand, field by field.
struct AnchorFields {
    // The initial values here repeat the defaults of a new anchor, with -1 standing for no link.
    // ANewAnchorHasItsDefaultsAndNoLinks checks that they agree, and other tests rely on it.
    std::int32_t material = -1;
    std::int32_t criterion = -1;
    double cableDiam = 0.0, bulbDiam = 0.0, angleDeg = 0.0, freelength = 0.0, bulblength = 0.0;
    std::int32_t number = 1;
    double prestress = 0.0, adesion = 0.0, friction = 0.0;
    bool useSoil = true;
    double alphaD = 1.0;

    // The fields a record of `version` holds.
    std::string bytes(int version = 3) const {
        // The fields present since version 1: three int32 and six doubles, 60 bytes in all.
        std::string b = int32Bytes(material) + int32Bytes(criterion) + doubleBytes(cableDiam) +
                        doubleBytes(bulbDiam) + doubleBytes(angleDeg) + doubleBytes(freelength) +
                        doubleBytes(bulblength) + int32Bytes(number) + doubleBytes(prestress);
        // Version 2 appended two doubles and a one-byte bool, bringing the payload to 77 bytes.
        if (version > 1)
            b += doubleBytes(adesion) + doubleBytes(friction) + std::string(1, useSoil ? '\1' : '\0');
        // Version 3 appended one more double, giving 85 bytes.
        if (version >= 3)
            b += doubleBytes(alphaD);
        return b;
    }
};

// Collects the anchor's values through its getters, independently of its write method. The two ids
// come from the stored numbers and not from the links, so they can be compared while the links are
// still unbound.
AnchorFields fieldsOf(const pAnchorGroup& a) {
    AnchorFields f;
    f.material = a.getMaterialUid();
    f.criterion = a.getCriterionUid();
    f.cableDiam = a.get_cableDiam();
    f.bulbDiam = a.get_bulbDiam();
    f.angleDeg = a.get_angleDeg();
    f.freelength = a.get_freelength();
    f.bulblength = a.get_bulblength();
    f.number = a.get_number();
    f.prestress = a.get_prestress();
    f.adesion = a.get_adesion();
    f.friction = a.get_friction();
    f.useSoil = a.get_use_soil();
    f.alphaD = a.get_alphaD();
    return f;
}

// An anchor whose thirteen values all differ from the defaults and from each other.
AnchorFields distinctFields() {
    // Distinct values make an exchanged pair visible: if cableDiam and bulbDiam were read in the
    // wrong order, 0.015 and 0.18 would change places in the comparison.
    AnchorFields f;
    f.material = 12;
    f.criterion = 40;
    f.cableDiam = 0.015;
    f.bulbDiam = 0.18;
    f.angleDeg = 20.0;
    f.freelength = 9.5;
    f.bulblength = 7.25;
    f.number = 3;
    f.prestress = 25000.0;
    f.adesion = 1200.0;
    f.friction = 28.0;
    f.useSoil = false;
    f.alphaD = 1.3;
    return f;
}

// Takes only the part written by pAnchorGroup itself and leaves out the parts of its base classes.
// Hex text keeps a failed comparison readable.
std::string anchorPart(pAnchorGroup* anchor) {
    return hex(partOf(recordOf(anchor), "pAnchorGroup").payload);
}

// --- Anchor: corrections and geometry updates -----------------------------------------------

TEST(Anchor, CorrectsPrestressAndNumberAndUpdatesTheGeometryOnlyForItsShape) {
    using A = pAnchorGroup;
    // One setter call with everything it should cause: the value finally stored, the values
    // announced on the way, and the number of geometry updates.
    struct Case {
        const char* what;
        std::function<void(A&)> set;
        std::function<std::string(A&)> stored;
        std::string storedValue;
        std::vector<std::string> announced; // by the property's changing signal
        int geometryUpdates;
    };
    auto number = [](A& a) { return std::to_string(a.get_number()); };
    auto text = [](double v) {
        std::ostringstream out;
        out << v;
        return out.str();
    };
    // Turns a getter of a double property into a function returning its text. The inner lambda
    // copies both the formatter and the member pointer, so it stays usable after this call
    // returns.
    auto dbl = [text](const double& (A::*get)() const) {
        return [text, get](A& a) { return text((a.*get)()); };
    };
    // A corrected number counts twice: setting 0 announces 0 and updates the geometry, then the
    // correction announces 1 and updates it again. A corrected prestress also announces two
    // values, but causes no geometry update. The negative friction, angleDeg and bulblength are
    // expected to be stored as given.
    const Case cases[] = {
        {"number 0", [](A& a) { a.set_number(0); }, number, "1", {"0", "1"}, 2},
        {"number -3", [](A& a) { a.set_number(-3); }, number, "1", {"-3", "1"}, 2},
        {"number 4", [](A& a) { a.set_number(4); }, number, "4", {"4"}, 1},
        {"prestress -0.1",
         [](A& a) { a.set_prestress(-0.1); },
         dbl(&A::get_prestress),
         "0",
         {"-0.1", "0"},
         0},
        {"prestress 250", [](A& a) { a.set_prestress(250.0); }, dbl(&A::get_prestress), "250", {"250"}, 0},
        {"use_soil",
         [](A& a) { a.set_use_soil(false); },
         [](A& a) { return std::string(a.get_use_soil() ? "true" : "false"); },
         "false",
         {"false"},
         0},
        {"adesion", [](A& a) { a.set_adesion(800.0); }, dbl(&A::get_adesion), "800", {"800"}, 0},
        {"friction", [](A& a) { a.set_friction(-12.0); }, dbl(&A::get_friction), "-12", {"-12"}, 0},
        {"cableDiam", [](A& a) { a.set_cableDiam(0.02); }, dbl(&A::get_cableDiam), "0.02", {"0.02"}, 1},
        {"bulbDiam", [](A& a) { a.set_bulbDiam(0.2); }, dbl(&A::get_bulbDiam), "0.2", {"0.2"}, 1},
        {"alphaD", [](A& a) { a.set_alphaD(1.4); }, dbl(&A::get_alphaD), "1.4", {"1.4"}, 1},
        {"angleDeg", [](A& a) { a.set_angleDeg(-15.0); }, dbl(&A::get_angleDeg), "-15", {"-15"}, 1},
        {"freelength", [](A& a) { a.set_freelength(8.0); }, dbl(&A::get_freelength), "8", {"8"}, 1},
        {"bulblength", [](A& a) { a.set_bulblength(-6.0); }, dbl(&A::get_bulblength), "-6", {"-6"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh anchor for each case keeps the values and counts of one case out of the next.
        osg::ref_ptr<A> anchor = new A;
        Announced announced;
        anchor->numberChanging.connect(&announced, &Announced::onChanging<int>);
        anchor->use_soilChanging.connect(&announced, &Announced::onChanging<bool>);
        // All the double properties are watched, not just the one under test, so a setter that
        // also changed another of them would add an unexpected value to the list.
        for (auto* signal :
             {&anchor->prestressChanging, &anchor->adesionChanging, &anchor->frictionChanging,
              &anchor->cableDiamChanging, &anchor->bulbDiamChanging, &anchor->alphaDChanging,
              &anchor->angleDegChanging, &anchor->freelengthChanging, &anchor->bulblengthChanging})
            signal->connect(&announced, &Announced::onChanging<double>);
        Recorder geometry;
        // Listening starts after construction, so updates raised while the defaults were being set
        // are not counted.
        geometry.listenGeometry(anchor.get());
        c.set(*anchor);
        EXPECT_EQ(c.stored(*anchor), c.storedValue);
        EXPECT_EQ(announced.values, c.announced);
        EXPECT_EQ(geometry.count("geometry"), c.geometryUpdates);
    }
}

// Compares the whole payload with hand-packed defaults, then checks the colour and the links,
// which the payload comparison does not cover.
TEST(Anchor, ANewAnchorHasItsDefaultsAndNoLinks) {
    osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
    EXPECT_EQ(hex(partOf(recordOf(anchor.get()), "pAnchorGroup").payload), hex(AnchorFields().bytes()));
    EXPECT_EQ(anchor->getColor(), osg::Vec4f(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_FALSE(anchor->get_amat().valid());
    EXPECT_FALSE(anchor->get_acrit().valid());
    // The link properties carry the type names their property items are registered for.
    iClass* cls = anchor->getClass();
    // These are plain strings, so a mistyped name would compile; only a comparison such as this
    // one reveals it.
    EXPECT_EQ(cls->getProperty("amat")->getType(), "osg::observer_ptr<pAnchorMaterialGroup>");
    EXPECT_EQ(cls->getProperty("acrit")->getType(), "osg::observer_ptr<pAnchorCriterionGroup>");
}

// initialize() is a hook of the class's own: it runs the defaults again, with the slots connected.
class tInitializedAnchor : public pAnchorGroup {
public:
    using pAnchorGroup::initialize;
};

// Changes a few values, runs initialize on the live object, and then uses the number of geometry
// updates to show whether each slot is still connected just once.
TEST(Anchor, InitializeRestoresTheDefaultsAndKeepsOneConnectionPerSlot) {
    osg::ref_ptr<tInitializedAnchor> anchor = new tInitializedAnchor;
    anchor->set_bulblength(6.0);
    anchor->set_number(3);
    anchor->set_use_soil(false);
    Recorder geometry;
    geometry.listenGeometry(anchor.get());
    anchor->initialize();
    EXPECT_EQ(hex(fieldsOf(*anchor).bytes()), hex(AnchorFields().bytes()));
    // The slots stay connected during initialize, so restoring the bulb length and the number
    // raises updates. Their exact count is left open.
    EXPECT_GT(geometry.count("geometry"), 0);
    // Drops the updates from initialize, so the count below belongs to set_number alone.
    geometry.events.clear();
    anchor->set_number(0);
    EXPECT_EQ(anchor->get_number(), 1);
    // Two updates are expected, one for 0 and one for the correction to 1. A slot connected a
    // second time by initialize would push the count higher.
    EXPECT_EQ(geometry.count("geometry"), 2);
}

// --- Anchor: the record --------------------------------------------------------------------

TEST(AnchorRecord, HoldsTheThirteenFieldsInTheirOrder) {
    // The payload is packed by hand and not by the anchor. A plain save and load would still
    // succeed if read and write shared the same wrong order; comparing each of them with these
    // bytes exposes that.
    const AnchorFields f = distinctFields();
    osg::ref_ptr<pAnchorGroup> source = new pAnchorGroup;
    // The source anchor only supplies a complete record around the part; its own payload is
    // replaced.
    const std::string record = withPart(recordOf(source.get()), "pAnchorGroup", f.bytes());
    EXPECT_EQ(partOf(record, "pAnchorGroup").version, 3);
    osg::ref_ptr<pAnchorGroup> anchor = readAs<pAnchorGroup>(record);
    EXPECT_EQ(hex(fieldsOf(*anchor).bytes()), hex(f.bytes()));
    EXPECT_EQ(anchorPart(anchor.get()), hex(f.bytes()));
    // Read ids wait for resolveLinks.
    EXPECT_FALSE(anchor->get_amat().valid());
    EXPECT_FALSE(anchor->get_acrit().valid());
}

// Packs the same values in the two older layouts and expects exactly the fields of that layout to
// arrive, with the rest left at their defaults.
TEST(AnchorRecord, OlderRecordsLeaveTheLaterFieldsAtTheirDefaults) {
    AnchorFields f = distinctFields();
    osg::ref_ptr<pAnchorGroup> source = new pAnchorGroup;
    const std::string record = recordOf(source.get());
    struct Case {
        int version;
        AnchorFields expected;
    };
    // Version 1 ends with prestress, so the four later fields are expected at 0, 0, true and 1.
    AnchorFields v1 = f;
    v1.adesion = 0.0;
    v1.friction = 0.0;
    v1.useSoil = true;
    v1.alphaD = 1.0;
    // Version 2 lacks only alphaD.
    AnchorFields v2 = f;
    v2.alphaD = 1.0;
    for (const Case& c : {Case{1, v1}, Case{2, v2}}) {
        SCOPED_TRACE(c.version);
        // The version number and the payload are replaced together; with one alone the reader
        // would expect a different length from the one it gets.
        osg::ref_ptr<pAnchorGroup> anchor =
            readAs<pAnchorGroup>(withPartVersion(record, "pAnchorGroup", c.version, f.bytes(c.version)));
        EXPECT_EQ(hex(fieldsOf(*anchor).bytes()), hex(c.expected.bytes()));
    }
}

// Values from a record get the same correction as values set by hand: a stored 0 becomes 1 and a
// stored -50 becomes 0.
TEST(AnchorRecord, AStoredNumberBelowOneReadsAsOneAndANegativePrestressAsZero) {
    AnchorFields f = distinctFields();
    f.number = 0;
    f.prestress = -50.0;
    osg::ref_ptr<pAnchorGroup> source = new pAnchorGroup;
    osg::ref_ptr<pAnchorGroup> anchor =
        readAs<pAnchorGroup>(withPart(recordOf(source.get()), "pAnchorGroup", f.bytes()));
    EXPECT_EQ(anchor->get_number(), 1);
    EXPECT_EQ(anchor->get_prestress(), 0.0);
}

TEST(AnchorRecord, AShortPartIsADamagedRecord) {
    osg::ref_ptr<pAnchorGroup> source = new pAnchorGroup;
    const std::string record = recordOf(source.get());
    const std::string full = distinctFields().bytes();
    // The lengths are 3, 77 and 84 bytes of 85: inside the first id, just before the last field,
    // and one byte short. The 77 bytes would form a complete version 2 payload, but the part is
    // still marked version 3 and so must be refused.
    for (std::size_t keep : {std::size_t(3), full.size() - 8, full.size() - 1}) {
        SCOPED_TRACE(keep);
        // A new anchor each time, so no round starts from one that a failed read has already
        // touched.
        osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
        EXPECT_THROW(readRecord(anchor.get(), withPart(record, "pAnchorGroup", full.substr(0, keep))),
                     KestrumReadError);
    }
}

// --- Anchor: links --------------------------------------------------------------------------

// A wall in the geometrics layer, two materials and two criteria, with known ids.
class AnchorDocument : public Document {
protected:
    // The ids are fixed so that tests can write them into hand-packed records. The second material
    // and criterion are there so that binding to just any object of the right class would be
    // noticed.
    AnchorDocument() {
        wall = addWithId<pSheetPilingGroup>(geometrics, 57);
        m1 = addWithId<pAnchorMaterialGroup>(materials, 12);
        m2 = addWithId<pAnchorMaterialGroup>(materials, 13);
        c1 = addWithId<pAnchorCriterionGroup>(criteria, 40);
        c2 = addWithId<pAnchorCriterionGroup>(criteria, 41);
    }
    // Gives the object its id before it enters the layer, so it is never found there under another
    // one.
    template <class T> osg::ref_ptr<T> addWithId(iNodeLayer* layer, std::int32_t uid) {
        osg::ref_ptr<T> object = new T;
        object->setUniqueId(uid);
        layer->addObject(object.get(), true);
        return object;
    }
    // An anchor read from a record with these ids (wall, material, criterion), in the layer.
    osg::ref_ptr<pAnchorGroup> readAnchor(std::int32_t wallUid, std::int32_t materialUid,
                                          std::int32_t criterionUid) {
        AnchorFields f = distinctFields();
        f.material = materialUid;
        f.criterion = criterionUid;
        osg::ref_ptr<pAnchorGroup> source = new pAnchorGroup;
        std::string record = withPart(recordOf(source.get()), "pAnchorGroup", f.bytes());
        // The wall's id lies in the part of a base class, so it is replaced separately from the
        // anchor's own payload.
        record = withPart(record, "pAppliedConstraintGroup", int32Bytes(wallUid) + doubleBytes(2.5));
        osg::ref_ptr<pAnchorGroup> anchor = readAs<pAnchorGroup>(record);
        // The anchor joins the document with its ids read but its links still empty; a test that
        // needs them bound has to call resolveLinks itself.
        geometrics->addObject(anchor.get(), true);
        return anchor;
    }

    osg::ref_ptr<pSheetPilingGroup> wall;
    osg::ref_ptr<pAnchorMaterialGroup> m1, m2;
    osg::ref_ptr<pAnchorCriterionGroup> c1, c2;
};

// Follows the written id through three states of a link: bound to an object, cleared on purpose,
// and pointing to an object that no longer exists.
TEST_F(AnchorDocument, TheStoredIdsFollowTheLinks) {
    osg::ref_ptr<pAnchorGroup> anchor = new pAnchorGroup;
    anchor->set_amat(pAnchorMaterialObserver(m1.get()));
    anchor->set_acrit(pAnchorCriterionObserver(c2.get()));
    AnchorFields f;
    f.material = 12;
    f.criterion = 41;
    EXPECT_EQ(anchorPart(anchor.get()), hex(f.bytes()));
    // Clearing the link explicitly also clears the id, so -1 is written, unlike the expired link
    // below.
    anchor->set_amat(pAnchorMaterialObserver());
    f.material = -1;
    EXPECT_EQ(anchorPart(anchor.get()), hex(f.bytes()));
    // An expired link: the id stays and is written again.
    osg::ref_ptr<pAnchorCriterionGroup> gone = addWithId<pAnchorCriterionGroup>(criteria, 77);
    anchor->set_acrit(pAnchorCriterionObserver(gone.get()));
    // The observer does not keep its object alive. Both the layer's reference and the local one
    // must go before the link expires.
    criteria->removeObject(gone.get(), true);
    gone = nullptr;
    EXPECT_FALSE(anchor->get_acrit().valid());
    f.criterion = 77;
    EXPECT_EQ(anchorPart(anchor.get()), hex(f.bytes()));
}

// Checks that an id alone is not enough: the object found under it must also have the class of the
// link. An id that cannot be bound is kept and not reset to -1.
TEST_F(AnchorDocument, ResolveLinksBindsOnlyObjectsOfEachLinksClass) {
    struct Case {
        const char* what;
        std::int32_t material, criterion;
        // Null means that the link must stay empty.
        iNodeGroup* boundMaterial;
        iNodeGroup* boundCriterion;
    };
    // In the second case id 40 exists but belongs to a criterion, so the material link stays empty
    // while getMaterialUid still returns 40. The third case is the reverse, with material 12 given
    // as the criterion.
    const Case cases[] = {
        {"both found", 12, 41, m1.get(), c2.get()},
        {"the material id names a criterion", 40, 41, nullptr, c2.get()},
        {"the criterion id names a material", 13, 12, m2.get(), nullptr},
        {"nothing has the ids", 500, 501, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<pAnchorGroup> anchor = readAnchor(57, c.material, c.criterion);
        anchor->resolveLinks();
        EXPECT_EQ(anchor->get_target().get(), wall.get());
        EXPECT_EQ(anchor->get_amat().get(), c.boundMaterial);
        EXPECT_EQ(anchor->get_acrit().get(), c.boundCriterion);
        EXPECT_EQ(anchor->getMaterialUid(), c.material);
        EXPECT_EQ(anchor->getCriterionUid(), c.criterion);
        // Removed again so that the next case works in a document holding only its own anchor.
        geometrics->removeObject(anchor.get(), true);
    }
}

// Runs once before and once after resolveLinks, because a copy must carry the ids even when there
// is no bound object to take them from.
TEST_F(AnchorDocument, ACopyHasEveryValueAndBothIds) {
    for (bool resolved : {false, true}) {
        SCOPED_TRACE(resolved ? "links bound" : "links not resolved");
        osg::ref_ptr<pAnchorGroup> anchor = readAnchor(57, 13, 40);
        if (resolved)
            anchor->resolveLinks();
        // The clone is cast back to the anchor class and handed to a ref_ptr straight away, which
        // keeps it alive for the checks.
        osg::ref_ptr<pAnchorGroup> copy =
            dynamic_cast<pAnchorGroup*>(anchor->clone(osg::CopyOp::SHALLOW_COPY));
        ASSERT_NE(copy, nullptr);
        AnchorFields expected = distinctFields();
        expected.material = 13;
        expected.criterion = 40;
        EXPECT_EQ(hex(fieldsOf(*copy).bytes()), hex(expected.bytes()));
        // Copying does not bind anything by itself: an unresolved source gives an unresolved copy,
        // which still knows ids 13 and 40.
        EXPECT_EQ(copy->get_amat().get(), resolved ? m2.get() : nullptr);
        EXPECT_EQ(copy->get_acrit().get(), resolved ? c1.get() : nullptr);
        EXPECT_EQ(copy->getTargetUid(), 57);
        // The copy's own slots: its corrections work.
        copy->set_number(-1);
        EXPECT_EQ(copy->get_number(), 1);
        geometrics->removeObject(anchor.get(), true);
    }
}

// Replays an import step by step: copy through records, give new ids, pass the changes on to all
// copies, add them to the layers, and bind the links last.
TEST_F(AnchorDocument, ImportedAnchorsFollowTheNewIdsOfTheirMaterialAndCriterion) {
    // Imported copies of the wall, a material and a criterion get new ids; the sources stay.
    osg::ref_ptr<pAnchorGroup> anchor = readAnchor(57, 12, 41);
    anchor->resolveLinks();
    std::vector<std::pair<iNodeLayer*, osg::ref_ptr<iNodeGroup>>> imported;
    // The order fixes the indices used below: 0 wall, 1 material, 2 criterion, 3 anchor.
    for (auto [layer, object] :
         std::vector<std::pair<iNodeLayer*, iNodeGroup*>>{{geometrics, wall.get()},
                                                          {materials, m1.get()},
                                                          {criteria, c2.get()},
                                                          {geometrics, anchor.get()}}) {
        // Creates each copy from its class name, so the loop needs no knowledge of the concrete
        // types.
        osg::ref_ptr<iNodeGroup> copy = dynamic_cast<iNodeGroup*>(Kestrum::newClass(object->getClassName()));
        readRecord(copy.get(), recordOf(object));
        imported.emplace_back(layer, copy);
    }
    // No new id equals an old one, so an id changed from 57 to 157 cannot be changed again by a
    // later pair.
    const std::pair<std::int32_t, std::int32_t> renumbered[] = {{57, 157}, {12, 112}, {41, 141}};
    for (std::size_t i = 0; i < 3; ++i)
        imported[i].second->setUniqueId(renumbered[i].second);
    // Each change is offered to each copy, since a copy cannot tell beforehand which of its ids
    // are affected. Without this step the new anchor would still hold 57, 12 and 41 and bind to
    // the source objects, which are in the same document.
    for (const auto& [oldUid, newUid] : renumbered)
        for (auto& [layer, object] : imported)
            object->updateTargetUid(oldUid, newUid);
    // All copies enter their layers before any link is resolved, so binding does not depend on
    // their order in the list.
    for (auto& [layer, object] : imported)
        layer->addObject(object.get(), true);
    for (auto& [layer, object] : imported)
        object->resolveLinks();

    auto* newAnchor = dynamic_cast<pAnchorGroup*>(imported[3].second.get());
    ASSERT_NE(newAnchor, nullptr);
    EXPECT_EQ(newAnchor->getTargetUid(), 157);
    EXPECT_EQ(newAnchor->getMaterialUid(), 112);
    EXPECT_EQ(newAnchor->getCriterionUid(), 141);
    EXPECT_EQ(newAnchor->get_target().get(), imported[0].second.get());
    EXPECT_EQ(newAnchor->get_amat().get(), imported[1].second.get());
    EXPECT_EQ(newAnchor->get_acrit().get(), imported[2].second.get());
    // The source keeps its own.
    EXPECT_EQ(anchor->get_amat().get(), m1.get());
    // Renumbering the copies must not reach the anchor they were made from.
    EXPECT_EQ(anchor->getCriterionUid(), 41);
}

// --- Material and criterion ----------------------------------------------------------------

TEST(AnchorMaterial, DefaultsCopyAndRecord) {
    // Covers the defaults, a clone and a record in turn. Each stage uses different numbers, so a
    // value left over from the stage before would fail the comparison.
    osg::ref_ptr<pAnchorMaterialGroup> material = new pAnchorMaterialGroup;
    EXPECT_EQ(material->get_young(), 2.1e10);
    EXPECT_EQ(material->get_poisson(), 0.3);
    EXPECT_EQ(hex(partOf(recordOf(material.get()), "pAnchorMaterialGroup").payload),
              hex(doubleBytes(2.1e10) + doubleBytes(0.3)));
    material->set_young(1.95e10);
    material->set_poisson(0.28);
    osg::ref_ptr<pAnchorMaterialGroup> copy =
        dynamic_cast<pAnchorMaterialGroup*>(material->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->get_young(), 1.95e10);
    EXPECT_EQ(copy->get_poisson(), 0.28);
    // The record around the part comes from the changed material, but its payload is replaced, so
    // 1.8e10 and 0.25 can only come from the packed bytes.
    osg::ref_ptr<pAnchorMaterialGroup> read = readAs<pAnchorMaterialGroup>(
        withPart(recordOf(material.get()), "pAnchorMaterialGroup", doubleBytes(1.8e10) + doubleBytes(0.25)));
    EXPECT_EQ(read->get_young(), 1.8e10);
    EXPECT_EQ(read->get_poisson(), 0.25);
}

// Packs the fields of a version 1 record: four doubles followed by two map keys. Version 2 adds
// the key of the number of profiles, which callers append themselves.
std::string criterionPayload(double fyk, double gammas, double csi3, double csi4, int csiType, int soil) {
    return doubleBytes(fyk) + doubleBytes(gammas) + doubleBytes(csi3) + doubleBytes(csi4) +
           int32Bytes(csiType) + int32Bytes(soil);
}

TEST(AnchorCriterion, ANewCriterionHasItsDefaults) {
    osg::ref_ptr<pAnchorCriterionGroup> criterion = new pAnchorCriterionGroup;
    EXPECT_EQ(criterion->get_fyk(), 1860.0);
    EXPECT_EQ(criterion->get_gammas(), 1.15);
    EXPECT_EQ(criterion->get_csi3(), 1.6);
    EXPECT_EQ(criterion->get_csi4(), 1.55);
    // Compares pointers, so this checks that the property uses the shared map and not an equal
    // copy of it.
    EXPECT_EQ(criterion->get_numeroProfili().map, pAnchorCriterionGroup::getProfiles());
    EXPECT_EQ(criterion->get_numeroProfili().getStrAt(criterion->get_numeroProfili().current), ">=5");
    EXPECT_EQ(criterion->get_csiType().map, pAnchorCriterionGroup::getCsiTypes());
    EXPECT_EQ(criterion->get_csiType().current, 0);
    EXPECT_EQ(criterion->get_csiType().getStrAt(0), "Valori medi");
    EXPECT_EQ(criterion->get_soilcoefftype().map, pAnchorCriterionGroup::getSoilCoeffTypes());
    EXPECT_EQ(criterion->get_soilcoefftype().current, 0);
    EXPECT_EQ(criterion->get_soilcoefftype().getStrAt(0), "Coefficiente di spinta a riposo K0");
    // Pins the labels together with their keys. Records store only the key, so a renumbered entry
    // would give saved criteria another meaning.
    EXPECT_EQ(*pAnchorCriterionGroup::getProfiles(),
              (iSimpleMapList{{"1", 0}, {"2", 1}, {"3", 2}, {"4", 3}, {">=5", 4}}));
    EXPECT_EQ(*pAnchorCriterionGroup::getSoilCoeffTypes(),
              (iSimpleMapList{{"Coefficiente di spinta a riposo K0", 0},
                              {"Coefficiente di spinta attiva Ka", 1},
                              {"Valore medio tra K0 e Ka", 2}}));
    // The trailing 4 is the key of ">=5", whose table factors 1.6 and 1.55 match the two defaults
    // checked above.
    EXPECT_EQ(hex(partOf(recordOf(criterion.get()), "pAnchorCriterionGroup").payload),
              hex(criterionPayload(1860.0, 1.15, 1.6, 1.55, 0, 0) + int32Bytes(4)));
}

TEST(AnchorCriterion, ChoosingTheNumberOfProfilesSetsBothFactorsFromTheTable) {
    // NTC 2018, Tab. 6.6.IV (anchors): xi3 and xi4 for 1, 2, 3, 4 and 5 or more profiles.
    const double table[][2] = {{1.80, 1.80}, {1.75, 1.70}, {1.70, 1.65}, {1.65, 1.60}, {1.60, 1.55}};
    for (int key : {0, 3, 1, 2, 4}) {
        SCOPED_TRACE(key);
        osg::ref_ptr<pAnchorCriterionGroup> criterion = new pAnchorCriterionGroup;
        // Neither 1.9 nor 2.1 occurs in the table, so a table value found afterwards proves that
        // the factor was replaced.
        criterion->set_csi3(1.9); // by hand, then replaced
        criterion->set_csi4(2.1);
        criterion->set_numeroProfili(iSimpleMapListPtr(pAnchorCriterionGroup::getProfiles(), key));
        // Key 4 is the one a new criterion already has, so setting it is no change and nothing is
        // derived.
        if (key == 4) {
            // The same number again changes nothing: the hand-set factors stay.
            EXPECT_EQ(criterion->get_csi3(), 1.9);
            continue;
        }
        EXPECT_EQ(criterion->get_csi3(), table[key][0]);
        EXPECT_EQ(criterion->get_csi4(), table[key][1]);
        // A factor edited afterwards stays until the number changes again.
        criterion->set_csi4(1.33);
        EXPECT_EQ(criterion->get_csi4(), 1.33);
    }
    // A key outside the table leaves the factors.
    osg::ref_ptr<pAnchorCriterionGroup> criterion = new pAnchorCriterionGroup;
    criterion->set_csi3(1.9);
    // Key 9 has no row. It is stored as given, csi3 keeps the hand-set 1.9 and csi4 its default
    // 1.55.
    criterion->set_numeroProfili(iSimpleMapListPtr(pAnchorCriterionGroup::getProfiles(), 9));
    EXPECT_EQ(criterion->get_numeroProfili().current, 9);
    EXPECT_EQ(criterion->get_csi3(), 1.9);
    EXPECT_EQ(criterion->get_csi4(), 1.55);
}

// Loading has to restore the number of profiles without letting it derive the factors again, or
// edits made by hand would be lost on each load.
TEST(AnchorCriterion, SavedAndReadBackItKeepsTheFactorsTheUserSet) {
    osg::ref_ptr<pAnchorCriterionGroup> criterion = new pAnchorCriterionGroup;
    criterion->set_numeroProfili(iSimpleMapListPtr(pAnchorCriterionGroup::getProfiles(), 1)); // "2"
    // Key 1 has just set the factors to 1.75 and 1.70. Changing csi3 to 1.9 makes it differ from
    // the table, so a derivation during reading would show as 1.75.
    criterion->set_csi3(1.9);
    osg::ref_ptr<pAnchorCriterionGroup> read = readAs<pAnchorCriterionGroup>(recordOf(criterion.get()));
    EXPECT_EQ(read->get_csi3(), 1.9);
    EXPECT_EQ(read->get_csi4(), 1.70);
    EXPECT_EQ(read->get_numeroProfili().getStrAt(read->get_numeroProfili().current), "2");
    EXPECT_EQ(read->get_numeroProfili().map, pAnchorCriterionGroup::getProfiles());
    // After reading, a number chosen in the grid derives the factors again.
    read->set_numeroProfili(iSimpleMapListPtr(pAnchorCriterionGroup::getProfiles(), 0));
    EXPECT_EQ(read->get_csi3(), 1.80);

    // A record packed by hand, each version.
    const std::string base = recordOf(criterion.get());
    // The factors 1.7 and 1.6 match no row as a pair. Key 2 would derive 1.65 for csi4 and key 4
    // would derive 1.60 and 1.55, so each case detects an unwanted derivation.
    const std::string fields = criterionPayload(1770.0, 1.2, 1.7, 1.6, 1, 2);
    struct Case {
        int version;
        std::string payload;
        int profiles;
    };
    // The version 1 payload ends before the number of profiles, so the default key 4 is expected
    // there.
    for (const Case& c :
         {Case{2, fields + int32Bytes(2), 2}, Case{2, fields + int32Bytes(4), 4}, Case{1, fields, 4}}) {
        // Gives each case its own number in a failure message: 22, 24 and 14.
        SCOPED_TRACE(c.version * 10 + c.profiles);
        osg::ref_ptr<pAnchorCriterionGroup> r = readAs<pAnchorCriterionGroup>(
            withPartVersion(base, "pAnchorCriterionGroup", c.version, c.payload));
        EXPECT_EQ(r->get_fyk(), 1770.0);
        EXPECT_EQ(r->get_gammas(), 1.2);
        EXPECT_EQ(r->get_csi3(), 1.7);
        EXPECT_EQ(r->get_csi4(), 1.6);
        EXPECT_EQ(r->get_csiType(), iSimpleMapListPtr(pAnchorCriterionGroup::getCsiTypes(), 1));
        EXPECT_EQ(r->get_soilcoefftype(), iSimpleMapListPtr(pAnchorCriterionGroup::getSoilCoeffTypes(), 2));
        EXPECT_EQ(r->get_numeroProfili(),
                  iSimpleMapListPtr(pAnchorCriterionGroup::getProfiles(), c.profiles));
        // Written again, the record has the version 2 layout, so the version 1 case gains the key
        // 4 at its end.
        EXPECT_EQ(hex(partOf(recordOf(r.get()), "pAnchorCriterionGroup").payload),
                  hex(fields + int32Bytes(c.profiles)));
    }
}

// The copy must take over a hand-set factor that disagrees with its number of profiles, and
// afterwards react to its own changes without touching the source.
TEST(AnchorCriterion, ACopyHasTheSourceFactorsAndDerivesOnItsOwn) {
    osg::ref_ptr<pAnchorCriterionGroup> criterion = new pAnchorCriterionGroup;
    criterion->set_numeroProfili(iSimpleMapListPtr(pAnchorCriterionGroup::getProfiles(), 2));
    // Key 2 has just set csi3 to 1.70; 1.95 replaces it, so a copy that derived its factors anew
    // would differ in the payload comparison.
    criterion->set_csi3(1.95);
    criterion->set_fyk(1770.0);
    criterion->set_csiType(iSimpleMapListPtr(pAnchorCriterionGroup::getCsiTypes(), 1));
    osg::ref_ptr<pAnchorCriterionGroup> copy =
        dynamic_cast<pAnchorCriterionGroup*>(criterion->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(hex(partOf(recordOf(copy.get()), "pAnchorCriterionGroup").payload),
              hex(partOf(recordOf(criterion.get()), "pAnchorCriterionGroup").payload));
    copy->set_numeroProfili(iSimpleMapListPtr(pAnchorCriterionGroup::getProfiles(), 3));
    EXPECT_EQ(copy->get_csi3(), 1.65);
    // The copy's csi3 went to 1.65 through its own slot, while the source still has the 1.95 set
    // by hand.
    EXPECT_EQ(criterion->get_csi3(), 1.95);
}

} // namespace

} // namespace brenmo_anchor_test
