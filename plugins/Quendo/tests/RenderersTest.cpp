// The load and couple renderers, read as scene graphs: the test wall (depth 10) and the layer
// with the profile (0,0), (5,1), (12,1) (depth 10) as targets, the display scales through the
// real setting nodes of the settings layer.

#include "plugins/Quendo/mCaricoRenderers.h"
#include "plugins/Quendo/mQuendoLoads.h"

#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/document/iSettingsManager.h"
#include "family/model/tests/FerrowFixtures.h"

#include <gtest/gtest.h>

#include <osg/Depth>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osg/PositionAttitudeTransform>
#include <osg/ShapeDrawable>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace quendo_renderers_test {

using ferrow_test::tTestWall;

// A class derived from the strip load, registered with the registry.
class tDerivedStrip : public mCaricoNastriformeGroup {
    QUENDO_CLASS(tDerivedStrip, mCaricoNastriformeGroup, 1)

public:
    tDerivedStrip() = default;
    tDerivedStrip(const tDerivedStrip& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : mCaricoNastriformeGroup(source, copyop) {}

protected:
    ~tDerivedStrip() override = default;
};
KESTRUM_REGISTER(tDerivedStrip)

namespace {

// Fed to a couple as its value. NaN compares false with every number, so it shows which branch a
// sign or minimum test falls into.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// A renderer with its rebuild in reach.
template <class R> class tOpen : public R {
public:
    // Removes the children of the previous call before building, so a second call on the same
    // renderer can be checked with the same child counts as the first. The qualified call runs the
    // rebuild of R itself and is legal here even if R declares it protected.
    void rebuild(iGeometricGroup* object) {
        this->removeChildren(0, this->getNumChildren());
        R::rebuildGeometry(object);
    }
};

// The result owns the scene graph. The raw node pointers a test takes out of it stay valid only
// while the returned ref_ptr is held, so keep it in a local. Display scales must be overridden
// before this call, because the geometry is built inside it.
template <class R> osg::ref_ptr<tOpen<R>> drawn(iGeometricGroup* object) {
    osg::ref_ptr<tOpen<R>> renderer = new tOpen<R>;
    renderer->rebuild(object);
    return renderer;
}

// A display scale set for the scope of a test, through the setting node's property.
class ScaleOverride {
public:
    // Throws when the key names no node, before the null pointer is used below. An exception here
    // also means the destructor doesn't run, so nothing is restored that was never changed. Give
    // the object a name in the test: a temporary would put the old value back at the end of its
    // own statement.
    ScaleOverride(const std::string& key, double value) : m_key(key) {
        m_node = iSettingsManagerBase::getSettingsLayer()->findObjectByName(key);
        if (!m_node)
            throw std::runtime_error("no setting node " + key);
        m_old = m_node->getPropertyValue<double>(key);
        m_node->setPropertyValue<double>(key, value);
    }
    // Runs on early returns from a failed ASSERT as well, so one failing test doesn't leave its
    // scale behind for the next. Overrides in one scope are undone in reverse order.
    ~ScaleOverride() { m_node->setPropertyValue<double>(m_key, m_old); }

private:
    std::string m_key;
    // A plain pointer that holds no reference: the settings layer must keep the node until the
    // override goes out of scope.
    iNodeGroup* m_node = nullptr;
    double m_old = 0.0;
};

// The width set here is the depth along z in the expectations: the wall reaches from z = 0 to z =
// -10, so its middle is at z = -5.
osg::ref_ptr<tTestWall> testWall() {
    osg::ref_ptr<tTestWall> wall = new tTestWall;
    wall->setWidth(10.0);
    return wall;
}

// As with the wall, the width of 10 becomes the z range 0 to -10. The strip tests depend on it for
// the back faces and for the 20 intervals of the end faces.
osg::ref_ptr<mStratoBaseGroup> testStratum() {
    osg::ref_ptr<mStratoBaseGroup> stratum = ferrow_test::newProfiledLayer();
    stratum->setWidth(10.0);
    return stratum;
}

// Gives nullptr for a null node, a node that is no group, an index past the end or a child of
// another class. Calls can therefore be nested to walk several levels, with a single null check on
// the final result.
template <class T> T* child(osg::Node* node, unsigned int i) {
    osg::Group* group = node ? node->asGroup() : nullptr;
    if (!group || i >= group->getNumChildren())
        return nullptr;
    return dynamic_cast<T*>(group->getChild(i));
}

// Null for a null node, a node that is no geode, an index past the end, or a drawable that is no
// geometry. The result can go straight into verticesOf, which accepts null.
osg::Geometry* geometryOf(osg::Node* node, unsigned int i = 0) {
    auto* geode = dynamic_cast<osg::Geode*>(node);
    return geode && i < geode->getNumDrawables() ? geode->getDrawable(i)->asGeometry() : nullptr;
}

// Falls back to a static empty array, so that the returned reference is valid even without a
// geometry or with vertices of another type. Indexing isn't range checked: assert the size before
// reading an element.
const osg::Vec3Array& verticesOf(osg::Geometry* geometry) {
    static const osg::ref_ptr<osg::Vec3Array> none = new osg::Vec3Array;
    auto* vertices = geometry ? dynamic_cast<osg::Vec3Array*>(geometry->getVertexArray()) : nullptr;
    return vertices ? *vertices : *none;
}

// The scene below a node as text: classes, transforms, vertices and drawable colours.
void describe(osg::Node* node, std::ostringstream& out) {
    // The parent count is written so that sharing shows: one arrow under nine transforms reads
    // differently from nine equal arrows. A shared node is written out again below each of its
    // parents.
    out << node->className() << "[" << node->getNumParents() << "]";
    if (auto* pat = dynamic_cast<osg::PositionAttitudeTransform*>(node))
        out << " p" << pat->getPosition().x() << "," << pat->getPosition().y() << "," << pat->getPosition().z() << " q"
            << pat->getAttitude().x() << "," << pat->getAttitude().y() << "," << pat->getAttitude().z() << ","
            << pat->getAttitude().w();
    if (auto* transform = dynamic_cast<osg::MatrixTransform*>(node))
        for (int i = 0; i < 16; ++i)
            out << " " << transform->getMatrix().ptr()[i];
    if (auto* geode = dynamic_cast<osg::Geode*>(node))
        for (unsigned int i = 0; i < geode->getNumDrawables(); ++i) {
            osg::Drawable* drawable = geode->getDrawable(i);
            // Numbers go through the stream's default format of six significant digits, so smaller
            // differences don't show in the text. State sets and node masks aren't written either;
            // tests that care about them must check them separately.
            out << " " << drawable->className();
            if (osg::Geometry* geometry = drawable->asGeometry()) {
                for (const osg::Vec3f& v : verticesOf(geometry))
                    out << " (" << v.x() << "," << v.y() << "," << v.z() << ")";
                out << " sets" << geometry->getNumPrimitiveSets();
            }
        }
    out << "{";
    if (osg::Group* group = node->asGroup())
        for (unsigned int i = 0; i < group->getNumChildren(); ++i)
            describe(group->getChild(i), out);
    out << "}";
}

// Starts at the children and leaves the renderer itself out, so that two renderers of different
// classes can give equal text when they build the same nodes.
std::string description(osg::Group* renderer) {
    std::ostringstream out;
    for (unsigned int i = 0; i < renderer->getNumChildren(); ++i)
        describe(renderer->getChild(i), out);
    return out.str();
}

bool depthTestOff(osg::Node* node, bool protectedToo) {
    const osg::StateSet* state = node ? node->getStateSet() : nullptr;
    if (!state)
        return false;
    // For a mode that was never set, getMode returns INHERIT, which has no ON bit. Testing ON
    // alone would take a state set that says nothing about depth for one that switches it off.
    // With protectedToo the PROTECTED bit is required as well, which keeps an OVERRIDE further up
    // the graph from switching the test back on.
    const unsigned int mode = state->getMode(GL_DEPTH_TEST);
    return (mode & osg::StateAttribute::ON) == 0 && (mode & osg::StateAttribute::INHERIT) == 0 &&
           (!protectedToo || (mode & osg::StateAttribute::PROTECTED) != 0);
}

// The renderers' target beams: the last child, depth testing off.
void expectTargetBeams(osg::Group* renderer) {
    // Guards the index below: with no children, the unsigned getNumChildren() - 1 would wrap round
    // to a huge number. A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_GT(renderer->getNumChildren(), 0u);
    auto* beams = dynamic_cast<osg::Geode*>(renderer->getChild(renderer->getNumChildren() - 1));
    ASSERT_NE(beams, nullptr);
    EXPECT_TRUE(depthTestOff(beams, false));
}

// The default tolerance suits vertices stored as floats, whose spacing near 10 is about 1e-6.
// Callers pass 1e-12 where matrices and attitudes are computed in double.
void expectNear(const osg::Vec3d& actual, const osg::Vec3d& expected, double tolerance = 1e-5) {
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.z(), expected.z(), tolerance);
}

// The radius of a couple ribbon, from its first station (at -180 degrees).
double ribbonRadius(osg::Node* ribbon) {
    // The first two vertices are the two edges of the ribbon at its first station, where x is
    // minus the radius. Their negated mean is the centre line: for a radius of 5 the two x values
    // add up to -10, and the result is 5. A missing ribbon gives 0, which fails the comparison
    // instead of reading out of range.
    const osg::Vec3Array& v = verticesOf(geometryOf(ribbon));
    return v.size() < 2 ? 0.0 : -(v[0].x() + v[1].x()) / 2.0;
}

// The target may be null. The load doesn't keep its target alive, so the caller must hold the
// target for as long as the load is to be drawn; the same goes for the three helpers below.
osg::ref_ptr<mCaricoLineareGroup> linearLoad(mGeometricVolumeGroup* target, const osg::Vec2d& force) {
    osg::ref_ptr<mCaricoLineareGroup> load = new mCaricoLineareGroup;
    load->set_target(target);
    load->set_forza(force);
    return load;
}

osg::ref_ptr<mCaricoPuntiformeGroup> pointLoad(mGeometricVolumeGroup* target, const osg::Vec2d& force) {
    osg::ref_ptr<mCaricoPuntiformeGroup> load = new mCaricoPuntiformeGroup;
    load->set_target(target);
    load->set_forza(force);
    return load;
}

// Sets no load values, so tests that use it as it comes work with the defaults of the class:
// position 0, extension 5 and a load of 1000.
template <class Load> osg::ref_ptr<Load> strip(mGeometricVolumeGroup* target) {
    osg::ref_ptr<Load> load = new Load;
    load->set_target(target);
    return load;
}

// The sign of the value matters as well as its size: the size gives the radius, and a negative
// value turns the arrow round.
template <class Couple> osg::ref_ptr<Couple> couple(mGeometricVolumeGroup* target, double value) {
    osg::ref_ptr<Couple> load = new Couple;
    load->set_target(target);
    load->set_coppia(value);
    return load;
}

// The line geometry of a strip's arrow set: 2N vertices, the bottoms then the tops.
osg::Geometry* stripLines(osg::Group* renderer) {
    // Walks from the renderer to its root, to the first arrow set at the front face, to the arrows
    // below it. The heads come first and the lines last, so the last child is taken whatever the
    // number of samples. The null checks in child carry a missing level through to the test below.
    auto* root = child<osg::Group>(renderer, 0);
    auto* arrows = child<osg::Group>(child<osg::Group>(root, 0), 0);
    if (!arrows || arrows->getNumChildren() == 0)
        return nullptr;
    return geometryOf(arrows->getChild(arrows->getNumChildren() - 1));
}

} // namespace

// ---- linear loads --------------------------------------------------------------------------

TEST(LoadRenderers, LinearLoadAlongAThreeFourFiveForce) {
    osg::ref_ptr<tTestWall> wall = testWall();
    osg::ref_ptr<mCaricoLineareGroup> load = linearLoad(wall.get(), osg::Vec2d(3000, 4000));
    // The force has length 5000, so at this scale the arrows are 5000 * 0.002 = 10 long, with the
    // direction u = (3000, 4000) / 5000 = (0.6, 0.8).
    ScaleOverride scale("Quendo_scalalineari", 0.002);
    auto renderer = drawn<mCaricoLineareGroup3DRenderer>(load.get());
    ASSERT_EQ(renderer->getNumChildren(), 2u);
    auto* root = child<osg::MatrixTransform>(renderer.get(), 0);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getStateSet()->getRenderingHint(), int(osg::StateSet::TRANSPARENT_BIN));
    // OSG multiplies row vectors from the left, so v * m takes a local point to the world.
    const osg::Matrixd& m = root->getMatrix();
    // Local x onto side (0.8, -0.6), local y onto u (0.6, 0.8).
    expectNear(osg::Vec3d(1, 0, 0) * m, {0.8, -0.6, 0}, 1e-12);
    expectNear(osg::Vec3d(0, 1, 0) * m, {0.6, 0.8, 0}, 1e-12);
    // Side and u are ordered so that their cross product is +z (0.8 * 0.8 + 0.6 * 0.6 = 1). The
    // matrix is then a pure rotation and doesn't mirror the arrows.
    expectNear(osg::Vec3d(0, 0, 1) * m, {0, 0, 1}, 1e-12);

    // Outer arrows, top plate, nine inner arrows, sheet.
    ASSERT_EQ(root->getNumChildren(), 13u);
    std::vector<double> arrowZ;
    osg::Node* outer = nullptr;
    osg::Node* inner = nullptr;
    // Child 2 is the top plate and 12 the sheet, so both are left out. The order of this list is
    // also the order of the expected depths below.
    for (unsigned int i : {0u, 1u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 10u, 11u}) {
        auto* place = child<osg::PositionAttitudeTransform>(root, i);
        ASSERT_NE(place, nullptr) << i;
        ASSERT_EQ(place->getNumChildren(), 1u);
        arrowZ.push_back(place->getPosition().z());
        // A reference to one of the two pointers, so the assignment below records the first arrow
        // seen of each sort. Later placements are compared with it.
        osg::Node*& shared = i < 2 ? outer : inner;
        if (!shared)
            shared = place->getChild(0);
        EXPECT_EQ(place->getChild(0), shared) << "one arrow placed by every transform";
    }
    // The outer arrows stand 0.001 outside the faces at z = 0 and z = -10, while the inner ones
    // divide the depth of 10 at unit steps.
    const std::vector<double> expectedZ = {0.001, -10.001, -1, -2, -3, -4, -5, -6, -7, -8, -9};
    for (std::size_t i = 0; i < expectedZ.size(); ++i)
        EXPECT_NEAR(arrowZ[i], expectedZ[i], 1e-5) << i;

    // The inner arrow's tail at L = 10 along local y, i.e. 10 (0.6, 0.8) from the load.
    const osg::Vec3Array& shaft = verticesOf(geometryOf(inner));
    ASSERT_EQ(shaft.size(), 5u);
    // Local (0, 10, 0) times the matrix is 10 * (0.6, 0.8) = (6, 8), so this checks the length and
    // the direction together.
    expectNear(osg::Vec3d(shaft[1]) * m, {6, 8, 0});
    // The outer arrow: the shared head, then a shaft 0.2 wide from 0.2 to L.
    auto* outerGroup = outer->asGroup();
    ASSERT_EQ(outerGroup->getNumChildren(), 2u);
    expectNear(osg::Vec3d(verticesOf(geometryOf(outerGroup->getChild(1)))[1]), {0.1, 10, 0});

    const osg::Vec3Array& plate = verticesOf(geometryOf(child<osg::Geode>(root, 2)));
    ASSERT_EQ(plate.size(), 4u);
    // The plate is as wide as the outer shafts, 0.1 to each side, and lies at their tail ends at y
    // = L = 10. Its far edge is 0.002 short of the back face.
    expectNear(osg::Vec3d(plate[1]), {0.1, 10, -9.998});
    expectNear(osg::Vec3d(plate[2]), {-0.1, 10, -9.998});

    osg::Geometry* sheet = geometryOf(child<osg::Geode>(root, 12));
    ASSERT_NE(sheet, nullptr);
    // Compares pointers, not colours: the sheet must use the load's own array, not a copy that
    // happens to have equal values.
    EXPECT_EQ(sheet->getColorArray(), load->getSharedColorArray());
    expectNear(osg::Vec3d(verticesOf(sheet)[2]), {0, 10, -10});
    expectTargetBeams(renderer.get());

    // The outer-arrow head is one node for every renderer.
    osg::ref_ptr<mCaricoLineareGroup> other = linearLoad(wall.get(), osg::Vec2d(0, 100));
    // This load has another direction and length, and its renderer was built separately. The head
    // can still be shared because the length only affects the shaft, which starts where the head
    // ends.
    auto second = drawn<mCaricoLineareGroup3DRenderer>(other.get());
    auto* secondOuter = child<osg::Group>(child<osg::Group>(child<osg::Group>(second.get(), 0), 0), 0);
    ASSERT_NE(secondOuter, nullptr);
    EXPECT_EQ(secondOuter->getChild(0), outerGroup->getChild(0));
}

TEST(LoadRenderers, LinearLoadOfZeroForcePointsUpAtTheMinimumLength) {
    osg::ref_ptr<tTestWall> wall = testWall();
    // A zero vector has no direction to normalize, so the renderer must supply one: local y stays
    // on world y and the matrix is the identity. No scale is overridden, since zero times any
    // finite scale is zero and the minimum length of 0.25 applies.
    osg::ref_ptr<mCaricoLineareGroup> load = linearLoad(wall.get(), osg::Vec2d(0, 0));
    auto renderer = drawn<mCaricoLineareGroup3DRenderer>(load.get());
    auto* root = child<osg::MatrixTransform>(renderer.get(), 0);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->getMatrix().isIdentity());
    // Child 3 is the first inner arrow, after the two outer arrows and the plate.
    auto* place = child<osg::PositionAttitudeTransform>(root, 3);
    ASSERT_NE(place, nullptr);
    EXPECT_NEAR(verticesOf(geometryOf(place->getChild(0)))[1].y(), 0.25, 1e-7);
}

// ---- point loads ---------------------------------------------------------------------------

TEST(LoadRenderers, PointLoadAtMidDepth) {
    osg::ref_ptr<tTestWall> wall = testWall();
    // Length is force times scale, with a minimum of 0.5: 5000 * 0.002 = 10, and 1000 * 0.004 = 4,
    // while 100 * 0.002 = 0.2 is raised to 0.5, as is the zero force.
    const struct {
        osg::Vec2d force;
        double scale, length;
    } cases[] = {
        {{3000, 4000}, 0.002, 10.0},
        {{0, 100}, 0.002, 0.5},
        {{0, 0}, 0.002, 0.5},
        {{0, -1000}, 0.004, 4.0},
    };
    // Kept across the cases to show that renderers built one after another use the same cone. It
    // is only compared, not dereferenced, since the renderer it came from is gone by the next
    // case.
    osg::Drawable* cone = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        ScaleOverride scale("Quendo_scalapuntiformi", c.scale);
        osg::ref_ptr<mCaricoPuntiformeGroup> load = pointLoad(wall.get(), c.force);
        // Must come before the drawing. The colour is expected on the shaft only; the cone is
        // shared by all point loads and so has to stay white.
        load->setColor(osg::Vec4f(0.2f, 0.4f, 0.6f, 1.0f));
        auto renderer = drawn<mCaricoPuntiformeGroup3DRenderer>(load.get());
        ASSERT_EQ(renderer->getNumChildren(), 2u);
        auto* arrow = child<osg::PositionAttitudeTransform>(renderer.get(), 0);
        ASSERT_NE(arrow, nullptr);
        expectNear(arrow->getPosition(), {0, 0, -5});
        ASSERT_EQ(arrow->getNumChildren(), 2u);

        // The attitude carries local +y onto the force's direction (+y for a zero force).
        osg::Vec3d along(0, 1, 0);
        // A zero force keeps the default +y, as its direction can't be computed.
        if (c.force.length() > 0) {
            along = osg::Vec3d(c.force.x(), c.force.y(), 0);
            along.normalize();
        }
        expectNear(arrow->getAttitude() * osg::Vec3d(0, 1, 0), along, 1e-7);

        auto* head = dynamic_cast<osg::Geode*>(arrow->getChild(0));
        ASSERT_NE(head, nullptr);
        auto* coneShape = dynamic_cast<osg::ShapeDrawable*>(head->getDrawable(0));
        ASSERT_NE(coneShape, nullptr);
        EXPECT_EQ(coneShape->getColor(), osg::Vec4(1, 1, 1, 1));
        if (!cone)
            cone = coneShape;
        EXPECT_EQ(coneShape, cone) << "one shared cone";
        // Tip at the origin, base at 0.45, along -y.
        auto* coneGeometry = dynamic_cast<osg::Cone*>(coneShape->getShape());
        ASSERT_NE(coneGeometry, nullptr);
        // An OSG cone points along its local z, and its centre lies a quarter of the height above
        // the base. With a height of 0.45 and the centre at y = 0.3375, the tip is 0.3375 further
        // on at y = 0 and the base 0.1125 back at y = 0.45.
        const osg::Vec3d axis = coneGeometry->getRotation() * osg::Vec3d(0, 0, 1);
        expectNear(osg::Vec3d(coneGeometry->getCenter()) + axis * (0.75 * coneGeometry->getHeight()), {0, 0, 0});
        expectNear(osg::Vec3d(coneGeometry->getCenter()) - axis * (0.25 * coneGeometry->getHeight()), {0, 0.45, 0});

        auto* shaftShape =
            dynamic_cast<osg::ShapeDrawable*>(dynamic_cast<osg::Geode*>(arrow->getChild(1))->getDrawable(0));
        ASSERT_NE(shaftShape, nullptr);
        EXPECT_EQ(shaftShape->getColor(), osg::Vec4(0.2f, 0.4f, 0.6f, 1.0f));
        auto* cylinder = dynamic_cast<osg::Cylinder*>(shaftShape->getShape());
        ASSERT_NE(cylinder, nullptr);
        // The shaft takes what the head leaves: 10 - 0.45 = 9.55 for the longest case and 0.05 at
        // the minimum length. The minimum of 0.5 is what keeps this height positive.
        EXPECT_NEAR(cylinder->getHeight(), c.length - 0.45, 1e-6);
        EXPECT_NEAR(cylinder->getRadius(), 0.05, 1e-7);
        const osg::Vec3d shaftAxis = cylinder->getRotation() * osg::Vec3d(0, 0, 1);
        const osg::Vec3d centre(cylinder->getCenter());
        // The cylinder's axis runs from the tail to the head, so subtracting half of it reaches
        // the tail at y = length, and adding it reaches the base of the cone.
        const osg::Vec3d halfAxis = shaftAxis * (cylinder->getHeight() / 2.0);
        expectNear(centre - halfAxis, {0, c.length, 0});
        expectNear(centre + halfAxis, {0, 0.45, 0});
        expectTargetBeams(renderer.get());
    }
}

// ---- strip and uniform loads ---------------------------------------------------------------

TEST(LoadRenderers, StripTopsStandAboveTheProfileByTheScaledLoad) {
    osg::ref_ptr<mStratoBaseGroup> stratum = testStratum();
    // Heights are load times scale at either end: 1000 * 0.002 = 2, and 1000 to 3000 at 0.001
    // rises from 1 to 3. A height of zero is raised to 0.1, but a negative one keeps its value, so
    // -1000 at 0.002 gives tops 2 below the profile.
    const struct {
        double q0, q1, scale;
        double h0, h1;
    } cases[] = {
        {1000, 1000, 0.002, 2.0, 2.0},
        {1000, 1000, 0.0, 0.1, 0.1},
        {1000, 3000, 0.001, 1.0, 3.0},
        {-1000, -1000, 0.002, -2.0, -2.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q0);
        ScaleOverride scale("Quendo_scalanastriformi", c.scale);
        osg::ref_ptr<mCaricoNastriformeGroup> load = strip<mCaricoNastriformeGroup>(stratum.get());
        load->set_qiniziale(c.q0);
        load->set_qfinale(c.q1);
        // The expected vertices rest on these defaults: from x = 0 over 5 the load covers just the
        // first piece of the profile, (0,0) to (5,1).
        ASSERT_EQ(load->get_x(), 0.0);
        ASSERT_EQ(load->get_b(), 5.0);
        auto renderer = drawn<mCaricoNastriformeBaseGroup3DRenderer>(load.get());
        // The root (arrow sets and faces), then the solid; no target beams.
        ASSERT_EQ(renderer->getNumChildren(), 2u);
        osg::Geometry* lines = stripLines(renderer.get());
        ASSERT_NE(lines, nullptr);
        const osg::Vec3Array& v = verticesOf(lines);
        // The line (0,0)-(5,1) in 10 intervals: 11 samples.
        ASSERT_EQ(v.size(), 22u);
        for (unsigned int k = 0; k < 11; ++k) {
            // The tops follow the bottoms by 11 places. For k = 5 in the rising case, x = 2.5, the
            // bottom is at 2.5 / 5 = 0.5 and the top at 0.5 + 1 + 2 * 0.5 = 2.5.
            const double x = 0.5 * k;
            expectNear(osg::Vec3d(v[k]), {x, x / 5.0, 0});
            expectNear(osg::Vec3d(v[11 + k]), {x, x / 5.0 + c.h0 + (c.h1 - c.h0) * x / 5.0, 0});
        }
        // The heads stand on the profile, whatever the sign of the load.
        auto* arrows = child<osg::Group>(child<osg::Group>(child<osg::Group>(renderer.get(), 0), 0), 0);
        // Eleven heads, one for each sample, and the lines as the twelfth child. Index 10 is
        // therefore the head at the far end, (5,1).
        ASSERT_EQ(arrows->getNumChildren(), 12u);
        expectNear(child<osg::PositionAttitudeTransform>(arrows, 10)->getPosition(), {5, 1, 0});
        // The arrow sets at both faces, the end faces turned onto -z.
        auto* root = child<osg::Group>(renderer.get(), 0);
        // Two arrow sets for the faces at z = 0 and z = -10, then one face for each end of the
        // strip.
        ASSERT_EQ(root->getNumChildren(), 4u);
        EXPECT_NEAR(child<osg::PositionAttitudeTransform>(root, 1)->getPosition().z(), -10, 1e-6);
        auto* endFace = child<osg::PositionAttitudeTransform>(root, 3);
        expectNear(endFace->getPosition(), {5, 1, 0});
        // Local x of the end face runs into the depth, so an x of 10 on that face is the back of
        // the layer at z = -10.
        expectNear(endFace->getAttitude() * osg::Vec3d(1, 0, 0), {0, 0, -1}, 1e-12);
        // The face at the end: 20 intervals over the depth 10, tops at h1.
        const osg::Vec3Array& face = verticesOf(geometryOf(child<osg::Node>(child<osg::Group>(endFace, 0), 21)));
        // 21 samples, each with a bottom and a top. The last vertex is the top at the far end of
        // the depth.
        ASSERT_EQ(face.size(), 42u);
        expectNear(osg::Vec3d(face[41]), {10, c.h1, 0});
        // The solid from z = 0 to z = -10 over the clipped line S, (0,0), (5,1), E.
        osg::Geometry* solid = geometryOf(child<osg::Node>(child<osg::Group>(renderer.get(), 1), 0));
        ASSERT_NE(solid, nullptr);
        EXPECT_EQ(solid->getColorArray(), load->getSharedColorArray());
        const osg::Vec3Array& s = verticesOf(solid);
        // Four points on the line, each with a bottom and a top, at two depths: 4 * 2 * 2 = 16.
        // Within each depth the bottoms come first, so 7 and 15 are the tops at E, in front and at
        // the back.
        ASSERT_EQ(s.size(), 16u);
        expectNear(osg::Vec3d(s[7]), {5, 1 + c.h1, 0});
        expectNear(osg::Vec3d(s[15]), {5, 1 + c.h1, -10});
        EXPECT_EQ(solid->getNumPrimitiveSets(), 3u + 3u + 2u + 3u);
        // Here S coincides with (0,0) and E with (5,1), which makes pieces of zero length.
        // Dividing by such a length would give NaN, so every vertex is checked, not just the two
        // above.
        for (const osg::Vec3f& p : s)
            EXPECT_FALSE(std::isnan(p.x()) || std::isnan(p.y()) || std::isnan(p.z()));
    }
}

TEST(LoadRenderers, StripDrawsNothingWithoutAProfileToSample) {
    osg::ref_ptr<tTestWall> wall = testWall();
    // No profile is set on this one, so there is nothing to sample.
    osg::ref_ptr<mStratoBaseGroup> flat = new mStratoBaseGroup;
    flat->setWidth(10);
    // A profile that runs out to x = 1 in steps too short to sample, back to 0.5 and out to 1
    // again: its samples start and end at x = 1.
    osg::ref_ptr<mStratoBaseGroup> turning = new mStratoBaseGroup;
    turning->setWidth(10);
    // Multiples of 1/256 are exact in binary, so the 257 points end at exactly 1.0. The last
    // point, after the step back to 0.5, then has the very same x.
    mStratoBaseGroup::Profile back;
    for (int k = 0; k <= 256; ++k)
        back.emplace_back(k / 256.0, 0.0);
    back.emplace_back(0.5, 1.0);
    back.emplace_back(1.0, 1.0);
    turning->setProfile(back);
    osg::ref_ptr<mStratoBaseGroup> stratum = testStratum();

    // The table holds plain pointers; the ref_ptrs above keep the targets alive while the loads
    // are drawn.
    const struct {
        const char* what;
        mGeometricVolumeGroup* target;
        double extension;
    } cases[] = {
        {"a target that is not a stratum", wall.get(), 5},
        {"an empty profile", flat.get(), 5},
        {"an extension of 0 inside the profile", stratum.get(), 0},
        {"a profile that turns back", turning.get(), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<mCaricoNastriformeGroup> load = strip<mCaricoNastriformeGroup>(c.target);
        load->setExtension(c.extension);
        auto renderer = drawn<mCaricoNastriformeBaseGroup3DRenderer>(load.get());
        // Zero children means that not even an empty root or a solid is left behind.
        EXPECT_EQ(renderer->getNumChildren(), 0u);
    }
}

TEST(LoadRenderers, UniformAndStripLoadsReadTheirOwnScales) {
    osg::ref_ptr<mStratoBaseGroup> stratum = testStratum();
    // The two scales differ so that reading the wrong one shows: a load of 1000 stands 1000 *
    // 0.004 = 4 high as a uniform load and 1000 * 0.001 = 1 high as a strip.
    ScaleOverride uniformScale("Quendo_scalauniformi", 0.004);
    ScaleOverride stripScale("Quendo_scalanastriformi", 0.001);
    osg::ref_ptr<mCaricoUniformeGroup> uniform = strip<mCaricoUniformeGroup>(stratum.get());
    // The derived class must read the strip's scale too, so the choice can't depend on the exact
    // class being mCaricoNastriformeGroup.
    osg::ref_ptr<tDerivedStrip> derived = strip<tDerivedStrip>(stratum.get());
    const std::pair<mCaricoNastriformeBaseGroup*, double> cases[] = {{uniform.get(), 4.0}, {derived.get(), 1.0}};
    for (const auto& [load, height] : cases) {
        SCOPED_TRACE(load->getClassName());
        auto renderer = drawn<mCaricoNastriformeBaseGroup3DRenderer>(load);
        osg::Geometry* lines = stripLines(renderer.get());
        ASSERT_NE(lines, nullptr);
        const osg::Vec3Array& v = verticesOf(lines);
        ASSERT_GE(v.size(), 2u);
        // The first top minus the first bottom: with 2N vertices, index N stands above index 0.
        // This needs no fixed number of samples, which may differ between the two loads.
        EXPECT_NEAR(v[v.size() / 2].y() - v[0].y(), height, 1e-6);
    }
}

// ---- couples -------------------------------------------------------------------------------

TEST(LoadRenderers, ConcentratedCoupleRadiusAndTurn) {
    osg::ref_ptr<tTestWall> wall = testWall();
    // The radius is the size of the value times the scale, at least 0.1: 5000 * 0.001 = 5 and 5000
    // * 0.002 = 10. A zero couple gets the minimum and isn't turned; NaN gets the minimum but is
    // turned like a negative value.
    const struct {
        double value, scale, radius;
        bool turned;
    } cases[] = {
        {0, 0.001, 0.1, false}, {-5000, 0.001, 5, true}, {-5000, 0.002, 10, true}, {NaN, 0.001, 0.1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        ScaleOverride scale("Quendo_scalacoppieconcentrate", c.scale);
        osg::ref_ptr<mCoppiaConcentrataGroup> load = couple<mCoppiaConcentrataGroup>(wall.get(), c.value);
        auto renderer = drawn<mCoppiaConcentrataGroup3DRenderer>(load.get());
        ASSERT_EQ(renderer->getNumChildren(), 2u); // no point marker without its class
        auto* place = child<osg::PositionAttitudeTransform>(renderer.get(), 0);
        ASSERT_NE(place, nullptr);
        expectNear(place->getPosition(), {0, 0, -5});
        EXPECT_NEAR(ribbonRadius(place->getChild(0)), c.radius, 1e-5);
        // A half turn about y reverses the sense of rotation seen in the section.
        expectNear(place->getAttitude() * osg::Vec3d(1, 0, 0), {c.turned ? -1.0 : 1.0, 0, 0}, 1e-12);
        expectNear(place->getAttitude() * osg::Vec3d(0, 1, 0), {0, 1, 0}, 1e-12);
        expectTargetBeams(renderer.get());
    }
}

TEST(LoadRenderers, DistributedCoupleBandAcrossTheDepth) {
    osg::ref_ptr<tTestWall> wall = testWall();
    for (const double scale : {0.001, 0.002}) {
        SCOPED_TRACE(scale);
        ScaleOverride setting("Quendo_scalacoppiedistribuite", scale);
        osg::ref_ptr<mCoppiaDistribuitaGroup> load = couple<mCoppiaDistribuitaGroup>(wall.get(), -5000);
        auto renderer = drawn<mCoppiaDistribuitaGroup3DRenderer>(load.get());
        ASSERT_EQ(renderer->getNumChildren(), 2u);
        auto* root = child<osg::Group>(renderer.get(), 0);
        // The band, then the curved arrows at the front and back faces.
        ASSERT_EQ(root->getNumChildren(), 3u);
        const double radius = 5000 * scale;

        auto* bandPlace = child<osg::PositionAttitudeTransform>(root, 0);
        osg::Geometry* band = geometryOf(bandPlace->getChild(0));
        ASSERT_NE(band, nullptr);
        const osg::Vec3Array& v = verticesOf(band);
        // Two rows of 41 stations, with 40 segments between them. Two triangles for each segment
        // make 80 triangles, hence the 240 indices and 80 normals expected below.
        ASSERT_EQ(v.size(), 82u);
        // From z = -10.001 to -0.001.
        EXPECT_NEAR(bandPlace->getPosition().z() + v[0].z(), -10.001, 1e-5);
        EXPECT_NEAR(bandPlace->getPosition().z() + v[81].z(), -0.001, 1e-5);
        expectNear(osg::Vec3d(v[10]), {0, radius, 0});
        expectNear(osg::Vec3d(v[40]), {radius, 0, 0});
        ASSERT_EQ(band->getNumPrimitiveSets(), 1u);
        EXPECT_EQ(band->getPrimitiveSet(0)->getNumIndices(), 240u);
        EXPECT_EQ(band->getNormalArray()->getNumElements(), 80u);
        EXPECT_EQ(band->getColorArray(), load->getSharedColorArray());

        auto* front = child<osg::PositionAttitudeTransform>(root, 1);
        auto* back = child<osg::PositionAttitudeTransform>(root, 2);
        // The arrows lie 0.001 outside the two faces, as the outer arrows of a linear load do.
        EXPECT_NEAR(front->getPosition().z(), 0.001, 1e-6);
        EXPECT_NEAR(back->getPosition().z(), -10.001, 1e-5);
        EXPECT_TRUE(depthTestOff(front, true));
        EXPECT_EQ(front->getStateSet()->getRenderingHint(), int(osg::StateSet::OPAQUE_BIN));
        // Both faces place the same ribbon node, so the radius needs checking on one of them only.
        EXPECT_EQ(front->getChild(0), back->getChild(0));
        EXPECT_NEAR(ribbonRadius(front->getChild(0)), radius, 1e-5);
        expectNear(front->getAttitude() * osg::Vec3d(1, 0, 0), {-1, 0, 0}, 1e-12);
        expectTargetBeams(renderer.get());
    }
}

// ---- all kinds -----------------------------------------------------------------------------

namespace {

// One row of the table behind the tests that run over all loads. The renderers are handled through
// their common base, which has no public rebuild; the stored function brings back the concrete
// type. onStratum tells which target the load can be drawn on, and opaque2D which render bin its
// 2D renderer is expected to use.
struct Kind {
    const char* name;
    std::function<osg::ref_ptr<mCaricoGroup>(mGeometricVolumeGroup*)> make;
    std::function<osg::ref_ptr<iGeometryRenderer>()> make3D, make2D;
    std::function<void(iGeometryRenderer*, iGeometricGroup*)> rebuild;
    bool onStratum, opaque2D;
};

// The renderer types are known only here, so the functions that create and rebuild them are made
// here as well.
template <class R3, class R2> Kind kind(const char* name, std::function<osg::ref_ptr<mCaricoGroup>(mGeometricVolumeGroup*)> make,
                                        bool onStratum, bool opaque2D) {
    return Kind{name,
                make,
                [] { return osg::ref_ptr<iGeometryRenderer>(new tOpen<R3>); },
                [] { return osg::ref_ptr<iGeometryRenderer>(new tOpen<R2>); },
                [](iGeometryRenderer* renderer, iGeometricGroup* object) {
                    // The casts find out which of the two renderers was passed. A renderer of
                    // another kind matches neither, and nothing is rebuilt.
                    if (auto* r3 = dynamic_cast<tOpen<R3>*>(renderer))
                        r3->rebuild(object);
                    else if (auto* r2 = dynamic_cast<tOpen<R2>*>(renderer))
                        r2->rebuild(object);
                },
                onStratum,
                opaque2D};
}

// Each function turns the helper's result into a pointer to the base class through get(). The new
// ref_ptr takes its reference while the helper's temporary still holds one, so the load isn't
// deleted in between. Strip and uniform loads share one pair of renderers.
std::vector<Kind> allKinds() {
    return {
        kind<mCaricoLineareGroup3DRenderer, mCaricoLineareGroup2DRenderer>(
            "linear", [](mGeometricVolumeGroup* t) { return osg::ref_ptr<mCaricoGroup>(linearLoad(t, {300, 400}).get()); },
            false, false),
        kind<mCaricoPuntiformeGroup3DRenderer, mCaricoPuntiformeGroup2DRenderer>(
            "point", [](mGeometricVolumeGroup* t) { return osg::ref_ptr<mCaricoGroup>(pointLoad(t, {300, 400}).get()); },
            false, true),
        kind<mCaricoNastriformeBaseGroup3DRenderer, mCaricoNastriformeBaseGroup2DRenderer>(
            "strip", [](mGeometricVolumeGroup* t) { return osg::ref_ptr<mCaricoGroup>(strip<mCaricoNastriformeGroup>(t).get()); },
            true, false),
        kind<mCaricoNastriformeBaseGroup3DRenderer, mCaricoNastriformeBaseGroup2DRenderer>(
            "uniform", [](mGeometricVolumeGroup* t) { return osg::ref_ptr<mCaricoGroup>(strip<mCaricoUniformeGroup>(t).get()); },
            true, false),
        kind<mCoppiaConcentrataGroup3DRenderer, mCoppiaConcentrataGroup2DRenderer>(
            "concentrated couple",
            [](mGeometricVolumeGroup* t) { return osg::ref_ptr<mCaricoGroup>(couple<mCoppiaConcentrataGroup>(t, 1000).get()); },
            false, true),
        kind<mCoppiaDistribuitaGroup3DRenderer, mCoppiaDistribuitaGroup2DRenderer>(
            "distributed couple",
            [](mGeometricVolumeGroup* t) { return osg::ref_ptr<mCaricoGroup>(couple<mCoppiaDistribuitaGroup>(t, 1000).get()); },
            false, false),
    };
}

} // namespace

TEST(LoadRenderers, TwoDimensionalRenderersBuildTheSameNodesOverTheModel) {
    for (const Kind& k : allKinds()) {
        SCOPED_TRACE(k.name);
        // The stratum or wall lives on through the new ref_ptr, which takes its reference before
        // the temporary from the helper is released at the end of the statement.
        osg::ref_ptr<mGeometricVolumeGroup> target =
            k.onStratum ? osg::ref_ptr<mGeometricVolumeGroup>(testStratum().get()) : osg::ref_ptr<mGeometricVolumeGroup>(testWall().get());
        osg::ref_ptr<mCaricoGroup> load = k.make(target.get());
        osg::ref_ptr<iGeometryRenderer> r3 = k.make3D();
        osg::ref_ptr<iGeometryRenderer> r2 = k.make2D();
        k.rebuild(r3.get(), load.get());
        k.rebuild(r2.get(), load.get());
        EXPECT_GT(r3->getNumChildren(), 0u);
        // The text holds neither masks nor state, so what sets the two renderers apart is checked
        // in the lines that follow.
        EXPECT_EQ(description(r2.get()), description(r3.get()));
        // The masks have no bit in common, so a traversal mask can select either renderer without
        // the other.
        EXPECT_EQ(r3->getNodeMask(), 8u);
        EXPECT_EQ(r2->getNodeMask(), 32u);
        // The state sits on the 2D renderer itself and so applies to everything below it.
        // PROTECTED keeps a parent's override from undoing it.
        EXPECT_TRUE(depthTestOff(r2.get(), true));
        EXPECT_FALSE(depthTestOff(r3.get(), false));
        const osg::StateSet* state = r2->getStateSet();
        EXPECT_EQ(state->getRenderingHint(), k.opaque2D ? int(osg::StateSet::OPAQUE_BIN) : int(osg::StateSet::DEFAULT_BIN));
    }
}

TEST(LoadRenderers, ALoadWithoutALiveTargetLeavesEveryRendererEmpty) {
    for (const Kind& k : allKinds()) {
        SCOPED_TRACE(k.name);
        // Two ways to have no target: this load was never given one, and the load below loses its
        // target halfway through the test.
        osg::ref_ptr<mCaricoGroup> never = k.make(nullptr);
        osg::ref_ptr<mGeometricVolumeGroup> target =
            k.onStratum ? osg::ref_ptr<mGeometricVolumeGroup>(testStratum().get()) : osg::ref_ptr<mGeometricVolumeGroup>(testWall().get());
        osg::ref_ptr<mCaricoGroup> orphan = k.make(target.get());
        // The same renderer draws the second load right after staying empty for the first. That
        // shows the load and target are of a usable kind, and that the missing target alone caused
        // the empty result.
        for (osg::ref_ptr<iGeometryRenderer> renderer : {k.make3D(), k.make2D()}) {
            k.rebuild(renderer.get(), never.get());
            EXPECT_EQ(renderer->getNumChildren(), 0u);
            k.rebuild(renderer.get(), orphan.get());
            EXPECT_GT(renderer->getNumChildren(), 0u);
        }
        // Drops the last reference, as neither the load nor anything drawn from it may hold the
        // target. The load must notice the deletion and not follow a stale pointer.
        target = nullptr; // the target is deleted
        for (osg::ref_ptr<iGeometryRenderer> renderer : {k.make3D(), k.make2D()}) {
            k.rebuild(renderer.get(), orphan.get());
            EXPECT_EQ(renderer->getNumChildren(), 0u);
        }
        // An object of another class gets nothing.
        osg::ref_ptr<iGeometryRenderer> renderer = k.make3D();
        // The temporary wall lives until the end of the full statement, so it is still valid
        // during the rebuild.
        k.rebuild(renderer.get(), testWall().get());
        EXPECT_EQ(renderer->getNumChildren(), 0u);
    }
}

TEST(LoadRenderers, CouplesCarryThePointMarkerWhenItsClassIsRegistered) {
    osg::ref_ptr<tTestWall> wall = testWall();
    osg::ref_ptr<mCoppiaConcentrataGroup> concentrated = couple<mCoppiaConcentrataGroup>(wall.get(), 1000);
    osg::ref_ptr<mCoppiaDistribuitaGroup> distributed = couple<mCoppiaDistribuitaGroup>(wall.get(), 1000);
    // The scope below starts from an unregistered class. Were it already known here, the test
    // couldn't show that the marker depends on the registration.
    ASSERT_FALSE(Kestrum::findClass("iPointGroup"));
    {
        // A stand-in for the point object, registered under its name for this scope.
        KestrumMapItem record("iPointGroup", "iGeometricGroup", 1,
                              [] { return static_cast<Kestrum*>(new iGeometricGroup); }, {}, {});
        for (osg::ref_ptr<iGeometryRenderer> renderer :
             {osg::ref_ptr<iGeometryRenderer>(new tOpen<mCoppiaConcentrataGroup3DRenderer>),
              osg::ref_ptr<iGeometryRenderer>(new tOpen<mCoppiaDistribuitaGroup3DRenderer>)}) {
            // Passes each renderer the load of its own kind. The static_cast holds because the
            // list above contains just these two types.
            auto rebuild = [&] {
                if (auto* c = dynamic_cast<tOpen<mCoppiaConcentrataGroup3DRenderer>*>(renderer.get()))
                    c->rebuild(concentrated.get());
                else
                    static_cast<tOpen<mCoppiaDistribuitaGroup3DRenderer>*>(renderer.get())->rebuild(distributed.get());
            };
            rebuild();
            // The curved arrow (or the root), the marker, the target beams.
            ASSERT_EQ(renderer->getNumChildren(), 3u);
            auto* marker = child<iGeometricGroup>(renderer.get(), 1);
            ASSERT_NE(marker, nullptr);
            EXPECT_FALSE(marker->getFlags().test(6));
            // One parent and a reference count of 1 mean that the renderer is the sole owner. An
            // extra reference left over from creating the marker would keep it alive after its
            // removal.
            EXPECT_EQ(marker->getNumParents(), 1u);
            EXPECT_EQ(marker->referenceCount(), 1);
            // An observer holds no reference and becomes invalid on deletion. Comparing addresses
            // wouldn't do, since the new marker could be allocated where the old one was.
            osg::observer_ptr<iGeometricGroup> watched(marker);
            rebuild();
            EXPECT_FALSE(watched.valid()) << "the old marker is released at the next rebuild";
            EXPECT_NE(child<iGeometricGroup>(renderer.get(), 1), nullptr);
        }
    }
    // The registration ends with the scope of the record, so later tests again see couples without
    // a marker.
    EXPECT_FALSE(Kestrum::findClass("iPointGroup"));
}

TEST(LoadRenderers, DisplayScaleFallsBackToTheDefault) {
    // The key has no node at all, so the caller's default comes back unchanged.
    EXPECT_EQ(quendo::displayScale("Quendo_nosuchscale", 0.125), 0.125);
    {
        ScaleOverride scale("Quendo_scalalineari", 0.005);
        // The default passed here differs from the value set, so 0.005 can only have come from the
        // node.
        EXPECT_EQ(quendo::displayScale("Quendo_scalalineari", 0.002), 0.005);
    }
    // A node of the key's name without a property of that name, and one whose property of that
    // name is not a double (the object name is a string).
    iNodeLayer* settings = iSettingsManagerBase::getSettingsLayer();
    osg::ref_ptr<iNodeGroup> bare = new iNodeGroup;
    bare->set_name("Quendo_bare");
    osg::ref_ptr<iNodeGroup> text = new iNodeGroup;
    // The object name doubles as the key, so the lookup finds this node and then a string property
    // where a double is wanted.
    text->set_name("name");
    settings->addObject(bare.get(), true);
    settings->addObject(text.get(), true);
    // Makes sure that the lookup reaches this node. If it found none, the default would come back
    // for that reason, and the case of the wrong type would go untested.
    ASSERT_EQ(settings->findObjectByName("name"), text.get());
    EXPECT_EQ(quendo::displayScale("Quendo_bare", 0.25), 0.25);
    EXPECT_EQ(quendo::displayScale("name", 0.25), 0.25);
    // The settings layer is shared by all tests, so both nodes are taken out again. The local
    // ref_ptrs keep them valid until the end of the test.
    settings->removeObject(bare.get(), true);
    settings->removeObject(text.get(), true);
}

} // namespace quendo_renderers_test
