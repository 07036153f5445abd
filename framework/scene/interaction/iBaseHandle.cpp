/*
 * Sets up edit handles and draws the point handles from one node tree that is built on first use.
 * A rebuild asks getScreenTransform for the tree, which fetches the fill and the outline, then
 * lends the handle's colour array to the fill and hangs the tree under the renderer. The nodes are
 * held in one SharedDrawing, so a change to any of them reaches every renderer that has the tree
 * as a child.
 */
#include "framework/scene/interaction/iBaseHandle.h"

#include "framework/scene/document/iNodeGroup.h"

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>

#include <limits>

KORRIN_REGISTER(iBaseHandle)
KORRIN_REGISTER(iPointHandle)
KORRIN_REGISTER(iPointHandleRenderer)

iBaseHandle::iBaseHandle() {
    setFlag(iNodeFlag::SnapTarget, false);
    setFlag(iNodeFlag::Cloneable, false);
    setColor(osg::Vec4f(1.f, 1.f, 1.f, 1.f)); // "clr", the colour array, and the drawables dirty
}

// The flags and the colour are not set again here; a copy has whatever the iGeometricGroup copy
// gives it.
iBaseHandle::iBaseHandle(const iBaseHandle& source, const osg::CopyOp& copyop)
    : iGeometricGroup(source, copyop), _index(source._index) {}

iBaseHandle::~iBaseHandle() = default;

iPointHandle::iPointHandle() = default;
iPointHandle::iPointHandle(const iPointHandle& source, const osg::CopyOp& copyop) : iBaseHandle(source, copyop) {}
iPointHandle::~iPointHandle() = default;

namespace {

// The 6 x 6 square centred on the origin, as one quad.
osg::Geometry* square() {
    // Returned without a reference: the geode that receives it through addDrawable becomes its
    // owner.
    osg::Geometry* geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3(-3.f, -3.f, 0.f));
    vertices->push_back(osg::Vec3(3.f, -3.f, 0.f));
    vertices->push_back(osg::Vec3(3.f, 3.f, 0.f));
    vertices->push_back(osg::Vec3(-3.f, 3.f, 0.f));
    geometry->setVertexArray(vertices.get());
    osg::ref_ptr<osg::DrawElementsUInt> quad = new osg::DrawElementsUInt(osg::PrimitiveSet::QUADS);
    // Order 0, 1, 2, 3 runs counter-clockwise seen from +z, which agrees with the fill's normal
    // (0, 0, 1).
    for (unsigned int i = 0; i < 4; ++i)
        quad->push_back(i);
    geometry->addPrimitiveSet(quad.get());
    return geometry;
}

// The shared drawing; it lives until the process ends (never released, so that no scene-graph
// object outlives the scene-graph library's own statics at exit).
struct SharedDrawing {
    // Each pointer is null until its getter is first called, and then stays the same for the rest
    // of the process.
    osg::Geode* fill = nullptr;
    osg::Geode* outline = nullptr;
    osg::AutoTransform* screen = nullptr;
};

SharedDrawing& shared() {
    static SharedDrawing* drawing = new SharedDrawing;
    return *drawing;
}

osg::Geode* makeFill() {
    osg::Geode* geode = new osg::Geode;
    // This reference is never given back. Without it, leaving the last parent would delete the
    // geode while SharedDrawing still points to it.
    geode->ref();
    osg::Geometry* geometry = square();
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3(0.f, 0.f, 1.f));
    geometry->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    // White only until the first rebuildGeometry puts a handle's own array in its place.
    colours->push_back(osg::Vec4(1.f, 1.f, 1.f, 1.f));
    geometry->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    geode->addDrawable(geometry);
    // Pushes the fill slightly back in depth, so that the outline, which lies in the same plane,
    // is not lost in it.
    geode->getOrCreateStateSet()->setAttributeAndModes(new osg::PolygonOffset(1.f, 1.f), osg::StateAttribute::ON);
    iNodeGroup::setNodeFlag(geode, iNodeFlag::SnapTarget, false);
    return geode;
}

osg::Geode* makeOutline() {
    osg::Geode* geode = new osg::Geode;
    geode->ref();
    geode->addDrawable(square());
    osg::StateSet* state = geode->getOrCreateStateSet();
    state->setAttribute(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE));
    osg::ref_ptr<osg::Material> material = new osg::Material;
    // With colour mode off the material ignores vertex colours, so the outline looks the same
    // whatever colour the handle has.
    material->setColorMode(osg::Material::OFF);
    const osg::Vec4 black(0.f, 0.f, 0.f, 1.f);
    material->setAmbient(osg::Material::FRONT_AND_BACK, black);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, black);
    material->setSpecular(osg::Material::FRONT_AND_BACK, black);
    material->setEmission(osg::Material::FRONT_AND_BACK, osg::Vec4(0.15f, 0.15f, 0.15f, 1.f));
    state->setAttribute(material.get());
    // The outline's colour comes from its material, so lighting has to be on: black reflects
    // nothing and the emission of 0.15 is what remains.
    state->setMode(GL_LIGHTING, osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    state->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    iNodeGroup::setNodeFlag(geode, iNodeFlag::SnapTarget, false);
    return geode;
}

} // namespace

iPointHandleRenderer::iPointHandleRenderer() = default;

iPointHandleRenderer::iPointHandleRenderer(const iPointHandleRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iPointHandleRenderer::~iPointHandleRenderer() = default;

osg::Geode* iPointHandleRenderer::getFillGeode() {
    if (!shared().fill)
        shared().fill = makeFill();
    return shared().fill;
}

osg::Geode* iPointHandleRenderer::getOutlineGeode() {
    if (!shared().outline)
        shared().outline = makeOutline();
    return shared().outline;
}

osg::AutoTransform* iPointHandleRenderer::getScreenTransform() {
    if (!shared().screen) {
        osg::AutoTransform* screen = new osg::AutoTransform;
        screen->ref();
        screen->setAutoRotateMode(osg::AutoTransform::ROTATE_TO_SCREEN);
        // Scales one unit to one pixel, so the square from -3 to 3 is 6 pixels wide; the two
        // limits below leave that scale practically unclamped.
        screen->setAutoScaleToScreen(true);
        screen->setMinimumScale(0.0);
        screen->setMaximumScale(std::numeric_limits<float>::max());
        screen->addChild(getFillGeode());
        screen->addChild(getOutlineGeode());
        shared().screen = screen;
    }
    return shared().screen;
}

void iPointHandleRenderer::rebuildGeometry(iGeometricGroup* object) {
    // The cast also yields null for a null object, so that case returns here too.
    if (!dynamic_cast<iPointHandle*>(object))
        return;
    osg::AutoTransform* screen = getScreenTransform();
    if (osg::Geometry* fill = getFillGeode()->getDrawable(0)->asGeometry()) {
        fill->setColorArray(object->getSharedColorArray(), osg::Array::BIND_OVERALL);
        // A compiled display list would go on drawing the previous colour.
        fill->dirtyDisplayList();
    }
    addChild(screen);
}
