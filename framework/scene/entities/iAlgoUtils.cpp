/*
 * Answers geometric questions by calculation alone: nothing is kept between calls, and results
 * leave through return values and reference arguments. The segment test is the base layer; the
 * polyline test runs it against one edge after another, and the search for free top edges casts
 * its rays through the polyline test. That search depends on the segment test rejecting contacts
 * at end points. Point containment and angle extraction stand on their own.
 */
#include "framework/scene/entities/iAlgoUtils.h"

#include <osg/Quat>

#include <algorithm>
#include <cmath>

namespace {

bool tooShort(const osg::Vec3f& v, double epsilon) {
    return std::fabs(v.x()) < epsilon && std::fabs(v.y()) < epsilon && std::fabs(v.z()) < epsilon;
}

} // namespace

bool iAlgoUtils::linelineIntersect3d(const osg::Vec3f& p1, const osg::Vec3f& p2, const osg::Vec3f& p3,
                                     const osg::Vec3f& p4, osg::Vec3f& pa, osg::Vec3f& pb, double& mua,
                                     double& mub, double epsilon) {
    const osg::Vec3f p43 = p4 - p3;
    if (tooShort(p43, epsilon))
        return false;
    const osg::Vec3f p21 = p2 - p1;
    if (tooShort(p21, epsilon))
        return false;
    const osg::Vec3f p13 = p1 - p3;

    // Dot products in single precision, as the points are.
    const double d1343 = p13 * p43;
    const double d4321 = p43 * p21;
    const double d1321 = p13 * p21;
    const double d4343 = p43 * p43;
    const double d2121 = p21 * p21;

    // Equals |p21|² · |p43|² · sin² of the angle between the segments, so epsilon is compared with
    // a value that shrinks with the lengths as well as with the angle.
    const double denominator = d2121 * d4343 - d4321 * d4321;
    if (std::fabs(denominator) < epsilon)
        return false; // parallel
    // For (0,0,0)-(2,0,0) against (1,-1,0)-(1,1,0) the denominator is 4·4 - 0 = 16 and the
    // numerator 2·0 - (-2)·4 = 8, so mua = 0.5, mub = 2 / 4 = 0.5 and both closest points are
    // (1,0,0).
    const double numerator = d1343 * d4321 - d1321 * d4343;

    mua = numerator / denominator;
    if (mua < epsilon || mua > 1.0 - epsilon)
        return false;
    mub = (d1343 + d4321 * mua) / d4343;
    if (mub < epsilon || mub > 1.0 - epsilon)
        return false;

    pa = p1 + p21 * static_cast<float>(mua);
    pb = p3 + p43 * static_cast<float>(mub);
    return true;
}

bool iAlgoUtils::lineIntersectPolygon3d(osg::Vec3Array* polygon, const osg::Vec3f& p0, const osg::Vec3f& p1,
                                        double tolerance, double epsilon) {
    if (!polygon || polygon->size() < 2)
        return false;
    const osg::Vec3Array& points = *polygon;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        osg::Vec3f pa, pb;
        double mua = 0.0, mub = 0.0;
        if (linelineIntersect3d(p0, p1, points[i], points[i + 1], pa, pb, mua, mub, epsilon) &&
            (pa - pb).length() <= tolerance)
            return true;
    }
    return false;
}

bool iAlgoUtils::extractfreeEdgeOnPolygonTop(osg::Vec3Array* polygon, std::vector<int>& indices) {
    if (!polygon || polygon->empty())
        return false;
    const osg::Vec3Array& points = *polygon;
    float highest = points[0].y();
    for (const osg::Vec3f& p : points)
        highest = std::max(highest, p.y());
    // The rays must end above every point: a highest y of 2.5 gives 2.51, and an outline wholly
    // below zero gives 0.01.
    const float top = std::max(0.0f, highest) + 0.01f;

    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const osg::Vec3f& a = points[i];
        const osg::Vec3f& b = points[i + 1];
        if (std::fabs(a.x() - b.x()) < 0.0001f)
            continue; // vertical
        // A ray starts on the outline itself. The edges meeting at that point are crossed at
        // parameter 0 of the ray, which the segment test rejects, so they do not hide their own
        // end.
        const bool hit = lineIntersectPolygon3d(polygon, a, osg::Vec3f(a.x() - 0.02f, top, a.z()), 0.0001, 0.0001) ||
                         lineIntersectPolygon3d(polygon, a, osg::Vec3f(a.x() + 0.02f, top, a.z()), 0.0001, 0.0001) ||
                         lineIntersectPolygon3d(polygon, b, osg::Vec3f(b.x() - 0.02f, top, b.z()), 0.0001, 0.0001) ||
                         lineIntersectPolygon3d(polygon, b, osg::Vec3f(b.x() + 0.02f, top, b.z()), 0.0001, 0.0001);
        if (!hit) {
            indices.push_back(static_cast<int>(i));
            indices.push_back(static_cast<int>(i + 1));
        }
    }
    return !indices.empty();
}

bool iAlgoUtils::polygonInPolygon(const osg::Vec2dArray& inner, const osg::Vec2dArray& outer) {
    for (const osg::Vec2d& p : inner) {
        if (outer.empty())
            return false;
        bool inside = false;
        const std::size_t n = outer.size();
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const osg::Vec2d& pi = outer[i];
            const osg::Vec2d& pj = outer[j];
            // The first condition also keeps the division from meeting equal y values. For (0.5,
            // 0.5) in the unit square only the side x = 1 toggles, giving one crossing: inside.
            if ((pi.y() > p.y()) != (pj.y() > p.y()) &&
                p.x() < (p.y() - pi.y()) * (pj.x() - pi.x()) / (pj.y() - pi.y()) + pi.x())
                inside = !inside;
        }
        if (!inside)
            return false;
    }
    return true;
}

void iAlgoUtils::matrixAnglesToEuler(const osg::Matrixd& m, double& aboutX, double& aboutY, double& aboutZ) {
    osg::Vec3d translation, scale;
    osg::Quat rotation, scaleOrientation;
    m.decompose(translation, rotation, scale, scaleOrientation);
    const double x = rotation.x(), y = rotation.y(), z = rotation.z(), w = rotation.w();
    // These formulas need a unit quaternion, hence the decomposition that splits off the scale. A
    // quarter turn about X has x = w = √½, which gives atan2(1, 0) = π/2 here and 0 for the other
    // two angles.
    aboutX = std::atan2(2.0 * (w * x + y * z), w * w - x * x - y * y + z * z);
    // Rounding can push the sine of a quarter turn just past 1, where asin has no value.
    aboutY = std::asin(std::clamp(2.0 * (w * y - x * z), -1.0, 1.0));
    aboutZ = std::atan2(2.0 * (x * y + z * w), w * w + x * x - y * y - z * z);
}
