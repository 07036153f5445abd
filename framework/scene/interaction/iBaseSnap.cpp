/*
 * Moves a tool's input point to nearby geometry by picking once around the cursor and passing the
 * hits through a chain of snap objects. snapMulti drives it: hitGeometries picks a window square,
 * filters the hit nodes down to geometries owned by document objects and records each with a
 * shared pick region; every active snap then collects from those records and may move the point.
 * The region tests rest on two pieces of geometry: oriented box overlap for orthographic views and
 * clipping in window coordinates for perspective. Precision, orthographic behaviour and the
 * exclusion list are static state shared by all snap objects.
 */
#include "framework/scene/interaction/iBaseSnap.h"

#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/viewer/iViewer.h"

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Viewport>
#include <osgUtil/IntersectionVisitor>
#include <osgUtil/PolytopeIntersector>

#include <algorithm>
#include <cmath>
#include <unordered_set>

KESTRUM_REGISTER(iBaseSnap)

namespace {

// State common to every snap object. The exclusion set holds counted references, so an excluded
// node stays alive until it is removed from the list.
struct SnapStatics {
    float precision = 1.0e8f;
    iBaseSnap::iOrthoSnapBevahior orthoBehavior = iBaseSnap::OrthoSnapDepth;
    iBaseSnap::ExclusionList exclusion;
};

SnapStatics& statics() {
    // Built on first use, so code that runs during static initialisation can call the accessors
    // without depending on the order of translation units.
    static SnapStatics s;
    return s;
}

// Clip coordinates of a world point (row vectors).
osg::Vec4d toClip(const osg::Matrixd& worldToClip, const osg::Vec3f& p) {
    return osg::Vec4d(p.x(), p.y(), p.z(), 1.0) * worldToClip;
}

// The window position of a clip point in front of the camera (w > 0).
osg::Vec2d toWindow(const osg::Matrixd& window, const osg::Vec4d& clip) {
    // Divides by w, so callers must first reject or clip points with w at or near zero.
    const osg::Vec3d ndc(clip.x() / clip.w(), clip.y() / clip.w(), clip.z() / clip.w());
    const osg::Vec3d w = ndc * window;
    return osg::Vec2d(w.x(), w.y());
}

// Liang-Barsky: whether the 2D segment a-b meets the rectangle [x0, x1] x [y0, y1].
bool segmentMeetsRect(const osg::Vec2d& a, const osg::Vec2d& b, double x0, double y0, double x1, double y1) {
    // The segment is a + t(b - a), and [t0, t1] is the part still inside the edges tested so far.
    // For a = (0,5), b = (10,5) and the square [4,6] x [4,6], the left edge raises t0 to 0.4 and
    // the right edge lowers t1 to 0.6, so it meets.
    double t0 = 0.0, t1 = 1.0;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x() - x0, x1 - a.x(), a.y() - y0, y1 - a.y()};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this edge: there is no crossing to compute and dividing would fail. A
        // negative q means the whole segment lies outside it.
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return false;
            continue;
        }
        // A negative p means the segment enters across this edge, so t raises the start; otherwise
        // it leaves and t lowers the end.
        const double t = q[i] / p[i];
        if (p[i] < 0.0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1)
            return false;
    }
    return true;
}

// Two unit vectors perpendicular to the unit vector d and to each other.
void perpendiculars(const osg::Vec3f& d, osg::Vec3f& u, osg::Vec3f& v) {
    // The helper must not be nearly parallel to d, or the cross product would shrink towards zero.
    // With d = (1,0,0) the y axis is taken instead of x.
    const osg::Vec3f helper = std::fabs(d.x()) < 0.9f ? osg::Vec3f(1, 0, 0) : osg::Vec3f(0, 1, 0);
    u = d ^ helper;
    u.normalize();
    v = d ^ u;
    v.normalize();
}

} // namespace

// ---- oriented boxes ----------------------------------------------------------------------------

void iOOBBSet(iOOBBox& box, const osg::Vec3f& center, const osg::Vec3f& axis0, const osg::Vec3f& axis1,
              const osg::Vec3f& axis2, double extent0, double extent1, double extent2) {
    box.center = center;
    box.axis[0] = axis0;
    box.axis[1] = axis1;
    box.axis[2] = axis2;
    box.extent[0] = extent0;
    box.extent[1] = extent1;
    box.extent[2] = extent2;
}

bool iOOBBBoxPointIn(const iOOBBox* box, osg::Vec3f point) {
    if (!box)
        return false;
    const osg::Vec3f t = point - box->center;
    for (int k = 0; k < 3; ++k) {
        // The distance from the centre along axis k. It compares with the extent in world units
        // only if the axes have unit length.
        const float d = t * box->axis[k];
        if (std::fabs(double(d)) > box->extent[k] + 1e-6)
            return false;
    }
    return true;
}

// Looks for an axis on which the projections of the two boxes do not overlap, and stops at the
// first one found. Both boxes need perpendicular unit axes, because b is handled in the frame of
// a. A null box overlaps nothing.
bool iOOBBBoxIntBox(const iOOBBox* a, const iOOBBox* b) {
    if (!a || !b)
        return false;
    const osg::Vec3f T = b->center - a->center;
    double R[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The cosine between axis i of a and axis j of b; it converts directions between the
            // two frames without further vector work.
            R[i][j] = a->axis[i] * b->axis[j];
            absR[i][j] = std::fabs(R[i][j]);
        }
    // T in a's frame.
    const double t[3] = {T * a->axis[0], T * a->axis[1], T * a->axis[2]};
    const double* ea = a->extent;
    const double* eb = b->extent;

    // The axes of a.
    for (int i = 0; i < 3; ++i) {
        // Half the width of b projected on axis i of a. The boxes are apart when the centre
        // distance exceeds the sum of both half widths; equality counts as touching.
        const double rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb)
            return false;
    }
    // The axes of b.
    for (int j = 0; j < 3; ++j) {
        const double ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        // The centre distance along axis j of b, computed from t, which is already in a's frame.
        const double tb = t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j];
        if (std::fabs(tb) > ra + eb[j])
            return false;
    }
    // Nearly parallel axes: the cross products vanish, and the face tests decided.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (absR[i][j] > 0.999999)
                return true;
    // The nine cross products a.axis i x b.axis j.
    for (int i = 0; i < 3; ++i) {
        // The other two axes in cyclic order. For i = 0 and j = 0 the cross product in a's frame
        // is (0, -R[2][0], R[1][0]), which gives tl = t[2]R[1][0] - t[1]R[2][0] below.
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const double ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const double rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            const double tl = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(tl) > ra + rb)
                return false;
        }
    }
    return true;
}

// ---- pick region -------------------------------------------------------------------------------

bool iSnapRegion::pointIn(const osg::Vec3f& world) const {
    if (!perspective)
        return iOOBBBoxPointIn(&box, world);
    const osg::Vec4d clip = toClip(worldToClip, world);
    // A point behind the camera would be mirrored into the window by the divide and could seem to
    // lie under the cursor.
    if (clip.w() <= 0.0)
        return false;
    const osg::Vec2d w = toWindow(windowMatrix, clip);
    return std::fabs(w.x() - cursor.x()) <= tolerance && std::fabs(w.y() - cursor.y()) <= tolerance;
}

bool iSnapRegion::segmentNear(const osg::Vec3f& a, const osg::Vec3f& b) const {
    // Orthographic case: the segment becomes a box without thickness and goes through the box
    // overlap test.
    if (!perspective) {
        osg::Vec3f d = b - a;
        const float length = d.length();
        // A segment of zero length has no direction to build axes from, so it is tested as a
        // point.
        if (length <= 0.f)
            return iOOBBBoxPointIn(&box, a);
        d /= length;
        osg::Vec3f u, v;
        perpendiculars(d, u, v);
        iOOBBox segment;
        // From (0,0,0) to (10,0,0) this gives centre (5,0,0) and half length 5 along x, with zero
        // extents across.
        iOOBBSet(segment, (a + b) * 0.5f, d, u, v, length * 0.5, 0.0, 0.0);
        return iOOBBBoxIntBox(&box, &segment);
    }
    osg::Vec4d ca = toClip(worldToClip, a);
    osg::Vec4d cb = toClip(worldToClip, b);
    // Keep the part in front of the camera.
    const double eps = 1e-9;
    if (ca.w() <= eps && cb.w() <= eps)
        return false;
    // Moves the end behind the camera to w = eps. This must happen in clip coordinates, before the
    // divide, where the segment is still linear. With w = 3 at b and -1 at a, the new end lies
    // about 3/4 of the way from b to a. The divisor is positive because just one end is behind.
    if (ca.w() <= eps)
        ca = cb + (ca - cb) * ((cb.w() - eps) / (cb.w() - ca.w()));
    else if (cb.w() <= eps)
        cb = ca + (cb - ca) * ((ca.w() - eps) / (ca.w() - cb.w()));
    const osg::Vec2d wa = toWindow(windowMatrix, ca);
    const osg::Vec2d wb = toWindow(windowMatrix, cb);
    return segmentMeetsRect(wa, wb, cursor.x() - tolerance, cursor.y() - tolerance, cursor.x() + tolerance,
                            cursor.y() + tolerance);
}

// ---- snap base ---------------------------------------------------------------------------------

iBaseSnap::iBaseSnap() = default;
// Copies the layer as a plain pointer, so both snaps refer to the same layer and neither owns it.
iBaseSnap::iBaseSnap(const iBaseSnap& other)
    : Kestrum(other), _layer(other._layer), _active(other._active), _needGeometry(other._needGeometry) {}
iBaseSnap& iBaseSnap::operator=(const iBaseSnap& other) {
    Kestrum::operator=(other);
    _layer = other._layer;
    _active = other._active;
    _needGeometry = other._needGeometry;
    return *this;
}
iBaseSnap::~iBaseSnap() = default;

bool iBaseSnap::snap(iViewer*, osg::Vec3f&, const osg::Vec2f&) {
    return false;
}

// snapMulti calls snap only after this returned true, even for a mode that needs no geometry. Such
// a mode must therefore override this too and return true for an empty list.
bool iBaseSnap::collectGeometry(const std::list<iSnapGeometry>&) {
    return false;
}

float iBaseSnap::getPrecision() {
    return statics().precision;
}

void iBaseSnap::setPrecision(float precision) {
    statics().precision = precision;
}

iBaseSnap::iOrthoSnapBevahior iBaseSnap::getOrthoSnapBevahior() {
    return statics().orthoBehavior;
}

void iBaseSnap::setOrthoSnapBevahior(iOrthoSnapBevahior behavior) {
    statics().orthoBehavior = behavior;
}

// Null entries are skipped and adding a node twice has no further effect, so a single removal
// undoes any number of additions.
void iBaseSnap::addExclusionList(const std::vector<osg::ref_ptr<osg::Node>>& nodes) {
    for (const auto& node : nodes)
        if (node)
            statics().exclusion.insert(node);
}

void iBaseSnap::removeExclusionList(const std::vector<osg::ref_ptr<osg::Node>>& nodes) {
    for (const auto& node : nodes)
        statics().exclusion.erase(node);
}

void iBaseSnap::clearExclusionList() {
    statics().exclusion.clear();
}

const iBaseSnap::ExclusionList& iBaseSnap::getExclusionList() {
    return statics().exclusion;
}

bool iBaseSnap::isExcluded(osg::Node* node) {
    const ExclusionList& list = statics().exclusion;
    // The temporary reference raises and drops the node's count, so the node must already be owned
    // elsewhere. The empty check comes first and spares this work when nothing is excluded.
    return !list.empty() && list.count(osg::ref_ptr<osg::Node>(node)) != 0;
}

iBaseSnap* iBaseSnap::snapMulti(const std::vector<iBaseSnap*>& snaps, iGeometricsLayer* layer, iViewer* viewer,
                                osg::Vec3f& point, const osg::Vec2f& cursor) {
    std::list<iSnapGeometry> candidates;
    bool anyActive = false;
    bool needGeometry = false;
    // A first pass decides whether the scene has to be picked at all; one active snap that needs
    // geometry is enough.
    for (iBaseSnap* snap : snaps)
        if (snap && snap->getActive()) {
            anyActive = true;
            needGeometry = needGeometry || snap->getNeedGeometry();
        }
    // Leaves the point untouched.
    if (!anyActive)
        return nullptr;
    if (needGeometry)
        hitGeometries(layer, viewer, cursor.x(), cursor.y(), PickTolerance, candidates);
    iBaseSnap* result = nullptr;
    for (iBaseSnap* snap : snaps) {
        if (!snap || !snap->getActive())
            continue;
        // Set before collecting, so that the mode can already use the layer there.
        snap->setGeometricsLayer(layer);
        // Each snap receives the point as the previous ones left it. If two snaps apply in turn,
        // the second starts from the first one's result and is the one returned.
        if (snap->collectGeometry(candidates) && snap->snap(viewer, point, cursor))
            result = snap;
    }
    return result;
}

namespace {

// The parent of `node` on the way up: the one on the picked path at the first step, the first
// parent afterwards.
osg::Group* upward(osg::Node* node, const osg::NodePath* path, int index) {
    // A node can have several parents; the picked path tells through which of them it was hit. The
    // index must be the node's own position on that path.
    if (path && index > 0 && index < int(path->size()) && (*path)[index] == node)
        return (*path)[index - 1]->asGroup();
    return node->getNumParents() ? node->getParent(0) : nullptr;
}

// The document object whose renderer group holds `node` (on the picked path at `index`), or null.
osg::Group* findOwner(iGeometricsLayer* layer, osg::Node* node, const osg::NodePath* path, int index) {
    osg::Node* current = node;
    bool first = true;
    while (current) {
        // The index fits only the starting node, so the path is dropped after the first step.
        osg::Group* parent = upward(current, first ? path : nullptr, index);
        first = false;
        if (!parent)
            return nullptr;
        // Both conditions must hold: a container by name whose parent is not relative to the layer
        // is passed over and the climb goes on. For nested objects the innermost owner is found
        // first.
        if (current->getName() == iBaseModel::RendererContainerName && layer->isRelative(parent))
            return parent;
        current = parent;
    }
    return nullptr;
}

// The first child of the owner's renderer group that lies on one of the node's parental paths.
osg::Node* findRendererNode(osg::Group* owner, osg::Node* node) {
    // Null when the node is the owner itself or its renderer group, or when the owner's first
    // child is not that group. The caller then skips the mask test for the renderer.
    if (node == owner || owner->getNumChildren() == 0)
        return nullptr;
    osg::Group* container = owner->getChild(0)->asGroup();
    if (!container || container->getName() != iBaseModel::RendererContainerName || node == container)
        return nullptr;
    // These paths run from the root down to the node, so a renderer child above the node at any
    // depth is found on them.
    const osg::NodePathList paths = node->getParentalNodePaths();
    for (unsigned int i = 0; i < container->getNumChildren(); ++i) {
        osg::Node* child = container->getChild(i);
        if (child == node)
            return child;
        for (const osg::NodePath& p : paths)
            if (std::find(p.begin(), p.end(), child) != p.end())
                return child;
    }
    return nullptr;
}

} // namespace

bool iBaseSnap::hitGeometries(iGeometricsLayer* layer, iViewer* viewer, float x, float y, int tolerance,
                              std::list<iSnapGeometry>& out) {
    // The result reports the list, not this pick: records from an earlier call still give true.
    if (!layer || !viewer)
        return !out.empty();
    osg::Camera* camera = viewer->getCamera();
    if (!camera || !camera->getViewport())
        return !out.empty();

    // 1. Matrices (row vectors: p . V . P . W).
    const osg::Matrixd W = camera->getViewport()->computeWindowMatrix();
    const osg::Matrixd P = camera->getProjectionMatrix();
    const osg::Matrixd V = camera->getViewMatrix();
    // Window to world, used for the pick width and the perspective box centre. M3 below stops at
    // eye coordinates.
    const osg::Matrixd M1 = osg::Matrixd::inverse(V * P * W);
    const osg::Matrixd Mi = camera->getInverseViewMatrix();
    const osg::Matrixd M3 = osg::Matrixd::inverse(P * W);
    // 2. The pick width in world units at window depth 0.
    const double d = ((osg::Vec3d(tolerance, 0, 0) * M1) - (osg::Vec3d(0, 0, 0) * M1)).length();
    // 3.-5. The cursor region.
    const bool perspective = viewer->getCurrentView()->projectionType == 0;
    iSnapRegion region;
    region.perspective = perspective;
    // Kept apart from the window matrix because the region tests need w before the divide.
    region.worldToClip = V * P;
    region.windowMatrix = W;
    region.cursor.set(x, y);
    region.tolerance = float(tolerance);
    // The cursor in eye coordinates. For the orthographic box its z is replaced by 0, which puts
    // the centre level with the eye; the long extent then reaches both ways along the view
    // direction.
    const osg::Vec3d e = osg::Vec3d(x, y, 0) * M3;
    // In the perspective view the box is centred on the cursor at the near plane; the region
    // tests use the window square there.
    const osg::Vec3d centre = perspective ? osg::Vec3d(x, y, 0) * M1 : osg::Vec3d(e.x(), e.y(), 0) * Mi;
    osg::Vec3f axes[3];
    for (int k = 0; k < 3; ++k) {
        osg::Vec3d unit(0, 0, 0);
        unit[k] = 1.0;
        // transform3x3 leaves out the translation, so these are the camera's x, y and z directions
        // in world coordinates.
        axes[k] = osg::Vec3f(osg::Matrixd::transform3x3(unit, Mi));
        if (axes[k].length() > 0.f)
            axes[k].normalize();
    }
    // The extents are half sizes, so the box reaches the tolerance to each side like the pick
    // square. If a pixel covers 0.1 units in an orthographic view, a tolerance of 15 gives d = 1.5
    // and a box 3 units wide.
    iOOBBSet(region.box, osg::Vec3f(centre), axes[0], axes[1], axes[2], d, d, 1.0e6);

    // 6. The pick.
    osg::ref_ptr<osgUtil::PolytopeIntersector> intersector = new osgUtil::PolytopeIntersector(
        osgUtil::Intersector::WINDOW, x - tolerance, y - tolerance, x + tolerance, y + tolerance);
    osgUtil::IntersectionVisitor visitor(intersector.get());
    camera->accept(visitor);
    if (!intersector->containsIntersections())
        return !out.empty();

    // 7. The nodes of the picked paths, each once.
    std::unordered_set<osg::Node*> visited;
    const bool filterActive = iGeometricsLayer::getSnapFilterActive();
    const std::set<std::string>& filter = iGeometricsLayer::getSnapFilter();
    for (const auto& hit : intersector->getIntersections()) {
        const osg::NodePath& path = hit.nodePath;
        for (int index = 0; index < int(path.size()); ++index) {
            osg::Node* node = path[index];
            // Hit paths share their upper nodes, which would otherwise be tested again for each
            // hit. A node's owner and matrix thus come from the first path it appears on, and a
            // rejected node is not tried again.
            if (!visited.insert(node).second)
                continue;
            if (isExcluded(node))
                continue;
            osg::Group* owner = findOwner(layer, node, &path, index);
            if (!owner)
                continue;
            if (!viewer->isRendererMaskNodeEnabled(node))
                continue;
            // Hiding a renderer also hides the nodes below it, so the renderer above the node is
            // tested as well.
            if (osg::Node* renderer = findRendererNode(owner, node))
                if (!viewer->isRendererMaskNodeEnabled(renderer))
                    continue;
            if (filterActive) {
                // An object drawn inside another object's renderer group counts as that object.
                osg::Group* tested = owner;
                // Searching upwards from the owner finds an enclosing object, if there is one, and
                // its class name is then what the filter sees.
                if (osg::Group* outer = findOwner(layer, owner, nullptr, 0))
                    tested = outer;
                if (filter.count(tested->className()) == 0)
                    continue;
            }
            // Excluding an object removes everything it owns from snapping, even though its geodes
            // are not in the exclusion list themselves.
            if (!iNodeGroup::isNodeFlagSet(owner, 0) || !iNodeGroup::isNodeFlagSet(owner, 4) || isExcluded(owner))
                continue;
            // Groups and transforms on the path pass through the same tests but end here, since
            // records are made from geodes.
            osg::Geode* geode = node->asGeode();
            if (!geode || !iNodeGroup::isNodeFlagSet(geode, 4))
                continue;
            // A hit without a matrix had no transform above it, so its local coordinates are
            // already world coordinates.
            const osg::Matrixd matrix = hit.matrix.valid() ? osg::Matrixd(*hit.matrix) : osg::Matrixd::identity();
            // Records all geometries of the geode, not just the drawable that was hit; the snap
            // modes narrow them down with the region.
            for (unsigned int i = 0; i < geode->getNumDrawables(); ++i)
                if (osg::Geometry* geometry = geode->getDrawable(i)->asGeometry()) {
                    iSnapGeometry record;
                    record.box = region.box;
                    record.matrix = matrix;
                    // A plain pointer: the record is usable only while the scene graph keeps the
                    // geometry.
                    record.geometry = geometry;
                    record.region = region;
                    out.push_back(record);
                }
        }
    }
    return !out.empty();
}
