#pragma once
// The renderers of anchors (pAnchorGroup) in 2D and 3D. An anchor stands for a row of `number`
// identical tie-backs spread evenly across the width of its wall; each tie-back is two coaxial
// 24-sided prisms, the free length (cable diameter) and then the bulb, leaving the wall at
// `dist_wall_top` below its head and descending at `angleDeg` below the horizontal.
//
// The drawing of one tie-back is built with x along the wall, y horizontal away from the wall
// and z up, the origin at the wall head; each copy of the row turns it into the renderer's frame
// (drawing x -> z, y -> x, z -> y) and shifts it along z to b - s/2 - i s, with s = W / n, W the
// wall width ("numpiles" x "pilesdistance" of the wall, read by name) and n the number of
// tie-backs (0 counts as 1; a negative number draws nothing). The 2D renderer shifts the row by
// b = 2 W, the 3D one by b = 0. One drawing is built per rebuild and shared by every copy.
//
// The prisms leave the ring of side faces open between the last and the first section point,
// and both caps take one normal, that of all the vertices taken as one polygon.

#include "plugins/Bevrin/pConstraintRenderers.h"

#include <osg/Array>

class Kestrum;
class pAnchorGroup;

namespace osg {
class Geode;
class Group;
class MatrixTransform;
} // namespace osg

namespace bevrin {

// Section points of the prisms.
constexpr int AnchorSectionPoints = 24;

// What the drawing of a row reads of an anchor.
struct AnchorShape {
    double angleDeg = 0.0;
    double distWallTop = 0.0;
    double cableDiam = 0.0;
    double freeLength = 0.0;
    double bulbDiam = 0.0;
    double bulbLength = 0.0;
    int number = 1;
};

AnchorShape anchorShape(const pAnchorGroup& anchor);

// numpiles x pilesdistance of the wall, 0 without a wall. A property missing or of another type
// stops the reading there; what was not read keeps its default (0.0 and 1).
double wallWidth(const Kestrum* wall);

// The prism of a section: a geode with one geometry (2n vertices, bottom ring at z = 0, top
// ring at z = length; two polygons and n - 1 side quads), the colours bound overall and one
// normal per primitive set. Empty for an empty section.
osg::ref_ptr<osg::Geode> buildPrismMesh(const osg::Vec2Array& section, float length, osg::Vec4Array* colours);

// The prism placed with its section in the plane spanned by `cross` and direction x cross, run
// along `direction` from `start`: a group holding a matrix transform that holds the mesh.
osg::ref_ptr<osg::Group> buildPlacedPrism(const osg::Vec3f& start, osg::Vec3f cross, osg::Vec3f direction,
                                          const osg::Vec2Array& section, float length, osg::Vec4Array* colours);

// The section of `points` points on a circle of the radius, from (radius, 0) counter-clockwise.
osg::ref_ptr<osg::Vec2Array> circleSection(float radius, int points = AnchorSectionPoints);

// The drawing of one tie-back: the cable's placed prism, with the bulb's as its child.
osg::ref_ptr<osg::Group> buildTieBack(const AnchorShape& shape, osg::Vec4Array* colours);

// The row of tie-backs in the renderer's frame.
osg::ref_ptr<osg::Group> buildAnchorRow(const AnchorShape& shape, double wallWidth, bool shift2D,
                                        osg::Vec4Array* colours);
// The same for an anchor: its values, the width of its wall (0 when the link is gone) and its
// shared colour array.
osg::ref_ptr<osg::Group> buildAnchorRow(const pAnchorGroup& anchor, bool shift2D);

} // namespace bevrin

class pAnchorGroup2DRenderer : public pConstraintGroup2DRenderer {
    BEVRIN_NODE_CLASS(pAnchorGroup2DRenderer, pConstraintGroup2DRenderer, 1)

public:
    pAnchorGroup2DRenderer();
    pAnchorGroup2DRenderer(const pAnchorGroup2DRenderer& source,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~pAnchorGroup2DRenderer() override;
    // Adds the row of an anchor (shifted by twice the wall width); nothing for other objects.
    void rebuildGeometry(iGeometricGroup* object) override;
};

class pAnchorGroup3DRenderer : public pConstraintGroup3DRenderer {
    BEVRIN_NODE_CLASS(pAnchorGroup3DRenderer, pConstraintGroup3DRenderer, 1)

public:
    pAnchorGroup3DRenderer();
    pAnchorGroup3DRenderer(const pAnchorGroup3DRenderer& source,
                           const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

protected:
    ~pAnchorGroup3DRenderer() override;
    // Adds the row of an anchor; nothing for other objects.
    void rebuildGeometry(iGeometricGroup* object) override;
};
