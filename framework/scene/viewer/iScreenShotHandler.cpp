/*
 * Captures a frame through the viewer's own rendering path. The constructor replaces the main
 * camera's renderer with CustomRenderer, which culls and draws in one call. capture() then hangs a
 * WindowCaptureCallback on the camera as its final draw callback, runs one rendering traversal and
 * takes the callback off again; during that traversal the callback copies the frame buffer into
 * the caller's image. The callback has to be in place before the traversal and gone after it, or
 * later frames would be read back as well.
 */
#include "framework/scene/viewer/iScreenShotHandler.h"

#include <OpenThreads/ScopedLock>
#include <osg/GraphicsContext>
#include <osgUtil/SceneView>
#include <osgViewer/View>
#include <osgViewer/Viewer>

#include <iostream>

// ---- renderer -------------------------------------------------------------------------------

iScreenShotHandler::CustomRenderer::CustomRenderer(osg::Camera* camera, bool cullOnly)
    : osgViewer::Renderer(camera), _cullOnly(cullOnly) {}

iScreenShotHandler::CustomRenderer::~CustomRenderer() = default;

void iScreenShotHandler::CustomRenderer::operator()(osg::GraphicsContext*) {
    if (!_graphicsThreadDoesCull)
        return;
    if (_cullOnly)
        cull();
    else
        cull_draw();
}

void iScreenShotHandler::CustomRenderer::cull() {
    osgUtil::SceneView* sceneView = _sceneView[0].get();
    if (!sceneView || _done)
        return;
    updateSceneView(sceneView);
    if (auto* view = dynamic_cast<osgViewer::View*>(_camera->getView()))
        sceneView->setFusionDistance(view->getFusionDistanceMode(), view->getFusionDistanceValue());
    // Takes over the camera's cull settings, its cull mask among them, so a mask changed since the
    // last frame counts in this one.
    sceneView->inheritCullSettings(*sceneView->getCamera());
    sceneView->cull();
}

// ---- capture callback -------------------------------------------------------------------------

iScreenShotHandler::WindowCaptureCallback::WindowCaptureCallback(GLenum readBuffer, osg::Image* image)
    : _readBuffer(readBuffer), _image(image) {}

iScreenShotHandler::WindowCaptureCallback::~WindowCaptureCallback() = default;

void iScreenShotHandler::WindowCaptureCallback::operator()(osg::RenderInfo& renderInfo) const {
    glReadBuffer(_readBuffer);
    OpenThreads::ScopedLock<OpenThreads::Mutex> lock(_mutex);
    osg::GraphicsContext* context =
        renderInfo.getState() ? renderInfo.getState()->getGraphicsContext() : nullptr;
    if (!context || !context->getTraits() || !_image.valid())
        return;
    const osg::GraphicsContext::Traits* traits = context->getTraits();
    const GLenum format = traits->alpha ? GL_RGBA : GL_RGB;
    const int width = traits->width, height = traits->height;
    std::cout << "Capture: size=" << width << "x" << height
              << ", format=" << (format == GL_RGBA ? "GL_RGBA" : "GL_RGB") << std::endl;
    // Packing 1 leaves the rows unpadded: 5 pixels of GL_RGB take 15 bytes a row, where a packing
    // of 4 would take 16.
    _image->readPixels(0, 0, width, height, format, GL_UNSIGNED_BYTE, 1);
}

// ---- handler ----------------------------------------------------------------------------------

iScreenShotHandler::iScreenShotHandler(osgViewer::Viewer* viewer) : _viewer(viewer) {
    osg::Camera* camera = _viewer ? _viewer->getCamera() : nullptr;
    if (!camera)
        return;
    _renderer = new CustomRenderer(camera, true);
    // A new renderer compiles the whole scene's GL objects at the start of its first frame,
    // which is the captured one; with the plain background (no grid, no axes drawn) the model's
    // lines drawn after that pass did not reach the frame buffer. The viewer's own renderer has
    // compiled them already, and new objects compile as they are drawn.
    _renderer->setCompileOnNextDraw(false);
    camera->setRenderer(_renderer.get());
    _renderer->setCullOnly(false);
}

iScreenShotHandler::~iScreenShotHandler() = default;

void iScreenShotHandler::capture(osg::Image* image) {
    osg::Camera* camera = _viewer ? _viewer->getCamera() : nullptr;
    if (!camera || !image)
        return;
    osg::GraphicsContext* context = camera->getGraphicsContext();
    if (!context)
        return;
    const bool doubleBuffered = context->getTraits() && context->getTraits()->doubleBuffer;
    osg::ref_ptr<WindowCaptureCallback> callback =
        new WindowCaptureCallback(doubleBuffered ? GL_BACK : GL_FRONT, image);
    camera->setFinalDrawCallback(callback.get());
    // Skips the event and update traversals that frame() would run, so the picture shows the scene
    // as it stands. For an iViewer its own override runs and turns the axis triad first.
    _viewer->renderingTraversals();
    camera->setFinalDrawCallback(nullptr);
}
