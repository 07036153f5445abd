#pragma once
// The spline evaluator of the curve primitive: it turns control points into the polyline that
// is drawn. Two curves:
// - approximating: a clamped uniform B-spline of order 3 (quadratic pieces) from the first to
//   the last control point, pulled towards the others; 5 x density output points (5 x the
//   number of control points for a negative density). The closed flag plays no part. With two
//   control points the curve is the segment between them, evenly sampled.
// - interpolating: a natural cubic spline through every control point, one unit of parameter per
//   piece, open (n pieces) or closed (n + 1 pieces, the last back to the first point), sampled
//   `density` times per piece after the first point.
// No state, no instances. All arithmetic in double precision, stored in single precision.

#include "framework/cadsupport/tobrek/Tobrek.h"

#include <osg/Array>

#include <vector>

// One cubic piece of one coordinate: a + b u + c u^2 + d u^3 for u in [0, 1].
struct TOBREK_EXPORT iCubicData {
    iCubicData() = default;
    iCubicData(double a_, double b_, double c_, double d_) : a(a_), b(b_), c(c_), d(d_) {}
    double evaluate(double u) const { return ((d * u + c) * u + b) * u + a; }

    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
};

class TOBREK_EXPORT iSpline {
public:
    iSpline() = delete;

    // False, with the output untouched, for fewer than 2 control points; otherwise the curve's
    // points replace the output's content and the result is true.
    static bool createSpline(osg::Vec3Array* controlPoints, bool closed, bool interpolate, int density,
                             osg::Vec3Array* output);

protected:
    friend class iSplineTestAccess;

    // One coordinate (0 x, 1 y, 2 z) of the interpolating curve, sampled `steps` times per piece.
    static void computeSplineVal(int coordinate, const osg::Vec3Array* controlPoints, bool closed, int steps,
                                 std::vector<double>& values);
    // The natural cubic spline through x[0..n]: n pieces.
    static void computeCubicOpen(int n, const std::vector<double>& x, std::vector<iCubicData>& cubics);
    // The closed cubic spline through x[0..n] and back to x[0]: n + 1 pieces.
    static void computeCubicClosed(int n, const std::vector<double>& x, std::vector<iCubicData>& cubics);
    // The clamped uniform knot vector of order t for control points 0..n (n + t + 1 entries).
    static void splineKnots(std::vector<int>& knots, int n, int t);
    // res points of the B-spline of order t into `output` (which already holds res points).
    static void splineCurve(osg::Vec3Array* controlPoints, int n, std::vector<int>& knots, int t,
                            osg::Vec3Array* output, int res);
    static void splinePoint(const std::vector<int>& knots, int n, int t, double v,
                            osg::Vec3Array* controlPoints, osg::Vec3f* output);
    // The Cox-de Boor weight of control point k at parameter v.
    static double splineBlend(int k, int t, const std::vector<int>& knots, double v);
    // Stores values[i] into that coordinate of point i, for every point.
    static void assignData(int coordinate, osg::Vec3Array* points, const std::vector<double>& values);
};
