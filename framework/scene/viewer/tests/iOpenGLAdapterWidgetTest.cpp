// The OpenGL host window on a real X server (Xvfb, Mesa's software renderer): its context, the
// events it queues for OpenSceneGraph, hover and capture with real pointer input, and drawing.
#include "framework/scene/viewer/iOpenGLAdapterWidget.h"
#include "framework/scene/viewer/tests/FakeInput.h"

#include <osg/Geode>
#include <osg/LightModel>
#include <osg/ShapeDrawable>
#include <osgGA/EventQueue>
#include <osgGA/GUIEventHandler>
#include <osgViewer/GraphicsWindow>
#include <osgViewer/Viewer>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using Events = std::vector<osg::ref_ptr<osgGA::GUIEventAdapter>>;

// A host widget that records what the base calls on it.
class RecordingWidget : public iOpenGLAdapterWidget {
public:
    using iOpenGLAdapterWidget::iOpenGLAdapterWidget;
    using iOpenGLAdapterWidget::initGL;

    // Notes which context and surface are current at the moment of the call, then runs the test's
    // own drawing. Tests draw through onPaint so that their OpenGL calls happen inside the
    // widget's paint.
    void paintGL() override {
        ++paints;
        paintContext = QOpenGLContext::currentContext();
        paintSurface = paintContext ? paintContext->surface() : nullptr;
        if (onPaint) {
            onPaint();
        }
    }
    // The call is passed on to the base after it is noted. Otherwise the graphics window's size,
    // which the resize test reads back, could miss the base's handling.
    void resizeGL(int width, int height) override {
        resizes.push_back({width, height});
        iOpenGLAdapterWidget::resizeGL(width, height);
    }
    // Enter and leave are stored as milliseconds on the widget's clock, so the hover test can
    // check the gaps between calls as well as their number.
    void mouseEnterEvent() override { enters.push_back(clock.elapsed()); }
    void mouseLeaveEvent() override { leaves.push_back(clock.elapsed()); }

    // The context that makeGLCurrent() makes current.
    static QOpenGLContext* glContextOf(iOpenGLAdapterWidget* widget) {
        // Makes the widget's context current, reads it and puts back what was current before. When
        // nothing was current there is nothing to restore, and the widget's context stays current
        // on return.
        QOpenGLContext* before = QOpenGLContext::currentContext();
        QSurface* surface = before ? before->surface() : nullptr;
        widget->makeGLCurrent();
        QOpenGLContext* context = QOpenGLContext::currentContext();
        if (before && surface) {
            before->makeCurrent(surface);
        }
        return context;
    }

    int paints = 0;
    QOpenGLContext* paintContext = nullptr;
    QSurface* paintSurface = nullptr;
    std::function<void()> onPaint;
    std::vector<std::pair<int, int>> resizes;
    QElapsedTimer clock;
    std::vector<qint64> enters;
    std::vector<qint64> leaves;
};

// Processes events until the condition holds; false when it still does not after the timeout.
template <class Condition>
bool waitFor(Condition condition, int timeoutMs = 5000) {
    // The condition is tested before the first wait, so one that already holds returns at once.
    // Each round of 10 ms lets Qt deliver events. The condition may have side effects: some
    // callers drain the event queue in it, so whatever a round takes out is gone for the next.
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

// Empties the graphics window's queue, so a second call returns only what came in between. Events
// that are not GUI events are dropped. The result holds references, which keep the events alive
// after the local list is gone.
Events takeEvents(iOpenGLAdapterWidget& widget) {
    osgGA::EventQueue::Events queued;
    widget.getGraphicsWindow()->getEventQueue()->takeEvents(queued);
    Events events;
    for (auto& event : queued) {
        if (osgGA::GUIEventAdapter* adapter = event->asGUIEventAdapter()) {
            events.emplace_back(adapter);
        }
    }
    return events;
}

// Keeps the order of arrival, so back() on the result is the latest event of that type.
Events ofType(const Events& events, osgGA::GUIEventAdapter::EventType type) {
    Events found;
    for (const auto& event : events) {
        if (event->getEventType() == type) {
            found.push_back(event);
        }
    }
    return found;
}

void send(QWindow* window, QEvent* event) {
    // sendEvent delivers before it returns and does not take ownership, so the callers can build
    // the event on the stack and look at the queue straight afterwards. The X server is not
    // involved.
    QCoreApplication::sendEvent(window, event);
}

void sendMouse(QWindow* window, QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
               QPointF pos = QPointF(20, 30)) {
    // Qt reports the buttons held after the event: a press includes its own button, a release no
    // longer does. A move sent through here therefore has no button held.
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::MouseButtons(button) : Qt::NoButton;
    QMouseEvent event(type, pos, window->mapToGlobal(pos.toPoint()), button, held, modifiers);
    send(window, &event);
}

void sendWheel(QWindow* window, int delta, Qt::KeyboardModifiers modifiers, int horizontal = 0) {
    // The turn goes into the angle delta, horizontal in x and vertical in y, while the pixel delta
    // stays empty. Qt counts in eighths of a degree, so 120 is the usual 15 degree notch of a
    // wheel.
    const QPointF pos(20, 30);
    QWheelEvent event(pos, window->mapToGlobal(pos.toPoint()), QPoint(), QPoint(horizontal, delta), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    send(window, &event);
}

void sendKey(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers) {
    // The event is not marked as an auto-repeat. The test of a held key builds its repeats by hand
    // for that reason.
    QKeyEvent event(type, key, modifiers);
    send(window, &event);
}

QString screenshotPath(const QString& name) {
    // Without VESK_BINARY_DIR the pictures go below the current directory.
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// What the X server shows of the window.
QImage grab(QWindow* window) {
    // Reads the pixels back from the screen and not from the OpenGL buffer, so drawing that was
    // not swapped does not appear. RGB32 drops alpha, which makes pixels comparable with plain
    // colours.
    return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// A shown 200 x 100 host window at (100, 100) of the screen, with its context made.
class OpenGLWindowTest : public ::testing::Test {
protected:
    // Each step waits for the window system before the next one relies on it: the widget is
    // exposed, then the context is made, then the inner window is exposed and takes the widget's
    // size. Tests could otherwise see a window that is still being laid out.
    void SetUp() override {
        widget.setWindowTitle("OpenGL host window");
        widget.move(100, 100);
        widget.resize(200, 100);
        widget.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
        ASSERT_TRUE(widget.initGL());
        window = widget.getGLWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        ASSERT_TRUE(waitFor([&] { return window->size() == QSize(200, 100); }));
        // Positions and sizes below are device pixels, as they are with a ratio of 1.
        ASSERT_EQ(window->devicePixelRatio(), 1.0);
        // Drops what showing and sizing the window queued, so each test starts from an empty queue
        // and can count its own events.
        takeEvents(widget);
    }

    // The events of one type queued since the last call (other types are dropped).
    Events queued(osgGA::GUIEventAdapter::EventType type) { return ofType(takeEvents(widget), type); }

    // A fixture member, so it outlives the viewers that the tests create locally and attach to its
    // graphics window.
    RecordingWidget widget;
    QWindow* window = nullptr;
};

TEST_F(OpenGLWindowTest, ContextIsDoubleBufferedCompatibilityWithoutAlphaAndTraitsSayTheSame) {
    widget.makeGLCurrent();
    QOpenGLContext* context = QOpenGLContext::currentContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->surface(), window);
    // glGetString returns null without a working current context, so a version string shows that
    // OpenGL calls really get through.
    const GLubyte* version = context->functions()->glGetString(GL_VERSION);
    ASSERT_NE(version, nullptr);

    const QSurfaceFormat format = context->format();
    EXPECT_EQ(format.swapBehavior(), QSurfaceFormat::DoubleBuffer);
    EXPECT_EQ(format.alphaBufferSize(), 0);
    EXPECT_GE(format.depthBufferSize(), 16);
    // Profiles exist only from OpenGL 3.2 on. For an older version the option for deprecated
    // functions is what tells that the fixed-function calls are available.
    EXPECT_TRUE(format.profile() == QSurfaceFormat::CompatibilityProfile ||
                (format.version() < qMakePair(3, 2) && format.testOption(QSurfaceFormat::DeprecatedFunctions)))
        << "profile " << format.profile() << ", version " << format.majorVersion() << "." << format.minorVersion();

    const osg::GraphicsContext::Traits* traits = widget.getGraphicsWindow()->getTraits();
    ASSERT_NE(traits, nullptr);
    EXPECT_TRUE(traits->doubleBuffer);
    EXPECT_EQ(int(traits->alpha), format.alphaBufferSize());
    EXPECT_EQ(int(traits->depth), format.depthBufferSize());
    EXPECT_EQ(int(traits->red), format.redBufferSize());
    EXPECT_EQ(int(traits->green), format.greenBufferSize());
    EXPECT_EQ(int(traits->blue), format.blueBufferSize());
    // Qt reports -1 for a stencil size that is not set, whereas the traits hold an unsigned
    // number, so the expected value is raised to 0.
    EXPECT_EQ(int(traits->stencil), std::max(0, format.stencilBufferSize()));
    EXPECT_EQ(traits->width, 200);
    EXPECT_EQ(traits->height, 100);
}

// One key with its modifiers and the symbol expected in the queue. A symbol of 0 is for keys
// without a mapping: their events are still queued, down and up.
struct KeyCase {
    int key;
    Qt::KeyboardModifiers modifiers;
    int symbol;
};

TEST_F(OpenGLWindowTest, KeysAreQueuedDownAndUpWithTheirSymbols) {
    std::vector<KeyCase> cases = {
        {Qt::Key_Space, Qt::NoModifier, 0x20},       {Qt::Key_Backspace, Qt::NoModifier, 0xFF08},
        {Qt::Key_Delete, Qt::NoModifier, 0xFF69},    {Qt::Key_Escape, Qt::NoModifier, 0xFF1B},
        {Qt::Key_Return, Qt::NoModifier, 0xFF0D},    {Qt::Key_Enter, Qt::KeypadModifier, 0xFF0D},
        {Qt::Key_F12, Qt::NoModifier, 0xFFC9},       {Qt::Key_F1, Qt::NoModifier, 0},
        {Qt::Key_Shift, Qt::ShiftModifier, 0},       {Qt::Key_Tab, Qt::NoModifier, 0},
    };
    for (int digit = 0; digit <= 9; ++digit) {
        // Qt's digit keys and the symbols both run in sequence, so digit 7 is expected as 0x30 + 7
        // = 0x37.
        cases.push_back({Qt::Key_0 + digit, Qt::NoModifier, 0x30 + digit});
    }
    for (int letter = 0; letter < 26; ++letter) {
        // Letters give the lower-case symbol with and without Shift; the Shift is told by the
        // modifier mask alone. W, letter 22 counted from 0, becomes 0x61 + 22 = 0x77 in both
        // cases.
        cases.push_back({Qt::Key_A + letter, Qt::NoModifier, 0x61 + letter});
        cases.push_back({Qt::Key_A + letter, Qt::ShiftModifier, 0x61 + letter});
    }
    for (const KeyCase& c : cases) {
        SCOPED_TRACE("Qt key 0x" + QString::number(c.key, 16).toStdString());
        sendKey(window, QEvent::KeyPress, c.key, c.modifiers);
        sendKey(window, QEvent::KeyRelease, c.key, c.modifiers);
        const Events events = takeEvents(widget);
        // Fatal, because the lines below index both events.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]->getEventType(), osgGA::GUIEventAdapter::KEYDOWN);
        EXPECT_EQ(events[1]->getEventType(), osgGA::GUIEventAdapter::KEYUP);
        EXPECT_EQ(events[0]->getKey(), c.symbol);
        EXPECT_EQ(events[1]->getKey(), c.symbol);
    }
}

TEST_F(OpenGLWindowTest, AHeldKeyRepeatsItsKeyDownAndIsReleasedOnce) {
    sendKey(window, QEvent::KeyPress, Qt::Key_W, Qt::NoModifier);
    // The last argument marks an auto-repeat. While a key is held Qt sends release and press
    // pairs, and only the presses may be queued: a repeated release would make a handler think the
    // key had been let go. Of the four events sent here, three remain.
    QKeyEvent repeatUp(QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier, QString(), true);
    send(window, &repeatUp);
    QKeyEvent repeatDown(QEvent::KeyPress, Qt::Key_W, Qt::NoModifier, QString(), true);
    send(window, &repeatDown);
    sendKey(window, QEvent::KeyRelease, Qt::Key_W, Qt::NoModifier);
    const Events events = takeEvents(widget);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]->getEventType(), osgGA::GUIEventAdapter::KEYDOWN);
    EXPECT_EQ(events[1]->getEventType(), osgGA::GUIEventAdapter::KEYDOWN);
    EXPECT_EQ(events[2]->getEventType(), osgGA::GUIEventAdapter::KEYUP);
    // The final release still carries the symbol of W, so a handler can match it with the key it
    // saw go down.
    EXPECT_EQ(events[2]->getKey(), 0x77);
}

TEST_F(OpenGLWindowTest, ButtonsAreOneTwoThreeAndTheWheelSignIsKept) {
    const struct {
        Qt::MouseButton button;
        // The number only labels the case in a failure message. The event itself reports the mask,
        // so the right button is number 3 but comes out as mask value 4.
        int number;
        unsigned int mask;
    } buttons[] = {
        {Qt::LeftButton, 1, osgGA::GUIEventAdapter::LEFT_MOUSE_BUTTON},
        {Qt::MiddleButton, 2, osgGA::GUIEventAdapter::MIDDLE_MOUSE_BUTTON},
        {Qt::RightButton, 3, osgGA::GUIEventAdapter::RIGHT_MOUSE_BUTTON},
    };
    for (const auto& b : buttons) {
        SCOPED_TRACE("button " + std::to_string(b.number));
        sendMouse(window, QEvent::MouseButtonPress, b.button, Qt::NoModifier);
        sendMouse(window, QEvent::MouseButtonRelease, b.button, Qt::NoModifier);
        const Events events = takeEvents(widget);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0]->getEventType(), osgGA::GUIEventAdapter::PUSH);
        EXPECT_EQ(events[0]->getButton(), int(b.mask));
        EXPECT_EQ(events[0]->getButtonMask(), b.mask);
        EXPECT_EQ(events[1]->getEventType(), osgGA::GUIEventAdapter::RELEASE);
        EXPECT_EQ(events[1]->getButton(), int(b.mask));
        // The mask must be empty after the release, otherwise the next button's press would carry
        // the bit of this one.
        EXPECT_EQ(events[1]->getButtonMask(), 0u);
    }
    // Other buttons (back, forward) are not the views' and queue nothing.
    sendMouse(window, QEvent::MouseButtonPress, Qt::BackButton, Qt::NoModifier);
    sendMouse(window, QEvent::MouseButtonRelease, Qt::BackButton, Qt::NoModifier);
    EXPECT_TRUE(takeEvents(widget).empty());

    // Away from the user (+120) is SCROLL_DOWN, towards the user (-120) SCROLL_UP.
    sendWheel(window, 120, Qt::NoModifier);
    sendWheel(window, -120, Qt::NoModifier);
    const Events scrolls = takeEvents(widget);
    ASSERT_EQ(scrolls.size(), 2u);
    EXPECT_EQ(scrolls[0]->getEventType(), osgGA::GUIEventAdapter::SCROLL);
    EXPECT_EQ(scrolls[0]->getScrollingMotion(), osgGA::GUIEventAdapter::SCROLL_DOWN);
    EXPECT_EQ(scrolls[1]->getScrollingMotion(), osgGA::GUIEventAdapter::SCROLL_UP);
    // A horizontal wheel, or a wheel event without a turn, does not scroll.
    sendWheel(window, 0, Qt::NoModifier, 120);
    sendWheel(window, 0, Qt::NoModifier, 0);
    EXPECT_TRUE(takeEvents(widget).empty());
}

TEST_F(OpenGLWindowTest, EveryEventCarriesItsOwnModifiers) {
    const struct {
        Qt::KeyboardModifiers modifiers;
        // Qt does not say which of two equal modifier keys is down, so both the left and the right
        // bit are set: Shift is 0x0003 and Ctrl 0x000C, together 0x000F. Meta has no bits here.
        unsigned int mask;
    } cases[] = {
        {Qt::NoModifier, 0x0000},
        {Qt::ShiftModifier, 0x0003},
        {Qt::ControlModifier, 0x000C},
        {Qt::AltModifier, 0x0030},
        {Qt::ShiftModifier | Qt::ControlModifier, 0x000F},
        {Qt::ShiftModifier | Qt::AltModifier, 0x0033},
        {Qt::ControlModifier | Qt::AltModifier, 0x003C},
        {Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, 0x003F},
        {Qt::MetaModifier, 0x0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("mask " + std::to_string(c.mask));
        // A right press with the modifiers and no move before it: the press itself carries them
        // (a zoom with Ctrl, not a rotation).
        sendMouse(window, QEvent::MouseButtonPress, Qt::RightButton, c.modifiers);
        sendMouse(window, QEvent::MouseMove, Qt::NoButton, c.modifiers);
        sendMouse(window, QEvent::MouseButtonRelease, Qt::RightButton, c.modifiers);
        sendWheel(window, 120, c.modifiers);
        sendKey(window, QEvent::KeyPress, Qt::Key_A, c.modifiers);
        // Everything after is queued without modifiers and must say so.
        sendMouse(window, QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier);
        const Events events = takeEvents(widget);
        ASSERT_EQ(events.size(), 6u);
        // The first five events are the press, move, release, wheel and key sent with the case's
        // modifiers. The sixth was sent with none, and a mask kept from the earlier ones would
        // show there.
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(events[i]->getModKeyMask(), c.mask) << "event " << i;
        }
        EXPECT_EQ(events[5]->getModKeyMask(), 0u);
        // Lets go of the left button and empties the queue, so the next case starts with no button
        // held and its count of six is right.
        sendMouse(window, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier);
        takeEvents(widget);
    }
}

// Records what an event handler of a viewer sees of button presses.
class PressRecorder : public osgGA::GUIEventHandler {
public:
    // Records the position as a viewer's handler gets it, after the viewer has converted it.
    // Returning false leaves the event unhandled, so other handlers still receive it.
    bool handle(const osgGA::GUIEventAdapter& ea, osgGA::GUIActionAdapter&) override {
        if (ea.getEventType() == osgGA::GUIEventAdapter::PUSH) {
            x.push_back(ea.getX());
            y.push_back(ea.getY());
            yNormalized.push_back(ea.getYnormalized());
        }
        return false;
    }
    std::vector<float> x, y, yNormalized;
};

TEST_F(OpenGLWindowTest, ViewerHandlersSeeWindowPositionsWithYUp) {
    osg::ref_ptr<osgViewer::Viewer> viewer = new osgViewer::Viewer;
    // With one thread the frame is drawn in the calling thread, the one in which updateGL() has
    // made the context current. A separate drawing thread would need that context for itself.
    viewer->setThreadingModel(osgViewer::Viewer::SingleThreaded);
    viewer->getCamera()->setGraphicsContext(widget.getGraphicsWindow());
    viewer->getCamera()->setViewport(0, 0, 200, 100);
    viewer->setSceneData(new osg::Group);
    osg::ref_ptr<PressRecorder> recorder = new PressRecorder;
    viewer->addEventHandler(recorder.get());
    widget.onPaint = [&] { viewer->frame(); };
    // The first frame sets the viewer up before any input. The press sent next is then handled by
    // the second updateGL(), whose frame reads the queue.
    widget.updateGL();

    sendMouse(window, QEvent::MouseButtonPress, Qt::LeftButton, Qt::NoModifier, QPointF(10, 10));
    sendMouse(window, QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoModifier, QPointF(10, 10));
    widget.updateGL();
    ASSERT_EQ(recorder->y.size(), 1u);
    // Pixel row 10 from the top of 100 rows is row 89 from the bottom: y = 100 - 1 - 10.
    EXPECT_FLOAT_EQ(recorder->x[0], 10.0f);
    EXPECT_FLOAT_EQ(recorder->y[0], 89.0f);
    // Normalised y runs from -1 at the bottom to 1 at the top: row 89 of 100 gives about 2 * 0.89
    // - 1 = 0.78, which is within the tolerance of 0.8.
    EXPECT_NEAR(recorder->yNormalized[0], 0.8f, 0.03f);
    // The viewer is destroyed at the end of the test, before the widget. Detaching the camera
    // first keeps the viewer's clean-up away from the graphics window that the widget still uses.
    viewer->getCamera()->setGraphicsContext(nullptr);
}

TEST_F(OpenGLWindowTest, AResizeQueuesAResizeEventAndResizesTheGraphicsWindow) {
    // Forgets the sizes reported during SetUp, so the wait below can only be satisfied by the new
    // resize.
    widget.resizes.clear();
    widget.resize(300, 150);
    ASSERT_TRUE(waitFor([&] { return !widget.resizes.empty() && widget.resizes.back() == std::make_pair(300, 150); }));
    EXPECT_EQ(window->size(), QSize(300, 150));
    // Layout may pass through intermediate sizes, so several resize events are accepted and only
    // the last one has to carry the final size.
    const Events resizes = ofType(takeEvents(widget), osgGA::GUIEventAdapter::RESIZE);
    ASSERT_FALSE(resizes.empty());
    const auto& last = resizes.back();
    EXPECT_EQ(last->getWindowX(), 0);
    EXPECT_EQ(last->getWindowY(), 0);
    EXPECT_EQ(last->getWindowWidth(), 300);
    EXPECT_EQ(last->getWindowHeight(), 150);
    const osg::GraphicsContext::Traits* traits = widget.getGraphicsWindow()->getTraits();
    EXPECT_EQ(traits->x, 0);
    EXPECT_EQ(traits->y, 0);
    EXPECT_EQ(traits->width, 300);
    EXPECT_EQ(traits->height, 150);
}

TEST_F(OpenGLWindowTest, UpdateGLPaintsWithItsContextCurrentThenSwaps) {
    // Each paint clears to its own colour; the screen shows a paint's colour only once the
    // buffers were swapped after it (a swap before the paint would show the previous colour).
    QColor colour;
    widget.onPaint = [&] {
        QOpenGLFunctions* gl = QOpenGLContext::currentContext()->functions();
        gl->glClearColor(colour.redF(), colour.greenF(), colour.blueF(), 1.0f);
        gl->glClear(GL_COLOR_BUFFER_BIT);
    };
    for (const QColor& c : {QColor(255, 0, 0), QColor(0, 0, 255)}) {
        colour = c;
        const int before = widget.paints;
        // Releases any current context first, so the paint can find one only if updateGL() makes
        // it current itself.
        QOpenGLContext::currentContext() ? QOpenGLContext::currentContext()->doneCurrent() : void();
        // Cleared so that a pointer left by an earlier paint cannot satisfy the checks below.
        widget.paintContext = nullptr;
        widget.updateGL();
        // The count is read straight after the call, without processing events: updateGL() must
        // paint exactly once and before it returns.
        EXPECT_EQ(widget.paints, before + 1);
        EXPECT_NE(widget.paintContext, nullptr);
        EXPECT_EQ(widget.paintContext, RecordingWidget::glContextOf(&widget));
        EXPECT_EQ(widget.paintSurface, window);
        const QImage shown = grab(window);
        ASSERT_EQ(shown.size(), QSize(200, 100));
        // The centre and a point near the corner are both compared, so a clear that covers only
        // part of the window is noticed.
        EXPECT_EQ(QColor(shown.pixel(100, 50)), c);
        EXPECT_EQ(QColor(shown.pixel(2, 2)), c);
    }
}

TEST_F(OpenGLWindowTest, DrawsASimpleSceneOfTheViewer) {
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    osg::ref_ptr<osg::ShapeDrawable> box = new osg::ShapeDrawable(new osg::Box(osg::Vec3(), 1.0f));
    box->setColor(osg::Vec4(0.9f, 0.5f, 0.1f, 1.0f));
    geode->addDrawable(box.get());
    osg::ref_ptr<osgViewer::Viewer> viewer = new osgViewer::Viewer;
    viewer->setThreadingModel(osgViewer::Viewer::SingleThreaded);
    viewer->getCamera()->setGraphicsContext(widget.getGraphicsWindow());
    viewer->getCamera()->setViewport(0, 0, 200, 100);
    viewer->getCamera()->setClearColor(osg::Vec4(0.2f, 0.3f, 0.4f, 1.0f));
    // The aspect ratio of 2.0 matches the 200 x 100 viewport, so the box is not stretched.
    viewer->getCamera()->setProjectionMatrixAsPerspective(30.0, 2.0, 0.1, 100.0);
    // The camera looks at the origin, where the box is centred, so the box covers the middle pixel
    // (100, 50) while the corner shows only background.
    viewer->getCamera()->setViewMatrixAsLookAt(osg::Vec3(3, -4, 2.5), osg::Vec3(), osg::Vec3(0, 0, 1));
    viewer->setSceneData(geode.get());
    widget.onPaint = [&] { viewer->frame(); };
    widget.updateGL();

    const QImage shown = grab(window);
    ASSERT_EQ(shown.size(), QSize(200, 100));
    EXPECT_TRUE(shown.save(screenshotPath("opengl-host-window.png")));
    // The background at a corner, the lit orange box at the centre.
    const QColor corner(shown.pixel(3, 3));
    // The clear colour in bytes: 0.2 * 255 = 51, 0.3 * 255 = 76.5, taken as 77, and 0.4 * 255 =
    // 102. Two steps either way allow for rounding.
    EXPECT_NEAR(corner.red(), 51, 2);
    EXPECT_NEAR(corner.green(), 77, 2);
    EXPECT_NEAR(corner.blue(), 102, 2);
    const QColor centre(shown.pixel(100, 50));
    // Lighting changes the brightness of the box but not that it is orange, so red is compared
    // with blue and no exact colour is asked for. The next check rules out a face that is nearly
    // black.
    EXPECT_GT(centre.red(), centre.blue() + 40);
    EXPECT_GT(centre.red(), 60);
    viewer->getCamera()->setGraphicsContext(nullptr);
}

TEST_F(OpenGLWindowTest, HoverRepeatsInsideAndLeavesOnceOutside) {
    const QPoint inside = window->mapToGlobal(QPoint(100, 50));
    widget.clock.start();
    // Moves the real pointer through the X server, because hover depends on where the pointer is
    // and not only on events sent to the window.
    ASSERT_TRUE(fakeinput::movePointer(inside.x(), inside.y()));
    // A move gives the window the keyboard focus.
    EXPECT_TRUE(waitFor([&] { return QGuiApplication::focusWindow() == window; }));
    // Long enough for two enters even at the largest gap accepted below: a first one within 450 ms
    // and a second up to 800 ms later.
    QTest::qWait(1250);
    ASSERT_GE(widget.enters.size(), 2u);
    EXPECT_TRUE(widget.leaves.empty());
    for (std::size_t i = 1; i < widget.enters.size(); ++i) {
        const qint64 gap = widget.enters[i] - widget.enters[i - 1];
        // The bounds accept a repeat of roughly half a second. The upper one is wider, since a
        // busy machine can make a timer late but not early.
        EXPECT_GE(gap, 450);
        EXPECT_LE(gap, 800);
    }
    const std::size_t entersInside = widget.enters.size();

    const qint64 leftAt = widget.clock.elapsed();
    // Far outside the 200 x 100 window placed near (100, 100), so the pointer is over neither the
    // window nor its frame.
    ASSERT_TRUE(fakeinput::movePointer(900, 800));
    ASSERT_TRUE(waitFor([&] { return !widget.leaves.empty(); }, 1500));
    EXPECT_LE(widget.leaves[0] - leftAt, 800);
    // One more enter is allowed because a repeat may fire between the count above and the
    // pointer's actual move.
    EXPECT_LE(widget.enters.size(), entersInside + 1);
    const std::size_t entersAtLeave = widget.enters.size();
    // Waits longer than the largest accepted gap of 800 ms, so a leave that repeats, or enters
    // that go on after it, would show up in the counts.
    QTest::qWait(1200);
    EXPECT_EQ(widget.leaves.size(), 1u);
    EXPECT_EQ(widget.enters.size(), entersAtLeave);
}

TEST_F(OpenGLWindowTest, APressInsideKeepsDeliveringMotionOutsideUntilTheRelease) {
    const QPoint inside = window->mapToGlobal(QPoint(50, 50));
    const QPoint outside = window->mapToGlobal(QPoint(450, 350));
    ASSERT_TRUE(fakeinput::movePointer(inside.x(), inside.y()));
    // Waiting for the move confirms that the pointer arrived before the button goes down. It also
    // drains the queue, so a later wait sees only newer events.
    ASSERT_TRUE(waitFor([&] { return !queued(osgGA::GUIEventAdapter::MOVE).empty(); }));

    ASSERT_TRUE(fakeinput::pressButton(1, true));
    ASSERT_TRUE(waitFor([&] { return !queued(osgGA::GUIEventAdapter::PUSH).empty(); }));
    ASSERT_TRUE(fakeinput::movePointer(outside.x(), outside.y()));
    Events drags;
    // The events are stored inside the condition because queued() empties the queue: a second call
    // after the wait would find nothing.
    ASSERT_TRUE(waitFor([&] { return !(drags = queued(osgGA::GUIEventAdapter::DRAG)).empty(); }));
    // The drag reports its true position although it is beyond the window's 200 x 100 pixels. In
    // the queue y still counts from the top; the turn to y upwards happens later, in the viewer.
    EXPECT_NEAR(drags.back()->getX(), 450.0f, 1.0f);
    EXPECT_NEAR(drags.back()->getY(), 350.0f, 1.0f);

    ASSERT_TRUE(fakeinput::pressButton(1, false));
    Events releases;
    ASSERT_TRUE(waitFor([&] { return !(releases = queued(osgGA::GUIEventAdapter::RELEASE)).empty(); }));
    EXPECT_EQ(releases.size(), 1u);
    EXPECT_NEAR(releases[0]->getX(), 450.0f, 1.0f);

    // Released: motion outside no longer reaches the window.
    ASSERT_TRUE(fakeinput::movePointer(outside.x() + 30, outside.y() + 30));
    // Nothing can be waited for when no event is expected, so a fixed time gives stray motion the
    // chance to arrive before the queue is checked.
    QTest::qWait(300);
    EXPECT_TRUE(takeEvents(widget).empty());
}

TEST(OpenGLWindow, TwoWidgetsHaveTwoUnsharedContexts) {
    RecordingWidget first;
    RecordingWidget second;
    first.resize(120, 80);
    second.resize(120, 80);
    // Made before the widgets are shown, as a viewer may do.
    ASSERT_TRUE(first.initGL());
    ASSERT_TRUE(second.initGL());
    first.show();
    second.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(first.getGLWindow()));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(second.getGLWindow()));
    // Each call puts back the context that was current before it, so reading the second widget
    // does not disturb what the first call found.
    QOpenGLContext* a = RecordingWidget::glContextOf(&first);
    QOpenGLContext* b = RecordingWidget::glContextOf(&second);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_FALSE(QOpenGLContext::areSharing(a, b));
    // OpenSceneGraph keeps its OpenGL objects per context ID. Two contexts that share nothing must
    // have different IDs, or one would use object names that exist only in the other.
    EXPECT_NE(first.getGraphicsWindow()->getState()->getContextID(),
              second.getGraphicsWindow()->getState()->getContextID());
    // Both draw once they are on screen.
    EXPECT_GE(first.paints, 1);
    EXPECT_GE(second.paints, 1);
}

} // namespace
