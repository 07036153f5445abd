/*
 * Turns a list of vertices into a geode with an optional tessellated fill and, added after it, the
 * closed outline. The two geometries share the one-element colour and normal arrays but have their
 * own vertices.
 */
#include "family/ui/mDrawingHelpers.h"

#include <osg/Geometry>
#include <osg/StateSet>
#include <osgUtil/Tessellator>

namespace ferrowui {

osg::ref_ptr<osg::Geode> drawPolygon(const osg::Vec3Array* vertices, bool filled, const osg::Vec4f& colour) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    if (!vertices || vertices->size() < 3)
        return geode;
    osg::ref_ptr<osg::Vec4Array> colours = new osg::Vec4Array;
    colours->push_back(colour);
    osg::ref_ptr<osg::Vec3Array> normals = new osg::Vec3Array;
    // One normal along +Z serves the whole polygon, which fits drawings that lie parallel to the
    // xy plane.
    normals->push_back(osg::Vec3f(0.0f, 0.0f, 1.0f));

    if (filled) {
        osg::ref_ptr<osg::Geometry> fill = new osg::Geometry;
        // The tessellator rewrites the geometry it is given and may add vertices, so it works on a
        // copy and the caller's array stays as it was.
        fill->setVertexArray(new osg::Vec3Array(vertices->begin(), vertices->end()));
        fill->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
        fill->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
        fill->addPrimitiveSet(new osg::DrawArrays(GL_POLYGON, 0, GLsizei(vertices->size())));
        osg::ref_ptr<osgUtil::Tessellator> tessellator = new osgUtil::Tessellator;
        tessellator->setTessellationType(osgUtil::Tessellator::TESS_TYPE_GEOMETRY);
        tessellator->setBoundaryOnly(false);
        // The odd rule fills what the outline winds round an odd number of times. A simple polygon
        // is wound once, +1 or -1, so clockwise and anticlockwise vertices both fill.
        tessellator->setWindingType(osgUtil::Tessellator::TESS_WINDING_ODD);
        tessellator->retessellatePolygons(*fill);
        geode->addDrawable(fill.get());
    }

    osg::ref_ptr<osg::Geometry> line = new osg::Geometry;
    line->setVertexArray(new osg::Vec3Array(vertices->begin(), vertices->end()));
    line->setColorArray(colours.get(), osg::Array::BIND_OVERALL);
    line->setNormalArray(normals.get(), osg::Array::BIND_OVERALL);
    line->addPrimitiveSet(new osg::DrawArrays(GL_LINE_LOOP, 0, GLsizei(vertices->size())));
    geode->addDrawable(line.get());
    return geode;
}

} // namespace ferrowui
