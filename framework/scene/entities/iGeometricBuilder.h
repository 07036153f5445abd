#pragma once
// Static helpers that build scene geometry (arrows, dashed lines, boxes, screen-facing labels)
// and fill 2D outlines (arcs, rectangles, rounded rectangles), plus polygon normals and a
// collinearity test. Renderers, tools, the wire canvases and the section objects all use them.
//
// Conventions shared with every caller:
//   - points are transformed in the row-vector convention (point x matrix); angles in radians;
//   - makeArc puts the ellipse in the box (0,0)-(2rx, 2ry), centred at (rx, ry), and closes
//     every arc (also a partial one) with a copy of its first point;
//   - an outline is written into the array the caller passes; a false result leaves it as it was.

#include "korrin_export.h"

#include <osg/Array>
#include <osg/Vec3f>
#include <osg/Vec4f>

#include <string>

namespace osg {
class Geode;
class Geometry;
class PositionAttitudeTransform;
} // namespace osg

namespace osgText {
class Font;
}

class KORRIN_EXPORT iGeometricBuilder {
public:
    iGeometricBuilder() = delete;

    // An arrow from `from` to `to`: the shaft as GL_LINES (0, 1) and a filled head at `to` as
    // GL_TRIANGLES (1, 2, 3), in the plane that holds the shaft and is perpendicular to `up`
    // x shaft. A head longer than the shaft is cut to the shaft's length. One normal and one
    // colour for the whole geometry. The caller owns the new geometry.
    static osg::Geometry* buildArrow(const osg::Vec3f& from, const osg::Vec3f& to, const osg::Vec3f& up,
                                     double headLength, double headWidth, const osg::Vec4f& colour);
    // A dashed line from a to b (line stipple factor 1, pattern 0x00FF, with override). The
    // caller owns the new geometry.
    static osg::Geometry* buildLine(const osg::Vec3f& a, const osg::Vec3f& b, const osg::Vec4f& colour);
    // Replaces the geode's drawables by one box from (0,0,0) to (dx,dy,dz): eight vertices and
    // six GL_QUADS primitive sets, each with its outward normal.
    static void buildBox(osg::Geode* geode, double dx, double dy, double dz);
    // Replaces the children of `target` by a label that faces the screen and keeps its size on
    // screen: the text (font "fonts/tahoma.ttf", centred) and, behind it, a rounded background
    // with a frame, sized from the text's bounding box. With autoContrast the text and frame are
    // black on a light background (r + g + b >= 1.5) and white otherwise. Drawn without lighting
    // and depth test, in render bin 9999.
    static void buildLabel(osg::PositionAttitudeTransform* target, const std::string& text, double size,
                           const osg::Vec4f& background, bool autoContrast, const osg::Vec4f& textColour,
                           const osg::Vec4f& frameColour);

    // Newell's normal of the closed polygon, normalised. False for fewer than 3 points and for a
    // polygon without area (collinear points); `normal` is (0,0,0) before anything else.
    static bool computeNormal(const osg::Vec3Array& polygon, osg::Vec3f& normal);
    // True when every point lies within `angle` of the line through points 0 and 1 (seen from
    // point 0, on either side); true for fewer than 3 points.
    static bool alignedVerts(const osg::Vec3Array& points, double angle);

    // The ellipse arc of radii rx, ry from `start` to `end` with `segments` segments over a full
    // turn: count + 1 points (rx cos t + rx, ry sin t + ry) and a copy of the first. False, with
    // the array untouched, for rx <= 0, ry <= 0, segments < 3, start >= end, a span shorter than
    // one segment, a null array or values that give no finite point count.
    static bool makeArc(osg::Vec2Array* out, double rx, double ry, double start, double end, int segments);
    static bool makeArc(osg::Vec2Array& out, double rx, double ry, double start, double end, int segments) {
        return makeArc(&out, rx, ry, start, end, segments);
    }
    // The same arc with as many segments as segments of length `segmentLength` fit along the arc
    // measured on rx; false when fewer than 3 fit.
    static bool makeArcBySegmentLength(osg::Vec2Array* out, double segmentLength, double rx, double ry,
                                       double start, double end);
    // The closed rectangle (0,0), (b,0), (b,a), (0,a), (0,0); false when a or b is 0.
    static bool makeRectangle(osg::Vec2Array* out, double a, double b);
    // A closed rectangle centred at the origin with elliptic corners of radii rx, ry (4 segments
    // each, 21 points); square corners (5 points) when rx or ry is below 1e-6.
    static bool makeRoundedRectangle(osg::Vec2Array* out, double width, double height, double rx, double ry);
};

namespace korrin {

// The file name that labels, axis names and legends ask for.
KORRIN_EXPORT extern const char* const labelFontFile;

// The application's data folder: "<folder of the executable>/../share/vesk". The build puts
// the label font there (DejaVu Sans under the name fonts/tahoma.ttf).
KORRIN_EXPORT std::string applicationDataFolder();

// The label font, read once through osgDB (after adding the application's data folder to its
// data file paths). Null when it cannot be read; osgText then draws with its built-in font.
KORRIN_EXPORT osgText::Font* labelFont();

} // namespace korrin
