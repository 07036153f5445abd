#pragma once
// The grids plug-in's two classes.
//
// iGridViewerDropCb: the drop handler of a drag from the grids layer onto a viewer. One dragged
// object may be dropped; the drop makes it the viewer's grid (the viewer drops its previous
// one). A dragged object that is not a grid leaves the viewer without a grid.
//
// iGridsView: the object list of the grids layer in the palette "Griglie"; it adds nothing to
// iLayerListView.
//
// Both are registry classes (class version 1, default factory, nothing in project files). GUI
// thread only.

#include "framework/gui/widgets/iLayerListView.h"
#include "framework/scene/document/iDragDropInterface.h"

class iGridViewerDropCb : public iDropCallback {
    KESTRUM_DECLARE(iGridViewerDropCb, iDropCallback, 1)

public:
    iGridViewerDropCb();
    ~iGridViewerDropCb() override;

    bool canDrop(Kestrum* target, const std::vector<osg::ref_ptr<osg::Node>>& nodes) override;
    bool drop(Kestrum* target, const std::vector<osg::ref_ptr<osg::Node>>& nodes) override;
};

class iGridsView : public iLayerListView {
    Q_OBJECT
    KESTRUM_DECLARE(iGridsView, iLayerListView, 1)

public:
    explicit iGridsView(QWidget* parent = nullptr);
    ~iGridsView() override;
};
