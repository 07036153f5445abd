/*
 * Draws a point as a screen-sized marker and exports it as a single point entity. The first
 * rebuild creates the renderer's own square and marker, and the process-wide outline and point
 * geodes if they do not exist yet; later rebuilds reuse them all and only bind the colour again
 * and attach the marker. Because the outline and point geodes hang under the marker of every
 * renderer, a change to either shows on all points. The export path does not depend on the marker
 * and works without a rebuild.
 */
#include "framework/cadsupport/tobrek/iPointGroup.h"

#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/entities/iEntityGroup.h"
#include "framework/scene/entities/iGeometricEntity.h"

#include <osg/AutoTransform>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>

namespace {

// The snapping flag: nodes with it cleared are not hit by the snaps.
constexpr unsigned int SnapFlag = 4;
constexpr double LargestFloat = 3.4028234663852886e38;

struct SharedMarkerNodes {
    osg::ref_ptr<osg::Geode> outline;
    osg::ref_ptr<osg::Geode> point;
};

// The function-local static owns one reference to each shared geode, so they outlive the renderers
// that use them. The geodes stay null until rebuildGeometry fills them in.
SharedMarkerNodes& shared() {
    static SharedMarkerNodes nodes;
    return nodes;
}

// Corners in marker units, which the auto-transform turns into pixels. The filled square and its
// outline both use them, so the two coincide. The array is returned without an owner: the caller
// must hand it to a ref_ptr or a geometry.
osg::Vec3Array* squareCorners() {
    auto* corners = new osg::Vec3Array;
    corners->push_back(osg::Vec3f(-3, -3, 0));
    corners->push_back(osg::Vec3f(3, -3, 0));
    corners->push_back(osg::Vec3f(3, 3, 0));
    corners->push_back(osg::Vec3f(-3, 3, 0));
    return corners;
}

osg::DrawElementsUInt* elements(GLenum mode, std::initializer_list<unsigned int> indices) {
    auto* set = new osg::DrawElementsUInt(mode);
    for (unsigned int i : indices)
        set->push_back(i);
    return set;
}

// Vertices 0 to 3 are the square; 4 and 5 form the vertical arm of the cross, 6 and 7 the
// horizontal one. The geode comes back unreferenced, for the caller to own.
osg::Geode* makeOutline() {
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = squareCorners();
    vertices->push_back(osg::Vec3f(0, -8, 0));
    vertices->push_back(osg::Vec3f(0, 8, 0));
    vertices->push_back(osg::Vec3f(-8, 0, 0));
    vertices->push_back(osg::Vec3f(8, 0, 0));
    geometry->setVertexArray(vertices.get());
    geometry->addPrimitiveSet(elements(GL_QUADS, {0, 1, 2, 3}));
    geometry->addPrimitiveSet(elements(GL_LINES, {4, 5, 6, 7}));

    auto* geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    // Keeps the outline and the cross out of snapping, so a snap cannot land on a corner or an arm
    // instead of the point itself.
    iNodeGroup::setNodeFlag(geode, SnapFlag, false);
    const auto onOverride = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    osg::StateSet* state = geode->getOrCreateStateSet();
    // Line mode turns the quad into four edges; without it the outline would cover the coloured
    // square.
    state->setAttributeAndModes(
        new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE), onOverride);
    // With colour tracking off and ambient, diffuse and specular black, only the emission is left:
    // 0.15 in each channel, whatever the lights are. That is also why the geometry needs no
    // normals. Lighting must be on for the material to count, hence the override below.
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setColorMode(osg::Material::OFF);
    const osg::Vec4f black(0, 0, 0, 1);
    material->setAmbient(osg::Material::FRONT_AND_BACK, black);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, black);
    material->setSpecular(osg::Material::FRONT_AND_BACK, black);
    material->setEmission(osg::Material::FRONT_AND_BACK, osg::Vec4f(0.15f, 0.15f, 0.15f, 1.f));
    state->setAttributeAndModes(material.get(), onOverride);
    state->setMode(GL_LIGHTING, onOverride);
    return geode;
}

osg::Geode* makePoint() {
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    vertices->push_back(osg::Vec3f(0, 0, 0));
    geometry->setVertexArray(vertices.get());
    geometry->addPrimitiveSet(elements(GL_POINTS, {0}));
    auto* geode = new osg::Geode;
    geode->addDrawable(geometry.get());
    return geode;
}

} // namespace

// ---- iPointGroup --------------------------------------------------------------------------------

iPointGroup::iPointGroup() {
    setColor(osg::Vec4f(1, 1, 1, 1));
}

iPointGroup::iPointGroup(const iPointGroup& source, const osg::CopyOp& copyop)
    : iPrimitiveGroup(source, copyop) {}

iPointGroup::~iPointGroup() = default;

void iPointGroup::initialize() {}

// ---- iPointGroupRenderer ------------------------------------------------------------------------

iPointGroupRenderer::iPointGroupRenderer() = default;

// The marker and square are not taken over: they start null, and the copy builds its own at its
// first rebuild. Sharing them would give both renderers one colour binding.
iPointGroupRenderer::iPointGroupRenderer(const iPointGroupRenderer& source, const osg::CopyOp& copyop)
    : iGeometryRenderer(source, copyop) {}

iPointGroupRenderer::~iPointGroupRenderer() = default;

osg::Geode* iPointGroupRenderer::sharedOutlineGeode() {
    return shared().outline.get();
}

osg::Geode* iPointGroupRenderer::sharedPointGeode() {
    return shared().point.get();
}

void iPointGroupRenderer::rebuildGeometry(iGeometricGroup* object) {
    iPointGroup* point = dynamic_cast<iPointGroup*>(object);
    if (!point)
        return;
    if (!_square) {
        _squareGeometry = new osg::Geometry;
        _squareGeometry->setVertexArray(squareCorners());
        _squareGeometry->addPrimitiveSet(elements(GL_QUADS, {0, 1, 2, 3}));
        osg::ref_ptr<osg::Vec3Array> normal = new osg::Vec3Array;
        normal->push_back(osg::Vec3f(0, 0, 1));
        // One normal serves the whole flat square.
        _squareGeometry->setNormalArray(normal.get(), osg::Array::BIND_OVERALL);
        _square = new osg::Geode;
        _square->addDrawable(_squareGeometry.get());
        iNodeGroup::setNodeFlag(_square.get(), SnapFlag, false);
        // Pushes the filled square slightly back in depth, so that the outline and the point,
        // which lie in the same plane, are not hidden by it.
        _square->getOrCreateStateSet()->setAttributeAndModes(
            new osg::PolygonOffset(1.f, 1.f), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    }
    SharedMarkerNodes& nodes = shared();
    if (!nodes.outline)
        nodes.outline = makeOutline();
    if (!nodes.point)
        nodes.point = makePoint();
    if (!_marker) {
        _marker = new osg::AutoTransform;
        _marker->setAutoRotateMode(osg::AutoTransform::ROTATE_TO_SCREEN);
        _marker->setAutoScaleToScreen(true);
        // These limits leave the scale practically unclamped, so the marker keeps its pixel size
        // at any distance.
        _marker->setMinimumScale(0.0);
        _marker->setMaximumScale(LargestFloat);
        _marker->addChild(_square.get());
        _marker->addChild(nodes.outline.get());
        _marker->addChild(nodes.point.get());
    }
    // Bound on every rebuild, not just the first, so the square follows the array of the object
    // passed in. The display list must be dirtied as well, or a compiled one would go on showing
    // the old colour.
    _squareGeometry->setColorArray(point->getSharedColorArray(), osg::Array::BIND_OVERALL);
    _squareGeometry->dirtyDisplayList();
    addChild(_marker.get());
}

bool iPointGroupRenderer::getGeometricEntities(std::vector<iEntityGroup>& groups) {
    iPointGroup* point = dynamic_cast<iPointGroup*>(getGeometryGroup());
    if (!point)
        return false;
    osg::ref_ptr<iPointEntity> entity = new iPointEntity(osg::Vec3f(0, 0, 0));
    entity->setColor(point->getColor());
    iEntityGroup group;
    group.pushEntity(entity.get());
    groups.push_back(group);
    return true;
}
