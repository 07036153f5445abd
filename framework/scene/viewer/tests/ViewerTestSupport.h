#pragma once
// What the view tests share: a viewer shown at a fixed size over a model and settled in its first
// view with the view-switch animation off, and the window position of a world point.

#include "framework/scene/viewer/iViewer.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWindow>

#include <osg/Camera>
#include <osg/Viewport>

#include <memory>

namespace viewer_test {

// A shown viewer of `width` x `height` over `model`, its GL window exposed, resized, its first
// view-lookup animation run to the end and further view switches made at once.
template <class Viewer = iViewer>
std::unique_ptr<Viewer> makeSettledViewer(iBaseModel* model, int width = 400, int height = 300) {
    auto viewer = std::make_unique<Viewer>();
    viewer->resize(width, height);
    viewer->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    viewer->init();
    viewer->setViewModel(model);
    if (viewer->getGLWindow()) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer->getGLWindow()));
    }
    // The resize of the host window reaches resizeGL once the window is shown.
    QTest::qWait(20);
    const QSize device = viewer->framebufferSize();
    viewer->resizeGL(device.width(), device.height());
    while (viewer->isLookupAnimationRunning())
        viewer->lookupAnimation();
    viewer->setLookupSwitchAnimate(false);
    return viewer;
}

// The window position (pixels, y up) of a world point in the viewer's camera.
inline osg::Vec3d windowPosition(iViewer& viewer, const osg::Vec3d& world) {
    osg::Camera* camera = viewer.getCamera();
    return world * camera->getViewMatrix() * camera->getProjectionMatrix() *
           camera->getViewport()->computeWindowMatrix();
}

} // namespace viewer_test
