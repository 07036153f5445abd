#pragma once
// Drawing helpers of the family: grid lines, filled polygons and the colour image of a
// scalar field. Each call returns new reference-counted objects and keeps nothing.
//
//  - drawGrid and buildSpectrogramImage (with Ferrow_buildSpectrogramImage) belong to the
//    family core library (family/model/mFerrowDrawing.h, where they are described) and are
//    named here too.
//  - drawPolygon(vertices, filled, colour): a geode drawing the simple polygon (concave
//    allowed) in one colour: `filled`, the polygon tessellated into triangles and its closed
//    outline (a line loop) over it; otherwise the closed outline alone, so that what lies
//    behind stays visible (the slices of a sliding circle over the soil and the wall). Fewer
//    than three vertices give an empty geode.

#include "ferrowui_export.h"

#include "family/model/mFerrowDrawing.h"

#include <osg/Array>
#include <osg/Geode>
#include <osg/Vec4f>
#include <osg/ref_ptr>

namespace ferrowui {

using ferrow::buildSpectrogramImage;
using ferrow::drawGrid;
using ferrow::SpectrogramCallback;

FERROWUI_EXPORT osg::ref_ptr<osg::Geode> drawPolygon(const osg::Vec3Array* vertices, bool filled,
                                                     const osg::Vec4f& colour);

} // namespace ferrowui
