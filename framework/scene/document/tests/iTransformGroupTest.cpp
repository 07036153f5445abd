/*
 * Drives a transform node through its property setters, its filtering set calls and whole
 * matrices, then reads back position, angles, scale, attitude, matrix and signals. Values end up
 * in the osg node underneath, so some checks read the base class position to see what was applied.
 * A spy connected to the signals records what is announced and in which order. The
 * degree-of-freedom mask cuts translation in the set calls but not in the property setter, a
 * difference that the record and copy tests rely on.
 */
#include "framework/scene/document/iTransformGroup.h"
#include "framework/scene/document/iTransformMath.h"

#include "TransformTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

namespace {

using namespace transform_test;

// Distance between two unit quaternions as rotations (q and -q are one rotation).
double rotationDistance(const osg::Quat& a, const osg::Quat& b) {
    // Both signs are measured and the smaller length counts. For b = -a the difference has length
    // 2 but the sum has length 0, so the distance is 0.
    return std::min((a.asVec4() - b.asVec4()).length(), (a.asVec4() + b.asVec4()).length());
}

// Counts what a transform announces.
class TransformSpy : public sigslot::has_slots<> {
public:
    // Only changes made after this point are recorded. The sigslot base disconnects on
    // destruction, so a spy declared after its node goes away first, while the signals still
    // exist.
    explicit TransformSpy(iTransformGroup& t) {
        t.sigMatrixChanged.connect(this, &TransformSpy::matrix);
        t.sigPropertyChanged.connect(this, &TransformSpy::property);
        t.positionChanging.connect(this, &TransformSpy::positionChanging);
        t.positionChanged.connect(this, &TransformSpy::positionChanged);
    }
    int matrixChanged = 0;
    // Three slots append here in order of arrival, so a test can compare the sequence. Matrix
    // signals are only counted, so their place in that sequence is not known.
    std::vector<std::string> events;

private:
    void matrix(iTransformGroup*) { ++matrixChanged; }
    void property(Kestrum*, const char* name) { events.push_back(std::string("property ") + name); }
    void positionChanging(Kestrum*, osg::Vec3f) { events.push_back("positionChanging"); }
    void positionChanged(Kestrum*, osg::Vec3f) { events.push_back("positionChanged"); }
};

} // namespace

TEST(TransformGroup, DefaultsGiveTheIdentity) {
    osg::ref_ptr<iTransformGroup> t = new iTransformGroup;
    EXPECT_EQ(t->getPosition(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(t->getRotation(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(t->getScale(), osg::Vec3f(1, 1, 1));
    // The low 24 bits are set, among them the translation bits 1, 2 and 4, so a new node filters
    // nothing.
    EXPECT_EQ(t->get_dof().mask(), 0xFFFFFFu);
    EXPECT_TRUE(t->getMatrix().isIdentity());
    EXPECT_STREQ(t->className(), "iTransformGroup");

    std::vector<std::string> names;
    // The whole list is compared, so the order of the properties counts as well as their names,
    // types and categories.
    for (iProperty* p : iTransformGroup::staticClass()->getProperties())
        names.push_back(p->getName() + ":" + p->getType() + ":" + p->getCategory());
    EXPECT_EQ(names,
              (std::vector<std::string>{"position:osg::Vec3:Transform", "rotation:osg::Vec3:Transform",
                                        "scale:osg::Vec3:Transform", "dof:iDegreeOfFreedom:Transform"}));
}

TEST(TransformGroup, SetterSignalsOnlyForAChangeOrWhenForced) {
    osg::ref_ptr<iTransformGroup> t = new iTransformGroup;
    TransformSpy spy(*t);
    // The node already holds this value, so the setter must stay silent.
    t->set_position(osg::Vec3f(0, 0, 0));
    EXPECT_TRUE(spy.events.empty());
    EXPECT_EQ(spy.matrixChanged, 0);

    iProperty* position = iTransformGroup::staticClass()->getProperty("position");
    ASSERT_NE(position, nullptr);
    // The property object is reached through the class and not through this node, so the flag
    // would outlast the test. It is cleared straight after the one forced call.
    position->setForceSet(true);
    t->set_position(osg::Vec3f(0, 0, 0));
    position->setForceSet(false);
    EXPECT_EQ(spy.events,
              (std::vector<std::string>{"positionChanging", "positionChanged", "property position"}));
    EXPECT_EQ(spy.matrixChanged, 1);

    // The typed registry access goes through the same setter and moves the node.
    t->setPropertyValue<osg::Vec3f>("position", osg::Vec3f(1, 2, 3));
    // The qualified call bypasses the getter of the same name in the derived class and reads what
    // the osg base holds.
    expectNear(t->osg::PositionAttitudeTransform::getPosition(), osg::Vec3d(1, 2, 3));
}

TEST(TransformGroup, TranslationMaskFiltersPositionAndMatrix) {
    osg::ref_ptr<iTransformGroup> t = new iTransformGroup;
    // Bit 1 is X, 2 is Y and 4 is Z. Mask 1 therefore cuts (5, 6, 7) to (5, 0, 0), whether it
    // arrives as a position or inside a matrix.
    t->set_dof(iDegreeOfFreedom(1));
    t->setPosition(osg::Vec3f(5, 6, 7));
    EXPECT_EQ(t->getPosition(), osg::Vec3f(5, 0, 0));
    t->setMatrix(osg::Matrixd::translate(5, 6, 7));
    EXPECT_EQ(t->getPosition(), osg::Vec3f(5, 0, 0));
    expectNear(t->getMatrix().getTrans(), osg::Vec3d(5, 0, 0));
    // The test asks for a shared bit: 1 & 6 is 0, while 1 & 1 is not.
    EXPECT_FALSE(t->testDOF(6));
    EXPECT_TRUE(t->testDOF(1));

    // The mask still holds only the X translation bit, yet rotation and scale must come back
    // whole.
    t->setRotation(osg::Vec3f(0.5f, 0, 0));
    t->setScale(osg::Vec3f(2, 3, 4));
    EXPECT_EQ(t->getRotation(), osg::Vec3f(0.5f, 0, 0));
    EXPECT_EQ(t->getScale(), osg::Vec3f(2, 3, 4));
}

TEST(TransformGroup, QuarterTurnAboutXTakesYToZ) {
    osg::ref_ptr<iTransformGroup> t = new iTransformGroup;
    t->set_rotation(osg::Vec3f(float(kPi / 2), 0, 0));
    // Points are row vectors and stand left of the matrix. A transposed rotation would give (0, 0,
    // -1) here.
    expectNear(osg::Vec3d(0, 1, 0) * t->getMatrix(), osg::Vec3d(0, 0, 1));
}

TEST(TransformGroup, SetMatrixKeepsRandomMatrices) {
    std::mt19937 gen(2024);
    // Scales stay positive and away from zero. A zero scale would lose the direction of an axis,
    // and two negative scales cannot be told from a half turn.
    std::uniform_real_distribution<float> pos(-10.f, 10.f), angle(-3.1f, 3.1f), scale(0.2f, 3.f);
    osg::ref_ptr<iTransformGroup> t = new iTransformGroup;
    for (int i = 0; i < 100; ++i) {
        SCOPED_TRACE(i);
        t->set_position(osg::Vec3f(pos(gen), pos(gen), pos(gen)));
        t->set_rotation(osg::Vec3f(angle(gen), angle(gen), angle(gen)));
        t->set_scale(osg::Vec3f(scale(gen), scale(gen), scale(gen)));
        const osg::Matrixd m = t->getMatrix();

        // The node gets its own matrix back, which makes it split m into translation, rotation and
        // scale and store them again.
        t->setMatrix(m);

        // The properties are floats, hence 1e-6 here and 1e-5 for the angles. The 1e-12 for the
        // attitude can only be met if it is not rebuilt from the float angles.
        expectMatrixNear(t->getMatrix(), m, 1e-6);
        // The attitude is the decomposed rotation itself (q and -q are one rotation).
        EXPECT_NEAR(rotationDistance(t->getAttitude(), korrin::decompose(m).rotation), 0.0, 1e-12);
        // and the rotation property holds its Euler angles.
        EXPECT_NEAR(rotationDistance(korrin::attitudeFromEuler(t->getRotation()), t->getAttitude()), 0.0,
                    1e-5);
    }
}

TEST(TransformGroup, SetMatrixAnnouncesOnceWithoutRunningTheSlots) {
    osg::ref_ptr<iTransformGroup> t = new iTransformGroup;
    TransformSpy spy(*t);
    const osg::Quat q(0.3, osg::Vec3d(1, 2, 3));
    // The left factor acts first, so this turns and then moves. The scale stays 1, which is why no
    // "property scale" appears in the events below.
    t->setMatrix(osg::Matrixd::rotate(q) * osg::Matrixd::translate(1, 2, 3));
    EXPECT_EQ(spy.matrixChanged, 1);
    // positionChanged was blocked; the other notifications of the setters still came.
    EXPECT_EQ(spy.events,
              (std::vector<std::string>{"positionChanging", "property position", "property rotation"}));
    // The block must be lifted before setMatrix returns, or later setter calls would no longer
    // reach the slots.
    EXPECT_FALSE(t->positionChanged.blocked());
    EXPECT_FALSE(t->rotationChanged.blocked());
    EXPECT_FALSE(t->scaleChanged.blocked());

    // A later rotation rebuilds the attitude from the angles.
    t->set_rotation(osg::Vec3f(float(kPi / 2), 0, 0));
    // Only the attitude goes into this matrix, so the translation (1, 2, 3) does not shift the
    // result.
    expectNear(osg::Vec3d(0, 1, 0) * osg::Matrixd::rotate(t->getAttitude()), osg::Vec3d(0, 0, 1));
}

TEST(TransformGroup, WorldMatrixThroughAHiddenParent) {
    osg::ref_ptr<osg::Group> top = new osg::Group;
    osg::ref_ptr<iTransformGroup> parent = new iTransformGroup, child = new iTransformGroup;
    top->addChild(parent);
    parent->addChild(child);
    parent->set_position(osg::Vec3f(10, 0, 0));
    parent->set_scale(osg::Vec3f(2, 2, 2));
    child->set_position(osg::Vec3f(1, 0, 0));
    parent->setFlag(0, false); // hidden: node mask 0
    // This value is neither 0 nor the all-ones default, so a mask reset to either of them would
    // show below.
    child->setNodeMask(0x4);

    // Child point (0,0,0) -> (1,0,0) in the parent -> scaled (2,0,0) -> moved (12,0,0).
    expectNear(child->getWorldMatrix().getTrans(), osg::Vec3d(12, 0, 0));
    EXPECT_EQ(parent->getNodeMask(), 0u);
    EXPECT_EQ(child->getNodeMask(), 0x4u);
    expectNear(osg::Vec3d(12, 0, 0) * child->getInverseWorldMatrix(), osg::Vec3d(0, 0, 0));

    // (20,0,0) in the world is (5,0,0) in the parent.
    child->setWorldMatrix(osg::Matrixd::translate(20, 0, 0));
    // Undoing the parent's move and then its scale gives (20 - 10) / 2 = 5.
    expectNear(child->getPosition(), osg::Vec3d(5, 0, 0));
    EXPECT_EQ(parent->getNodeMask(), 0u);

    // Without a parent the world matrix is the node's own matrix.
    osg::ref_ptr<iTransformGroup> alone = new iTransformGroup;
    alone->set_position(osg::Vec3f(3, 0, 0));
    expectNear(alone->getWorldMatrix().getTrans(), osg::Vec3d(3, 0, 0));
}

TEST(TransformGroup, CoordinateSystems) {
    osg::ref_ptr<iTransformGroup> t = new iTransformGroup;
    // Starting away from the origin shows that the coordinate system replaces the old position.
    t->set_position(osg::Vec3f(4, 5, 6));
    t->setCoordinateSystem(iCoordinateSystem());
    EXPECT_TRUE(t->getMatrix().isIdentity());

    const iCoordinateSystem cs = t->getCoordinateSystem();
    EXPECT_EQ(cs.getOrigin(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(cs.getRight(), osg::Vec3f(1, 0, 0));
    EXPECT_EQ(cs.getUp(), osg::Vec3f(0, 1, 0));
    EXPECT_EQ(cs.getNormal(), osg::Vec3f(0, 0, 1));

    // A vertical plane facing -Y at (1,2,3): local X along world X, local Z up.
    t->setCoordinateSystem(iCoordinateSystem({1, 2, 3}, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}));
    // Local Z follows the up vector: (1, 2, 3) + (0, 0, 1). Local Y follows the normal: (1, 2, 3)
    // + (0, -1, 0).
    expectNear(osg::Vec3d(0, 0, 1) * t->getMatrix(), osg::Vec3d(1, 2, 4));
    expectNear(osg::Vec3d(0, 1, 0) * t->getMatrix(), osg::Vec3d(1, 1, 3));
}

TEST(TransformGroup, RecordRoundTrip) {
    osg::ref_ptr<iTransformGroup> t = new iTransformGroup;
    t->set_position(osg::Vec3f(1, 2, 3)); // stored unmasked, then the mask
    t->set_dof(iDegreeOfFreedom(2));

    std::stringbuf buf;
    iOutStream out(&buf);
    ASSERT_TRUE(Kestrum::writeObject(t.get(), out));
    // A stringbuf keeps separate read and write positions, so reading starts at the first byte
    // written.
    iInStream in(&buf);
    osg::ref_ptr<iTransformGroup> back = new iTransformGroup;
    Kestrum::readObject(back.get(), in);

    // The matrix is applied before the mask, so the translation comes back whole.
    EXPECT_EQ(back->getPosition(), osg::Vec3f(1, 2, 3));
    // Masking with 2 before the matrix was applied would have left (0, 2, 0).
    EXPECT_EQ(back->get_dof().mask(), 2u);
    expectNear(back->osg::PositionAttitudeTransform::getPosition(), osg::Vec3d(1, 2, 3));
}

TEST(TransformGroup, RecordBytes) {
    osg::ref_ptr<iTransformGroup> t = new iTransformGroup;
    t->set_position(osg::Vec3f(1, 2, 3));
    std::stringbuf buf;
    iOutStream out(&buf);
    t->write(out);
    // 128 bytes of doubles and a 4-byte mask make 132. The assert ends the test on another size,
    // before the reads below.
    ASSERT_EQ(buf.str().size(), 16u * 8u + 4u);
    iInStream in(&buf);
    // Row by row: the identity rotation with the translation in row 3, then the mask.
    const double expected[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1};
    // Exact comparison works because small whole numbers have exact double values.
    for (double e : expected)
        EXPECT_EQ(in.readDouble(), e);
    EXPECT_EQ(in.readInt(), 0xFFFFFF);
}

TEST(TransformGroup, CopyKeepsPlacementAndFollowsItsOwnProperties) {
    osg::ref_ptr<iTransformGroup> t = new iTransformGroup;
    t->set_position(osg::Vec3f(1, 2, 3));
    t->set_scale(osg::Vec3f(2, 2, 2));
    t->set_dof(iDegreeOfFreedom(4));
    osg::ref_ptr<iTransformGroup> copy = static_cast<iTransformGroup*>(t->clone(osg::CopyOp::SHALLOW_COPY));
    expectMatrixNear(copy->getMatrix(), t->getMatrix(), 0);
    EXPECT_EQ(copy->get_dof().mask(), 4u);
    // The property setter ignores mask 4, which would leave (0, 0, 7). The copy's node must move
    // while the original stays.
    copy->set_position(osg::Vec3f(7, 7, 7));
    expectNear(copy->osg::PositionAttitudeTransform::getPosition(), osg::Vec3d(7, 7, 7));
    expectNear(t->osg::PositionAttitudeTransform::getPosition(), osg::Vec3d(1, 2, 3));
}
