/*
 * Checks that an iInputPlane's normal and signed point distances agree with its matrix after
 * turns, moves, scaling, copying and a round trip through a stream. Expected normals come from
 * hand values or from rotation matrices worked out here in double, apart from the plane's own
 * arithmetic. The tests rely on the normal being a stored value that is refreshed through the
 * plane's matrix-changed signal, so a change made while that signal is blocked leaves the old
 * normal in place. The last test covers creation by class name and the layer that makes planes.
 */
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/iInputPlanesLayer.h"

#include "framework/scene/document/iClassIcons.h"

#include "platform/kestrum/iStream.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>
#include <numbers>

namespace {


struct V3 {
    double x, y, z;
};

// Textbook rotation matrices (column vectors, right-handed) and the image of the local z axis
// under a rotation by rx about X, then ry about Y, then rz about Z (fixed axes): Rz Ry Rx e_z.
V3 rotatedZ(double rx, double ry, double rz) {
    using M = std::array<std::array<double, 3>, 3>;
    const M Rx = {{{1, 0, 0}, {0, std::cos(rx), -std::sin(rx)}, {0, std::sin(rx), std::cos(rx)}}};
    const M Ry = {{{std::cos(ry), 0, std::sin(ry)}, {0, 1, 0}, {-std::sin(ry), 0, std::cos(ry)}}};
    const M Rz = {{{std::cos(rz), -std::sin(rz), 0}, {std::sin(rz), std::cos(rz), 0}, {0, 0, 1}}};
    auto apply = [](const M& m, const V3& v) {
        return V3{m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                  m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
    };
    // The innermost product acts first, so the turn about X comes before those about Y and Z. With
    // rx = pi/2 and the other angles 0 the result is (0, -1, 0), which is the value the table
    // below gives by hand.
    return apply(Rz, apply(Ry, apply(Rx, V3{0, 0, 1})));
}

osg::Vec3f f(const V3& v) {
    return osg::Vec3f(float(v.x), float(v.y), float(v.z));
}

void expectNormal(const iInputPlane& plane, const V3& expected) {
    const osg::Vec3f n = plane.getNormal();
    EXPECT_NEAR(n.x(), expected.x, 1e-6);
    EXPECT_NEAR(n.y(), expected.y, 1e-6);
    EXPECT_NEAR(n.z(), expected.z, 1e-6);
}

// A row's setup runs on a fresh plane before anything is compared. A row with an empty distance
// list checks the normal alone.
struct PlaneCase {
    const char* name;
    std::function<void(iInputPlane&)> setup;
    V3 normal;
    // Points with their signed distances.
    std::vector<std::pair<V3, double>> distances;
};

} // namespace

TEST(WorkingPlanes, NormalAndDistances) {
    const double q = std::numbers::pi / 2;
    // OSG multiplies row vectors from the left, so the third row of a matrix is the image of the
    // local z axis. In the last row of the table that is (0, 1, 0), the expected normal.
    const PlaneCase cases[] = {
        {"new plane", [](iInputPlane&) {}, {0, 0, 1}, {{{0, 0, 5}, 5.0}, {{3, -4, 0}, 0.0}, {{1, 1, -2}, -2.0}}},
        {"+90 degrees about X", [q](iInputPlane& p) { p.set_rotation(osg::Vec3f(float(q), 0, 0)); },
         {0, -1, 0}, {{{0, -3, 0}, 3.0}, {{0, 0, 5}, 0.0}}},
        {"+90 degrees about Y", [q](iInputPlane& p) { p.set_rotation(osg::Vec3f(0, float(q), 0)); },
         {1, 0, 0}, {{{2, 7, 7}, 2.0}}},
        {"about all three axes",
         [](iInputPlane& p) { p.set_rotation(osg::Vec3f(0.3f, -0.7f, 1.1f)); },
         rotatedZ(0.3f, -0.7f, 1.1f),
         {}},
        {"another turn", [](iInputPlane& p) { p.set_rotation(osg::Vec3f(-2.0f, 0.4f, -0.9f)); },
         rotatedZ(-2.0f, 0.4f, -0.9f), {}},
        {"moved to z = 2", [](iInputPlane& p) { p.setPosition(osg::Vec3f(0, 0, 2)); }, {0, 0, 1},
         {{{0, 0, 5}, 3.0}, {{0, 0, 0}, -2.0}}},
        {"moved and turned",
         [q](iInputPlane& p) {
             // Distances are measured from the plane's position along its normal. For the point
             // (1, 0, 3) the offset is (0, -2, 0), and its dot product with (0, -1, 0) is 2.
             p.setPosition(osg::Vec3f(1, 2, 3));
             p.set_rotation(osg::Vec3f(float(q), 0, 0));
         },
         {0, -1, 0}, {{{1, 0, 3}, 2.0}, {{9, 2, -9}, 0.0}}},
        {"positive non-uniform scale",
         [](iInputPlane& p) {
             // Positive scales must neither tilt nor stretch the normal, so the expected value is
             // that of the rotation alone.
             p.set_rotation(osg::Vec3f(0.3f, -0.7f, 1.1f));
             p.setScale(osg::Vec3f(2, 3, 4));
         },
         rotatedZ(0.3f, -0.7f, 1.1f), {}},
        {"zero z scale", [](iInputPlane& p) { p.setScale(osg::Vec3f(1, 1, 0)); }, {0, 0, 0},
         {{{0, 0, 5}, 0.0}, {{1, 2, -3}, 0.0}}},
        {"matrix set whole (as the views do)",
         [](iInputPlane& p) { p.setMatrix(osg::Matrixd(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1)); },
         {0, 1, 0}, {{{0, 4, 0}, 4.0}}},
    };
    for (const PlaneCase& c : cases) {
        SCOPED_TRACE(c.name);
        osg::ref_ptr<iInputPlane> plane = new iInputPlane;
        c.setup(*plane);
        expectNormal(*plane, c.normal);
        const double length = plane->getNormal().length();
        // Length 0 is accepted because a zero z scale collapses the local z axis and leaves no
        // direction to normalise. Distances from such a plane are then 0.
        EXPECT_TRUE(std::abs(length - 1.0) < 1e-6 || length == 0.0);
        for (const auto& [point, distance] : c.distances)
            EXPECT_NEAR(plane->pointDistance(f(point)), distance, 1e-5);
    }
}

TEST(WorkingPlanes, TheNormalFollowsEveryChangeAtOnce) {
    osg::ref_ptr<iInputPlane> plane = new iInputPlane;
    plane->set_rotation(osg::Vec3f(float(std::numbers::pi / 2), 0, 0));
    expectNormal(*plane, {0, -1, 0});
    plane->set_rotation(osg::Vec3f(0, 0, 0));
    expectNormal(*plane, {0, 0, 1});
    plane->setScale(osg::Vec3f(1, 1, 0));
    expectNormal(*plane, {0, 0, 0});
    // The normal must recover from zero, so it has to be derived from the matrix again and not
    // from its former value. It must also come out with length 1, not 0.5.
    plane->setScale(osg::Vec3f(1, 1, 0.5f));
    expectNormal(*plane, {0, 0, 1});
}

TEST(WorkingPlanes, ACopyHasTheSourcesNormalBeforeAnyUpdate) {
    osg::ref_ptr<iInputPlane> source = new iInputPlane;
    {
        // Turn the source without telling it: its normal stays (0, 0, 1).
        sigslot::block_guard quiet(source->sigMatrixChanged);
        source->set_rotation(osg::Vec3f(float(std::numbers::pi / 2), 0, 0));
    }
    expectNormal(*source, {0, 0, 1});

    osg::ref_ptr<iInputPlane> copy = dynamic_cast<iInputPlane*>(source->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_NE(copy, nullptr);
    expectNormal(*copy, {0, 0, 1});

    // The copy follows its own changes.
    copy->setPosition(osg::Vec3f(0, 0, 1));
    // The move does not turn anything, yet the normal changes: the copy took over the turned
    // matrix together with the old normal, and its first own change brings the two into line.
    expectNormal(*copy, {0, -1, 0});
    expectNormal(*source, {0, 0, 1});
}

TEST(WorkingPlanes, APlaneReadBackHasTheNormalOfItsMatrix) {
    osg::ref_ptr<iInputPlane> plane = new iInputPlane;
    plane->setPosition(osg::Vec3f(1, 2, 3));
    plane->set_rotation(osg::Vec3f(0.3f, -0.7f, 1.1f));

    std::stringstream buffer;
    iOutStream out(buffer.rdbuf());
    ASSERT_TRUE(Kestrum::writeObject(plane.get(), out));
    iInStream in(buffer.rdbuf());
    osg::ref_ptr<iInputPlane> read = new iInputPlane;
    Kestrum::readObject(read.get(), in);
    // A new plane starts with the normal (0, 0, 1), so this passes only if reading the matrix also
    // refreshes the normal.
    expectNormal(*read, rotatedZ(0.3f, -0.7f, 1.1f));
    EXPECT_NEAR(read->pointDistance(osg::Vec3f(1, 2, 3)), 0.0, 1e-6);
}

TEST(WorkingPlanes, RegistryClassesAndTheLayer) {
    osg::ref_ptr<iInputPlane> plane = dynamic_cast<iInputPlane*>(Kestrum::newClass("iInputPlane"));
    ASSERT_NE(plane, nullptr);
    EXPECT_STREQ(plane->getParentClassName(), "iTransformGroup");
    EXPECT_EQ(plane->getClassVersion(), 1);
    EXPECT_STREQ(plane->className(), "iInputPlane");
    EXPECT_STREQ(plane->libraryName(), "Korrin");
    expectNormal(*plane, {0, 0, 1});
    // Given when the library is loaded.
    EXPECT_EQ(plane->getClassAlias(), "Piano di lavoro");
    EXPECT_EQ(Kestrum::getClassAlias("iInputPlanesLayer"), "Piani di lavoro");
    EXPECT_EQ(iGetClassIcon("iInputPlane").toStdString(), ":/images/iplane.png");

    // A layer built directly and one made from its class name must behave alike, so both go
    // through the same checks.
    for (osg::ref_ptr<iInputPlanesLayer> layer :
         {osg::ref_ptr<iInputPlanesLayer>(new iInputPlanesLayer),
          osg::ref_ptr<iInputPlanesLayer>(dynamic_cast<iInputPlanesLayer*>(Kestrum::newClass("iInputPlanesLayer")))}) {
        ASSERT_NE(layer, nullptr);
        EXPECT_STREQ(layer->getParentClassName(), "iNodeLayer");
        EXPECT_EQ(layer->getClassVersion(), 1);
        EXPECT_EQ(layer->getInstantiableClasses(), std::vector<std::string>{"iInputPlane"});
        osg::ref_ptr<iNodeGroup> object = layer->newInstantiableObject("iInputPlane");
        EXPECT_NE(dynamic_cast<iInputPlane*>(object.get()), nullptr);
    }
}
