/*
 * Makes a single dropped node the grid of the viewer under it, and enters this handler and the
 * grids' list view in the class registry.
 */
#include "plugins/Plaiden/iGridsClasses.h"

#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/viewer/iViewer.h"

iGridViewerDropCb::iGridViewerDropCb() = default;

iGridViewerDropCb::~iGridViewerDropCb() = default;

bool iGridViewerDropCb::canDrop(Kestrum*, const std::vector<osg::ref_ptr<osg::Node>>& nodes) {
    return nodes.size() == 1;
}

bool iGridViewerDropCb::drop(Kestrum* target, const std::vector<osg::ref_ptr<osg::Node>>& nodes) {
    auto* viewer = dynamic_cast<iViewer*>(target);
    // front() needs a node, and drop() does not itself call canDrop(). Given several nodes, it
    // uses the first.
    if (viewer && !nodes.empty())
        viewer->setGrid(dynamic_cast<iGridGroup*>(nodes.front().get()));
    return true;
}

iGridsView::iGridsView(QWidget* parent) : iLayerListView(parent) {}

iGridsView::~iGridsView() = default;

// The registration records, in this order.
KESTRUM_REGISTER(iGridViewerDropCb)
KESTRUM_REGISTER(iGridsView)
