#pragma once
// The camera of a model view as a results tool found it, to be given back when the tool ends: a
// results tool frames its own drawing (the reinforcement sheet, the diagrams), and the engineer
// comes back to the model as they left it. The record holds the view direction the viewer was
// in, that direction's view window and distance, and the camera's view and projection matrices.
// Given back to the same viewer in the same direction, the camera is as it was; when the
// engineer switched to another direction meanwhile, only the saved direction's window is put
// back, and the direction now shown is left alone.
//
// GUI thread only.

#include "framework/scene/viewer/iCameraManipulator.h"
#include "framework/scene/viewer/iView.h"
#include "framework/scene/viewer/iViewer.h"

#include <osg/Camera>
#include <osg/Matrixd>

namespace virrel {

struct ViewerCamera {
    bool saved = false;
    iView::iViewLookup lookup = iView::iViewLookup(0);
    iView::iViewState state;
    osg::Matrixd view;
    osg::Matrixd projection;
};

inline ViewerCamera saveViewerCamera(iViewer* viewer) {
    ViewerCamera camera;
    if (!viewer || !viewer->getCamera())
        return camera;
    camera.saved = true;
    camera.lookup = viewer->getCurrentViewLookup();
    camera.state = viewer->getCurrentView()->state;
    camera.view = viewer->getCamera()->getViewMatrix();
    camera.projection = viewer->getCamera()->getProjectionMatrix();
    return camera;
}

inline void restoreViewerCamera(iViewer* viewer, const ViewerCamera& camera) {
    if (!camera.saved || !viewer || !viewer->getCamera())
        return;
    iView::copyViewState(viewer->getView(int(camera.lookup))->state, camera.state);
    if (viewer->getCurrentViewLookup() != camera.lookup)
        return;
    viewer->setViewMatrix(camera.view);
    viewer->getCamera()->setProjectionMatrix(camera.projection);
    // In the free view the trackball drives the camera at every frame.
    if (camera.lookup == iView::Perspective)
        if (iCameraManipulator* manipulator = viewer->getManipulator())
            manipulator->setByInverseMatrix(camera.view);
}

} // namespace virrel
