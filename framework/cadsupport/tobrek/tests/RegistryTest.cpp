// What loading the library leaves in the class registry and the handler manager, before any
// primitive exists; and the property-change pattern that every primitive property follows.

#include "framework/cadsupport/tobrek/iLineGroup.h"
#include "framework/cadsupport/tobrek/iPointGroup.h"
#include "framework/scene/entities/iGeometryHandler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tobrek_registry_test {

namespace {

// One row per registered class: name, parent, own stream record.
struct ClassRow {
    // The key for both registry lookups, and also the text that getClassName() and className()
    // must give back for an object made by this name.
    const char* name;
    // The direct parent only, compared as text, so moving a class to another base means changing
    // its row.
    const char* parent;
    // True where the class has both a read and a write function of its own; the test wants the two
    // present or absent together.
    bool ownRecord;
};

// Sorted by name. The test walks from this table to the registry, so a class that is registered
// but has no row here goes unnoticed; a new class needs a row and a new total in the count check.
const ClassRow Classes[] = {
    {"iArcGroup", "iPrimitiveGroup", true},
    {"iArcGroupHandler", "iGeometryHandler", false},
    {"iArcGroupRenderer", "iGeometryRenderer", false},
    {"iCircleGroup", "iPrimitiveGroup", true},
    {"iCircleGroupHandler", "iGeometryHandler", false},
    {"iCircleGroupRenderer", "iGeometryRenderer", false},
    {"iCreateArcIA", "iInteractor", false},
    {"iCreateArcIAControlBarItem", "iContControlBarItem", false},
    {"iCreateCircleIA", "iInteractor", false},
    {"iCreateCircleIAControlBarItem", "iContControlBarItem", false},
    {"iCreateCurveIA", "iCreatePolygonBaseIA", false},
    {"iCreateCurveIAControlBarItem", "iCreatePolygonBaseIAControlBarItem", false},
    {"iCreateEllipseIA", "iInteractor", false},
    {"iCreateEllipseIAControlBarItem", "iContControlBarItem", false},
    {"iCreateLineIA", "iInteractor", false},
    {"iCreateLineIAControlBarItem", "iContLinkControlBarItem", false},
    {"iCreateNGonsIA", "iInteractor", false},
    {"iCreateNGonsIAControlBarItem", "iContControlBarItem", false},
    {"iCreatePointIA", "iInteractor", false},
    {"iCreatePointIAControlBarItem", "iContControlBarItem", false},
    {"iCreatePolygonBaseIA", "iInteractor", false},
    {"iCreatePolygonBaseIAControlBarItem", "iOCControlBarItem", false},
    {"iCreatePolygonIA", "iCreatePolygonBaseIA", false},
    {"iCreatePolygonIAControlBarItem", "iCreatePolygonBaseIAControlBarItem", false},
    {"iCreateRectangleIA", "iInteractor", false},
    {"iCreateRectangleIAControlBarItem", "iContControlBarItem", false},
    {"iCurveGroup", "iPolygonGroup", true},
    {"iCurveGroupRenderer", "iGeometryRenderer", false},
    {"iEllipseGroup", "iPrimitiveGroup", true},
    {"iEllipseGroupHandler", "iGeometryHandler", false},
    {"iEllipseGroupRenderer", "iGeometryRenderer", false},
    {"iLineGroup", "iPrimitiveGroup", true},
    {"iLineGroupHandler", "iGeometryHandler", false},
    {"iLineGroupRenderer", "iGeometryRenderer", false},
    {"iNGonsGroup", "iCircleGroup", true},
    {"iNGonsGroupRenderer", "iCircleGroupRenderer", false},
    {"iPointGroup", "iPrimitiveGroup", false},
    {"iPointGroupRenderer", "iGeometryRenderer", false},
    {"iPolygonGroup", "iPrimitiveGroup", true},
    {"iPolygonGroupHandler", "iGeometryHandler", false},
    {"iPolygonGroupRenderer", "iGeometryRenderer", false},
    {"iPrimitiveGroup", "iGeometricGroup", false},
    {"iPropertyEditorLineGCb", "iPropertyEditorCallBack", false},
    {"iRectangleGroup", "iPrimitiveGroup", true},
    {"iRectangleGroupHandler", "iGeometryHandler", false},
    {"iRectangleGroupRenderer", "iGeometryRenderer", false},
};

} // namespace

// First in the program: no primitive has been constructed yet.
TEST(TobrekLoad, PropertiesRegisterWithTheFirstObjectOfTheirClass) {
    // The class entry exists before an object does, and the same pointer is asked again after the
    // construction below.
    iClass* line = iClass::findClass("iLineGroup");
    ASSERT_NE(line, nullptr);
    // False keeps the search to the class itself. Both checks hold only while no iLineGroup has
    // been constructed in the process; a test that made one earlier would have registered p1 and
    // p2 and these would fail.
    EXPECT_EQ(line->getProperty("p1", false), nullptr);
    EXPECT_EQ(line->getProperty("p2", false), nullptr);
    // The construction itself is the step under test: the same two lookups that gave null above
    // must now succeed.
    osg::ref_ptr<iLineGroup> made = new iLineGroup;
    for (const char* name : {"p1", "p2"}) {
        iProperty* property = line->getProperty(name, false);
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(property->getType(), "osg::Vec3") << name;
        EXPECT_EQ(property->getCategory(), "Geometry") << name;
        // osg::Vec3 is a typedef of osg::Vec3f, so the type name and the typeid agree although
        // they are spelled differently.
        EXPECT_TRUE(property->getValueType() == typeid(osg::Vec3f)) << name;
    }
    EXPECT_EQ(line->getProperties().size(), 2u);
    // The point declares none of its own.
    osg::ref_ptr<iPointGroup> point = new iPointGroup;
    // A point is constructed first, because an empty list before the first object would prove
    // nothing.
    EXPECT_TRUE(iClass::findClass("iPointGroup")->getProperties().empty());
}

// Checks each row in two stages: what the registry says about the class, then what an object made
// from the name says about itself.
TEST(TobrekLoad, RegistersEveryClassWithItsParentVersionAndRecord) {
    ASSERT_EQ(std::size(Classes), 46u);
    for (const ClassRow& row : Classes) {
        SCOPED_TRACE(row.name);
        // There are two ways to look up a name, through Kestrum and through iClass, and both must
        // know it.
        EXPECT_TRUE(Kestrum::findClass(row.name));
        iClass* cls = iClass::findClass(row.name);
        ASSERT_NE(cls, nullptr);
        EXPECT_TRUE(cls->isRegistered());
        EXPECT_EQ(cls->getParentName(), row.parent);
        EXPECT_EQ(cls->getVersion(), 1);
        // Only the presence of the functions is compared. For example iPointGroup has neither,
        // since it adds no data to the record, while iLineGroup has both.
        EXPECT_EQ(bool(cls->getReadFunction()), row.ownRecord);
        EXPECT_EQ(bool(cls->getWriteFunction()), row.ownRecord);
        // Every class can be made by name (the panels are widgets: they are made by the tool tests).
        if (std::string(row.name).ends_with("ControlBarItem"))
            continue;
        // The caller receives a plain pointer and has to release it; the branches below do that in
        // two different ways.
        Kestrum* object = Kestrum::newClass(row.name);
        ASSERT_NE(object, nullptr);
        EXPECT_STREQ(object->getClassName(), row.name);
        EXPECT_STREQ(object->getParentClassName(), row.parent);
        // Objects derived from osg::Object have a protected destructor and are counted, so they
        // cannot be deleted directly. The ref_ptr raises the count to 1 and its end of scope
        // releases the object.
        if (auto* node = dynamic_cast<osg::Object*>(object)) {
            EXPECT_STREQ(node->libraryName(), "Tobrek");
            EXPECT_STREQ(node->className(), row.name);
            osg::ref_ptr<osg::Object> hold = node; // released by the reference count
        } else {
            // Handlers and other classes outside the osg::Object tree have no count and are
            // deleted by hand.
            delete object;
        }
    }
}

TEST(TobrekLoad, BindsTheLineHandlerBeforeAnyPlugInRuns) {
    std::vector<std::string> handlers;
    // The result tells whether a binding exists; the names come back through the vector.
    ASSERT_TRUE(iGeometryHandlerManager::getHandlerClasses("iLineGroup", handlers));
    EXPECT_EQ(handlers, std::vector<std::string>{"iLineGroupHandler"});
    // The point has no handler.
    EXPECT_FALSE(iGeometryHandlerManager::getHandlerClasses("iPointGroup", handlers));
    // The vector still held iLineGroupHandler from the first lookup, so a lookup that finds
    // nothing must also empty it.
    EXPECT_TRUE(handlers.empty());
    // A second call changes nothing, and the manager keeps one binding of the pair.
    Tobrek_init();
    // Registering a pair that is already bound answers false, and the list read afterwards still
    // has one name, not two.
    EXPECT_FALSE(iGeometryHandlerManager::registerGeometricHandler("iLineGroup", "iLineGroupHandler"));
    ASSERT_TRUE(iGeometryHandlerManager::getHandlerClasses("iLineGroup", handlers));
    EXPECT_EQ(handlers, std::vector<std::string>{"iLineGroupHandler"});
}

// With x = 0.00872665 the square term takes off 3.80772e-5 and the fourth-power term adds 2.4e-10,
// which gives the expected value. EXPECT_DOUBLE_EQ allows a difference of 4 units in the last
// place.
TEST(TobrekLoad, ComputesTheCosineOfHalfADegree) {
    // cos(0.5 deg) = 1 - x^2/2 + x^4/24 - ..., x = pi/360: 0.9999619230641713.
    EXPECT_DOUBLE_EQ(tobrek::cosHalfDegree(), 0.9999619230641713);
}

TEST(TobrekLoad, PrimitivesAreOfTheirOwnKind) {
    osg::ref_ptr<iLineGroup> line = new iLineGroup;
    osg::ref_ptr<iPointGroup> point = new iPointGroup;
    osg::ref_ptr<iPrimitiveGroup> base = new iPrimitiveGroup;
    // The relation is one way: the object called on sets the kind and the argument must be of it
    // or derived from it. The base therefore accepts a line, while a point refuses the base.
    EXPECT_TRUE(line->isSameKindAs(line.get()));
    EXPECT_FALSE(line->isSameKindAs(point.get()));
    EXPECT_TRUE(base->isSameKindAs(line.get()));
    EXPECT_FALSE(point->isSameKindAs(base.get()));
    // The clone comes back as a plain osg::Object, so the cast checks its real class. A class
    // without its own clone would yield an object of its parent and fail here.
    osg::ref_ptr<osg::Object> copy = line->clone(osg::CopyOp::SHALLOW_COPY);
    EXPECT_NE(dynamic_cast<iLineGroup*>(copy.get()), nullptr);
    osg::ref_ptr<osg::Object> fresh = point->cloneType();
    EXPECT_NE(dynamic_cast<iPointGroup*>(fresh.get()), nullptr);
    EXPECT_STREQ(base->libraryName(), "Tobrek");
}

} // namespace tobrek_registry_test
