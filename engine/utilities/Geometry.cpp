/*
 * Implements polygon booleans, segment, circle and polygon intersections, and basic polygon
 * measures. The booleans convert point vectors to osg arrays, run Quillon and convert the rings
 * back. Segment against polygon works edge by edge: points are lifted to z = 0, the spatial
 * segment routine finds interior crossings, and projections find the touchings it leaves out; the
 * sorted variant collects these over several polygons. The functions share no state, but
 * tolerances pass down unchanged and serve as lengths in some tests and as dimensionless bounds in
 * others.
 */
#include "engine/utilities/Geometry.h"

#include "platform/quillon/Quillon.h"

#include <algorithm>
#include <cmath>

namespace pellik {

namespace {

// With reuse given, the same array is cleared and refilled, so whatever it held before is lost.
osg::ref_ptr<osg::Vec2dArray> toArray(const Polygon2d& polygon, osg::Vec2dArray* reuse = nullptr) {
    osg::ref_ptr<osg::Vec2dArray> array = reuse ? reuse : new osg::Vec2dArray;
    array->clear();
    array->reserve(polygon.size());
    for (const Point2d& p : polygon) {
        array->push_back(osg::Vec2d(p[0], p[1]));
    }
    return array;
}

// A null ring still adds an empty polygon, so out grows by exactly the number of results.
void appendResults(const Quillon::Polygons& results, PolygonList& out) {
    for (const auto& r : results) {
        Polygon2d polygon;
        if (r.valid()) {
            polygon.reserve(r->size());
            for (const osg::Vec2d& v : *r) {
                polygon.push_back(Point2d{v.x(), v.y()});
            }
        }
        out.push_back(std::move(polygon));
    }
}

// The two zeros select the even-odd fill rule for both operands. On failure out is left as it was.
void runBoolean(Quillon& quillon, PolygonList& out, int operation) {
    Quillon::Polygons results;
    if (quillon.execute(operation, results, 0, 0)) {
        appendResults(results, out);
    }
}

Point3d lift(const Point2d& p) {
    return Point3d{p[0], p[1], 0.0};
}

Point2d flat(const Point3d& p) {
    return Point2d{p[0], p[1]};
}

// Normalises v unless it is shorter than 0.0001.
Point3d normalisedOrKept(const Point3d& v) {
    // The length test avoids dividing by a length near zero, for example when two opposite normals
    // cancel.
    const double len = arma::norm(v);
    return len < 0.0001 ? v : Point3d(v / len);
}

// Shoelace sum over all n pairs, closing pair included (twice the signed area).
double shoelace(const Polygon2d& polygon) {
    // Positive for a counter-clockwise ring. A stored closing vertex does no harm, because the
    // pair (last, first) then adds 0. With no points the loop never reaches the modulo by n.
    const std::size_t n = polygon.size();
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Point2d& p = polygon[i];
        const Point2d& q = polygon[(i + 1) % n];
        sum += p[0] * q[1] - p[1] * q[0];
    }
    return sum;
}

} // namespace

// The order of a and b matters for an operation that is not symmetric, since a is always the clip.
void PolyBoolean(const Polygon2d& a, const Polygon2d& b, PolygonList& out, std::uint64_t size,
                 int operation) {
    Quillon quillon(size);
    quillon.addClip(toArray(a));
    quillon.addSubject(toArray(b));
    runBoolean(quillon, out, operation);
}

void PolyIntersect(const Polygon2d& a, const PolygonList& bs, PolygonList& out, std::uint64_t size,
                   int operation) {
    Quillon quillon(size);
    quillon.addClip(toArray(a));
    // One array refilled for every subject: Quillon copies it on each addSubject.
    osg::ref_ptr<osg::Vec2dArray> subject = new osg::Vec2dArray;
    for (const Polygon2d& b : bs) {
        toArray(b, subject.get());
        quillon.addSubject(subject);
    }
    runBoolean(quillon, out, operation);
}

// Here tol bounds both a length and the deviation of |cos| from 1. The cosine is flat near 0, so
// tol = 1e-6 accepts angles up to about 0.0014 rad.
bool Aligned(const Point2d& a1, const Point2d& a2, const Point2d& b1, const Point2d& b2, double tol) {
    const Point2d u = a2 - a1;
    const Point2d v = b2 - b1;
    const double lu = arma::norm(u);
    const double lv = arma::norm(v);
    if (lu < tol || lv < tol) {
        return true;
    }
    return std::fabs(std::fabs(arma::dot(u, v)) / (lv * lu) - 1.0) < tol;
}

bool closestPointOnLine3D(const Point3d& a, const Point3d& b, const Point3d& p, Point3d& out, double tol) {
    const double len = arma::norm(b - a);
    // A segment of zero length has no direction: no projection.
    if (!(len > 0)) {
        return false;
    }
    // With d of unit length, t is a distance from a, so tol is a length too. The point is not
    // clamped and may lie up to tol beyond an end.
    const Point3d d = (b - a) / len;
    const double t = arma::dot(d, p - a);
    // Written as a negated range test so that a parameter that is not a number fails too.
    if (!(t >= -tol && t <= len + tol)) {
        return false;
    }
    out = a + t * d;
    return true;
}

int lineCircleIntersection(const Point2d& p1, const Point2d& p2, const Point2d& o, double r, double t[2],
                           Point2d pts[2], Point2d normals[2]) {
    // Solves qa·t² + 2·qb·t + qc = 0, with the factor 2 cancelled out of the root formula. From
    // (-2,0) to (2,0) with a unit circle at the origin, qa = 16, qb = -8, qc = 3, so t = 0.25 and
    // 0.75.
    const Point2d d = p2 - p1;
    const Point2d f = p1 - o;
    const double qa = arma::dot(d, d);
    const double qb = arma::dot(f, d);
    const double qc = arma::dot(f, f) - r * r;
    const double disc = qb * qb - qa * qc;
    if (disc < 0) {
        return 0;
    }
    const double s = std::sqrt(disc);
    t[1] = -1;
    // A segment of zero length gives 0/0 here and below; the result fails both range tests and the
    // function returns 0.
    const double t1 = (-qb - s) / qa;
    t[0] = t1;
    int k = 0;
    if (t1 >= 0 && t1 <= 1) {
        pts[0] = p1 + t1 * d;
        normals[0] = (pts[0] - o) / r;
        k = 1;
    }
    const double t2 = (s - qb) / qa;
    // Index k keeps t in line with pts: if the first root was off the segment, the second takes
    // its slot. Only the first k entries of t describe hits.
    t[k] = t2;
    if (t2 >= 0 && t2 <= 1) {
        pts[k] = p1 + t2 * d;
        normals[k] = (pts[k] - o) / r;
        ++k;
    }
    return k;
}

// Finds the two parameters at which the connecting vector is perpendicular to both segments. For
// (0,0)-(2,0) and (1,-1)-(1,3), denom = 64, ma = 32/64 = 0.5 and mb = 4/16 = 0.25, which meet at
// (1,0). The length of pa-pb is not tested, so skew segments in space can return true as well.
bool linelineIntersect(const Point3d& p1, const Point3d& p2, const Point3d& p3, const Point3d& p4,
                       Point3d& pa, Point3d& pb, double* mua, double* mub, double tol, double eps) {
    const Point3d p43 = p4 - p3;
    if (std::fabs(p43[0]) < eps && std::fabs(p43[1]) < eps && std::fabs(p43[2]) < eps) {
        return false;
    }
    const Point3d p21 = p2 - p1;
    if (std::fabs(p21[0]) < eps && std::fabs(p21[1]) < eps && std::fabs(p21[2]) < eps) {
        return false;
    }
    const Point3d p13 = p1 - p3;
    const double d1343 = arma::dot(p13, p43);
    const double d4321 = arma::dot(p43, p21);
    const double d1321 = arma::dot(p13, p21);
    const double d4343 = arma::dot(p43, p43);
    const double d2121 = arma::dot(p21, p21);
    // Equals the squared lengths times the squared sine of the angle, so it vanishes for parallel
    // segments. As it grows with the lengths, the cut at tol does not stand for a fixed angle.
    const double denom = d2121 * d4343 - d4321 * d4321;
    if (std::fabs(denom) < tol) {
        return false;
    }
    const double ma = (d1343 * d4321 - d1321 * d4343) / denom;
    // Written before the range test, so mua can hold a value although the function returns false;
    // mub is written only once ma has passed.
    if (mua) {
        *mua = ma;
    }
    // Negated range tests, so that a parameter that is not a number is refused as well (it
    // would otherwise give a crossing point that is not a number).
    if (!(ma >= tol && ma <= 1 - tol)) {
        return false;
    }
    const double mb = (d1343 + d4321 * ma) / d4343;
    if (mub) {
        *mub = mb;
    }
    if (!(mb >= tol && mb <= 1 - tol)) {
        return false;
    }
    pa = p1 + ma * p21;
    pb = p3 + mb * p43;
    return true;
}

// Adds at most one point per edge. The parameters mua and mub are overwritten from edge to edge,
// so they do not describe the whole list afterwards.
bool linepolyIntersect(Point2d a, Point2d b, double* mua, double* mub, double tol, double eps,
                       const Polygon2d& polygon, std::vector<Point2d>& out, bool skipParallel) {
    const Point3d A = lift(a);
    const Point3d B = lift(b);
    for (std::size_t i = 1; i < polygon.size(); ++i) {
        const Point2d& u = polygon[i - 1];
        const Point2d& v = polygon[i];
        if (skipParallel && Aligned(a, b, u, v, tol)) {
            continue;
        }
        const Point3d U = lift(u);
        const Point3d V = lift(v);
        Point3d pa, pb;
        if (linelineIntersect(A, B, U, V, pa, pb, mua, mub, tol, eps)) {
            out.push_back(flat(pb));
            continue;
        }
        // Touchings: the edge's start on the segment, or an end of the segment on the edge.
        bool touched = false;
        // The crossing test leaves out a margin at the ends of both segments, so these contacts
        // need their own check. Only the edge's start U is projected, since V is the start of the
        // next edge. If several tests hit, the last one wins.
        Point3d candidate;
        Point3d q;
        if (closestPointOnLine3D(A, B, U, q, tol) && arma::norm(U - q) < tol) {
            candidate = q;
            touched = true;
        }
        if (closestPointOnLine3D(U, V, A, q, tol) && arma::norm(A - q) < tol) {
            candidate = q;
            touched = true;
        }
        if (closestPointOnLine3D(U, V, B, q, tol) && arma::norm(B - q) < tol) {
            candidate = q;
            touched = true;
        }
        if (touched) {
            out.push_back(flat(candidate));
        }
    }
    // Entries that out held before the call count too, so pass an empty vector to learn about this
    // polygon alone.
    return !out.empty();
}

bool linepolyIntersectSorted(Point2d a, Point2d b, double tol, double eps, const PolygonList& polygons,
                             std::vector<Point2d>& out) {
    out.clear();
    double mua = 0;
    double mub = 0;
    std::vector<Point2d> tmp;
    for (const Polygon2d& polygon : polygons) {
        tmp.clear();
        linepolyIntersect(a, b, &mua, &mub, tol, eps, polygon, tmp, true);
        out.insert(out.end(), tmp.begin(), tmp.end());
    }
    const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
    // A segment of almost no length has no usable direction, so the points are then sorted along
    // x.
    Point2d d{1.0, 0.0};
    if (!(len < 2.220446049250313e-14)) {
        d = (b - a) / len;
    }
    std::sort(out.begin(), out.end(),
              [&](const Point2d& p, const Point2d& q) { return arma::dot(p - a, d) < arma::dot(q - a, d); });
    // Sorting has brought equal points together, such as a crossing reported by two polygons that
    // share an edge. The index stays put after an erase, so the next point is compared with the
    // one kept.
    std::size_t i = 1;
    while (i < out.size()) {
        if (arma::norm(out[i - 1] - out[i]) < eps) {
            out.erase(out.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return !out.empty();
}

// With tol = 1 and vertices at x = 0, 0.6 and 1.2, the second goes and the third stays, as it is
// measured from 0. Last and first are not compared, so a stored closing vertex of a larger ring
// survives.
void mergeCoincidentVertices(Polygon2d& polygon, double tol) {
    std::size_t i = 0;
    while (i + 1 < polygon.size()) {
        if (arma::norm(polygon[i + 1] - polygon[i]) < tol) {
            polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
}

bool pointInCircle(const Point2d& p, const Point2d& c, double r) {
    return r >= arma::norm(p - c);
}

bool pointInPolygon(const Point2d& p, const Polygon2d& polygon) {
    const std::size_t n = polygon.size();
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = polygon[i][0], yi = polygon[i][1];
        const double xj = polygon[j][0], yj = polygon[j][1];
        // Counts the edges crossed by a ray towards +x; an odd count means inside. Comparing with
        // > at both ends counts a vertex at the ray's height once for an edge passing through it,
        // and skips horizontal edges, so yj - yi is never 0 in the division.
        if ((yi > p[1]) != (yj > p[1]) && p[0] < (xj - xi) * (p[1] - yi) / (yj - yi) + xi) {
            inside = !inside;
        }
    }
    return inside;
}

double polyArea(const Polygon2d& polygon) {
    if (polygon.size() < 3) {
        return 0;
    }
    return std::fabs(0.5 * shoelace(polygon));
}

void polyBBox(const Polygon2d& polygon, Point2d& min, Point2d& max) {
    if (polygon.empty()) {
        min = Point2d{0.0, 0.0};
        max = Point2d{0.0, 0.0};
        return;
    }
    min = polygon[0];
    max = polygon[0];
    for (std::size_t i = 1; i < polygon.size(); ++i) {
        for (int k = 0; k < 2; ++k) {
            min[k] = std::min(min[k], polygon[i][k]);
            max[k] = std::max(max[k], polygon[i][k]);
        }
    }
}

void polyBaricenter(const Polygon2d& polygon, Point2d& out) {
    const double area = polyArea(polygon);
    out = Point2d{0.0, 0.0};
    // Dividing by a tiny area would be unstable, so the mean of the stored vertices is used. A
    // repeated closing vertex weighs twice in it.
    if (area < 1e-5) {
        if (!polygon.empty()) {
            for (const Point2d& p : polygon) {
                out += p;
            }
            out /= static_cast<double>(polygon.size());
        }
        return;
    }
    double sx = 0;
    double sy = 0;
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
        const Point2d& p = polygon[i];
        const Point2d& q = polygon[i + 1];
        const double cross = p[0] * q[1] - q[0] * p[1];
        sx += cross * (p[0] + q[0]);
        sy += cross * (p[1] + q[1]);
    }
    // The cross products carry the ring's orientation, so the area needs the same sign for it to
    // cancel. A closed unit square sums to sx = sy = 3, and 3 / (6 · 1) = 0.5.
    const double signedArea = shoelace(polygon) < 0 ? -area : area;
    out = Point2d{sx, sy} / (6 * signedArea);
}

bool polyCenterInCircle(const Polygon2d& polygon, const Point2d& c, double r) {
    Point2d centre;
    polyBaricenter(polygon, centre);
    return r >= arma::norm(centre - c);
}

// Only the outline is tested: a polygon lying wholly inside the circle, or surrounding it, adds no
// points. A vertex exactly on the circle can be reported by both its edges.
bool polyCircleIntersects(const Polygon2d& polygon, const Point2d& c, double r, std::vector<Point2d>& out) {
    if (polygon.empty()) {
        return false;
    }
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i) {
        double t[2];
        Point2d pts[2];
        Point2d normals[2];
        const int k = lineCircleIntersection(polygon[i], polygon[i + 1], c, r, t, pts, normals);
        for (int j = 0; j < k; ++j) {
            out.push_back(pts[j]);
        }
    }
    return !out.empty();
}

// The result is deterministic: polygon[1] moved 0.0001 against the sum of its two edge normals.
// These point outwards in a counter-clockwise ring, so the ring must have that orientation for the
// step to go inwards. In the unit square from (0,0), vertex (1,0) gives about (0.99993, 0.00007).
// With fewer than three points out is unchanged.
void randomPointInsidepoly(const Polygon2d& polygon, Point2d& out) {
    if (polygon.size() <= 2) {
        return;
    }
    const Point3d z{0.0, 0.0, 1.0};
    const Point3d e1 = lift(polygon[1]) - lift(polygon[0]);
    const Point3d e2 = lift(polygon[2]) - lift(polygon[1]);
    const Point3d na = normalisedOrKept(arma::cross(e1, z));
    const Point3d nb = normalisedOrKept(arma::cross(e2, z));
    const Point3d s = normalisedOrKept(na + nb);
    out = polygon[1] - 0.0001 * Point2d{s[0], s[1]};
}

} // namespace pellik
