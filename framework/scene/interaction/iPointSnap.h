#pragma once
// The geometric snap modes: to vertices (iPointSnap), to midpoints of edges (iCentroidSnap), to
// intersections of edges (iIntersectionSnap) and to the nearest point of an edge (iNearestSnap).
// collectGeometry turns the gathered iSnapGeometry records into world candidates, kept in one
// static container per class and reused between calls (not re-entrant: only snapMulti calls the
// snaps); snap picks one for the cursor through the shared selection findPointSnap.
//
// Candidates are tested against the pick region with iSnapRegion::pointIn and segmentNear
// only: the cursor box in the orthographic views, the window square in the perspective view.
// Only vertex arrays of type osg::Vec3Array are read.
//
// The selection (findPointSnap), with S the world-to-window matrix of the viewer's camera:
// candidates whose window position lies within 15 px of the cursor in x and in y are kept; the
// nearest kept one (over x, y and window depth; the earlier one on equal distances) wins when it
// is closer than 15 px. With an ortho snap behaviour other than 0 in a standard view (lookups
// 0 to 5) the depth is left out, and among the kept candidates within 1 px of the winner the
// last one not farther from the input plane than the world origin (behaviour 1) wins, and is
// then put on the plane. Each coordinate is finally rounded to a multiple of 1 / precision.

#include "framework/scene/interaction/iBaseSnap.h"

#include "korrin_export.h"

#include <list>
#include <vector>

namespace osg {
class PrimitiveSet;
}
class iInputPlane;

// One edge near the cursor: the primitive set it came from, its two vertex indices and its two
// world endpoints.
struct KORRIN_EXPORT iSnapSegment {
    osg::PrimitiveSet* primitiveSet = nullptr;
    int index0 = 0;
    int index1 = 0;
    osg::Vec3f p0;
    osg::Vec3f p1;
};

class KORRIN_EXPORT iPointSnap : public iBaseSnap {
    KESTRUM_DECLARE(iPointSnap, iBaseSnap, 1)

public:
    iPointSnap();

    bool snap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor) override;
    // Every vertex in the region, record by record, in vertex-array order.
    bool collectGeometry(const std::list<iSnapGeometry>& geometries) override;

    // The candidates of the last collectGeometry.
    static const std::vector<osg::Vec3f>& getCandidates();

    // The camera state findPointSnap works with: the world-to-window matrix, the view lookup
    // and the input plane (may be null).
    struct Selection {
        osg::Matrixd worldToWindow;
        int lookup = 0;
        const iInputPlane* plane = nullptr;
    };
    // The selection of one candidate for the cursor (window pixels, origin at the bottom left).
    static bool selectPoint(const Selection& selection, osg::Vec3f& point, const osg::Vec2f& cursor,
                            const std::vector<osg::Vec3f>& candidates);
    // View x projection x window of the viewer's camera (the window matrix only with a viewport).
    static osg::Matrixd worldToWindow(iViewer* viewer);

    // The largest window distance, in pixels, at which a candidate is taken.
    static constexpr float Tolerance = 15.f;

protected:
    bool findPointSnap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor,
                       const std::vector<osg::Vec3f>& candidates);
};

class KORRIN_EXPORT iCentroidSnap : public iPointSnap {
    KESTRUM_DECLARE(iCentroidSnap, iPointSnap, 1)

public:
    iCentroidSnap();

    bool snap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor) override;
    // The midpoints of the near edges of GL_LINES pairs and GL_QUADS.
    bool collectGeometry(const std::list<iSnapGeometry>& geometries) override;

    static const std::vector<osg::Vec3f>& getCandidates();
};

class KORRIN_EXPORT iIntersectionSnap : public iPointSnap {
    KESTRUM_DECLARE(iIntersectionSnap, iPointSnap, 1)

public:
    iIntersectionSnap();

    bool snap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor) override;
    // The near edges of GL_LINES pairs, GL_QUADS and GL_POLYGON (its closing edge included).
    bool collectGeometry(const std::list<iSnapGeometry>& geometries) override;

    static const std::list<iSnapSegment>& getSegments();
    // For every ordered pair of segments, the point of the first closest to the second's line,
    // when it lies between 0.01 and 0.99 of the first.
    static void intersections(const std::list<iSnapSegment>& segments, std::vector<osg::Vec3f>& out);
};

class KORRIN_EXPORT iNearestSnap : public iPointSnap {
    KESTRUM_DECLARE(iNearestSnap, iPointSnap, 1)

public:
    iNearestSnap();

    bool snap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor) override;
    // The near edges, as the intersection snap takes them.
    bool collectGeometry(const std::list<iSnapGeometry>& geometries) override;

    static const std::list<iSnapSegment>& getSegments();
    // The foot of the cursor on every segment whose foot lies at least 5 px from both of its
    // ends on the screen (S the world-to-window matrix).
    static void feet(const osg::Matrixd& S, const osg::Vec2f& cursor, const std::list<iSnapSegment>& segments,
                     std::vector<osg::Vec3f>& out);
};
