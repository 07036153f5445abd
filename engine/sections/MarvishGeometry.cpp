/*
 * Provides the plane geometry and strain arithmetic of the section library: tolerant comparisons,
 * strain planes and strain lines, line and segment intersections, and changes of reference. A
 * strain plane gives the strain e0 + kx·y - ky·x. Its neutral axis is directed so that positive
 * signed distances lie on the tensioned side, which is what links the strain code to the line
 * code. Points and strain planes moved with the same origin and angle keep the same strain at each
 * point.
 */
#include "engine/sections/MarvishGeometry.h"

#include <algorithm>
#include <cfloat>

namespace marvish {

const double PI = 4.0 * std::atan(1.0);

// A zero vector stays zero. Components below geomTol are snapped to 0 after the division, so a
// direction almost parallel to an axis becomes exactly parallel, at the cost of a length that may
// differ slightly from 1.
Vec3d& Vec3d::normalize() {
    const double l = length();
    if (l != 0.0) {
        x /= l;
        y /= l;
        z /= l;
    }
    if (std::abs(x) < geomTol)
        x = 0.0;
    if (std::abs(y) < geomTol)
        y = 0.0;
    if (std::abs(z) < geomTol)
        z = 0.0;
    return *this;
}

bool equals(const Vec3d& a, const Vec3d& b) {
    // Points clearly apart are told at once: |a − b| is at least the largest difference of a
    // coordinate, and |a| + |b| at most the sum of all their magnitudes, so the relative
    // distance below is larger than this bound. The margin covers the roundings of both.
    const double apart = std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)});
    const double size = std::abs(a.x) + std::abs(a.y) + std::abs(a.z) + std::abs(b.x) + std::abs(b.y) + std::abs(b.z);
    if (2.0 * apart > geomTol * std::max(size, 1.0) * (1.0 + 1e-6))
        return false;
    // The tolerance is relative to the mean distance of the points from the origin. When both lie
    // practically at the origin that divisor would vanish, so 1 takes its place and the test
    // becomes absolute.
    double m = a.length() + b.length();
    if (m < geomTol)
        m = 1.0;
    return 2.0 * (a - b).length() / m < geomTol;
}

// Angle from the x axis, counter-clockwise, in radians; a negligible vector gives 0. The vector
// should have no z, because z enters the normalisation and would distort the arc cosine. For (0,
// -1, 0) the arc cosine is π/2 and the negative y turns it into 3π/2.
double planeAngle(const Vec3d& v) {
    if (v.length() < geomTol)
        return 0.0;
    const Vec3d n = v.normalized();
    const double c = std::acos(std::max(-1.0, std::min(1.0, n.x)));
    return n.y >= 0.0 ? c : 2.0 * PI - c;
}

// ---------------------------------------------------------------- Deform

void Deform::tolocal(double x0, double y0, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    // The new e0 is the strain at the new origin: with e0 0, kx 0.001 and origin (0, 10) it
    // becomes 0.01. All three results are computed before any is stored, since each needs the old
    // values.
    const double e = e0 + kx * y0 - ky * x0;
    const double kyL = c * ky - s * kx;
    const double kxL = c * kx + s * ky;
    e0 = e;
    kx = kxL;
    ky = kyL;
}

void Deform::toglobal(double x0, double y0, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double kxG = c * kx - s * ky;
    const double kyG = s * kx + c * ky;
    // Exact inverse of tolocal for the same arguments. The origin's offset is expressed through
    // the local curvatures, which are still unmodified here.
    const double e = e0 + kx * (s * x0 - c * y0) + ky * (c * x0 + s * y0);
    e0 = e;
    kx = kxG;
    ky = kyG;
}

Deform::AsseResult Deform::AsseNeutro(Retta& axis, double dim) const {
    // The strain change across a length dim decides whether the plane is uniform: below 1e-8 of
    // e0, or below 1e-8 outright when e0 is 0. dim must be positive, or a bent plane with e0 0
    // would count as uniform.
    const double c = dim * std::sqrt(kx * kx + ky * ky);
    const bool uniform = (e0 != 0.0 && std::abs(c / e0) < 1e-8) || (e0 == 0.0 && c < 1e-8);
    if (uniform) {
        // A uniform plane has no neutral axis; callers must look at the result before using this
        // line.
        axis.set(Vec3d(-dim, -dim, 0.0), axisX);
        return e0 >= 0.0 ? uniformNonNegative : uniformNegative;
    }
    // Dividing by the larger curvature keeps the point well defined. With e0 -0.001, kx 0.0001 and
    // ky 0 the axis passes through y = 10. Strain does not change along (kx, ky), and it is
    // positive to the left of that direction.
    const Vec3d p = std::abs(kx) > std::abs(ky) ? Vec3d(0.0, -e0 / kx, 0.0) : Vec3d(e0 / ky, 0.0, 0.0);
    axis.set(p, Vec3d(kx, ky, 0.0));
    return asseFound;
}

// Signed distance from the neutral axis at which the strain is eps, positive on the tensioned
// side. Without curvature it returns false and leaves dist untouched.
bool Deform::distNNeps(double eps, double& dist) const {
    const double k = std::sqrt(kx * kx + ky * ky);
    if (k < 2.220446049250313e-16)
        return false;
    dist = eps / k;
    return true;
}

// ---------------------------------------------------------------- EpsilonRetta

double EpsilonRetta::eps(double y) const {
    // Both ends at one y define no slope, so the strain of greater magnitude is returned for every
    // y. Otherwise the line also extrapolates beyond its ends.
    if (y2 == y1)
        return std::abs(e1) > std::abs(e2) ? e1 : e2;
    const double t = (y - y1) / (y2 - y1);
    return (1.0 - t) * e1 + t * e2;
}

double EpsilonRetta::getAngle() const {
    if (y2 == y1)
        return PI / 2.0;
    return std::atan((e2 - e1) / (y2 - y1));
}

void EpsilonRetta::getDeform(double& e0, double& k) const {
    if (y2 == y1) {
        k = 0.0;
        e0 = e1;
        return;
    }
    k = (e2 - e1) / (y2 - y1);
    e0 = e1 - k * y1;
}

double EpsilonRetta::getYn() const {
    // A constant strain has no zero, so it is put infinitely far away: below everything for a
    // non-negative strain, leaving the section on the tensioned side, and above everything for a
    // negative one.
    if (e2 == e1)
        return e1 >= 0.0 ? -DBL_MAX : DBL_MAX;
    // From -0.002 at y 0 to 0.003 at y 50, t is 0.4 and the zero falls at y 20.
    const double t = -e1 / (e2 - e1);
    return (1.0 - t) * y1 + t * y2;
}

// ---------------------------------------------------------------- Retta, Segment

void Retta::set(const Vec3d& p, const Vec3d& dir) {
    p0 = p;
    // A zero direction marks the line invalid and leaves u zero.
    valid = dir.length() == 0.0 ? 0 : 1;
    u = dir.normalized();
}

// Positive to the left of the direction. The result is set to 0 when the offset is negligible
// relative to the distance along the line from p0, so the tolerance is angular: 100 units along,
// the accepted offset is 100 times geomTol. The choice of p0 therefore affects which points count
// as on the line.
double Retta::signedDistance(const Vec3d& p) const {
    const double d = u.x * (p.y - p0.y) - u.y * (p.x - p0.x);
    const double t = u.dot(p - p0);
    const double m = std::abs(t) >= geomTol ? std::abs(t) : 1.0;
    return std::abs(d) / m < geomTol ? 0.0 : d;
}

bool Retta::containsPoint(const Vec3d& p) const {
    return signedDistance(p) == 0.0;
}

namespace {
double cross2(const Vec3d& a, const Vec3d& b) {
    return a.x * b.y - a.y * b.x;
}
// Unscaled distance of p from the line through p0 with the unit direction u.
double rawDistance(const Retta& l, const Vec3d& p) {
    return std::abs(cross2(l.u, p - l.p0));
}
} // namespace

// Returns 0 for a crossing, 2 for coincident lines, with p0 as the shared point, and 3 for
// distinct parallels, where out is not written.
int Retta::intersect(const Retta& other, Vec3d& out) const {
    const Vec3d& v = other.u;
    const double w = cross2(u, v);
    double L = u.length() + v.length();
    if (L == 0.0)
        L = 1.0;
    if (std::abs(w / L) > geomTol && w != 0.0) {
        const double t = cross2(other.p0 - p0, v) / w;
        out = p0 + u * t;
        return 0;
    }
    if (rawDistance(*this, other.p0) < geomTol) {
        out = p0;
        return 2;
    }
    return 3;
}

int Retta::intersectSegment(const Segment& s, Vec3d& out, bool withEnds) const {
    const Vec3d ab = s.b - s.a;
    const double w = cross2(u, ab);
    // w grows with the segment's length, so a segment shorter than geomTol is treated as parallel
    // too.
    if (std::abs(w) < geomTol) {
        if (rawDistance(*this, s.a) < geomTol) {
            out = s.a;
            return 2;
        }
        return 3;
    }
    // m is the position along the segment, 0 at a and 1 at b. The x axis against the segment from
    // (2, -1) to (2, 3) gives m = 1/4 and the point (2, 0). Result 1 still writes out, with the
    // crossing beyond the segment or at an excluded end.
    const double m = cross2(u, p0 - s.a) / w;
    out = s.a + ab * m;
    if (m < -geomTol || m > 1.0 + geomTol)
        return 1;
    if (!withEnds && (std::abs(m) <= geomTol || std::abs(m - 1.0) <= geomTol))
        return 1;
    return 0;
}

bool Segment::containsPoint(const Vec3d& p, bool withEnds) const {
    // A point clearly off the segment is told from the square roots of the squared lengths,
    // which err by a few units in the last place where hypot errs by one, far below the
    // margin: la + lb − L then exceeds the tolerance whatever the roundings.
    {
        const double ux = b.x - a.x, uy = b.y - a.y;
        const double L2 = ux * ux + uy * uy;
        // The bounds keep the squares clear of underflow and overflow; lengths outside them go
        // straight to the full test.
        if (L2 > 1e-200 && L2 < 1e200) {
            const double ax = p.x - a.x, ay = p.y - a.y, bx = b.x - p.x, by = b.y - p.y;
            const double la2 = ax * ax + ay * ay, lb2 = bx * bx + by * by;
            if (la2 < 1e200 && lb2 < 1e200) {
                const double L = std::sqrt(L2), la = std::sqrt(la2), lb = std::sqrt(lb2);
                if (L >= 2.0 * geomTol && la + lb - L > 2.0 * geomTol * L + 1e-14 * (la + lb + L))
                    return false;
            }
        }
    }
    const double L = std::hypot(b.x - a.x, b.y - a.y);
    const double la = std::hypot(p.x - a.x, p.y - a.y);
    const double lb = std::hypot(b.x - p.x, b.y - p.y);
    // A segment of negligible length is a single point, and that point is an end.
    if (L < geomTol)
        return la + lb <= geomTol && withEnds;
    // The excess of la + lb over L grows with the square of the sideways offset, so this accepts
    // more offset than a distance test would: near the middle of a segment of 100, an offset of
    // 0.01 gives only 2e-8.
    if (std::abs(la + lb - L) / L > geomTol)
        return false;
    return withEnds || (la / L >= geomTol && lb / L >= geomTol);
}

// ---------------------------------------------------------------- transformations

namespace {
// Both coordinates are computed before either is stored, and z is left alone. The sense of
// rotation matches Deform::tolocal and toglobal, so the two must change together.
void movePoint(Vec3d& p, double x0, double y0, double c, double s, int toLocal) {
    double x, y;
    if (toLocal != 0) {
        x = c * (p.x - x0) + s * (p.y - y0);
        y = -s * (p.x - x0) + c * (p.y - y0);
    } else {
        x = c * p.x - s * p.y + x0;
        y = s * p.x + c * p.y + y0;
    }
    p.x = x;
    p.y = y;
}
} // namespace

void PTrasformer::tranform(double x0, double y0, double angle, int toLocal) {
    // The list does not own the points, so they survive its destruction. They are moved in place,
    // and one listed twice would be moved twice.
    IndirectPtrArray<Vec3d> pts;
    getPoints(pts);
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < pts.getCount(); ++i)
        if (pts[i])
            movePoint(*pts[i], x0, y0, c, s, toLocal);
    setEpsDimension(-1.0);
}

void baseTrasformer::tranform(double x0, double y0, double angle, int toLocal, int n, Vec3d* p) const {
    if (!p)
        return;
    const double c = std::cos(angle), s = std::sin(angle);
    for (int i = 0; i < n; ++i)
        movePoint(p[i], x0, y0, c, s, toLocal);
}

// ---------------------------------------------------------------- CoordFrame

void CoordFrame::identity() {
    origin = Vec3d();
    ax = axisX;
    ay = axisY;
    az = axisZ;
}

void CoordFrame::fromNormal(const Vec3d& n, const Vec3d* o) {
    origin = o ? *o : Vec3d();
    az = n.normalized();
    const double limit = 1.0 / 64.0;
    // A normal close to z would make its product with the z axis nearly zero, so the y axis is
    // used instead. The normal (0, 0, 1) gives back the world axes. A zero normal gives zero axes,
    // which toLocal cannot invert.
    if (std::abs(az.x) < limit && std::abs(az.y) < limit)
        ax = axisY.cross(az);
    else
        ax = axisZ.cross(az);
    ax.normalize();
    ay = az.cross(ax);
}

void CoordFrame::fromAxes(const Vec3d& o, const Vec3d& x, const Vec3d& y, const Vec3d& z) {
    origin = o;
    // The axes are scaled to unit length but not made perpendicular, which is why toLocal inverts
    // the full matrix instead of transposing it.
    ax = x.normalized();
    ay = y.normalized();
    az = z.normalized();
}

void CoordFrame::toLocal(int n, Vec3d* p, bool vectorsOnly) const {
    if (!p)
        return;
    // Inverse of the matrix whose columns are the axes, by cofactors over the determinant.
    const double a11 = ax.x, a12 = ay.x, a13 = az.x;
    const double a21 = ax.y, a22 = ay.y, a23 = az.y;
    const double a31 = ax.z, a32 = ay.z, a33 = az.z;
    // The axes must be linearly independent, since every term below is divided by this
    // determinant.
    const double det =
        a11 * (a22 * a33 - a23 * a32) - a12 * (a21 * a33 - a23 * a31) + a13 * (a21 * a32 - a22 * a31);
    const double i11 = (a22 * a33 - a23 * a32) / det, i12 = (a13 * a32 - a12 * a33) / det,
                 i13 = (a12 * a23 - a13 * a22) / det;
    const double i21 = (a23 * a31 - a21 * a33) / det, i22 = (a11 * a33 - a13 * a31) / det,
                 i23 = (a13 * a21 - a11 * a23) / det;
    const double i31 = (a21 * a32 - a22 * a31) / det, i32 = (a12 * a31 - a11 * a32) / det,
                 i33 = (a11 * a22 - a12 * a21) / det;
    for (int i = 0; i < n; ++i) {
        Vec3d q = vectorsOnly ? p[i] : p[i] - origin;
        p[i] = Vec3d(i11 * q.x + i12 * q.y + i13 * q.z, i21 * q.x + i22 * q.y + i23 * q.z,
                     i31 * q.x + i32 * q.y + i33 * q.z);
    }
}

void CoordFrame::toWorld(int n, Vec3d* p, bool vectorsOnly) const {
    if (!p)
        return;
    for (int i = 0; i < n; ++i) {
        // The sum is finished before p[i] is overwritten, as all three coordinates feed each
        // result.
        Vec3d w = ax * p[i].x + ay * p[i].y + az * p[i].z;
        p[i] = vectorsOnly ? w : w + origin;
    }
}

// Replaces this frame with that of the mirror plane, even when p is null. In that frame mirroring
// is only a change of sign of z: for the plane z = 0, (1, 2, 3) becomes (1, 2, -3).
void CoordFrame::mirror(int n, Vec3d* p, const Vec3d& o, const Vec3d& normal, bool vectorsOnly) {
    fromNormal(normal, &o);
    toLocal(n, p, vectorsOnly);
    for (int i = 0; i < n && p; ++i)
        p[i].z = -p[i].z;
    toWorld(n, p, vectorsOnly);
}

} // namespace marvish
