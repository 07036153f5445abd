#pragma once
// Drawing helpers of the family: grid lines, filled polygons and the colour image of a scalar
// field. Each call returns new reference-counted objects and keeps nothing.
//
//  - drawGrid(nx, ny, step, colour): a geode of (nx + 1) vertical and (ny + 1) horizontal lines
//    covering (0, 0) to (nx·step, ny·step), one GL_LINES primitive in one colour, unlit. Step
//    counts below 0 count as 0.
//  - drawPolygon(vertices, filled, colour): a geode drawing the simple polygon (concave
//    allowed) in one colour: `filled`, the polygon tessellated into triangles and its closed
//    outline (a line loop) over it; otherwise the closed outline alone, so that what lies
//    behind stays visible (the slices of a sliding circle over the soil and the wall). Fewer
//    than three vertices give an empty geode.
//  - buildSpectrogramImage(name, width, colours, x range, y range, value range, levels,
//    callback, user data): an RGBA image of `width` columns and as many rows as the y range
//    takes at the same scale (at least one). The callback is sampled at the centre of every
//    pixel, row 0 at the bottom of the y range (the image's first row is its lowest, as a
//    texture reads it). A value is banded down to the largest level at or below it (a value
//    below every level, and any value when no level is given, keeps its own value) and coloured
//    through osgSim::ColorRange over the colours and the value range; equal bounds give the
//    first colour everywhere. The value -1.0 (a point outside the field) and NaN leave the pixel
//    fully transparent. The image is given `name` as its file name. Null for a width below 1,
//    no colour, or an empty or reversed x or y range.

#include "ferrowui_export.h"

#include <osg/Array>
#include <osg/Geode>
#include <osg/Image>
#include <osg/Vec4f>
#include <osg/ref_ptr>

#include <string>
#include <utility>
#include <vector>

namespace ferrowui {

using SpectrogramCallback = double (*)(double x, double y, void* userData);

FERROWUI_EXPORT osg::ref_ptr<osg::Geode> drawGrid(int nx, int ny, double step, const osg::Vec4f& colour);

FERROWUI_EXPORT osg::ref_ptr<osg::Geode> drawPolygon(const osg::Vec3Array* vertices, bool filled,
                                                    const osg::Vec4f& colour);

FERROWUI_EXPORT osg::ref_ptr<osg::Image>
buildSpectrogramImage(const std::string& name, int width, const std::vector<osg::Vec4f>& colours,
                      std::pair<double, double> xRange, std::pair<double, double> yRange,
                      std::pair<double, double> valueRange, const std::vector<double>& levels,
                      SpectrogramCallback callback, void* userData);

} // namespace ferrowui

// The family's own name for the image builder.
inline osg::ref_ptr<osg::Image>
Ferrow_buildSpectrogramImage(const std::string& name, int width, const std::vector<osg::Vec4f>& colours,
                             std::pair<double, double> xRange, std::pair<double, double> yRange,
                             std::pair<double, double> valueRange, const std::vector<double>& levels,
                             ferrowui::SpectrogramCallback callback, void* userData) {
    return ferrowui::buildSpectrogramImage(name, width, colours, xRange, yRange, valueRange, levels, callback,
                                           userData);
}
