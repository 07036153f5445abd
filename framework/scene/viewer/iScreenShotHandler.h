#pragma once
// Reads one frame of a viewer back into an image: capture() renders one more frame of the
// viewer and, when the main camera has drawn, reads the frame buffer (the back buffer of a
// double-buffered context, else the front one) into the image. The context must be current on
// the calling thread: make the viewer widget's context current before capture().
//
// Constructing a handler installs its own renderer on the viewer's main camera. That renderer
// stays installed after the handler is gone and draws every later frame as the viewer's own did.
// It does not compile the scene's GL objects before its first frame: the viewer's renderer has
// done so, and objects added later compile as they are drawn.
//
// Each capture writes one line "Capture: size=<w>x<h>, format=GL_RGB" (GL_RGBA when the context
// has alpha bits) to standard output. GUI thread only.

#include "korrin_export.h"

#include <OpenThreads/Mutex>
#include <osg/Camera>
#include <osg/Image>
#include <osg/observer_ptr>
#include <osg/ref_ptr>
#include <osgViewer/Renderer>

namespace osgViewer {
class Viewer;
}

class KORRIN_EXPORT iScreenShotHandler {
public:
    // The camera's renderer: a frame culls only while cullOnly is set, else culls and draws.
    // Nothing happens when the graphics thread does not do the cull.
    class KORRIN_EXPORT CustomRenderer : public osgViewer::Renderer {
    public:
        CustomRenderer(osg::Camera* camera, bool cullOnly);
        void setCullOnly(bool on) { _cullOnly = on; }
        bool getCullOnly() const { return _cullOnly; }

        void operator()(osg::GraphicsContext* context) override;
        using osgViewer::Renderer::operator();
        void cull() override;

    protected:
        ~CustomRenderer() override;

    private:
        bool _cullOnly;
    };

    // The final draw operation of one capture: reads the frame into the image.
    class KORRIN_EXPORT WindowCaptureCallback : public osg::Camera::DrawCallback {
    public:
        WindowCaptureCallback(GLenum readBuffer, osg::Image* image);
        void operator()(osg::RenderInfo& renderInfo) const override;

    protected:
        ~WindowCaptureCallback() override;

    private:
        GLenum _readBuffer;
        osg::ref_ptr<osg::Image> _image;
        mutable OpenThreads::Mutex _mutex;
    };

    explicit iScreenShotHandler(osgViewer::Viewer* viewer);
    ~iScreenShotHandler();
    iScreenShotHandler(const iScreenShotHandler&) = delete;
    iScreenShotHandler& operator=(const iScreenShotHandler&) = delete;

    // Renders one frame into `image`. The image stays empty when nothing was drawn (no viewer,
    // no camera, no graphics context).
    void capture(osg::Image* image);

private:
    osgViewer::Viewer* _viewer;
    osg::ref_ptr<CustomRenderer> _renderer;
};
