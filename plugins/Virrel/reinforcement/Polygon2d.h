#pragma once
// The closed polygon that the bar drawing builds from a bar's points to keep its labels out of
// a bent bar, and the point-on-segment, point-in-polygon and edge helpers it uses.

#include "plugins/Virrel/reinforcement/Geometry2d.h"

#include <vector>

// A closed point list (the first point repeated at the end) in counter-clockwise order.
//
// Built from n points: none gives the two points (0, 0), (0, 0); otherwise the points are
// copied, the first appended when the last differs from it, and the order reversed when the
// signed moments say it runs clockwise: S1 (the sum over the edges of
// dx (y0^3 + y0^2 y1 + y0 y1^2 + y1^3) / 12, minus the second moment about the x axis) when it is
// positive; when S1 is not positive, S2 (the same kind of sum of x^2 y, minus the second moment
// about the y axis) when it is positive. A polygon without area has S1 = S2 = 0 and keeps its
// order.
class Polygon2d {
public:
    Polygon2d(const Point2d* points, int n);
    explicit Polygon2d(const std::vector<Point2d>& points);

    const std::vector<Point2d>& points() const { return _points; }
    int size() const { return static_cast<int>(_points.size()); }
    const Point2d& operator[](int i) const { return _points[static_cast<std::size_t>(i)]; }

private:
    std::vector<Point2d> _points;
};

namespace virrel {

// Whether p lies on the segment a b: with d1 = |p - a| and d2 = |p - b|, when
// ||b - a| - d1 - d2| / (d1 + d2) < 1e-8 (and, without `includeEnds`, p is at least `tolerance`
// from both ends). A point at a = b gives `includeEnds`.
bool pointOnSegment(const Point2d& a, const Point2d& b, const Point2d& p, double tolerance, bool includeEnds);

// Whether p lies in the polygon or on an edge at least `tolerance` long (ray casting toward +x).
// A polygon of fewer than two points contains nothing.
bool pointInPolygon(const Polygon2d& polygon, const Point2d& p, double tolerance);

// The first edge, at least `tolerance` long, on which p lies (ends included); -1 when none.
// Edge i runs from point i to point i + 1.
int edgeIndexOf(const Polygon2d& polygon, const Point2d& p, double tolerance);

// The unit normal (-d.y, d.x) of edge i (taken modulo the point count), d running from point i to
// the next point that differs from it; d = (1, 0) when there is none. Components below 1e-8 of
// the length are 0. For the counter-clockwise polygon this is the inward normal.
Point2d edgeNormal(const Polygon2d& polygon, int i);

} // namespace virrel
