#pragma once
// The Qt widget that hosts a 3D view. It owns a window of its own with its own OpenGL context
// (one per widget, never shared), embedded in the widget, and hands the OpenSceneGraph viewer an
// embedded graphics window whose event queue receives that window's mouse and keyboard input.
//
// Nothing is drawn before initGL(), which a derived viewer calls when it is initialised. Drawing
// runs on the GUI thread: updateGL() makes the context current, calls paintGL() and swaps the
// buffers (at once when the window is on screen, else at its next expose). The embedded graphics
// window's own make-current does nothing, so code that renders outside paintGL() calls
// makeGLCurrent() first.
//
// Input reaches the event queue as OpenSceneGraph events: buttons 1 left, 2 middle, 3 right;
// a wheel turned away from the user is SCROLL_DOWN, towards the user SCROLL_UP; every event
// carries its own modifier mask (Shift 0x0003, Ctrl 0x000C, Alt 0x0030); positions are window
// pixels (device pixels, the framebuffer's: widget pixels times the pixel ratio) queued with y
// downward and turned by the viewer's event traversal, so that event
// handlers see OpenSceneGraph window coordinates (origin at the bottom left, y up). Keys are
// mapped to the symbols of keySymbol(); letters are always lower case.
//
// While the cursor moves over the window, mouseEnterEvent() is called every 500 ms; once the
// cursor is found outside, mouseLeaveEvent() is called once and the calls stop.

#include "korrin_export.h"

#include <QWidget>

#include <memory>

class QWindow;
namespace osgViewer {
class GraphicsWindow;
}

class KORRIN_EXPORT iOpenGLAdapterWidget : public QWidget {
    Q_OBJECT

public:
    explicit iOpenGLAdapterWidget(QWidget* parent = nullptr);
    ~iOpenGLAdapterWidget() override;

    // Called by the owner after construction; nothing in the base.
    virtual void init();
    // Draws one frame; called with the context current, before the buffers are swapped.
    virtual void paintGL();
    // Called on every resize of the window, in device pixels (the framebuffer's): queues a
    // window-resize event (0, 0, width, height) and tells the graphics window that it was resized
    // to that.
    virtual void resizeGL(int width, int height);
    // Called on each hover tick while the cursor is inside the window.
    virtual void mouseEnterEvent();
    // Called once when the cursor has left the window.
    virtual void mouseLeaveEvent();

    // Makes the widget's context current on its window (nothing before a successful initGL).
    void makeGLCurrent();
    // Swaps the window's buffers (nothing before a successful initGL).
    void swapGLBuffer();
    // Grabs the mouse for the window, or releases the grab.
    void setCapture();
    void releaseCapture();

    osgViewer::GraphicsWindow* getGraphicsWindow();
    const osgViewer::GraphicsWindow* getGraphicsWindow() const;
    // The window that the context draws into; null before initGL or when it failed.
    QWindow* getGLWindow() const;
    // Device pixels per widget pixel: the window's ratio once it exists, else the widget's.
    qreal pixelRatio() const;
    // The widget's size in device pixels: the size of the framebuffer the view draws into, of
    // its viewport and of a grab.
    QSize framebufferSize() const;

    // The key symbol queued for a Qt key: space, digits and BackSpace, Delete (0xFF69), Escape,
    // Return and Enter (0xFF0D) and F12 as OpenSceneGraph names them, letters as lower case;
    // every other key gives 0.
    static int keySymbol(int qtKey);

public Q_SLOTS:
    void updateGL();

protected:
    // Makes the window and its context; false (and no window) when either cannot be made.
    bool initGL();

    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    class Private;
    friend class iOpenGLHostWindow;
    std::unique_ptr<Private> d;
};
