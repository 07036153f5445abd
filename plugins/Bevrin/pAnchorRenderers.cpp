/*
 * Turns an anchor's values into a scene subtree. Each renderer's rebuildGeometry accepts only a
 * pAnchorGroup and hands it to buildAnchorRow, which reads the anchor and its wall once and passes
 * plain numbers on. From there buildTieBack composes two placed prisms, and the row hangs that one
 * drawing under a transform per copy. The colour array is handed down unchanged, so all prisms
 * share it.
 */
#include "plugins/Bevrin/pAnchorRenderers.h"

#include "framework/scene/entities/iGeometricBuilder.h"
#include "product/model/pAnchorGroup.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>
#include <osg/PrimitiveSet>

#include <cmath>

namespace bevrin {

AnchorShape anchorShape(const pAnchorGroup& anchor) {
    AnchorShape shape;
    shape.angleDeg = anchor.get_angleDeg();
    shape.distWallTop = anchor.get_dist_wall_top();
    shape.cableDiam = anchor.get_cableDiam();
    shape.freeLength = anchor.get_freelength();
    shape.bulbDiam = anchor.get_bulbDiam();
    shape.bulbLength = anchor.get_bulblength();
    shape.number = anchor.get_number();
    return shape;
}

double wallWidth(const Kestrum* wall) {
    if (!wall)
        return 0.0;
    double distance = 0.0;
    int piles = 1;
    try {
        // The distance is read first, so its loss gives width 0, while losing only the count gives
        // the width of one pile. With 10 piles at 0.8 the width is 8; without a readable count it
        // is 0.8.
        distance = wall->getPropertyValue<double>("pilesdistance");
        piles = wall->getPropertyValue<int>("numpiles");
    } catch (const TypeMismatchError&) {
    }
    return piles * distance;
}

osg::ref_ptr<osg::Geode> buildPrismMesh(const osg::Vec2Array& section, float length, osg::Vec4Array* colours) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    const unsigned n = section.size();
    // An empty geode rather than null lets callers add the result as a child without a check.
    if (n == 0)
        return geode;
    // Vertex n + k lies directly above vertex k; the caps and sides below rely on this numbering.
    osg::ref_ptr<osg::Vec3Array> vertices = new osg::Vec3Array(2 * n);
    for (unsigned k = 0; k < n; ++k) {
        (*vertices)[k].set(section[k].x(), section[k].y(), 0.0f);
        (*vertices)[n + k].set(section[k].x(), section[k].y(), length);
    }
    osg::ref_ptr<osg::Geometry> geometry = new osg::Geometry;
    geometry->setVertexArray(vertices.get());
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;

    osg::Vec3f capNormal;
    iGeometricBuilder::computeNormal(*vertices, capNormal);
    // Normals are bound per primitive set, so every set added needs exactly one normal pushed in
    // the same order: the two caps first, then the sides. With 24 points that makes 25 of each.
    for (unsigned ring = 0; ring < 2; ++ring) {
        osg::ref_ptr<osg::DrawElementsUInt> cap = new osg::DrawElementsUInt(osg::PrimitiveSet::POLYGON);
        for (unsigned k = 0; k < n; ++k)
            cap->push_back(ring * n + k);
        geometry->addPrimitiveSet(cap.get());
        normals->push_back(capNormal);
    }
    for (unsigned k = 0; k + 1 < n; ++k) {
        osg::ref_ptr<osg::DrawElementsUInt> side = new osg::DrawElementsUInt(osg::PrimitiveSet::QUADS);
        side->push_back(k + 1);
        side->push_back(k);
        side->push_back(k + n);
        side->push_back(k + n + 1);
        geometry->addPrimitiveSet(side.get());
        const osg::Vec3f& base = (*vertices)[k];
        osg::Vec3f normal = ((*vertices)[k + n + 1] - base) ^ ((*vertices)[k + 1] - base);
        if (normal.length() > 0.0f)
            normal.normalize();
        // Coincident section points or a zero length give a zero vector. It is pushed all the
        // same, or every later normal would belong to the wrong side.
        normals->push_back(normal);
    }
    geometry->setNormalArray(normals.get(), osg::Array::BIND_PER_PRIMITIVE_SET);
    if (colours)
        geometry->setColorArray(colours, osg::Array::BIND_OVERALL);
    geode->addDrawable(geometry.get());
    return geode;
}

osg::ref_ptr<osg::Group> buildPlacedPrism(const osg::Vec3f& start, osg::Vec3f cross, osg::Vec3f direction,
                                          const osg::Vec2Array& section, float length, osg::Vec4Array* colours) {
    if (cross.length() > 0.0f)
        cross.normalize();
    if (direction.length() > 0.0f)
        direction.normalize();
    // The frame is orthonormal only if `cross` is perpendicular to `direction`: normalising fixes
    // their lengths, not the angle between them.
    const osg::Vec3f side = direction ^ cross;
    // OSG multiplies row vectors from the left, so the rows are the images of the mesh axes:
    // section x goes to `cross`, section y to `side` and the prism's length to `direction`.
    const osg::Matrixd frame(cross.x(), cross.y(), cross.z(), 0.0, side.x(), side.y(), side.z(), 0.0,
                             direction.x(), direction.y(), direction.z(), 0.0, 0.0, 0.0, 0.0, 1.0);
    // The rotation stands first so that `start` is added unrotated.
    osg::ref_ptr<osg::MatrixTransform> transform = new osg::MatrixTransform(frame * osg::Matrixd::translate(start));
    transform->addChild(buildPrismMesh(section, length, colours).get());
    osg::ref_ptr<osg::Group> group = new osg::Group;
    group->addChild(transform.get());
    return group;
}

osg::ref_ptr<osg::Vec2Array> circleSection(float radius, int points) {
    osg::ref_ptr<osg::Vec2Array> section = new osg::Vec2Array;
    // The first point is not repeated at the end; 24 points lie 15 degrees apart. A count of zero
    // or less gives an empty section, and so an empty mesh.
    for (int k = 0; k < points; ++k) {
        const double t = k * 2.0 * M_PI / points;
        section->push_back(osg::Vec2f(radius * std::cos(t), radius * std::sin(t)));
    }
    return section;
}

osg::ref_ptr<osg::Group> buildTieBack(const AnchorShape& shape, osg::Vec4Array* colours) {
    // The minus sign makes a positive angle point downwards: 30 degrees gives the direction (0,
    // 0.866, -0.5), with `cross` (0, 0.5, 0.866) perpendicular to it.
    const double a = -shape.angleDeg * M_PI / 180.0;
    const osg::Vec3f direction(0.0f, std::cos(a), std::sin(a));
    const osg::Vec3f cross(0.0f, -std::sin(a), std::cos(a));
    const osg::Vec3f headPoint(0.0f, 0.0f, -shape.distWallTop);
    osg::ref_ptr<osg::Group> cable = buildPlacedPrism(headPoint, cross, direction, *circleSection(shape.cableDiam / 2.0),
                                                      shape.freeLength, colours);
    // With a wall offset of 2, a free length of 10 and 30 degrees, the bulb starts at about (0,
    // 8.66, -7).
    const osg::Vec3f bulbStart = headPoint + direction * float(shape.freeLength);
    // The bulb goes into the cable's outer group, which carries no transform. Placed under the
    // cable's matrix it would be rotated and shifted a second time.
    cable->addChild(buildPlacedPrism(bulbStart, cross, direction, *circleSection(shape.bulbDiam / 2.0),
                                     shape.bulbLength, colours)
                        .get());
    return cable;
}

osg::ref_ptr<osg::Group> buildAnchorRow(const AnchorShape& shape, double width, bool shift2D, osg::Vec4Array* colours) {
    osg::ref_ptr<osg::Group> row = new osg::Group;
    osg::ref_ptr<osg::Group> drawing = buildTieBack(shape, colours);
    // Drawing x -> renderer z, y -> x, z -> y.
    const osg::Matrixd turn(0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1);
    // Counting 0 as 1 also keeps the division below defined.
    const int n = shape.number == 0 ? 1 : shape.number;
    const double spacing = width / n;
    const double shift = shift2D ? 2.0 * width : 0.0;
    for (int i = 0; i < n; ++i) {
        osg::ref_ptr<osg::MatrixTransform> copy =
            new osg::MatrixTransform(turn * osg::Matrixd::translate(0.0, 0.0, shift - spacing / 2.0 - i * spacing));
        copy->addChild(drawing.get());
        row->addChild(copy.get());
    }
    return row;
}

osg::ref_ptr<osg::Group> buildAnchorRow(const pAnchorGroup& anchor, bool shift2D) {
    osg::ref_ptr<mRetainingStructureGroup> wall;
    // The lock holds a strong reference while the width is read, so the wall cannot be deleted
    // meanwhile. If it is already gone, `wall` stays null.
    anchor.get_target().lock(wall);
    return buildAnchorRow(anchorShape(anchor), wallWidth(wall.get()), shift2D, anchor.getSharedColorArray());
}

} // namespace bevrin

pAnchorGroup2DRenderer::pAnchorGroup2DRenderer() = default;
pAnchorGroup2DRenderer::pAnchorGroup2DRenderer(const pAnchorGroup2DRenderer& source, const osg::CopyOp& copyop)
    : pConstraintGroup2DRenderer(source, copyop) {}
pAnchorGroup2DRenderer::~pAnchorGroup2DRenderer() = default;

void pAnchorGroup2DRenderer::rebuildGeometry(iGeometricGroup* object) {
    // The cast gives null for a null object as well as for another class, so neither adds a child.
    if (auto* anchor = dynamic_cast<pAnchorGroup*>(object))
        addChild(bevrin::buildAnchorRow(*anchor, true).get());
}

pAnchorGroup3DRenderer::pAnchorGroup3DRenderer() = default;
pAnchorGroup3DRenderer::pAnchorGroup3DRenderer(const pAnchorGroup3DRenderer& source, const osg::CopyOp& copyop)
    : pConstraintGroup3DRenderer(source, copyop) {}
pAnchorGroup3DRenderer::~pAnchorGroup3DRenderer() = default;

void pAnchorGroup3DRenderer::rebuildGeometry(iGeometricGroup* object) {
    // Without the shift the copies lie at negative z, from half a spacing below 0 to half a
    // spacing short of the full width.
    if (auto* anchor = dynamic_cast<pAnchorGroup*>(object))
        addChild(bevrin::buildAnchorRow(*anchor, false).get());
}
