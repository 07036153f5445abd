#pragma once
// A Qt OpenGL widget (QOpenGLWidget) that hosts an OpenSceneGraph embedded graphics window and
// turns the widget's Qt input into events of that window's event queue, so that a viewer bound
// to the window gets mouse, wheel, key and resize input. It paints nothing of its own: the
// viewer bound to the window and its frame loop belong to the code that uses the widget. The
// system's own views are built on iOpenGLAdapterWidget (a native window of its own) instead.
//
// The mapping, kept as simple as OpenSceneGraph's own embedding examples:
//   - positions are the event's integer widget pixels, neither scaled nor flipped;
//   - buttons: left 1, middle 2, right 3, any other 0;
//   - a wheel delta above 0 is SCROLL_DOWN, any other SCROLL_UP;
//   - keys: the first byte of the event's text in Latin-1, as a signed 8-bit value (0 without
//     text); the unmodified key is always 0;
//   - after each mouse and wheel event, the Qt modifiers become the queue's modifier mask
//     (Shift 0x03, Control 0x0C, Alt 0x30; Meta and keypad add nothing), so they apply to the
//     events queued after it. Key events leave the mask alone.
//
// When the environment variable ORVAWINE_BOX is defined (any value, the empty one included;
// read once per process, at the first event of any such widget), showing the widget sets its
// maximum size to 16777215 x 16777215 and hiding it sets it to 1 x 1.

#include "korrin_export.h"

#include <QOpenGLWidget>

#include <osg/ref_ptr>

class QInputEvent;
namespace osgViewer {
class GraphicsWindow;
class GraphicsWindowEmbedded;
}

class KORRIN_EXPORT iAdapterWidget : public QOpenGLWidget {
    Q_OBJECT

public:
    iAdapterWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~iAdapterWidget() override;

    osgViewer::GraphicsWindow* getGraphicsWindow();
    const osgViewer::GraphicsWindow* getGraphicsWindow() const;

    // Asks Qt for a repaint.
    void updateGL();
    // Nothing: the context is QOpenGLWidget's own.
    void initContext();

protected:
    void createContext();
    // The event's keyboard modifiers as the queue's modifier mask.
    void adaptKeyModifiers(QInputEvent* event);

    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Nothing: focus loss is not passed on.
    void focusOutEvent(QFocusEvent* event) override;
    void resizeGL(int width, int height) override;

private:
    osg::ref_ptr<osgViewer::GraphicsWindowEmbedded> _gw;
};
