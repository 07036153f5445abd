#pragma once
// Small geometric questions: closest points of two 3D segments, a segment against an open
// polyline, point-in-polygon containment of a whole outline, the free top edges of a section
// outline and the Euler angles of a matrix.

#include "korrin_export.h"

#include <osg/Array>
#include <osg/Matrixd>
#include <osg/Vec3f>

#include <vector>

class KORRIN_EXPORT iAlgoUtils {
public:
    iAlgoUtils() = delete;

    // The closest points pa on p1p2 and pb on p3p4, at the parameters mua and mub (the
    // shortest line between two lines). False for a segment shorter than epsilon in every
    // component, for parallel segments, and when either parameter lies within epsilon of 0 or
    // 1 or outside (segments that only touch at an end point do not count); mua and mub are
    // set as far as they were computed, pa and pb only on success.
    static bool linelineIntersect3d(const osg::Vec3f& p1, const osg::Vec3f& p2, const osg::Vec3f& p3,
                                    const osg::Vec3f& p4, osg::Vec3f& pa, osg::Vec3f& pb, double& mua,
                                    double& mub, double epsilon);
    // True when the segment p0p1 passes within `tolerance` of an edge i -> i+1 of the polygon
    // (the loop is not closed: there is no edge from the last point back to the first). False
    // for a null polygon or one of fewer than two points.
    static bool lineIntersectPolygon3d(osg::Vec3Array* polygon, const osg::Vec3f& p0, const osg::Vec3f& p1,
                                       double tolerance, double epsilon);
    // Appends to `indices` (without clearing it) the pairs i, i+1 of the non-vertical edges
    // that can be seen from above: no ray from either end point going up, 0.02 to the left or
    // to the right, meets another edge. True when `indices` is not empty afterwards; false for
    // a null or empty polygon, which leaves `indices` untouched.
    static bool extractfreeEdgeOnPolygonTop(osg::Vec3Array* polygon, std::vector<int>& indices);
    // True when every point of `inner` lies inside the closed outline `outer` (even-odd
    // crossing rule; points on vertices and edges follow the rule's own asymmetry). True for an
    // empty inner outline, false for an empty outer outline.
    static bool polygonInPolygon(const osg::Vec2dArray& inner, const osg::Vec2dArray& outer);
    // The rotation of m as angles about X, Y and Z (radians), such that
    // rotate(aboutX, X) x rotate(aboutY, Y) x rotate(aboutZ, Z) is that rotation in the
    // row-vector convention.
    static void matrixAnglesToEuler(const osg::Matrixd& m, double& aboutX, double& aboutY, double& aboutZ);
};
