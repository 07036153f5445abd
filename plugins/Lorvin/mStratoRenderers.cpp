/*
 * Turns the clipped boundary polygons of soil layers and groundwater into OSG geometry, and a
 * layer's soil data into an info text. The 3D renderers extrude each polygon into a prism by the
 * object's width, while the 2D renderers draw it as a flat face; outlines are separate geodes,
 * which the 3D groundwater does without. Geometry is first built with GL_POLYGON sets, and
 * tessellate() comes last, on the filled shape alone. Outlines therefore need their own points and
 * primitive sets, made before that call.
 */
#include "plugins/Lorvin/mStratoRenderers.h"

#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "family/model/mStratoBaseGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osgUtil/Tessellator>

#include <locale>
#include <sstream>

namespace {

using Polygon = osg::Vec3dArray;

// The polygons worth drawing: not null, at least four points.
bool drawable(const osg::ref_ptr<Polygon>& polygon) {
    // The side walls of a prism join consecutive points only, so a ring is closed only when its
    // last point repeats the first. A triangle stored that way has four points, the smallest count
    // accepted here.
    return polygon.valid() && polygon->size() >= 4;
}

osg::ref_ptr<osg::Vec3Array> frontPoints(const Polygon& polygon) {
    osg::ref_ptr<osg::Vec3Array> points = new osg::Vec3Array;
    points->reserve(polygon.size());
    for (const osg::Vec3d& p : polygon)
        points->push_back(osg::Vec3f(p));
    return points;
}

osg::ref_ptr<osg::DrawElementsUInt> indices(GLenum mode, std::initializer_list<unsigned int> list) {
    osg::ref_ptr<osg::DrawElementsUInt> set = new osg::DrawElementsUInt(mode);
    for (unsigned int i : list)
        set->push_back(i);
    return set;
}

osg::ref_ptr<osg::DrawElementsUInt> range(GLenum mode, unsigned int first, unsigned int count) {
    osg::ref_ptr<osg::DrawElementsUInt> set = new osg::DrawElementsUInt(mode);
    for (unsigned int i = 0; i < count; ++i)
        set->push_back(first + i);
    return set;
}

// Only the GL_POLYGON sets are tessellated, each on its own, winding rule odd.
void tessellate(osg::Geometry* geometry) {
    osg::ref_ptr<osgUtil::Tessellator> tessellator = new osgUtil::Tessellator;
    // In this mode the sets other than GL_POLYGON, such as the quads of a prism, stay as they are.
    // With the odd rule, an area enclosed twice by a self-crossing outline is left empty.
    tessellator->setTessellationType(osgUtil::Tessellator::TESS_TYPE_POLYGONS);
    tessellator->setBoundaryOnly(false);
    tessellator->setWindingType(osgUtil::Tessellator::TESS_WINDING_ODD);
    tessellator->retessellatePolygons(*geometry);
}

// The state of every outline: a dark grey wire frame pulled towards the viewer.
void setOutlineState(osg::Geometry* outline, float offset) {
    osg::StateSet* state = outline->getOrCreateStateSet();
    const auto on = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;
    // A negative offset moves the lines nearer in depth, so they do not flicker against the face
    // they coincide with. OpenGL applies it to polygons, also when drawn in line mode, but not to
    // line primitives; this is why outlines are built from polygon sets.
    state->setAttributeAndModes(new osg::PolygonOffset(offset, offset), on);
    state->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE), on);
    osg::ref_ptr<osg::Material> material = new osg::Material;
    material->setColorMode(osg::Material::OFF);
    const osg::Vec4 black(0.0f, 0.0f, 0.0f, 1.0f);
    material->setAmbient(osg::Material::FRONT_AND_BACK, black);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, black);
    material->setSpecular(osg::Material::FRONT_AND_BACK, black);
    // Ambient, diffuse and specular are black, so emission alone gives the colour: 0.15 in each
    // channel, whatever the lights do. This works only with lighting on, as set below, because the
    // material is ignored without it. Colour mode OFF keeps vertex colours from replacing these
    // values.
    material->setEmission(osg::Material::FRONT_AND_BACK, osg::Vec4(0.15f, 0.15f, 0.15f, 1.0f));
    state->setAttributeAndModes(material.get(), on);
    state->setMode(GL_LIGHTING, on);
    state->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
}

// One polygon of a section view: the face geode, then the outline geode, added to `renderer`.
// Returns the face geode.
osg::Geode* addFace(osg::Group* renderer, iGeometricGroup* object, const Polygon& polygon) {
    const unsigned int n = polygon.size();
    osg::ref_ptr<osg::Vec3Array> points = frontPoints(polygon);

    osg::ref_ptr<osg::Geode> faceGeode = new osg::Geode;
    renderer->addChild(faceGeode.get());
    osg::ref_ptr<osg::Geometry> face = new osg::Geometry;
    faceGeode->addDrawable(face.get());
    face->setVertexArray(points.get());
    face->addPrimitiveSet(range(GL_POLYGON, 0, n).get());
    osg::ref_ptr<osg::Vec3Array> normal = new osg::Vec3Array;
    normal->push_back(osg::Vec3f(0.0f, 0.0f, 1.0f));
    face->setNormalArray(normal.get(), osg::Array::BIND_OVERALL);
    face->setColorArray(object->getSharedColorArray(), osg::Array::BIND_OVERALL);

    osg::ref_ptr<osg::Geode> outlineGeode = new osg::Geode;
    renderer->addChild(outlineGeode.get());
    osg::ref_ptr<osg::Geometry> outline = new osg::Geometry;
    outlineGeode->addDrawable(outline.get());
    // The outline gets its own copy of the points, because tessellating the face can append new
    // vertices to the face's array.
    outline->setVertexArray(new osg::Vec3Array(points->begin(), points->end()));
    outline->addPrimitiveSet(range(GL_POLYGON, 0, n).get());
    setOutlineState(outline.get(), -2.0f);

    tessellate(face.get());
    // The raw pointer stays valid after the local reference ends, because the renderer owns the
    // geode as its child.
    return faceGeode.get();
}

// The primitive sets of a prism over n front points and the n back points after them: the
// front cap, the back cap, and one quad between each pair of consecutive points (none from the
// last point back to the first).
std::vector<osg::ref_ptr<osg::DrawElementsUInt>> prismSets(unsigned int n) {
    std::vector<osg::ref_ptr<osg::DrawElementsUInt>> sets;
    sets.push_back(range(GL_POLYGON, 0, n));
    sets.push_back(range(GL_POLYGON, n, n));
    for (unsigned int k = 0; k + 1 < n; ++k)
        sets.push_back(indices(GL_QUADS, {k + 1, k, n + k, n + k + 1}));
    return sets;
}

// The solid of one polygon: 2n points (the front points, then each moved by -w along z), the
// prism's primitive sets with one normal each; the shared colour. Not tessellated yet.
osg::ref_ptr<osg::Geometry> makePrism(iGeometricGroup* object, const Polygon& polygon, float w) {
    const unsigned int n = polygon.size();
    osg::ref_ptr<osg::Vec3Array> points = frontPoints(polygon);
    for (unsigned int k = 0; k < n; ++k)
        points->push_back((*points)[k] + osg::Vec3f(0.0f, 0.0f, -w));
    const osg::Vec3Array& v = *points;

    osg::ref_ptr<osg::Geometry> solid = new osg::Geometry;
    solid->setVertexArray(points.get());
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3f(0.0f, 0.0f, 1.0f));
    normals->push_back(osg::Vec3f(0.0f, 0.0f, 1.0f));
    for (unsigned int k = 0; k + 1 < n; ++k) {
        // For an edge from (0, 0, 0) to (10, 0, 0) and w = 1, this is (10, 0, -1) ^ (10, 0, 0) =
        // (0, -10, 0), normalised to (0, -1, 0). A bottom edge running to the right thus faces
        // down, which is outwards for a counter-clockwise polygon. Two equal points or a width of
        // 0 give a zero vector, which is kept as it is.
        osg::Vec3f normal = (v[n + k + 1] - v[k]) ^ (v[k + 1] - v[k]);
        if (normal.length() > 0.0f)
            normal.normalize();
        normals->push_back(normal);
    }
    for (const osg::ref_ptr<osg::DrawElementsUInt>& set : prismSets(n))
        solid->addPrimitiveSet(set.get());
    // Binding per primitive set needs one normal for each set: two for the caps and n - 1 for the
    // walls, so five for n = 4. A change to prismSets() must be matched in the normals above.
    solid->setNormalArray(normals.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    solid->setColorArray(object->getSharedColorArray(), osg::Array::BIND_OVERALL);
    return solid;
}

float widthOf(iGeometricGroup* object) {
    auto* volume = dynamic_cast<mGeometricVolumeGroup*>(object);
    // An object that is not a volume gets width 0, and its prism collapses to a flat shape.
    return volume ? float(volume->getWidth()) : 0.0f;
}

} // namespace

// ---- soil layers ---------------------------------------------------------------------------

mStratoGroup3DRenderer::mStratoGroup3DRenderer() = default;
mStratoGroup3DRenderer::mStratoGroup3DRenderer(const mStratoGroup3DRenderer& source, const osg::CopyOp& copyop)
    : m3DBaseRenderer(source, copyop) {}
mStratoGroup3DRenderer::~mStratoGroup3DRenderer() = default;

void mStratoGroup3DRenderer::rebuildGeometry(iGeometricGroup* object) {
    auto* layer = dynamic_cast<mStratoBaseGroup*>(object);
    if (!layer || layer->getClippedBoundary().empty())
        return;
    const float w = widthOf(layer);
    for (const osg::ref_ptr<Polygon>& polygon : layer->getClippedBoundary()) {
        if (!drawable(polygon))
            continue;
        osg::ref_ptr<osg::Geometry> solid = makePrism(layer, *polygon, w);
        osg::ref_ptr<osg::Geode> solidGeode = new osg::Geode;
        addChild(solidGeode.get());
        solidGeode->addDrawable(solid.get());

        // The cast holds because makePrism() always stores a Vec3Array. The copy below takes all
        // 2n points before the solid is tessellated.
        const auto* points = static_cast<const osg::Vec3Array*>(solid->getVertexArray());
        osg::ref_ptr<osg::Geode> outlineGeode = new osg::Geode;
        addChild(outlineGeode.get());
        osg::ref_ptr<osg::Geometry> outline = new osg::Geometry;
        outlineGeode->addDrawable(outline.get());
        outline->setVertexArray(new osg::Vec3Array(points->begin(), points->end()));
        // The sets are built a second time instead of being shared with the solid, whose
        // GL_POLYGON sets the tessellation replaces. The untouched caps draw only their border,
        // without inner triangle edges.
        for (const osg::ref_ptr<osg::DrawElementsUInt>& set : prismSets(polygon->size()))
            outline->addPrimitiveSet(set.get());
        setOutlineState(outline.get(), -1.0f);

        tessellate(solid.get());
    }
}

mStratoGroup2DRenderer::mStratoGroup2DRenderer() = default;
mStratoGroup2DRenderer::mStratoGroup2DRenderer(const mStratoGroup2DRenderer& source, const osg::CopyOp& copyop)
    : m2DBaseRenderer(source, copyop) {}
mStratoGroup2DRenderer::~mStratoGroup2DRenderer() = default;

void mStratoGroup2DRenderer::rebuildGeometry(iGeometricGroup* object) {
    auto* layer = dynamic_cast<mStratoBaseGroup*>(object);
    if (!layer || layer->getClippedBoundary().empty())
        return;
    for (const osg::ref_ptr<Polygon>& polygon : layer->getClippedBoundary())
        if (drawable(polygon))
            addFace(this, layer, *polygon);
}

// ---- groundwater ---------------------------------------------------------------------------

mGroundwaterGroup3DRenderer::mGroundwaterGroup3DRenderer() = default;
mGroundwaterGroup3DRenderer::mGroundwaterGroup3DRenderer(const mGroundwaterGroup3DRenderer& source,
                                                         const osg::CopyOp& copyop)
    : m3DBaseRenderer(source, copyop) {}
mGroundwaterGroup3DRenderer::~mGroundwaterGroup3DRenderer() = default;

void mGroundwaterGroup3DRenderer::rebuildGeometry(iGeometricGroup* object) {
    auto* water = dynamic_cast<mGroundwaterGroup*>(object);
    if (!water)
        return;
    const float w = widthOf(water);
    for (const osg::ref_ptr<Polygon>& polygon : water->getClippedBoundary()) {
        if (!drawable(polygon))
            continue;
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        addChild(geode.get());
        osg::ref_ptr<osg::Geometry> solid = makePrism(water, *polygon, w);
        geode->addDrawable(solid.get());
        tessellate(solid.get());
        osg::StateSet* state = geode->getOrCreateStateSet();
        // PROTECTED keeps an overriding state higher in the scene graph from switching the
        // blending off.
        state->setMode(GL_BLEND, osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
        state->setAttributeAndModes(new osg::PolygonOffset(-1.0f, -1.0f),
                                    osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
        state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
        // Must follow the hint above, which selects bin 10 with depth sorting. This call keeps the
        // number, so the water is still drawn after the opaque bin 0, but replaces the sorting bin
        // by the plain "RenderBin".
        state->setRenderBinDetails(10, "RenderBin", osg::StateSet::USE_RENDERBIN_DETAILS);
    }
}

mGroundwaterGroup2DRenderer::mGroundwaterGroup2DRenderer() = default;
mGroundwaterGroup2DRenderer::mGroundwaterGroup2DRenderer(const mGroundwaterGroup2DRenderer& source,
                                                         const osg::CopyOp& copyop)
    : m2DBaseRenderer(source, copyop) {}
mGroundwaterGroup2DRenderer::~mGroundwaterGroup2DRenderer() = default;

void mGroundwaterGroup2DRenderer::rebuildGeometry(iGeometricGroup* object) {
    auto* water = dynamic_cast<mGroundwaterGroup*>(object);
    if (!water)
        return;
    for (const osg::ref_ptr<Polygon>& polygon : water->getClippedBoundary()) {
        if (!drawable(polygon))
            continue;
        osg::Geode* face = addFace(this, water, *polygon);
        // Only the face geode returned by addFace() blends; the outline beside it gets no blend
        // state here.
        face->getOrCreateStateSet()->setMode(GL_BLEND, osg::StateAttribute::ON | osg::StateAttribute::PROTECTED);
    }
    osg::StateSet* state = getOrCreateStateSet();
    // Set on the renderer itself, so it covers faces and outlines alike. Without the depth test,
    // and drawn in the transparent bin after the opaque geometry, the water shows over soil faces
    // in the same plane.
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
    state->setRenderingHint(osg::StateSet::TRANSPARENT_BIN);
}

// ---- info text -----------------------------------------------------------------------------

mTerrenoInfoRendererCB::mTerrenoInfoRendererCB() = default;
mTerrenoInfoRendererCB::~mTerrenoInfoRendererCB() = default;

std::string mTerrenoInfoRendererCB::getInfoString(mInfoRenderer*, iGeometricGroup* object) {
    auto* layer = dynamic_cast<mStratoTerrenoGroup*>(object);
    if (!layer)
        return std::string();
    osg::ref_ptr<mTerrenoGroup> soil;
    // lock() yields a counted reference, so the soil cannot be deleted while its values are read.
    // It fails for an observer that is unset or whose soil is gone, and the text is then empty.
    if (!layer->get_terreno().lock(soil))
        return std::string();
    std::ostringstream text;
    // The classic locale fixes a decimal point and no digit grouping, whatever the global locale:
    // 1800 prints as 1800 and 0.25 as 0.25. The stream keeps its default of six significant
    // digits.
    text.imbue(std::locale::classic());
    text << "Gamma = " << soil->get_specweight() << " Kg/mc\n"
         << "c = " << soil->get_cohesion() << " Kg/cmq\n"
         << "phi = " << soil->get_phi() << " \u00B0\n"
         << "delta = " << soil->get_phisoilwall() << " \u00B0";
    return text.str();
}
