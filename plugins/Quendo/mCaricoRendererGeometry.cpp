/*
 * Turns forces, profiles and couples into the numbers the renderers draw; the functions keep no
 * state. directionFrame and arrowLength shape the arrows. For strips, the line from clipStrip goes
 * to sampleLine, and stripHeight then gives the height over each point. Comparisons are arranged
 * so that a value that is not a number falls on the bounded side.
 */
#include "plugins/Quendo/mCaricoRendererGeometry.h"

#include <cmath>

namespace quendo {

DirectionFrame directionFrame(const osg::Vec2d& force) {
    DirectionFrame frame;
    frame.u = osg::Vec3d(force.x(), force.y(), 0.0);
    frame.u.normalize(); // a zero vector stays zero
    // After normalising, the length is about 1 or it is 0, so this catches the zero force and,
    // through the negation, one that is not a number.
    if (!(frame.u.length() >= 1e-5))
        frame.u = osg::Vec3d(0.0, 1.0, 0.0);
    // A force (0, -5) gives u = (0, -1, 0) and side = (-1, 0, 0), a half turn about z.
    frame.side = osg::Vec3d(frame.u.y(), -frame.u.x(), 0.0);
    frame.side.normalize();
    const osg::Vec3d& s = frame.side;
    const osg::Vec3d& u = frame.u;
    frame.rotation.set(s.x(), s.y(), s.z(), 0.0, //
                       u.x(), u.y(), u.z(), 0.0, //
                       0.0, 0.0, 1.0, 0.0,       //
                       0.0, 0.0, 0.0, 1.0);
    return frame;
}

double arrowLength(const osg::Vec2d& force, double scale, double minimum) {
    // At scale 0.002 and minimum 0.25 a force of 300 gives 0.6, while 50 gives 0.1 and is raised
    // to 0.25.
    const double length = force.length() * scale;
    return length >= minimum ? length : minimum;
}

double samplingStep(double span) {
    if (span >= 0.5)
        return 0.5;
    if (span >= 0.05)
        return 0.05;
    return 0.005;
}

int samplingIntervals(double span) {
    // A span of 1.3 has step 0.5 and two intervals; 0.003 has step 0.005 and none.
    const double intervals = std::floor(span / samplingStep(span));
    return intervals >= 1.0 ? int(intervals) : 0;
}

StripLine clipStrip(const std::vector<osg::Vec2d>& profile, double extension) {
    StripLine strip;
    if (profile.empty())
        return strip;
    const osg::Vec2d start(0.0, 0.0);
    double xe = start.x() + extension;
    bool found = false;
    for (std::size_t i = 0; i + 1 < profile.size() && !found; ++i) {
        const osg::Vec2d& a = profile[i];
        const osg::Vec2d& b = profile[i + 1];
        // For the profile (-1, 0), (1, 2), (3, 2) and extension 2 the second segment matches: the
        // end is (2, 2) and the line (0, 0), (1, 2), (2, 2).
        if (a.x() <= xe && xe <= b.x()) {
            const double dx = b.x() - a.x();
            // A nearly vertical segment takes the height of its first point, which avoids dividing
            // by a width close to zero.
            const double y = dx <= 1e-5 ? a.y() : a.y() + (b.y() - a.y()) * (xe - a.x()) / dx;
            strip.end = osg::Vec2d(xe, y);
            found = true;
        }
    }
    if (!found) {
        strip.end = profile.back();
        xe = strip.end.x();
    }
    strip.line.push_back(start);
    // Both limits are included, so a profile point lying on the start or the end comes twice;
    // sampleLine skips such a pair, as it has no width.
    for (const osg::Vec2d& p : profile)
        if (start.x() <= p.x() && p.x() <= xe)
            strip.line.push_back(p);
    strip.line.push_back(strip.end);
    return strip;
}

std::vector<osg::Vec2d> sampleLine(const std::vector<osg::Vec2d>& line) {
    std::vector<osg::Vec2d> samples;
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        const osg::Vec2d& a = line[i];
        const osg::Vec2d& b = line[i + 1];
        const int n = samplingIntervals(std::abs(b.x() - a.x()));
        if (n == 0)
            continue;
        const osg::Vec2d step = (b - a) / double(n);
        for (int k = 0; k <= n; ++k)
            samples.push_back(a + step * double(k));
    }
    return samples;
}

double stripScale(double scale) {
    return scale >= 0.0001 ? scale : 0.0001;
}

double stripHeight(double x, double x0, double x1, double h0, double h1) {
    // x0 and x1 must differ; the strip renderer checks this before it asks for a height.
    return h0 + (x - x0) * (h1 - h0) / (x1 - x0);
}

CoupleSymbol coupleSymbol(double couple, double scale) {
    const double radius = std::abs(couple) * scale;
    // A couple of -50 at scale 0.001 gives 0.05, raised to 0.1, and is turned.
    return {radius >= CoupleMinimumRadius ? radius : CoupleMinimumRadius, !(couple >= 0.0)};
}

} // namespace quendo
