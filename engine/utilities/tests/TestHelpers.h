/*
 * Builds points and polygons from plain numbers and measures them, so tests can state shapes
 * compactly. The polygon helpers take or return polygons by value, so calls nest, as in
 * closed(reversed(box(0, 0, 2, 1))), without touching the caller's polygon.
 */
#pragma once
// Small builders shared by the Pellik tests.

#include "engine/utilities/Geometry.h"

#include <array>
#include <vector>

namespace pellik_test {

inline pellik::Point2d P(double x, double y) {
    return pellik::Point2d{x, y};
}
inline pellik::Point3d P3(double x, double y, double z) {
    return pellik::Point3d{x, y, z};
}

inline pellik::Polygon2d poly(const std::vector<std::array<double, 2>>& pts) {
    pellik::Polygon2d out;
    for (const auto& p : pts) {
        out.push_back(P(p[0], p[1]));
    }
    return out;
}

// Needs at least one point, since front() of an empty polygon is undefined.
inline pellik::Polygon2d closed(pellik::Polygon2d p) {
    p.push_back(p.front());
    return p;
}

inline pellik::Polygon2d reversed(pellik::Polygon2d p) {
    return pellik::Polygon2d(p.rbegin(), p.rend());
}

inline pellik::Polygon2d box(double x0, double y0, double x1, double y1) {
    return poly({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// Twice the signed area over all consecutive pairs, closing pair included.
inline double signedArea(const pellik::Polygon2d& p) {
    double s = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto& a = p[i];
        const auto& b = p[(i + 1) % p.size()];
        s += a[0] * b[1] - b[0] * a[1];
    }
    // Positive for counter-clockwise order with y upwards: box(0, 0, 2, 1) sums to 4 and returns
    // 2.
    return s / 2;
}

} // namespace pellik_test
