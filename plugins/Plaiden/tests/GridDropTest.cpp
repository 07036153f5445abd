// The drop of grids onto a real viewer (its own display): the drag data of the grids' list view
// decoded by the viewer, which asks the drop handler registered for (grids layer, viewer).

#include "plugins/Plaiden/iGridsClasses.h"

#include "framework/scene/document/iDragDropInterface.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/interaction/iGridsLayer.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"

#include <gtest/gtest.h>

#include <QMimeData>

#include <memory>

namespace {

// Exposes the viewer's drop entry, which the drop event calls.
class gViewer : public iViewer {
public:
    using iViewer::processDrag;
};

class GridDrop : public ::testing::Test {
protected:
    void SetUp() override {
        static const bool registered =
            iDragDropInterface::registerCallback("iGridsLayer", "iViewer", "iGridViewerDropCb");
        ASSERT_TRUE(registered);
        layers = std::make_unique<iLayersManager>();
        geometrics = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        grids =
            dynamic_cast<iGridsLayer*>(iLayersManager::registerNodeLayerClass("iGridsLayer", "iGridsLayer"));
        ASSERT_NE(grids, nullptr);
        for (auto& grid : made) {
            grid = new iGridGroup;
            grids->addObject(grid.get(), false);
        }
        list = std::make_unique<iGridsView>();
        list->setViewModel(grids);
        viewer = viewer_test::makeSettledViewer<gViewer>(geometrics, 400, 300);
    }
    void TearDown() override {
        viewer.reset();
        list.reset();
        layers->freeLayerObjects();
        layers.reset();
    }
    // The list's drag data with these grids selected.
    std::unique_ptr<QMimeData> dragOf(std::initializer_list<iGridGroup*> selected) {
        grids->clearObjectSelection();
        for (iGridGroup* grid : selected)
            grids->addObjectSelection(grid);
        return std::unique_ptr<QMimeData>(list->createDragMimeData());
    }
    iViewer* target() { return viewer.get(); }

    std::unique_ptr<iLayersManager> layers;
    iGeometricsLayer* geometrics = nullptr;
    iGridsLayer* grids = nullptr;
    osg::ref_ptr<iGridGroup> made[2];
    std::unique_ptr<iGridsView> list;
    std::unique_ptr<gViewer> viewer;
};

TEST_F(GridDrop, OneGridMayBeDroppedTwoMayNot) {
    iGridViewerDropCb handler;
    const std::vector<osg::ref_ptr<osg::Node>> one{made[0]}, two{made[0], made[1]}, none;
    EXPECT_TRUE(handler.canDrop(viewer.get(), one));
    EXPECT_FALSE(handler.canDrop(viewer.get(), two));
    EXPECT_FALSE(handler.canDrop(viewer.get(), none));
    // Through the viewer, with the list's own drag data.
    EXPECT_EQ(viewer->processDrag(dragOf({made[0].get()}).get(), true, false), 1);
    EXPECT_EQ(viewer->processDrag(dragOf({made[0].get(), made[1].get()}).get(), true, false), 0);
}

TEST_F(GridDrop, DroppedGridBecomesTheViewersGridReplacingThePreviousOne) {
    EXPECT_EQ(viewer->getGrid(), nullptr);
    EXPECT_EQ(viewer->processDrag(dragOf({made[0].get()}).get(), true, true), 1);
    EXPECT_EQ(viewer->getGrid(), made[0].get());
    EXPECT_EQ(viewer->processDrag(dragOf({made[1].get()}).get(), true, true), 1);
    EXPECT_EQ(viewer->getGrid(), made[1].get());
    // The grid on show dropped again stays.
    EXPECT_EQ(viewer->processDrag(dragOf({made[1].get()}).get(), true, true), 1);
    EXPECT_EQ(viewer->getGrid(), made[1].get());
    // Two at once are refused while dragging (so Qt delivers no drop) and change nothing.
    EXPECT_EQ(viewer->processDrag(dragOf({made[0].get(), made[1].get()}).get(), true, false), 0);
    EXPECT_EQ(viewer->getGrid(), made[1].get());
}

TEST_F(GridDrop, DroppingSomethingElseLeavesNoGrid) {
    viewer->setGrid(made[0].get());
    ASSERT_EQ(viewer->getGrid(), made[0].get());
    osg::ref_ptr<iGeometricGroup> other = new iGeometricGroup;
    iGridViewerDropCb handler;
    EXPECT_TRUE(handler.drop(target(), {other}));
    EXPECT_EQ(viewer->getGrid(), nullptr);
}

} // namespace
