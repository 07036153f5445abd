#pragma once
// The solver's own plane geometry: polygon booleans through Quillon, segment, polygon and circle
// crossings, areas and centroids, a bisection and a Newton root finder, direction angles and
// axis rotations, the abscissas of a diagram on a beam element, and small numeric helpers.
// Several routines share their names with the geometry utilities of another library and differ
// from them on purpose where noted; the solver calls only these. No routine keeps state.
//
// Points: 2-D (x, y) and 3-D (x, y, z) Armadillo fixed columns; the plane routines take z = 0.
// A polygon is a list of 2-D points. No routine needs the first point repeated at the end, but
// each says whether it walks the closing edge (last, first): pointInPolygon and polyArea do;
// polyCircleIntersects, linepolyIntersect, polyBaricenter and mergeCoincidentVertices use only
// consecutive pairs (i, i+1), so a polygon whose every edge matters carries its first vertex
// again at its end. The booleans' results always do (see platform/quillon/Quillon.h).

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/FennicBasics.h"

#include <cstdint>
#include <vector>

using FennicPoint3 = arma::vec3;
using FennicPolygonList = std::vector<FennicPolyline>;

namespace fennic {

using FennicFunction = double (*)(double x, void* user);

// Polygon booleans. The first polygon `a` is the clip, `b` (each polygon of `bs`, in order) the
// subject; `size` and `op` go to Quillon unchanged (op 0 is the intersection), both fill rules
// are 0 (even-odd). The result rings are appended to `out`, in Quillon's order; nothing in
// `out` is removed, and a failed or empty operation leaves it as it was. Always 0.
FENNIC_EXPORT FennicCode PolyBoolean(const FennicPolyline& a, const FennicPolyline& b, FennicPolygonList& out,
                                     std::uint64_t size, int op);
FENNIC_EXPORT FennicCode PolyIntersect(const FennicPolyline& a, const FennicPolygonList& bs,
                                       FennicPolygonList& out, std::uint64_t size, int op);

// Appends to `out` the crossings of each edge (i, i+1), i = 0 … n-2, with the circle, in the
// order lineCircleIntersection gives them; the closing edge is not examined. True when `out`
// holds at least one point afterwards, also when it held points before the call.
FENNIC_EXPORT bool polyCircleIntersects(const FennicPolyline& poly, const FennicPoint& centre, double r,
                                        FennicPolyline& out);

// Closest points pa (on p1-p2) and pb (on p3-p4) of two segments, when they lie strictly inside
// both: false for a segment whose components are all below tolLen, for parallel segments
// (|denominator| < tol), and for a parameter within tol of a segment's end. *mua and *mub are
// written as far as the routine gets.
FENNIC_EXPORT bool linelineIntersect(const FennicPoint3& p1, const FennicPoint3& p2, const FennicPoint3& p3,
                                     const FennicPoint3& p4, FennicPoint3& pa, FennicPoint3& pb, double* mua,
                                     double* mub, double tol, double tolLen);

// For each edge (i, i+1), i = 0 … n-2, of the polygon: appends the crossing with the segment
// a-b found by linelineIntersect (the point on the edge), or else the edge's start vertex when
// it lies on the segment within tol. `out` is not cleared; true when it is not empty.
FENNIC_EXPORT bool linepolyIntersect(FennicPoint a, FennicPoint b, double* mua, double* mub, double tol,
                                     double tolLen, const FennicPolyline& poly, FennicPolyline& out);

// Removes every point closer than tol to the point before it; first and last are not compared.
FENNIC_EXPORT void mergeCoincidentVertices(FennicPolyline& poly, double tol);

// Even-odd crossing test over every edge, the closing one included; false for an empty polygon.
FENNIC_EXPORT bool pointInPolygon(const FennicPoint& p, const FennicPolyline& poly);

// Absolute shoelace area with the closing edge; 0 for an empty polygon.
FENNIC_EXPORT double polyArea(const FennicPolyline& poly);

// Centroid from the consecutive pairs (i, i+1) only, over the unsigned area: exact for a closed,
// counter-clockwise polygon; a clockwise one gives both coordinates with the opposite sign, an
// open one misses the closing term. (0, 0) when the area is below 1e-5.
FENNIC_EXPORT void polyBaricenter(const FennicPolyline& poly, FennicPoint& out);

// Root of f between a and b by halving. Without a sign change: converged false and 1e15 in the
// result and in fOut. An end with f = 0 is returned at once with iterations 0. converged is
// false too when maxIter iterations ran with the half-interval still above tol.
FENNIC_EXPORT double bisection(FennicFunction f, void* user, double a, double b, double tol, double maxIter,
                               double& fOut, double& iterations, bool& converged);

// Direction angle of v in [0, 2π). The zero vector or a component that is not a number leaves
// `angle` unchanged and gives 47.
FENNIC_EXPORT FennicCode getAngleDirection(FennicPoint v, double& angle);

// Axis rotations by theta: global to local (x cos θ + y sin θ, −x sin θ + y cos θ) and back.
FENNIC_EXPORT FennicCode getGlobalToLocal(double theta, FennicPoint& v);
FENNIC_EXPORT FennicCode getLocalToGlobal(double theta, FennicPoint& v);

// a.y · b.x − a.x · b.y: the moment of force a at arm b.
FENNIC_EXPORT double getM(FennicPoint a, FennicPoint b);

// (x − x0)(y1 − y0)/(x1 − x0) + y0; note x last. Not guarded for x1 = x0.
FENNIC_EXPORT double interpola(double x0, double x1, double y0, double y1, double x);

// −1 below 0, +1 otherwise (0 included).
FENNIC_EXPORT int sign(const double& v);

// The abscissas x of a diagram, measured from its first sample, mapped onto the element A-B:
// appends 0 and then |B − A| / x.back() · x[i] for every later x[i]. `out` is not cleared. An
// empty x gives 46 with `out` unchanged.
FENNIC_EXPORT FennicCode getLocalAbscissaDiag(FennicPoint A, FennicPoint B, const std::vector<double>& x,
                                              std::vector<double>& out);

// x · f ± 0.5 (the sign of x), truncated toward zero, divided by f: halves away from zero.
FENNIC_EXPORT double dfround(double x, double f);

// True when r ≥ |p − centre| (the boundary counts as inside).
FENNIC_EXPORT bool pointInCircle(const FennicPoint& p, const FennicPoint& centre, double r);

// Projection of p on the line a-b when it falls within tol beyond the segment's ends: writes it
// to `out` and returns true; otherwise false with `out` unchanged (also for a segment of zero
// length). The distance of p from the line is not tested.
FENNIC_EXPORT bool closestPointOnLine3D(const FennicPoint3& a, const FennicPoint3& b, const FennicPoint3& p,
                                        FennicPoint3& out, double tol);

// Crossings of the segment a-b with the circle, in the order t1 = (−qb − √disc)/qa, then
// t2 = (√disc − qb)/qa, each kept when 0 ≤ t ≤ 1: parameter, point and unit normal
// (point − centre)/r. Returns how many were kept (a tangent point counts twice).
FENNIC_EXPORT int lineCircleIntersection(const FennicPoint& a, const FennicPoint& b,
                                         const FennicPoint& centre, double r, double t[2],
                                         FennicPoint points[2], FennicPoint normals[2]);

// True when the centroid of polyBaricenter lies in the circle (so a polygon of area below 1e-5
// counts with the centroid (0, 0)).
FENNIC_EXPORT bool polyCenterInCircle(const FennicPolyline& poly, const FennicPoint& centre, double r);

// A point 0.0001 from the second vertex along the bisector of the corner there, built from the
// right-hand normals of the first two edges: just inside a counter-clockwise polygon whose
// corner there is convex. The same point on every run; `out` unchanged for two points or fewer.
FENNIC_EXPORT void randomPointInsidepoly(const FennicPolyline& poly, FennicPoint& out);

// Newton's iteration from x0 until a step is below tol or maxit steps have run. A step larger
// than 1e100 stops at once with ok false and lastF the value it came from. ok is false too when
// the steps ran out with the last step above tol. lastF receives f at the returned x.
FENNIC_EXPORT double newton(FennicFunction f, FennicFunction df, void* params, double x0, double tol,
                            double maxit, double& lastF, double& iterations, bool& ok);

} // namespace fennic
