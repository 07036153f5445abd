/*
 * Feeds the input and size changes that Qt delivers to a widget into the event queue of an
 * embedded OSG window, where a viewer using that window can pick them up. The window is created
 * together with the widget and handed out by getGraphicsWindow. The handlers only translate and
 * queue; pointer handlers also store the held modifier keys in the queue's current state. Nothing
 * is drawn here: updateGL just asks Qt for a repaint.
 */
#include "framework/scene/viewer/iAdapterWidget.h"

#include <osgGA/EventQueue>
#include <osgGA/GUIEventAdapter>
#include <osgViewer/GraphicsWindow>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cstdlib>

namespace {

// Whether ORVAWINE_BOX is defined, read at the first call and kept for the process.
bool boxSwitch() {
    static const bool defined = std::getenv("ORVAWINE_BOX") != nullptr;
    return defined;
}

// OSG counts buttons from 1 in the order left, middle, right. Any further button, such as the side
// buttons of a mouse, becomes 0.
unsigned int osgButton(Qt::MouseButton button) {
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

int osgKey(const QKeyEvent* event) {
    // Uses the text the key produces, not its key code: "a" gives 97, while a key without text,
    // such as an arrow key, gives 0.
    const QByteArray latin1 = event->text().toLatin1();
    return latin1.isEmpty() ? 0 : int(static_cast<signed char>(latin1.at(0)));
}

} // namespace

iAdapterWidget::iAdapterWidget(QWidget* parent, Qt::WindowFlags flags) : QOpenGLWidget(parent, flags) {
    _gw = new osgViewer::GraphicsWindowEmbedded(0, 0, width(), height());
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, Qt reports mouse moves only while a button is held down.
    setMouseTracking(true);
}

iAdapterWidget::~iAdapterWidget() {
    _gw = nullptr;
}

osgViewer::GraphicsWindow* iAdapterWidget::getGraphicsWindow() {
    return _gw.get();
}

const osgViewer::GraphicsWindow* iAdapterWidget::getGraphicsWindow() const {
    return _gw.get();
}

void iAdapterWidget::updateGL() {
    update();
}

void iAdapterWidget::initContext() {}

void iAdapterWidget::createContext() {}

void iAdapterWidget::adaptKeyModifiers(QInputEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    unsigned int mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= osgGA::GUIEventAdapter::MODKEY_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= osgGA::GUIEventAdapter::MODKEY_CTRL;
    if (modifiers & Qt::AltModifier)
        mask |= osgGA::GUIEventAdapter::MODKEY_ALT;
    // Replaces the whole mask, so a modifier that is no longer held is cleared as well.
    _gw->getEventQueue()->getCurrentEventState()->setModKeyMask(mask);
}

bool iAdapterWidget::event(QEvent* event) {
    if (boxSwitch()) {
        // 16777215 is Qt's default maximum, so showing the widget lifts the one-pixel limit set
        // when it was hidden.
        if (event->type() == QEvent::Show)
            setMaximumSize(16777215, 16777215);
        else if (event->type() == QEvent::Hide)
            setMaximumSize(1, 1);
    }
    // Must be reached for every event, since the base class calls the handlers below.
    return QOpenGLWidget::event(event);
}

void iAdapterWidget::mousePressEvent(QMouseEvent* event) {
    _gw->getEventQueue()->mouseButtonPress(float(event->pos().x()), float(event->pos().y()),
                                           osgButton(event->button()));
    adaptKeyModifiers(event);
}

void iAdapterWidget::mouseReleaseEvent(QMouseEvent* event) {
    _gw->getEventQueue()->mouseButtonRelease(float(event->pos().x()), float(event->pos().y()),
                                             osgButton(event->button()));
    adaptKeyModifiers(event);
}

void iAdapterWidget::mouseMoveEvent(QMouseEvent* event) {
    _gw->getEventQueue()->mouseMotion(float(event->pos().x()), float(event->pos().y()));
    adaptKeyModifiers(event);
}

void iAdapterWidget::wheelEvent(QWheelEvent* event) {
    const QPoint angle = event->angleDelta();
    // Falls back to the horizontal angle when there is no vertical one.
    const int delta = angle.y() != 0 ? angle.y() : angle.x();
    _gw->getEventQueue()->mouseScroll(delta > 0 ? osgGA::GUIEventAdapter::SCROLL_DOWN
                                                : osgGA::GUIEventAdapter::SCROLL_UP);
    adaptKeyModifiers(event);
}

void iAdapterWidget::keyPressEvent(QKeyEvent* event) {
    _gw->getEventQueue()->keyPress(osgKey(event), 0);
}

void iAdapterWidget::keyReleaseEvent(QKeyEvent* event) {
    _gw->getEventQueue()->keyRelease(osgKey(event), 0);
}

void iAdapterWidget::focusOutEvent(QFocusEvent*) {}

void iAdapterWidget::resizeGL(int width, int height) {
    _gw->getEventQueue()->windowResize(0, 0, width, height);
    _gw->resized(0, 0, width, height);
}
