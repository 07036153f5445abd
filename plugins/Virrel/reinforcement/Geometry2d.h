#pragma once
// The small 2-D value types of the reinforcement drawing: the point (or vector) `Point2d`, the
// rectangle `Box2d`, and the angle and rotation helpers that the drawing engine and the layout
// model share. Everything is in drawing units (metres at the origin of the sheet).

#include <cmath>
#include <vector>

struct Point2d {
    double x = 0.0;
    double y = 0.0;

    Point2d() = default;
    Point2d(double px, double py) : x(px), y(py) {}

    double length() const { return std::sqrt(x * x + y * y); }
    double dot(const Point2d& o) const { return x * o.x + y * o.y; }
    // The z component of the cross product (this x o).
    double cross(const Point2d& o) const { return x * o.y - y * o.x; }

    friend Point2d operator+(const Point2d& a, const Point2d& b) { return {a.x + b.x, a.y + b.y}; }
    friend Point2d operator-(const Point2d& a, const Point2d& b) { return {a.x - b.x, a.y - b.y}; }
    friend Point2d operator-(const Point2d& a) { return {-a.x, -a.y}; }
    friend Point2d operator*(const Point2d& a, double s) { return {a.x * s, a.y * s}; }
    friend Point2d operator*(double s, const Point2d& a) { return {a.x * s, a.y * s}; }
    friend Point2d operator/(const Point2d& a, double s) { return {a.x / s, a.y / s}; }
    // Exact comparison of both coordinates.
    friend bool operator==(const Point2d& a, const Point2d& b) { return a.x == b.x && a.y == b.y; }
};

// A rectangle by its bounds. The empty box is (1e300, 1e300, -1e300, -1e300); a box is empty
// when xmin > xmax or ymin > ymax. Drawing operations also report boxes whose corners are not
// sorted (a line drawn right to left); those count as empty.
struct Box2d {
    double xmin = 1e300;
    double ymin = 1e300;
    double xmax = -1e300;
    double ymax = -1e300;

    Box2d() = default;
    Box2d(double x0, double y0, double x1, double y1) : xmin(x0), ymin(y0), xmax(x1), ymax(y1) {}
    // The box with corners a (min) and b (max), as given: not sorted.
    Box2d(const Point2d& a, const Point2d& b) : xmin(a.x), ymin(a.y), xmax(b.x), ymax(b.y) {}

    void reset() { *this = Box2d(); }
    // An empty box first becomes the point p; then each bound moves outward to take p in.
    void extend(const Point2d& p);
    // Takes in a non-empty box (both its corners); an empty one changes nothing.
    void unite(const Box2d& other);
    bool isEmpty() const { return xmin > xmax || ymin > ymax; }
    // xmax - xmin and ymax - ymin, or 0 when not positive.
    double width() const { return xmax - xmin > 0.0 ? xmax - xmin : 0.0; }
    double height() const { return ymax - ymin > 0.0 ? ymax - ymin : 0.0; }
    Point2d center() const { return {(xmin + xmax) / 2.0, (ymin + ymax) / 2.0}; }
    Point2d bottomCenter() const { return {(xmin + xmax) / 2.0, ymin}; }
    Point2d topCenter() const { return {(xmin + xmax) / 2.0, ymax}; }
};

namespace virrel {

inline constexpr double pi = 3.14159265358979323846;

// The direction of b - a: 0 when |b - a| is below the machine epsilon of a double, otherwise
// in [0, 2 pi) (or degrees), measured counter-clockwise from +x.
double angleOf(const Point2d& a, const Point2d& b, bool radians = true);

// The direction of v folded into (-pi/2, pi/2] (or degrees), so that a text along v never reads
// upside down; 0 when |v| < 1e-8.
double foldedAngle(const Point2d& v, bool radians = true);

// v turned counter-clockwise by `angle` radians, keeping its length.
Point2d rotate(const Point2d& v, double angle);

// The bounding box of the points (empty for none).
Box2d boundsOf(const Point2d* points, int n);
inline Box2d boundsOf(const std::vector<Point2d>& points) {
    return boundsOf(points.data(), static_cast<int>(points.size()));
}

} // namespace virrel
