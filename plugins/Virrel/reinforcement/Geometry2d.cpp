/*
 * Implements the growing of bounding boxes and the angle and rotation helpers, with degenerate
 * input such as empty boxes and near-zero vectors handled before any division.
 */
#include "plugins/Virrel/reinforcement/Geometry2d.h"

#include <algorithm>
#include <limits>

void Box2d::extend(const Point2d& p) {
    if (isEmpty()) {
        xmin = xmax = p.x;
        ymin = ymax = p.y;
    }
    xmin = std::min(xmin, p.x);
    ymin = std::min(ymin, p.y);
    xmax = std::max(xmax, p.x);
    ymax = std::max(ymax, p.y);
}

void Box2d::unite(const Box2d& other) {
    if (other.isEmpty())
        return;
    // Two opposite corners are enough to cover the whole box.
    extend(Point2d(other.xmin, other.ymin));
    extend(Point2d(other.xmax, other.ymax));
}

namespace virrel {

double angleOf(const Point2d& a, const Point2d& b, bool radians) {
    const Point2d d = b - a;
    const double length = d.length();
    // The negated comparison also catches a NaN length.
    if (!(length >= std::numeric_limits<double>::epsilon()))
        return 0.0;
    // The quotient can leave [-1, 1] by one rounding step.
    double t = std::acos(std::clamp(d.x / length, -1.0, 1.0));
    // acos only covers the upper half plane, so a downward direction is mirrored: (0, -1) gives
    // 270 degrees, not 90.
    if (d.y < 0.0)
        t = 2.0 * pi - t;
    return radians ? t : t * 180.0 / pi;
}

double foldedAngle(const Point2d& v, bool radians) {
    if (!(v.length() >= 1e-8))
        return 0.0;
    double t = angleOf(Point2d(), v, true);
    // Half turns keep the line's slope: 135 degrees becomes -45, and 270 becomes 90.
    while (t > pi / 2.0)
        t -= pi;
    return radians ? t : t * 180.0 / pi;
}

Point2d rotate(const Point2d& v, double angle) {
    double a = 0.0;
    if (v.x != 0.0) {
        // atan only yields angles of the right half plane, so vectors with negative x need half a
        // turn more.
        a = std::atan(v.y / v.x);
        if (v.x < 0.0)
            a += pi;
    } else {
        a = (v.y > 0.0 ? 1.0 : v.y < 0.0 ? -1.0 : 0.0) * pi / 2.0;
    }
    const double b = std::fmod(a + angle, 2.0 * pi);
    const double length = v.length();
    return {length * std::cos(b), length * std::sin(b)};
}

Box2d boundsOf(const Point2d* points, int n) {
    Box2d box;
    if (!points)
        return box;
    for (int i = 0; i < n; ++i)
        box.extend(points[i]);
    return box;
}

} // namespace virrel
