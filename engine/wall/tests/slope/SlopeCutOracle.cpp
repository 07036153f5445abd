#include "SlopeCutOracle.h"

#include "engine/utilities/Geometry.h"
#include "engine/wall/model/xTolerances.h"

#include <algorithm>
#include <cmath>

namespace slope_oracle {

namespace {

// P on the segment AB within tol (of the parameter and of the distance to the line over
// |AB|); true at the ends only when endValue.
bool pointOnSegment(const Point& P, const Point& A, const Point& B, double tol, bool endValue) {
    const Point AB = B - A;
    const double L = arma::norm(AB);
    if (L < tol)
        return std::fabs(P(0) - A(0)) < tol ? endValue : false;
    const Point u = AB / L;
    const Point AP = P - A;
    double t = arma::dot(u, AP) / L;
    if (t < -tol || t > 1.0 + tol)
        return false;
    if (!(std::fabs(AP(0) - t * AB(0)) / L < tol && std::fabs(AP(1) - t * AB(1)) / L < tol))
        return false;
    if (std::fabs(t) < tol)
        t = 0.0;
    if (std::fabs(1.0 - t) < tol)
        t = 1.0;
    return (t != 0.0 && t != 1.0) ? true : endValue;
}

void sortByX(std::vector<Point>& points) {
    std::stable_sort(points.begin(), points.end(),
                     [](const Point& a, const Point& b) { return a(0) < b(0); });
}

} // namespace

int segmentCircleIntersection(const Point& A, const Point& B, const Point& O, double R, double t[2],
                              Point p[2], double tol, int* snapped) {
    t[0] = t[1] = -1.0;
    const Point d = B - A;
    const Point f = A - O;
    const double a = arma::dot(d, d);
    if (a == 0.0)
        return 0;
    const double b = arma::dot(f, d);
    const double c = arma::dot(f, f);
    const double disc = b * b - (c - R * R) * a;
    if (disc < 0.0)
        return 0;
    const double s = std::sqrt(disc);
    int count = 0;
    double t1 = (-b - s) / a;
    bool accept = false;
    if (-tol < t1 && t1 <= 0.0) {
        if (snapped && t1 < 0.0)
            ++*snapped;
        t1 = 0.0;
        accept = true;
    }
    if (accept || (t1 >= 0.0 && t1 <= 1.0)) {
        t[count] = t1;
        p[count] = A + t1 * d;
        ++count;
    }
    double t2 = (s - b) / a;
    accept = false;
    if (1.0 <= t2 && t2 < 1.0 + tol) {
        if (snapped && t2 > 1.0)
            ++*snapped;
        t2 = 1.0;
        accept = true;
    }
    if (accept || (t2 >= 0.0 && t2 <= 1.0)) {
        t[count] = t2;
        p[count] = A + t2 * d;
        ++count;
    }
    return count;
}

bool circlePolygonIntersections(const Polygon& Pg, const Point& O, double R, std::vector<Point>& I,
                                double tol, int* snapped) {
    for (std::size_t i = 0; i + 1 < Pg.size(); ++i) {
        double t[2];
        Point p[2];
        const int count = segmentCircleIntersection(Pg[i], Pg[i + 1], O, R, t, p, tol, snapped);
        for (int j = 0; j < count; ++j)
            I.push_back(p[j]);
    }
    return !I.empty();
}

bool filterCircleIntersections(double tol, const Point& O, const std::vector<Point>& I, std::vector<Point>& J,
                               int* merged) {
    J = I;
    if (J.empty())
        return false;
    sortByX(J);
    for (const Point& p : J)
        if (p(1) > O(1))
            return false;
    std::size_t i = 0;
    while (i + 1 < J.size()) {
        if (std::fabs(J[i + 1](0) - J[i](0)) < tol) {
            if (merged && J[i + 1](0) != J[i](0))
                ++*merged;
            J.erase(J.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        } else {
            ++i;
        }
    }
    return true;
}

Cut cutPiece(const sliceSeg& piece, const Point& O, double R) {
    Cut out;
    // The bounding box: every corner at R or farther, outside; every corner within R, whole.
    double dmin = 0.0, dmax = 0.0;
    const double corners[4][2] = {{piece.xmin, piece.ymax},
                                  {piece.xmax, piece.ymax},
                                  {piece.xmin, piece.ymin},
                                  {piece.xmax, piece.ymin}};
    for (int i = 0; i < 4; ++i) {
        const double d = std::hypot(corners[i][0] - O(0), corners[i][1] - O(1));
        if (i == 0 || d < dmin)
            dmin = d;
        if (i == 0 || d > dmax)
            dmax = d;
    }
    if (dmax == 0.0 || dmin >= R)
        return out;
    if (R >= dmax) {
        out.kind = dastel::PieceCut::Whole;
        return out;
    }

    const Polygon& Pg = piece.clip.polygon;
    std::vector<Point> I, J;
    circlePolygonIntersections(Pg, O, R, I, getTolerances()->zero, &out.snapped);
    filterCircleIntersections(1e-4, O, I, J, &out.merged);
    for (const Point& p : J)
        if (p(1) > O(1)) {
            out.kind = dastel::PieceCut::Reject;
            return out;
        }
    if (J.size() < 2) {
        if (arma::norm(piece.clip.barycentre - O) <= R)
            out.kind = dastel::PieceCut::Whole;
        return out;
    }

    const double chord = arma::norm(J[1] - J[0]);
    const Point M = (J[0] + J[1]) / 2.0;
    const int n = static_cast<int>(Pg.size());
    int e0 = -1, e1 = -1;
    for (int i = 0; i + 1 < n && e0 < 0; ++i)
        if (pointOnSegment(J.front(), Pg[i], Pg[i + 1], 1e-8, true))
            e0 = i;
    for (int i = 0; i + 1 < n && e1 < 0; ++i)
        if (pointOnSegment(J.back(), Pg[i], Pg[i + 1], 1e-8, true))
            e1 = i;
    auto inside = [&](const Point& p) { return arma::norm(p - O) <= R + 1e-8; };

    // The vertices inside before the first crossed edge, the crossings with the vertices
    // between the crossed edges sorted by x, the vertices inside after the last, closed.
    Polygon N;
    for (int i = 0; i <= e0 && i < n; ++i)
        if (inside(Pg[i]))
            N.push_back(Pg[i]);
    Polygon middle = J;
    for (int i = e0 + 1; i <= e1 && i < n; ++i)
        if (inside(Pg[i]))
            middle.push_back(Pg[i]);
    sortByX(middle);
    N.insert(N.end(), middle.begin(), middle.end());
    if (e1 > e0)
        for (int i = e1 + 1; i < n; ++i)
            if (inside(Pg[i]))
                N.push_back(Pg[i]);
    if (!N.empty() && arma::norm(N.back() - N.front()) > 1e-8)
        N.push_back(N.front());
    pellik::mergeCoincidentVertices(N, 1e-4);

    // A part below the smallest area a piece keeps is left out.
    const double area = pellik::polyArea(N);
    if (area < 0.01)
        return out;
    out.kind = dastel::PieceCut::Part;
    out.outline = N;
    out.area = area;
    pellik::polyBaricenter(N, out.barycentre);
    out.baseLength = chord;
    out.basePoint = M;
    return out;
}

} // namespace slope_oracle
