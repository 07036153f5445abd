#pragma once
// The small scene builders of the result pictures: polyline, filled polygon, label text and the
// colour legend. Every builder returns new reference-counted nodes owned by the caller and keeps
// nothing between calls.

#include <osg/Array>
#include <osg/Camera>
#include <osg/Geode>
#include <osg/Group>
#include <osg/Vec4f>
#include <osg/ref_ptr>
#include <osgText/Text>

#include <string>
#include <vector>

class iViewer;

namespace virrel {

// The colours of every colour range of the result pictures (low, middle, high).
using ColourList = std::vector<osg::Vec4f>;

// The colour of outlines, arrows and labels.
inline const osg::Vec4f kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// A new array of the one normal (0, 0, 1) that every flat picture is drawn with.
osg::ref_ptr<osg::Vec3Array> unitNormal();

// A geode with one geometry over the vertex array as given: one line loop (closed) or line strip
// (open) over all vertices in order, the colour array bound overall, one normal (0, 0, 1), depth
// testing on, rendering hint opaque.
osg::ref_ptr<osg::Geode> buildPolyline(osg::Vec3Array* vertices, osg::Vec4Array* colours, bool closed);
osg::ref_ptr<osg::Geode> buildPolyline(osg::Vec3Array* vertices, const osg::Vec4f& colour, bool closed);

// The polygon (x and y of each vertex, z = 0) filled in one colour, its outline too when
// `outline` is set, with blending on (protected). No vertices: an empty geode.
osg::ref_ptr<osg::Geode> buildFilledPolygon(const std::vector<osg::Vec3d>& vertices, bool outline,
                                            const osg::Vec4f& colour);

// A text in the label font, character size 12, black, centred, with a drop shadow to the bottom
// right drawn by the depth-range method.
osg::ref_ptr<osgText::Text> makeLabelText(const std::string& text);

// The colour legend: a bar `width` × `height` of `steps` rows (at least one) coloured from
// `minValue` at the bottom to `maxValue` at the top (all green when the bounds are closer than
// 1e-6), its wireframe, the value of every row line left of the bar with two decimals, and the
// title above it. Three geodes (bar, wireframe, labels), lighting off (protected).
osg::ref_ptr<osg::Group> buildColorLegend(const ColourList& colours, double minValue, double maxValue,
                                          double height, double width, int steps, const std::string& title);

// Puts the legend (300 pixels high, 30 wide, 15 steps) at the right edge of the viewer: the
// legend camera is made on first use (pixel projection of the viewport at that time, drawn after
// the scene, no event focus) and added to the viewer's view layer; the legend is added to it at
// (W − 50, (H − 300)/2). The caller empties the camera before a new legend. Nothing without a
// viewer.
void buildLegendOverlay(iViewer* viewer, osg::ref_ptr<osg::Camera>& legendCamera, const ColourList& colours,
                        double minValue, double maxValue, const std::string& title);

// A number with two decimals and a point, whatever the locale.
std::string formatLegendValue(double value);

} // namespace virrel
