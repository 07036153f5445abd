// The cut of the strips by a trial failure circle: how the circle leaves each strip piece
// (outside, whole, or its part above the chord), and the slices of the circle.

#include "engine/wall/checks/xSlopeStripes.h"

#include "engine/utilities/Geometry.h"
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>

namespace {

using Point = dastel::SlopePoint;
using Polygon = dastel::SlopePolygon;

constexpr double kMinPieceArea = 0.01; // mm², as the strips keep

} // namespace

namespace dastel {

void bboxCornerDistances(const sliceSeg& piece, const SlopePoint& O, double& dmin, double& dmax) {
    const double corners[4][2] = {
        {piece.xmin, piece.ymax}, {piece.xmax, piece.ymax}, {piece.xmin, piece.ymin}, {piece.xmax, piece.ymin}};
    for (int i = 0; i < 4; ++i) {
        const double d = std::hypot(corners[i][0] - O(0), corners[i][1] - O(1));
        if (i == 0 || d < dmin)
            dmin = d;
        if (i == 0 || d > dmax)
            dmax = d;
    }
}

} // namespace dastel

bool sliceSeg::iIntersect(const Point& O, double R, osg::ref_ptr<sliceSeg>& out) {
    out = nullptr;
    dastel::PieceCutBuffers buffers;
    dastel::PieceCutResult cut;
    switch (dastel::cutPieceWithCircle(*this, O, R, buffers, cut)) {
    case dastel::PieceCut::Reject:
        return false;
    case dastel::PieceCut::Outside:
        return true;
    case dastel::PieceCut::Whole:
        out = this;
        return true;
    case dastel::PieceCut::Part:
        break;
    }
    osg::ref_ptr<sliceSeg> S = new sliceSeg;
    Polygon outline;
    outline.reserve(buffers.N.size());
    for (const dastel::CutPoint& p : buffers.N)
        outline.push_back(Point{p.x, p.y});
    if (!dastel::initSliceSeg(nullptr, outline, clip.width, cut.baseLength, cut.basePoint, *S))
        return true;
    S->clip.ownerFlag = clip.ownerFlag;
    S->clip.hasLoad[0] = clip.hasLoad[0];
    S->clip.hasLoad[1] = clip.hasLoad[1];
    S->clip.submerged = clip.submerged;
    S->clip.layer = clip.layer;
    S->stripPiece = stripPiece;
    out = S;
    return true;
}

namespace dastel {

// --- the cut by a circle --------------------------------------------------------------------

namespace {

// The tolerances of the cut, which decide what it finds.
constexpr double kCrossingMergeX = 1e-4; // crossings closer than this in x are one
constexpr double kOnEdgeTol = 1e-8;      // a crossing lies on an edge within this (pointOnSegment)
constexpr double kInsideTol = 1e-8;      // a vertex within R + this is inside the circle
constexpr double kClosingTol = 1e-8;     // an outline whose ends lie closer is closed already
constexpr double kClosingTolSquared = 1e-16;
constexpr double kVertexMergeTol = 1e-4; // vertices of the part closer than this are one
constexpr double kTinyArea = 1e-5;       // below it the barycentre is the mean of the vertices

// The margins of the shortcuts, which decide only when the exact test may be skipped. Each
// keeps a bound: the shortcut answers only where the exact test certainly gives that answer.
//  - Box of a piece: the squared distances of its corners are within 4 ulp of the squares of
//    the distances (about 1e-15 relative), so a square farther than kBoxSquareMargin · R² from
//    R² lies on the same side as the distance does from R. kTinySquare keeps the relative
//    margin away from underflow (a box at the centre, a zero radius).
constexpr double kBoxSquareMargin = 1e-12;
constexpr double kTinySquare = 1e-200;
//  - Box of an edge: the crossings of an edge lie on it or within tol · |AB| ≤ tol · span of
//    its ends (the end tolerance of segmentCrossings), and its roots err by far less than
//    1e-6 · R + 1e-6; an edge whose box lies farther than R + that margin from the centre has
//    none.
constexpr double kEdgeBoxRadiusMargin = 1e-6;   // relative to R
constexpr double kEdgeBoxEndFactor = 4.0;       // times tol · span
constexpr double kEdgeBoxAbsoluteMargin = 1e-6; // mm
//  - An edge deep inside: both ends at squared distances below (1 − kDeepFraction) R², and
//    kDeepFraction · R > kDeepEdgeFactor · tol · |AB|, puts its roots more than 2 tol (of its
//    parameter) beyond its ends, so that even the end tolerance finds nothing on it.
constexpr double kDeepFraction = 1e-4;
constexpr double kDeepEdgeFactor = 4.0;
//  - A crossing on an edge: a point pointOnSegment accepts lies within tol of the parameter
//    range and within tol · |AB| of the line, so inside the edge's box widened by
//    2 tol · span; kOnEdgeBoxFactor doubles that, kOnEdgeBoxAbsolute covers the roundings, and
//    edges no longer than kOnEdgeShortFactor · tol always go to the exact test.
constexpr double kOnEdgeShortFactor = 4.0;
constexpr double kOnEdgeBoxFactor = 4.0;
constexpr double kOnEdgeBoxAbsolute = 1e-9;
//  - The projection test of onSegment answers only for an edge longer than
//    kProjectionShortFactor · tol and a point within kProjectionReach edge lengths of it, where
//    the projection and the cross product err far below half the tolerance: it refuses beyond
//    kProjectionOut · tol and accepts within kProjectionIn · tol of the limits.
constexpr double kProjectionShortFactor = 8.0;
constexpr double kProjectionReach = 1e4;
constexpr double kProjectionOut = 2.0;
constexpr double kProjectionIn = 0.5;
//  - Squared distances against a squared limit: a square is within a few ulp of the square of
//    the distance, so one farther than these relative bands from the limit decides as the
//    distance does; inside a band the distance itself decides.
constexpr double kInsideBand = 1e-12; // the vertex inside the circle
constexpr double kClosingBand = 1e-6; // the ends of the outline
constexpr double kMergeBand = 1e-9;   // two vertices of the part

using dastel::CutPoint;

// A sort that keeps equal keys in their order, like std::stable_sort, without the buffer
// std::stable_sort allocates: the lists it sorts hold a handful of points.
void stableSortByX(std::vector<CutPoint>& pts) {
    for (std::size_t i = 1; i < pts.size(); ++i) {
        const CutPoint p = pts[i];
        std::size_t j = i;
        for (; j > 0 && p.x < pts[j - 1].x; --j)
            pts[j] = pts[j - 1];
        pts[j] = p;
    }
}

// The cut below works on plain pairs of doubles with the arithmetic the SlopePoint
// expressions it stands for evaluate to, operation for operation, so that its numbers are
// theirs to the bit: arma::dot of two 2-vectors is (0 + a₀b₀) + (0 + a₁b₁), arma::norm the
// square root of (0 + x²) + (0 + y²) wherever that is a positive finite number (elsewhere
// arma's own scaled evaluation, which is called then), and sums, differences and quotients
// by a scalar go element by element.
double dot2(double ax, double ay, double bx, double by) {
    double first = 0.0, second = 0.0;
    first += ax * bx;
    second += ay * by;
    return first + second;
}

// arma::norm(a − b).
double distance(const CutPoint& a, const CutPoint& b) {
    const double dx = a.x - b.x, dy = a.y - b.y;
    // Equal points (a closed outline's ends): arma's scaled evaluation of a zero vector is 0.
    if (dx == 0.0 && dy == 0.0)
        return 0.0;
    double first = 0.0, second = 0.0;
    first += dx * dx;
    second += dy * dy;
    const double r = std::sqrt(first + second);
    if (r != 0.0 && std::isfinite(r))
        return r;
    return arma::norm(Point{a.x, a.y} - Point{b.x, b.y});
}

// polyArea and polyBaricenter of one outline in one walk: the same sums in the same order, so
// the same numbers, with the shoelace sum taken once instead of three times.
void areaAndBarycentre(const std::vector<CutPoint>& polygon, double& area, CutPoint& barycentre) {
    const std::size_t n = polygon.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const CutPoint& p = polygon[i];
        const CutPoint& q = polygon[i + 1 < n ? i + 1 : 0];
        sum += p.x * q.y - p.y * q.x;
    }
    area = n < 3 ? 0.0 : std::fabs(0.5 * sum);
    barycentre = CutPoint{0.0, 0.0};
    if (area < kTinyArea) {
        if (n > 0) {
            for (const CutPoint& p : polygon) {
                barycentre.x += p.x;
                barycentre.y += p.y;
            }
            barycentre.x /= static_cast<double>(n);
            barycentre.y /= static_cast<double>(n);
        }
        return;
    }
    double sx = 0.0;
    double sy = 0.0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const CutPoint& p = polygon[i];
        const CutPoint& q = polygon[i + 1];
        const double cross = p.x * q.y - q.x * p.y;
        sx += cross * (p.x + q.x);
        sy += cross * (p.y + q.y);
    }
    const double signedArea = sum < 0 ? -area : area;
    const double k = 6 * signedArea;
    barycentre = CutPoint{sx / k, sy / k};
}

// Whether pointOnSegment(P, A, B, tol, true) can hold: a point it accepts lies within tol of
// the segment's parameter range and within tol · |AB| of its line, so inside the segment's box
// widened by 2 tol (|ABx| + |ABy|). The margin is twice that; short segments go to the test.
bool mayLieOnSegment(const CutPoint& P, const CutPoint& A, const CutPoint& B, double tol) {
    const double span = std::fabs(B.x - A.x) + std::fabs(B.y - A.y);
    if (!(span > kOnEdgeShortFactor * tol))
        return true;
    const double margin = kOnEdgeBoxFactor * tol * span + kOnEdgeBoxAbsolute;
    if (P.x < std::min(A.x, B.x) - margin || P.x > std::max(A.x, B.x) + margin)
        return false;
    if (P.y < std::min(A.y, B.y) - margin || P.y > std::max(A.y, B.y) + margin)
        return false;
    return true;
}

// pointOnSegment(P, A, B, tol, true), decided from the projection and the cross product where
// they lie clearly inside or outside its limits (with a margin of half the tolerance, far
// above their rounding for a point within 10⁴ lengths of the segment), and by pointOnSegment
// itself elsewhere.
bool onSegment(const CutPoint& P, const CutPoint& A, const CutPoint& B, double tol) {
    const double abx = B.x - A.x, aby = B.y - A.y;
    const double apx = P.x - A.x, apy = P.y - A.y;
    const double span = std::fabs(abx) + std::fabs(aby);
    if (span > kProjectionShortFactor * tol && std::fabs(apx) + std::fabs(apy) < kProjectionReach * span) {
        const double L2 = abx * abx + aby * aby;
        const double t = (abx * apx + aby * apy) / L2;
        const double off = std::fabs(abx * apy - aby * apx) / L2;
        if (t < -kProjectionOut * tol || t > 1.0 + kProjectionOut * tol || off > kProjectionOut * tol)
            return false;
        if (t > -kProjectionIn * tol && t < 1.0 + kProjectionIn * tol && off < kProjectionIn * tol)
            return true;
    }
    return dastel::pointOnSegment(Point{P.x, P.y}, Point{A.x, A.y}, Point{B.x, B.y}, tol, true);
}

// mergeCoincidentVertices(polygon, tol) with the distances compared squared where they are
// clearly apart from tol².
void mergeCoincident(std::vector<CutPoint>& polygon, double tol) {
    const double tol2 = tol * tol;
    std::size_t i = 0;
    while (i + 1 < polygon.size()) {
        const double dx = polygon[i + 1].x - polygon[i].x, dy = polygon[i + 1].y - polygon[i].y;
        const double q = dx * dx + dy * dy;
        bool close;
        if (q < tol2 * (1.0 - kMergeBand))
            close = true;
        else if (q > tol2 * (1.0 + kMergeBand))
            close = false;
        else
            close = distance(polygon[i + 1], polygon[i]) < tol;
        if (close)
            polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        else
            ++i;
    }
}

// The crossings of the segment AB with the circle (O, R), at most two: a root within tol
// (of the parameter) before A counts as A, one within tol past B as B; an edge of zero length
// crosses nothing.
int segmentCrossings(const CutPoint& A, const CutPoint& B, const CutPoint& O, double R, CutPoint p[2], double tol) {
    const double dx = B.x - A.x, dy = B.y - A.y;
    const double fx = A.x - O.x, fy = A.y - O.y;
    const double a = dot2(dx, dy, dx, dy);
    if (a == 0.0)
        return 0;
    const double b = dot2(fx, fy, dx, dy);
    const double c = dot2(fx, fy, fx, fy);
    const double disc = b * b - (c - R * R) * a;
    if (disc < 0.0)
        return 0;
    const double s = std::sqrt(disc);
    int count = 0;
    double t1 = (-b - s) / a;
    bool accept = false;
    if (-tol < t1 && t1 <= 0.0) {
        t1 = 0.0;
        accept = true;
    }
    if (accept || (t1 >= 0.0 && t1 <= 1.0)) {
        p[count] = CutPoint{A.x + t1 * dx, A.y + t1 * dy};
        ++count;
    }
    double t2 = (s - b) / a;
    accept = false;
    if (1.0 <= t2 && t2 < 1.0 + tol) {
        t2 = 1.0;
        accept = true;
    }
    if (accept || (t2 >= 0.0 && t2 <= 1.0)) {
        p[count] = CutPoint{A.x + t2 * dx, A.y + t2 * dy};
        ++count;
    }
    return count;
}

// The crossings of the edges (i, i+1) of Pg with the circle appended to I, leaving out the
// edges on which segmentCrossings certainly finds none (see the margins above).
void circleOutlineCrossings(const std::vector<CutPoint>& Pg, const CutPoint& O, double R, std::vector<CutPoint>& I,
                            double tol) {
    const std::size_t n = Pg.size();
    const CutPoint* P = Pg.data();
    const double deep = (1.0 - kDeepFraction) * R * R;
    const double depth = kDeepFraction * R;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const CutPoint& A = P[i];
        const CutPoint& B = P[i + 1];
        const double span = std::fabs(B.x - A.x) + std::fabs(B.y - A.y);
        const double margin =
            kEdgeBoxRadiusMargin * R + kEdgeBoxEndFactor * tol * span + kEdgeBoxAbsoluteMargin;
        const double dx = std::max(0.0, std::max(std::min(A.x, B.x) - O.x, O.x - std::max(A.x, B.x)));
        const double dy = std::max(0.0, std::max(std::min(A.y, B.y) - O.y, O.y - std::max(A.y, B.y)));
        const double reach = R + margin;
        if (dx > reach || dy > reach || dx * dx + dy * dy > reach * reach)
            continue;
        // An edge deep inside the circle (kDeepFraction, kDeepEdgeFactor).
        {
            const double ax = A.x - O.x, ay = A.y - O.y, bx = B.x - O.x, by = B.y - O.y;
            const double ex = B.x - A.x, ey = B.y - A.y;
            if (ax * ax + ay * ay < deep && bx * bx + by * by < deep &&
                depth * depth > kDeepEdgeFactor * kDeepEdgeFactor * tol * tol * (ex * ex + ey * ey))
                continue;
        }
        CutPoint p[2];
        const int count = segmentCrossings(A, B, O, R, p, tol);
        for (int j = 0; j < count; ++j)
            I.push_back(p[j]);
    }
}

} // namespace

PieceCut cutPieceWithCircle(const sliceSeg& piece, const SlopePoint& centre, double R, PieceCutBuffers& b,
                            PieceCutResult& cut) {
    const CutPoint O{centre(0), centre(1)};
    cut.crossings = 0;
    // Whether the circle reaches the piece at all is told by the nearest point of its box: a
    // box at R or farther from the centre holds no point inside the circle. (The nearest corner
    // does not tell it: an arc can dip into a piece between its corners.) The squared distance
    // decides where it is clearly apart from R², the distance itself near it.
    {
        const double bx = std::max(0.0, std::max(piece.xmin - O.x, O.x - piece.xmax));
        const double by = std::max(0.0, std::max(piece.ymin - O.y, O.y - piece.ymax));
        const double q = bx * bx + by * by, R2 = R * R;
        if (q > R2 * (1.0 + kBoxSquareMargin) || (q >= R2 * (1.0 - kBoxSquareMargin) && std::hypot(bx, by) >= R))
            return PieceCut::Outside;
    }
    // The squared distances of the box corners decide at once where they are clearly apart
    // from R²; near it (and for a box at the centre) the distances decide as they always
    // have (kBoxSquareMargin). All corners inside: the piece is wholly inside.
    {
        const double dx[2] = {piece.xmin - O.x, piece.xmax - O.x};
        const double dy[2] = {piece.ymin - O.y, piece.ymax - O.y};
        double q[4];
        for (int i = 0; i < 4; ++i)
            q[i] = dx[i & 1] * dx[i & 1] + dy[i >> 1] * dy[i >> 1];
        const double qmin = std::min(std::min(q[0], q[1]), std::min(q[2], q[3]));
        const double qmax = std::max(std::max(q[0], q[1]), std::max(q[2], q[3]));
        const double R2 = R * R;
        const bool clear = qmax > kTinySquare && R2 > kTinySquare &&
                           std::fabs(qmin - R2) > kBoxSquareMargin * R2 &&
                           std::fabs(qmax - R2) > kBoxSquareMargin * R2;
        if (clear) {
            if (R2 > qmax)
                return PieceCut::Whole;
        } else {
            double dmin = 0.0, dmax = 0.0;
            bboxCornerDistances(piece, centre, dmin, dmax);
            if (dmax == 0.0)
                return PieceCut::Outside;
            if (R >= dmax)
                return PieceCut::Whole;
        }
    }

    const xClipData& clip = piece.clip;
    std::vector<CutPoint>& Pg = b.P;
    Pg.resize(clip.polygon.size());
    for (std::size_t i = 0; i < Pg.size(); ++i)
        Pg[i] = CutPoint{clip.polygon[i](0), clip.polygon[i](1)};
    // The crossings sorted by x: one above the centre rejects the circle; of crossings closer
    // than kCrossingMergeX in x the first is kept.
    std::vector<CutPoint>& J = b.J;
    J.clear();
    circleOutlineCrossings(Pg, O, R, J, getTolerances()->zero);
    stableSortByX(J);
    for (const CutPoint& p : J)
        if (p.y > O.y)
            return PieceCut::Reject;
    {
        std::size_t i = 0;
        while (i + 1 < J.size()) {
            if (std::fabs(J[i + 1].x - J[i].x) < kCrossingMergeX)
                J.erase(J.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            else
                ++i;
        }
    }

    cut.crossings = static_cast<int>(J.size());
    if (J.size() < 2) {
        // The outline does not cross the circle: the piece lies inside it or outside it, or the
        // circle lies inside the piece (its centre in the piece, no vertex inside the circle),
        // which takes no soil of it.
        if (arma::norm(clip.barycentre - centre) > R)
            return PieceCut::Outside;
        if (pellik::pointInPolygon(centre, clip.polygon)) {
            bool vertexInside = false;
            for (const CutPoint& p : Pg)
                vertexInside = vertexInside || distance(p, O) < R;
            if (!vertexInside)
                return PieceCut::Outside;
        }
        return PieceCut::Whole;
    }

    cut.baseLength = distance(J[1], J[0]);
    cut.basePoint = Point{(J[0].x + J[1].x) / 2.0, (J[0].y + J[1].y) / 2.0};
    const int n = static_cast<int>(Pg.size());
    int e0 = -1, e1 = -1;
    for (int i = 0; i + 1 < n && e0 < 0; ++i)
        if (mayLieOnSegment(J.front(), Pg[i], Pg[i + 1], kOnEdgeTol) &&
            onSegment(J.front(), Pg[i], Pg[i + 1], kOnEdgeTol))
            e0 = i;
    for (int i = 0; i + 1 < n && e1 < 0; ++i)
        if (mayLieOnSegment(J.back(), Pg[i], Pg[i + 1], kOnEdgeTol) &&
            onSegment(J.back(), Pg[i], Pg[i + 1], kOnEdgeTol))
            e1 = i;
    // |p − O| ≤ R + kInsideTol, decided by the squared distance where it is clearly apart from the
    // squared limit and by the distance itself near it.
    const double limit = R + kInsideTol;
    const double limit2 = limit * limit;
    auto inside = [&](const CutPoint& p) {
        const double dx = p.x - O.x, dy = p.y - O.y;
        const double q = dx * dx + dy * dy;
        if (q < limit2 * (1.0 - kInsideBand))
            return true;
        if (q > limit2 * (1.0 + kInsideBand))
            return false;
        return distance(p, O) <= limit;
    };

    // The part above the chord: the vertices inside the circle before the first crossed edge,
    // the crossings with the vertices between the crossed edges sorted by x, then the
    // vertices inside after the last crossed edge, closed.
    std::vector<CutPoint>& N = b.N;
    N.clear();
    for (int i = 0; i <= e0 && i < n; ++i)
        if (inside(Pg[i]))
            N.push_back(Pg[i]);
    std::vector<CutPoint>& middle = b.middle;
    middle = J;
    for (int i = e0 + 1; i <= e1 && i < n; ++i)
        if (inside(Pg[i]))
            middle.push_back(Pg[i]);
    stableSortByX(middle);
    N.insert(N.end(), middle.begin(), middle.end());
    if (e1 > e0)
        for (int i = e1 + 1; i < n; ++i)
            if (inside(Pg[i]))
                N.push_back(Pg[i]);
    // The outline is closed unless its ends lie within kClosingTol: ends whose squared
    // distance is clearly above its square are apart without taking the root.
    if (!N.empty()) {
        const double dx = N.back().x - N.front().x, dy = N.back().y - N.front().y;
        if (dx * dx + dy * dy > kClosingTolSquared * (1.0 + kClosingBand) ||
            distance(N.back(), N.front()) > kClosingTol)
            N.push_back(N.front());
    }
    mergeCoincident(N, kVertexMergeTol);

    CutPoint barycentre;
    areaAndBarycentre(N, cut.area, barycentre);
    if (cut.area < kMinPieceArea)
        return PieceCut::Outside;
    cut.barycentre = Point{barycentre.x, barycentre.y};
    return PieceCut::Part;
}

} // namespace dastel
