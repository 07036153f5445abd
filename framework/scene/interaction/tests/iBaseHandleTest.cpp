// Edit handles and the point-handle renderer that the library registers for them.

#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iBaseHandle.h"

#include <gtest/gtest.h>

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>

#include <limits>

namespace {

// The point-handle renderer under a handle after its update, or null.
iPointHandleRenderer* rendererOf(iGeometricGroup* object) {
    // The child count is tested before getChild(0) is read, and a first child that is a leaf
    // answers null from asGroup(). Both cases give null, so a handle that has not been updated can
    // be passed in.
    if (object->getNumChildren() == 0 || !object->getChild(0)->asGroup())
        return nullptr;
    osg::Group* container = object->getChild(0)->asGroup();
    for (unsigned int i = 0; i < container->getNumChildren(); ++i)
        if (auto* renderer = dynamic_cast<iPointHandleRenderer*>(container->getChild(i)))
            return renderer;
    return nullptr;
}

// Calls the protected rebuild directly.
class OpenRenderer : public iPointHandleRenderer {
public:
    using iPointHandleRenderer::rebuildGeometry;
};

// The fill geode is one object shared by the point handles, so what is read here reflects
// whichever handle was rebuilt last. The pointer is borrowed, not owned.
osg::Geometry* fillGeometry() {
    return iPointHandleRenderer::getFillGeode()->getDrawable(0)->asGeometry();
}

} // namespace

TEST(EditHandles, NewHandleIsWhiteAndNeitherSnappedNorCloned) {
    osg::ref_ptr<iBaseHandle> handle = new iBaseHandle;
    const osg::Vec4f white(1.f, 1.f, 1.f, 1.f);
    EXPECT_EQ(handle->get_clr(), white);
    EXPECT_EQ(handle->getColor(), white);
    // Element 0 of the array is checked beside the plain value because the renderer hands this
    // array to the fill geometry. If the two differed, the square would show another colour than
    // getColor() answers.
    EXPECT_EQ((*handle->getSharedColorArray())[0], white);
    EXPECT_FALSE(handle->isFlagSet(iNodeFlag::SnapTarget));
    EXPECT_FALSE(handle->isFlagSet(iNodeFlag::Cloneable));
    EXPECT_TRUE(handle->isFlagSet(iNodeFlag::Selectable));
    osg::ref_ptr<iPointHandle> point = new iPointHandle;
    EXPECT_EQ(point->get_clr(), white);
    EXPECT_FALSE(point->isFlagSet(iNodeFlag::SnapTarget));
    // The class name is a C string, so the characters are compared rather than the addresses.
    EXPECT_STREQ(point->getParentClassName(), "iBaseHandle");

    // A copy bears the index.
    point->setIndex(3);
    // clone() returns a new object with no reference yet, and the ref_ptr takes it over. The cast
    // gives null if the copy has lost its class, which the next assertion catches before the copy
    // is read.
    osg::ref_ptr<iPointHandle> copy = dynamic_cast<iPointHandle*>(point->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getIndex(), 3);
    EXPECT_EQ(copy->get_clr(), white);
}

TEST(EditHandles, RendererIgnoresWhatIsNotAPointHandle) {
    EXPECT_TRUE(iGeometryRendererManager::hasAttachedRenderer("iPointHandle"));
    // The registration goes by the exact class name: the base class has no entry, although
    // iPointHandle derives from it.
    EXPECT_FALSE(iGeometryRendererManager::hasAttachedRenderer("iBaseHandle"));
    osg::ref_ptr<OpenRenderer> renderer = new OpenRenderer;
    osg::ref_ptr<iBaseHandle> base = new iBaseHandle;
    osg::ref_ptr<iGeometricGroup> plain = new iGeometricGroup;
    // The same renderer gets a base handle, a plain group and null in turn, and one count
    // afterwards covers all three. The point handle that follows shows that this renderer does add
    // a child when the type fits.
    renderer->rebuildGeometry(base.get());
    renderer->rebuildGeometry(plain.get());
    renderer->rebuildGeometry(nullptr);
    EXPECT_EQ(renderer->getNumChildren(), 0u);
    osg::ref_ptr<iPointHandle> point = new iPointHandle;
    renderer->rebuildGeometry(point.get());
    ASSERT_EQ(renderer->getNumChildren(), 1u);
    EXPECT_EQ(renderer->getChild(0), iPointHandleRenderer::getScreenTransform());
}

TEST(EditHandles, SharedFillShowsTheColourOfTheHandleRebuiltLast) {
    osg::ref_ptr<iPointHandle> red = new iPointHandle;
    osg::ref_ptr<iPointHandle> blue = new iPointHandle;
    red->setColor(osg::Vec4f(1.f, 0.f, 0.f, 1.f));
    blue->setColor(osg::Vec4f(0.f, 0.f, 1.f, 1.f));
    // Only red is moved. The matrix check at the end then shows that the position lives in the
    // handle and not in the transform both handles share.
    red->setPosition(osg::Vec3f(1.f, 2.f, 3.f));
    // The order matters: blue is updated second, so its colour is the one left in the shared fill.
    red->updateGeometry(true);
    blue->updateGeometry(true);
    iPointHandleRenderer* redRenderer = rendererOf(red.get());
    iPointHandleRenderer* blueRenderer = rendererOf(blue.get());
    ASSERT_NE(redRenderer, nullptr);
    ASSERT_NE(blueRenderer, nullptr);
    ASSERT_EQ(redRenderer->getNumChildren(), 1u);
    ASSERT_EQ(blueRenderer->getNumChildren(), 1u);
    EXPECT_EQ(redRenderer->getChild(0), blueRenderer->getChild(0)); // one screen transform

    // Both squares are the one fill, now in blue.
    const osg::Vec4Array* colours = dynamic_cast<const osg::Vec4Array*>(fillGeometry()->getColorArray());
    ASSERT_NE(colours, nullptr);
    // The addresses are compared: the fill refers to the handle's own array and holds no copy of
    // its values.
    EXPECT_EQ(colours, blue->getSharedColorArray());
    EXPECT_EQ((*colours)[0], osg::Vec4(0.f, 0.f, 1.f, 1.f));
    EXPECT_EQ(colours->getBinding(), osg::Array::BIND_OVERALL);
    // Nothing about red has changed since its first update, yet updating it again puts its colour
    // back into the fill.
    red->updateGeometry(true);
    EXPECT_EQ((*dynamic_cast<const osg::Vec4Array*>(fillGeometry()->getColorArray()))[0],
              osg::Vec4(1.f, 0.f, 0.f, 1.f));
    // The handle's own matrix places the square.
    EXPECT_EQ(red->getMatrix().getTrans(), osg::Vec3d(1, 2, 3));
}

TEST(EditHandles, ScreenSizedSquareAndOutlineThatSnapsIgnore) {
    osg::AutoTransform* screen = iPointHandleRenderer::getScreenTransform();
    EXPECT_EQ(screen, iPointHandleRenderer::getScreenTransform());
    EXPECT_EQ(screen->getAutoRotateMode(), osg::AutoTransform::ROTATE_TO_SCREEN);
    EXPECT_TRUE(screen->getAutoScaleToScreen());
    EXPECT_EQ(screen->getMinimumScale(), 0.0);
    // With limits of 0 and the largest float, the automatic scale is in practice not clamped at
    // any viewing distance.
    EXPECT_EQ(screen->getMaximumScale(), double(std::numeric_limits<float>::max()));
    ASSERT_EQ(screen->getNumChildren(), 2u);
    osg::Geode* fill = iPointHandleRenderer::getFillGeode();
    osg::Geode* outline = iPointHandleRenderer::getOutlineGeode();
    EXPECT_EQ(screen->getChild(0), fill);
    EXPECT_EQ(screen->getChild(1), outline);
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(fill, iNodeFlag::SnapTarget));
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(outline, iNodeFlag::SnapTarget));

    // Both are the 6 x 6 square about the handle's point, one quad.
    const std::vector<osg::Vec3> square = {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}};
    // The corners run counterclockwise seen from +z, which agrees with the normal (0, 0, 1)
    // checked below. Each side goes from -3 to 3, so it is 6 units long, and scaling to the screen
    // makes a unit about one pixel.
    for (osg::Geode* geode : {fill, outline}) {
        osg::Geometry* geometry = geode->getDrawable(0)->asGeometry();
        ASSERT_NE(geometry, nullptr);
        const osg::Vec3Array* vertices = dynamic_cast<const osg::Vec3Array*>(geometry->getVertexArray());
        ASSERT_NE(vertices, nullptr);
        EXPECT_EQ(std::vector<osg::Vec3>(vertices->begin(), vertices->end()), square);
        ASSERT_EQ(geometry->getNumPrimitiveSets(), 1u);
        EXPECT_EQ(geometry->getPrimitiveSet(0)->getMode(), GLenum(GL_QUADS));
        EXPECT_EQ(geometry->getPrimitiveSet(0)->getNumIndices(), 4u);
    }
    const osg::Vec3Array* normals = dynamic_cast<const osg::Vec3Array*>(fillGeometry()->getNormalArray());
    ASSERT_NE(normals, nullptr);
    EXPECT_EQ((*normals)[0], osg::Vec3(0, 0, 1));
    // One normal bound overall serves all four corners, so the array needs a single element.
    EXPECT_EQ(normals->getBinding(), osg::Array::BIND_OVERALL);

    auto* offset = dynamic_cast<osg::PolygonOffset*>(
        fill->getStateSet()->getAttribute(osg::StateAttribute::POLYGONOFFSET));
    ASSERT_NE(offset, nullptr);
    // Factor 1 and units 1 push the filled square slightly back in depth. The outline lies in the
    // same plane and would otherwise flicker against it.
    EXPECT_EQ(offset->getFactor(), 1.f);
    EXPECT_EQ(offset->getUnits(), 1.f);
    // The offset attribute has no effect until its mode is switched on, so both are checked.
    EXPECT_EQ(fill->getStateSet()->getMode(GL_POLYGON_OFFSET_FILL), osg::StateAttribute::ON);

    osg::StateSet* lines = outline->getStateSet();
    auto* mode = dynamic_cast<osg::PolygonMode*>(lines->getAttribute(osg::StateAttribute::POLYGONMODE));
    ASSERT_NE(mode, nullptr);
    // Line mode on both faces draws the same quad as its four edges, whichever side is seen.
    EXPECT_EQ(mode->getMode(osg::PolygonMode::FRONT), osg::PolygonMode::LINE);
    EXPECT_EQ(mode->getMode(osg::PolygonMode::BACK), osg::PolygonMode::LINE);
    auto* material = dynamic_cast<osg::Material*>(lines->getAttribute(osg::StateAttribute::MATERIAL));
    ASSERT_NE(material, nullptr);
    // With the colour mode off, the material's own values count and vertex colours are ignored, so
    // the outline stays dark whatever colour the handle has.
    EXPECT_EQ(material->getColorMode(), osg::Material::OFF);
    EXPECT_EQ(material->getDiffuse(osg::Material::BACK), osg::Vec4(0, 0, 0, 1));
    EXPECT_EQ(material->getEmission(osg::Material::FRONT), osg::Vec4(0.15f, 0.15f, 0.15f, 1.f));
    // getMode() returns the combined bits, so the comparison covers OVERRIDE too. That bit makes
    // the setting win over state sets lower in the graph.
    EXPECT_EQ(lines->getMode(GL_LIGHTING), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    EXPECT_EQ(lines->getTextureMode(0, GL_TEXTURE_2D), osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
}
