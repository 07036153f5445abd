#pragma once
// Small value types and plane geometry of the section library: points, strain planes and their
// neutral axis, strain lines, directed lines and segments, the rigid transformation of section
// components and a general coordinate frame.

#include "marvish_export.h"

#include "engine/sections/MarvishArrays.h"

#include <cmath>
#include <cstdint>

namespace marvish {

// The one geometric tolerance of the library: every equality, zero and side test uses it.
inline constexpr double geomTol = 1e-9;
// Exponent of the neutral-axis spacing of the interaction curves.
inline constexpr int naSpacingExponent = 2;
// A strain that stands for a limit that is never reached.
inline constexpr double neverStrain = 1000.0;
extern MARVISH_EXPORT const double PI;

struct MARVISH_EXPORT Vec3d {
    double x = 0.0, y = 0.0, z = 0.0;

    constexpr Vec3d() = default;
    constexpr Vec3d(double x_, double y_, double z_ = 0.0) : x(x_), y(y_), z(z_) {}
    void set(double x_, double y_, double z_ = 0.0) {
        x = x_;
        y = y_;
        z = z_;
    }

    double length() const { return std::sqrt(x * x + y * y + z * z); }
    double dot(const Vec3d& o) const { return x * o.x + y * o.y + z * o.z; }
    Vec3d cross(const Vec3d& o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    // Divides by the length when it is not 0, then sets to 0 every coordinate below the tolerance.
    Vec3d& normalize();
    Vec3d normalized() const {
        Vec3d v = *this;
        v.normalize();
        return v;
    }

    Vec3d& operator+=(const Vec3d& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3d& operator-=(const Vec3d& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3d operator-() const { return {-x, -y, -z}; }
    friend Vec3d operator+(Vec3d a, const Vec3d& b) { return a += b; }
    friend Vec3d operator-(Vec3d a, const Vec3d& b) { return a -= b; }
    friend Vec3d operator*(const Vec3d& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3d operator*(double s, const Vec3d& a) { return {a.x * s, a.y * s, a.z * s}; }
};

inline constexpr Vec3d axisX{1.0, 0.0, 0.0};
inline constexpr Vec3d axisY{0.0, 1.0, 0.0};
inline constexpr Vec3d axisZ{0.0, 0.0, 1.0};

// Point equality relative to the points' size: 2·|a − b| / m < tol with m = |a| + |b| (1 when
// that is below the tolerance).
MARVISH_EXPORT bool equals(const Vec3d& a, const Vec3d& b);
inline Vec3d cross(const Vec3d& a, const Vec3d& b) {
    return a.cross(b);
}
inline double dot(const Vec3d& a, const Vec3d& b) {
    return a.dot(b);
}
inline Vec3d add(const Vec3d& a, const Vec3d& b) {
    return a + b;
}
inline Vec3d sub(const Vec3d& a, const Vec3d& b) {
    return a - b;
}
inline Vec3d scale(const Vec3d& a, double s) {
    return a * s;
}
inline double length(const Vec3d& a) {
    return a.length();
}
// Angle of v in the plane, in [0, 2π); 0 for a vector shorter than the tolerance.
MARVISH_EXPORT double planeAngle(const Vec3d& v);
inline double planeAngle(const Vec3d& a, const Vec3d& b) {
    return planeAngle(b - a);
}

class Retta;

// Plane of strain: ε(x, y) = e0 + kx·y − ky·x.
class MARVISH_EXPORT Deform {
public:
    enum AsseResult { asseFound = 1, uniformNonNegative = 2, uniformNegative = 3 };

    double e0 = 0.0; // strain at the origin
    double kx = 0.0; // curvature that multiplies y
    double ky = 0.0; // curvature that multiplies −x

    constexpr Deform() = default;
    constexpr Deform(double e0_, double kx_, double ky_) : e0(e0_), kx(kx_), ky(ky_) {}
    void set(double e0_, double kx_, double ky_) {
        e0 = e0_;
        kx = kx_;
        ky = ky_;
    }

    double eps(double x, double y) const { return e0 + kx * y - ky * x; }
    double eps(const Vec3d& p) const { return eps(p.x, p.y); }

    // Re-expresses the plane in the frame with origin (x0, y0) turned by `angle`; toglobal is the
    // exact inverse.
    void tolocal(double x0, double y0, double angle);
    void toglobal(double x0, double y0, double angle);

    // Neutral axis over the reference length `dim` (the section's characteristic size). The strain
    // grows towards the left of the directed axis.
    AsseResult AsseNeutro(Retta& axis, double dim) const;
    // Distance from the neutral axis at which the strain differs by `eps`; false for a zero curvature.
    bool distNNeps(double eps, double& dist) const;

    Deform operator+(const Deform& o) const { return {e0 + o.e0, kx + o.kx, ky + o.ky}; }
};

// A strain line in the (y, ε) plane through (y1, e1) and (y2, e2).
class MARVISH_EXPORT EpsilonRetta {
public:
    double y1 = 0.0, e1 = 0.0, y2 = 0.0, e2 = 0.0;

    constexpr EpsilonRetta() = default;
    constexpr EpsilonRetta(double y1_, double e1_, double y2_, double e2_)
        : y1(y1_), e1(e1_), y2(y2_), e2(e2_) {}
    void set(double y1_, double e1_, double y2_, double e2_) {
        y1 = y1_;
        e1 = e1_;
        y2 = y2_;
        e2 = e2_;
    }

    double eps(double y) const;
    double getAngle() const;
    // The plane ε = e0 + k·y of the line.
    void getDeform(double& e0, double& k) const;
    // The coordinate where the strain is 0.
    double getYn() const;
};

struct MARVISH_EXPORT EpsilonPoint {
    double y = 0.0, eps = 0.0;
    constexpr EpsilonPoint() = default;
    constexpr EpsilonPoint(double a, double b) : y(a), eps(b) {}
    void set(double a, double b) {
        y = a;
        eps = b;
    }
};

// One point (strain, stress) of a piecewise-linear stress–strain law.
struct MARVISH_EXPORT LinPoint {
    double eps = 0.0, sigma = 0.0;
    constexpr LinPoint() = default;
    constexpr LinPoint(double e, double s) : eps(e), sigma(s) {}
    void set(double e, double s) {
        eps = e;
        sigma = s;
    }
};

class Segment;

// A directed line through p0 with the unit direction u; valid is 0 when built from a zero direction.
// A default line is the x axis.
class MARVISH_EXPORT Retta {
public:
    int valid = 1;
    Vec3d p0;
    Vec3d u{1.0, 0.0, 0.0};

    Retta() = default;
    Retta(const Vec3d& p, const Vec3d& dir) { set(p, dir); }
    void set(const Vec3d& p, const Vec3d& dir);

    // Positive on the left of the line; snapped to 0 when small relative to the coordinate along it.
    double signedDistance(const Vec3d& p) const;
    bool containsPoint(const Vec3d& p) const;
    // 0: the lines cross at out; 2: they coincide (out = p0); 3: parallel and distinct.
    int intersect(const Retta& other, Vec3d& out) const;
    // 0: crossing within the segment; 1: crossing outside it (or at an end without withEnds);
    // 2: parallel with the segment's start on the line (out = start); 3: parallel, apart.
    int intersectSegment(const Segment& s, Vec3d& out, bool withEnds) const;
};

class MARVISH_EXPORT Segment {
public:
    int valid = 0;
    Vec3d a, b;

    Segment() = default;
    Segment(const Vec3d& a_, const Vec3d& b_) : valid(equals(a_, b_) ? 0 : 1), a(a_), b(b_) {}
    // Whether p lies on the segment in the plane (z ignored).
    bool containsPoint(const Vec3d& p, bool withEnds) const;
};

// Base of every movable component: the transformation reaches all its points through getPoints.
class MARVISH_EXPORT PTrasformer {
protected:
    virtual void getPoints(IndirectPtrArray<Vec3d>& pts) = 0;

public:
    virtual ~PTrasformer() = default;
    virtual void setEpsDimension(double d) = 0;

    // toLocal ≠ 0: move the origin to (x0, y0), then turn by −angle; toLocal = 0: the inverse.
    // Only x and y of the points change; afterwards the object recomputes its characteristic size.
    void tranform(double x0, double y0, double angle, int toLocal);
};

// The same transformation on a plain array of points.
class MARVISH_EXPORT baseTrasformer {
public:
    void tranform(double x0, double y0, double angle, int toLocal, int n, Vec3d* p) const;
};

// An origin and three axes.
class MARVISH_EXPORT CoordFrame {
public:
    Vec3d origin;
    Vec3d ax{1.0, 0.0, 0.0}, ay{0.0, 1.0, 0.0}, az{0.0, 0.0, 1.0};

    void identity();
    // The arbitrary-axis construction of the DXF format for the normal n.
    void fromNormal(const Vec3d& n, const Vec3d* origin = nullptr);
    void fromAxes(const Vec3d& o, const Vec3d& x, const Vec3d& y, const Vec3d& z);
    // In place on n points; vectorsOnly leaves the origin out.
    void toLocal(int n, Vec3d* p, bool vectorsOnly) const;
    void toWorld(int n, Vec3d* p, bool vectorsOnly) const;
    // Sets this frame from (o, normal) and reflects the points across that plane.
    void mirror(int n, Vec3d* p, const Vec3d& o, const Vec3d& normal, bool vectorsOnly);
};

} // namespace marvish
