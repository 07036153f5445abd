/*
 * Turns polygons into the arrays Quillon clips and its rings back into point lists, and solves the
 * remaining plane geometry and root finding with direct formulas. Crossing searches build on each
 * other: polyCircleIntersects runs lineCircleIntersection on each edge, while linepolyIntersect
 * lifts points to z = 0, tries linelineIntersect and falls back on closestPointOnLine3D for
 * vertices. polyCenterInCircle rests on polyBaricenter, which rests on polyArea. Results travel
 * through reference arguments, and the list outputs are appended to, so a caller wanting only new
 * points passes an empty list.
 */
#include "engine/cantilever/common/Geometry.h"

#include "platform/quillon/Quillon.h"

#include <cmath>
#include <limits>

namespace fennic {

namespace {

FennicPoint3 geometryLift(const FennicPoint& p) {
    return FennicPoint3{p[0], p[1], 0.0};
}

void geometryFill(osg::Vec2dArray& array, const FennicPolyline& poly) {
    array.clear();
    array.reserve(poly.size());
    for (const FennicPoint& p : poly) {
        array.push_back(osg::Vec2d(p[0], p[1]));
    }
}

// Runs the operation with the given subjects and appends the result rings to `out`.
void geometryExecute(const FennicPolyline& clip, const FennicPolygonList& subjects, FennicPolygonList& out,
                     std::uint64_t size, int op) {
    Quillon q(size);
    osg::ref_ptr<osg::Vec2dArray> clipArray = new osg::Vec2dArray;
    geometryFill(*clipArray, clip);
    q.addClip(clipArray.get());
    // Quillon copies each subject, so one array serves for all of them.
    osg::ref_ptr<osg::Vec2dArray> subjectArray = new osg::Vec2dArray;
    // Every subject is read before anything is appended to the output, so PolyIntersect can take
    // the same list as input and output.
    for (const FennicPolyline& subject : subjects) {
        geometryFill(*subjectArray, subject);
        q.addSubject(subjectArray.get());
    }
    Quillon::Polygons results;
    // Rings are collected in a local list first, which is why a failed run leaves the caller's
    // list untouched.
    if (!q.execute(op, results, 0, 0)) {
        return;
    }
    for (const osg::ref_ptr<osg::Vec2dArray>& ring : results) {
        FennicPolyline poly;
        // A null ring still yields an empty polygon, so the number of polygons appended equals the
        // number of rings.
        if (ring) {
            poly.reserve(ring->size());
            for (const osg::Vec2d& v : *ring) {
                poly.push_back(FennicPoint{v.x(), v.y()});
            }
        }
        out.push_back(std::move(poly));
    }
}

} // namespace

FennicCode PolyBoolean(const FennicPolyline& a, const FennicPolyline& b, FennicPolygonList& out,
                       std::uint64_t size, int op) {
    geometryExecute(a, FennicPolygonList{b}, out, size, op);
    return FENNIC_DONE;
}

FennicCode PolyIntersect(const FennicPolyline& a, const FennicPolygonList& bs, FennicPolygonList& out,
                         std::uint64_t size, int op) {
    geometryExecute(a, bs, out, size, op);
    return FENNIC_DONE;
}

bool polyCircleIntersects(const FennicPolyline& poly, const FennicPoint& centre, double r,
                          FennicPolyline& out) {
    // A vertex lying on the circle can be reported twice, at t = 1 of one edge and t = 0 of the
    // next; duplicates are not removed here.
    for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
        double t[2];
        FennicPoint points[2];
        FennicPoint normals[2];
        const int n = lineCircleIntersection(poly[i], poly[i + 1], centre, r, t, points, normals);
        for (int k = 0; k < n; ++k) {
            out.push_back(points[k]);
        }
    }
    return !out.empty();
}

// Minimises the distance between the two infinite lines, then keeps the answer only if both
// parameters fall inside the segments. The gap between pa and pb is not tested, so skew lines in
// space also give true; in the plane z = 0 the two points coincide. Example: (0,0)-(2,0) against
// (1,-1)-(1,1) gives denom 16, a = 8/16 = 0.5, b = 2/4 = 0.5 and the point (1,0).
bool linelineIntersect(const FennicPoint3& p1, const FennicPoint3& p2, const FennicPoint3& p3,
                       const FennicPoint3& p4, FennicPoint3& pa, FennicPoint3& pb, double* mua, double* mub,
                       double tol, double tolLen) {
    const FennicPoint3 d43 = p4 - p3;
    if (std::abs(d43[0]) < tolLen && std::abs(d43[1]) < tolLen && std::abs(d43[2]) < tolLen) {
        return false;
    }
    const FennicPoint3 d21 = p2 - p1;
    if (std::abs(d21[0]) < tolLen && std::abs(d21[1]) < tolLen && std::abs(d21[2]) < tolLen) {
        return false;
    }
    const FennicPoint3 d13 = p1 - p3;
    const double d1343 = arma::dot(d13, d43);
    const double d4321 = arma::dot(d43, d21);
    const double d1321 = arma::dot(d13, d21);
    const double d4343 = arma::dot(d43, d43);
    const double d2121 = arma::dot(d21, d21);
    // Equals the product of both squared lengths and the squared sine of the angle between them,
    // so the parallel test below depends on segment length as well as on angle.
    const double denom = d2121 * d4343 - d4321 * d4321;
    if (std::abs(denom) < tol) {
        return false;
    }
    const double a = (d1343 * d4321 - d1321 * d4343) / denom;
    if (mua) {
        *mua = a;
    }
    // tol is a fraction of the segment here, not a length. Crossings at the ends are refused,
    // which is what leaves vertex hits to the fallback in linepolyIntersect.
    if (a < tol || a > 1.0 - tol) {
        return false;
    }
    const double b = (d1343 + a * d4321) / d4343;
    if (mub) {
        *mub = b;
    }
    if (b < tol || b > 1.0 - tol) {
        return false;
    }
    pa = p1 + a * d21;
    pb = p3 + b * d43;
    return true;
}

bool linepolyIntersect(FennicPoint a, FennicPoint b, double* mua, double* mub, double tol, double tolLen,
                       const FennicPolyline& poly, FennicPolyline& out) {
    const FennicPoint3 a3 = geometryLift(a);
    const FennicPoint3 b3 = geometryLift(b);
    for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
        const FennicPoint3 e0 = geometryLift(poly[i]);
        const FennicPoint3 e1 = geometryLift(poly[i + 1]);
        FennicPoint3 pa;
        FennicPoint3 pb;
        if (linelineIntersect(a3, b3, e0, e1, pa, pb, mua, mub, tol, tolLen)) {
            out.push_back(FennicPoint{pb[0], pb[1]});
            continue;
        }
        FennicPoint3 q;
        // Catches a segment passing through a vertex, which linelineIntersect refuses. Only the
        // start vertex is tested, so that a vertex shared by two edges is added once; the end
        // vertex is the next edge's start. closestPointOnLine3D checks only the position along the
        // segment, hence the separate distance test.
        if (closestPointOnLine3D(a3, b3, e0, q, tol) && arma::norm(e0 - q) <= tol) {
            out.push_back(FennicPoint{q[0], q[1]});
        }
    }
    return !out.empty();
}

void mergeCoincidentVertices(FennicPolyline& poly, double tol) {
    if (poly.size() < 2) {
        return;
    }
    std::size_t i = 0;
    while (i + 1 < poly.size()) {
        // After a removal i stays put, so the next point is measured from the point kept, not from
        // the one removed. With tol 0.1 and abscissas 0, 0.06, 0.12, the second goes and the third
        // stays, being 0.12 from the first.
        if (arma::norm(poly[i + 1] - poly[i]) < tol) {
            poly.erase(poly.begin() + static_cast<std::ptrdiff_t>(i + 1));
        } else {
            ++i;
        }
    }
}

bool pointInPolygon(const FennicPoint& p, const FennicPolyline& poly) {
    bool inside = false;
    const std::size_t n = poly.size();
    // j trails i by one and starts at the last vertex, which brings in the closing edge. For an
    // empty polygon n - 1 wraps around, but the loop body never runs and j is not used.
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const FennicPoint& pi = poly[i];
        const FennicPoint& pj = poly[j];
        // Counts edges crossed by a ray going right from p. The strict comparison on both ends
        // counts a vertex level with p for one side only, and skips horizontal edges, so the
        // division never meets a zero height.
        if ((pi[1] > p[1]) != (pj[1] > p[1]) &&
            (pj[0] - pi[0]) * (p[1] - pi[1]) / (pj[1] - pi[1]) + pi[0] > p[0]) {
            inside = !inside;
        }
    }
    return inside;
}

double polyArea(const FennicPolyline& poly) {
    const std::size_t n = poly.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const FennicPoint& p = poly[i];
        const FennicPoint& q = poly[(i + 1) % n];
        sum += p[0] * q[1] - q[0] * p[1];
    }
    return std::abs(0.5 * sum);
}

void polyBaricenter(const FennicPolyline& poly, FennicPoint& out) {
    const double area = polyArea(poly);
    out = FennicPoint{0.0, 0.0};
    if (area < 1e-5) {
        return;
    }
    // Each edge adds its signed triangle with the origin, weighted by the triangle's centroid. For
    // the closed square of side 2 from the origin the area is 4, the x terms sum to 4·4 + 4·2 =
    // 24, and 24 / (6·4) gives 1.
    for (std::size_t i = 0; i + 1 < poly.size(); ++i) {
        const FennicPoint& p = poly[i];
        const FennicPoint& q = poly[i + 1];
        const double t = p[0] * q[1] - q[0] * p[1];
        out[0] += t * (p[0] + q[0]) / (6.0 * area);
        out[1] += t * (p[1] + q[1]) / (6.0 * area);
    }
}

// Keeps a sign change between a and b, with m midway and h half the bracket, so the root lies
// within h of m. Needs a < b: reversed ends make h negative and the loop does not start. Example:
// f = x - 1 on 0 to 8 with a small tol moves m from 4 to 2 to 1, where the third pass finds fm = 0
// and stops.
double bisection(FennicFunction f, void* user, double a, double b, double tol, double maxIter, double& fOut,
                 double& iterations, bool& converged) {
    converged = true;
    double m = (a + b) * 0.5;
    double fa = f(a, user);
    double fm = f(m, user);
    double fb = f(b, user);
    if (fa * fb > 0.0) {
        converged = false;
        fOut = 1e15;
        return 1e15;
    }
    if (fa == 0.0) {
        fOut = 0.0;
        iterations = 0.0;
        return a;
    }
    if (fb == 0.0) {
        fOut = 0.0;
        iterations = 0.0;
        return b;
    }
    iterations = 0.0;
    double h = (b - a) * 0.5;
    while (h >= tol && iterations < maxIter) {
        iterations += 1.0;
        if (fm * fa < 0.0) {
            b = m;
            h = (m - a) * 0.5;
            m = a + h;
        } else if (fm * fb < 0.0) {
            a = m;
            h = (b - m) * 0.5;
            m = m + h;
        } else {
            // A sample is exactly a root (or f gave no number): stop there.
            if (fa == 0.0) {
                m = a;
            } else if (fm == 0.0) {
                // m stays
            } else if (fb == 0.0) {
                m = b;
            }
            h = 0.0;
            break;
        }
        fa = f(a, user);
        fm = f(m, user);
        fb = f(b, user);
    }
    if (iterations == maxIter && h > tol) {
        converged = false;
    }
    fOut = f(m, user);
    return m;
}

// The axes are handled first, so the arctangent never divides by zero. It covers only -π/2 to π/2,
// so π is added on the left and 2π at lower right: (-1, 1) gives -π/4 + π = 3π/4, and (1, -1)
// gives 7π/4.
FennicCode getAngleDirection(FennicPoint v, double& angle) {
    const double x = v[0];
    const double y = v[1];
    const double pi = std::acos(-1.0);
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return FENNIC_ERR_DIRECTION_ANGLE;
    }
    if (x > 0.0 && y == 0.0) {
        angle = 0.0;
    } else if (x == 0.0 && y > 0.0) {
        angle = pi / 2.0;
    } else if (x < 0.0 && y == 0.0) {
        angle = pi;
    } else if (x == 0.0 && y < 0.0) {
        angle = 3.0 * pi / 2.0;
    } else if (x > 0.0 && y > 0.0) {
        angle = std::atan(y / x);
    } else if (x < 0.0 && y != 0.0) {
        angle = std::atan(y / x) + pi;
    } else if (x > 0.0 && y < 0.0) {
        angle = std::atan(y / x) + 2.0 * pi;
    } else {
        return FENNIC_ERR_DIRECTION_ANGLE;
    }
    return FENNIC_DONE;
}

FennicCode getGlobalToLocal(double theta, FennicPoint& v) {
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    // The new point is built in full before the assignment, so both components use the old v. With
    // theta from getAngleDirection, a vector along that direction lands on the positive local x
    // axis.
    v = FennicPoint{v[0] * c + v[1] * s, -v[0] * s + v[1] * c};
    return FENNIC_DONE;
}

FennicCode getLocalToGlobal(double theta, FennicPoint& v) {
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    v = FennicPoint{v[0] * c - v[1] * s, v[0] * s + v[1] * c};
    return FENNIC_DONE;
}

// Positive is counter-clockwise with x to the right and y up: a force (0, -10) at arm (2, 0) gives
// -20.
double getM(FennicPoint a, FennicPoint b) {
    return a[1] * b[0] - a[0] * b[1];
}

double interpola(double x0, double x1, double y0, double y1, double x) {
    return (x - x0) * (y1 - y0) / (x1 - x0) + y0;
}

int sign(const double& v) {
    return v < 0.0 ? -1 : 1;
}

// The first sample maps to 0 whatever its value, so x must start at 0 for the spacing to hold. For
// an element of length 5, abscissas 0, 2, 10 become 0, 1, 5. A single sample gives just 0 and
// never uses the scale.
FennicCode getLocalAbscissaDiag(FennicPoint A, FennicPoint B, const std::vector<double>& x,
                                std::vector<double>& out) {
    if (x.empty()) {
        return FENNIC_ERR_DIAGRAM_ABSCISSAS;
    }
    const double scale = arma::norm(B - A) / x.back();
    // A diagram of several samples whose last abscissa is 0 (or not a number) cannot be mapped.
    if (x.size() > 1 && !std::isfinite(scale)) {
        return FENNIC_ERR_DIAGRAM_ABSCISSAS;
    }
    out.push_back(0.0);
    for (std::size_t i = 1; i < x.size(); ++i) {
        out.push_back(scale * x[i]);
    }
    return FENNIC_DONE;
}

// f is the inverse of the rounding step: with 100, 2.346 becomes 235.1, is cut to 235 and returns
// 2.35.
double dfround(double x, double f) {
    const double shifted = x * f + (x >= 0.0 ? 0.5 : -0.5);
    // std::trunc matches the 32-bit truncation inside its range and stays a rounding outside it.
    return std::trunc(shifted) / f;
}

bool pointInCircle(const FennicPoint& p, const FennicPoint& centre, double r) {
    return r >= arma::norm(p - centre);
}

bool closestPointOnLine3D(const FennicPoint3& a, const FennicPoint3& b, const FennicPoint3& p,
                          FennicPoint3& out, double tol) {
    const double length = arma::norm(b - a);
    // Written as a negation so that a length that is not a number is refused too.
    if (!(length > 0.0)) {
        return false;
    }
    const FennicPoint3 u = (b - a) / length;
    // u has unit length, so t and tol are distances here; the projection may lie up to tol outside
    // the segment.
    const double t = arma::dot(p - a, u);
    if (t >= -tol && t <= length + tol) {
        out = a + t * u;
        return true;
    }
    return false;
}

int lineCircleIntersection(const FennicPoint& a, const FennicPoint& b, const FennicPoint& centre, double r,
                           double t[2], FennicPoint points[2], FennicPoint normals[2]) {
    const FennicPoint d = b - a;
    const FennicPoint f = a - centre;
    const double qa = arma::dot(d, d);
    // Half the usual linear coefficient, which is why the factors 2 and 4 are absent from the
    // roots. For (-2,0)-(2,0) and a unit circle at the origin, qa = 16, qb = -8, qc = 3 and disc =
    // 16, giving t = 0.25 and 0.75.
    const double qb = arma::dot(f, d);
    const double qc = arma::dot(f, f) - r * r;
    const double disc = qb * qb - qa * qc;
    if (disc < 0.0) {
        return 0;
    }
    const double root = std::sqrt(disc);
    int n = 0;
    for (const double ti : {(-qb - root) / qa, (root - qb) / qa}) {
        // A zero-length segment makes ti 0/0 at this point; comparisons with a NaN fail, so
        // nothing is kept.
        if (ti >= 0.0 && ti <= 1.0) {
            t[n] = ti;
            points[n] = a + ti * d;
            normals[n] = (points[n] - centre) / r;
            ++n;
        }
    }
    return n;
}

bool polyCenterInCircle(const FennicPolyline& poly, const FennicPoint& centre, double r) {
    FennicPoint c;
    polyBaricenter(poly, c);
    return arma::norm(c - centre) <= r;
}

namespace {

// v normalised, or v itself when it is shorter than 0.0001.
FennicPoint3 geometryNormalisedOrKept(const FennicPoint3& v) {
    const double length = arma::norm(v);
    // Dividing by a near-zero length is avoided for coincident vertices and for opposite normals
    // that cancel out. The explicit type gives both branches of the conditional the same type.
    return length < 0.0001 ? v : FennicPoint3(v / length);
}

} // namespace

void randomPointInsidepoly(const FennicPolyline& poly, FennicPoint& out) {
    if (poly.size() <= 2) {
        return;
    }
    const FennicPoint3 z{0.0, 0.0, 1.0};
    const FennicPoint3 na =
        geometryNormalisedOrKept(arma::cross(geometryLift(poly[1]) - geometryLift(poly[0]), z));
    const FennicPoint3 nb =
        geometryNormalisedOrKept(arma::cross(geometryLift(poly[2]) - geometryLift(poly[1]), z));
    const FennicPoint3 s = geometryNormalisedOrKept(na + nb);
    // The cross product with z points to the right of travel, outward on a counter-clockwise
    // polygon, so subtracting moves inward. For (0,0), (1,0), (1,1) the sum of normals is (1, -1)
    // and the result about (0.99993, 0.00007).
    out = poly[1] - 0.0001 * FennicPoint{s[0], s[1]};
}

double newton(FennicFunction f, FennicFunction df, void* params, double x0, double tol, double maxit,
              double& lastF, double& iterations, bool& ok) {
    ok = true;
    iterations = 0.0;
    double x = x0;
    double fx = f(x, params);
    double dfx = df(x, params);
    // No step taken yet: an iteration that cannot start has not converged.
    double step = std::numeric_limits<double>::infinity();
    while (iterations < maxit) {
        // A zero derivative gives an infinite step, caught by the size limit below, or NaN when f
        // is zero as well, caught by the NaN test.
        step = fx / dfx;
        iterations += 1.0;
        x = x - step;
        if (std::abs(step) > 1e100) {
            ok = false;
            lastF = fx;
            return x;
        }
        fx = f(x, params);
        dfx = df(x, params);
        // Must come before the tolerance test: comparisons with NaN are false, so the loop would
        // run on to maxit and the final check would leave ok true.
        if (std::isnan(step) || std::isnan(fx)) {
            // No number to go on with: the iteration has failed.
            ok = false;
            lastF = fx;
            return x;
        }
        // Convergence is judged by the movement in x, not by the size of f; lastF lets the caller
        // judge the remainder.
        if (std::abs(step) < tol) {
            break;
        }
    }
    if (iterations == maxit && std::abs(step) > tol) {
        ok = false;
    }
    lastF = fx;
    return x;
}

} // namespace fennic
