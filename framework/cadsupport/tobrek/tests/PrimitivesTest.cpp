// The property-change pattern on a line (and on a small primitive whose slot corrects its
// value), the line with its record, handler, renderer and callback, and the point with its
// shared marker nodes, all without a GL context.

#include "framework/cadsupport/tobrek/iLineGroup.h"
#include "framework/cadsupport/tobrek/iPointGroup.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricEntity.h"
#include "framework/scene/entities/iGeometryRendererManager.h"

#include <gtest/gtest.h>

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace tobrek_primitives_test {

namespace {

// Streams with the default precision of six significant digits, so log entries are coarser than
// the floats behind them: 123456792 comes out as 1.23457e+08. Expected strings must be written in
// that form, and two vectors that differ beyond six digits look equal in a log.
std::string text(const osg::Vec3f& v) {
    std::ostringstream out;
    out << v.x() << "," << v.y() << "," << v.z();
    return out.str();
}

// A throw-away primitive whose slot corrects a negative "size" to 0, through the setter.
class tClampedPrimitive : public iPrimitiveGroup {
    TOBREK_CLASS(tClampedPrimitive, iPrimitiveGroup, 1)
    KESTRUM_PROPERTY(double, size)

public:
    // The slot is connected during construction, before a test can attach a spy, which puts the
    // correction ahead of the spy in the order of sizeChanged. The nested-pass test depends on
    // that order.
    tClampedPrimitive() {
        staticClass()->registerPropertiesOnce([] {
            __register_property__(staticClass(), "double", "size", "Geometry", &tClampedPrimitive::get_size,
                                  &tClampedPrimitive::set_size);
        });
        sizeChanged.connect(this, &tClampedPrimitive::slotsizeChanged);
    }
    tClampedPrimitive(const tClampedPrimitive& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iPrimitiveGroup(source, copyop) {}
    // Calls the setter again from inside the notification of the first call. The recursion ends
    // after one level because the nested value is 0, which is not below 0: -5 leads to
    // set_size(0.0), whose own call of this slot does nothing.
    void slotsizeChanged(Kestrum*, double value) {
        if (value < 0)
            set_size(0.0);
    }

protected:
    // Protected because the object is reference counted: it has to live on the heap under an
    // osg::ref_ptr, and a local variable or a plain delete in a test does not compile.
    ~tClampedPrimitive() override = default;
};

// Logs every notification of one property of one object.
template <class T> struct PatternSpy : sigslot::has_slots<> {
    // One flat list for the five kinds of notification, so comparing it with a literal vector
    // checks order, count and values in one step.
    std::vector<std::string> log;
    // Connects to the object's two signals for the property, to its general sigPropertyChanged,
    // and to the two signals of the class's property descriptor. T has to match the property's
    // type. Create the spy after the object it watches, so that it goes first and its has_slots
    // base disconnects while the signals still exist.
    template <class Object>
    PatternSpy(Object* object, sigslot::signal2<Kestrum*, T>& changing,
               sigslot::signal2<Kestrum*, T>& changed, const char* property) {
        changing.connect(this, &PatternSpy::onChanging);
        changed.connect(this, &PatternSpy::onChanged);
        object->sigPropertyChanged.connect(this, &PatternSpy::onProperty);
        // The descriptor is reached through the class and not through the object, so its signals
        // can also report other instances. That is why the descriptor handlers compare the object
        // they are given with self.
        iProperty* descriptor = object->getClass()->getProperty(property, true);
        descriptor->sigValueChanged.connect(this, &PatternSpy::onDescriptor2);
        descriptor->sigObjectChanged.connect(this, &PatternSpy::onDescriptor1);
        self = object;
        this->descriptor = descriptor;
    }
    static std::string value(const osg::Vec3f& v) { return text(v); }
    // Cuts the value to a whole number to keep the log short: -5.0 becomes "-5", but 0.4 and 0.0
    // would both read "0". Use whole values in tests that log doubles.
    static std::string value(double v) { return std::to_string(int(v)); }
    // A notification from a foreign sender is logged with a leading "?". The expected logs have no
    // such mark, so a wrong sender makes the comparison fail without a separate check.
    void onChanging(Kestrum* sender, T v) {
        log.push_back(std::string(sender == self ? "" : "?") + "changing " + value(v));
    }
    void onChanged(Kestrum* sender, T v) {
        log.push_back(std::string(sender == self ? "" : "?") + "changed " + value(v));
    }
    // The sender is not compared here; an entry shows just which property name was announced.
    void onProperty(Kestrum*, const char* name) { log.push_back(std::string("property ") + name); }
    // Both arguments have to match, the object and the descriptor looked up in the constructor, or
    // the entry gets the "?" mark.
    void onDescriptor2(Kestrum* object, iProperty* p) {
        log.push_back(std::string(object == self && p == descriptor ? "" : "?") +
                      "descriptor(object, property)");
    }
    void onDescriptor1(Kestrum* object) {
        log.push_back(std::string(object == self ? "" : "?") + "descriptor(object)");
    }
    // Plain pointers used for identity checks; the spy does not keep the object alive, so the test
    // has to hold a reference of its own.
    Kestrum* self = nullptr;
    iProperty* descriptor = nullptr;
};

// The class parts of an object record: (class, payload length), base first.
std::vector<std::pair<std::string, int>> parts(const std::string& record) {
    // Works on a copy of the bytes, so a test can inspect a record first and still read the object
    // from its own buffer afterwards.
    std::stringbuf buffer(record);
    iInStream in(&buffer);
    in.readString();
    in.readInt();
    in.readString();
    const int n = in.readInt();
    std::vector<std::pair<std::string, int>> out;
    // The stream is tested along with the count, so a record that ends early stops the loop
    // instead of running through a count that may be meaningless.
    for (int i = 0; i < n && in; ++i) {
        const std::string cls = in.readString();
        in.readInt();
        const int length = in.readInt();
        // Jumps over the payload by its stored length; a wrong length would make the next class
        // name start in the middle of the data.
        in.ignore(length);
        out.push_back({cls, length});
    }
    return out;
}
// With the base first, the last part belongs to the object's own class. A record without parts
// gives an empty name and -1, which cannot be mistaken for a part that is present with length 0.
std::pair<std::string, int> lastPart(const std::string& record) {
    const auto all = parts(record);
    return all.empty() ? std::make_pair(std::string(), -1) : all.back();
}
// Returns -1 for a class that has no part and 0 for one whose part is present but empty; the point
// test relies on this difference.
int partLength(const std::string& record, const std::string& cls) {
    for (const auto& [name, length] : parts(record))
        if (name == cls)
            return length;
    return -1;
}

// Gives the tests public access to two renderer steps, so they can be run one at a time without a
// document. R is a template parameter, so the inherited setGeometryGroup needs this-> to be found;
// the R:: call runs the renderer's own rebuild without virtual dispatch.
template <class R> class tOpen : public R {
public:
    void rebuild(iGeometricGroup* object) { R::rebuildGeometry(object); }
    void target(iGeometricGroup* object) { this->setGeometryGroup(object); }
};

// Returns null for a null node, a node that is no geode, a geode with more or fewer than one
// drawable, and a drawable that is no geometry. Callers thus check the structure with a single
// null test. The result is borrowed from the node.
osg::Geometry* onlyGeometry(osg::Node* node) {
    osg::Geode* geode = node ? node->asGeode() : nullptr;
    if (!geode || geode->getNumDrawables() != 1)
        return nullptr;
    return geode->getDrawable(0)->asGeometry();
}

} // namespace

KESTRUM_REGISTER(tClampedPrimitive)

// ---- the property pattern -------------------------------------------------------------------

TEST(PropertyPattern, EmitsInOrderAndNothingForAnUnchangedValue) {
    osg::ref_ptr<iLineGroup> line = new iLineGroup;
    PatternSpy<osg::Vec3f> spy(line.get(), line->p1Changing, line->p1Changed, "p1");
    line->set_p1(osg::Vec3f(1, 2, 3));
    EXPECT_EQ(spy.log, (std::vector<std::string>{"changing 1,2,3", "changed 1,2,3", "property p1",
                                                 "descriptor(object, property)", "descriptor(object)"}));
    EXPECT_EQ(line->get_p1(), osg::Vec3f(1, 2, 3));
    spy.log.clear();
    // Both setter overloads get the stored value again; neither may emit even the "changing" step.
    line->set_p1(osg::Vec3f(1, 2, 3));
    line->set_p1(nullptr, osg::Vec3f(1, 2, 3));
    EXPECT_TRUE(spy.log.empty());
    // One differing component is a change.
    line->set_p1(nullptr, osg::Vec3f(1, 2, 4));
    // Just z differs, 4 against 3, and the full pass of five notifications runs again.
    EXPECT_EQ(spy.log.size(), 5u);
}

TEST(PropertyPattern, ForceSetEmitsAnUnchangedValue) {
    osg::ref_ptr<iLineGroup> line = new iLineGroup;
    PatternSpy<osg::Vec3f> spy(line.get(), line->p1Changing, line->p1Changed, "p1");
    // The flag sits on the descriptor of the class, not on this line, so it applies beyond the
    // object under test.
    iProperty* p1 = iLineGroup::staticClass()->getProperty("p1", false);
    p1->setForceSet(true);
    // A new line already has p1 at the origin, so without the flag this call would be silent.
    line->set_p1(osg::Vec3f(0, 0, 0));
    // Reset before the check, because the descriptor outlives the test and a flag left on would
    // change what later tests on lines see.
    p1->setForceSet(false);
    EXPECT_EQ(spy.log, (std::vector<std::string>{"changing 0,0,0", "changed 0,0,0", "property p1",
                                                 "descriptor(object, property)", "descriptor(object)"}));
}

TEST(PropertyPattern, ANestedCorrectionRunsCompletelyBeforeTheOuterPassEnds) {
    osg::ref_ptr<tClampedPrimitive> object = new tClampedPrimitive;
    PatternSpy<double> spy(object.get(), object->sizeChanging, object->sizeChanged, "size");
    // Yields ten entries: one "changing" for -5, five for the nested pass with 0, then the
    // remaining four of the outer pass.
    object->set_size(-5.0);
    // The object's own slot comes first on sizeChanged, so its correction runs before the spy
    // hears the outer value.
    EXPECT_EQ(spy.log, (std::vector<std::string>{"changing -5",
                                                 // the slot's correction, a full pass
                                                 "changing 0", "changed 0", "property size",
                                                 "descriptor(object, property)", "descriptor(object)",
                                                 // the outer pass goes on with its steps 5 to 7
                                                 "changed -5", "property size",
                                                 "descriptor(object, property)", "descriptor(object)"}));
    // The last "changed" entry said -5, yet the object holds 0. After a nested correction the
    // value passed to a later listener is out of date, and the getter is the one to believe.
    EXPECT_EQ(object->get_size(), 0.0);
}

// ---- the line --------------------------------------------------------------------------------

TEST(Line, DefaultsAndCopy) {
    osg::ref_ptr<iLineGroup> line = new iLineGroup;
    EXPECT_EQ(line->get_p1(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(line->get_p2(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(line->getColor(), osg::Vec4f(0, 0.1f, 0.1f, 1));
    line->set_p2(osg::Vec3f(5, 0, 0));
    line->setColor(osg::Vec4f(1, 0, 0, 1));
    // A shallow copy must still carry the end points and the colour, as checked below with values
    // that differ from the defaults.
    osg::ref_ptr<iLineGroup> copy = new iLineGroup(*line, osg::CopyOp::SHALLOW_COPY);
    EXPECT_EQ(copy->get_p2(), osg::Vec3f(5, 0, 0));
    EXPECT_EQ(copy->getColor(), osg::Vec4f(1, 0, 0, 1));
}

TEST(Line, RecordIsSixDoublesAndReadsBackRoundedToFloat) {
    osg::ref_ptr<iLineGroup> line = new iLineGroup;
    line->set_p1(osg::Vec3f(1.5f, -2.25f, 0.125f));
    // 0.1f has no exact binary form, but widening a float to double and narrowing it again loses
    // nothing, so the comparisons below can be exact.
    line->set_p2(osg::Vec3f(0.1f, 3e7f, -4.0f));
    std::stringbuf buffer;
    iOutStream out(&buffer);
    // Calls the write function of this one class, without the header and the base parts that
    // writeObject adds. Hence the bare 48 bytes: two points of three doubles, eight bytes each.
    iLineGroup::staticClass()->getWriteFunction()(line.get(), out);
    EXPECT_EQ(buffer.str().size(), 6u * 8u);
    iInStream in(&buffer);
    osg::ref_ptr<iLineGroup> back = new iLineGroup;
    iLineGroup::staticClass()->getReadFunction()(back.get(), in, 1);
    EXPECT_EQ(back->get_p1(), line->get_p1());
    EXPECT_EQ(back->get_p2(), line->get_p2());

    // Doubles finer than a float: 0.1 is 0.1000000000000000055 as a double and
    // 0.100000001490116 as the nearest float.
    std::stringbuf fine;
    iOutStream fineOut(&fine);
    // The values are picked to lose digits. Near 1.2e8 neighbouring floats lie 8 apart, so
    // 123456789 becomes 123456792, while 2.0 stays exact.
    for (double v : {0.1, 1.0 / 3.0, 2.0, 1e-9, 123456789.0, -0.7})
        fineOut.writeDouble(v);
    iInStream fineIn(&fine);
    // Read through the setters: the change signals fire.
    PatternSpy<osg::Vec3f> spy(back.get(), back->p2Changing, back->p2Changed, "p2");
    // The third argument is 7 here and 1 above; the six doubles are read the same way in both
    // cases.
    iLineGroup::staticClass()->getReadFunction()(back.get(), fineIn, 7);
    EXPECT_EQ(back->get_p1(), osg::Vec3f(0.1f, 1.0f / 3.0f, 2.0f));
    EXPECT_EQ(back->get_p2(), osg::Vec3f(1e-9f, 123456792.0f, -0.7f));
    // Compares as double to prove that x was rounded: the float nearest to 0.1 is not the double
    // 0.1.
    EXPECT_NE(double(back->get_p1().x()), 0.1);
    // A count of one shows that p2 is set once as a whole point; setting it component by component
    // would log intermediate values or repeated passes.
    EXPECT_EQ(std::count(spy.log.begin(), spy.log.end(), "changing 1e-09,1.23457e+08,-0.7"), 1);
    EXPECT_EQ(std::count(spy.log.begin(), spy.log.end(), "changed 1e-09,1.23457e+08,-0.7"), 1);
}

TEST(Line, WholeObjectRoundTripKeepsPointsPlacementAndColour) {
    osg::ref_ptr<iLineGroup> line = new iLineGroup;
    line->set_p2(osg::Vec3f(5, 0, 0));
    // OSG multiplies row vectors from the left, so the rotation is applied first and the
    // translation second. The end point (5, 0, 0) turns by 60 degrees to about (2.5, 4.33, 0) and
    // then moves to (3.5, 6.33, 0).
    line->setMatrix(osg::Matrixd::rotate(osg::PI / 3, osg::Vec3d(0, 0, 1)) *
                    osg::Matrixd::translate(1, 2, 0));
    line->setColor(osg::Vec4f(0.5f, 0.25f, 1, 1));
    std::stringbuf buffer;
    iOutStream out(&buffer);
    ASSERT_TRUE(Kestrum::writeObject(line.get(), out));
    EXPECT_EQ(lastPart(buffer.str()), std::make_pair(std::string("iLineGroup"), 48));
    iInStream in(&buffer);
    osg::ref_ptr<iLineGroup> back = new iLineGroup;
    Kestrum::readObject(back.get(), in);
    EXPECT_EQ(back->get_p2(), osg::Vec3f(5, 0, 0));
    EXPECT_EQ(back->getColor(), osg::Vec4f(0.5f, 0.25f, 1, 1));
    // The end point stays local at (5, 0, 0); the placement has to come back through another part
    // of the record, which this product tests.
    const osg::Vec3d end = osg::Vec3d(5, 0, 0) * back->getMatrix();
    EXPECT_NEAR(end.x(), 1 + 5 * 0.5, 1e-5);
    EXPECT_NEAR(end.y(), 2 + 5 * std::sqrt(3.0) / 2, 1e-5);
}

TEST(Line, HandlesMapToTheEndPoints) {
    osg::ref_ptr<iLineGroup> line = new iLineGroup;
    line->set_p2(osg::Vec3f(5, 0, 0));
    osg::ref_ptr<iLineGroupHandler> handler = new iLineGroupHandler;
    osg::ref_ptr<osg::Vec3Array> handles = new osg::Vec3Array;
    // Handle 0 is p1 and handle 1 is p2; the indices used in the moves below follow this order.
    ASSERT_TRUE(handler->getHandles(line.get(), *handles));
    ASSERT_EQ(handles->size(), 2u);
    EXPECT_EQ((*handles)[0], osg::Vec3f(0, 0, 0));
    EXPECT_EQ((*handles)[1], osg::Vec3f(5, 0, 0));

    struct Move {
        int index;
        osg::Vec3f p1, p2;
    };
    // The rows build on each other because they run on the same line: row two still expects p2 at
    // (4, 3, 1) from row one, and the two rows with an invalid index expect the state that row two
    // left. Do not reorder them.
    const Move moves[] = {
        {1, {0, 0, 0}, {4, 3, 1}},  // the end point alone
        {0, {-1, 0, 0}, {4, 3, 1}}, // the start point alone
        {2, {-1, 0, 0}, {4, 3, 1}}, // no such handle
        {-1, {-1, 0, 0}, {4, 3, 1}},
    };
    const osg::Vec3f targets[] = {{4, 3, 1}, {-1, 0, 0}, {9, 9, 9}, {9, 9, 9}};
    for (std::size_t i = 0; i < std::size(moves); ++i) {
        handler->setHandle(line.get(), moves[i].index, targets[i]);
        EXPECT_EQ(line->get_p1(), moves[i].p1) << "handle " << moves[i].index;
        EXPECT_EQ(line->get_p2(), moves[i].p2) << "handle " << moves[i].index;
        // Holds for the invalid indices as well as for the two real handles.
        EXPECT_FALSE(handler->canDeleteHandle(line.get(), moves[i].index));
    }
    // The placement is not touched.
    EXPECT_EQ(line->getMatrix(), osg::Matrixd::identity());

    // Another class: nothing.
    osg::ref_ptr<iPointGroup> point = new iPointGroup;
    // Starts with one element so that a refused call can be told from one that clears or fills the
    // array: the size must still be 1.
    osg::ref_ptr<osg::Vec3Array> none = new osg::Vec3Array(1);
    EXPECT_FALSE(handler->getHandles(point.get(), *none));
    EXPECT_EQ(none->size(), 1u);
    // Nothing is compared afterwards; the step passes if a call with the wrong class simply
    // returns.
    handler->setHandle(point.get(), 0, osg::Vec3f(1, 1, 1));
}

TEST(Line, RendererDrawsOneSegmentInTheObjectsColourOnlyWhenAsked) {
    osg::ref_ptr<iLineGroup> line = new iLineGroup;
    line->set_p1(osg::Vec3f(1, 1, 0));
    line->set_p2(osg::Vec3f(4, 5, 2));
    line->setColor(osg::Vec4f(0, 1, 0, 1));
    osg::ref_ptr<tOpen<iLineGroupRenderer>> renderer = new tOpen<iLineGroupRenderer>;
    // The target is what getGeometricEntities works from further down, while rebuild takes the
    // object to draw as its argument.
    renderer->target(line.get());
    renderer->rebuild(line.get());
    ASSERT_EQ(renderer->getNumChildren(), 1u);
    osg::Geometry* geometry = onlyGeometry(renderer->getChild(0));
    ASSERT_NE(geometry, nullptr);
    auto* vertices = dynamic_cast<osg::Vec3Array*>(geometry->getVertexArray());
    ASSERT_NE(vertices, nullptr);
    ASSERT_EQ(vertices->size(), 2u);
    EXPECT_EQ((*vertices)[0], osg::Vec3f(1, 1, 0));
    EXPECT_EQ((*vertices)[1], osg::Vec3f(4, 5, 2));
    ASSERT_EQ(geometry->getNumPrimitiveSets(), 1u);
    auto* set = dynamic_cast<osg::DrawElementsUInt*>(geometry->getPrimitiveSet(0));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->getMode(), GLenum(GL_LINES));
    EXPECT_EQ(std::vector<unsigned int>(set->begin(), set->end()), (std::vector<unsigned int>{0, 1}));
    EXPECT_EQ(geometry->getNormalArray(), nullptr);
    // The very same array as the line's, not an equal copy, so a colour change in the object
    // reaches the drawing without a rebuild.
    EXPECT_EQ(geometry->getColorArray(), line->getSharedColorArray());
    EXPECT_EQ(geometry->getColorArray()->getBinding(), osg::Array::BIND_OVERALL);
    // Without a state set of its own the segment takes its render state from the nodes above it.
    EXPECT_EQ(geometry->getStateSet(), nullptr);

    // Storing an end point does not redraw; the geometry update does.
    iGeometryRendererManager::registerGeometricRenderer("iLineGroup", "iLineGroupRenderer", 1);
    // With the renderer class registered, the line creates a renderer of its own below itself. It
    // is a different one from the local renderer above, which is not rebuilt again.
    line->forceGeometryUpdate();
    // Walks from the line through its container and renderer to the second vertex. The path is
    // looked up again at each call, since an update may replace the nodes in between.
    auto drawnEnd = [&line]() -> osg::Vec3f {
        osg::Group* container = line->getChild(0)->asGroup();
        auto* r = dynamic_cast<iLineGroupRenderer*>(container->getChild(0));
        osg::Geometry* g = onlyGeometry(r->getChild(0));
        return (*dynamic_cast<osg::Vec3Array*>(g->getVertexArray()))[1];
    };
    EXPECT_EQ(drawnEnd(), osg::Vec3f(4, 5, 2));
    line->set_p2(osg::Vec3f(7, 0, 0));
    // The stored p2 is already (7, 0, 0), but the drawn vertex is still the old one.
    EXPECT_EQ(drawnEnd(), osg::Vec3f(4, 5, 2));
    line->updateGeometry(false);
    EXPECT_EQ(drawnEnd(), osg::Vec3f(7, 0, 0));

    std::vector<iEntityGroup> groups;
    // The local renderer was last rebuilt with p2 at (4, 5, 2), yet the entity ends at (7, 0, 0).
    // Entities are therefore made from the object's current values and not from the drawn
    // vertices.
    ASSERT_TRUE(renderer->getGeometricEntities(groups));
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].getSize(), 1u);
    auto* entity = dynamic_cast<iLineEntity*>(groups[0].getEntities()[0].get());
    ASSERT_NE(entity, nullptr);
    EXPECT_EQ(entity->getP1(), osg::Vec3f(1, 1, 0));
    EXPECT_EQ(entity->getP2(), osg::Vec3f(7, 0, 0));
    EXPECT_EQ(entity->getColor(), osg::Vec4f(0, 1, 0, 1));

    // Another class: nothing drawn, no entity.
    osg::ref_ptr<iPointGroup> point = new iPointGroup;
    osg::ref_ptr<tOpen<iLineGroupRenderer>> other = new tOpen<iLineGroupRenderer>;
    other->target(point.get());
    other->rebuild(point.get());
    EXPECT_EQ(other->getNumChildren(), 0u);
    // Returns false and leaves the group from the earlier call in the list, so a refusal neither
    // adds nor clears.
    EXPECT_FALSE(other->getGeometricEntities(groups));
    EXPECT_EQ(groups.size(), 1u);
}

TEST(Line, CallbackHidesOnlyTheEndPoints) {
    osg::ref_ptr<iLineGroup> line = new iLineGroup;
    iClass* cls = iLineGroup::staticClass();
    iPropertyEditorLineGCb callback;
    const std::vector<Kestrum*> objects{line.get()};
    // State 1 is expected for the two end points and 0 for the rest, including properties such as
    // position and name that are not specific to the line.
    const std::pair<const char*, unsigned int> rows[] = {{"p1", 1},       {"p2", 1},  {"position", 0},
                                                         {"rotation", 0}, {"clr", 0}, {"name", 0}};
    for (const auto& [name, state] : rows) {
        iProperty* property = cls->getProperty(name, true);
        // Stops before the callback is given a null descriptor, and names the property that could
        // not be found.
        ASSERT_NE(property, nullptr) << name;
        EXPECT_EQ(callback.getState(cls, property, objects), state) << name;
    }
}

// ---- the point --------------------------------------------------------------------------------

TEST(Point, NoRecordOfItsOwnAndThePositionTravelsInThePlacement) {
    osg::ref_ptr<iPointGroup> point = new iPointGroup;
    EXPECT_EQ(point->getColor(), osg::Vec4f(1, 1, 1, 1));
    // The class has no write function at all, yet the record below still lists a part for it, with
    // length 0.
    EXPECT_FALSE(iPointGroup::staticClass()->getWriteFunction());
    point->setPosition(osg::Vec3f(2, 3, -1));
    point->setColor(osg::Vec4f(1, 0, 0, 1));
    std::stringbuf buffer;
    iOutStream out(&buffer);
    ASSERT_TRUE(Kestrum::writeObject(point.get(), out));
    // The point's own part and the primitive part before it are empty.
    EXPECT_EQ(lastPart(buffer.str()), std::make_pair(std::string("iPointGroup"), 0));
    // The 0 matters: partLength would give -1 if the primitive part were missing.
    EXPECT_EQ(partLength(buffer.str(), "iPrimitiveGroup"), 0);

    iInStream in(&buffer);
    osg::ref_ptr<iPointGroup> back = new iPointGroup;
    Kestrum::readObject(back.get(), in);
    // As the point's own part is empty, the position can come back just through the parts of the
    // base classes.
    EXPECT_EQ(back->getPosition(), osg::Vec3f(2, 3, -1));
    EXPECT_EQ(back->getColor(), osg::Vec4f(1, 0, 0, 1));
}

TEST(Point, MarkersShareOutlineAndPointButEachSquareHasItsOwnColour) {
    osg::ref_ptr<iPointGroup> red = new iPointGroup;
    red->setColor(osg::Vec4f(1, 0, 0, 1));
    osg::ref_ptr<iPointGroup> blue = new iPointGroup;
    blue->setColor(osg::Vec4f(0, 0, 1, 1));
    osg::ref_ptr<tOpen<iPointGroupRenderer>> first = new tOpen<iPointGroupRenderer>;
    osg::ref_ptr<tOpen<iPointGroupRenderer>> second = new tOpen<iPointGroupRenderer>;
    // No target is set in this test; the rebuild takes the point, and with it the colour array,
    // from its argument.
    first->rebuild(red.get());
    osg::Geode* outline = iPointGroupRenderer::sharedOutlineGeode();
    osg::Geode* centre = iPointGroupRenderer::sharedPointGeode();
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(centre, nullptr);
    second->rebuild(blue.get());
    // The second rebuild must find the existing nodes. New ones would give other addresses and
    // break the sharing between points.
    EXPECT_EQ(iPointGroupRenderer::sharedOutlineGeode(), outline);
    EXPECT_EQ(iPointGroupRenderer::sharedPointGeode(), centre);

    for (auto* renderer : {first.get(), second.get()}) {
        ASSERT_EQ(renderer->getNumChildren(), 1u);
        auto* marker = dynamic_cast<osg::AutoTransform*>(renderer->getChild(0));
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker, renderer->getMarker());
        EXPECT_EQ(marker->getAutoRotateMode(), osg::AutoTransform::ROTATE_TO_SCREEN);
        EXPECT_TRUE(marker->getAutoScaleToScreen());
        EXPECT_EQ(marker->getMinimumScale(), 0.0);
        // This is the largest float written as a double. With a minimum of 0 it leaves the
        // automatic scale practically unbounded, so the marker can keep its screen size at very
        // near and very far zoom.
        EXPECT_EQ(marker->getMaximumScale(), 3.4028234663852886e38);
        ASSERT_EQ(marker->getNumChildren(), 3u);
        // The child order is fixed as square, outline, centre.
        EXPECT_EQ(marker->getChild(0), renderer->getSquareGeode());
        EXPECT_EQ(marker->getChild(1), outline);
        EXPECT_EQ(marker->getChild(2), centre);
    }
    // The squares must be separate nodes because their geometry refers to the colour array of one
    // particular point.
    EXPECT_NE(first->getSquareGeode(), second->getSquareGeode());
    osg::Geometry* redSquare = onlyGeometry(first->getSquareGeode());
    osg::Geometry* blueSquare = onlyGeometry(second->getSquareGeode());
    ASSERT_TRUE(redSquare && blueSquare);
    EXPECT_EQ(redSquare->getColorArray(), red->getSharedColorArray());
    EXPECT_EQ(blueSquare->getColorArray(), blue->getSharedColorArray());
    EXPECT_EQ((*dynamic_cast<osg::Vec4Array*>(redSquare->getColorArray()))[0], osg::Vec4f(1, 0, 0, 1));
    EXPECT_EQ((*dynamic_cast<osg::Vec4Array*>(blueSquare->getColorArray()))[0], osg::Vec4f(0, 0, 1, 1));
    // A later colour change reaches the square through the shared array.
    red->setColor(osg::Vec4f(0, 1, 0, 1));
    // No rebuild lies between the colour change and this check, so the point must write into its
    // existing array instead of replacing it.
    EXPECT_EQ((*dynamic_cast<osg::Vec4Array*>(redSquare->getColorArray()))[0], osg::Vec4f(0, 1, 0, 1));
    auto* squareQuad = dynamic_cast<osg::DrawElementsUInt*>(redSquare->getPrimitiveSet(0));
    ASSERT_NE(squareQuad, nullptr);
    EXPECT_EQ(squareQuad->getMode(), GLenum(GL_QUADS));
    auto* corners = dynamic_cast<osg::Vec3Array*>(redSquare->getVertexArray());
    ASSERT_TRUE(corners && corners->size() == 4u);
    // Corners 0 and 2 are diagonal, which fixes a square of 6 by 6 units centred on the marker's
    // origin.
    EXPECT_EQ((*corners)[0], osg::Vec3f(-3, -3, 0));
    EXPECT_EQ((*corners)[2], osg::Vec3f(3, 3, 0));
    ASSERT_NE(redSquare->getNormalArray(), nullptr);
    EXPECT_EQ((*dynamic_cast<osg::Vec3Array*>(redSquare->getNormalArray()))[0], osg::Vec3f(0, 0, 1));
    // A polygon offset shifts the depth of filled faces, the usual means against flicker with
    // lines in the same plane. The check covers its presence, not its values.
    EXPECT_NE(first->getSquareGeode()->getStateSet()->getAttribute(osg::StateAttribute::POLYGONOFFSET),
              nullptr);

    // Snapping finds only the centre vertex.
    EXPECT_TRUE(iNodeGroup::isNodeFlagSet(centre, 4));
    // The outline and both squares must not carry the flag, or a snap could land on a corner, for
    // instance 3 units off in x and y, instead of on the point itself.
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(outline, 4));
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(first->getSquareGeode(), 4));
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(second->getSquareGeode(), 4));
    osg::Geometry* dot = onlyGeometry(centre);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dynamic_cast<osg::DrawElementsUInt*>(dot->getPrimitiveSet(0))->getMode(), GLenum(GL_POINTS));
    EXPECT_EQ((*dynamic_cast<osg::Vec3Array*>(dot->getVertexArray()))[0], osg::Vec3f(0, 0, 0));

    // The outline: black material with a grey emission, drawn as lines, no colour array.
    osg::Geometry* frame = onlyGeometry(outline);
    ASSERT_NE(frame, nullptr);
    // The outline is shared by points of different colours, so it must not refer to the colour
    // array of one of them; its look comes from the material instead.
    EXPECT_EQ(frame->getColorArray(), nullptr);
    EXPECT_EQ(frame->getNumPrimitiveSets(), 2u);
    auto* material =
        dynamic_cast<osg::Material*>(outline->getStateSet()->getAttribute(osg::StateAttribute::MATERIAL));
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->getDiffuse(osg::Material::FRONT), osg::Vec4f(0, 0, 0, 1));
    EXPECT_EQ(material->getEmission(osg::Material::BACK), osg::Vec4f(0.15f, 0.15f, 0.15f, 1));
    auto* mode = dynamic_cast<osg::PolygonMode*>(
        outline->getStateSet()->getAttribute(osg::StateAttribute::POLYGONMODE));
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::LINE);

    // A rebuild after the document emptied the renderer adds the same marker once.
    first->removeChildren(0, first->getNumChildren());
    first->rebuild(red.get());
    // One child, not two: the rebuild has to attach the marker again without piling up copies.
    EXPECT_EQ(first->getNumChildren(), 1u);
    EXPECT_EQ(first->getChild(0), first->getMarker());
}

TEST(Point, EntityIsOnePointAtTheOriginInThePointsColour) {
    osg::ref_ptr<iPointGroup> point = new iPointGroup;
    point->setPosition(osg::Vec3f(7, 8, 9));
    point->setColor(osg::Vec4f(0.2f, 0.4f, 0.6f, 1));
    osg::ref_ptr<tOpen<iPointGroupRenderer>> renderer = new tOpen<iPointGroupRenderer>;
    std::vector<iEntityGroup> groups;
    // Without a target there is nothing to report. The list stays empty too, because the later
    // call must bring it to a size of exactly one.
    EXPECT_FALSE(renderer->getGeometricEntities(groups));
    renderer->target(point.get());
    ASSERT_TRUE(renderer->getGeometricEntities(groups));
    ASSERT_EQ(groups.size(), 1u);
    ASSERT_EQ(groups[0].getSize(), 1u);
    auto* entity = dynamic_cast<iPointEntity*>(groups[0].getEntities()[0].get());
    ASSERT_NE(entity, nullptr);
    // The entity is in local coordinates, since the position (7, 8, 9) already lies in the
    // placement. Repeating it here would apply it twice and put the point at (14, 16, 18).
    EXPECT_EQ(entity->getPos(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(entity->getColor(), osg::Vec4f(0.2f, 0.4f, 0.6f, 1));
    // A line is not drawn by the point renderer.
    osg::ref_ptr<iLineGroup> line = new iLineGroup;
    renderer->rebuild(line.get());
    // The target is still the point, but the line passed as argument decides, so no marker is
    // added.
    EXPECT_EQ(renderer->getNumChildren(), 0u);
}

} // namespace tobrek_primitives_test
