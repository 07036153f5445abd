/*
 * Turns a window rectangle into the document objects seen in it. iPolytopePick intersects the
 * camera's scene with the rectangle and drops clipped hits; findSelectablePairs then reads a hit's
 * node path and lets findParentGeometricContainer climb to the owning object; iHitGeometries
 * chains the two for one cursor point. No state is kept between calls, but node masks in the scene
 * change while the intersection runs.
 */
#include "framework/scene/interaction/iSelectionHelpers.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/viewer/iViewer.h"

#include <osg/Camera>
#include <osgUtil/IntersectionVisitor>

#include <algorithm>
#include <map>

// ---- bounds under the viewer's masks ---------------------------------------------------------

iComputeSelBoundsVisitor::iComputeSelBoundsVisitor(iViewer* viewer)
    : osg::ComputeBoundsVisitor(osg::NodeVisitor::TRAVERSE_ALL_CHILDREN), _viewer(viewer) {}

// With a null viewer or a disabled mask the traversal stops at this node, so nothing below it adds
// to the bounds.
void iComputeSelBoundsVisitor::apply(osg::Node& node) {
    if (_viewer && _viewer->isRendererMaskNodeEnabled(&node))
        traverse(node);
}

namespace korrin {

namespace {

// Hides a group by node mask for the lifetime of the guard and gives it its own mask back.
class HiddenGroup {
public:
    // A node mask of 0 makes a visitor skip the whole group. The pointer is not owned, so the
    // group must outlive the guard; a null group makes the guard do nothing.
    explicit HiddenGroup(osg::Group* group) : _group(group) {
        if (_group) {
            _mask = _group->getNodeMask();
            _group->setNodeMask(0);
        }
    }
    ~HiddenGroup() {
        if (_group)
            _group->setNodeMask(_mask);
    }
    // A copy would write the saved mask back a second time, perhaps over a later change.
    HiddenGroup(const HiddenGroup&) = delete;
    HiddenGroup& operator=(const HiddenGroup&) = delete;

private:
    osg::Group* _group;
    osg::Node::NodeMask _mask = 0;
};

} // namespace

iPolytopeHits iPolytopePick(iNodeLayer* layer, iViewer* viewer, double xMin, double yMin, double xMax,
                            double yMax) {
    iPolytopeHits hits;
    if (!viewer || !viewer->getCamera())
        return hits;
    osg::ref_ptr<osgUtil::PolytopeIntersector> picker =
        new osgUtil::PolytopeIntersector(osgUtil::Intersector::WINDOW, xMin, yMin, xMax, yMax);
    {
        // A null layer or one of another type gives null here, and the guards then hide nothing.
        auto* geometrics = dynamic_cast<iGeometricsLayer*>(layer);
        // The inner block ends the guards right after the traversal, so both masks are back before
        // the hits are examined.
        HiddenGroup planes(geometrics ? geometrics->getIPlanes() : nullptr);
        HiddenGroup interactive(geometrics ? geometrics->getInteractiveLayer() : nullptr);
        osgUtil::IntersectionVisitor visitor(picker.get());
        viewer->getCamera()->accept(visitor);
    }
    const bool clipped = viewer->getClipBoxEnabled();
    for (const osgUtil::PolytopeIntersector::Intersection& hit : picker->getIntersections()) {
        if (clipped) {
            // The hit point is in the drawable's local coordinates, while the clip test takes a
            // world point; without a matrix the local point already is the world point.
            const osg::Vec3d world =
                hit.matrix.valid() ? hit.localIntersectionPoint * (*hit.matrix) : hit.localIntersectionPoint;
            if (viewer->isPointClipped(osg::Vec3f(world)))
                continue;
        }
        hits.push_back(hit);
    }
    return hits;
}

// For object > container > renderer > geode > drawable, a call with the geode steps to the
// renderer, then to the container, and returns the object with the renderer in child. When the
// root is reached first the result is null and child is left unwritten.
osg::Group* findParentGeometricContainer(iNodeLayer* layer, osg::Node* node, std::vector<osg::Node*>& path,
                                         osg::Node** child) {
    if (!node)
        return nullptr;
    osg::Node* current = node;
    osg::Node* below = nullptr;
    bool first = true;
    while (current) {
        if (current->getNumParents() == 0)
            return nullptr;
        osg::Group* parent = nullptr;
        if (first) {
            // A shared node can have several parents; the path tells which one this hit came
            // through.
            for (osg::Group* candidate : current->getParents())
                if (std::find(path.begin(), path.end(), candidate) != path.end()) {
                    parent = candidate;
                    break;
                }
            if (!parent)
                return nullptr;
            first = false;
        } else {
            parent = current->getParent(0);
        }
        // The name alone is not enough: a container whose parent the layer does not accept is
        // climbed past.
        if (current->getName() == iBaseModel::RendererContainerName && layer && layer->isRelative(parent)) {
            if (child)
                *child = below ? below : current;
            return parent;
        }
        below = current;
        current = parent;
    }
    return nullptr;
}

bool findSelectablePairs(std::vector<osg::Node*>& path, iNodeLayer* layer, iViewer* viewer, osg::Group*& object,
                         osg::Node*& drawable) {
    object = nullptr;
    drawable = nullptr;
    if (!viewer || !layer)
        return false;
    osg::Node* leaf = path.empty() ? nullptr : path.back();
    osg::Group* candidate = path.size() >= 2 ? path[path.size() - 2]->asGroup() : nullptr;
    if (!leaf || !candidate || !viewer->isRendererMaskNodeEnabled(candidate))
        return false;
    osg::Node* renderer = nullptr;
    osg::Group* owner = findParentGeometricContainer(layer, candidate, path, &renderer);
    // The renderer stays null when no owner was found, and this test is then skipped.
    if (renderer && !viewer->isRendererMaskNodeEnabled(renderer))
        return false;
    object = owner ? owner : candidate;
    drawable = leaf;
    return true;
}

bool iHitGeometries(iNodeLayer* layer, iViewer* viewer, int x, int y, std::vector<osg::ref_ptr<osg::Node>>& out) {
    if (!layer)
        return false;
    out.clear();
    const double cx = x, cy = y;
    std::map<osg::Group*, osg::Node*> seen;
    // The cursor at (100, 50) picks over (95, 45) to (105, 55). The hits are taken by non-const
    // reference because findSelectablePairs wants a modifiable path.
    for (osgUtil::PolytopeIntersector::Intersection& hit : iPolytopePick(layer, viewer, cx - 5, cy - 5, cx + 5, cy + 5)) {
        osg::Group* object = nullptr;
        osg::Node* drawable = nullptr;
        if (!findSelectablePairs(hit.nodePath, layer, viewer, object, drawable))
            continue;
        // An object hit through several drawables is added at its first hit only, so the output
        // keeps the order of the picks.
        if (seen.emplace(object, drawable).second)
            out.emplace_back(object);
    }
    return !out.empty();
}

} // namespace korrin
