#pragma once
// The plain geometry of the load renderers, kept apart from the scene graph so that it can be
// checked on its own: the direction frame of linear and point loads, the display lengths, the
// clipped and sampled profile of strip and uniform loads, and the radius and turn of couples.
//
// Degenerate values are bounded, never refused: a zero force (or one that is not a number)
// points along +y, a length or radius that is not a number takes its minimum.

#include <osg/Matrixd>
#include <osg/Vec2d>
#include <osg/Vec3d>

#include <vector>

namespace quendo {

// The frame of an arrow along a force (Fx, Fy): u the unit force, side = (u.y, -u.x, 0), and the
// rotation (row vectors) that carries local x onto side, local y onto u and z onto z. An arrow
// drawn along local +y with its tip at the origin thus has its tail at L * u.
struct DirectionFrame {
    osg::Vec3d u;
    osg::Vec3d side;
    osg::Matrixd rotation;
};
DirectionFrame directionFrame(const osg::Vec2d& force);

// The length of a force arrow: |force| * scale, at least `minimum`.
double arrowLength(const osg::Vec2d& force, double scale, double minimum);

// Minimum arrow lengths of linear and point loads; the size of the linear load's outer arrows.
constexpr double LinearArrowSize = 0.2;
constexpr double LinearMinimumLength = LinearArrowSize + 0.05;
constexpr double PointMinimumLength = 0.5;

// Sampling of a stretch of horizontal span w: the step (0.5 from a span of 0.5 on, 0.05 from
// 0.05, else 0.005) and the number of intervals, floor(w / step); 0 for a span that is not a
// number.
double samplingStep(double span);
int samplingIntervals(double span);

// The strip of a strip or uniform load on a profile given in the load's frame: it starts at the
// load's origin S = (0, 0) and ends at x = extension (or at the last profile point when no
// segment of the profile reaches that x).
struct StripLine {
    std::vector<osg::Vec2d> line; // S, the profile points inside the strip in order, E
    osg::Vec2d end;               // E
};
// An empty profile gives an empty line.
StripLine clipStrip(const std::vector<osg::Vec2d>& profile, double extension);

// The samples of a line: each consecutive pair (A, B) of n = samplingIntervals(|B.x - A.x|)
// intervals adds A + k (B - A) / n for k = 0..n; a pair of no interval adds nothing, and a point
// shared by two pairs comes twice.
std::vector<osg::Vec2d> sampleLine(const std::vector<osg::Vec2d>& line);

// The display scale of strip and uniform loads: at least 0.0001 (also for one not a number).
double stripScale(double scale);

// The height above the profile at x, from h0 at x0 to h1 at x1, linearly.
double stripHeight(double x, double x0, double x1, double h0, double h1);

// The symbol of a couple M at display scale s: radius max(|M| s, 0.1) (0.1 when not a number)
// and a half turn about y for a negative couple (and for one that is not a number).
struct CoupleSymbol {
    double radius;
    bool turned;
};
CoupleSymbol coupleSymbol(double couple, double scale);
constexpr double CoupleMinimumRadius = 0.1;

} // namespace quendo
