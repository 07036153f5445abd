// Geometry handlers and evaluators: the registries, the base handler's answers, a handler
// driven as the editing manager drives it, and evaluators with their ancestor fallback and
// their shared lifetime.

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryEvaluator.h"
#include "framework/scene/entities/iGeometryHandler.h"

#include <gtest/gtest.h>

#include <osg/Array>

#include <memory>

// Exercises two registries keyed by class name: one lists the handler classes of a geometric
// object class, the other gives such a class a single evaluator. Macros stamp out small object,
// handler and evaluator classes, which the tests pair up by name, look up again and then run on
// real objects. A handler lookup stops at the exact class asked for, while an evaluator lookup
// climbs to the parent classes. Registrations outlive the test that made them, so tests that need
// a pair register it again and ignore a refusal, which lets them run alone or in sequence.
#define H_SHAPE(Name, Parent)                                                                                \
    class Name : public Parent {                                                                             \
        KORRIN_CLASS(Name, Parent, 1)                                                                        \
                                                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                      \
            : Parent(source, copyop) {}                                                                      \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override = default;                                                                          \
    };

// A three-level chain plus one unrelated sibling. The chain shows whether a lookup climbs to a
// parent; hOtherShape has to stay without a handler and without an evaluator, since tests expect
// empty answers for it.
H_SHAPE(hShape, iGeometricGroup)
H_SHAPE(hShapeChild, hShape)
H_SHAPE(hShapeGrandChild, hShapeChild)
H_SHAPE(hOtherShape, iGeometricGroup)
KORRIN_REGISTER(hShape)
KORRIN_REGISTER(hShapeChild)
KORRIN_REGISTER(hShapeGrandChild)
KORRIN_REGISTER(hOtherShape)

// A polyline-like object: its points are the handles; the first may not be deleted.
class hPolyline : public iGeometricGroup {
    KORRIN_CLASS(hPolyline, iGeometricGroup, 1)

public:
    hPolyline() = default;
    // The points have to be listed here: a hand-written copy constructor default-initialises
    // whatever member it leaves out, so the copy would otherwise start with no points.
    hPolyline(const hPolyline& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iGeometricGroup(source, copyop), points(source.points) {}
    // A position in this vector is the handle index that hPolylineHandler works with, so the order
    // matters.
    std::vector<osg::Vec3f> points;

protected:
    // Protected, so instances live on the heap and are released through osg::ref_ptr; a stack
    // object or a plain delete from outside does not compile.
    ~hPolyline() override = default;
};
KORRIN_REGISTER(hPolyline)

class hPolylineHandler : public iGeometryHandler {
    KORRIN_CLASS(hPolylineHandler, iGeometryHandler, 1)

public:
    hPolylineHandler() = default;
    hPolylineHandler(const hPolylineHandler& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iGeometryHandler(source, copyop) {}
    // Appends one handle per point in index order and does not clear the list first, so the caller
    // passes an empty array if handle numbers are to match array positions.
    bool getHandles(iGeometricGroup* object, osg::Vec3Array& out) override {
        // The type check comes before any output: an object of another class gives null here, and
        // the list is left as it was.
        hPolyline* line = dynamic_cast<hPolyline*>(object);
        if (!line)
            return false;
        for (const osg::Vec3f& p : line->points)
            out.push_back(p);
        return true;
    }
    // Expects an object that getHandles accepted, because the static_cast checks nothing. The
    // index is checked by at(), which throws when it is out of range; a negative one becomes a
    // huge unsigned value and throws as well.
    void setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) override {
        static_cast<hPolyline*>(object)->points.at(std::size_t(index)) = position;
    }
    // Decides by index alone, without looking at the object: index 0 is refused even when it is
    // the last point left.
    bool canDeleteHandle(iGeometricGroup*, int index) override { return index != 0; }
    // Does not ask canDeleteHandle itself, so the caller does that first. The index has to name an
    // existing point, as erase is unchecked. Points after it move down by one, which makes handle
    // numbers fetched earlier stale.
    void deleteHandle(iGeometricGroup* object, int index) override {
        auto& points = static_cast<hPolyline*>(object)->points;
        points.erase(points.begin() + index);
    }

protected:
    ~hPolylineHandler() override = default;
};
KORRIN_REGISTER(hPolylineHandler)

#define H_HANDLER(Name)                                                                                      \
    class Name : public iGeometryHandler {                                                                   \
        KORRIN_CLASS(Name, iGeometryHandler, 1)                                                              \
                                                                                                             \
    public:                                                                                                  \
        Name() = default;                                                                                    \
        Name(const Name& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)                      \
            : iGeometryHandler(source, copyop) {}                                                            \
                                                                                                             \
    protected:                                                                                               \
        ~Name() override = default;                                                                          \
    };
H_HANDLER(hHandlerA)
H_HANDLER(hHandlerB)
KORRIN_REGISTER(hHandlerA)
KORRIN_REGISTER(hHandlerB)

// Evaluators answering fixed numbers that tell them apart, counting the live instances.
#define H_EVALUATOR(Name, Area)                                                                              \
    class Name : public iGeometryEvaluatorObject {                                                           \
        KESTRUM_DECLARE(Name, iGeometryEvaluatorObject, 1)                                                   \
                                                                                                             \
    public:                                                                                                  \
        Name() { ++live; }                                                                                   \
        Name(const Name& other) : iGeometryEvaluatorObject(other) { ++live; }                                \
        ~Name() override { --live; }                                                                         \
        static inline int live = 0;                                                                          \
        static inline iLayersManager* seenLayers = nullptr;                                                  \
                                                                                                             \
    protected:                                                                                               \
        double _computeAreaImpl(iLayersManager* layers, iGeometricGroup*) override {                         \
            seenLayers = layers;                                                                             \
            return Area;                                                                                     \
        }                                                                                                    \
        double _computeVolumeImpl(iLayersManager*, iGeometricGroup*) override { return 2 * (Area); }         \
        double _computeLoadImpl(iLayersManager*, iGeometricGroup* object) override {                         \
            return object->getPosition().x();                                                                \
        }                                                                                                    \
    };
H_EVALUATOR(hShapeEvaluator, 1.5)
H_EVALUATOR(hOtherEvaluator, 7.0)
KESTRUM_REGISTER(hShapeEvaluator)
KESTRUM_REGISTER(hOtherEvaluator)

TEST(GeometryHandlers, RegistrationTable) {
    struct Case {
        const char* objectClass;
        const char* handlerClass;
        bool accepted;
    };
    // The rows depend on their order: the third is refused only because the first has already
    // registered the same pair.
    const Case cases[] = {
        {"hShape", "hHandlerA", true},
        {"hShape", "hHandlerB", true},
        {"hShape", "hHandlerA", false},     // the pair again
        {"hNoSuchShape", "hHandlerA", false},
        {"hShape", "hNoSuchHandler", false},
        {nullptr, "hHandlerA", false},
        {"hShape", nullptr, false},
        {"hPolyline", "hPolylineHandler", true},
    };
    // Null names are replaced by text in the failure message, since streaming a null char pointer
    // is undefined behaviour.
    for (const Case& c : cases)
        EXPECT_EQ(iGeometryHandlerManager::registerGeometricHandler(c.objectClass, c.handlerClass), c.accepted)
            << (c.objectClass ? c.objectClass : "null") << " / " << (c.handlerClass ? c.handlerClass : "null");

    // Starts with a stale entry so that the comparison below also proves that the lookup replaces
    // the contents instead of appending to them.
    std::vector<std::string> out{"left over"};
    EXPECT_TRUE(iGeometryHandlerManager::getHandlerClasses("hShape", out));
    EXPECT_EQ(out, (std::vector<std::string>{"hHandlerB", "hHandlerA"})); // last registered first, once each
    // Filled again because the successful lookup has overwritten it; the failing lookup must empty
    // the list too.
    out = {"left over"};
    EXPECT_FALSE(iGeometryHandlerManager::getHandlerClasses("hShapeChild", out)); // the parent's is not used
    EXPECT_TRUE(out.empty());
    EXPECT_FALSE(iGeometryHandlerManager::getHandlerClasses("hNoSuchShape", out));
    // A known class with no handler gets the same answer as an unknown class name.
    EXPECT_FALSE(iGeometryHandlerManager::getHandlerClasses("hOtherShape", out));
    EXPECT_NE(iGeometryHandlerManager::getInstance(), nullptr);
}

TEST(GeometryHandlers, BaseHandlerAnswers) {
    osg::ref_ptr<iGeometryHandler> handler = new iGeometryHandler;
    osg::ref_ptr<hShape> object = new hShape;
    osg::ref_ptr<osg::Vec3Array> points = new osg::Vec3Array;
    // One point is put in beforehand, so the size check below shows that the base getHandles
    // neither adds to the list nor clears it.
    points->push_back(osg::Vec3(9, 9, 9));
    EXPECT_EQ(handler->getEditingHandlerClass(), "iPointHandle");
    EXPECT_FALSE(handler->getHandles(object.get(), *points));
    EXPECT_EQ(points->size(), 1u);
    // The base handler lets even the first handle go, which hPolylineHandler overrides.
    EXPECT_TRUE(handler->canDeleteHandle(object.get(), 0));
    EXPECT_EQ(handler->getClassName(), std::string("iGeometryHandler"));
}

TEST(GeometryHandlers, DrivenAsTheEditingManagerDrivesThem) {
    osg::ref_ptr<hPolyline> line = new hPolyline;
    line->points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    // The result is ignored on purpose: after RegistrationTable the pair is already there and is
    // refused, while in a run of this test alone this call is what registers it.
    iGeometryHandlerManager::registerGeometricHandler("hPolyline", "hPolylineHandler"); // once per process
    std::vector<std::string> classes;
    ASSERT_TRUE(iGeometryHandlerManager::getHandlerClasses("hPolyline", classes));
    std::unique_ptr<Kestrum> made(Kestrum::newClass(classes.at(0)));
    // The release() gives up the unique_ptr's ownership as the ref_ptr takes over; with both
    // owning the handler it would be destroyed twice.
    osg::ref_ptr<iGeometryHandler> handler = dynamic_cast<iGeometryHandler*>(made.release());
    ASSERT_NE(handler, nullptr);

    osg::ref_ptr<osg::Vec3Array> points = new osg::Vec3Array;
    ASSERT_TRUE(handler->getHandles(line.get(), *points));
    ASSERT_EQ(points->size(), 3u);
    EXPECT_EQ((*points)[2], osg::Vec3(1, 1, 0));
    EXPECT_FALSE(handler->canDeleteHandle(line.get(), 0));
    EXPECT_TRUE(handler->canDeleteHandle(line.get(), 2));
    // Traced: point 1 moves from (1,0,0) to (5,0,0), then point 2, (1,1,0), is erased, leaving
    // (0,0,0) and (5,0,0). Both calls change the polyline itself, not the array fetched before.
    handler->setHandle(line.get(), 1, osg::Vec3f(5, 0, 0));
    handler->deleteHandle(line.get(), 2);
    EXPECT_EQ(line->points, (std::vector<osg::Vec3f>{{0, 0, 0}, {5, 0, 0}}));

    // Another object class is not edited with it.
    osg::ref_ptr<hShape> other = new hShape;
    points->clear();
    EXPECT_FALSE(handler->getHandles(other.get(), *points));
}

TEST(GeometryEvaluators, RegistrationsAndAncestorFallback) {
    struct Case {
        const char* evaluatorClass;
        const char* objectClass;
        bool accepted;
    };
    // The refused rows for hOtherShape matter later: the lookups below count on it still having no
    // evaluator.
    const Case cases[] = {
        {"hShapeEvaluator", "hShape", true},
        {"hOtherEvaluator", "hShape", false},          // a second evaluator for the class
        {"hShapeEvaluator", "iGeometryHandler", false}, // not a geometric object class
        {"hShapeEvaluator", "hNoSuchShape", false},
        {"hNoSuchEvaluator", "hOtherShape", false},
        {nullptr, "hOtherShape", false},
        {"hOtherEvaluator", "hShapeGrandChild", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(iGeometryEvaluator::registerNewEvaluator(c.evaluatorClass, c.objectClass), c.accepted)
            << (c.evaluatorClass ? c.evaluatorClass : "null") << " / " << c.objectClass;

    // Not handed to any evaluator here, yet the check on seenLayers expects them to receive this
    // very object, so it has to exist before the first computation.
    std::unique_ptr<iLayersManager> manager(new iLayersManager);
    struct Lookup {
        // Owns the objects created in the table below, keeping them alive while the evaluators use
        // them.
        osg::ref_ptr<iGeometricGroup> object;
        double area, volume;
    };
    // The test evaluators return twice their area as volume, so 1.5 goes with 3.0 and 7.0 with
    // 14.0. Zero is the answer when no evaluator is found.
    const Lookup lookups[] = {
        {new hShape, 1.5, 3.0},
        {new hShapeChild, 1.5, 3.0},       // the parent's evaluator
        {new hShapeGrandChild, 7.0, 14.0}, // its own, not the grandparent's
        {new hOtherShape, 0.0, 0.0},       // none anywhere up to iGeometricGroup
        {new iGeometricGroup, 0.0, 0.0},
    };
    for (const Lookup& l : lookups) {
        iGeometryEvaluator evaluator(l.object.get());
        EXPECT_EQ(evaluator.computeArea(), l.area) << l.object->getClassName();
        EXPECT_EQ(evaluator.computeVolume(), l.volume) << l.object->getClassName();
    }
    // The field is a separate static in each evaluator class, so this reads what the
    // hShapeEvaluator computations stored.
    EXPECT_EQ(hShapeEvaluator::seenLayers, manager.get());
    osg::ref_ptr<hOtherShape> bare = new hOtherShape;
    // Placed at x = 4 so that a load of 0 can come only from the missing evaluator; the same
    // position on an hShape below gives 4.
    bare->setPosition(osg::Vec3f(4, 0, 0));
    EXPECT_EQ(iGeometryEvaluator(bare.get()).computeLoad(), 0.0);
    osg::ref_ptr<hShape> placed = new hShape;
    placed->setPosition(osg::Vec3f(4, 0, 0));
    EXPECT_EQ(iGeometryEvaluator(placed.get()).computeLoad(), 4.0);

    // The caller owns the returned evaluator, hence the unique_ptr. The lookup by name climbs to
    // the parent class just as the one by object does.
    std::unique_ptr<iGeometryEvaluatorObject> found(iGeometryEvaluator::getEvaluatorForClass("hShapeChild"));
    EXPECT_NE(dynamic_cast<hShapeEvaluator*>(found.get()), nullptr);
    EXPECT_EQ(iGeometryEvaluator::getEvaluatorForClass("hNoSuchShape"), nullptr);
    EXPECT_EQ(iGeometryEvaluator::getEvaluatorForClass(nullptr), nullptr);
}

TEST(GeometryEvaluators, CopiesShareOneEvaluatorDestroyedOnce) {
    iGeometryEvaluator::registerNewEvaluator("hShapeEvaluator", "hShape"); // refused if already there
    osg::ref_ptr<hShape> object = new hShape;
    // Counts are compared with this baseline, so instances alive for other reasons do not disturb
    // the test.
    const int before = hShapeEvaluator::live;
    {
        iGeometryEvaluator first(object.get());
        // The evaluator is created on construction, before anything is computed.
        EXPECT_EQ(hShapeEvaluator::live, before + 1);
        {
            iGeometryEvaluator copy(first);
            // Built from the object rather than from another iGeometryEvaluator, so it gets an
            // instance of its own: one shared by first and copy, plus this one, makes before + 2.
            iGeometryEvaluator assigned(object.get());
            EXPECT_EQ(hShapeEvaluator::live, before + 2);
            assigned = copy; // gives up its own evaluator
            EXPECT_EQ(hShapeEvaluator::live, before + 1);
            EXPECT_EQ(assigned.computeArea(), 1.5);
        }
        // Two of the three holders are gone, but first still keeps the shared instance alive and
        // usable.
        EXPECT_EQ(hShapeEvaluator::live, before + 1);
        EXPECT_EQ(first.computeArea(), 1.5);
    }
    // The instance goes with its last holder; a count below the baseline would mean it was
    // destroyed twice.
    EXPECT_EQ(hShapeEvaluator::live, before);
    // The evaluator holds the object.
    const int refs = object->referenceCount();
    {
        iGeometryEvaluator held(object.get());
        EXPECT_EQ(object->referenceCount(), refs + 1);
    }
    EXPECT_EQ(object->referenceCount(), refs);
}
