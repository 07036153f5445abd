#pragma once
// Drawing functions of the family core library: the lines of a rectangular grid and the colour
// image of a scalar field. Each call returns new reference-counted objects and keeps nothing.
//
//  - drawGrid(nx, ny, step, colour): a geode of (nx + 1) vertical and (ny + 1) horizontal lines
//    covering (0, 0) to (nx·step, ny·step), one GL_LINES primitive in one colour, unlit. Step
//    counts below 0 count as 0; a grid of 0 steps either way is an empty geode (no drawable).
//    The caller decides the depth test.
//  - buildSpectrogramImage(name, width, colours, x range, y range, value range, levels,
//    callback, user data): an RGBA image of `width` columns and as many rows as the y range
//    takes at the same scale (at least one; a square range gives width × width pixels). The
//    callback is sampled at the centre of every pixel, row 0 at the bottom of the y range (the
//    image's first row is its lowest, as a texture reads it). A value is banded down to the
//    largest level at or below it (a value below every level, and any value when no level is
//    given, keeps its own value) and coloured through osgSim::ColorRange over the colours and
//    the value range (linear between the two neighbouring colours of the evenly spread list);
//    equal bounds give the first colour everywhere. The value -1.0 (a point outside the field)
//    and NaN leave the pixel fully transparent. The image is built in memory and given `name`
//    as its file name. Null for a width below 1, no colour, or an empty or reversed x or y range.

#include "ferrow_export.h"

#include <osg/Geode>
#include <osg/Image>
#include <osg/Vec4f>
#include <osg/ref_ptr>

#include <string>
#include <utility>
#include <vector>

namespace ferrow {

using SpectrogramCallback = double (*)(double x, double y, void* userData);

FERROW_EXPORT osg::ref_ptr<osg::Geode> drawGrid(int nx, int ny, double step, const osg::Vec4f& colour);

FERROW_EXPORT osg::ref_ptr<osg::Image>
buildSpectrogramImage(const std::string& name, int width, const std::vector<osg::Vec4f>& colours,
                      std::pair<double, double> xRange, std::pair<double, double> yRange,
                      std::pair<double, double> valueRange, const std::vector<double>& levels,
                      SpectrogramCallback callback, void* userData);

} // namespace ferrow

// The family's own name for the image builder.
inline osg::ref_ptr<osg::Image>
Ferrow_buildSpectrogramImage(const std::string& name, int width, const std::vector<osg::Vec4f>& colours,
                             std::pair<double, double> xRange, std::pair<double, double> yRange,
                             std::pair<double, double> valueRange, const std::vector<double>& levels,
                             ferrow::SpectrogramCallback callback, void* userData) {
    return ferrow::buildSpectrogramImage(name, width, colours, xRange, yRange, valueRange, levels, callback,
                                         userData);
}
