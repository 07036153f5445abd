#include "framework/scene/viewer/iOpenGLAdapterWidget.h"

#include <osgGA/EventQueue>
#include <osgGA/GUIEventAdapter>
#include <osgViewer/GraphicsWindow>

#include <QCursor>
#include <QGuiApplication>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>
#include <QSurfaceFormat>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The format every view asks for: RGB 8/8/8 without alpha, a 16-bit depth buffer, no stencil,
// double buffered. The scene uses fixed-function state (line stipple, materials, lighting
// modes, pixel drawing), so the context is a compatibility-profile one.
QSurfaceFormat requestedFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(0);
    format.setDepthBufferSize(16);
    format.setStencilBufferSize(0);
    format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
    return format;
}

// The process-wide key map, from Qt keys to OpenSceneGraph key symbols; built once.
const std::map<int, int>& keyMap() {
    static const std::map<int, int> map = [] {
        std::map<int, int> m;
        m[Qt::Key_Space] = 0x20;
        for (int digit = 0; digit <= 9; ++digit) {
            m[Qt::Key_0 + digit] = 0x30 + digit;
        }
        // Qt names letters by their upper-case key whatever Shift says; the symbol is lower case.
        for (int letter = 0; letter < 26; ++letter) {
            m[Qt::Key_A + letter] = 0x61 + letter;
        }
        m[Qt::Key_Backspace] = osgGA::GUIEventAdapter::KEY_BackSpace; // 0xFF08
        // Delete arrives as the symbol OpenSceneGraph calls Cancel, which the viewers expect.
        m[Qt::Key_Delete] = osgGA::GUIEventAdapter::KEY_Cancel; // 0xFF69
        m[Qt::Key_Escape] = osgGA::GUIEventAdapter::KEY_Escape; // 0xFF1B
        m[Qt::Key_Return] = osgGA::GUIEventAdapter::KEY_Return; // 0xFF0D
        m[Qt::Key_Enter] = osgGA::GUIEventAdapter::KEY_Return;  // the keypad's Enter
        m[Qt::Key_F12] = osgGA::GUIEventAdapter::KEY_F12;       // 0xFFC9
        return m;
    }();
    return map;
}

unsigned int modifierMask(Qt::KeyboardModifiers modifiers) {
    unsigned int mask = 0;
    if (modifiers & Qt::ShiftModifier) {
        mask |= osgGA::GUIEventAdapter::MODKEY_SHIFT; // 0x0003
    }
    if (modifiers & Qt::ControlModifier) {
        mask |= osgGA::GUIEventAdapter::MODKEY_CTRL; // 0x000C
    }
    if (modifiers & Qt::AltModifier) {
        mask |= osgGA::GUIEventAdapter::MODKEY_ALT; // 0x0030
    }
    return mask;
}

// 1 left, 2 middle, 3 right; 0 for any other button, which the views do not use.
unsigned int buttonNumber(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::MiddleButton:
        return 2;
    case Qt::RightButton:
        return 3;
    default:
        return 0;
    }
}

// The embedded graphics window, whose traits can be made to state the format the context really
// has, so that code reading the traits (for instance a capture choosing what to read back)
// sees the truth.
class iEmbeddedGraphicsWindow : public osgViewer::GraphicsWindowEmbedded {
public:
    using osgViewer::GraphicsWindowEmbedded::GraphicsWindowEmbedded;

    void takeFormat(const QSurfaceFormat& format) {
        _traits->red = std::max(0, format.redBufferSize());
        _traits->green = std::max(0, format.greenBufferSize());
        _traits->blue = std::max(0, format.blueBufferSize());
        _traits->alpha = std::max(0, format.alphaBufferSize());
        _traits->depth = std::max(0, format.depthBufferSize());
        _traits->stencil = std::max(0, format.stencilBufferSize());
        _traits->doubleBuffer = format.swapBehavior() != QSurfaceFormat::SingleBuffer;
        _traits->samples = std::max(0, format.samples());
        _traits->sampleBuffers = _traits->samples > 0 ? 1 : 0;
    }
};

// A size in widget pixels as device pixels, the framebuffer's.
QSize adapterDeviceSize(const QSize& size, qreal ratio) {
    return QSize(int(std::lround(size.width() * ratio)), int(std::lround(size.height() * ratio)));
}

osg::ref_ptr<osg::GraphicsContext::Traits> initialTraits(int width, int height) {
    const QSurfaceFormat format = requestedFormat();
    osg::ref_ptr<osg::GraphicsContext::Traits> traits = new osg::GraphicsContext::Traits;
    traits->x = 0;
    traits->y = 0;
    traits->width = width;
    traits->height = height;
    traits->windowDecoration = false;
    traits->red = format.redBufferSize();
    traits->green = format.greenBufferSize();
    traits->blue = format.blueBufferSize();
    traits->alpha = format.alphaBufferSize();
    traits->depth = format.depthBufferSize();
    traits->stencil = format.stencilBufferSize();
    traits->doubleBuffer = true;
    return traits;
}

} // namespace

// The window the context draws into. It passes its events to the widget that owns it; the owner
// cuts the link before it goes away.
class iOpenGLHostWindow : public QWindow {
public:
    explicit iOpenGLHostWindow(iOpenGLAdapterWidget* owner) : _owner(owner) {}

    void detach() { _owner = nullptr; }

protected:
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    iOpenGLAdapterWidget* _owner;
    qreal _ratio = 1.0; // the pixel ratio of the last resize
};

// The keys typed while the widget itself has the focus (the viewer's event handler gives it the
// focus when the pointer moves over the view, and a click focuses it) go to the view's event
// queue as those typed into the window it draws into: without it, Delete, Escape, Return and
// the view's letter keys typed over the view would reach nothing.
class iAdapterKeyRelay : public QObject {
public:
    explicit iAdapterKeyRelay(QWidget* widget) : QObject(nullptr), _widget(widget) {}

    void setQueue(osgGA::EventQueue* queue) { _queue = queue; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* _widget;
    osgGA::EventQueue* _queue = nullptr; // the graphics window's, which lives as long as the widget
};

class iOpenGLAdapterWidget::Private {
public:
    explicit Private(iOpenGLAdapterWidget* widget) : q(widget), keyRelay(widget) {}

    osgGA::EventQueue* queue() const { return graphicsWindow->getEventQueue(); }

    // Every event carries the modifiers of its own Qt event: they are set before it is queued.
    void takeModifiers(Qt::KeyboardModifiers modifiers) {
        queue()->getCurrentEventState()->setModKeyMask(modifierMask(modifiers));
    }

    void render() {
        if (!window || !context || painting) {
            return;
        }
        // A window that is not on screen draws at its next expose.
        if (!window->isExposed()) {
            return;
        }
        painting = true;
        q->makeGLCurrent();
        q->paintGL();
        q->swapGLBuffer();
        painting = false;
    }

    void hoverTick() {
        if (!window) {
            hoverTimer.stop();
            return;
        }
        const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
        if (area.contains(QCursor::pos(window->screen()))) {
            q->mouseEnterEvent();
        } else {
            hoverTimer.stop();
            q->mouseLeaveEvent();
        }
    }

    iOpenGLAdapterWidget* q;
    osg::ref_ptr<iEmbeddedGraphicsWindow> graphicsWindow;
    std::unique_ptr<QOpenGLContext> context;
    iOpenGLHostWindow* window = nullptr; // owned by the container
    QPointer<QWidget> container;
    QTimer hoverTimer;
    iAdapterKeyRelay keyRelay;
    bool painting = false;
};

bool iAdapterKeyRelay::eventFilter(QObject* watched, QEvent* event) {
    if (watched != _widget || !_queue ||
        (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    _queue->getCurrentEventState()->setModKeyMask(modifierMask(key->modifiers()));
    const int symbol = iOpenGLAdapterWidget::keySymbol(key->key());
    if (event->type() == QEvent::KeyPress)
        _queue->keyPress(symbol);
    else
        _queue->keyRelease(symbol);
    return false; // the widget's own handling of the key goes on
}

void iOpenGLHostWindow::exposeEvent(QExposeEvent*) {
    if (_owner && isExposed()) {
        // A window moved to a screen of another pixel ratio keeps its size in widget pixels:
        // the framebuffer's changes all the same.
        if (devicePixelRatio() != _ratio) {
            _ratio = devicePixelRatio();
            const QSize device = adapterDeviceSize(size(), _ratio);
            _owner->resizeGL(device.width(), device.height());
        }
        _owner->d->render();
    }
}

void iOpenGLHostWindow::resizeEvent(QResizeEvent* event) {
    QWindow::resizeEvent(event);
    if (_owner) {
        _ratio = devicePixelRatio();
        const QSize device = adapterDeviceSize(event->size(), _ratio);
        _owner->resizeGL(device.width(), device.height());
    }
}

void iOpenGLHostWindow::mousePressEvent(QMouseEvent* event) {
    const unsigned int button = buttonNumber(event->button());
    if (!_owner || button == 0) {
        return;
    }
    _owner->setCapture();
    _owner->d->takeModifiers(event->modifiers());
    const QPointF at = event->localPos() * devicePixelRatio();
    _owner->d->queue()->mouseButtonPress(at.x(), at.y(), button);
}

void iOpenGLHostWindow::mouseReleaseEvent(QMouseEvent* event) {
    const unsigned int button = buttonNumber(event->button());
    if (!_owner || button == 0) {
        return;
    }
    // The grab lasts while any button is held, so a drag with two buttons keeps it.
    if (event->buttons() == Qt::NoButton) {
        _owner->releaseCapture();
    }
    _owner->d->takeModifiers(event->modifiers());
    const QPointF at = event->localPos() * devicePixelRatio();
    _owner->d->queue()->mouseButtonRelease(at.x(), at.y(), button);
}

void iOpenGLHostWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!_owner) {
        return;
    }
    _owner->d->hoverTimer.start();
    if (QGuiApplication::focusWindow() != this) {
        requestActivate();
    }
    _owner->d->takeModifiers(event->modifiers());
    const QPointF at = event->localPos() * devicePixelRatio();
    _owner->d->queue()->mouseMotion(at.x(), at.y());
}

void iOpenGLHostWindow::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    // Only a turn of the vertical wheel scrolls the views; a horizontal wheel, or a touchpad's
    // begin and end of a gesture without a turn, queues nothing.
    if (!_owner || delta == 0) {
        return;
    }
    _owner->d->takeModifiers(event->modifiers());
    // A wheel turned away from the user (positive delta) is SCROLL_DOWN: the event handler zooms
    // out on SCROLL_UP.
    _owner->d->queue()->mouseScroll(delta > 0 ? osgGA::GUIEventAdapter::SCROLL_DOWN
                                              : osgGA::GUIEventAdapter::SCROLL_UP);
}

void iOpenGLHostWindow::keyPressEvent(QKeyEvent* event) {
    if (!_owner) {
        return;
    }
    _owner->d->takeModifiers(event->modifiers());
    _owner->d->queue()->keyPress(iOpenGLAdapterWidget::keySymbol(event->key()));
}

void iOpenGLHostWindow::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its key-down events and is released once.
    if (!_owner || event->isAutoRepeat()) {
        return;
    }
    _owner->d->takeModifiers(event->modifiers());
    _owner->d->queue()->keyRelease(iOpenGLAdapterWidget::keySymbol(event->key()));
}

iOpenGLAdapterWidget::iOpenGLAdapterWidget(QWidget* parent)
    : QWidget(parent, Qt::WindowFlags()), d(std::make_unique<Private>(this)) {
    const QSize device = framebufferSize();
    d->graphicsWindow = new iEmbeddedGraphicsWindow(initialTraits(device.width(), device.height()).get());
    d->graphicsWindow->getEventQueue()->getCurrentEventState()->setMouseYOrientation(
        osgGA::GUIEventAdapter::Y_INCREASING_DOWNWARDS);
    d->hoverTimer.setInterval(500);
    d->hoverTimer.setTimerType(Qt::PreciseTimer);
    connect(&d->hoverTimer, &QTimer::timeout, this, [this] { d->hoverTick(); });
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    d->keyRelay.setQueue(d->graphicsWindow->getEventQueue());
    installEventFilter(&d->keyRelay);
}

iOpenGLAdapterWidget::~iOpenGLAdapterWidget() {
    d->hoverTimer.stop();
    if (d->window) {
        d->window->detach();
    }
    d->context.reset();
    d->graphicsWindow = nullptr;
    delete d->container.data();
    d->window = nullptr;
}

void iOpenGLAdapterWidget::init() {}

void iOpenGLAdapterWidget::paintGL() {}

void iOpenGLAdapterWidget::resizeGL(int width, int height) {
    d->graphicsWindow->getEventQueue()->windowResize(0, 0, width, height);
    d->graphicsWindow->resized(0, 0, width, height);
}

void iOpenGLAdapterWidget::mouseEnterEvent() {}

void iOpenGLAdapterWidget::mouseLeaveEvent() {}

bool iOpenGLAdapterWidget::initGL() {
    if (d->window) {
        return true;
    }
    auto window = std::make_unique<iOpenGLHostWindow>(this);
    window->setSurfaceType(QSurface::OpenGLSurface);
    window->setFormat(requestedFormat());
    window->resize(std::max(1, width()), std::max(1, height()));
    window->create();
    if (!window->handle()) {
        return false;
    }
    auto context = std::make_unique<QOpenGLContext>();
    context->setFormat(requestedFormat());
    if (!context->create() || !context->makeCurrent(window.get())) {
        window->detach();
        return false;
    }
    context->doneCurrent();

    d->graphicsWindow->takeFormat(context->format());
    d->context = std::move(context);
    d->window = window.release();
    d->container = QWidget::createWindowContainer(d->window, this);
    d->container->setGeometry(0, 0, width(), height());
    d->container->show();
    const QSize device = framebufferSize();
    resizeGL(device.width(), device.height());
    return true;
}

void iOpenGLAdapterWidget::makeGLCurrent() {
    if (d->context && d->window) {
        d->context->makeCurrent(d->window);
    }
}

void iOpenGLAdapterWidget::swapGLBuffer() {
    if (d->context && d->window && d->window->isExposed()) {
        d->context->swapBuffers(d->window);
    }
}

void iOpenGLAdapterWidget::setCapture() {
    if (d->window) {
        d->window->setMouseGrabEnabled(true);
    }
}

void iOpenGLAdapterWidget::releaseCapture() {
    if (d->window) {
        d->window->setMouseGrabEnabled(false);
    }
}

osgViewer::GraphicsWindow* iOpenGLAdapterWidget::getGraphicsWindow() {
    return d->graphicsWindow.get();
}

const osgViewer::GraphicsWindow* iOpenGLAdapterWidget::getGraphicsWindow() const {
    return d->graphicsWindow.get();
}

QWindow* iOpenGLAdapterWidget::getGLWindow() const {
    return d->window;
}

qreal iOpenGLAdapterWidget::pixelRatio() const {
    return d->window ? d->window->devicePixelRatio() : devicePixelRatioF();
}

QSize iOpenGLAdapterWidget::framebufferSize() const {
    return adapterDeviceSize(size(), pixelRatio());
}

int iOpenGLAdapterWidget::keySymbol(int qtKey) {
    const auto& map = keyMap();
    const auto found = map.find(qtKey);
    return found == map.end() ? 0 : found->second;
}

void iOpenGLAdapterWidget::updateGL() {
    d->render();
}

void iOpenGLAdapterWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (d->container) {
        d->container->setGeometry(0, 0, width(), height());
    }
}

void iOpenGLAdapterWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (d->container) {
        d->container->show();
    }
}

void iOpenGLAdapterWidget::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (d->container) {
        d->container->hide();
    }
}
