#pragma once
// The snap framework. A snap moves the input point of a tool to a characteristic place of the
// geometry near the cursor. The geometrics layer keeps one object of every registered snap class
// for the whole process (iGeometricsLayer::registerSnapClass) and hands them out by class name;
// the snap modes derive from iBaseSnap.
//
// For one cursor position, snapMulti gathers the geometry under the cursor once
// (hitGeometries: one pick, recorded as iSnapGeometry records, each with the pick region) and runs
// every active snap on the same point; the last snap that applies wins.
//
// The pick region: in the orthographic views the cursor box (iOOBBox), the pick square
// extended along the view direction, in world coordinates. In the perspective view that box is
// not a square about the cursor, so there the region is the pick square in window coordinates.
// The snap modes test candidates through iSnapRegion, which picks the right test.
//
// GUI thread only; the statics and the candidate lists are not guarded.

#include "korrin_export.h"

#include "platform/kestrum/Kestrum.h"

#include <osg/Matrixd>
#include <osg/Vec2f>
#include <osg/Vec3f>
#include <osg/ref_ptr>

#include <list>
#include <set>
#include <vector>

namespace osg {
class Geometry;
class Node;
} // namespace osg
class iGeometricsLayer;
class iViewer;

// An oriented box in world coordinates: centre, three axes and the half extents along them.
struct KORRIN_EXPORT iOOBBox {
    osg::Vec3f center{0, 0, 0};
    osg::Vec3f axis[3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    double extent[3] = {0.0, 0.0, 0.0};
};

KORRIN_EXPORT void iOOBBSet(iOOBBox& box, const osg::Vec3f& center, const osg::Vec3f& axis0,
                            const osg::Vec3f& axis1, const osg::Vec3f& axis2, double extent0, double extent1,
                            double extent2);
// |(p - centre) . axis k| <= extent k + 1e-6 for the three axes.
KORRIN_EXPORT bool iOOBBBoxPointIn(const iOOBBox* box, osg::Vec3f point);
// The separating-axis test; touching boxes overlap.
KORRIN_EXPORT bool iOOBBBoxIntBox(const iOOBBox* a, const iOOBBox* b);

// The pick region of one gathering, as the snap modes test it.
struct KORRIN_EXPORT iSnapRegion {
    // The cursor box (orthographic views; in the perspective view an approximation, not used by
    // the tests below).
    iOOBBox box;
    // True in the perspective view (projection type 0): the tests use the window square.
    bool perspective = false;
    // World to clip coordinates (view x projection) and clip to window (the viewport's matrix
    // after the divide).
    osg::Matrixd worldToClip;
    osg::Matrixd windowMatrix;
    // The cursor in window pixels (origin at the bottom left) and the half size of the square.
    osg::Vec2f cursor{0, 0};
    float tolerance = 0.f;

    // Whether a world point is in the region: in the box, or in the perspective view when it
    // lies in front of the camera and projects to within the tolerance of the cursor in x and y.
    bool pointIn(const osg::Vec3f& world) const;
    // Whether a world segment is near: it meets the box, or in the perspective view both ends
    // are in the region or the part in front of the camera projects across the square.
    bool segmentNear(const osg::Vec3f& a, const osg::Vec3f& b) const;
};

// One candidate geometry near the cursor: the pick region (the same for every record of one
// gathering), the geometry's local-to-world matrix and the geometry, owned by the scene graph.
struct KORRIN_EXPORT iSnapGeometry {
    iOOBBox box;
    osg::Matrixd matrix;
    osg::Geometry* geometry = nullptr;
    iSnapRegion region;
};

class KORRIN_EXPORT iBaseSnap : public Kestrum {
    KESTRUM_DECLARE(iBaseSnap, Kestrum, 1)

public:
    // How the point snaps resolve candidates that coincide on the screen in a standard view: 0
    // keeps their depth, 1 compares them on the screen only.
    enum iOrthoSnapBevahior : unsigned int { OrthoSnapDepth = 0, OrthoSnapScreen = 1 };

    using ExclusionList = std::set<osg::ref_ptr<osg::Node>>;

    iBaseSnap();
    iBaseSnap(const iBaseSnap& other);
    iBaseSnap& operator=(const iBaseSnap& other);
    ~iBaseSnap() override;

    // Moves `point` and returns true when the snap applies; false here.
    virtual bool snap(iViewer* viewer, osg::Vec3f& point, const osg::Vec2f& cursor);
    // Takes what the mode needs of the gathered records; true when it found anything. False here.
    virtual bool collectGeometry(const std::list<iSnapGeometry>& geometries);

    bool getActive() const { return _active; }
    void setActive(bool active) { _active = active; }
    bool getNeedGeometry() const { return _needGeometry; }
    void setNeedGeometry(bool need) { _needGeometry = need; }
    iGeometricsLayer* getGeometricsLayer() const { return _layer; }
    void setGeometricsLayer(iGeometricsLayer* layer) { _layer = layer; }

    static float getPrecision();
    static void setPrecision(float precision);
    static iOrthoSnapBevahior getOrthoSnapBevahior();
    static void setOrthoSnapBevahior(iOrthoSnapBevahior behavior);

    static void addExclusionList(const std::vector<osg::ref_ptr<osg::Node>>& nodes);
    static void removeExclusionList(const std::vector<osg::ref_ptr<osg::Node>>& nodes);
    static void clearExclusionList();
    static const ExclusionList& getExclusionList();
    static bool isExcluded(osg::Node* node);

    // Appends the candidate records under the window position (x, y) (pixels, origin at the
    // bottom left); true when `out` is not empty afterwards. Nothing without a layer, a viewer
    // or a viewport.
    static bool hitGeometries(iGeometricsLayer* layer, iViewer* viewer, float x, float y, int tolerance,
                              std::list<iSnapGeometry>& out);
    // Runs the active snaps on `point`, all of them, in list order; returns the last one that
    // applied, or null. Gathers once, and only when an active snap needs geometry.
    static iBaseSnap* snapMulti(const std::vector<iBaseSnap*>& snaps, iGeometricsLayer* layer, iViewer* viewer,
                                osg::Vec3f& point, const osg::Vec2f& cursor);

    // The pick tolerance of snapMulti, in pixels.
    static constexpr int PickTolerance = 15;

private:
    iGeometricsLayer* _layer = nullptr;
    bool _active = true;
    bool _needGeometry = true;
};
