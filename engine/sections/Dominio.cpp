/*
 * Derives integrals, containment, clipping and offsets of a polygon from walks over consecutive
 * pairs of points, which cover the whole outline because the last stored point repeats the first.
 * Setting the vertices establishes that closure, reverses clockwise input and ends with the sign
 * −1, which makes the area of a counter-clockwise outline positive. The integrals and the inner
 * normal used by the offset rest on this order, so code that changes the points must keep both
 * closure and direction. Clipping passes its result through the same setting step, while cleanup
 * and offset replace the stored points directly.
 */
#include "engine/sections/Dominio.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace marvish {

// ---------------------------------------------------------------- vertex setter

void Dominio::clear() {
    m_pts.clear();
    m_givenCCW = 1;
    m_set = 0;
    m_sign = 1.0;
}

// The early return leaves the sign at 1; every other path ends with −1, the sign for
// counter-clockwise storage. m_givenCCW tells whether the caller's order was kept (1) or reversed
// (0).
void Dominio::setVertices(int n, const Vec3d* p) {
    m_sign = 1.0;
    m_set = 1;
    m_givenCCW = 1;
    if (n <= 1 || !p) {
        m_pts.assign(2, Vec3d());
        return;
    }
    // p may point into this polygon: the vertices are copied before they replace it, into a
    // list with room for the closing vertex.
    std::vector<Vec3d> pts;
    pts.reserve(static_cast<std::size_t>(n) + 1);
    pts.assign(p, p + n);
    if (!equals(pts.back(), pts.front()))
        pts.push_back(pts.front());
    m_pts = std::move(pts);
    // Still with the sign 1, clockwise vertices give a positive Ix + Iy.
    if (integralIxPlusIy(1.0) > 0.0) {
        // Reversal keeps the list closed, as its two ends are the same point. Example: the unit
        // square given as (0,0), (0,1), (1,1), (1,0) gets 8/12 from its top edge and 0 from the
        // others, so it is clockwise and is reversed.
        std::reverse(m_pts.begin(), m_pts.end());
        m_givenCCW = 0;
    }
    m_sign = -1.0;
}

// clipBySide fills m_pts itself and then calls this to get the closure, direction and sign that
// setVertices would give. A single point in the list is lost: two points at the origin replace it.
void Dominio::setOwnVertices() {
    m_sign = 1.0;
    m_set = 1;
    m_givenCCW = 1;
    if (getCount() <= 1) {
        m_pts.assign(2, Vec3d());
        return;
    }
    if (!equals(m_pts.back(), m_pts.front()))
        m_pts.push_back(m_pts.front());
    if (integralIxPlusIy(1.0) > 0.0) {
        std::reverse(m_pts.begin(), m_pts.end());
        m_givenCCW = 0;
    }
    m_sign = -1.0;
}

void Dominio::setVerticesXY(int n, const double* x, const double* y) {
    if (n <= 1 || !x || !y) {
        setVertices(0, nullptr);
        return;
    }
    std::vector<Vec3d> p(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        p[i] = Vec3d(x[i], y[i], 0.0);
    setVertices(n, p.data());
}

Vec3d* Dominio::get(int i) {
    // i must lie in 0 to getCount() − 1, as nothing checks it. Once a real outline is set the sign
    // is −1 and i is simply the storage index.
    const int k = m_sign > 0.0 ? getCount() - 1 - i : i;
    return &m_pts[static_cast<std::size_t>(k)];
}

const Vec3d* Dominio::get(int i) const {
    return const_cast<Dominio*>(this)->get(i);
}

// The closing point moves along with the first, so the polygon stays closed, and a translation
// cannot change the direction that the sign stands for.
void Dominio::shift(const Vec3d& v) {
    for (Vec3d& p : m_pts)
        p += v;
}

namespace {
// Returns an index in storage order. The strict comparison keeps the lower index on a tie, so a
// closing point identical to the first one does not win over index 0.
int nearestTo(const std::vector<Vec3d>& pts, double x, double y) {
    int best = -1;
    double bestD = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < pts.size(); ++i) {
        const double d = std::hypot(pts[i].x - x, pts[i].y - y);
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return best;
}
} // namespace

// For an empty polygon bounds gives a zero box, but nearestTo then has no point to compare and
// returns −1; callers must test for that before indexing.
int Dominio::nearestToMinMin() const {
    Vec3d a, b;
    bounds(a, b);
    return nearestTo(m_pts, a.x, a.y);
}
int Dominio::nearestToMaxMin() const {
    Vec3d a, b;
    bounds(a, b);
    return nearestTo(m_pts, b.x, a.y);
}
int Dominio::nearestToMaxMax() const {
    Vec3d a, b;
    bounds(a, b);
    return nearestTo(m_pts, b.x, b.y);
}
int Dominio::nearestToMinMax() const {
    Vec3d a, b;
    bounds(a, b);
    return nearestTo(m_pts, a.x, b.y);
}

// ---------------------------------------------------------------- integrals (Green's theorem)

// Sum over the count − 1 edges of f(xi, yi, xj, yj, Δx, Δy).
template <typename F> double Dominio::edgeSum(F f) const {
    // The edge back to the start is counted only because the closing point is stored. Lists of
    // zero or one point have no edge and give 0.
    const int n = getCount();
    double sum = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const double xi = m_pts[i].x, yi = m_pts[i].y, xj = m_pts[i + 1].x, yj = m_pts[i + 1].y;
        sum += f(xi, yi, xj, yj, xj - xi, yj - yi);
    }
    return sum;
}

// The sign is an argument because the setters need the raw direction before m_sign has its final
// value. Both terms integrate squares, so for a simple outline their sum cannot cancel, wherever
// the polygon lies.
double Dominio::integralIxPlusIy(double s) const {
    return s * edgeSum([](double xi, double yi, double xj, double yj, double dx, double) {
               const double ix = (yi * yi * yi + yi * yi * yj + yi * yj * yj + yj * yj * yj) * dx;
               const double iy =
                   ((3 * xi * xi + 2 * xi * xj + xj * xj) * yi + (xi * xi + 2 * xi * xj + 3 * xj * xj) * yj) *
                   dx;
               return ix + iy;
           }) /
           12.0;
}

double Dominio::Area() const {
    return m_sign * 0.5 *
           edgeSum([](double, double yi, double, double yj, double dx, double) { return (yi + yj) * dx; });
}

double Dominio::Sx() const {
    return m_sign / 6.0 * edgeSum([](double, double yi, double, double yj, double dx, double) {
               return (yi * yi + yi * yj + yj * yj) * dx;
           });
}

double Dominio::Sy() const {
    return m_sign / 6.0 * edgeSum([](double xi, double yi, double xj, double yj, double dx, double) {
               return ((2 * xi + xj) * yi + (xi + 2 * xj) * yj) * dx;
           });
}

// Integrating y² over the height gives y³/3, and the mean of y³ along a straight edge is the
// bracket over 4, hence the 12. The unit square gives −4 · (−1)/12 = 1/3.
double Dominio::Ix() const {
    return m_sign / 12.0 * edgeSum([](double, double yi, double, double yj, double dx, double) {
               return (yi * yi * yi + yi * yi * yj + yi * yj * yj + yj * yj * yj) * dx;
           });
}

double Dominio::Iy() const {
    return m_sign / 12.0 * edgeSum([](double xi, double yi, double xj, double yj, double dx, double) {
               return ((3 * xi * xi + 2 * xi * xj + xj * xj) * yi +
                       (xi * xi + 2 * xi * xj + 3 * xj * xj) * yj) *
                      dx;
           });
}

double Dominio::Ixy() const {
    return m_sign / 24.0 * edgeSum([](double xi, double yi, double xj, double yj, double dx, double) {
               return ((3 * yi * yi + 2 * yi * yj + yj * yj) * xi +
                       (yi * yi + 2 * yi * yj + 3 * yj * yj) * xj) *
                      dx;
           });
}

double Dominio::Ixxx() const {
    return m_sign / 20.0 * edgeSum([](double, double yi, double, double yj, double dx, double) {
               const double yi2 = yi * yi, yj2 = yj * yj;
               return (yi2 * yi2 + yi2 * yi * yj + yi2 * yj2 + yi * yj2 * yj + yj2 * yj2) * dx;
           });
}

// Sums x⁴/4 over dy instead of a power of y over dx. Round the same outline the dy form has the
// opposite sign, hence −m_sign; Iyyx does the same.
double Dominio::Iyyy() const {
    return -m_sign / 20.0 * edgeSum([](double xi, double, double xj, double, double, double dy) {
        const double xi2 = xi * xi, xj2 = xj * xj;
        return (xi2 * xi2 + xi2 * xi * xj + xi2 * xj2 + xi * xj2 * xj + xj2 * xj2) * dy;
    });
}

double Dominio::Ixxy() const {
    return m_sign / 60.0 * edgeSum([](double xi, double yi, double xj, double yj, double dx, double) {
               const double yi2 = yi * yi, yj2 = yj * yj;
               return ((4 * yi2 * yi + 3 * yi2 * yj + 2 * yi * yj2 + yj2 * yj) * xi +
                       (yi2 * yi + 2 * yi2 * yj + 3 * yi * yj2 + 4 * yj2 * yj) * xj) *
                      dx;
           });
}

double Dominio::Iyyx() const {
    return -m_sign / 60.0 * edgeSum([](double xi, double yi, double xj, double yj, double, double dy) {
        const double xi2 = xi * xi, xj2 = xj * xj;
        return ((4 * xi2 * xi + 3 * xi2 * xj + 2 * xi * xj2 + xj2 * xj) * yi +
                (xi2 * xi + 2 * xi2 * xj + 3 * xi * xj2 + 4 * xj2 * xj) * yj) *
               dy;
    });
}

Vec3d Dominio::centroid() const {
    // Only an area of exactly 0 takes the fallback, the mean of the vertices. The closing point is
    // left out of it, or the first vertex would count twice.
    const double a = Area();
    if (a != 0.0)
        return Vec3d(Sy() / a, Sx() / a, 0.0);
    const int n = getCount() - 1;
    if (n <= 0)
        return n == 0 ? m_pts[0] : Vec3d();
    Vec3d m;
    for (int i = 0; i < n; ++i)
        m += m_pts[i];
    return m * (1.0 / n);
}

void Dominio::bounds(Vec3d& min, Vec3d& max) const {
    if (m_pts.empty()) {
        min = max = Vec3d();
        return;
    }
    min = max = m_pts[0];
    for (const Vec3d& p : m_pts) {
        min.x = std::min(min.x, p.x);
        min.y = std::min(min.y, p.y);
        min.z = std::min(min.z, p.z);
        max.x = std::max(max.x, p.x);
        max.y = std::max(max.y, p.y);
        max.z = std::max(max.z, p.z);
    }
}

double Dominio::In(const Retta& l) const {
    const double dx = l.u.x, dy = l.u.y;
    // Second moment about the parallel to l through the origin, valid for a direction of length 1.
    // The return then applies the parallel-axis theorem twice: taking off A·d0² leads to the
    // centroid, adding A·d1² leads to l.
    const double i0 = dx * dx * Ix() + dy * dy * Iy() - 2.0 * dx * dy * Ixy();
    const Vec3d g = centroid();
    const Retta l0(Vec3d(), l.u);
    const double d1 = l.signedDistance(g), d0 = l0.signedDistance(g);
    return i0 + Area() * (d1 * d1 - d0 * d0);
}

// ---------------------------------------------------------------- containment

bool Dominio::contains(const Vec3d& p, bool onEdge) const {
    const int n = getCount();
    if (n < 2)
        return false;
    int crossed = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const Vec3d& a = m_pts[i];
        const Vec3d& b = m_pts[i + 1];
        const Segment s(a, b);
        // A point on the outline is settled here by onEdge alone, so the crossing count only has
        // to decide points off the outline.
        if (s.valid && s.containsPoint(p, true))
            return onEdge;
        // Counts edges met by a ray from p towards +x. An edge owns its upper end but not its
        // lower one, so a vertex on the ray counts once where the outline passes through: at y =
        // 1, an edge from 0 to 1 counts and the next from 1 to 2 does not.
        if (b.y != a.y && (p.y <= a.y) == (p.y > b.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y))
            ++crossed;
    }
    return (crossed % 2) == 1;
}

// ---------------------------------------------------------------- clipping and crossings

namespace {
int markOf(const Retta& l, const Vec3d& p) {
    // There is no tolerance: only a distance of exactly 0 counts as on the line.
    const double d = l.signedDistance(p);
    return d > 0.0 ? 1 : (d < 0.0 ? -1 : 0);
}
} // namespace

// All kept points go into one list in edge order, so separate pieces of a concave polygon come
// back as a single outline joined along the line. Any side other than 1 means the right.
Dominio* Dominio::clipBySide(const Retta& l, int side, int cleanup) const {
    const int n = getCount();
    const int kept = side == 1 ? 1 : -1;
    std::vector<Vec3d> buf;
    buf.reserve(static_cast<std::size_t>(2 * n));
    auto emit = [&buf](const Vec3d& p) {
        if (buf.empty() || !equals(buf.back(), p))
            buf.push_back(p);
    };
    for (int i = 0; i + 1 < n; ++i) {
        const Segment s(m_pts[i], m_pts[i + 1]);
        if (!s.valid)
            continue;
        const int ma = markOf(l, s.a), mb = markOf(l, s.b);
        Vec3d x;
        if (l.intersectSegment(s, x, true) != 0) {
            // No single crossing was reported, so each end is judged by itself, and an end exactly
            // on the line is kept.
            if (ma == kept || ma == 0)
                emit(s.a);
            if (mb == kept || mb == 0)
                emit(s.b);
        } else {
            // x already stands for an end on the line, so only ends strictly on the kept side join
            // it. Keeping the left of the upward line x = 1, the square from 0 to 2 yields (0,0),
            // (1,0) from its bottom edge and (1,2), (0,2) from its top.
            if (ma == kept)
                emit(s.a);
            emit(x);
            if (mb == kept)
                emit(s.b);
        }
    }
    if (buf.empty())
        return nullptr;
    // The clipped outline takes the list over, set as setVertices sets a copy of it.
    Dominio* d = new Dominio;
    d->m_pts = std::move(buf);
    d->setOwnVertices();
    if (cleanup)
        d->removeDegenerate();
    return d;
}

// Points are listed in edge order and not merged, so a vertex reported by both of its edges
// appears twice.
void Dominio::crossings(const Retta& l, MyArrayNoCopy<Vec3d>& out) const {
    const int n = getCount();
    out.setCount0();
    out.reserve(2 * n);
    for (int i = 0; i + 1 < n; ++i) {
        const Segment s(m_pts[i], m_pts[i + 1]);
        if (!s.valid) {
            if (l.containsPoint(s.a))
                out.push(s.a);
            continue;
        }
        Vec3d x;
        const int r = l.intersectSegment(s, x, true);
        if (r == 0)
            out.push(x);
        else if (r == 2)
            out.push(s.a);
    }
}

// ---------------------------------------------------------------- cleanup and offset

void Dominio::removeDegenerate() {
    auto onSegment = [](const Vec3d& a, const Vec3d& p, const Vec3d& b) {
        return Segment(a, b).containsPoint(p, true);
    };
    // After a vertex is removed the walk goes on from the one before it: the tests of the
    // vertices further back read the same points as before, and failed.
    int from = 0;
    // Four stored points are a closed triangle; the loop stops below that, so at least three
    // points remain.
    while (getCount() >= 4) {
        const int n = getCount();
        int found = -1;
        for (int a = from; a <= n - 2; ++a) {
            if (equals(m_pts[a], m_pts[a + 1])) {
                found = a;
                break;
            }
            // Index 0 is left to the check after the loop, because its predecessor is the last
            // point but one. A vertex whose neighbours coincide stays, as they span no segment to
            // test it against.
            if (a > 0 && !equals(m_pts[a - 1], m_pts[a + 1]) &&
                onSegment(m_pts[a - 1], m_pts[a], m_pts[a + 1])) {
                found = a;
                break;
            }
        }
        if (found < 0)
            break;
        // The closing point is never the one erased, since a stops at n − 2. If index 0 goes, the
        // point after it equals it, so the list still closes.
        m_pts.erase(m_pts.begin() + found);
        from = found > 0 ? found - 1 : 0;
    }
    if (getCount() >= 4) {
        const int n = getCount();
        const Vec3d& first = m_pts[0];
        const Vec3d& second = m_pts[1];
        const Vec3d& lastButOne = m_pts[n - 2];
        bool remove;
        if (equals(second, lastButOne))
            remove = equals(first, second);
        else
            remove = onSegment(second, first, lastButOne);
        if (remove) {
            // The new first vertex must be copied to the end to close the list again. Example:
            // (1,0), (2,0), (2,2), (0,2), (0,0), (1,0) loses (1,0) and then starts and ends at
            // (2,0).
            m_pts.erase(m_pts.begin());
            m_pts.back() = m_pts.front();
        }
    }
}

int Dominio::offset(double t) {
    const int n = getCount();
    if (n < 2)
        return n;
    auto isEdge = [this](int i) { return !equals(m_pts[i], m_pts[i + 1]); };
    auto dirOf = [this](int i) { return (m_pts[i + 1] - m_pts[i]).normalized(); };
    // Direction of the last edge of non-zero length: the predecessor of the first edge.
    Vec3d ePrev;
    for (int i = n - 2; i >= 0; --i)
        if (isEdge(i)) {
            ePrev = dirOf(i);
            break;
        }
    std::vector<Vec3d> out;
    out.reserve(static_cast<std::size_t>(n));
    int skipped = 0;
    bool havePrev = false;
    Vec3d prevNew;
    for (int i = 0; i + 1 < n; ++i) {
        if (!isEdge(i)) {
            ++skipped;
            continue;
        }
        const Vec3d e = dirOf(i);
        // Left of the edge direction, which is inwards for counter-clockwise storage; a negative t
        // therefore moves the edges outwards.
        const Vec3d nv(-e.y, e.x, 0.0);
        // The difference of the two unit directions lies along the corner's bisector. At (0,0) of
        // a square, (1,0) − (0,−1) = (1,1), which meets the bottom edge moved by t = 0.1 at (0.1,
        // 0.1). In a straight run it vanishes, so the normal replaces it.
        Vec3d b = e - ePrev;
        if (b.length() <= 1e-9)
            b = nv;
        const Vec3d& s = m_pts[i];
        Vec3d q;
        // An edge that folds straight back has a bisector parallel to itself, so there is no
        // intersection and the previous new vertex is reused.
        if (Retta(s, b).intersect(Retta(s + nv * t, e), q) != 0)
            q = havePrev ? prevNew : s + nv * t;
        // Repeated vertices passed over before this edge become copies of q, so they stay repeated
        // instead of vanishing.
        for (int k = 0; k <= skipped; ++k)
            out.push_back(q);
        skipped = 0;
        prevNew = q;
        havePrev = true;
        ePrev = e;
    }
    if (out.empty())
        return n;
    out.push_back(out.front());
    m_pts = std::move(out);
    return getCount();
}

} // namespace marvish
