// The OpenGL adapter widget: Qt input events as the events of its graphics window's queue, and
// the ORVAWINE_BOX switch. Events are sent to the widget as Qt delivers them (sendEvent), so the
// widget's own dispatch runs. This executable runs with ORVAWINE_BOX undefined, or with it
// defined as the empty string when VESK_EXPECT_BOX is set.

#include "framework/scene/viewer/iAdapterWidget.h"

#include <gtest/gtest.h>

#include <osgGA/EventQueue>
#include <osgGA/GUIEventAdapter>
#include <osgViewer/GraphicsWindow>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>
#include <QWheelEvent>

#include <cstdlib>
#include <vector>

namespace {

using GUI = osgGA::GUIEventAdapter;

// Without VESK_EXPECT_BOX the switch is undefined, whatever the caller's environment holds:
// cleared before main, so before any widget sees an event.
const bool boxCleared = [] {
    if (!std::getenv("VESK_EXPECT_BOX"))
        unsetenv("ORVAWINE_BOX");
    return true;
}();

class tAdapter : public iAdapterWidget {
public:
    using iAdapterWidget::resizeGL;
};

class Adapter : public testing::Test {
protected:
    // The events queued since the last call.
    std::vector<osg::ref_ptr<GUI>> take() {
        osgGA::EventQueue::Events events;
        widget.getGraphicsWindow()->getEventQueue()->takeEvents(events);
        std::vector<osg::ref_ptr<GUI>> out;
        for (const osg::ref_ptr<osgGA::Event>& event : events)
            if (GUI* gui = event->asGUIEventAdapter())
                out.push_back(gui);
        return out;
    }
    unsigned int mask() { return widget.getGraphicsWindow()->getEventQueue()->getCurrentEventState()->getModKeyMask(); }
    void send(QEvent& event) { QCoreApplication::sendEvent(&widget, &event); }
    void press(Qt::MouseButton button, QPoint at = QPoint(10, 20), Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QMouseEvent event(QEvent::MouseButtonPress, at, button, button, modifiers);
        send(event);
    }
    void move(QPoint at, Qt::KeyboardModifiers modifiers) {
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, modifiers);
        send(event);
    }
    void wheel(int delta) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        send(event);
    }
    void key(QEvent::Type type, const QString& text, int qtKey = Qt::Key_A) {
        QKeyEvent event(type, qtKey, Qt::NoModifier, text);
        send(event);
    }

    tAdapter widget;
};

TEST_F(Adapter, ConstructedForClickFocusWithMouseTracking) {
    EXPECT_EQ(widget.focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(widget.hasMouseTracking());
    ASSERT_NE(widget.getGraphicsWindow(), nullptr);
    const iAdapterWidget& constant = widget;
    EXPECT_EQ(constant.getGraphicsWindow(), widget.getGraphicsWindow());
}

TEST_F(Adapter, MouseButtons) {
    take();
    // Qt button -> the button number handed to the queue (left 1, middle 2, right 3, other 0),
    // which OpenSceneGraph stores as its button bit.
    const struct {
        Qt::MouseButton qt;
        int osg;
    } cases[] = {{Qt::LeftButton, GUI::LEFT_MOUSE_BUTTON},
                 {Qt::MiddleButton, GUI::MIDDLE_MOUSE_BUTTON},
                 {Qt::RightButton, GUI::RIGHT_MOUSE_BUTTON},
                 {Qt::BackButton, 0},
                 {Qt::ForwardButton, 0}};
    for (const auto& c : cases) {
        press(c.qt, QPoint(12, 34));
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(13, 35), c.qt, Qt::NoButton, Qt::NoModifier);
        send(release);
        const auto events = take();
        ASSERT_EQ(events.size(), 2u) << c.qt;
        EXPECT_EQ(events[0]->getEventType(), GUI::PUSH);
        EXPECT_EQ(events[0]->getButton(), c.osg) << c.qt;
        // Widget pixels, y not flipped.
        EXPECT_FLOAT_EQ(events[0]->getX(), 12);
        EXPECT_FLOAT_EQ(events[0]->getY(), 34);
        EXPECT_EQ(events[1]->getEventType(), GUI::RELEASE);
        EXPECT_EQ(events[1]->getButton(), c.osg) << c.qt;
        EXPECT_FLOAT_EQ(events[1]->getX(), 13);
        EXPECT_FLOAT_EQ(events[1]->getY(), 35);
    }
}

TEST_F(Adapter, ModifiersBecomeTheMaskAfterTheEvent) {
    const struct {
        Qt::KeyboardModifiers qt;
        unsigned int mask;
    } cases[] = {{Qt::ShiftModifier | Qt::ControlModifier, 15},
                 {Qt::ShiftModifier, 3},
                 {Qt::ControlModifier, 12},
                 {Qt::AltModifier, 48},
                 {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 63},
                 {Qt::MetaModifier, 0},
                 {Qt::KeypadModifier, 0},
                 {Qt::NoModifier, 0}};
    for (const auto& c : cases) {
        move(QPoint(1, 2), Qt::NoModifier);
        take();
        move(QPoint(40, 50), c.qt);
        const auto events = take();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->getEventType(), GUI::MOVE);
        EXPECT_FLOAT_EQ(events[0]->getX(), 40);
        EXPECT_FLOAT_EQ(events[0]->getY(), 50);
        // Queued before the mask was set: it carries the previous one.
        EXPECT_EQ(events[0]->getModKeyMask(), 0u);
        EXPECT_EQ(mask(), c.mask) << int(c.qt);
    }
    // A press after it carries the mask.
    move(QPoint(1, 1), Qt::ShiftModifier | Qt::ControlModifier);
    take();
    press(Qt::LeftButton);
    EXPECT_EQ(take().at(0)->getModKeyMask(), 15u);
}

TEST_F(Adapter, WheelDirections) {
    take();
    const struct {
        int delta;
        GUI::ScrollingMotion motion;
    } cases[] = {{120, GUI::SCROLL_DOWN}, {-120, GUI::SCROLL_UP}, {0, GUI::SCROLL_UP}, {15, GUI::SCROLL_DOWN}};
    for (const auto& c : cases) {
        wheel(c.delta);
        const auto events = take();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]->getEventType(), GUI::SCROLL);
        EXPECT_EQ(events[0]->getScrollingMotion(), c.motion) << c.delta;
    }
}

TEST_F(Adapter, KeysAreTheirFirstLatin1ByteAndLeaveTheMask) {
    move(QPoint(1, 1), Qt::AltModifier);
    take();
    const struct {
        QString text;
        int key;
    } cases[] = {{QStringLiteral("a"), 'a'},
                 {QStringLiteral("AB"), 'A'},
                 {QString(QChar(0xE9)), -23}, // é in Latin-1 is 0xE9, read as a signed byte
                 {QString(), 0},              // a bare modifier key has no text
                 {QStringLiteral("\r"), 13}};
    for (const auto& c : cases) {
        key(QEvent::KeyPress, c.text);
        key(QEvent::KeyRelease, c.text);
        const auto events = take();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]->getEventType(), GUI::KEYDOWN);
        EXPECT_EQ(events[0]->getKey(), c.key) << c.text.toStdString();
        EXPECT_EQ(events[0]->getUnmodifiedKey(), 0);
        EXPECT_EQ(events[1]->getEventType(), GUI::KEYUP);
        EXPECT_EQ(events[1]->getKey(), c.key);
        EXPECT_EQ(mask(), 48u) << "key events leave the mask";
    }
}

TEST_F(Adapter, ResizeQueuesTheNewSizeAndResizesTheWindow) {
    take();
    widget.resizeGL(320, 200);
    const auto events = take();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->getEventType(), GUI::RESIZE);
    EXPECT_EQ(events[0]->getWindowX(), 0);
    EXPECT_EQ(events[0]->getWindowY(), 0);
    EXPECT_EQ(events[0]->getWindowWidth(), 320);
    EXPECT_EQ(events[0]->getWindowHeight(), 200);
    const osg::GraphicsContext::Traits* traits = widget.getGraphicsWindow()->getTraits();
    ASSERT_NE(traits, nullptr);
    EXPECT_EQ(traits->width, 320);
    EXPECT_EQ(traits->height, 200);
}

TEST(AdapterBox, ShowAndHideFollowTheSwitchReadOnce) {
    const bool expectBox = std::getenv("VESK_EXPECT_BOX") != nullptr;
    ASSERT_EQ(std::getenv("ORVAWINE_BOX") != nullptr, expectBox) << "the test's environment";
    iAdapterWidget widget;
    widget.setMaximumSize(500, 400);
    QHideEvent hide;
    QCoreApplication::sendEvent(&widget, &hide);
    // The first event read the switch; changing it now changes nothing.
    if (expectBox)
        unsetenv("ORVAWINE_BOX");
    else
        setenv("ORVAWINE_BOX", "1", 1);
    if (expectBox)
        EXPECT_EQ(widget.maximumSize(), QSize(1, 1));
    else
        EXPECT_EQ(widget.maximumSize(), QSize(500, 400));

    QShowEvent show;
    QCoreApplication::sendEvent(&widget, &show);
    if (expectBox)
        EXPECT_EQ(widget.maximumSize(), QSize(16777215, 16777215));
    else
        EXPECT_EQ(widget.maximumSize(), QSize(500, 400));
    QCoreApplication::sendEvent(&widget, &hide);
    EXPECT_EQ(widget.maximumSize(), expectBox ? QSize(1, 1) : QSize(500, 400));
}

} // namespace
