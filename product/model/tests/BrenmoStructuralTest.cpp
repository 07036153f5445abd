// The wall, the base of the elements applied to it, constraints and springs.

#include "BrenmoTestSupport.h"

#include "family/model/mCriterionGroup.h"
#include "family/model/mMaterialGroup.h"
#include "product/model/pConstraintGroup.h"
#include "product/model/pSheetPilingGroup.h"
#include "product/model/pSpringGroup.h"

#include <functional>

namespace brenmo_structural_test {

using namespace brenmo_test;

namespace {

// Builds the stored form of one checked value: a flag byte of 1 or 0, then the bytes of the
// number. The count constructor is needed for the zero byte, since a string made from the literal
// "\0" would be empty.
std::string component(bool checked, double value) {
    return std::string(1, checked ? '\1' : '\0') + doubleBytes(value);
}

// Reads a record into a new object of the given class. Links come back as ids only; a test that
// needs the objects behind them has to add the result to a document and call resolveLinks.
template <class T> osg::ref_ptr<T> readAs(const std::string& record) {
    osg::ref_ptr<T> object = new T;
    readRecord(object.get(), record);
    return object;
}

// --- The wall ------------------------------------------------------------------------------

TEST(Wall, DepthKeepsTheLevelAndUpdatesTheGeometry) {
    // The last two fields are the state after the call, and in each case the level is the depth
    // with its sign turned: a depth of 5 puts the excavation level at -5.
    struct Case {
        const char* what;
        double set;
        // Depth signals and geometry updates, in order (the wall's own slot runs before the
        // recorder, which was connected later).
        std::vector<std::string> events;
        double depth;
        double level;
    };
    // In the last case the correction is nested in the first change: "changing 0" to "changed 0"
    // lie between "changing -2" and "changed -2". The last signal thus still carries -2 although
    // the depth is 0, so a listener that needs the final value must ask get_depth.
    const Case cases[] = {
        {"a new depth", 5.0, {"changing 5", "geometry", "changed 5"}, 5.0, -5.0},
        {"the same depth", 3.0, {}, 3.0, -3.0},
        // The base refuses a level above the head and sets it to 0: one correction, then the
        // geometry is updated by the inner and the outer slot.
        {"a depth above the head",
         -2.0,
         {"changing -2", "changing 0", "geometry", "changed 0", "geometry", "changed -2"},
         0.0,
         0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<pSheetPilingGroup> wall = new pSheetPilingGroup;
        // The cases rest on this starting state: setting 3.0 counts as no change only because a
        // new wall already has that depth.
        ASSERT_EQ(wall->get_depth(), 3.0);
        ASSERT_EQ(wall->getExcavationLevel(), -3.0);
        Recorder recorder;
        wall->depthChanging.connect(&recorder, &Recorder::onChanging<double>);
        wall->depthChanged.connect(&recorder, &Recorder::onChanged<double>);
        recorder.listenGeometry(wall.get());
        wall->set_depth(c.set);
        // The whole list is compared, so an extra geometry update or a changed order fails as well
        // as a missing signal.
        EXPECT_EQ(recorder.events, c.events);
        EXPECT_EQ(wall->get_depth(), c.depth);
        EXPECT_EQ(wall->getExcavationLevel(), c.level);
    }
}

// An id of -1 stands for no object. The wall's own part holds the material id and then the
// criterion id, while the excavation level lies in the part of its base class.
TEST(Wall, ANewWallWritesTwoEmptyIds) {
    osg::ref_ptr<pSheetPilingGroup> wall = new pSheetPilingGroup;
    const std::string record = recordOf(wall.get());
    EXPECT_EQ(hex(partOf(record, "pSheetPilingGroup").payload), hex(int32Bytes(-1) + int32Bytes(-1)));
    EXPECT_EQ(hex(partOf(record, "mRetainingStructureGroup").payload), hex(doubleBytes(-3.0)));
    // The depth follows the stored level.
    osg::ref_ptr<pSheetPilingGroup> read =
        readAs<pSheetPilingGroup>(withPart(record, "mRetainingStructureGroup", doubleBytes(-7.25)));
    // Only the level was replaced in the record, by -7.25; the depth of 7.25 shows that reading
    // derives it from the level.
    EXPECT_EQ(read->get_depth(), 7.25);
}

// Adds objects under ids chosen by the test, so that the bytes of a hand-made record can refer to
// them.
class WallDocument : public Document {
protected:
    template <class T> osg::ref_ptr<T> add(iNodeLayer* layer, std::int32_t uid) {
        osg::ref_ptr<T> object = new T;
        // The id is set before the object joins the layer, so it enters the document under the
        // number that the records use.
        object->setUniqueId(uid);
        layer->addObject(object.get(), true);
        return object;
    }
};

// Reading a wall and binding its links are two steps: the record gives the numbers 12 and 40, and
// resolveLinks looks for the objects. Id 40 is a criterion in the first round and a material in
// the second, where the criterion link must stay empty.
TEST_F(WallDocument, ReadIdsBindOnlyObjectsOfTheLinkClass) {
    osg::ref_ptr<mMaterialGroup> material = add<mMaterialGroup>(materials, 12);
    for (iNodeLayer* fortyLayer : {criteria, materials}) {
        const bool isCriterion = fortyLayer == criteria;
        SCOPED_TRACE(isCriterion ? "40 is a criterion" : "40 is a material");
        osg::ref_ptr<iNodeGroup> forty;
        if (isCriterion)
            forty = add<mCriterionGroup>(criteria, 40);
        else
            forty = add<mMaterialGroup>(materials, 40);
        // Serves only to produce a well-formed record, in which the two ids are then replaced.
        osg::ref_ptr<pSheetPilingGroup> source = new pSheetPilingGroup;
        source->setUniqueId(5001);
        const std::string record =
            withPart(recordOf(source.get()), "pSheetPilingGroup", int32Bytes(12) + int32Bytes(40));
        osg::ref_ptr<pSheetPilingGroup> wall = readAs<pSheetPilingGroup>(record);
        EXPECT_EQ(wall->getMaterialUid(), 12);
        EXPECT_EQ(wall->getCriterionUid(), 40);
        // Material 12 is already in the document here, so an empty link shows that reading alone
        // binds nothing.
        EXPECT_FALSE(wall->get_material().valid());
        // The wall joins the document first, because resolveLinks has to find the other objects
        // there.
        geometrics->addObject(wall.get(), true);
        wall->resolveLinks();
        EXPECT_EQ(wall->get_material().get(), material.get());
        EXPECT_EQ(wall->get_criterion().get(), isCriterion ? forty.get() : nullptr);
        // The id is written back even where no fitting object was found, so loading and saving a
        // document does not lose the reference.
        EXPECT_EQ(hex(partOf(recordOf(wall.get()), "pSheetPilingGroup").payload),
                  hex(int32Bytes(12) + int32Bytes(40)));
        // Clears the document for the next round, which adds another object with id 40. Material
        // 12 stays, as both rounds use it.
        geometrics->removeObject(wall.get(), true);
        fortyLayer->removeObject(forty.get(), true);
    }
}

// A clone must take over the values and ids but connect its signals to itself; the later changes
// on the copy tell the two apart.
TEST_F(WallDocument, ACopyHasTheSourceValuesAndItsOwnSlots) {
    osg::ref_ptr<mMaterialGroup> material = add<mMaterialGroup>(materials, 12);
    osg::ref_ptr<mCriterionGroup> criterion = add<mCriterionGroup>(criteria, 40);
    osg::ref_ptr<pSheetPilingGroup> wall = new pSheetPilingGroup;
    wall->set_depth(6.0);
    wall->set_material(pMaterialObserver(material.get()));
    wall->set_criterion(pCriterionObserver(criterion.get()));
    osg::ref_ptr<pSheetPilingGroup> copy =
        static_cast<pSheetPilingGroup*>(wall->clone(osg::CopyOp::SHALLOW_COPY));
    EXPECT_EQ(copy->get_depth(), 6.0);
    EXPECT_EQ(copy->getExcavationLevel(), -6.0);
    EXPECT_EQ(copy->get_material().get(), material.get());
    EXPECT_EQ(copy->get_criterion().get(), criterion.get());
    EXPECT_EQ(copy->getMaterialUid(), 12);
    EXPECT_EQ(copy->getCriterionUid(), 40);
    // If the copy's depth signal still led to the source, this call would move the source's level
    // to -8 and leave the copy's at -6.
    copy->set_depth(8.0);
    EXPECT_EQ(copy->getExcavationLevel(), -8.0);
    EXPECT_EQ(wall->get_depth(), 6.0);
    EXPECT_EQ(wall->getExcavationLevel(), -6.0);
    // Emptying a link empties its id.
    copy->set_material(pMaterialObserver());
    // Only the material id falls back to -1; the criterion id in the same part stays 40.
    EXPECT_EQ(hex(partOf(recordOf(copy.get()), "pSheetPilingGroup").payload),
              hex(int32Bytes(-1) + int32Bytes(40)));
}

// --- Applied elements ----------------------------------------------------------------------

TEST(AppliedElement, FollowsOnlyItsCurrentTarget) {
    // Two walls are needed to see that changing the target ends the connection to the old one as
    // well as making the new one.
    osg::ref_ptr<pSheetPilingGroup> a = new pSheetPilingGroup;
    osg::ref_ptr<pSheetPilingGroup> b = new pSheetPilingGroup;
    osg::ref_ptr<pConstraintGroup> element = new pConstraintGroup;
    EXPECT_EQ(element->getTargetUid(), -1);
    // The part holds the target's id followed by the distance from the wall top.
    EXPECT_EQ(hex(partOf(recordOf(element.get()), "pAppliedConstraintGroup").payload),
              hex(int32Bytes(-1) + doubleBytes(0.0)));
    element->set_target(pRetainingStructureObserver(a.get()));
    element->set_target(pRetainingStructureObserver(b.get()));
    EXPECT_EQ(element->getTargetUid(), b->getUniqueId());
    Recorder recorder;
    recorder.listenGeometry(element.get());
    // Wall A was the first target. An update that still reached the element would mean that the
    // second set_target had left the old connection in place.
    a->updateGeometry(false);
    EXPECT_EQ(recorder.count("geometry"), 0);
    b->updateGeometry(false);
    EXPECT_EQ(recorder.count("geometry"), 1);

    // Setting the same target changes nothing; with the force-set flag it follows B still once.
    recorder.events.clear();
    element->set_target(pRetainingStructureObserver(b.get()));
    EXPECT_TRUE(recorder.events.empty());
    // The property belongs to the class, not to this element, so the flag acts on every object
    // that shares it. It is switched back right after the call, or later tests would see equal
    // values treated as changes.
    iProperty* target = pAppliedConstraintGroup::staticClass()->getProperty("target");
    target->setForceSet(true);
    // The forced set runs the change path with the target already in place. Connecting again
    // without disconnecting first would make one update of B count twice below.
    element->set_target(pRetainingStructureObserver(b.get()));
    target->setForceSet(false);
    // Drops whatever the forced set itself recorded, so that only the next update of B is counted.
    recorder.events.clear();
    b->updateGeometry(false);
    EXPECT_EQ(recorder.count("geometry"), 1);

    // An empty link must do both: put the id back to -1 and stop following B.
    element->set_target(pRetainingStructureObserver());
    EXPECT_EQ(element->getTargetUid(), -1);
    recorder.events.clear();
    b->updateGeometry(false);
    EXPECT_EQ(recorder.count("geometry"), 0);
}

// Runs the same record with and without its wall. The id 57 must survive in both rounds, and where
// the wall exists, resolveLinks must also connect the geometry signal, as set_target does.
TEST_F(WallDocument, AReadElementBindsItsWallAndFollowsIt) {
    osg::ref_ptr<pConstraintGroup> source = new pConstraintGroup;
    const std::string record =
        withPart(recordOf(source.get()), "pAppliedConstraintGroup", int32Bytes(57) + doubleBytes(2.5));
    for (bool present : {true, false}) {
        SCOPED_TRACE(present ? "wall 57 present" : "no wall 57");
        // Stays null in the second round, so the comparison of the targets below then expects an
        // empty link.
        osg::ref_ptr<pSheetPilingGroup> wall;
        if (present)
            wall = add<pSheetPilingGroup>(geometrics, 57);
        osg::ref_ptr<pConstraintGroup> element = readAs<pConstraintGroup>(record);
        EXPECT_EQ(element->get_dist_wall_top(), 2.5);
        geometrics->addObject(element.get(), true);
        element->resolveLinks();
        EXPECT_EQ(element->get_target().get(), wall.get());
        EXPECT_EQ(element->getTargetUid(), 57);
        EXPECT_EQ(hex(partOf(recordOf(element.get()), "pAppliedConstraintGroup").payload),
                  hex(int32Bytes(57) + doubleBytes(2.5)));
        if (present) {
            Recorder recorder;
            recorder.listenGeometry(element.get());
            // No set_target was called on this element, so the event can only come from the
            // connection made while resolving.
            wall->updateGeometry(false);
            EXPECT_EQ(recorder.count("geometry"), 1);
            // Takes wall 57 out again; otherwise the second round would still find it and bind.
            geometrics->removeObject(wall.get(), true);
        }
        geometrics->removeObject(element.get(), true);
    }
}

// The distance is not clamped to the wall: negative and very large values are kept. The comparison
// after the round trip is exact, because the number is stored by its bytes and not as text.
TEST(AppliedElement, AnyDistanceIsStoredAsGiven) {
    for (double distance : {-7.5, 0.0, 1e300, -1e300}) {
        osg::ref_ptr<pSpringGroup> element = new pSpringGroup;
        element->set_dist_wall_top(distance);
        EXPECT_EQ(element->get_dist_wall_top(), distance);
        EXPECT_EQ(readAs<pSpringGroup>(recordOf(element.get()))->get_dist_wall_top(), distance);
    }
}

// --- Constraints and springs ---------------------------------------------------------------

TEST(ConstraintsAndSprings, EachComponentTakesAFlagOrAValueChange) {
    using Setter = void (pConstraintBaseGroup::*)(const iCheckedDouble&);
    using Getter = const iCheckedDouble& (pConstraintBaseGroup::*)() const;
    // Member pointers let one loop body test all three components; the name selects the property
    // whose signals the recorder listens to.
    struct Component {
        const char* name;
        Setter set;
        Getter get;
    };
    const Component components[] = {
        {"xcns", &pConstraintBaseGroup::set_xcns, &pConstraintBaseGroup::get_xcns},
        {"ycns", &pConstraintBaseGroup::set_ycns, &pConstraintBaseGroup::get_ycns},
        {"drillconstr", &pConstraintBaseGroup::set_drillconstr, &pConstraintBaseGroup::get_drillconstr},
    };
    // Both values differ from the initial (false, 0.0) in one half only: the first in the flag,
    // the second in the number. A setter that compared just one half would miss one of them.
    for (const Component& component : components)
        for (const iCheckedDouble value : {iCheckedDouble(true, 0.0), iCheckedDouble(false, 5.0)}) {
            SCOPED_TRACE(std::string(component.name) + (value.checked ? " checked" : " value"));
            osg::ref_ptr<pConstraintGroup> element = new pConstraintGroup;
            // Confirms the starting value, without which the single-half changes would prove
            // nothing.
            EXPECT_EQ((element.get()->*component.get)(), iCheckedDouble(false, 0.0));
            Recorder recorder;
            recorder.listen(element.get(), component.name);
            recorder.listenGeometry(element.get());
            (element.get()->*component.set)(value);
            EXPECT_EQ((element.get()->*component.get)(), value);
            // The geometry is brought up to date before the property, descriptor and object
            // signals go out, so a listener of those already meets the new geometry. The exact
            // list also excludes repeated signals.
            EXPECT_EQ(recorder.events,
                      (std::vector<std::string>{"geometry", std::string("property ") + component.name,
                                                std::string("descriptor ") + component.name, "object"}));
        }
}

// The values sit in the part of pConstraintBaseGroup, and the spring's own part is empty; the
// class name in the header is what tells a spring from a constraint.
TEST(ConstraintsAndSprings, ASpringComesBackWithItsClassAndSixValues) {
    osg::ref_ptr<pSpringGroup> spring = new pSpringGroup;
    spring->set_xcns(iCheckedDouble(true, 1500.0));
    // An unchecked component with a number other than zero: the number must be stored and read
    // back although its flag is off.
    spring->set_ycns(iCheckedDouble(false, -2.25));
    spring->set_drillconstr(iCheckedDouble(true, 0.125));
    const std::string record = recordOf(spring.get());
    EXPECT_EQ(hex(partOf(record, "pConstraintBaseGroup").payload),
              hex(std::string(1, '\1') + doubleBytes(1500.0) + std::string(1, '\0') + doubleBytes(-2.25) +
                  std::string(1, '\1') + doubleBytes(0.125)));
    EXPECT_EQ(partOf(record, "pSpringGroup").payload, "");

    std::stringbuf buffer(record, std::ios::in | std::ios::binary);
    iInStream in(&buffer);
    // Takes just the class name from the stream, to create the object by it; readRecord below is
    // given the whole record again and does not go on from this stream.
    const std::string className = Kestrum::readObjectHeader(in);
    ASSERT_EQ(className, "pSpringGroup");
    // This pointer owns the new object; the typed pointer after it is only a view and must not
    // outlive it.
    osg::ref_ptr<osg::Object> object = dynamic_cast<osg::Object*>(Kestrum::newClass(className));
    auto* read = dynamic_cast<pSpringGroup*>(object.get());
    ASSERT_NE(read, nullptr);
    readRecord(read, record);
    EXPECT_EQ(read->get_xcns(), iCheckedDouble(true, 1500.0));
    EXPECT_EQ(read->get_ycns(), iCheckedDouble(false, -2.25));
    EXPECT_EQ(read->get_drillconstr(), iCheckedDouble(true, 0.125));
}

// The kind check is one-sided: a base object accepts a derived one, as base and applied do with
// the spring, while the siblings constraint and spring do not match.
TEST(ConstraintsAndSprings, KindsAndLibraryNames) {
    osg::ref_ptr<pConstraintBaseGroup> base = new pConstraintBaseGroup;
    osg::ref_ptr<pConstraintGroup> constraint = new pConstraintGroup;
    osg::ref_ptr<pSpringGroup> spring = new pSpringGroup;
    osg::ref_ptr<pSheetPilingGroup> wall = new pSheetPilingGroup;
    osg::ref_ptr<pAppliedConstraintGroup> applied = new pAppliedConstraintGroup;
    EXPECT_FALSE(constraint->isSameKindAs(spring.get()));
    EXPECT_TRUE(constraint->isSameKindAs(constraint->cloneType()));
    EXPECT_TRUE(base->isSameKindAs(spring.get()));
    EXPECT_TRUE(applied->isSameKindAs(spring.get()));
    // The clone is wrapped at once in a ref_ptr that lives to the end of the statement, which
    // frees it after the name has been compared.
    EXPECT_STREQ(osg::ref_ptr<osg::Object>(spring->clone(osg::CopyOp::SHALLOW_COPY))->className(),
                 "pSpringGroup");
    // The library name is given per class and not inherited as it stands: pConstraintBaseGroup
    // answers "Ferrow", the classes above and below it "Brenmo".
    const std::pair<osg::Object*, const char*> names[] = {
        {base.get(), "Ferrow"}, {constraint.get(), "Brenmo"}, {spring.get(), "Brenmo"},
        {wall.get(), "Brenmo"}, {applied.get(), "Brenmo"},
    };
    for (const auto& [object, library] : names)
        EXPECT_STREQ(object->libraryName(), library) << object->className();
}

// --- Ids that change (import, paste) -------------------------------------------------------

TEST_F(WallDocument, ImportedLinksFollowTheNewIds) {
    // The source objects stay in the document with their ids, as after an import into the same
    // document; the imported copies get new ids.
    osg::ref_ptr<mMaterialGroup> material = add<mMaterialGroup>(materials, 12);
    osg::ref_ptr<mCriterionGroup> criterion = add<mCriterionGroup>(criteria, 40);
    osg::ref_ptr<pSheetPilingGroup> wall = add<pSheetPilingGroup>(geometrics, 57);
    wall->set_material(pMaterialObserver(material.get()));
    wall->set_criterion(pCriterionObserver(criterion.get()));
    osg::ref_ptr<pSpringGroup> spring = add<pSpringGroup>(geometrics, 70);
    spring->set_target(pRetainingStructureObserver(wall.get()));

    // Owns the copies until the layers take them. Its order follows the source list: 0 material, 1
    // criterion, 2 wall, 3 spring; the renumbering table uses the same positions.
    std::vector<osg::ref_ptr<iNodeGroup>> imported;
    const std::vector<std::pair<iNodeLayer*, iNodeGroup*>> sources = {{materials, material.get()},
                                                                      {criteria, criterion.get()},
                                                                      {geometrics, wall.get()},
                                                                      {geometrics, spring.get()}};
    for (const auto& [layer, object] : sources) {
        osg::ref_ptr<iNodeGroup> copy = dynamic_cast<iNodeGroup*>(Kestrum::newClass(object->getClassName()));
        // The copy gets its links as the old ids, 12 and 40 for the wall and 57 for the spring,
        // because a record holds numbers and not pointers.
        readRecord(copy.get(), recordOf(object));
        imported.push_back(copy);
    }
    // No new id equals an old one. A link already moved from 12 to 112 therefore cannot be changed
    // again by a later pair.
    const std::pair<std::int32_t, std::int32_t> renumbered[] = {{12, 112}, {40, 140}, {57, 157}, {70, 170}};
    for (std::size_t i = 0; i < imported.size(); ++i)
        imported[i]->setUniqueId(renumbered[i].second);
    // Every copy hears of every pair, since it is not known here which object refers to which: the
    // wall reacts to 12 and 40, the spring to 57.
    for (const auto& [oldUid, newUid] : renumbered)
        for (const auto& object : imported)
            object->updateTargetUid(oldUid, newUid);
    // The copies join the document only after their renumbering, so no two objects in it share an
    // id.
    for (std::size_t i = 0; i < imported.size(); ++i)
        sources[i].first->addObject(imported[i].get(), true);
    // A loop of its own, after all copies have been added: the links must find the other copies by
    // their new ids. Resolved with the old ids, they would bind to the source objects, which are
    // still there.
    for (const auto& object : imported)
        object->resolveLinks();

    auto* newWall = static_cast<pSheetPilingGroup*>(imported[2].get());
    auto* newSpring = static_cast<pSpringGroup*>(imported[3].get());
    EXPECT_EQ(newWall->getMaterialUid(), 112);
    EXPECT_EQ(newWall->getCriterionUid(), 140);
    // The ids alone would not show a wrong binding, so the pointers are compared with the copies
    // themselves.
    EXPECT_EQ(newWall->get_material().get(), imported[0].get());
    EXPECT_EQ(newWall->get_criterion().get(), imported[1].get());
    EXPECT_EQ(newSpring->getTargetUid(), 157);
    EXPECT_EQ(newSpring->get_target().get(), newWall);
    // The sources keep theirs.
    EXPECT_EQ(spring->get_target().get(), wall.get());
    EXPECT_EQ(wall->getMaterialUid(), 12);
}

} // namespace

namespace {

// --- Damaged records -----------------------------------------------------------------------

TEST(ProductRecords, AShortProductPartIsReportedAsADamagedRecord) {
    // Intact records serve as the starting point, so that in each case the cut is the only damage.
    osg::ref_ptr<pSpringGroup> spring = new pSpringGroup;
    const std::string springRecord = recordOf(spring.get());
    osg::ref_ptr<pSheetPilingGroup> wall = new pSheetPilingGroup;
    const std::string wallRecord = recordOf(wall.get());
    // The flag selects which object reads the record, as it must be of the class that wrote it.
    struct Case {
        const char* what;
        std::string record;
        bool isWall;
    };
    // The first three cases replace the payload of one part by a shorter one; the first, for
    // example, has the full target id 57 but only three bytes of the distance. The last leaves the
    // parts alone and cuts three bytes off the end of the whole record.
    const Case cases[] = {
        {"an applied element part cut inside the distance",
         withPart(springRecord, "pAppliedConstraintGroup", int32Bytes(57) + doubleBytes(9.0).substr(0, 3)),
         false},
        {"a constraint part cut inside the second component",
         withPart(springRecord, "pConstraintBaseGroup", component(true, 7.0) + std::string(1, '\1')), false},
        {"a wall part cut inside the criterion id",
         withPart(wallRecord, "pSheetPilingGroup", int32Bytes(12) + int32Bytes(40).substr(0, 2)), true},
        {"a record that ends inside the wall part", wallRecord.substr(0, wallRecord.size() - 3), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<pSpringGroup> readSpring = new pSpringGroup;
        osg::ref_ptr<pSheetPilingGroup> readWall = new pSheetPilingGroup;
        // Both branches are cast to the common base, because the conditional operator finds no
        // common type for two pointers to unrelated classes.
        Kestrum* target =
            c.isWall ? static_cast<Kestrum*>(readWall.get()) : static_cast<Kestrum*>(readSpring.get());
        // Reading must stop with the exception and not go on with values that were only half
        // there.
        EXPECT_THROW(readRecord(target, c.record), KestrumReadError);
    }
}

} // namespace

} // namespace brenmo_structural_test
