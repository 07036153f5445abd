#pragma once
// Plane and spatial geometry on points, segments, circles and polygons.
//
// A polygon is an ordered vector of 2D points. Its closing vertex may be stored (last point
// equal to the first). The routines that walk edges differ:
//   - with the closing pair (last, first): polyArea, pointInPolygon;
//   - consecutive pairs (i, i+1) only: linepolyIntersect, linepolyIntersectSorted,
//     polyCircleIntersects, polyBaricenter, mergeCoincidentVertices. A polygon whose every
//     edge is to be used by these carries its first vertex again at its end.
// The booleans (PolyBoolean, PolyIntersect) return such closed rings, counter-clockwise, with
// any hole joined to its outline (see platform/quillon/Quillon.h).
// Outputs that are "appended" keep what the output already held in front of the new entries.

#include "pellik_export.h"

#include <armadillo>

#include <cstdint>
#include <vector>

namespace pellik {

using Point2d = arma::Col<double>::fixed<2>;
using Point3d = arma::Col<double>::fixed<3>;
using Polygon2d = std::vector<Point2d>;
using PolygonList = std::vector<Polygon2d>;

// Polygon booleans through Quillon: `a` is the clip, `b` (every polygon of `bs`) the subject;
// `size` and `operation` are handed to Quillon unchanged (operation 0 is the intersection),
// both fill rules are even-odd. The result rings are appended to `out`; nothing is appended
// when the polygon library fails.
PELLIK_EXPORT void PolyBoolean(const Polygon2d& a, const Polygon2d& b, PolygonList& out, std::uint64_t size, int operation);
PELLIK_EXPORT void PolyIntersect(const Polygon2d& a, const PolygonList& bs, PolygonList& out, std::uint64_t size,
                   int operation);

// True when a1-a2 and b1-b2 are parallel or antiparallel within tol, or either is shorter
// than tol.
PELLIK_EXPORT bool Aligned(const Point2d& a1, const Point2d& a2, const Point2d& b1, const Point2d& b2, double tol);

// Projection of p on the line through a and b, when it falls on the segment within tol beyond
// either end; otherwise false with `out` unchanged. False for a segment of zero length.
PELLIK_EXPORT bool closestPointOnLine3D(const Point3d& a, const Point3d& b, const Point3d& p, Point3d& out, double tol);

// Crossings of the segment p1-p2 with the circle (o, r), in the order of the parameter t
// along the segment: parameters, points and outward unit normals. Returns 0, 1 or 2 (a
// tangent point counts twice).
PELLIK_EXPORT int lineCircleIntersection(const Point2d& p1, const Point2d& p2, const Point2d& o, double r, double t[2],
                           Point2d pts[2], Point2d normals[2]);

// Shortest connection pa-pb between the segments p1-p2 and p3-p4, when it lies strictly
// inside both (tol away from the ends in the parameters mua and mub).
PELLIK_EXPORT bool linelineIntersect(const Point3d& p1, const Point3d& p2, const Point3d& p3, const Point3d& p4,
                       Point3d& pa, Point3d& pb, double* mua, double* mub, double tol, double eps);

// Crossings and touchings of the segment a-b with the polygon's edges (i-1, i), appended to
// `out` in edge order; edges aligned with the segment are skipped when skipParallel is set.
PELLIK_EXPORT bool linepolyIntersect(Point2d a, Point2d b, double* mua, double* mub, double tol, double eps,
                       const Polygon2d& polygon, std::vector<Point2d>& out, bool skipParallel);

// Crossings of the segment a-b with every polygon of the list, ordered from a towards b, with
// points closer than eps to the one kept before them removed. `out` is replaced.
PELLIK_EXPORT bool linepolyIntersectSorted(Point2d a, Point2d b, double tol, double eps, const PolygonList& polygons,
                             std::vector<Point2d>& out);

// Removes every vertex closer than tol to the vertex kept before it; the first is kept.
PELLIK_EXPORT void mergeCoincidentVertices(Polygon2d& polygon, double tol);

PELLIK_EXPORT bool pointInCircle(const Point2d& p, const Point2d& c, double r);
PELLIK_EXPORT bool pointInPolygon(const Point2d& p, const Polygon2d& polygon);
PELLIK_EXPORT double polyArea(const Polygon2d& polygon);
PELLIK_EXPORT void polyBBox(const Polygon2d& polygon, Point2d& min, Point2d& max);
PELLIK_EXPORT void polyBaricenter(const Polygon2d& polygon, Point2d& out);
PELLIK_EXPORT bool polyCenterInCircle(const Polygon2d& polygon, const Point2d& c, double r);
PELLIK_EXPORT bool polyCircleIntersects(const Polygon2d& polygon, const Point2d& c, double r, std::vector<Point2d>& out);
PELLIK_EXPORT void randomPointInsidepoly(const Polygon2d& polygon, Point2d& out);

} // namespace pellik
