// The pile-wall creation tool over a real viewer whose working plane is not the world's: the
// preview is drawn in world coordinates, the accepted wall lands on the working plane.

#include "plugins/Tolvar/TolvarTables.h"
#include "plugins/Tolvar/pCreatePileSheetPilingIA.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/tests/ViewerTestSupport.h"
#include "family/model/tests/FerrowTestSupport.h"
#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <memory>

using namespace ferrow_test;

namespace {

void expectNear(const osg::Matrixd& actual, const osg::Matrixd& expected) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(actual(r, c), expected(r, c), 1e-9) << r << "," << c;
}

} // namespace

class CreationOnAPlane : public Document {
protected:
    CreationOnAPlane() {
        Kestrum::setClassAlias(tolvar::ToolClass, iTranslate(tolvar::ToolAlias));
        layer = dynamic_cast<iGeometricsLayer*>(geometrics);
        viewer = viewer_test::makeSettledViewer(layer);
        tools = std::make_unique<iInteractorManager>();
        tools->setLayersManager(manager.get());
        tools->setCurrentViewer(viewer.get());
    }
    ~CreationOnAPlane() override {
        while (tools->getCount() > 0)
            tools->popInteractor();
        tools.reset();
        viewer.reset();
        manager->freeLayerObjects();
    }

    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<iViewer> viewer;
    std::unique_ptr<iInteractorManager> tools;
};

TEST_F(CreationOnAPlane, ThePreviewStaysInTheWorldAndTheAcceptedWallLandsOnThePlane) {
    // A vertical plane through (2, 0, 5): its x along the world's x, its y along the world's z.
    const osg::Matrixd planeMatrix = osg::Matrixd::rotate(osg::PI_2, osg::X_AXIS) * osg::Matrixd::translate(2, 0, 5);
    osg::ref_ptr<iInputPlane> plane = new iInputPlane;
    plane->setMatrix(planeMatrix);
    viewer->setIPlane(plane.get());

    auto* tool = new pCreatePileSheetPilingIA;
    ASSERT_TRUE(tools->pushInteractor(tool, false));
    ASSERT_EQ(tool->getViewer(), viewer.get());
    osg::ref_ptr<pPileSheetPilingGroup> wall = tool->getPreviewWall();
    ASSERT_TRUE(wall.valid());
    expectNear(wall->getWorldMatrix(), osg::Matrixd::identity());
    expectNear(tool->getLocalToWorldMatrix(), planeMatrix);

    tools->closeCurrentInteractor();
    tools->loop();
    ASSERT_EQ(wall->getNumParents(), 1u);
    EXPECT_EQ(wall->getParent(0), layer->getObjects());
    expectNear(wall->getWorldMatrix(), planeMatrix);
    // The toe, 10 m down the wall's own y, lies 10 m along the world's z from the plane's origin.
    const osg::Vec3d toe = wall->getWorldMatrix().preMult(osg::Vec3d(0, -10, 0));
    EXPECT_NEAR((toe - osg::Vec3d(2, 0, -5)).length(), 0.0, 1e-9);
}
