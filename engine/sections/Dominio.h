#pragma once
// A closed polygon, stored counter-clockwise whatever order its vertices were given in, with the
// exact area integrals up to the third order, clipping by a line, point containment and offsetting.

#include "marvish_export.h"

#include "engine/sections/MarvishArrays.h"
#include "engine/sections/MarvishGeometry.h"

#include <vector>

namespace marvish {

class MARVISH_EXPORT Dominio {
public:
    Dominio() = default;
    Dominio(int n, const Vec3d* p) { setVertices(n, p); }
    Dominio(const Dominio&) = default;
    Dominio& operator=(const Dominio&) = default;
    Dominio(Dominio&&) noexcept = default;
    Dominio& operator=(Dominio&&) noexcept = default;
    virtual ~Dominio() = default;

    // Index of the vertex nearest to one corner of the bounding box (first index on ties):
    // (xmin, ymin), (xmax, ymin), (xmax, ymax), (xmin, ymax). −1 for an empty polygon.
    virtual int nearestToMinMin() const;
    virtual int nearestToMaxMin() const;
    virtual int nearestToMaxMax() const;
    virtual int nearestToMinMax() const;
    // Adds v to every point.
    virtual void shift(const Vec3d& v);

    // Vertex setter: closes the polygon (unless the last point repeats the first) and stores it
    // counter-clockwise. Fewer than two points or a null array give the two-point polygon at the origin.
    void setVertices(int n, const Vec3d* p);
    // setVertices(getCount(), points()) without copying the vertices first.
    void setOwnVertices();
    void setVerticesXY(int n, const double* x, const double* y);
    // Back to the empty polygon (no points, sign 1).
    void clear();

    // The i-th point; with a positive sign the index counts from the end.
    Vec3d* get(int i);
    const Vec3d* get(int i) const;
    Vec3d* points() { return m_pts.data(); }
    const Vec3d* points() const { return m_pts.data(); }
    int getCount() const { return static_cast<int>(m_pts.size()); }
    int getGivenOrientation() const { return m_givenCCW; }
    int isSet() const { return m_set; }
    double getSign() const { return m_sign; }

    // Area integrals: A, ∫y, ∫x, ∫y², ∫x², ∫xy, ∫y³ (Ixxx), ∫x³ (Iyyy), ∫xy² (Ixxy), ∫x²y (Iyyx).
    double Area() const;
    double Sx() const;
    double Sy() const;
    double Ix() const;
    double Iy() const;
    double Ixy() const;
    double Ixxx() const;
    double Iyyy() const;
    double Ixxy() const;
    double Iyyx() const;

    Vec3d centroid() const;
    void bounds(Vec3d& min, Vec3d& max) const;
    // Second moment of the area about the line.
    double In(const Retta& l) const;
    bool contains(const Vec3d& p, bool onEdge) const;
    // The part on the left of the line (side 1) or on its right (side 0); null when nothing is left.
    // The caller owns the result.
    Dominio* clipBySide(const Retta& l, int side, int cleanup) const;
    // Replaces the contents of out with the points where the line meets the edges.
    void crossings(const Retta& l, MyArrayNoCopy<Vec3d>& out) const;
    // Moves every edge by t along its inner normal; returns the new count.
    int offset(double t);
    void removeDegenerate();

private:
    template <typename F> double edgeSum(F f) const;
    double integralIxPlusIy(double sign) const;

    std::vector<Vec3d> m_pts;
    int m_givenCCW = 1;
    int m_set = 0;
    double m_sign = 1.0;
};

} // namespace marvish
