// The translation manipulators without a display: what they draw (the scene graph), which parts
// the three-axis manipulator draws for a target's degrees of freedom, and the drag tools they
// push.
#include "framework/cadsupport/gantor/Gantor.h"
#include "framework/cadsupport/gantor/iTranslate1DManipulator.h"
#include "framework/cadsupport/gantor/iTranslate2DManipulator.h"
#include "framework/cadsupport/gantor/iTranslate3DManipulator.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/interaction/iTransformIA.h"

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Shape>
#include <osg/ShapeDrawable>

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>
#include <string>
#include <vector>

namespace {

// A target type of the test's own, so that a manipulator can be assigned to its class name without
// touching the assignment of another class.
class tBlock : public iTransformGroup {
    KORRIN_CLASS(tBlock, iTransformGroup, 1)
public:
    tBlock() = default;
    tBlock(const tBlock& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iTransformGroup(s, c) {}

protected:
    ~tBlock() override = default;
};

// The manipulator manager is given this class by name, as "tBlock", so the class has to be in the
// registry.
KORRIN_REGISTER(tBlock)

bool near(const osg::Vec3f& a, const osg::Vec3f& b) {
    // Directions that went through a quaternion carry rounding errors, so an exact comparison
    // would fail.
    return (a - b).length() < 1e-5f;
}

// The one screen-scaled transform a part manipulator hangs its drawing in.
osg::AutoTransform* screenTransformOf(osg::Group* part) {
    // Asking for exactly one child also catches a second build that adds a drawing instead of
    // replacing the first.
    if (part->getNumChildren() != 1)
        return nullptr;
    osg::Node* child = part->getChild(0);
    // A square has a frame between itself and the transform, an arrow has none; both shapes of the
    // tree end at the same kind of node.
    if (auto* frame = dynamic_cast<iTransformGroup*>(child))
        child = frame->getNumChildren() == 1 ? frame->getChild(0) : nullptr;
    return dynamic_cast<osg::AutoTransform*>(child);
}

void expectScreenScaled(osg::AutoTransform* t) {
    // A failed ASSERT here leaves only this helper, so callers check the pointer again before they
    // use it.
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->getAutoScaleToScreen());
    EXPECT_EQ(t->getAutoRotateMode(), osg::AutoTransform::NO_ROTATION);
    EXPECT_EQ(t->getMinimumScale(), 0.0);
    EXPECT_EQ(t->getMaximumScale(), double(FLT_MAX));
}

// Sets up a layer, a manipulator manager and an interactor manager that work together, so that
// selecting a block creates its manipulator and pressing a part finds a manager to push its tool
// on.
class GantorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The call ties the test to the library, so that it is loaded and its three classes are
        // registered before they are asked for by name.
        Gantor_init();
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        // Pairs the block's class with the three-axis manipulator before anything is selected, as
        // selectBlock expects that type back.
        GantorManager::registerObjectManipulator("tBlock", "iTranslate3DManipulator", "");
        manipulators = std::make_unique<GantorManager>();
        manipulators->setGeometricsLayer(layer);
        tools = std::make_unique<iInteractorManager>();
        tools->setLayersManager(layers.get());
    }
    void TearDown() override {
        // Tools a failed test left behind are popped too, so the interactor manager is empty when
        // it is destroyed.
        while (tools->getCount() > 0) {
            tools->getCurrentInteractor()->setPersistent(false);
            tools->popInteractor();
        }
        // Both managers go before the layer is emptied, since they were set up to work on it.
        tools.reset();
        manipulators.reset();
        layer->clearObjectSelection();
        layer->removeAllObjects();
    }
    // The three-axis manipulator the manager puts on a selected block with this mask.
    iTranslate3DManipulator* selectBlock(unsigned int dof) {
        osg::ref_ptr<tBlock> block = new tBlock;
        block->set_dof(iDegreeOfFreedom(dof));
        layer->addObject(block.get(), false);
        // Earlier blocks stay in the layer until TearDown. Clearing the selection makes the new
        // block the first target, the one whose degrees of freedom count.
        layer->clearObjectSelection();
        layer->addObjectSelection(block.get());
        // Null when no manipulator was made or it is of another type; callers assert on it.
        return dynamic_cast<iTranslate3DManipulator*>(manipulators->getCurrentManipulator());
    }

    // Declared first and therefore destroyed last: the interactor manager holds a plain pointer to
    // it.
    std::unique_ptr<iLayersManager> layers{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<GantorManager> manipulators;
    std::unique_ptr<iInteractorManager> tools;
};

} // namespace

TEST(GantorClasses, RegisteredUnderTheLibrarysName) {
    Gantor_init();
    for (const char* name :
         {"iTranslate1DManipulator", "iTranslate2DManipulator", "iTranslate3DManipulator"}) {
        EXPECT_TRUE(Kestrum::isClassOf(name, "iBaseManipulator")) << name;
        // The reference owns the new object at once; the manipulators' destructors are protected,
        // so it could not be deleted directly.
        osg::ref_ptr<osg::Object> made = dynamic_cast<osg::Object*>(Kestrum::newClass(name));
        ASSERT_NE(made, nullptr) << name;
        EXPECT_STREQ(made->className(), name);
        EXPECT_STREQ(made->libraryName(), "Gantor");
        // Cloning goes through the class's identity members, so a class that lacked them would
        // come back under its parent's name.
        osg::ref_ptr<osg::Object> copy = made->clone(osg::CopyOp::SHALLOW_COPY);
        EXPECT_STREQ(copy->className(), name);
        EXPECT_TRUE(made->isSameKindAs(copy.get()));
    }
}

// Per mask: arrows X, Y, Z, then squares XY, YZ, XZ.
TEST_F(GantorTest, TheThreeAxisManipulatorDrawsWhatTheTargetMayDo) {
    // Each direction has its own bit, so masks add up: Y | Z is 6 and gives arrows 011 and squares
    // 010, written "011010".
    const unsigned int X = 1, Y = 2, Z = 4;
    const struct {
        unsigned int dof;
        const char* drawn;
    } cases[] = {
        {X | Y, "110100"}, {iDegreeOfFreedom::Free, "111111"},
        {Z, "001000"},     {Y | Z, "011010"},
        {X | Z, "101001"}, {0, "000000"},
    };
    // buildGeometry is not called in this loop, so the parts found must have been drawn as a
    // result of the selection alone.
    for (const auto& c : cases) {
        iTranslate3DManipulator* m = selectBlock(c.dof);
        ASSERT_NE(m, nullptr) << c.dof;
        ASSERT_EQ(m->getChildManipulators().size(), 6u);
        std::string drawn;
        // A part that was cleared or never built has no children, which is how drawn and empty
        // parts are told apart.
        for (int i = 0; i < 3; ++i)
            drawn += m->getAxisManipulator(i)->getNumChildren() ? '1' : '0';
        for (int i = 0; i < 3; ++i)
            drawn += m->getPlaneManipulator(i)->getNumChildren() ? '1' : '0';
        EXPECT_EQ(drawn, c.drawn) << "dof " << c.dof;
    }

    // Every part drawn once: the arrows red, green and blue along X, Y and Z, and the squares in
    // the planes XY, YZ and XZ (their far corner has no part along the third axis).
    iTranslate3DManipulator* m = selectBlock(iDegreeOfFreedom::Free);
    ASSERT_NE(m, nullptr);
    // This build comes on top of the one made by the selection; the child counts of 1 below show
    // that it replaced the parts.
    m->buildGeometry();
    const osg::Vec3f axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const osg::Vec4f colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const osg::Vec3f corners[] = {{30, 30, 0}, {0, 30, 30}, {30, 0, 30}};
    for (int i = 0; i < 3; ++i) {
        // The list of children and the two getters must agree on the order, arrows first and
        // squares from index 3.
        EXPECT_EQ(m->getChildManipulators()[i].get(), m->getAxisManipulator(i));
        EXPECT_EQ(m->getChildManipulators()[i + 3].get(), m->getPlaneManipulator(i));
        EXPECT_EQ(m->getAxisManipulator(i)->getAxis(), axes[i]);
        EXPECT_EQ(m->getAxisManipulator(i)->getAxisColor(), colours[i]);
        EXPECT_EQ(m->getAxisManipulator(i)->getNumChildren(), 1u);
        iTranslate2DManipulator* square = m->getPlaneManipulator(i);
        ASSERT_EQ(square->getNumChildren(), 1u);
        auto* frame = dynamic_cast<iTransformGroup*>(square->getChild(0));
        ASSERT_NE(frame, nullptr);
        // OpenSceneGraph multiplies row vectors from the left. The frame's matrix alone is used,
        // so the corner is in unscaled units: for the second square (30, 30, 0) must land on (0,
        // 30, 30).
        const osg::Vec3f corner = osg::Vec3f(osg::Vec3d(30, 30, 0) * frame->getMatrix());
        EXPECT_TRUE(near(corner, corners[i]))
            << i << ": " << corner.x() << " " << corner.y() << " " << corner.z();
    }

    // No target: nothing.
    osg::ref_ptr<iTranslate3DManipulator> alone = new iTranslate3DManipulator;
    // Without targets the method returns before it touches a part, and parts that were never built
    // are empty.
    alone->buildGeometry();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(alone->getAxisManipulator(i)->getNumChildren(), 0u);
        EXPECT_EQ(alone->getPlaneManipulator(i)->getNumChildren(), 0u);
    }
    // A copy has six parts of its own, set as the source's.
    osg::ref_ptr<iTranslate3DManipulator> copy = new iTranslate3DManipulator(*m);
    ASSERT_EQ(copy->getChildManipulators().size(), 6u);
    for (int i = 0; i < 3; ++i) {
        // With shared parts, a change to the copy's arrow would also change the source's.
        EXPECT_NE(copy->getAxisManipulator(i), m->getAxisManipulator(i));
        EXPECT_EQ(copy->getAxisManipulator(i)->getAxis(), axes[i]);
        EXPECT_EQ(copy->getPlaneManipulator(i)->getPlaneCoordSys().getUp(),
                  m->getPlaneManipulator(i)->getPlaneCoordSys().getUp());
    }
}

// The arrow follows the direction of the axis, whatever its length.
TEST_F(GantorTest, TheArrowIsDrawnAlongTheNormalisedAxis) {
    // (0, 0, 1) and (0, 0, 2) must give the same arrow. (3, 0, 4) has length 5 and direction (0.6,
    // 0, 0.8), which puts the shaft's centre at (15, 0, 20) and the tip's at (30, 0, 40).
    for (const osg::Vec3f& axis : {osg::Vec3f(0, 0, 1), osg::Vec3f(0, 0, 2), osg::Vec3f(3, 0, 4)}) {
        // Adds the axis to each failure message, since the checks below are the same for all
        // three.
        SCOPED_TRACE(testing::Message() << axis.x() << " " << axis.y() << " " << axis.z());
        osg::ref_ptr<iTranslate1DManipulator> m = new iTranslate1DManipulator;
        m->setAxis(axis);
        m->setAxisColor({0.2f, 0.3f, 0.4f, 1.f});
        m->buildGeometry();
        m->buildGeometry(); // a second build replaces the first
        osg::AutoTransform* t = screenTransformOf(m.get());
        expectScreenScaled(t);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getStateSet()->getMode(GL_RESCALE_NORMAL), osg::StateAttribute::ON);
        ASSERT_EQ(t->getNumChildren(), 1u);
        osg::Geode* geode = t->getChild(0)->asGeode();
        ASSERT_NE(geode, nullptr);
        ASSERT_EQ(geode->getNumDrawables(), 2u);
        // The order is fixed by buildGeometry: shaft first, tip second.
        auto* shaft = dynamic_cast<osg::ShapeDrawable*>(geode->getDrawable(0));
        auto* tip = dynamic_cast<osg::ShapeDrawable*>(geode->getDrawable(1));
        ASSERT_TRUE(shaft && tip);
        auto* cylinder = dynamic_cast<const osg::Cylinder*>(shaft->getShape());
        auto* cone = dynamic_cast<const osg::Cone*>(tip->getShape());
        ASSERT_TRUE(cylinder && cone);
        osg::Vec3f direction = axis;
        direction.normalize();
        EXPECT_TRUE(near(cylinder->getCenter(), direction * 25.f));
        EXPECT_EQ(cylinder->getRadius(), 2.f);
        EXPECT_EQ(cylinder->getHeight(), 50.f);
        // The rotated z axis is compared, not the quaternion: rotations that differ by a spin
        // around the arrow draw the same shape.
        EXPECT_TRUE(near(cylinder->getRotation() * osg::Vec3f(0, 0, 1), direction));
        EXPECT_TRUE(near(cone->getCenter(), direction * 50.f));
        EXPECT_EQ(cone->getRadius(), 6.f);
        EXPECT_EQ(cone->getHeight(), 18.f);
        // The tip points away from the origin.
        EXPECT_TRUE(near(cone->getRotation() * osg::Vec3f(0, 0, 1), direction));
        EXPECT_EQ(shaft->getColor(), osg::Vec4f(0.2f, 0.3f, 0.4f, 1.f));
        // The tip keeps its own colour; only the shaft takes the axis colour.
        EXPECT_EQ(tip->getColor(), osg::Vec4f(0.5f, 0.5f, 0.f, 1.f));
    }
    // A zero axis has no direction: nothing is drawn.
    osg::ref_ptr<iTranslate1DManipulator> none = new iTranslate1DManipulator;
    none->setAxis({0, 0, 0});
    none->buildGeometry();
    // An arrow that was never built is empty too, so this shows that the build added nothing, not
    // that it removed something.
    EXPECT_EQ(none->getNumChildren(), 0u);
}

TEST_F(GantorTest, TheSquareIsAnUnlitTranslucentQuadInItsPlane) {
    osg::ref_ptr<iTranslate2DManipulator> m = new iTranslate2DManipulator;
    // Called without an argument, setPlaneColor is the getter and returns the stored colour.
    EXPECT_EQ(m->setPlaneColor(), osg::Vec4f(1.f, 0.4f, 0.4f, 0.3f));
    EXPECT_EQ(m->getPlaneCoordSys().getUp(), osg::Vec3f(0, 1, 0));
    EXPECT_EQ(m->getPlaneCoordSys().getNormal(), osg::Vec3f(0, 0, 1));
    m->buildGeometry();
    ASSERT_EQ(m->getNumChildren(), 1u);
    auto* frame = dynamic_cast<iTransformGroup*>(m->getChild(0));
    ASSERT_NE(frame, nullptr);
    // Both bits are compared, so losing PROTECTED fails the test even while lighting is still off.
    EXPECT_EQ(frame->getStateSet()->getMode(GL_LIGHTING),
              osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    osg::AutoTransform* t = screenTransformOf(m.get());
    expectScreenScaled(t);
    ASSERT_NE(t, nullptr);
    osg::Geode* geode = t->getChild(0)->asGeode();
    ASSERT_NE(geode, nullptr);
    // Nobody sets this mode by itself; it comes along with the blend function.
    EXPECT_EQ(geode->getStateSet()->getMode(GL_BLEND), osg::StateAttribute::ON);
    osg::Geometry* square = geode->getDrawable(0)->asGeometry();
    ASSERT_NE(square, nullptr);
    auto* vertices = dynamic_cast<const osg::Vec3Array*>(square->getVertexArray());
    ASSERT_NE(vertices, nullptr);
    const std::vector<osg::Vec3> corners(vertices->begin(), vertices->end());
    // The corners run around the edge. Swapping two neighbours would make the quad cross itself.
    EXPECT_EQ(corners, (std::vector<osg::Vec3>{{0, 0, 0}, {30, 0, 0}, {30, 30, 0}, {0, 30, 0}}));
    ASSERT_EQ(square->getNumPrimitiveSets(), 1u);
    const osg::PrimitiveSet* quad = square->getPrimitiveSet(0);
    EXPECT_EQ(quad->getMode(), GLenum(GL_QUADS));
    ASSERT_EQ(quad->getNumIndices(), 4u);
    for (unsigned int i = 0; i < 4; ++i)
        EXPECT_EQ(quad->index(i), i);
    auto* normals = dynamic_cast<const osg::Vec3Array*>(square->getNormalArray());
    // A single normal and a single colour match the bindings checked below; a binding per vertex
    // would need four of each.
    ASSERT_TRUE(normals && normals->size() == 1);
    EXPECT_EQ((*normals)[0], osg::Vec3(0, 0, 1));
    EXPECT_EQ(square->getNormalArray()->getBinding(), osg::Array::BIND_PER_PRIMITIVE_SET);
    auto* colours = dynamic_cast<const osg::Vec4Array*>(square->getColorArray());
    ASSERT_TRUE(colours && colours->size() == 1);
    EXPECT_EQ((*colours)[0], osg::Vec4(1.f, 0.4f, 0.4f, 0.3f));
    EXPECT_EQ(square->getColorArray()->getBinding(), osg::Array::BIND_OVERALL);
}

// An arrow along (0, 0, 2) and the XZ square of a three-axis manipulator: each pushes one drag
// tool, with its first step done at the pressed point.
TEST_F(GantorTest, APressPushesADragToolWithItsFirstPointGiven) {
    // Selecting a block gives the drags a target and supplies the XZ square used in the second
    // half.
    iTranslate3DManipulator* m = selectBlock(iDegreeOfFreedom::Free);
    ASSERT_NE(m, nullptr);
    osg::ref_ptr<iTranslate1DManipulator> arrow = new iTranslate1DManipulator;
    arrow->setAxis({0, 0, 2});
    // The fourth vector is the global position, the one read back from the tool as (1, 2, 3).
    const iIAPoint pressed({0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 2, 3});

    iInteractor* tool = arrow->execute(pressed, 5);
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tools->getCount(), 1);
    EXPECT_EQ(tools->getCurrentInteractor(), tool);
    auto* line = dynamic_cast<iTranslate1DIA*>(tool);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getOrigin(), osg::Vec3f(0, 0, 0));
    // The axis reaches the tool as given, with length 2; only the drawing normalises it.
    EXPECT_EQ(line->getDirection(), osg::Vec3f(0, 0, 2));
    EXPECT_EQ(line->getKeyModifiers(), 5u);
    EXPECT_FALSE(line->getAllowConstructionLines());
    // startDrag starts the tool and then passes the press on as a release, so step 0 is finished
    // when execute returns.
    EXPECT_EQ(line->getCurrentStep(), 1);
    EXPECT_EQ(line->getLastReleasedPos().getGlobalPos(), osg::Vec3f(1, 2, 3));
    EXPECT_EQ(line->getGeometricsLayer(), layer);
    // The first tool is ended and popped before the second is pushed, so the current interactor
    // checked later can only be the new one.
    line->cancel();
    tools->popInteractor();
    ASSERT_EQ(tools->getCount(), 0);

    // Index 2 is the XZ square. Its up direction is Y, so the drag plane's normal must be (0, 1,
    // 0).
    iInteractor* planeTool = m->getPlaneManipulator(2)->execute(pressed, 0);
    ASSERT_NE(planeTool, nullptr);
    EXPECT_EQ(tools->getCurrentInteractor(), planeTool);
    auto* plane = dynamic_cast<iTranslate2DIA*>(planeTool);
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->getPlanePoint(), osg::Vec3f(0, 0, 0));
    EXPECT_EQ(plane->getPlaneNormal(), osg::Vec3f(0, 1, 0));
    EXPECT_EQ(plane->getCurrentStep(), 1);
    EXPECT_FALSE(plane->getAllowConstructionLines());
    // The combined manipulator itself starts nothing.
    EXPECT_EQ(m->execute(pressed, 0), nullptr);
}
