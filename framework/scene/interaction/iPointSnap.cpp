/*
 * Finds the point to snap to near the cursor, in two phases. collectGeometry fills a static store
 * with vertices, edge midpoints or edges in world coordinates that pass each record's region test;
 * snap then turns the store into candidate points and hands them to findPointSnap. That method
 * gathers the view's matrix, lookup and input plane for selectPoint, which compares candidates
 * with the cursor in window coordinates and returns a world point. Edge-based snaps compute
 * intersections or feet on each call, between the two phases. A snap uses whatever the last
 * collection left, so collection has to come first.
 */
#include "framework/scene/interaction/iPointSnap.h"

#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/viewer/iViewer.h"

#include <osg/Camera>
#include <osg/Geometry>
#include <osg/Viewport>

#include <cmath>

KESTRUM_REGISTER(iPointSnap)
KESTRUM_REGISTER(iCentroidSnap)
KESTRUM_REGISTER(iIntersectionSnap)
KESTRUM_REGISTER(iNearestSnap)

namespace {

// The candidate storage of each class, reused between calls.
std::vector<osg::Vec3f>& pointCandidates() {
    // Being static, the store is shared by all instances of the class: a collection made by one
    // replaces the candidates of the others. The three stores below work the same way.
    static std::vector<osg::Vec3f> points;
    return points;
}
std::vector<osg::Vec3f>& centroidCandidates() {
    static std::vector<osg::Vec3f> points;
    return points;
}
std::list<iSnapSegment>& intersectionSegments() {
    static std::list<iSnapSegment> segments;
    return segments;
}
std::list<iSnapSegment>& nearestSegments() {
    static std::list<iSnapSegment> segments;
    return segments;
}

// Gives null when there is no geometry or when its vertices are not a Vec3Array; callers skip such
// a record.
const osg::Vec3Array* vertexArray(const iSnapGeometry& record) {
    return record.geometry ? dynamic_cast<const osg::Vec3Array*>(record.geometry->getVertexArray()) : nullptr;
}

// The world position of vertex `index` of the record's geometry (v x M).
osg::Vec3f worldVertex(const iSnapGeometry& record, const osg::Vec3Array& vertices, unsigned int index) {
    // The product is computed in double and narrowed to float only at the end, which limits
    // rounding under large translations.
    return osg::Vec3f(osg::Vec3d(vertices[index]) * record.matrix);
}

// Calls edge(i0, i1) for every edge of the primitive set that the mode takes: pairs of GL_LINES,
// the four edges of each complete group of GL_QUADS and, when `polygons`, the edges of a
// GL_POLYGON with its closing edge.
template <class Edge> void forEachEdge(const osg::PrimitiveSet& set, bool polygons, Edge edge) {
    const unsigned int n = set.getNumIndices();
    switch (set.getMode()) {
    case GL_LINES:
        // Writing i + 1 < n rather than i < n - 1 keeps an empty set from wrapping the unsigned
        // count. A last unpaired index is dropped: five indices give the edges (0, 1) and (2, 3).
        for (unsigned int i = 0; i + 1 < n; i += 2)
            edge(set.index(i), set.index(i + 1));
        break;
    case GL_QUADS:
        // Six indices give one quad, as the second group is incomplete. The modulo closes the
        // quad: k = 3 joins index 3 to index 0.
        for (unsigned int i = 0; i + 3 < n; i += 4)
            for (unsigned int k = 0; k < 4; ++k)
                edge(set.index(i + k), set.index(i + (k + 1) % 4));
        break;
    case GL_POLYGON:
        // The size test also protects index(n - 1) below from an empty set.
        if (!polygons || n < 2)
            break;
        for (unsigned int k = 0; k + 1 < n; ++k)
            edge(set.index(k), set.index(k + 1));
        edge(set.index(n - 1), set.index(0));
        break;
    // Other modes, such as strips, fans and triangles, give no edges, so the edge-based snaps do
    // not see them.
    default:
        break;
    }
}

// The near edges of every record, in record and primitive-set order.
void collectSegments(const std::list<iSnapGeometry>& geometries, std::list<iSnapSegment>& out) {
    // The store is emptied even when no record follows, so edges of an earlier collection cannot
    // be snapped to.
    out.clear();
    for (const iSnapGeometry& record : geometries) {
        const osg::Vec3Array* vertices = vertexArray(record);
        if (!vertices || vertices->empty())
            continue;
        for (unsigned int s = 0; s < record.geometry->getNumPrimitiveSets(); ++s) {
            osg::PrimitiveSet* set = record.geometry->getPrimitiveSet(s);
            if (!set)
                continue;
            forEachEdge(*set, true, [&](unsigned int i0, unsigned int i1) {
                // An index past the end of the vertex array drops its edge instead of reading
                // outside the array.
                if (i0 >= vertices->size() || i1 >= vertices->size())
                    return;
                const osg::Vec3f a = worldVertex(record, *vertices, i0);
                const osg::Vec3f b = worldVertex(record, *vertices, i1);
                if (record.region.segmentNear(a, b))
                    out.push_back(iSnapSegment{set, int(i0), int(i1), a, b});
            });
        }
    }
}

bool allBelow(const osg::Vec3f& v, float limit) {
    return std::fabs(v.x()) < limit && std::fabs(v.y()) < limit && std::fabs(v.z()) < limit;
}

} // namespace

// ---- iPointSnap --------------------------------------------------------------------------------

iPointSnap::iPointSnap() {
    setActive(true);
    setNeedGeometry(true);
}

const std::vector<osg::Vec3f>& iPointSnap::getCandidates() {
    return pointCandidates();
}

// Walks the vertex array and not the primitive sets, so a vertex no primitive uses is a candidate
// too, and positions stored twice appear twice.
bool iPointSnap::collectGeometry(const std::list<iSnapGeometry>& geometries) {
    std::vector<osg::Vec3f>& points = pointCandidates();
    points.clear();
    for (const iSnapGeometry& record : geometries) {
        const osg::Vec3Array* vertices = vertexArray(record);
        if (!vertices)
            continue;
        for (unsigned int i = 0; i < vertices->size(); ++i) {
            const osg::Vec3f p = worldVertex(record, *vertices, i);
            if (record.region.pointIn(p))
                points.push_back(p);
        }
    }
    return !points.empty();
}

bool iPointSnap::snap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor) {
    return findPointSnap(viewer, point, cursor, pointCandidates());
}

// Without a camera the result is the identity, so window coordinates equal world ones;
// findPointSnap refuses that case itself.
osg::Matrixd iPointSnap::worldToWindow(iViewer* viewer) {
    osg::Camera* camera = viewer ? viewer->getCamera() : nullptr;
    if (!camera)
        return osg::Matrixd::identity();
    // Vectors multiply from the left here (v x M), so the matrices stand in the order they apply:
    // view, projection, window. Without a viewport the result stays in normalized device
    // coordinates.
    osg::Matrixd S = camera->getViewMatrix() * camera->getProjectionMatrix();
    if (camera->getViewport())
        S = S * camera->getViewport()->computeWindowMatrix();
    return S;
}

bool iPointSnap::findPointSnap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor,
                               const std::vector<osg::Vec3f>& candidates) {
    if (!viewer || !viewer->getCamera())
        return false;
    Selection selection;
    selection.worldToWindow = worldToWindow(viewer);
    selection.lookup = int(viewer->getCurrentViewLookup());
    selection.plane = viewer->getIPlane();
    return selectPoint(selection, point, cursor, candidates);
}

// Works in three steps: keep the candidates close to the cursor, pick the nearest, then in an
// orthogonal view choose among those that overlap it on screen. The point is written only on
// success, so after a false return the caller's value is unchanged.
bool iPointSnap::selectPoint(const Selection& selection, osg::Vec3f& point, const osg::Vec2f& cursor,
                             const std::vector<osg::Vec3f>& candidates) {
    struct Kept {
        int index;
        osg::Vec3f window;
        osg::Vec3f world;
    };
    const iOrthoSnapBevahior behavior = getOrthoSnapBevahior();
    std::vector<Kept> kept;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const osg::Vec3f s = osg::Vec3f(osg::Vec3d(candidates[i]) * selection.worldToWindow);
        // A cheap square test first; the round one follows on the nearest record. Depth counts in
        // the distance only for OrthoSnapDepth, otherwise z is set to 0 and points behind one
        // another are equally near.
        if (std::fabs(s.x() - cursor.x()) <= Tolerance && std::fabs(s.y() - cursor.y()) <= Tolerance)
            kept.push_back({int(i), osg::Vec3f(s.x(), s.y(), behavior == OrthoSnapDepth ? s.z() : 0.f),
                            candidates[i]});
    }
    if (kept.empty())
        return false;

    const osg::Vec3f at(cursor.x(), cursor.y(), 0.f);
    std::size_t nearest = 0;
    float best = (kept[0].window - at).length();
    for (std::size_t k = 1; k < kept.size(); ++k) {
        const float d = (kept[k].window - at).length();
        // The strict comparison keeps the earliest candidate when distances are equal.
        if (d < best) {
            best = d;
            nearest = k;
        }
    }
    // Refuses the corners of the square: an offset of 0.8 Tolerance on both axes passes the first
    // test, but its length is about 1.13 Tolerance.
    if (!(best < Tolerance))
        return false;

    int chosen = kept[nearest].index;
    const bool ortho = selection.lookup >= 0 && selection.lookup <= 5 && behavior != OrthoSnapDepth;
    if (ortho) {
        const osg::Vec3f ref = kept[nearest].window;
        const bool byPlane = behavior == OrthoSnapScreen && selection.plane;
        const double r = byPlane ? selection.plane->pointDistance(osg::Vec3f(0, 0, 0)) : 0.0;
        for (const Kept& record : kept) {
            // Only records within one window unit of the nearest compete, so the choice here
            // cannot move the snap visibly on screen.
            if ((record.window - ref).length() > 1.0f)
                continue;
            // The threshold r stays fixed through the loop, so the last record in candidate order
            // that does not exceed it is chosen. Without the plane both values are 0 and the last
            // overlapping record is taken.
            const double value = byPlane ? selection.plane->pointDistance(record.world) : 0.0;
            if (!(value > r))
                chosen = record.index;
        }
    }
    osg::Vec3f result = candidates[std::size_t(chosen)];
    // Drops the point onto the input plane along its normal. With normal (0, 0, 1) and distance 3,
    // (4, 5, 3) becomes (4, 5, 0).
    if (ortho && selection.plane) {
        const double d = selection.plane->pointDistance(result);
        result = result - selection.plane->getNormal() * float(d);
    }
    const double precision = double(getPrecision());
    // Precision is the number of steps per unit: at 100, 1.236 becomes 123.6, rounds to 124 and
    // gives 1.24. Zero, negative or non-finite values turn the rounding off, which also avoids a
    // division by zero.
    if (precision > 0.0 && std::isfinite(precision))
        for (int k = 0; k < 3; ++k) {
            const double scaled = std::round(double(result[k]) * precision);
            if (std::isfinite(scaled))
                result[k] = float(scaled / precision);
        }
    point = result;
    return true;
}

// ---- iCentroidSnap -----------------------------------------------------------------------------

iCentroidSnap::iCentroidSnap() {
    setActive(false);
}

const std::vector<osg::Vec3f>& iCentroidSnap::getCandidates() {
    return centroidCandidates();
}

bool iCentroidSnap::collectGeometry(const std::list<iSnapGeometry>& geometries) {
    std::vector<osg::Vec3f>& points = centroidCandidates();
    points.clear();
    for (const iSnapGeometry& record : geometries) {
        const osg::Vec3Array* vertices = vertexArray(record);
        if (!vertices || vertices->empty())
            continue;
        for (unsigned int s = 0; s < record.geometry->getNumPrimitiveSets(); ++s) {
            const osg::PrimitiveSet* set = record.geometry->getPrimitiveSet(s);
            if (!set)
                continue;
            // Polygon edges are left out here, unlike in collectSegments, so a GL_POLYGON gives no
            // midpoints.
            forEachEdge(*set, false, [&](unsigned int i0, unsigned int i1) {
                if (i0 >= vertices->size() || i1 >= vertices->size())
                    return;
                const osg::Vec3f a = worldVertex(record, *vertices, i0);
                const osg::Vec3f b = worldVertex(record, *vertices, i1);
                // The region is tested against the whole edge, so a midpoint may lie outside it;
                // findPointSnap later checks the midpoint itself against the cursor.
                if (record.region.segmentNear(a, b))
                    points.push_back((a + b) * 0.5f);
            });
        }
    }
    return !points.empty();
}

bool iCentroidSnap::snap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor) {
    if (centroidCandidates().empty())
        return false;
    return findPointSnap(viewer, point, cursor, centroidCandidates());
}

// ---- iIntersectionSnap -------------------------------------------------------------------------

iIntersectionSnap::iIntersectionSnap() {
    setActive(false);
}

const std::list<iSnapSegment>& iIntersectionSnap::getSegments() {
    return intersectionSegments();
}

bool iIntersectionSnap::collectGeometry(const std::list<iSnapGeometry>& geometries) {
    collectSegments(geometries, intersectionSegments());
    return !intersectionSegments().empty();
}

// Gives, for each ordered pair, the point of the first segment nearest to the line through the
// second. Visiting pairs both ways lets each segment take the role of the first, so one crossing
// can be listed twice.
void iIntersectionSnap::intersections(const std::list<iSnapSegment>& segments, std::vector<osg::Vec3f>& out) {
    out.clear();
    for (auto first = segments.begin(); first != segments.end(); ++first)
        for (auto second = segments.begin(); second != segments.end(); ++second) {
            if (first == second)
                continue;
            const osg::Vec3f& a = first->p0;
            const osg::Vec3f u = first->p1 - first->p0;
            const osg::Vec3f v = second->p1 - second->p0;
            const osg::Vec3f w = a - second->p0;
            if (allBelow(v, 1e-6f) || allBelow(u, 1e-6f))
                continue; // a degenerate segment
            // The products of two vectors are dot products. For (0,0,0)-(10,0,0) and
            // (5,-5,0)-(5,5,0), uu and vv are 100, uv is 0, uw is -50 and vw is 50, so den is
            // 10000, s is 0.5 and the point is (5, 0, 0).
            const double uu = u * u, uv = u * v, vv = v * v, uw = u * w, vw = v * w;
            const double den = uu * vv - uv * uv;
            // den falls to zero as the directions become parallel, and s is divided by it.
            if (std::fabs(den) < 1e-6)
                continue; // parallel lines
            const double s = (uv * vw - uw * vv) / den;
            // Leaves out one percent at each end of the first segment, so edges that merely share
            // a corner give no intersection there.
            if (s < 0.01 || s > 0.99)
                continue;
            out.push_back(osg::Vec3f(osg::Vec3d(a) + osg::Vec3d(u) * s));
        }
}

bool iIntersectionSnap::snap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor) {
    std::vector<osg::Vec3f> candidates;
    // Computed anew on each call over all ordered pairs, so the cost grows with the square of the
    // count: 100 segments make 9900 pairs.
    intersections(intersectionSegments(), candidates);
    if (candidates.empty())
        return false;
    return findPointSnap(viewer, point, cursor, candidates);
}

// ---- iNearestSnap ------------------------------------------------------------------------------

iNearestSnap::iNearestSnap() {
    setActive(false);
}

const std::list<iSnapSegment>& iNearestSnap::getSegments() {
    return nearestSegments();
}

bool iNearestSnap::collectGeometry(const std::list<iSnapGeometry>& geometries) {
    collectSegments(geometries, nearestSegments());
    return !nearestSegments().empty();
}

// Drops a perpendicular from the cursor on each segment in window coordinates, S being the
// world-to-window matrix, and returns the feet as world points on the segments.
void iNearestSnap::feet(const osg::Matrixd& S, const osg::Vec2f& cursor, const std::list<iSnapSegment>& segments,
                        std::vector<osg::Vec3f>& out) {
    out.clear();
    const osg::Matrixd inverse = osg::Matrixd::inverse(S);
    const osg::Vec3d at(cursor.x(), cursor.y(), 0.0);
    for (const iSnapSegment& segment : segments) {
        const osg::Vec3d a(segment.p0), b(segment.p1);
        const osg::Vec3d sa = a * S, sb = b * S;
        osg::Vec3d dir = sb - sa;
        const double len = dir.length();
        // A segment seen end-on at one window point has no direction; dir stays zero, proj is 0
        // and the range test below skips it.
        if (len > 0.0)
            dir /= len;
        // For a segment from (100, 100, 0) to (200, 100, 0) and the cursor at (130, 104), proj is
        // 30 and the foot is (130, 100, 0).
        const double proj = (at - sa) * dir;
        // Keeps the foot at least 5 window units from both ends, so a segment shorter than 10
        // never gives one. The negated form also refuses NaN.
        if (!(proj >= 5.0 && proj <= len - 5.0))
            continue;
        const osg::Vec3d f = (sa + dir * proj) * inverse;
        const double length = (b - a).length();
        if (!(length > 0.0))
            continue;
        // The foot is taken back to world and used only as a fraction of the segment's length, so
        // the candidate is built from the segment's own end points.
        const double k = (f - a).length() / length;
        out.push_back(osg::Vec3f(a + (b - a) * k));
    }
}

bool iNearestSnap::snap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor) {
    std::vector<osg::Vec3f> candidates;
    feet(worldToWindow(viewer), cursor, nearestSegments(), candidates);
    if (candidates.empty())
        return false;
    // The range test in feet looks along the segment only; how far the foot lies from the cursor
    // is judged here, with the same tolerance as for vertices.
    return findPointSnap(viewer, point, cursor, candidates);
}
