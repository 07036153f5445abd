// The viewer's event handler on a real viewer (Xvfb, Mesa's software renderer): synthetic
// OpenSceneGraph events handed to handle() on a 400 x 300 top view over a geometrics layer with
// one quad, a recording tool as the current tool.
#include "framework/scene/viewer/tests/ViewerTestSupport.h"
#include "framework/scene/viewer/iViewerEventHandler.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/entities/iBaseQuote.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iBaseManipulator.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorInputHandler.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iNavigationIA.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/iViewerButtons.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/MatrixTransform>

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using EA = osgGA::GUIEventAdapter;

// Builds a square in the XY plane with its lower left corner at the given point. The node is
// returned without an owner, and the callers hand it straight to addChild, which takes the
// reference.
osg::Geode* quadGeode(const osg::Vec3& corner, float size) {
    auto* geode = new osg::Geode;
    geode->addDrawable(osg::createTexturedQuadGeometry(corner, osg::Vec3(size, 0, 0), osg::Vec3(0, size, 0)));
    return geode;
}

// A 2 x 2 quad about the object's origin.
class tQuadRenderer : public iGeometryRenderer {
    KORRIN_CLASS(tQuadRenderer, iGeometryRenderer, 1)
public:
    tQuadRenderer() = default;
    tQuadRenderer(const tQuadRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(s, c) {}

protected:
    ~tQuadRenderer() override = default;
    // Draws the same square whatever group is passed. With the fixture's quad at (2,1,0) it covers
    // x from 1 to 3 and y from 0 to 2, which is where the snap corner (1,0,0) comes from.
    void rebuildGeometry(iGeometricGroup*) override { addChild(quadGeode(osg::Vec3(-1, -1, 0), 2)); }
};

// Has no geometry code of its own; the renderer registered under its class name draws it.
class tQuad : public iGeometricGroup {
    KORRIN_CLASS(tQuad, iGeometricGroup, 1)
public:
    tQuad() = default;
    tQuad(const tQuad& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}

protected:
    ~tQuad() override = default;
};

// Draws a 1 x 1 square from its origin; records the drags it is asked to start.
class tSquareManipulator : public iBaseManipulator {
    KORRIN_CLASS(tSquareManipulator, iBaseManipulator, 1)
public:
    tSquareManipulator() = default;
    tSquareManipulator(const tSquareManipulator& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iBaseManipulator(s, c) {}

    void buildGeometry() override { addChild(quadGeode(osg::Vec3(0, 0, 0), 1)); }
    // With giveTool, a stacked drag tool pushed onto the interactor manager.
    iInteractor* execute(const iIAPoint& point, unsigned int keyMask) override {
        // Recorded before giveTool is looked at, so a start that yields no tool is counted as
        // well.
        startedAt().push_back(point.getGlobalPos());
        startedMask() = keyMask;
        if (!giveTool)
            return nullptr;
        iInteractor* drag = new iStackedInteractor;
        // The drag tool gets the manipulator's own layer before it is pushed, so it already has
        // one when it becomes current.
        drag->setGeometricsLayer(getGeometricsLayer());
        // A refused push is reported as null, the same answer as having no tool to give. The
        // manager is reached through its static accessor, so one has to exist, as the fixture
        // ensures.
        if (!iInteractorManager::getInteractorManager()->pushInteractor(drag))
            return nullptr;
        return drag;
    }
    // Static because the manipulator manager makes the instances from a class name, leaving the
    // test no object to configure beforehand. It outlives a test, so whoever sets it must put it
    // back to false.
    static inline bool giveTool = false;
    // One list for all instances. It grows with every start, so a test clears it before counting.
    static std::vector<osg::Vec3f>& startedAt() {
        static std::vector<osg::Vec3f> points;
        return points;
    }
    // Holds only the mask of the latest start; an earlier one is overwritten.
    static unsigned int& startedMask() {
        static unsigned int mask = 0;
        return mask;
    }

protected:
    ~tSquareManipulator() override = default;
};

// Records what it is asked, with the points.
class tRecordingTool : public iInteractor {
    KESTRUM_DECLARE(tRecordingTool, iInteractor, 1)
public:
    // Leaves plenty of steps, so the handful of clicks in a test stays well short of the last one.
    tRecordingTool() { setNumSteps(100); }

    // The base class still runs in start, move, click and release, so states, steps and released
    // positions advance as in a real tool; the log is written first.
    void start() override {
        log.push_back("start");
        iInteractor::start();
    }
    // The base's answer is dropped in favour of moveResult, which lets a test choose what the
    // handler hears and watch what it makes of it for moves and drags.
    bool move(const iIAPoint& p) override {
        log.push_back("move");
        last = p;
        iInteractor::move(p);
        return moveResult;
    }
    bool click(const iIAPoint& p) override {
        log.push_back("click");
        last = p;
        iInteractor::click(p);
        return true;
    }
    bool release(const iIAPoint& p) override {
        log.push_back("release");
        last = p;
        iInteractor::release(p);
        return true;
    }
    // Answers true, so a true result from the handler for an ordinary key can come from the tool;
    // keyReleased answers false for the same kind of check.
    bool keyPressed(int key) override {
        log.push_back("key " + std::to_string(key));
        return true;
    }
    bool keyReleased(int key) override {
        log.push_back("keyup " + std::to_string(key));
        return false;
    }
    // Cancel, close and goBack only write to the log and skip the base class. The key test can
    // therefore send Escape and Return repeatedly to one tool without ending it.
    void cancel() override { log.push_back("cancel"); }
    void close() override { log.push_back("close"); }
    void goBack() override { log.push_back("goBack"); }
    // Read by the handler when Return is pressed: with false the tool is not closed.
    bool canAccept() override { return accept; }
    // The same constraint is given for every step, so a test changes the field between events
    // instead of counting steps.
    int getIPlaneConstraint(int) override { return constraint; }

    std::vector<std::string> log;
    // The point of the latest move, click or release. After a MOVE event it shows where snapping,
    // ortho or a constraint has put the cursor.
    iIAPoint last;
    bool moveResult = false;
    bool accept = true;
    // 7 leaves the plane point as it is; the constraint test also uses 1 and 4.
    int constraint = 7;
};

// Adds nothing to its base, whose busy flag stands for the user typing a value.
class tInputHandler : public iInteractorInputHandler {};

// The registrations stand above the `registered` constant because its initialiser refers to tQuad
// and tQuadRenderer by name, and namespace-scope objects in one source file that need run-time
// initialisation are initialised from top to bottom. Its && also stops at the first failure, so
// the snap class is registered only after the renderer.
KORRIN_REGISTER(tQuadRenderer)
KORRIN_REGISTER(tQuad)
KORRIN_REGISTER(tSquareManipulator)
KESTRUM_REGISTER(tRecordingTool)

const bool registered = iGeometryRendererManager::registerGeometricRenderer("tQuad", "tQuadRenderer", 1) &&
                        iGeometricsLayer::registerSnapClass("iPointSnap");

// Uses the current directory when the environment variable is not set. mkpath also creates missing
// parent directories and accepts one that exists, so repeated runs need no preparation.
QString screenshotPath(const QString& name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// The snap objects come from a static list shared by all layers, so an active snap would carry
// over into the next test; set-up and tear-down both switch them off.
void setSnapsActive(bool active) {
    for (iBaseSnap* snap : iGeometricsLayer::getSnapObjectsList())
        snap->setActive(active);
}

// Each test gets a fresh layers manager, viewer, interactor manager, recording tool and handler,
// with the layer holding one quad. Events are built by event() or at(), given buttons by button()
// or a symbol by key(), and passed to the handler by send(). What the tool received is then read
// from its log and last point. Switches that live in static members are reset on both sides of a
// test, because a new fixture object does not clear them.
class HandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registered);
        // The calls from here to the ortho switch reset static state that an earlier test may have
        // changed: the last input position, the snap exclusions and precision, and the active
        // snaps.
        iInteractor::resetLastInputPos();
        iBaseSnap::clearExclusionList();
        iBaseSnap::setPrecision(1000.f);
        setSnapsActive(false);
        iViewerEventHandler::setOrthoEnabled(false);
        // The registration returns a more general layer pointer, so the cast both gives the type
        // needed here and, with the assertion below, proves that the right class was made.
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        quad = new tQuad;
        quad->setPosition({2, 1, 0});
        layer->addObject(quad.get(), false);
        quad->updateGeometry(true);

        viewer = viewer_test::makeSettledViewer(layer);
        // A fatal assertion inside the helper returns only from the helper, so its failure has to
        // be looked for here before the viewer is used.
        ASSERT_FALSE(HasFailure());
        ASSERT_EQ(viewer->getCurrentViewLookup(), iView::Top);

        manager = std::make_unique<iInteractorManager>();
        // The viewer is made known before the tool is pushed, so the manager has one from the
        // first push on.
        manager->setCurrentViewer(viewer.get());
        tool = new tRecordingTool;
        ASSERT_TRUE(manager->pushInteractor(tool));
        handler = new iViewerEventHandler;
    }
    void TearDown() override {
        while (manager->getCount() > 0) {
            // One test makes the recording tool persistent, and this loop ends only when the count
            // reaches zero, so the flag is cleared before each pop.
            manager->getCurrentInteractor()->setPersistent(false);
            manager->popInteractor();
        }
        // Taken down in the reverse order of creation: the manager was given the viewer and the
        // viewer shows the layer, so each goes before what it refers to.
        manager.reset();
        viewer.reset();
        layer->clearObjectSelection();
        layer->removeAllObjects();
        iViewerEventHandler::setOrthoEnabled(false);
        setSnapsActive(false);
    }

    osg::Vec3d project(const osg::Vec3d& world) {
        return viewer_test::windowPosition(*viewer, world);
    }
    // The input range equals the viewport size with y upwards, so x and y are plain pixels from
    // the lower left corner and (200,150) is the centre.
    osg::ref_ptr<EA> event(EA::EventType type, float x, float y) {
        osg::ref_ptr<EA> ea = new EA;
        ea->setEventType(type);
        ea->setInputRange(0, 0, 400, 300);
        ea->setMouseYOrientation(EA::Y_INCREASING_UPWARDS);
        ea->setX(x);
        ea->setY(y);
        return ea;
    }
    // Projects with the camera as it is at the call. After a zoom or a change of lookup an older
    // event would lie over another world point, so build a new one.
    osg::ref_ptr<EA> at(EA::EventType type, const osg::Vec3d& world) {
        const osg::Vec3d w = project(world);
        return event(type, float(w.x()), float(w.y()));
    }
    // The button is the one that changed and the mask is what is still held: a push sets both, a
    // release has mask 0, and a drag has button 0 with the held button in the mask. The event is
    // altered in place and returned so that calls can be nested.
    osg::ref_ptr<EA> button(osg::ref_ptr<EA> ea, int button, int mask, int modifiers = 0) {
        ea->setButton(button);
        ea->setButtonMask(mask);
        ea->setModKeyMask(modifiers);
        return ea;
    }
    osg::ref_ptr<EA> key(int symbol) {
        osg::ref_ptr<EA> ea = event(EA::KEYDOWN, 200, 150);
        ea->setKey(symbol);
        return ea;
    }
    // Calls handle() directly, with null for the object and the node visitor, so nothing is queued
    // and the result is the handler's own.
    bool send(const osg::ref_ptr<EA>& ea) { return handler->handle(*ea, *viewer, nullptr, nullptr); }
    // Press and release of the left button at a world point.
    void clickAt(const osg::Vec3d& world) {
        // The move comes first, as with a real mouse, so an idle tool is already started when the
        // press arrives.
        send(at(EA::MOVE, world));
        send(button(at(EA::PUSH, world), EA::LEFT_MOUSE_BUTTON, EA::LEFT_MOUSE_BUTTON));
        send(button(at(EA::RELEASE, world), EA::LEFT_MOUSE_BUTTON, 0));
    }
    // Serves as the measure of zoom: the horizontal extent of the current view, larger when zoomed
    // out.
    double viewWidth() {
        const iView::iViewState& s = viewer->getCurrentView()->state;
        return s.right - s.left;
    }
    // Returns the first transform among the layer's plane nodes, or null when the cross is not in
    // this layer, which is how a test sees it move from one layer to another.
    osg::MatrixTransform* crossOf(iGeometricsLayer* l) {
        for (unsigned int i = 0; i < l->getIPlanes()->getNumChildren(); ++i)
            if (auto* cross = dynamic_cast<osg::MatrixTransform*>(l->getIPlanes()->getChild(i)))
                return cross;
        return nullptr;
    }
    // Looks at the first interactive child only. An empty group and a first child of another type
    // both give null, meaning no label.
    iPointQuote* labelOf(iGeometricsLayer* l) {
        osg::Group* interactive = l->getInteractiveLayer();
        return interactive->getNumChildren() ? dynamic_cast<iPointQuote*>(interactive->getChild(0)) : nullptr;
    }
    // Measures the distance between the points, not each coordinate, with a tolerance wide enough
    // for positions that went through projection and picking in floats.
    void expectNear(const osg::Vec3f& a, const osg::Vec3f& b, const char* what) {
        EXPECT_NEAR((a - b).length(), 0.f, 1e-3f)
            << what << ": (" << a.x() << ", " << a.y() << ", " << a.z() << ") against (" << b.x() << ", "
            << b.y() << ", " << b.z() << ")";
    }

    // Declared first, so it is constructed before SetUp registers a layer and destroyed after all
    // the other members, which depend on it directly or through the layer.
    std::unique_ptr<iLayersManager> layersManager{new iLayersManager};
    // The layer and the tool below are plain pointers without ownership; once the tool has been
    // popped, the tests and tear-down no longer read through it.
    iGeometricsLayer* layer = nullptr;
    osg::ref_ptr<tQuad> quad;
    std::unique_ptr<iViewer> viewer;
    std::unique_ptr<iInteractorManager> manager;
    tRecordingTool* tool = nullptr;
    osg::ref_ptr<iViewerEventHandler> handler;
};

// ---- routing ------------------------------------------------------------------------------------

TEST_F(HandlerTest, ButtonsComeFirstThenTheLayerAndTheTool) {
    // A push button (not a drag button) of the layout.
    iViewerBaseButton* pushButton = nullptr;
    // The break leaves only the inner loop, so the outer condition also tests for a button already
    // found.
    for (int row = 0; row < 4 && !pushButton; ++row)
        for (const auto& node : viewer->getButtonsLayout()->getButtons(row)) {
            auto* b = dynamic_cast<iViewerBaseButton*>(node.get());
            if (b && b->getVisible() && !dynamic_cast<iViewerSliderButton*>(b)) {
                pushButton = b;
                break;
            }
        }
    ASSERT_NE(pushButton, nullptr);
    // Ten pixels in from the button's corner, to be inside it and not on its edge.
    const float bx = pushButton->getX() + 10.f, by = pushButton->getY() + 10.f;
    EXPECT_EQ(handler->getButton(viewer.get(), int(bx), int(by)), pushButton);

    // The press is the button's, and so is its release far from it.
    EXPECT_TRUE(send(button(event(EA::PUSH, bx, by), EA::LEFT_MOUSE_BUTTON, EA::LEFT_MOUSE_BUTTON)));
    EXPECT_EQ(viewer->getCapturedButton(), pushButton);
    // The centre of the window is far from the button, so a true answer here can come only from
    // the capture made by the press.
    EXPECT_TRUE(send(button(event(EA::DRAG, 200, 150), 0, EA::LEFT_MOUSE_BUTTON)));
    EXPECT_TRUE(send(button(event(EA::RELEASE, 200, 150), EA::LEFT_MOUSE_BUTTON, 0)));
    EXPECT_EQ(viewer->getCapturedButton(), nullptr);
    EXPECT_TRUE(tool->log.empty());

    // Hover: the button under the cursor, none away from it.
    EXPECT_FALSE(send(event(EA::MOVE, bx, by)));
    EXPECT_EQ(viewer->getHoverButton(), pushButton);
    tool->log.clear();

    // A model that is no geometrics layer: only the buttons.
    osg::ref_ptr<iNodeLayer> plain = new iNodeLayer;
    viewer->setViewModel(plain.get());
    EXPECT_FALSE(send(event(EA::MOVE, 200, 150)));
    EXPECT_EQ(viewer->getHoverButton(), nullptr);
    EXPECT_TRUE(send(button(event(EA::PUSH, bx, by), EA::LEFT_MOUSE_BUTTON, EA::LEFT_MOUSE_BUTTON)));
    send(button(event(EA::RELEASE, bx, by), EA::LEFT_MOUSE_BUTTON, 0));
    EXPECT_TRUE(tool->log.empty());
    viewer->setViewModel(layer);

    // Locked: the tool is bound to the viewer and the layer, and gets nothing.
    tool->setViewer(nullptr);
    viewer->lockInteractors(true);
    EXPECT_FALSE(send(event(EA::MOVE, 200, 150)));
    EXPECT_EQ(tool->getViewer(), viewer.get());
    EXPECT_EQ(tool->getGeometricsLayer(), layer);
    EXPECT_TRUE(tool->log.empty());
    viewer->lockInteractors(false);

    // No current tool: nothing.
    manager->popInteractor();
    ASSERT_EQ(manager->getCurrentInteractor(), nullptr);
    // With a current tool this middle press would push the pan tool, as the press table below
    // shows; without one, nothing may be pushed.
    EXPECT_FALSE(send(button(event(EA::PUSH, 200, 150), EA::MIDDLE_MOUSE_BUTTON, EA::MIDDLE_MOUSE_BUTTON)));
    EXPECT_EQ(manager->getCurrentInteractor(), nullptr);
}

// Installed on the viewer, the handler sees the window's own events: y turned upwards, and the
// modifiers of each event.
TEST_F(HandlerTest, InstalledOnTheViewerItGetsTheWindowsEvents) {
    QWindow* window = viewer->getGLWindow();
    ASSERT_NE(window, nullptr);
    viewer->addEventHandler(handler.get());
    // The traversal takes the events queued up to the frame's time.
    auto traverse = [this] {
        // Moves the frame time on, so that events queued since the previous frame are no longer
        // ahead of it and get delivered.
        viewer->advance();
        viewer->eventTraversal();
    };
    // Drains whatever the window queued while it was being set up, so the log cleared next holds
    // the test's own events only.
    traverse();
    tool->log.clear();

    QMouseEvent move(QEvent::MouseMove, QPointF(100, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &move);
    traverse();
    ASSERT_FALSE(tool->log.empty());
    EXPECT_EQ(tool->log.back(), "move");
    // Pixel row 50 from the top of a window 300 high is row 249 from its bottom, and the plane
    // point lies under it (picking stretches the pixel range 0 ... 299 over the viewport's 300,
    // hence the tolerance).
    const osg::Vec3f window2d = tool->last.getWindowPos();
    // Two tolerances are needed: the window position is carried over almost unchanged, while the
    // projected plane point may be off by up to a pixel.
    EXPECT_NEAR(window2d.x(), 100, 0.01);
    EXPECT_NEAR(window2d.y(), 249, 0.01);
    const osg::Vec3d under = project(osg::Vec3d(tool->last.getGlobalPos()));
    EXPECT_NEAR(under.x(), 100, 1.0);
    EXPECT_NEAR(under.y(), 249, 1.0);

    // Ctrl with the right button at once: the interactive zoom.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(100, 50), Qt::RightButton, Qt::RightButton,
                      Qt::ControlModifier);
    QCoreApplication::sendEvent(window, &press);
    traverse();
    // Checked before the class name, because the recording tool would still be current if the
    // modifier had not come with the press.
    ASSERT_NE(manager->getCurrentInteractor(), tool);
    EXPECT_STREQ(manager->getCurrentInteractor()->getClassName(), "iZoomInteractiveIA");
    manager->popInteractor();
    viewer->removeEventHandler(handler.get());
}

// ---- the input point ----------------------------------------------------------------------------

TEST_F(HandlerTest, TheInputPointOnTheWorkingPlane) {
    osg::ref_ptr<iInputPlane> plane = new iInputPlane;
    // An offset plane makes local and global coordinates differ; with the plane at the origin a
    // mix-up would pass.
    plane->setPosition({1, 2, 0});
    viewer->setIPlane(plane.get());
    iLayersManager::registerNodeLayerClass("iGeometricsLayer", "other");
    // Another layer is made current so that the press below has something to change.
    ASSERT_TRUE(iLayersManager::setCurrentLayer("other"));

    const osg::Vec3d world(-3.5, 2.25, 0);
    const osg::Vec3d window = project(world);
    EXPECT_FALSE(send(at(EA::MOVE, world)));
    // An idle tool starts and gets the point, then the move itself.
    EXPECT_EQ(tool->log, (std::vector<std::string>{"start", "move", "move"}));
    const iIAPoint p = tool->last;
    expectNear(p.getWindowPos(), osg::Vec3f(window.x(), window.y(), 0), "window");
    // Maps 0 to 400 and 0 to 300 onto -1 to 1: pixel (200,150) becomes (0,0).
    expectNear(p.getViewportPos(), osg::Vec3f(window.x() / 200 - 1, window.y() / 150 - 1, 0), "viewport");
    expectNear(p.getGlobalPos(), osg::Vec3f(world), "global");
    // The plane is shifted but not turned, so subtracting its position is the whole conversion:
    // (-3.5, 2.25, 0) becomes (-4.5, 0.25, 0).
    expectNear(p.getLocalPos(), osg::Vec3f(world) - osg::Vec3f(1, 2, 0), "local");

    // A left press makes this layer the current one and clicks there.
    EXPECT_TRUE(send(button(at(EA::PUSH, world), EA::LEFT_MOUSE_BUTTON, EA::LEFT_MOUSE_BUTTON)));
    EXPECT_EQ(iLayersManager::getCurrentLayer(), layer);
    EXPECT_EQ(tool->log.back(), "click");
    expectNear(tool->last.getGlobalPos(), osg::Vec3f(world), "click");
    viewer->resetIPlane();
}

TEST_F(HandlerTest, SnapLabelAndOrtho) {
    iBaseSnap* points = iGeometricsLayer::getSnapObject("iPointSnap");
    ASSERT_NE(points, nullptr);
    points->setActive(true);

    // Near the corner (1, 0, 0) of the quad: the point and the label go there.
    EXPECT_FALSE(send(at(EA::MOVE, osg::Vec3d(1.1, 0.08, 0))));
    expectNear(tool->last.getGlobalPos(), osg::Vec3f(1, 0, 0), "snapped");
    iPointQuote* label = labelOf(layer);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "Snap punto (1, 0, 0)");
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(label, iNodeFlag::Selectable));
    viewer->updateGL();
    // The picture is for looking at; nothing is asserted about it, and without a window it is
    // simply not taken.
    if (QWindow* window = viewer->getGLWindow())
        window->screen()
            ->grabWindow(window->winId())
            .toImage()
            .save(screenshotPath("viewer-event-handler-snap.png"));

    // Far from the quad: no snap, no label.
    send(at(EA::MOVE, osg::Vec3d(-6, -4, 0)));
    EXPECT_EQ(labelOf(layer), nullptr);
    expectNear(tool->last.getGlobalPos(), osg::Vec3f(-6, -4, 0), "free");
    points->setActive(false);

    // Ortho at step 1: the larger of the two moves wins.
    iViewerEventHandler::setOrthoEnabled(true);
    clickAt(osg::Vec3d(-5, -5, 0));
    ASSERT_EQ(tool->getCurrentStep(), 1);
    // From (-5,-5) the cursor has moved 0.5 in x and 3 in y, so x is held at -5. The next move, 3
    // in x and 0.5 in y, holds y instead.
    send(at(EA::MOVE, osg::Vec3d(-4.5, -2, 0)));
    expectNear(tool->last.getGlobalPos(), osg::Vec3f(-5, -2, 0), "vertical");
    send(at(EA::MOVE, osg::Vec3d(-2, -4.5, 0)));
    expectNear(tool->last.getGlobalPos(), osg::Vec3f(-2, -5, 0), "horizontal");
    // At step 2 the point is free again.
    clickAt(osg::Vec3d(-2, -5, 0));
    // Measured from the second click this is 0.5 in x and 2 in y, which ortho would turn into
    // (-2,-3); the unchanged point shows that the lock applies at step 1 only.
    send(at(EA::MOVE, osg::Vec3d(-1.5, -3, 0)));
    expectNear(tool->last.getGlobalPos(), osg::Vec3f(-1.5, -3, 0), "step 2");
}

TEST_F(HandlerTest, StepConstraints) {
    // A working plane tilted by 30 degrees about y, so that the height plane is seen from above.
    osg::ref_ptr<iInputPlane> plane = new iInputPlane;
    // With the tilt, the normal of the height plane has a vertical part and the vertical cursor
    // ray can meet it. On a level working plane the ray would run parallel to the height plane and
    // give no point.
    plane->setMatrix(osg::Matrixd::rotate(osg::inDegrees(30.0), osg::Y_AXIS));
    viewer->setIPlane(plane.get());
    // The plane's x axis in world space, about (0.866, 0, -0.5); it is the normal of the height
    // plane in the case of constraint 4.
    const osg::Vec3f xAxis = osg::Vec3f(1, 0, 0) * plane->getMatrix();

    struct Case {
        int constraint;
        osg::Vec2f cursor; // world x, y of the cursor; the tool's point follows
    } cases[] = {{7, {3, 2}}, {1, {-2, 3}}, {4, {2.5f, -1}}};
    for (const Case& c : cases) {
        // Set free before the click, so the reference point lies on the working plane whatever
        // constraint the preceding case left behind.
        tool->constraint = 7;
        clickAt(osg::Vec3d(0.5, 0.5, 0));
        tool->constraint = c.constraint;
        const osg::Vec3f last = tool->getLastReleasedPos().getGlobalPos();
        // For a click at (0.5, 0.5) the plane point is about (0.5, 0.5, -0.289), since on this
        // plane z is -0.577 times x.
        EXPECT_NEAR(plane->pointDistance(last), 0.0, 1e-4);
        // Q: the plane point under the cursor (a vertical ray in the top view).
        osg::Vec3f q;
        const osg::Vec3d window = project(osg::Vec3d(c.cursor.x(), c.cursor.y(), 0));
        ASSERT_TRUE(viewer->computeIPlaneIntersection(plane->getCoordinateSystem(), float(window.x()),
                                                      float(window.y()), q));
        send(event(EA::MOVE, float(window.x()), float(window.y())));
        const osg::Vec3f p = tool->last.getGlobalPos();
        switch (c.constraint) {
        case 7:
            expectNear(p, q, "free");
            break;
        case 1:
            // Only x follows the cursor, and along the world axis. For the cursor at (-2, 3) the
            // plane point is about (-2, 3, 1.155), but the tool gets (-2, 0.5, -0.289), which is
            // off the tilted plane.
            expectNear(p, osg::Vec3f(q.x(), last.y(), last.z()), "x only");
            break;
        case 4:
            // Under the cursor, in the plane through the last point normal to the plane's x.
            EXPECT_NEAR(p.x(), c.cursor.x(), 1e-3);
            EXPECT_NEAR(p.y(), c.cursor.y(), 1e-3);
            EXPECT_NEAR((p - last) * xAxis, 0.f, 1e-3f);
            // Guards against an answer that merely stayed on the working plane. With the cursor at
            // (2.5, -1) the point rises to z of about 3.18, some 4 units from the plane.
            EXPECT_GT(std::fabs(plane->pointDistance(p)), 0.1);
            break;
        }
    }
    viewer->resetIPlane();
}

TEST_F(HandlerTest, ACursorRayThatMissesTheWorkingPlaneGivesNoPoint) {
    // Gives the tool a last known point at (1, 1, 0) and a press in progress, both of which the
    // release further down falls back on.
    send(at(EA::MOVE, osg::Vec3d(1, 1, 0)));
    EXPECT_TRUE(
        send(button(at(EA::PUSH, osg::Vec3d(1, 1, 0)), EA::LEFT_MOUSE_BUTTON, EA::LEFT_MOUSE_BUTTON)));
    // A vertical plane, seen edge-on from above.
    osg::ref_ptr<iInputPlane> wall = new iInputPlane;
    // A quarter turn about y carries the plane's normal from z to x, so the vertical rays of the
    // top view run parallel to it.
    wall->setMatrix(osg::Matrixd::rotate(osg::PI_2, osg::Y_AXIS));
    viewer->setIPlane(wall.get());
    tool->log.clear();

    EXPECT_FALSE(send(at(EA::MOVE, osg::Vec3d(3, 3, 0))));
    // A delivered drag would answer true here, because moveResult is false and a drag answers the
    // opposite; false shows that the tool was not asked.
    EXPECT_FALSE(send(button(at(EA::DRAG, osg::Vec3d(3, 3, 0)), 0, EA::LEFT_MOUSE_BUTTON)));
    EXPECT_TRUE(tool->log.empty());
    // Hidden through its node mask and not removed, so the lookup still finds it.
    EXPECT_EQ(crossOf(layer)->getNodeMask(), 0u);
    // The press the tool took ends where the tool was.
    EXPECT_TRUE(send(button(at(EA::RELEASE, osg::Vec3d(3, 3, 0)), EA::LEFT_MOUSE_BUTTON, 0)));
    EXPECT_EQ(tool->log, std::vector<std::string>{"release"});
    expectNear(tool->last.getGlobalPos(), osg::Vec3f(1, 1, 0), "release");
    // A new press is not delivered, nor its release.
    EXPECT_FALSE(
        send(button(at(EA::PUSH, osg::Vec3d(3, 3, 0)), EA::LEFT_MOUSE_BUTTON, EA::LEFT_MOUSE_BUTTON)));
    EXPECT_FALSE(send(button(at(EA::RELEASE, osg::Vec3d(3, 3, 0)), EA::LEFT_MOUSE_BUTTON, 0)));
    // The log still holds just the earlier release, so neither half of the new click reached the
    // tool.
    EXPECT_EQ(tool->log.size(), 1u);
    // The navigation tools still start: they use the window position only.
    EXPECT_TRUE(
        send(button(at(EA::PUSH, osg::Vec3d(3, 3, 0)), EA::MIDDLE_MOUSE_BUTTON, EA::MIDDLE_MOUSE_BUTTON)));
    EXPECT_STREQ(manager->getCurrentInteractor()->getClassName(), "iPanIA");
    manager->popInteractor();
    viewer->resetIPlane();
}

// ---- wheel, drag and release --------------------------------------------------------------------

TEST_F(HandlerTest, WheelDragAndReleaseRules) {
    const double width = viewWidth();
    osg::ref_ptr<EA> scroll = event(EA::SCROLL, 200, 150);
    scroll->setScrollingMotion(EA::SCROLL_UP);
    EXPECT_FALSE(send(scroll));
    // One notch widens the view by 1.21 and the opposite one multiplies it by 0.81. Together they
    // give 0.9801 of the start and not 1, so the return to the exact width after the space key is
    // a real check.
    EXPECT_NEAR(viewWidth(), width * 1.1 * 1.1, 1e-6 * width);
    scroll->setScrollingMotion(EA::SCROLL_DOWN);
    EXPECT_FALSE(send(scroll));
    EXPECT_NEAR(viewWidth(), width * 1.1 * 1.1 * 0.9 * 0.9, 1e-6 * width);
    // Space: back home.
    EXPECT_FALSE(send(key(0x20)));
    EXPECT_NEAR(viewWidth(), width, 1e-6 * width);

    // A drag answers the opposite of the move.
    for (bool moveResult : {false, true}) {
        tool->moveResult = moveResult;
        EXPECT_EQ(send(button(event(EA::DRAG, 200, 150), 0, EA::LEFT_MOUSE_BUTTON)), !moveResult);
        // A move passes the tool's answer through unchanged, so each value of moveResult is seen
        // both plain and inverted.
        EXPECT_EQ(send(event(EA::MOVE, 200, 150)), moveResult);
    }
    tool->moveResult = false;

    // Releases: any button in the standard views, only the left one in the free view.
    struct Case {
        iView::iViewLookup lookup;
        int button;
        bool delivered;
    } cases[] = {{iView::Top, 1, true},          {iView::Top, 2, true},
                 {iView::Top, 4, true},          {iView::Perspective, 1, true},
                 {iView::Perspective, 2, false}, {iView::Perspective, 4, false}};
    for (const Case& c : cases) {
        viewer->setViewLookup(c.lookup);
        osg::Vec3f onPlane;
        // Makes sure that the ray through the centre meets the plane of this lookup. Otherwise a
        // release could go undelivered for that reason and the button rule would not be tested.
        ASSERT_TRUE(
            viewer->computeIPlaneIntersection(viewer->getIPlane()->getCoordinateSystem(), 200, 150, onPlane));
        tool->log.clear();
        EXPECT_EQ(send(button(event(EA::RELEASE, 200, 150), c.button, 0)), c.delivered)
            << c.lookup << " " << c.button;
        // The log may also hold a start, so only its last entry is compared, and emptiness is
        // tested first because back() needs an element.
        EXPECT_EQ(!tool->log.empty() && tool->log.back() == "release", c.delivered)
            << c.lookup << " " << c.button;
    }
}

// ---- keys ---------------------------------------------------------------------------------------

TEST_F(HandlerTest, KeyTable) {
    tInputHandler input;
    // The manager is given the address of a local object, so it is set back to null before the
    // test ends.
    manager->setInputHandler(&input);
    struct Case {
        // Each row gives a key, whether a value is being typed and whether the tool can accept,
        // then the expected log, handler result and busy flag. While typing, Escape still cancels
        // and leaves the flag set, whereas Return clears the flag without closing the tool;
        // Backspace and ordinary keys don't reach the tool. The last row, capital S, is answered
        // true without the tool hearing of it.
        int key;
        bool typing;
        bool accept;
        std::vector<std::string> log;
        bool result;
        bool busyAfter;
    } cases[] = {
        {0xFF1B, false, true, {"cancel"}, false, false},
        {0xFF1B, true, true, {"cancel"}, false, true},
        {0xFF0D, false, true, {"close"}, false, false},
        {0xFF0D, false, false, {}, false, false},
        {0xFF0D, true, true, {}, false, false},
        {0xFF08, false, true, {"goBack"}, false, false},
        {0xFF08, true, true, {}, false, true},
        {0x71, false, true, {"key 113"}, true, false},
        {0x71, true, true, {}, false, true},
        {0x53, false, true, {}, true, false},
    };
    // Starts the tool beforehand, so that no start shows up in the logs compared below.
    send(event(EA::MOVE, 200, 150));
    for (const Case& c : cases) {
        input.setBusy(c.typing);
        tool->accept = c.accept;
        tool->log.clear();
        EXPECT_EQ(send(key(c.key)), c.result) << std::hex << c.key << " typing " << c.typing;
        EXPECT_EQ(tool->log, c.log) << std::hex << c.key << " typing " << c.typing;
        EXPECT_EQ(input.isBusy(), c.busyAfter) << std::hex << c.key << " typing " << c.typing;
    }
    input.setBusy(false);
    manager->setInputHandler(nullptr);

    // Key up goes to the tool.
    osg::ref_ptr<EA> up = event(EA::KEYUP, 200, 150);
    up->setKey(0x71);
    EXPECT_FALSE(send(up));
    EXPECT_EQ(tool->log.back(), "keyup 113");

    // The zoom keys: a and s run at once, w and z stay on the stack, started, on this viewer.
    struct Spy : sigslot::has_slots<> {
        int finished = 0;
        void hit() { ++finished; }
    } spy;
    // The slot base class disconnects itself when destroyed, so the spy may go out of scope while
    // the manager lives on.
    manager->sigInteractorFinished.connect(&spy, &Spy::hit);
    EXPECT_FALSE(send(key(0x61)));
    EXPECT_FALSE(send(key(0x73)));
    // Both tools have finished and left the stack within their own key event, which is why the
    // recording tool is current again without a pop.
    EXPECT_EQ(spy.finished, 2);
    EXPECT_EQ(manager->getCurrentInteractor(), tool);
    for (const auto& [symbol, className] : {std::pair<int, const char*>{0x77, "iZoomWindowIA"},
                                            std::pair<int, const char*>{0x7A, "iZoomInteractiveIA"}}) {
        EXPECT_FALSE(send(key(symbol)));
        iInteractor* zoom = manager->getCurrentInteractor();
        ASSERT_STREQ(zoom->getClassName(), className);
        // The handler starts these tools itself, so they are ready before the first mouse event.
        EXPECT_EQ(zoom->getState(), iInteractor::StateStarted);
        EXPECT_EQ(zoom->getViewer(), viewer.get());
        manager->popInteractor();
    }
    ASSERT_EQ(manager->getCurrentInteractor(), tool);

    // Delete: one undo step, then the selection goes.
    osg::ref_ptr<tQuad> extra = new tQuad;
    layer->addObject(extra.get(), false);
    layer->addObjectSelection(extra.get());
    // Taken as a number, while the list is bound by reference below, so the later size check sees
    // the live list without fetching it again.
    const std::size_t steps = layersManager->getUndoRedoManager()->getUndoList().size();
    EXPECT_FALSE(send(key(0xFF69)));
    EXPECT_FALSE(layer->isRelative(extra.get()));
    EXPECT_TRUE(layer->isRelative(quad.get()));
    const auto& undo = layersManager->getUndoRedoManager()->getUndoList();
    ASSERT_EQ(undo.size(), steps + 1);
    EXPECT_EQ(undo.back()->getName(), "Elimina");
    // Nothing selected: no step.
    send(key(0xFF69));
    EXPECT_EQ(undo.size(), steps + 1);
    // The interactor manager's layer (while editing) comes first.
    osg::ref_ptr<iGeometricsLayer> editing = new iGeometricsLayer;
    osg::ref_ptr<tQuad> edited = new tQuad;
    editing->addObject(edited.get(), false);
    editing->addObjectSelection(edited.get());
    // Both layers now have a selection, so the key has a choice to make: the quad must survive and
    // the object in the editing layer must go.
    layer->addObjectSelection(quad.get());
    manager->setGeometricsLayer(editing.get());
    send(key(0xFF69));
    // Taken back before the local layer goes out of scope, and so that tear-down finds the manager
    // as the fixture set it up.
    manager->setGeometricsLayer(nullptr);
    EXPECT_FALSE(editing->isRelative(edited.get()));
    EXPECT_TRUE(layer->isRelative(quad.get()));
}

// ---- presses that push navigation tools ---------------------------------------------------------

TEST_F(HandlerTest, PushTable) {
    struct Case {
        // Used for the button and for the mask of held buttons, as in a press with nothing else
        // held down.
        int mask;
        // Modifiers must match exactly. Right with Shift pans and right with Ctrl zooms, but in
        // the parallel view both together start the rotation, as does no modifier or Alt.
        int modifiers;
        // The lookup decides too: a plain right press rotates in the parallel view and pushes
        // nothing in the top or left one, and in the perspective view none of the listed presses
        // pushes a tool.
        iView::iViewLookup lookup;
        const char* pushed; // null: nothing pushed
    } cases[] = {
        {EA::MIDDLE_MOUSE_BUTTON, 0, iView::Top, "iPanIA"},
        {EA::MIDDLE_MOUSE_BUTTON, 0, iView::Parallel, "iPanIA"},
        {EA::MIDDLE_MOUSE_BUTTON, 0, iView::Perspective, nullptr},
        {EA::RIGHT_MOUSE_BUTTON, EA::MODKEY_LEFT_SHIFT, iView::Top, "iPanIA"},
        {EA::RIGHT_MOUSE_BUTTON, EA::MODKEY_RIGHT_CTRL, iView::Front, "iZoomInteractiveIA"},
        {EA::RIGHT_MOUSE_BUTTON, 0, iView::Parallel, "iRotateViewIA"},
        {EA::RIGHT_MOUSE_BUTTON, EA::MODKEY_ALT, iView::Parallel, "iRotateViewIA"},
        {EA::RIGHT_MOUSE_BUTTON, EA::MODKEY_CTRL | EA::MODKEY_SHIFT, iView::Parallel, "iRotateViewIA"},
        {EA::RIGHT_MOUSE_BUTTON, 0, iView::Top, nullptr},
        {EA::RIGHT_MOUSE_BUTTON, 0, iView::Left, nullptr},
        {EA::RIGHT_MOUSE_BUTTON, EA::MODKEY_LEFT_SHIFT, iView::Perspective, nullptr},
    };
    for (const Case& c : cases) {
        viewer->setViewLookup(c.lookup);
        tool->log.clear();
        // Off the centre, so that the first position checked below can't be mistaken for a default
        // taken from the middle of the window.
        const bool result = send(button(event(EA::PUSH, 220, 160), c.mask, c.mask, c.modifiers));
        iInteractor* current = manager->getCurrentInteractor();
        EXPECT_EQ(result, c.pushed != nullptr) << c.mask << " " << c.modifiers << " " << c.lookup;
        // Holds for rows that push nothing as well: a middle or right press is not turned into a
        // click of the tool.
        EXPECT_TRUE(std::find(tool->log.begin(), tool->log.end(), "click") == tool->log.end());
        if (!c.pushed) {
            EXPECT_EQ(current, tool);
            continue;
        }
        ASSERT_STREQ(current->getClassName(), c.pushed) << c.mask << " " << c.modifiers << " " << c.lookup;
        // The new tool has already received the press that pushed it, so it is working and has its
        // first position, not merely started.
        EXPECT_EQ(current->getState(), iInteractor::StateWorking);
        EXPECT_EQ(current->getViewer(), viewer.get());
        // The code adds 1 for Ctrl, 2 for Shift and 4 for Alt, left or right alike, so all three
        // together give 7.
        EXPECT_EQ(current->getKeyModifiers(),
                  handler->getKeyMod(*button(event(EA::PUSH, 0, 0), 0, 0, c.modifiers)));
        EXPECT_EQ(current->getFirstPos().getWindowPos(), osg::Vec3f(220, 160, 0));
        // Brings the recording tool back for the next row, which again compares the current tool
        // with it.
        manager->popInteractor();
    }
    // The key-modifier code.
    for (const auto& [mask, code] : {std::pair<int, unsigned int>{0, 0},
                                     {EA::MODKEY_LEFT_CTRL, 1},
                                     {EA::MODKEY_RIGHT_SHIFT, 2},
                                     {EA::MODKEY_ALT, 4},
                                     {EA::MODKEY_CTRL | EA::MODKEY_SHIFT | EA::MODKEY_ALT, 7}})
        EXPECT_EQ(handler->getKeyMod(*button(event(EA::PUSH, 0, 0), 0, 0, mask)), code) << mask;
}

// ---- manipulators and the construction cross --------------------------------------------------

TEST_F(HandlerTest, ManipulatorsTakePressesAndStartAtTheirOrigin) {
    // Constructing it makes it the instance that the static accessor returns and the handler works
    // with.
    GantorManager manipulators;
    ASSERT_EQ(GantorManager::getInstance(), &manipulators);
    // Either the registration succeeds now or the class must already be known by name, so a
    // refused registration alone does not fail the test.
    ASSERT_TRUE(GantorManager::registerObjectManipulator("tQuad", "tSquareManipulator", "") ||
                Kestrum::findClass("tSquareManipulator"));
    tool->setPersistent(true);
    // The first event binds the manager to the viewer's layer.
    send(event(EA::MOVE, 200, 150));
    ASSERT_EQ(manipulators.getGeometricsLayer(), layer);
    // Selected only after the manager knows the layer; the manipulator for the quad is what this
    // selection brings up.
    layer->addObjectSelection(quad.get());
    iBaseManipulator* square = manipulators.getCurrentManipulator();
    ASSERT_NE(square, nullptr);
    // The square reaches from the quad's position (2,1) to (3,2), so (2.5,1.5) is its middle;
    // pixel (20,20), tried next, is near the window's lower left corner.
    EXPECT_EQ(handler->findChildManipulator(viewer.get(), float(project({2.5, 1.5, 0}).x()),
                                            float(project({2.5, 1.5, 0}).y())),
              square);
    EXPECT_EQ(handler->findChildManipulator(viewer.get(), 20, 20), nullptr);

    tool->log.clear();
    const osg::Vec3d inside(2.5, 1.5, 0);
    EXPECT_TRUE(send(button(at(EA::PUSH, inside), EA::LEFT_MOUSE_BUTTON, EA::LEFT_MOUSE_BUTTON)));
    // Emptied between press and release, so the single entry found later belongs to the release.
    tSquareManipulator::startedAt().clear();
    osg::ref_ptr<EA> release =
        button(at(EA::RELEASE, inside), EA::LEFT_MOUSE_BUTTON, 0, EA::MODKEY_LEFT_SHIFT);
    // A drag that gives no tool: the release goes on to the tool, the manipulator stays shown.
    tSquareManipulator::giveTool = false;
    EXPECT_TRUE(send(release));
    ASSERT_EQ(tSquareManipulator::startedAt().size(), 1u);
    // The drag starts from the manipulator's origin, not from (2.5, 1.5, 0) where the button was
    // pressed.
    expectNear(tSquareManipulator::startedAt().front(), osg::Vec3f(2, 1, 0), "origin");
    EXPECT_EQ(tSquareManipulator::startedMask(), 2u);
    // The log was emptied before the press, so this also shows that the press stayed with the
    // manipulator and gave the tool no click.
    EXPECT_EQ(tool->log, std::vector<std::string>{"release"});
    EXPECT_TRUE(iNodeGroup::isNodeFlagSet(square, iNodeFlag::Visible));

    // A drag with a tool: the release is the manipulator's; the drag tool runs, the manipulator
    // is hidden, and the handler leaves manipulators alone while the drag runs.
    tSquareManipulator::giveTool = true;
    tool->log.clear();
    // The same event object is sent again without a new press, which is enough to start the drag
    // once more.
    EXPECT_TRUE(send(release));
    EXPECT_TRUE(tool->log.empty());
    ASSERT_NE(manager->getCurrentInteractor(), tool);
    EXPECT_TRUE(square->inProgress());
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(square, iNodeFlag::Visible));
    // The dragged object must not attract the cursor to its own points; the exclusion is expected
    // to be gone once the drag tool has been popped.
    EXPECT_TRUE(iBaseSnap::isExcluded(quad.get()));
    // Ended first and popped second, so the drag is over before its tool leaves the stack.
    manager->getCurrentInteractor()->end();
    manager->popInteractor();
    tSquareManipulator::giveTool = false;
    ASSERT_EQ(manager->getCurrentInteractor(), tool);
    EXPECT_FALSE(iBaseSnap::isExcluded(quad.get()));
    // Fetched again, since the pointer from before the drag need not be the current manipulator
    // any more.
    square = manipulators.getCurrentManipulator();
    ASSERT_NE(square, nullptr);
    EXPECT_TRUE(layer->getInteractiveLayer()->containsNode(square));
    EXPECT_TRUE(iNodeGroup::isNodeFlagSet(square, iNodeFlag::Visible));

    // Inactive: the press goes on to the tool.
    square->setActive(false);
    EXPECT_TRUE(send(button(at(EA::PUSH, inside), EA::LEFT_MOUSE_BUTTON, EA::LEFT_MOUSE_BUTTON)));
    EXPECT_EQ(tool->log.back(), "click");
    // Clears the selection while the local manipulator manager still exists; tear-down runs after
    // it has been destroyed.
    layer->clearObjectSelection();
}

TEST_F(HandlerTest, TheConstructionCross) {
    const osg::Vec3d world(-2, 3, 0);
    send(at(EA::MOVE, world));
    // Fetched only after a move, and kept: the later checks compare against this very node.
    osg::MatrixTransform* cross = crossOf(layer);
    ASSERT_NE(cross, nullptr);
    EXPECT_NE(cross->getNodeMask(), 0u);
    // The cross is placed through the translation of its matrix, so that is where the cursor's
    // plane point must show up.
    expectNear(osg::Vec3f(cross->getMatrix().getTrans()), osg::Vec3f(world), "cross");
    // Never selected or picked.
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(cross, iNodeFlag::Selectable));
    ASSERT_EQ(cross->getNumChildren(), 1u);
    // The flag is tested on the child too, because picking can hit the drawn geometry instead of
    // the transform above it.
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(cross->getChild(0), iNodeFlag::Selectable));
    viewer->updateGL();
    if (QWindow* window = viewer->getGLWindow())
        window->screen()
            ->grabWindow(window->winId())
            .toImage()
            .save(screenshotPath("viewer-event-handler-cross.png"));

    tool->setAllowConstructionLines(false);
    send(at(EA::MOVE, world));
    // The node stays in the layer with an empty mask, so the pointer fetched earlier remains
    // usable and the cross can come back.
    EXPECT_EQ(cross->getNodeMask(), 0u);
    tool->setAllowConstructionLines(true);

    // Events from a viewer on another layer take the cross along.
    osg::ref_ptr<iGeometricsLayer> other = new iGeometricsLayer;
    viewer->setViewModel(other.get());
    send(at(EA::MOVE, world));
    // Comparing addresses proves that the one cross was moved and not a second one made.
    EXPECT_EQ(crossOf(other.get()), cross);
    EXPECT_EQ(crossOf(layer), nullptr);
    // Goes back before the local layer is released, so at the end both the viewer and the cross
    // belong to the fixture's layer.
    viewer->setViewModel(layer);
    send(at(EA::MOVE, world));
    EXPECT_EQ(crossOf(layer), cross);
    EXPECT_EQ(crossOf(other.get()), nullptr);
}

} // namespace
