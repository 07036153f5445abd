/*
 * Builds a closed ring of points with a fixed orientation and answers questions about its edges
 * and interior. The constructor closes the list before it works out the orientation, and no method
 * changes the points afterwards. The edge loops can therefore pair point i with point i + 1
 * without wrapping round. Containment and edge lookup share one point-on-segment test and both
 * pass over edges shorter than the tolerance.
 */
#include "plugins/Virrel/reinforcement/Polygon2d.h"

#include <algorithm>
#include <cmath>

Polygon2d::Polygon2d(const Point2d* points, int n) {
    if (!points || n <= 0) {
        _points = {Point2d(), Point2d()};
        return;
    }
    _points.assign(points, points + n);
    // The sums below need the closing edge as well. A single point already equals itself and stays
    // alone.
    if (!(_points.back() == _points.front()))
        _points.push_back(_points.front());

    double s1 = 0.0;
    double s2 = 0.0;
    for (std::size_t i = 0; i + 1 < _points.size(); ++i) {
        const double x0 = _points[i].x, y0 = _points[i].y;
        const double x1 = _points[i + 1].x, y1 = _points[i + 1].y;
        const double dx = x1 - x0;
        s1 += dx * (y0 * y0 * y0 + y0 * y0 * y1 + y0 * y1 * y1 + y1 * y1 * y1) / 12.0;
        s2 += dx *
              ((x1 * x1 + 2.0 * x0 * x1 + 3.0 * x0 * x0) * y0 +
               (x0 * x0 + 2.0 * x0 * x1 + 3.0 * x1 * x1) * y1) /
              12.0;
    }
    // The unit square (0,0), (1,0), (1,1), (0,1) gets its only s1 term from the top edge, -1 * 4 /
    // 12 = -1/3, and is kept; listed the other way round it gives +1/3 and is reversed. Reversal
    // keeps the list closed, since both ends are equal.
    if (s1 > 0.0 || (s1 <= 0.0 && s2 > 0.0))
        std::reverse(_points.begin(), _points.end());
}

Polygon2d::Polygon2d(const std::vector<Point2d>& points)
    : Polygon2d(points.data(), static_cast<int>(points.size())) {}

namespace virrel {

bool pointOnSegment(const Point2d& a, const Point2d& b, const Point2d& p, double tolerance,
                    bool includeEnds) {
    const double d1 = (p - a).length();
    const double d2 = (p - b).length();
    if (d1 + d2 == 0.0)
        return includeEnds;
    // Off the segment, the way through p is longer than a to b. The limit is relative: halfway
    // along a length of 100, a sideways distance of 0.005 gives 5e-9 and passes, while 0.01 gives
    // 2e-8 and fails. `tolerance` plays no part here.
    const double e = std::fabs((b - a).length() - d1 - d2) / (d1 + d2);
    // Written as a negation so that a NaN is rejected too.
    if (!(e < 1e-8))
        return false;
    if (!includeEnds && (d1 < tolerance || d2 < tolerance))
        return false;
    return true;
}

bool pointInPolygon(const Polygon2d& polygon, const Point2d& p, double tolerance) {
    const int n = polygon.size();
    if (n < 2)
        return false;
    for (int i = 0; i + 1 < n; ++i) {
        const Point2d& a = polygon[i];
        const Point2d& b = polygon[i + 1];
        if ((b - a).length() >= tolerance && pointOnSegment(a, b, p, tolerance, true))
            return true;
    }
    bool inside = false;
    for (int i = 0; i + 1 < n; ++i) {
        const Point2d& a = polygon[i];
        const Point2d& b = polygon[i + 1];
        if (b.y == a.y)
            continue;
        // An end level with p counts as above it, so a corner is not counted twice as the outline
        // passes through. With p.y = 1, an edge from y 0 to 1 is crossed, and the next one from 1
        // to 2 is not.
        if ((a.y >= p.y) == (p.y > b.y)) {
            const double x = a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y);
            if (x > p.x)
                inside = !inside;
        }
    }
    return inside;
}

int edgeIndexOf(const Polygon2d& polygon, const Point2d& p, double tolerance) {
    for (int i = 0; i + 1 < polygon.size(); ++i) {
        const Point2d& a = polygon[i];
        const Point2d& b = polygon[i + 1];
        // A shared corner yields the lower index. Skipped edges still count, so the result can be
        // passed to edgeNormal.
        if ((b - a).length() >= tolerance && pointOnSegment(a, b, p, tolerance, true))
            return i;
    }
    return -1;
}

Point2d edgeNormal(const Polygon2d& polygon, int i) {
    const int n = polygon.size();
    Point2d d(1.0, 0.0);
    if (n > 0) {
        // The remainder of a negative number is negative in C++: for n = 5, -1 becomes -1, then 4.
        i = ((i % n) + n) % n;
        const Point2d& p = polygon[i];
        // The repeated last point equals the first, so index n - 1 moves on to point 1 and gives
        // the direction of edge 0.
        for (int k = (i + 1) % n; k != i; k = (k + 1) % n) {
            if (!(polygon[k] == p)) {
                d = polygon[k] - p;
                break;
            }
        }
        if (!(d.length() >= 1e-8))
            d = Point2d(1.0, 0.0);
    }
    Point2d normal(-d.y, d.x);
    const double length = normal.length();
    if (std::fabs(normal.x) < 1e-8 * length)
        normal.x = 0.0;
    if (std::fabs(normal.y) < 1e-8 * length)
        normal.y = 0.0;
    // The length is taken again because a component may just have been zeroed; the result stays a
    // unit vector.
    return normal / normal.length();
}

} // namespace virrel
