#pragma once
// The pick rules that every selection in a view follows:
//  - the polytope pick over a window rectangle, with the layer's working planes and interactive
//    group (previews, manipulators) hidden during the pick, and the hits outside the viewer's
//    clip box dropped;
//  - the walk from a hit drawable back to the document object whose renderer container
//    ("__#iGeometricRendererNodes#__") it hangs under;
//  - the renderer-mask test: what the viewer's disabled renderer masks hide cannot be picked.
// Window rectangles are OpenSceneGraph window coordinates (pixels, origin at the bottom left).
//
// GUI thread only; the viewer passed must be alive and have a camera.

#include "korrin_export.h"

#include <osg/ComputeBoundsVisitor>
#include <osg/Group>
#include <osg/ref_ptr>
#include <osgUtil/PolytopeIntersector>

#include <vector>

class iNodeLayer;
class iViewer;

// Bounds of only what the viewer's enabled renderer masks show: a node's children are visited
// only when the viewer enables the node's mask.
class KORRIN_EXPORT iComputeSelBoundsVisitor : public osg::ComputeBoundsVisitor {
public:
    explicit iComputeSelBoundsVisitor(iViewer* viewer);

    const char* className() const override { return "\"iComputeSelBoundsVisitor\""; }

    using osg::ComputeBoundsVisitor::apply;
    void apply(osg::Node& node) override;

private:
    iViewer* _viewer;
};

namespace korrin {

using iPolytopeHits = std::vector<osgUtil::PolytopeIntersector::Intersection>;

// The polytope pick over (xMin, yMin) ... (xMax, yMax): the intersections, nearest first,
// without those whose point lies outside the viewer's clip box (when it is on). The layer's
// input-plane and interactive groups get their own node masks back afterwards. Empty without a
// viewer or a camera.
KORRIN_EXPORT iPolytopeHits iPolytopePick(iNodeLayer* layer, iViewer* viewer, double xMin, double yMin, double xMax,
                                          double yMax);

// The document object (of the layer's model) that owns the renderer container through which
// `node` hangs, or null. For `node` itself the parent taken is its first parent on `path`, for
// every node above it parent 0. `child`, when given, receives the node just below the container
// on the way up (the renderer node).
KORRIN_EXPORT osg::Group* findParentGeometricContainer(iNodeLayer* layer, osg::Node* node,
                                                       std::vector<osg::Node*>& path,
                                                       osg::Node** child = nullptr);

// One intersection's node path as a hit pair: the drawable is the path's last node, the object
// the document object above it, or the drawable's parent group where there is none. False, both
// null, without a viewer or a layer, for a path of fewer than two nodes, and when the viewer's
// renderer masks disable the drawable's parent or its renderer node.
KORRIN_EXPORT bool findSelectablePairs(std::vector<osg::Node*>& path, iNodeLayer* layer, iViewer* viewer,
                                       osg::Group*& object, osg::Node*& drawable);

// The distinct objects under the window point (a 10-pixel square about it), whatever their node
// flags and the selection filter; false when there is none. A null layer: false, `out` untouched.
KORRIN_EXPORT bool iHitGeometries(iNodeLayer* layer, iViewer* viewer, int x, int y,
                                  std::vector<osg::ref_ptr<osg::Node>>& out);

} // namespace korrin

using korrin::findParentGeometricContainer;
using korrin::findSelectablePairs;
using korrin::iHitGeometries;
using korrin::iPolytopeHits;
using korrin::iPolytopePick;
