/*
 * Builds the scene nodes that show the pile wall in section views and in the 3D view. The 2D path
 * paints the wall's boundary and the capping beam as flat faces and then adds the boundary's
 * outline. The 3D path extrudes the section once, hangs that one node under a transform for each
 * pile, and extrudes the beam along the row. Both paths take the beam's shape from beamOutline().
 * The helpers return new nodes that nobody references yet, so a caller must attach them to a
 * parent or hold them in a ref_ptr.
 */
#include "plugins/Tolvar/pPileSheetPilingGroupRenderers.h"

#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "framework/scene/entities/iGeometricBuilder.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Material>
#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/PolygonOffset>
#include <osg/StateSet>

namespace {

// OVERRIDE makes a setting win over the same state set further down the scene graph.
constexpr auto OnOverride = osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE;

// The vertex arrays hold floats, while the wall's boundary is kept in doubles.
osg::Vec3f single(const osg::Vec3d& p) {
    return osg::Vec3f(float(p.x()), float(p.y()), float(p.z()));
}

// The capping beam's closed outline around the wall head.
std::vector<osg::Vec3d> beamOutline(const pPileSheetPilingGroup& wall) {
    const auto& boundary = wall.getBoundary();
    const int head = wall.getTopPointIndex();
    // An index outside the boundary falls back to the origin, which is where the wall's own frame
    // has its head.
    const osg::Vec3d top = head >= 0 && head < int(boundary.size()) ? boundary[std::size_t(head)] : osg::Vec3d();
    const double b = wall.get_baseTrave() / 2, h = wall.get_altezzaTrave();
    // The last point repeats the first, which extrudedSolid() needs for the fourth side. A beam
    // 0.6 wide and 0.8 high on a head at the origin has its corners at x = ±0.3 and y = 0 and
    // -0.8.
    return {top + osg::Vec3d(-b, 0, 0), top + osg::Vec3d(-b, -h, 0), top + osg::Vec3d(b, -h, 0),
            top + osg::Vec3d(b, 0, 0), top + osg::Vec3d(-b, 0, 0)};
}

// A face of the points in the wall's colour, drawn without depth test in the opaque bin.
osg::Geode* filledPolygon(const std::vector<osg::Vec3d>& points, osg::Vec4Array* colour) {
    auto* geode = new osg::Geode;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    for (const osg::Vec3d& p : points)
        vertices->push_back(single(p));
    geometry->setVertexArray(vertices.get());
    // GL_POLYGON needs a convex outline; the band and the beam are both rectangles, the band with
    // extra points on its short edges.
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_POLYGON, 0, GLsizei(vertices->size())));
    geometry->setColorArray(colour, osg::Array::BIND_OVERALL);
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    normals->push_back(osg::Vec3f(0, 0, 1));
    geometry->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
    geode->addDrawable(geometry.get());
    osg::StateSet* state = geode->getOrCreateStateSet();
    // Band and beam lie in the same plane, so their depths tie and a depth test could not decide
    // between them.
    state->setMode(GL_DEPTH_TEST, osg::StateAttribute::OFF);
    state->setRenderingHint(osg::StateSet::OPAQUE_BIN);
    return geode;
}

// The boundary as a dark grey wire frame over the fill.
osg::Geode* outline(const std::vector<osg::Vec3d>& points) {
    auto* geode = new osg::Geode;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
    for (const osg::Vec3d& p : points)
        vertices->push_back(single(p));
    geometry->setVertexArray(vertices.get());
    geometry->addPrimitiveSet(new osg::DrawArrays(GL_POLYGON, 0, GLsizei(vertices->size())));
    geode->addDrawable(geometry.get());

    osg::StateSet* state = geometry->getOrCreateStateSet();
    // Negative factors pull the lines towards the viewer, so they are not lost in the face lying
    // in the same plane.
    state->setAttributeAndModes(new osg::PolygonOffset(-2.0f, -2.0f), OnOverride);
    // The outline is a polygon of which only the edges are rasterised, so the same points serve as
    // for the fill.
    state->setAttributeAndModes(new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE),
                                OnOverride);
    osg::ref_ptr<osg::Material> material = new osg::Material;
    // With colour tracking off, the material alone sets the colour and no current vertex colour
    // can replace it.
    material->setColorMode(osg::Material::OFF);
    const osg::Vec4 black(0, 0, 0, 1);
    material->setAmbient(osg::Material::FRONT_AND_BACK, black);
    material->setDiffuse(osg::Material::FRONT_AND_BACK, black);
    material->setSpecular(osg::Material::FRONT_AND_BACK, black);
    // With the other terms black, emission is all that remains, so the line has the same grey of
    // 0.15 under any light.
    material->setEmission(osg::Material::FRONT_AND_BACK, osg::Vec4(0.15f, 0.15f, 0.15f, 1.0f));
    state->setAttributeAndModes(material.get(), OnOverride);
    // The material only takes effect with lighting on, so it is forced on here.
    state->setMode(GL_LIGHTING, OnOverride);
    state->setTextureMode(0, GL_TEXTURE_2D, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    return geode;
}

} // namespace

namespace tolvar {

osg::Geode* extrudedSolid(const osg::Vec2dArray& points, double length, osg::Vec4Array* colour) {
    auto* geode = new osg::Geode;
    const unsigned n = unsigned(points.size());
    // The empty geode is still a valid node, so a caller can attach it without a null check.
    if (n == 0)
        return geode;
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
    // Vertex k lies at z = 0 and its partner k + n at z = length; all the indices below build on
    // this pairing.
    for (const osg::Vec2d& p : points)
        v->push_back(osg::Vec3f(float(p.x()), float(p.y()), 0.0f));
    for (const osg::Vec2d& p : points)
        v->push_back(osg::Vec3f(float(p.x()), float(p.y()), float(length)));
    geometry->setVertexArray(v.get());

    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    osg::Vec3f capNormal;
    // An outline without a usable normal, such as one with all its points on a line, takes the
    // extrusion axis.
    if (!iGeometricBuilder::computeNormal(*v, capNormal))
        capNormal = osg::Vec3f(0, 0, 1);
    osg::ref_ptr<osg::DrawElementsUInt> bottom = new osg::DrawElementsUInt(GL_POLYGON);
    osg::ref_ptr<osg::DrawElementsUInt> top = new osg::DrawElementsUInt(GL_POLYGON);
    for (unsigned k = 0; k < n; ++k) {
        bottom->push_back(k);
        top->push_back(k + n);
    }
    geometry->addPrimitiveSet(bottom.get());
    geometry->addPrimitiveSet(top.get());
    // Normals are bound per primitive set, so they must be pushed in the order the sets are added:
    // two for the caps, then one for each side. The beam's 5 points give 4 sides, so 6 sets and 6
    // normals.
    normals->push_back(capNormal);
    normals->push_back(capNormal);
    // The loop does not wrap from the last point to the first, so an open outline leaves that side
    // open.
    for (unsigned k = 0; k + 1 < n; ++k) {
        osg::ref_ptr<osg::DrawElementsUInt> side = new osg::DrawElementsUInt(GL_QUADS);
        side->push_back(k + 1);
        side->push_back(k);
        side->push_back(k + n);
        side->push_back(k + n + 1);
        geometry->addPrimitiveSet(side.get());
        // The side's diagonal crossed with its base edge. The direction depends on the outline's
        // sense and on the sign of the length: an edge along +x gives +y for a positive length and
        // -y for a negative one. The beam runs counter-clockwise with a negative length, so its
        // bottom side faces down, as it should.
        osg::Vec3f normal = ((*v)[k + n + 1] - (*v)[k]) ^ ((*v)[k + 1] - (*v)[k]);
        // Repeated points or a zero length give a zero vector. It is still pushed, as skipping it
        // would shift the normals of all later sides.
        if (normal.length() > 0)
            normal.normalize();
        normals->push_back(normal);
    }
    geometry->setNormalArray(normals.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    geometry->setColorArray(colour, osg::Array::BIND_OVERALL);
    geode->addDrawable(geometry.get());
    return geode;
}

} // namespace tolvar

// --- 2D ----------------------------------------------------------------------------------------

pPileSheetPilingGroup2DRenderer::pPileSheetPilingGroup2DRenderer() = default;
pPileSheetPilingGroup2DRenderer::pPileSheetPilingGroup2DRenderer(const pPileSheetPilingGroup2DRenderer& source,
                                                                 const osg::CopyOp& copyop)
    : m2DBaseRenderer(source, copyop) {}
pPileSheetPilingGroup2DRenderer::~pPileSheetPilingGroup2DRenderer() = default;

// Needs no renderer object, as it works from the wall alone; the caller takes over the returned
// group.
osg::Group* pPileSheetPilingGroup2DRenderer::getGeometry(pPileSheetPilingGroup* wall) {
    if (!wall || wall->getBoundary().empty())
        return nullptr;
    const auto& boundary = wall->getBoundary();
    auto* group = new osg::Group;
    group->addChild(filledPolygon(boundary, wall->getSharedColorArray()));
    group->addChild(filledPolygon(beamOutline(*wall), wall->getSharedColorArray()));
    group->addChild(outline(boundary));
    return group;
}

void pPileSheetPilingGroup2DRenderer::rebuildGeometry(iGeometricGroup* object) {
    auto* wall = dynamic_cast<pPileSheetPilingGroup*>(object);
    if (!wall)
        return;
    // The ref_ptr owns the new group until addChild() takes its own reference, and it is empty
    // when the wall has no boundary.
    osg::ref_ptr<osg::Group> drawing = getGeometry(wall);
    if (drawing.valid())
        addChild(drawing.get());
}

// --- 3D ----------------------------------------------------------------------------------------

pPileSheetPilingGroup3DRenderer::pPileSheetPilingGroup3DRenderer() = default;
pPileSheetPilingGroup3DRenderer::pPileSheetPilingGroup3DRenderer(const pPileSheetPilingGroup3DRenderer& source,
                                                                 const osg::CopyOp& copyop)
    : m3DBaseRenderer(source, copyop) {}
pPileSheetPilingGroup3DRenderer::~pPileSheetPilingGroup3DRenderer() = default;

void pPileSheetPilingGroup3DRenderer::rebuildGeometry(iGeometricGroup* object) {
    auto* wall = dynamic_cast<pPileSheetPilingGroup*>(object);
    if (!wall)
        return;
    const double length = wall->get_pileslength();
    const double d = wall->get_pilesdistance();
    const int n = wall->get_numpiles();
    osg::Vec4Array* colour = wall->getSharedColorArray();

    // Stays empty when there is no live section or the section yields no outline, and either case
    // leads to the line below.
    osg::ref_ptr<osg::Vec2dArray> domain = new osg::Vec2dArray;
    osg::ref_ptr<mSectionGroup> section;
    if (wall->get_pilesection().lock(section))
        section->rebuildDomain(*domain);
    osg::ref_ptr<osg::Node> pile;
    if (domain->empty()) {
        osg::ref_ptr<osg::Geode> line = new osg::Geode;
        osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array;
        vertices->push_back(osg::Vec3f(0, 0, 0));
        // The line runs along +z like the extruded solid, so the same orientation matrix stands
        // both upright.
        vertices->push_back(osg::Vec3f(0, 0, float(length)));
        geometry->setVertexArray(vertices.get());
        osg::ref_ptr<osg::DrawElementsUInt> segment = new osg::DrawElementsUInt(GL_LINES);
        segment->push_back(0);
        segment->push_back(1);
        geometry->addPrimitiveSet(segment.get());
        geometry->setColorArray(colour, osg::Array::BIND_OVERALL);
        line->addDrawable(geometry.get());
        pile = line;
    } else {
        pile = tolvar::extrudedSolid(*domain, length, colour);
    }

    osg::ref_ptr<osg::Vec2dArray> beam = new osg::Vec2dArray;
    for (const osg::Vec3d& p : beamOutline(*wall))
        beam->push_back(osg::Vec2d(p.x(), p.y()));
    // The beam's outline already lies in the wall's x-y plane, so it needs no turning. The
    // negative length sends it along the row: 3 piles 1.0 apart give z from 0 to -3.
    osg::ref_ptr<osg::Geode> beamSolid = tolvar::extrudedSolid(*beam, -(n * d), colour);

    // OSG multiplies row vectors from the left, so this maps (x, y, z) to (x, -z, y): the
    // extrusion turns down the wall and the section's y runs along the row. A point (0.2, 0.1, 5)
    // goes to (0.2, -5, 0.1).
    const osg::Matrixd orientation(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);
    for (int i = 0; i < n; ++i) {
        // The turn is applied first and the shift second, so the shift is along the wall's own z.
        // With d = 1.0 and three piles the centres are at -0.5, -1.5 and -2.5, half a spacing
        // inside each end of the beam.
        osg::ref_ptr<osg::MatrixTransform> place =
            new osg::MatrixTransform(orientation * osg::Matrixd::translate(0, 0, -d / 2 - i * d));
        // The same node goes under every transform, so the pile's geometry exists once however
        // many piles there are; changing it for one pile would change them all.
        place->addChild(pile.get());
        addChild(place.get());
    }
    addChild(beamSolid.get());
}
