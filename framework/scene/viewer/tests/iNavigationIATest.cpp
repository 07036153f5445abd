// Picking and the navigation tools on a real viewer (Xvfb, Mesa's software renderer). One
// fixture: a 400 x 300 top view over a geometrics layer with two 2 x 2 quads, at (-4, 0, 0) and
// at the origin, and an interactor manager whose current viewer it is.
#include "framework/scene/viewer/tests/ViewerTestSupport.h"
#include "framework/scene/viewer/iNavigationIA.h"
#include "framework/scene/document/iCoordinateSystem.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Viewport>
#include <osgFX/Scribe>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// A flat 2 x 2 quad about the object's origin in its XY plane.
class tNavQuadRenderer : public iGeometryRenderer {
    KORRIN_CLASS(tNavQuadRenderer, iGeometryRenderer, 1)

public:
    // OpenSceneGraph objects that are created by class name or cloned need a default and a copy
    // constructor, so both quad classes declare the pair although they add no state of their own.
    tNavQuadRenderer() = default;
    tNavQuadRenderer(const tNavQuadRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(s, c) {}

protected:
    ~tNavQuadRenderer() override = default;
    // Adds one geode holding a quad that starts at the corner (-1, -1, 0) and runs 2 along X and 2
    // along Y, so it spans -1 to 1 on both axes. The pick test walks down to this drawable by
    // child index, so another nesting level or a child added earlier would break that walk.
    void rebuildGeometry(iGeometricGroup*) override {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(
            osg::createTexturedQuadGeometry(osg::Vec3(-1, -1, 0), osg::Vec3(2, 0, 0), osg::Vec3(0, 2, 0)));
        addChild(geode.get());
    }
};

class tNavQuad : public iGeometricGroup {
    KORRIN_CLASS(tNavQuad, iGeometricGroup, 1)

public:
    tNavQuad() = default;
    tNavQuad(const tNavQuad& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}

protected:
    ~tNavQuad() override = default;
};

// A tool of two steps that the stacked tools run on top of.
class tBaseTool : public iInteractor {
    KESTRUM_DECLARE(tBaseTool, iInteractor, 1)

public:
    // Two declared steps let one click and release leave the tool at step 1, still working, which
    // is the state the pan test expects to find again afterwards.
    tBaseTool() {
        setNumSteps(2);
        addStep("a");
        addStep("b");
    }
};

// Registration makes the classes known by name. The pan test creates tBaseTool through
// Kestrum::newClass, and the renderer table below pairs the two quad classes by their name
// strings, so a renamed class must be changed in those strings too.
KORRIN_REGISTER(tNavQuadRenderer)
KORRIN_REGISTER(tNavQuad)
KESTRUM_REGISTER(tBaseTool)

const bool rendererRegistered =
    iGeometryRendererManager::registerGeometricRenderer("tNavQuad", "tNavQuadRenderer", 1);

// Opens the viewer's button slots.
class tViewer : public iViewer {
public:
    using iViewer::slotPanInteractive;
    using iViewer::slotPanInteractiveMoved;
    using iViewer::slotPanInteractiveReleased;
    using iViewer::slotZoomAll;
    using iViewer::slotZoomInteractiveReleased;
    using iViewer::slotZoomSelected;
    using iViewer::slotZoomWindow;
};

// Inheriting has_slots lets the spy be connected to the manager's signal. Messages are kept in
// arrival order, so the tests read the latest with back(), which needs at least one message to
// have come.
struct MessageSpy : sigslot::has_slots<> {
    void message(QString text, iInteractor::MessageType) { messages.push_back(text.toStdString()); }
    std::vector<std::string> messages;
};

// Builds a tool event from a window position alone: the pixel goes into the second vector and the
// other three stay zero. Here y counts upwards from the bottom of the window, as in the unproject
// and project helpers.
iIAPoint at(float x, float y) {
    const osg::Vec3f zero(0, 0, 0);
    return iIAPoint(zero, osg::Vec3f(x, y, 0), zero, zero);
}

// Uses the current directory when VESK_BINARY_DIR is not set. mkpath creates missing parent
// directories and also succeeds when the directory exists, so repeated runs overwrite the same
// picture.
QString screenshotPath(const QString& name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// The world XY plane (the default frame of the tree is the XZ plane).
iCoordinateSystem xyPlane() {
    // The arguments are origin, X axis, Y axis and normal. With the normal along +Z this is the
    // plane the quads lie in, so points from unproject can be compared directly with quad
    // positions.
    return iCoordinateSystem({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

double width(const iView::iViewState& s) {
    return s.right - s.left;
}

// A tolerance of 0 asks for equal elements, which the tests use where a call must leave the view
// matrix untouched. The streamed row and column tell which element differs.
void expectMatrixNear(const osg::Matrixd& a, const osg::Matrixd& b, double tolerance) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(a(i, j), b(i, j), tolerance) << i << "," << j;
}

class NavigationTest : public ::testing::Test {
protected:
    // The order matters: the quads are in the layer with their geometry built before the viewer is
    // made over it, and the manager gets its viewer before any tool is pushed. A failed ASSERT
    // here keeps the test body from running.
    void SetUp() override {
        // The flag was set during static initialisation, before main. Checking it first gives a
        // clear failure when the renderer could not be paired with the quad class.
        ASSERT_TRUE(rendererRegistered);
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        const osg::Vec3f places[2] = {{-4, 0, 0}, {0, 0, 0}};
        for (int i = 0; i < 2; ++i) {
            quads[i] = new tNavQuad;
            // The quads keep their own 2 x 2 size and are only moved: the first covers x from -5
            // to -3, the second from -1 to 1. The zoom tests derive their expected centres from
            // these ranges.
            quads[i]->setPosition(places[i]);
            layer->addObject(quads[i].get(), false);
            quads[i]->updateGeometry(true);
        }
        viewer = makeViewer();
        manager = std::make_unique<iInteractorManager>();
        manager->setCurrentViewer(viewer.get());
        manager->sigMessageChanged.connect(&spy, &MessageSpy::message);
    }
    // Takes things down in the reverse of their dependence. Tools are popped while the manager and
    // viewer still exist, the manager goes before the viewer it was handed as a plain pointer, and
    // the quads leave the layer last, after the selection that may hold one is cleared.
    void TearDown() override {
        while (manager->getCount() > 0)
            manager->popInteractor();
        manager.reset();
        viewer.reset();
        layer->clearObjectSelection();
        for (auto& q : quads) {
            layer->removeObject(q.get(), true);
            q = nullptr;
        }
    }
    // Every call gives a new viewer over the same layer. Besides SetUp, the test of tools that
    // outlive their viewer uses it for a second viewer that it destroys at once.
    std::unique_ptr<tViewer> makeViewer() {
        return viewer_test::makeSettledViewer<tViewer>(layer);
    }
    // The reverse direction of unproject: world point to window pixel. Pan tests take a world
    // point with unproject, move the view and use this to see where the point has gone.
    osg::Vec3d project(const osg::Vec3d& world) {
        return viewer_test::windowPosition(*viewer, world);
    }
    // The world point of the working plane z = 0 under a window position.
    osg::Vec3f unproject(float x, float y) {
        // A missed plane is recorded as a failure but does not stop the test, because a fatal
        // assertion cannot be used in a function that returns a value.
        osg::Vec3f p;
        EXPECT_TRUE(viewer->computeIPlaneIntersection(xyPlane(), x, y, p));
        return p;
    }
    // Pushes a tool of the named class, starts it and clicks at (x, y).
    iInteractor* pushAndClick(const char* className, float x, float y) {
        // Leaves the tool in the middle of a drag: started and clicked, with no release. The calls
        // go straight to the tool and not through window events. The result is null when the class
        // is unknown or the manager refuses the push, so callers check it before use.
        iInteractor* tool = dynamic_cast<iInteractor*>(Kestrum::newClass(className));
        EXPECT_NE(tool, nullptr) << className;
        if (!tool || !manager->pushInteractor(tool, true))
            return nullptr;
        tool->start();
        tool->click(at(x, y));
        return tool;
    }

    // Built with the fixture object, before SetUp runs, so it exists when the layer class is
    // registered through the static call. As the first member it is also destroyed last, after the
    // quads' references.
    std::unique_ptr<iLayersManager> layersManager{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    // These references keep the quads alive independently of the layer, so TearDown can still hand
    // them to removeObject and only then let go.
    osg::ref_ptr<iGeometricGroup> quads[2];
    std::unique_ptr<tViewer> viewer;
    std::unique_ptr<iInteractorManager> manager;
    MessageSpy spy;
};

// ---- camera line and working plane --------------------------------------------------------------

TEST_F(NavigationTest, CameraLineThroughTheWindowCentre) {
    osg::Vec3f s, e;
    // In the 400 x 300 window the pixel (200, 150) is the centre, and the home top view is centred
    // on the origin. The line therefore runs along the Z axis, with x and y zero at both ends.
    ASSERT_TRUE(viewer->computeCameraLineIntersector(200, 150, s, e));
    EXPECT_NEAR(s.x(), 0, 1e-4);
    EXPECT_NEAR(s.y(), 0, 1e-4);
    EXPECT_NEAR(e.x(), 0, 1e-4);
    EXPECT_NEAR(e.y(), 0, 1e-4);
    // The start is the end nearer the eye. A top view looks down the Z axis, so the start lies
    // higher than the end.
    EXPECT_GT(s.z(), e.z());

    // Without a camera nothing is computed and the outputs stay as they were.
    osg::ref_ptr<osg::Camera> camera = viewer->getCamera();
    // The local reference keeps the camera alive while the viewer has none. It is put back at the
    // end because the viewer is still torn down after the test.
    viewer->setCamera(nullptr);
    osg::Vec3f a(1, 2, 3), b(4, 5, 6);
    EXPECT_FALSE(viewer->computeCameraLineIntersector(200, 150, a, b));
    EXPECT_EQ(a, osg::Vec3f(1, 2, 3));
    EXPECT_EQ(b, osg::Vec3f(4, 5, 6));
    viewer->setCamera(camera.get());
}

TEST_F(NavigationTest, WorkingPlaneIntersections) {
    osg::Vec3f s, e;
    // A pixel 50 to the right of and 50 below the centre, so that neither x nor y of the line is
    // zero and mixed-up axes would show.
    ASSERT_TRUE(viewer->computeCameraLineIntersector(250, 100, s, e));
    // The inclined plane is the XY plane turned by 30 degrees about X. Its Y axis (0, cos30,
    // -sin30) and normal (0, sin30, cos30) have the dot product 0.433 - 0.433 = 0, so the frame
    // stays orthogonal.
    const float sin30 = 0.5f, cos30 = std::sqrt(3.f) / 2.f;
    struct Case {
        const char* name;
        iCoordinateSystem plane;
        // Two cases miss: a plane with its normal along X is parallel to the vertical line, and a
        // plane 10 units above the start lies behind it. A pure line and plane formula would
        // accept the second, so the start of the line has to count as a limit.
        bool hit;
    } cases[] = {
        {"parallel", iCoordinateSystem({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 0}), false},
        {"behind the near point",
         iCoordinateSystem(s + osg::Vec3f(0, 0, 10), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), false},
        {"XY", iCoordinateSystem({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}), true},
        {"inclined", iCoordinateSystem({1, 2, 0.5f}, {1, 0, 0}, {0, cos30, -sin30}, {0, sin30, cos30}), true},
    };
    for (const Case& c : cases) {
        // A recognisable value put in before the call. After a miss it must still be there, which
        // shows that the output is written only on a hit.
        osg::Vec3f p(7, 8, 9);
        EXPECT_EQ(viewer->computeIPlaneIntersection(c.plane, 250, 100, p), c.hit) << c.name;
        if (!c.hit) {
            EXPECT_EQ(p, osg::Vec3f(7, 8, 9)) << c.name;
            continue;
        }
        // On the plane, and on the vertical line under the cursor.
        EXPECT_NEAR((p - c.plane.getOrigin()) * c.plane.getNormal(), 0, 1e-5) << c.name;
        // The top view's line is vertical, so a hit keeps the x and y of the start whatever the
        // slope of the plane; only z depends on the plane.
        EXPECT_NEAR(p.x(), s.x(), 1e-4) << c.name;
        EXPECT_NEAR(p.y(), s.y(), 1e-4) << c.name;
    }
    const osg::Vec3f centre = unproject(200, 150);
    EXPECT_NEAR(centre.x(), 0, 1e-5);
    EXPECT_NEAR(centre.y(), 0, 1e-5);
    EXPECT_NEAR(centre.z(), 0, 1e-5);
}

// ---- picks ----------------------------------------------------------------------------------------

TEST_F(NavigationTest, LineAndPolytopePicks) {
    // Normalised positions run from -1 to 1 across the viewport. The centre, 0, must become half
    // the size past the viewport's origin: 200 of 400 and 150 of 300.
    const osg::Viewport* vp = viewer->getCamera()->getViewport();
    const struct {
        osg::Vec2f pos;
        double x, y;
    } mapping[] = {
        {{-1, -1}, vp->x(), vp->y()},
        {{1, 1}, vp->x() + vp->width(), vp->y() + vp->height()},
        {{0, 0}, vp->x() + 200, vp->y() + 150},
    };
    for (const auto& m : mapping) {
        double wx = -1, wy = -1;
        ASSERT_TRUE(viewer->normalisedToWindow(m.pos, wx, wy));
        EXPECT_EQ(wx, m.x);
        EXPECT_EQ(wy, m.y);
    }

    // Empty space at the lower right: false, the sets as they were.
    std::multiset<osgUtil::LineSegmentIntersector::Intersection> lineHits;
    // Each set starts with one empty hit. A pick that finds nothing must neither clear the set nor
    // add to it, which the sizes of 1 below confirm.
    lineHits.insert(osgUtil::LineSegmentIntersector::Intersection());
    std::set<osgUtil::PolytopeIntersector::Intersection> boxHits;
    boxHits.insert(osgUtil::PolytopeIntersector::Intersection());
    // The position (0.6, -0.6) is window pixel (1.6 * 200, 0.4 * 150) = (320, 60) from the
    // viewport's corner, clear of both quads and, for the second call, of the small box around it
    // as well.
    EXPECT_FALSE(viewer->getLineSegmentIntersections(osg::Vec2f(0.6f, -0.6f), lineHits));
    EXPECT_FALSE(viewer->getPolytotypeIntersections(osg::Vec2f(0.6f, -0.6f), 3, 3, boxHits));
    EXPECT_EQ(lineHits.size(), 1u);
    EXPECT_EQ(boxHits.size(), 1u);
    EXPECT_EQ(lineHits.begin()->drawable, nullptr);

    // The centre: the quad at the origin among the hits, on its plane.
    osg::Drawable* quad =
        quads[1]->getChild(0)->asGroup()->getChild(0)->asGroup()->getChild(0)->asGeode()->getDrawable(0);
    ASSERT_TRUE(viewer->getLineSegmentIntersections(osg::Vec2f(0, 0), lineHits));
    int quadHits = 0;
    // Hits on other drawables are allowed, so only those on this quad are counted and at least one
    // is asked for. An empty hit has a null drawable and cannot match.
    for (const auto& hit : lineHits)
        if (hit.drawable.get() == quad) {
            ++quadHits;
            EXPECT_NEAR(hit.getWorldIntersectPoint().z(), 0, 1e-5);
        }
    EXPECT_GE(quadHits, 1);
    ASSERT_TRUE(viewer->getPolytotypeIntersections(osg::Vec2f(0, 0), 3, 3, boxHits));
    EXPECT_GE(std::count_if(boxHits.begin(), boxHits.end(),
                            [&](const auto& h) { return h.drawable.get() == quad; }),
              1);
}

// ---- the tools ----------------------------------------------------------------------------------

TEST_F(NavigationTest, ToolClasses) {
    const std::string drag =
        "Cliccare col pulsante sinistro del mouse e trascinare per definire la finestra di zoom";
    // One row holds what a tool class must report. A row that is not stacked is also expected to
    // be immediate, as the check on isImmediate derives one from the other.
    const struct {
        const char* name;
        const char* parent;
        bool stacked;
        int steps;
        bool snaps;
        bool constructionLines;
        const char* alias;
        std::string message;
    } rows[] = {
        {"iPanIA", "iStackedInteractor", true, 1, false, false, "Pan",
         "Cliccare col pulsante sinistro del mouse e trascinare spostare il punto di vista"},
        {"iRotateViewIA", "iStackedInteractor", true, 1, false, false, "Rotazione vista",
         "Cliccare col pulsante sinistro del mouse e trascinare per ruotare la vista"},
        {"iZoomInteractiveIA", "iStackedInteractor", true, 1, false, false, "Zoom interattivo",
         "Cliccare col pulsante sinistro del mouse e trascinare per lo zoom interattivo"},
        {"iZoomWindowIA", "iStackedInteractor", true, 1, false, false, "Zoom finestra", drag},
        {"iZoomInIA", "iStackedInteractor", true, 1, false, true, "Zoom in", drag},
        {"iZoomOutIA", "iStackedInteractor", true, 1, false, true, "Zoom out", drag},
        {"iZoomAllIA", "iImmediateInteractor", false, 0, true, false, "Zoom tutto", "Zoom tutto eseguito"},
        {"iZoomSelectedIA", "iImmediateInteractor", false, 0, true, false, "Zoom selezione",
         "Zoom selezione eseguito"},
    };
    for (const auto& r : rows) {
        // These tools are not pushed to a manager, so the test owns them and deletes them at the
        // end of each pass.
        std::unique_ptr<iInteractor> tool(dynamic_cast<iInteractor*>(Kestrum::newClass(r.name)));
        ASSERT_NE(tool, nullptr) << r.name;
        std::string parent;
        EXPECT_TRUE(Kestrum::getParentClassName(r.name, parent));
        EXPECT_EQ(parent, r.parent) << r.name;
        EXPECT_EQ(tool->getClassVersion(), 1) << r.name;
        EXPECT_EQ(tool->isStacked(), r.stacked) << r.name;
        EXPECT_EQ(tool->isImmediate(), !r.stacked) << r.name;
        EXPECT_EQ(tool->getNumSteps(), r.steps) << r.name;
        EXPECT_EQ(tool->getAcceptSnap(), r.snaps) << r.name;
        EXPECT_EQ(tool->getAllowConstructionLines(), r.constructionLines) << r.name;
        EXPECT_EQ(Kestrum::getClassAlias(r.name), r.alias) << r.name;
        // One entry is expected even for the immediate tools, whose number of steps is 0, since
        // the entry carries the message they show. The fatal check protects the index 0 used
        // below.
        ASSERT_EQ(tool->getSteps().size(), 1u) << r.name;
        EXPECT_EQ(tool->getSteps()[0].message.toStdString(), r.message) << r.name;
        EXPECT_EQ(tool->getSteps()[0].type, iInteractor::IaPoint3D) << r.name;
        EXPECT_EQ(tool->getSteps()[0].value, osg::Vec3f(0, 0, 0)) << r.name;
    }
}

TEST_F(NavigationTest, PanKeepsThePointUnderTheCursorAndHandsBack) {
    // The tool below: halfway through its two steps.
    iInteractor* below = dynamic_cast<iInteractor*>(Kestrum::newClass("tBaseTool"));
    ASSERT_TRUE(manager->pushInteractor(below));
    below->start();
    // One click and release completes the first of the two steps. Standing at step 1 and not 0
    // lets the test tell a tool that was resumed from one that was started again.
    below->click(at(10, 10));
    below->release(at(10, 10));
    ASSERT_EQ(below->getCurrentStep(), 1);

    iInteractor* pan = pushAndClick("iPanIA", 200, 150);
    ASSERT_NE(pan, nullptr);
    // Taken after the click and before any move, so this is the world point that the pan must keep
    // under the cursor.
    const osg::Vec3f grabbed = unproject(200, 150);
    pan->move(at(230, 170));
    // A second move shows whether steps add up correctly: 30 + 30 across and 20 + 20 up must bring
    // the grabbed point from (200, 150) to (260, 190), within half a pixel.
    pan->move(at(260, 190));
    const osg::Vec3d now = project(osg::Vec3d(grabbed));
    EXPECT_NEAR(now.x(), 260, 0.5);
    EXPECT_NEAR(now.y(), 190, 0.5);

    // A second pan while pan runs is refused; the first goes on.
    EXPECT_FALSE(manager->pushInteractor(new iPanIA, true));
    EXPECT_EQ(manager->getCurrentInteractor(), pan);

    // A move to the stored position changes nothing.
    const osg::Matrixd before = viewer->getCamera()->getViewMatrix();
    pan->move(at(260, 190));
    expectMatrixNear(viewer->getCamera()->getViewMatrix(), before, 0);

    pan->release(at(260, 190));
    EXPECT_EQ(pan->getState(), iInteractor::StateEnded);
    // The release only puts the tool in its ended state, and it can still be queried. The stack is
    // checked after loop(), where the manager gets its chance to drop ended tools.
    manager->loop();
    EXPECT_EQ(manager->getCurrentInteractor(), below);
    EXPECT_EQ(manager->getCount(), 1);
    // Still step 1 and working: the pan's click, moves and release did not reach the tool below.
    EXPECT_EQ(below->getCurrentStep(), 1);
    EXPECT_EQ(below->getState(), iInteractor::StateWorking);
}

TEST_F(NavigationTest, InteractiveZoomFollowsTheVerticalDrag) {
    iView::iViewState start;
    // A copy is needed because the state read through getCurrentView() changes while the tool
    // zooms.
    iView::copyViewState(start, viewer->getCurrentView()->state);
    iInteractor* zoom = pushAndClick("iZoomInteractiveIA", 200, 150);
    ASSERT_NE(zoom, nullptr);
    // These moves stay at y = 150, so whatever x does the extents must be exactly the same.
    for (float x : {220.f, 260.f, 120.f}) {
        zoom->move(at(x, 150));
        EXPECT_EQ(viewer->getCurrentView()->state.left, start.left);
        EXPECT_EQ(viewer->getCurrentView()->state.top, start.top);
    }
    // Up by 20 pixels: factor 0.06, the extents widen by (1 + 0.06)^2.
    zoom->move(at(120, 170));
    EXPECT_NEAR(width(viewer->getCurrentView()->state), width(start) * 1.06 * 1.06, 1e-9);
    // Down by 40 from there: factor -0.12.
    zoom->move(at(120, 130));
    // Each move counts from the one before, not from the click. The two factors give 1.1236 *
    // 0.7744 = 0.870 of the starting width, while a zoom measured from the click, 20 pixels down,
    // would give 0.94 * 0.94 = 0.884.
    EXPECT_NEAR(width(viewer->getCurrentView()->state), width(start) * 1.06 * 1.06 * 0.88 * 0.88, 1e-9);
}

TEST_F(NavigationTest, RotateViewReturnsToTheClickOrientation) {
    for (iView::iViewLookup lookup : {iView::Top, iView::Perspective}) {
        viewer->setViewLookup(lookup);
        if (lookup == iView::Perspective) {
            // An orbit away from the plan view first, so the click orientation is not the identity.
            iInteractor* tilt = pushAndClick("iRotateViewIA", 200, 150);
            ASSERT_NE(tilt, nullptr);
            tilt->move(at(240, 100));
            // Popped without a release, so the tilted view stays as the next click's orientation
            // and the next rotate tool is not pushed on top of a running one of its class.
            manager->popInteractor();
        }
        const osg::Matrixd click = viewer->getCamera()->getViewMatrix();
        iInteractor* rotate = pushAndClick("iRotateViewIA", 200, 150);
        ASSERT_NE(rotate, nullptr);
        rotate->move(at(230, 170));
        // Makes sure the view really turned. Without this the return to the click orientation
        // would also pass for a tool that does nothing.
        EXPECT_GT(std::fabs(viewer->getCamera()->getViewMatrix()(0, 0) - click(0, 0)), 1e-3) << lookup;
        rotate->move(at(200, 150));
        expectMatrixNear(viewer->getCamera()->getViewMatrix(), click, 1e-9);
        manager->popInteractor();
    }
}

TEST_F(NavigationTest, WindowZoomRubberBand) {
    enum End { Zoom, SamePoint, Cancel };
    for (End end : {Zoom, SamePoint, Cancel}) {
        iView::iViewState start;
        iView::copyViewState(start, viewer->getCurrentView()->state);
        // The cast to the concrete class is needed for getRubberBand(). The band is then read
        // through a reference into the tool, so it may be used only while the tool exists.
        iZoomWindowIA* zoom = dynamic_cast<iZoomWindowIA*>(pushAndClick("iZoomWindowIA", 100, 80));
        ASSERT_NE(zoom, nullptr);
        const iRubberBand& band = zoom->getRubberBand();
        ASSERT_TRUE(band.camera.valid());
        EXPECT_TRUE(viewer->getViewLayer()->containsNode(band.camera.get()));
        const osgFX::Scribe* scribe = dynamic_cast<const osgFX::Scribe*>(band.camera->getChild(0));
        ASSERT_NE(scribe, nullptr);
        EXPECT_EQ(scribe->getWireframeColor(), osg::Vec4(0.7f, 0.7f, 0.7f, 0.3f));
        const osg::Vec4Array* colours = dynamic_cast<const osg::Vec4Array*>(band.geometry->getColorArray());
        ASSERT_NE(colours, nullptr);
        EXPECT_EQ(colours->at(0), osg::Vec4(0, 0, 0.9f, 0.3f));
        // Holds the band's camera beyond the life of the tool. The check after the zoom asks
        // whether this very node has left the view layer, and without the reference the pointer
        // could be stale by then.
        osg::ref_ptr<osg::Camera> camera = band.camera;

        if (end == Zoom) {
            zoom->move(at(300, 230));
            // The click (100, 80) and the cursor (300, 230) are opposite corners. With y upwards
            // the order is top left, top right, bottom right, bottom left.
            const osg::Vec3f corners[4] = {{100, 230, 0}, {300, 230, 0}, {300, 80, 0}, {100, 80, 0}};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(band.vertices->at(i), corners[i]) << i;
            // On screen: translucent blue inside the band. The outline effect picks its technique
            // while the first frame is drawn and shows from the second.
            viewer->updateGL();
            viewer->updateGL();
            QWindow* window = viewer->getGLWindow();
            const QImage shown =
                window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            shown.save(screenshotPath("window-zoom-band.png"));
            // Image rows count from the top, window y from the bottom, hence 300 - y. The pixel
            // (280, 100) lies inside the band from (100, 80) to (300, 230) and (380, 60) outside.
            // The blue excess is compared between the two because the band is translucent and
            // mixes with what is behind it.
            const QColor inside(shown.pixel(280, 300 - 100));
            const QColor outside(shown.pixel(380, 300 - 60));
            EXPECT_GT(inside.blue() - inside.red(), outside.blue() - outside.red() + 20);
            zoom->release(at(300, 230));
            EXPECT_LT(width(viewer->getCurrentView()->state), width(start));
        } else if (end == SamePoint) {
            // Releasing on the click position gives a rectangle without width or height, which
            // must end the tool and leave the view exactly as it was.
            zoom->release(at(100, 80));
            EXPECT_EQ(width(viewer->getCurrentView()->state), width(start));
        } else {
            zoom->move(at(300, 230));
            // The band already has a real size here, so an unchanged width shows that cancelling
            // drops the rectangle and does not apply it.
            manager->cancelCurrentInteractor();
            EXPECT_EQ(width(viewer->getCurrentView()->state), width(start));
        }
        EXPECT_FALSE(viewer->getViewLayer()->containsNode(camera.get())) << end;
        manager->loop();
        EXPECT_EQ(manager->getCount(), 0) << end;
        // Undoes the zoom of the first pass, so that every pass begins with the same view and the
        // same click position makes sense.
        viewer->resetToHome();
    }
}

TEST_F(NavigationTest, ZoomAllTakesThePreviewsAndZoomSelectionTheSelection) {
    // A preview quad in the interactive group, far to the right.
    osg::ref_ptr<iGeometricGroup> preview = new tNavQuad;
    preview->setPosition(osg::Vec3f(20, 0, 0));
    preview->updateGeometry(true);
    layer->getInteractiveLayer()->addChild(preview.get());
    // An immediate tool does its work inside the push. No start, click or loop() follows before
    // the view and the message are checked.
    ASSERT_TRUE(manager->pushInteractor(new iZoomAllIA));
    // The bounds run from x = -5 to 21: the view centre is x = 8.
    const osg::Vec3f centre = unproject(200, 150);
    EXPECT_NEAR(centre.x(), 8, 1e-3);
    EXPECT_NEAR(centre.y(), 0, 1e-3);
    EXPECT_EQ(spy.messages.back(), "Zoom tutto eseguito");
    layer->getInteractiveLayer()->removeChild(preview.get());

    // An empty selection: the view stays, the message is shown.
    const osg::Matrixd view = viewer->getCamera()->getViewMatrix();
    const double extent = width(viewer->getCurrentView()->state);
    ASSERT_TRUE(manager->pushInteractor(new iZoomSelectedIA));
    expectMatrixNear(viewer->getCamera()->getViewMatrix(), view, 0);
    EXPECT_EQ(width(viewer->getCurrentView()->state), extent);
    EXPECT_EQ(spy.messages.back(), "Zoom selezione eseguito");

    // The quad at (-4, 0, 0) selected: it is framed.
    layer->addObjectSelection(quads[0].get());
    ASSERT_TRUE(manager->pushInteractor(new iZoomSelectedIA));
    const osg::Vec3f selected = unproject(200, 150);
    EXPECT_NEAR(selected.x(), -4, 1e-3);
    EXPECT_NEAR(selected.y(), 0, 1e-3);
    // Immediate tools do not stay on the stack, so the count is 0 without a call to loop().
    EXPECT_EQ(manager->getCount(), 0);
}

TEST_F(NavigationTest, ZoomInAndOutApplyOneNotchAndEnd) {
    for (const auto& [name, factor] : {std::pair{"iZoomInIA", -0.1}, std::pair{"iZoomOutIA", 0.1}}) {
        // Read again for each tool because the zooms add up: in gives 0.9 * 0.9 = 0.81 of the
        // width, out then gives 1.1 * 1.1 = 1.21 of that, which is 0.9801 of the first width and
        // not 1.
        const double before = width(viewer->getCurrentView()->state);
        iInteractor* tool = pushAndClick(name, 200, 150);
        ASSERT_NE(tool, nullptr);
        tool->release(at(200, 150));
        EXPECT_EQ(tool->getState(), iInteractor::StateEnded) << name;
        EXPECT_NEAR(width(viewer->getCurrentView()->state), before * (1 + factor) * (1 + factor), 1e-9)
            << name;
        manager->loop();
        EXPECT_EQ(manager->getCount(), 0) << name;
    }
}

TEST_F(NavigationTest, ToolsWithoutTheirViewerDoNothing) {
    for (const char* name : {"iPanIA", "iRotateViewIA", "iZoomInteractiveIA", "iZoomWindowIA", "iZoomInIA",
                             "iZoomOutIA", "iZoomAllIA", "iZoomSelectedIA"}) {
        std::unique_ptr<iInteractor> tool(dynamic_cast<iInteractor*>(Kestrum::newClass(name)));
        ASSERT_NE(tool, nullptr);
        {
            std::unique_ptr<tViewer> gone = makeViewer();
            // The second viewer is destroyed at the end of this block while the tool lives on. The
            // tool must then report no viewer rather than keep the old pointer.
            tool->setViewer(gone.get());
        }
        tool->setGeometricsLayer(layer);
        EXPECT_EQ(tool->getViewer(), nullptr) << name;
        const osg::Matrixd view = viewer->getCamera()->getViewMatrix();
        tool->start();
        // Goes through the tool's life twice, once ended by a cancel and once by a release and
        // end, so both ways out run without a viewer. The fixture's own viewer must not move
        // meanwhile.
        tool->click(at(100, 100));
        tool->move(at(150, 160));
        tool->cancel();
        tool->start();
        tool->click(at(100, 100));
        tool->release(at(150, 160));
        tool->end();
        expectMatrixNear(viewer->getCamera()->getViewMatrix(), view, 0);
    }
}

// ---- the viewer's buttons ---------------------------------------------------------------------------

TEST_F(NavigationTest, ButtonSlots) {
    viewer->slotPanInteractive(200, 150);
    ASSERT_NE(manager->getCurrentInteractor(), nullptr);
    EXPECT_STREQ(manager->getCurrentInteractor()->getClassName(), "iPanIA");
    const osg::Vec3f grabbed = unproject(200, 150);
    // The slot takes the position of the press and the offset from it, so the cursor is at (200 +
    // 30, 150 - 20) = (230, 130), where the grabbed point must now be.
    viewer->slotPanInteractiveMoved(200, 150, 30, -20);
    const osg::Vec3d now = project(osg::Vec3d(grabbed));
    EXPECT_NEAR(now.x(), 230, 0.5);
    EXPECT_NEAR(now.y(), 130, 0.5);
    // The release of another button pops nothing.
    viewer->slotZoomInteractiveReleased();
    EXPECT_EQ(manager->getCount(), 1);
    viewer->slotPanInteractiveReleased();
    EXPECT_EQ(manager->getCount(), 0);

    viewer->slotZoomAll();
    EXPECT_EQ(manager->getCount(), 0);
    EXPECT_EQ(spy.messages.back(), "Zoom tutto eseguito");
    viewer->slotZoomSelected();
    EXPECT_EQ(spy.messages.back(), "Zoom selezione eseguito");

    viewer->slotZoomWindow();
    ASSERT_NE(manager->getCurrentInteractor(), nullptr);
    EXPECT_STREQ(manager->getCurrentInteractor()->getClassName(), "iZoomWindowIA");
    // The button starts the tool but does not click for it: the tool waits for the first corner,
    // already tied to the viewer whose button was used.
    EXPECT_EQ(manager->getCurrentInteractor()->getState(), iInteractor::StateStarted);
    EXPECT_EQ(manager->getCurrentInteractor()->getViewer(), viewer.get());
}

} // namespace

int main(int argc, char** argv) {
    // The application object must exist before any test makes a widget. It takes Qt's own options
    // out of the argument list first, and Google Test then reads what is left.
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
