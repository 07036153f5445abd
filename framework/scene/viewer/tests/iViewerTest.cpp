// The viewer widget on a real X server (Xvfb, Mesa's software renderer): its scene, renderer
// masks, background setting, clip box, axes, camera moves, trackball refusals, on-screen buttons,
// drag payloads and one drawn frame. One fixture: a 600 x 400 viewer on a geometrics layer with
// three quads drawn by a test renderer.
#include "framework/scene/viewer/tests/ViewerTestSupport.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/document/iColor4Korrin_viewerbgview.h"
#include "framework/scene/document/iDragDropInterface.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iSettingsManager.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/viewer/iCameraManipulator.h"
#include "framework/scene/viewer/iViewerButtons.h"
#include "framework/scene/viewer/iViewerManager.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/LightSource>
#include <osg/PositionAttitudeTransform>
#include <osgGA/EventQueue>
#include <osgGA/GUIEventAdapter>

#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

// A flat, unlit quad of the object's colour, 2 x 2 about the object's origin in its XY plane.
class tQuadRenderer : public iGeometryRenderer {
    KORRIN_CLASS(tQuadRenderer, iGeometryRenderer, 1)

public:
    tQuadRenderer() = default;
    tQuadRenderer(const tQuadRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(s, c) {}

protected:
    ~tQuadRenderer() override = default;
    // The colour is copied from the object into the array at build time. A later setColor
    // therefore does not change this geode; it takes another rebuild to show the new colour. That
    // is why the fixture sets colour and position before it calls updateGeometry.
    void rebuildGeometry(iGeometricGroup* object) override {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        // The arguments are a corner and two edge vectors: from (-1, -1) by 2 along x and 2 along
        // y, so the quad ends at (1, 1) and its centre is the object's origin.
        osg::Geometry* quad =
            osg::createTexturedQuadGeometry(osg::Vec3(-1, -1, 0), osg::Vec3(2, 0, 0), osg::Vec3(0, 2, 0));
        osg::ref_ptr<osg::Vec4Array> colour = new osg::Vec4Array;
        colour->push_back(object->getColor());
        // BIND_OVERALL takes one colour for the whole drawable, which is why the array holds a
        // single entry for four vertices.
        quad->setColorArray(colour.get(), osg::Array::BIND_OVERALL);
        geode->addDrawable(quad);
        // PROTECTED keeps an OVERRIDE set higher in the graph from switching lighting back on. The
        // viewer puts four lights in its scene, and the pixel tests expect the plain object
        // colour.
        geode->getOrCreateStateSet()->setMode(GL_LIGHTING,
                                              osg::StateAttribute::OFF | osg::StateAttribute::PROTECTED);
        addChild(geode.get());
    }
};

// The same quad under render mask 2, which no viewer item shows.
class tMask2QuadRenderer : public tQuadRenderer {
    KORRIN_CLASS(tMask2QuadRenderer, tQuadRenderer, 1)

public:
    // A viewer starts with the single mask item 1, so its cull mask is 1 and 2 & 1 = 0: geometry
    // from this renderer is neither drawn nor counted when the zoom tests measure bounds.
    tMask2QuadRenderer() { setRenderMask(2); }
    tMask2QuadRenderer(const tMask2QuadRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : tQuadRenderer(s, c) {}

protected:
    ~tMask2QuadRenderer() override = default;
};

// Adds no behaviour. The class exists for its name, the key under which registerGeometricRenderer
// pairs it with tQuadRenderer.
class tQuad : public iGeometricGroup {
    KORRIN_CLASS(tQuad, iGeometricGroup, 1)

public:
    tQuad() = default;
    tQuad(const tQuad& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}

protected:
    ~tQuad() override = default;
};

// A class of its own because renderers are paired by class name: a tQuad could not be given the
// mask 2 renderer without changing the fixture's three quads as well.
class tHiddenQuad : public iGeometricGroup {
    KORRIN_CLASS(tHiddenQuad, iGeometricGroup, 1)

public:
    tHiddenQuad() = default;
    tHiddenQuad(const tHiddenQuad& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometricGroup(s, c) {}

protected:
    ~tHiddenQuad() override = default;
};

// Keep these above renderersRegistered: initialisers at namespace scope run from top to bottom
// within a source file, and that constant refers to the classes by name.
KORRIN_REGISTER(tQuadRenderer)
KORRIN_REGISTER(tMask2QuadRenderer)
KORRIN_REGISTER(tQuad)
KORRIN_REGISTER(tHiddenQuad)

// Records what the drag-and-drop registry asks of it, answering yes.
struct DropLog {
    // Calls are appended in order and are not cleared anywhere, so a test that compares the whole
    // list counts on no earlier drop having been logged in the same process. The two fields below
    // it hold the latest call's values.
    std::vector<std::string> calls;
    std::size_t nodes = 0;
    Kestrum* target = nullptr;
};
// A function-local static, built on first use. It is the meeting point between the test and the
// callback, whose instance the test does not hold: the callback is registered by class name alone.
DropLog& dropLog() {
    static DropLog log;
    return log;
}
// Answers yes to both questions and reports through dropLog(). The drop-and-drag test registers it
// for the pair "iGeometricsLayer" and "iViewer".
class tViewerDropCb : public iDropCallback {
    KESTRUM_DECLARE(tViewerDropCb, iDropCallback, 1)

public:
    bool canDrop(Kestrum* target, const std::vector<osg::ref_ptr<osg::Node>>& nodes) override {
        dropLog().calls.push_back("canDrop");
        dropLog().nodes = nodes.size();
        dropLog().target = target;
        return true;
    }
    // Besides logging, paints the dropped objects blue, so that the test can see on the object
    // itself that the drop was carried out with the decoded nodes. Nodes that are not
    // iGeometricGroup are passed over.
    bool drop(Kestrum* target, const std::vector<osg::ref_ptr<osg::Node>>& nodes) override {
        dropLog().calls.push_back("drop");
        dropLog().nodes = nodes.size();
        dropLog().target = target;
        for (const auto& node : nodes)
            if (auto* object = dynamic_cast<iGeometricGroup*>(node.get()))
                object->setColor(osg::Vec4f(0, 0, 1, 1));
        return true;
    }
};
KESTRUM_REGISTER(tViewerDropCb)

const bool renderersRegistered =
    iGeometryRendererManager::registerGeometricRenderer("tQuad", "tQuadRenderer", 1) &&
    iGeometryRendererManager::registerGeometricRenderer("tHiddenQuad", "tMask2QuadRenderer", 2);

// Without VESK_BINARY_DIR the folder is made under the current directory. mkpath creates missing
// parents and succeeds when the folder already exists, so each caller may ask for a path without
// preparing anything.
QString screenshotPath(const QString& name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// Counts emissions of a signal without arguments. Deriving from has_slots makes the destructor
// disconnect it, so a counter may go out of scope before the viewer it listens to.
struct Counter : public sigslot::has_slots<> {
    int count = 0;
    void hit() { ++count; }
};

// Exposes the protected operations the tests drive.
class tViewer : public iViewer {
public:
    using iViewer::createViewButtons;
    using iViewer::iViewer;
    using iViewer::processDrag;
};

// Uses EXPECT rather than ASSERT, so one failure lists each differing element with its row and
// column. Callers pass a wider tolerance where the matrix comes from an animation or from the
// manipulator.
void expectMatrixNear(const osg::Matrixd& a, const osg::Matrixd& b, double tolerance = 1e-6) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), tolerance) << "(" << r << ", " << c << ")";
}

// Gives window pixels with y counted from the bottom, as the viewer's zoom and pan take them.
// QImage counts rows from the top, so a caller that reads a pixel has to flip: row = 400 - y.
osg::Vec3d project(iViewer& viewer, const osg::Vec3d& world) {
    return viewer_test::windowPosition(viewer, world);
}

// Holds one document (a layers manager, a geometrics layer, three quads) and one viewer bound to
// it. SetUp fills the layer before making the viewer, and TearDown drops the viewer before the
// quads. Both are also called by hand in the test that moves to a next document, so they must work
// more than once on the same fixture.
class ViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The registration ran during static initialisation, where a failure could not be
        // reported. Without it the quads would have no renderer and the drawing tests would fail
        // in less obvious ways.
        ASSERT_TRUE(renderersRegistered);
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        // With quads 2 units wide these centres span x from -4 - 1 = -5 to 4 + 1 = 5 and y from -1
        // to 2 + 1 = 3. The zoomBounds test is worked out from that box, so moving a quad changes
        // its expected numbers.
        const osg::Vec3d places[3] = {{-4, 0, 0}, {0, 0, 0}, {4, 2, 0}};
        const osg::Vec4f colours[3] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
        for (int i = 0; i < 3; ++i) {
            quads[i] = new tQuad;
            quads[i]->setColor(colours[i]);
            quads[i]->setPosition(osg::Vec3f(places[i]));
            layer->addObject(quads[i].get(), false);
            // Comes after colour and position are set, because the renderer copies the colour
            // while it builds the quad.
            quads[i]->updateGeometry(true);
        }
        viewer = makeViewer();
    }
    // The viewer goes first, while the nodes it shows and the layers manager are still there.
    // Resetting empty pointers does nothing, so running it a second time does no harm.
    void TearDown() override {
        viewer.reset();
        for (auto& q : quads)
            q = nullptr;
    }
    // Brings a viewer to a settled state: window exposed, init, model bound, GL window exposed,
    // size applied, opening animation played out. The order matters, since the GL window is looked
    // at after init and the animation is started by init. Tests that study the animation itself
    // have to build their viewer without this helper.
    std::unique_ptr<tViewer> makeViewer(bool bind = true) {
        auto v = std::make_unique<tViewer>();
        v->resize(600, 400);
        v->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(v.get()));
        v->init();
        if (bind)
            v->setViewModel(layer);
        if (v->getGLWindow()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(v->getGLWindow()));
        }
        // The resize of the host window reaches resizeGL once the window is shown.
        QTest::qWait(20);
        // Called directly so that the projection is set for 600 x 400 even if the window's own
        // resize event has not arrived within the 20 ms wait.
        v->resizeGL(600, 400);
        // Steps the animation by hand instead of waiting for a timer, so each test starts from the
        // final view matrix and not from one on the way.
        while (v->isLookupAnimationRunning())
            v->lookupAnimation();
        return v;
    }
    // Nine steps is the full length of a lookup animation, as AfterInit checks: eight without a
    // signal, and the ninth ends it. It therefore assumes that the animation has just been
    // started.
    void finishAnimation(iViewer& v) {
        for (int i = 0; i < 9; ++i)
            v.lookupAnimation();
    }
    // Draws a frame and then grabs the window from the screen, so the picture is what the X server
    // shows. Converting to RGB32 gives all pictures one format with no meaningful alpha, which
    // lets two frames be compared with ==.
    QImage drawnFrame(iViewer& v) {
        v.updateGL();
        QWindow* window = v.getGLWindow();
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Initialised with the fixture, so it exists before SetUp registers the layer. Being the first
    // member, it is destroyed last, after the viewer and the quads.
    std::unique_ptr<iLayersManager> manager{new iLayersManager};
    // Not owned here. The pointer belongs to one layers manager and must be fetched again by SetUp
    // once that manager is replaced.
    iGeometricsLayer* layer = nullptr;
    osg::ref_ptr<tQuad> quads[3];
    std::unique_ptr<tViewer> viewer;
};

// Builds its own viewer, because makeViewer has already run the fixture's opening animation to its
// end and the steps could no longer be counted.
TEST_F(ViewerTest, AfterInit) {
    std::unique_ptr<tViewer> fresh = std::make_unique<tViewer>();
    fresh->resize(600, 400);
    fresh->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(fresh.get()));
    Counter changed;
    // Connected before init, so a signal sent from inside init would be counted and break the
    // expected zero.
    fresh->sigViewChanged.connect(&changed, &Counter::hit);
    fresh->init();
    EXPECT_EQ(fresh->getCurrentViewLookup(), iView::Top);
    EXPECT_EQ(changed.count, 0);
    EXPECT_TRUE(fresh->isLookupAnimationRunning());
    // The signal belongs to the end of the animation: eight steps leave the count at 0, and the
    // ninth raises it to 1 and stops the animation.
    for (int i = 0; i < 8; ++i) {
        fresh->lookupAnimation();
        EXPECT_EQ(changed.count, 0) << "step " << i;
    }
    fresh->lookupAnimation();
    EXPECT_EQ(changed.count, 1);
    EXPECT_FALSE(fresh->isLookupAnimationRunning());
    expectMatrixNear(fresh->getCamera()->getViewMatrix(), fresh->getView(iView::Top)->state.viewMatrix, 1e-5);
    // The top view looks down -Z from (0, 0, 100).
    const osg::Vec3d eye = osg::Vec3d() * fresh->getCamera()->getInverseViewMatrix();
    EXPECT_NEAR(eye.z(), 100.0, 1e-4);

    EXPECT_EQ(fresh->getCameraManipulator(), nullptr);
    ASSERT_EQ(fresh->getRendererMaskItems().size(), 1u);
    EXPECT_EQ(fresh->getRendererMaskItems()[0].getMask(), 1u);
    EXPECT_EQ(fresh->getRendererMaskItems()[0].getLabel(), QString("Geometrie"));
    EXPECT_TRUE(fresh->getRendererMaskItems()[0].getEnabled());
    EXPECT_EQ(fresh->getCamera()->getCullMask(), 1u);
    ASSERT_NE(iViewerManager::getInstance(), nullptr);
    EXPECT_TRUE(iViewerManager::getInstance()->getViewers().contains(fresh.get()));

    // "Parallela": 20 degrees above XY, from (-66.4, -66.4, 34.2).
    const iView::iViewState& parallel = fresh->getView(iView::Parallel)->state;
    const osg::Vec3d at = osg::Vec3d() * parallel.cameraMatrix;
    // The eye is 100 units from the origin and tilted 70 degrees from the Z axis: horizontally 100
    // * sin 70 = 93.97, shared equally by x and y as 93.97 * sqrt(0.5) = 66.4, and 100 * cos 70 =
    // 34.2 in height. The elevation is then asin(0.342) = 20 degrees.
    EXPECT_NEAR(at.x(), -100.0 * std::sin(70.0 * osg::PI / 180.0) * std::sqrt(0.5), 1e-9);
    EXPECT_NEAR(at.y(), at.x(), 1e-9);
    EXPECT_NEAR(at.z(), 100.0 * std::cos(70.0 * osg::PI / 180.0), 1e-9);
    EXPECT_NEAR(std::asin(at.z() / at.length()) * 180.0 / osg::PI, 20.0, 1e-6);
    expectMatrixNear(parallel.viewMatrix, osg::Matrixd::inverse(parallel.cameraMatrix));
    EXPECT_DOUBLE_EQ(parallel.left, -10.0);
    EXPECT_DOUBLE_EQ(fresh->getView(iView::Parallel)->home.top, 10.0);
    EXPECT_EQ(fresh->getView(iView::Perspective)->projectionType, 0);

    // The overlay's projection maps one unit to one pixel, so buttons can be placed in window
    // coordinates. It is drawn after the scene and clears depth alone: the scene's colours stay,
    // and its depth values cannot hide a button. The absolute frame keeps the scene camera's
    // movements out of it.
    osg::Camera* ui = fresh->getUICamera();
    ASSERT_NE(ui, nullptr);
    expectMatrixNear(ui->getProjectionMatrix(), osg::Matrixd::ortho2D(0, 600, 0, 400));
    EXPECT_EQ(ui->getRenderOrder(), osg::Camera::POST_RENDER);
    EXPECT_EQ(ui->getClearMask(), GLbitfield(GL_DEPTH_BUFFER_BIT));
    EXPECT_EQ(ui->getReferenceFrame(), osg::Transform::ABSOLUTE_RF);
}

// Closing the views and opening the next document's: the new context takes a closed one's number,
// and the per-context GL objects of what every scene shares (the renderers' shaders) must have
// gone with the closed contexts, or compiling them again calls into a context that is gone.
TEST_F(ViewerTest, TheNextDocumentsViewDrawsAfterTheViewsWereClosed) {
    // The reference picture. The later frames, each from a new viewer, must match it pixel for
    // pixel.
    const QImage first = drawnFrame(*viewer);
    ASSERT_FALSE(first.isNull());
    // A second view, not bound to the model, as a window of its own beside the first.
    std::unique_ptr<tViewer> other = std::make_unique<tViewer>();
    other->resize(300, 200);
    other->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(other.get()));
    other->init();
    finishAnimation(*other);
    // The picture is not used. Drawing makes this context create its GL objects, so that closing
    // the view has something to release.
    drawnFrame(*other);
    other.reset();
    // The document goes with its views; the next one is the same three quads.
    TearDown();
    // Emptied in a step of its own. Calling reset with the new manager straight away would
    // construct it while the old one was still alive, and two managers would overlap for a moment.
    manager.reset();
    manager.reset(new iLayersManager);
    SetUp();
    // A failed ASSERT inside SetUp returns from SetUp alone and this test would go on. Since
    // TearDown emptied the pointer, a null viewer here shows that SetUp stopped early.
    ASSERT_NE(viewer, nullptr);
    const QImage second = drawnFrame(*viewer);
    EXPECT_EQ(second.size(), first.size());
    EXPECT_TRUE(second == first);
    // A second view of it takes the number of the view that showed no model.
    viewer.reset();
    viewer = makeViewer();
    std::unique_ptr<tViewer> beside = makeViewer();
    const QImage third = drawnFrame(*beside);
    EXPECT_TRUE(third == first);
}

TEST_F(ViewerTest, BackgroundSetting) {
    // Without a setting node: the default colour.
    iNodeLayer* settings = iSettingsManagerBase::getSettingsLayer();
    osg::ref_ptr<iNodeGroup> node = settings->findObjectByName("Korrin_viewerbg");
    auto* setting = dynamic_cast<iColor4Korrin_viewerbgview*>(node.get());
    ASSERT_NE(setting, nullptr);
    const osg::Vec4 fallback(0.2431373f, 0.2901961f, 0.3843137f, 1.f);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(viewer->getCamera()->getClearColor()[i], fallback[i], 1e-6);

    // A change of the setting recolours every viewer, hidden ones too.
    std::unique_ptr<tViewer> hidden = makeViewer();
    // Hiding must not keep the new colour away: background changes go to each viewer in the
    // manager's list, unlike resetAll, which passes over hidden ones.
    hidden->hide();
    new iViewerManager(QCoreApplication::instance()); // connects to the setting
    // Both viewers were made before the manager created above, so they are put on the list by
    // hand.
    iViewerManager::getInstance()->getViewers() << viewer.get() << hidden.get();
    const osg::Vec4f white(1, 1, 1, 1);
    setting->set_Korrin_viewerbg(white);
    EXPECT_EQ(viewer->getCamera()->getClearColor(), osg::Vec4(white));
    EXPECT_EQ(hidden->getCamera()->getClearColor(), osg::Vec4(white));
    EXPECT_EQ(iViewerManager::backgroundColor(), white);

    // Reading a settings file recolours the viewers with the colour read.
    const std::string file = (QDir::tempPath() + "/viewer-settings-test.ift").toStdString();
    ASSERT_TRUE(iSettingsManagerBase::write(file.c_str())) << iSettingsManagerBase::getLastError();
    // The file holds white. Going to black in between is what makes the read visible; otherwise
    // the viewers would be white whether or not the file had been applied.
    setting->set_Korrin_viewerbg(osg::Vec4f(0, 0, 0, 1));
    EXPECT_EQ(hidden->getCamera()->getClearColor(), osg::Vec4(0, 0, 0, 1));
    ASSERT_TRUE(iSettingsManagerBase::read(file.c_str())) << iSettingsManagerBase::getLastError();
    EXPECT_EQ(viewer->getCamera()->getClearColor(), osg::Vec4(white));
    EXPECT_EQ(hidden->getCamera()->getClearColor(), osg::Vec4(white));
    std::remove(file.c_str());
    // Looked up again because reading the file may put another node in the layer. Assigning to the
    // ref_ptr also keeps the node alive through the removeAllObjects call further down.
    node = settings->findObjectByName("Korrin_viewerbg");
    setting = dynamic_cast<iColor4Korrin_viewerbgview*>(node.get());
    ASSERT_NE(setting, nullptr);

    // A node of another class under that name gives the default (the type mismatch is caught).
    setting->set_name("other");
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(iViewerManager::backgroundColor()[i], fallback[i], 1e-6);
    osg::ref_ptr<iGeometricGroup> impostor = new iGeometricGroup;
    impostor->set_name("Korrin_viewerbg");
    settings->addObject(impostor.get(), false);
    // The blue component is enough to tell the cases apart: 0.384 in the default against 1 in the
    // white set earlier.
    EXPECT_NEAR(iViewerManager::backgroundColor()[2], fallback[2], 1e-6);
    settings->removeAllObjects();
    // The node has left the layer but is still held by the ref_ptr, so it can be given back its
    // name and default value.
    setting->set_name("Korrin_viewerbg");
    setting->set_Korrin_viewerbg(setting->getDefaultValue());
}

TEST_F(ViewerTest, SceneStructure) {
    osg::Group* root = viewer->getRootGroup();
    // Checks the four lights that follow the other children of the root. The argument is the index
    // of the first light: 3 with a model shown (view layer, UI layer, model) and 2 without. The
    // exact child count is what catches lights added again by a repeated setSceneData.
    auto expectLights = [&](unsigned int first) {
        const osg::Vec3d places[4] = {{0, 0, 200}, {0, 0, -200}, {-200, 0, 0}, {200, 0, 200}};
        ASSERT_EQ(root->getNumChildren(), first + 4);
        for (unsigned int i = 0; i < 4; ++i) {
            auto* place = dynamic_cast<osg::PositionAttitudeTransform*>(root->getChild(first + i));
            ASSERT_NE(place, nullptr);
            EXPECT_EQ(place->getPosition(), places[i]);
            auto* source = dynamic_cast<osg::LightSource*>(place->getChild(0));
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(source->getLight()->getLightNum(), int(i + 1));
            EXPECT_EQ(source->getLight()->getDiffuse(), osg::Vec4(0.45f, 0.45f, 0.45f, 1));
            // The light sits at its own origin with w = 1, a positional light, so the transform
            // above it decides where it shines from.
            EXPECT_EQ(source->getLight()->getPosition(), osg::Vec4(0, 0, 0, 1));
        }
    };
    EXPECT_EQ(root->getChild(0), viewer->getViewLayer());
    EXPECT_EQ(root->getChild(1), viewer->getUILayer());
    EXPECT_EQ(root->getChild(2), layer->getRoot());
    expectLights(3);
    viewer->setSceneData(layer->getRoot());
    expectLights(3); // repeated calls keep four lights
    // The qualified call skips the viewer's own getSceneData, which returns the model that was
    // set. The base class holds the whole root, with layers and lights around that model.
    EXPECT_EQ(viewer->osgViewer::Viewer::getSceneData(), root);

    viewer->setSceneData(nullptr);
    EXPECT_EQ(root->getChild(0), viewer->getViewLayer());
    EXPECT_EQ(root->getChild(1), viewer->getUILayer());
    expectLights(2);

    // A root that is deleted is no longer shown.
    {
        // The inner scope ends the test's own reference. After removeChild and the closing brace
        // nothing else may own the group, so the viewer's record of it must turn null by itself;
        // an owning pointer in the viewer would keep the group alive and fail the check below.
        osg::ref_ptr<osg::Group> doomed = new osg::Group;
        viewer->setSceneData(doomed.get());
        EXPECT_EQ(viewer->getSceneData(), doomed.get());
        // Setting the same group twice must not add it twice: removeChild takes out one entry, and
        // a second one would keep the group alive.
        viewer->setSceneData(doomed.get());
        root->removeChild(doomed.get());
    }
    EXPECT_EQ(viewer->getSceneData(), nullptr);
    // With no model there is nothing to clip, so switching the box on must not put a group in
    // front of the lights.
    viewer->setClipBoxEnabled(true);
    expectLights(2);
}

TEST_F(ViewerTest, RendererMasks) {
    std::unique_ptr<tViewer> fresh = makeViewer();
    fresh->addRendererMask(2, "A", "");
    // 6 has bit 2 in common with item "A" (6 & 2 = 2), so "B" takes its place instead of being
    // added. Item 1 shares no bit with 6 and stays, and the cull mask becomes 1 | 6 = 7.
    fresh->addRendererMask(6, "B", "X");
    const auto& items = fresh->getRendererMaskItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].getMask(), 1u);
    EXPECT_EQ(items[0].getLabel(), QString("Geometrie"));
    EXPECT_EQ(items[1].getMask(), 6u);
    EXPECT_EQ(items[1].getLabel(), QString("B"));
    EXPECT_EQ(items[1].getOptClass(), "X");
    EXPECT_EQ(fresh->getCamera()->getCullMask(), 7u);

    Counter changed;
    viewer->sigRendererMasksChanged.connect(&changed, &Counter::hit);
    // No item has mask 8, so the call reports false and sends no signal; listeners hear of real
    // changes.
    EXPECT_FALSE(viewer->setRendererMaskEnabled(8, false));
    EXPECT_EQ(changed.count, 0);
    EXPECT_TRUE(viewer->setRendererMaskEnabled(1, false));
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(viewer->getCamera()->getCullMask(), 0u);
    EXPECT_FALSE(viewer->isRendererMaskEnabled(1));
    // Three kinds of answer are kept apart: 0 here is a known mask that is switched off, while -1
    // below is a mask the viewer has no item for.
    EXPECT_EQ(viewer->isValidRendererMask(1), 0);
    EXPECT_EQ(viewer->isValidRendererMask(8), -1);
    EXPECT_FALSE(viewer->isValidRendererMaskNode(nullptr));
    EXPECT_FALSE(viewer->isRendererMaskNodeEnabled(nullptr));
    // Switched on again so that, further down, hiding the viewer is the one reason why
    // isMaskEnabled(1) turns false.
    viewer->setRendererMaskEnabled(1, true);

    // The manager's question, over visible viewers only.
    iViewerManager* manager = iViewerManager::getInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_TRUE(iViewerManager::isMaskEnabled(1));
    EXPECT_TRUE(iViewerManager::isMaskEnabled(4)); // the fresh viewer's item 6
    fresh.reset();
    EXPECT_FALSE(manager->getViewers().contains(nullptr));
    EXPECT_EQ(manager->getViewers().size(), 1);
    EXPECT_FALSE(iViewerManager::isMaskEnabled(4));
    viewer->hide();
    EXPECT_FALSE(iViewerManager::isMaskEnabled(1));

    // resetAll leaves hidden viewers untouched.
    viewer->zoomFactor(0.5);
    viewer->setClipBoxEnabled(true);
    // Taken after the zoom. Extent and clip box both differ from their reset values at this point,
    // so a reset that reached the hidden viewer would show.
    const double left = viewer->getCurrentView()->state.left;
    manager->resetAll();
    EXPECT_EQ(viewer->getCurrentView()->state.left, left);
    EXPECT_TRUE(viewer->getClipBoxEnabled());
}

TEST_F(ViewerTest, ClipBox) {
    EXPECT_FALSE(viewer->getClipBoxEnabled());
    Counter changed;
    viewer->sigClipBoxChanged.connect(&changed, &Counter::hit);
    // Child 2 is the model's place under the root. The same pointer after setClipBoxData means
    // that changing the box while it is off leaves the scene graph alone.
    osg::Node* shownBefore = viewer->getRootGroup()->getChild(2);
    const osg::BoundingBoxf box(-1, -2, -3, 1, 2, 3);
    const osg::Matrixd place =
        osg::Matrixd::rotate(osg::PI_2, osg::Z_AXIS) * osg::Matrixd::translate(10, 0, 0);
    viewer->setClipBoxData(box, place);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(viewer->getRootGroup()->getChild(2), shownBefore); // no rebuild
    EXPECT_EQ(viewer->getClipBoxBounds()._max, box._max);
    viewer->setClipBoxEnabled(false);
    EXPECT_EQ(changed.count, 2); // also when unchanged
    EXPECT_FALSE(viewer->isPointClipped(osg::Vec3f(100, 100, 100)));

    viewer->setClipBoxEnabled(true);
    EXPECT_EQ(changed.count, 3);
    // The box's own x runs along world y, centred on (10, 0, 0).
    struct Case {
        osg::Vec3f p;
        bool clipped;
    };
    // The quarter turn puts the box's x (-1 to 1) along world y and its y (-2 to 2) along world x.
    // Moved by 10, it covers x from 8 to 12, y from -1 to 1 and z from -3 to 3. The cases lie 0.01
    // to either side of those faces: 7.99 is clipped, 8.01 is not.
    const Case cases[] = {
        {{10, 0, 0}, false},     {{10, 0.99f, 0}, false}, {{10, 1.01f, 0}, true},  {{10, -1.01f, 0}, true},
        {{8.01f, 0, 0}, false},  {{7.99f, 0, 0}, true},   {{11.99f, 0, 0}, false}, {{12.01f, 0, 0}, true},
        {{10, 0, 2.99f}, false}, {{10, 0, 3.01f}, true},  {{10, 0, -3.01f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewer->isPointClipped(c.p), c.clipped) << c.p.x() << " " << c.p.y() << " " << c.p.z();
    // The view and UI layers are never below the clip group.
    osg::Group* root = viewer->getRootGroup();
    EXPECT_EQ(root->getChild(0), viewer->getViewLayer());
    EXPECT_EQ(root->getChild(1), viewer->getUILayer());
    EXPECT_NE(root->getChild(2), layer->getRoot());
    EXPECT_EQ(viewer->getViewLayer()->getParent(0), root);
    EXPECT_EQ(viewer->getViewLayer()->getNumParents(), 1u);

    // After resetAll, switching on fits the box to the document's bounding sphere.
    iViewerManager::getInstance()->resetAll();
    EXPECT_FALSE(viewer->getClipBoxEnabled());
    // The reset empties the bounds as well as the switch. Invalid bounds are what make the next
    // switching on fit the box afresh; with valid ones, as at the end of this test, the box is
    // kept.
    EXPECT_FALSE(viewer->getClipBoxBounds().valid());
    viewer->setClipBoxEnabled(true);
    const osg::BoundingSphere sphere = layer->getRoot()->getBound();
    const osg::BoundingBoxf fitted = viewer->getClipBoxBounds();
    // The fitted box is the cube around the bounding sphere, centre plus or minus radius on each
    // axis, so it can be larger than the quads themselves.
    EXPECT_NEAR(fitted._min.x(), sphere.center().x() - sphere.radius(), 1e-4);
    EXPECT_NEAR(fitted._max.z(), sphere.center().z() + sphere.radius(), 1e-4);
    viewer->setClipBoxEnabled(true);
    EXPECT_EQ(viewer->getClipBoxBounds()._max, fitted._max); // kept
}

TEST_F(ViewerTest, GlobalAxisAndTriad) {
    EXPECT_TRUE(viewer->isGlobalAxisVisible());
    EXPECT_TRUE(viewer->getViewLayer()->containsNode(viewer->getGlobalAxisGroup()));
    viewer->showGlobalAxis(false);
    EXPECT_FALSE(viewer->isGlobalAxisVisible());
    // One switch governs two groups, the axes at the origin and the corner triad. Hiding is done
    // with a node mask of 0, so both stay in the scene graph and can be shown again.
    EXPECT_EQ(viewer->getGlobalAxisGroup()->getNodeMask(), 0u);
    EXPECT_EQ(viewer->getAxisTriadGroup()->getNodeMask(), 0u);
    viewer->showGlobalAxis(true);
    EXPECT_TRUE(viewer->isGlobalAxisVisible());

    // Each viewer turns the shared triad to its own camera before its traversal.
    std::unique_ptr<tViewer> second = makeViewer();
    second->setLookupSwitchAnimate(false);
    // Front here and Top for the other viewer give two different rotations. With the same lookup,
    // a triad left over from the other viewer's frame would pass unnoticed.
    second->setViewLookup(iView::Front);
    viewer->setLookupSwitchAnimate(false);
    viewer->setViewLookup(iView::Top);
    iGeometricGroup* triad = iViewer::getAxisTriad();
    ASSERT_NE(triad, nullptr);
    for (iViewer* v : {static_cast<iViewer*>(viewer.get()), static_cast<iViewer*>(second.get())}) {
        // The check must follow this viewer's frame directly: the triad is one object for both
        // viewers, and the next frame of the other one turns it again.
        v->updateGL();
        EXPECT_EQ(triad->getPosition(), osg::Vec3f(40, 40, -100));
        const osg::Quat expected = v->getCamera()->getViewMatrix().getRotate();
        const osg::Quat got = triad->getAttitude();
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is compared with 1.
        EXPECT_NEAR(std::fabs(got.asVec4() * expected.asVec4()), 1.0, 1e-5);
    }
}

TEST_F(ViewerTest, ProjectionAndZoom) {
    viewer->setLookupSwitchAnimate(false);
    viewer->setViewLookup(iView::Top);
    // A reference into the viewer, so it follows each call below. Where old values are needed, the
    // test makes a copy.
    iView::iViewState& s = viewer->getCurrentView()->state;
    // The aspect table with extents +-8.
    viewer->updateProjection(800, 400);
    // 800 / 400 = 2 widens the horizontal extents to 8 * 2 = 16 and leaves the vertical ones. With
    // 400 x 800 it is the other way round, so the square of +-8 always fits in the window.
    expectMatrixNear(s.projectionMatrix, osg::Matrixd::ortho(-16, 16, -8, 8, 0.01, 10000));
    viewer->updateProjection(400, 800);
    expectMatrixNear(s.projectionMatrix, osg::Matrixd::ortho(-8, 8, -16, 16, 0.01, 10000));
    viewer->getView(iView::Perspective)->state = s;
    viewer->setViewLookup(iView::Perspective);
    viewer->updateProjection(10, 10);
    // The expected ratio is 1.5, that of the 600 x 400 viewer, and not the 1 that the arguments 10
    // x 10 would give.
    expectMatrixNear(viewer->getCurrentView()->state.projectionMatrix,
                     osg::Matrixd::perspective(30.0, 1.5, 1.0, 10000.0));
    viewer->setViewLookup(iView::Top);

    viewer->zoomFactor(0.1);
    // The sides move one after the other. Left goes first: -8 - 0.1 * 16 = -9.6. Right then uses
    // the width already grown to 17.6: 8 + 0.1 * 17.6 = 9.76. Top and bottom follow the same
    // pattern, which is why the result is not symmetric.
    EXPECT_NEAR(s.left, -9.6, 1e-12);
    EXPECT_NEAR(s.top, 9.6, 1e-12);
    EXPECT_NEAR(s.right, 9.76, 1e-12);
    EXPECT_NEAR(s.bottom, -9.76, 1e-12);
    const iView::iViewState before = s;
    viewer->zoomFactor(0.0);
    EXPECT_EQ(s.left, before.left);
    EXPECT_EQ(s.bottom, before.bottom);
    // Applied, this factor would close the view: left would move by the full width of 19.36, from
    // -9.6 to 9.76, onto the right side. An extent of zero gives no usable projection, so the old
    // values must stay.
    viewer->zoomFactor(-1.0);
    EXPECT_EQ(s.left, before.left);
    EXPECT_EQ(s.right, before.right);
    EXPECT_EQ(s.top, before.top);
    EXPECT_EQ(s.bottom, before.bottom);
    expectMatrixNear(viewer->getCamera()->getProjectionMatrix(), before.projectionMatrix);

    // resetToHome on a zoomed top view restores it.
    viewer->resetToHome();
    EXPECT_EQ(s.left, -8.0);
    EXPECT_EQ(s.top, 8.0);

    // zoomWindow: 4 pixels do nothing; 5 x 5 zooms and centres the rectangle.
    const osg::Matrixd view = viewer->getCamera()->getViewMatrix();
    // The rectangle is 4 pixels wide but 100 high: one side that is too short is enough for the
    // zoom to be refused.
    viewer->zoomWindow(100, 100, 104, 200);
    expectMatrixNear(viewer->getCamera()->getViewMatrix(), view);
    EXPECT_EQ(s.left, -8.0);
    const osg::Matrixd windowInverse = osg::Matrixd::inverse(
        viewer->getCamera()->getViewMatrix() * viewer->getCamera()->getProjectionMatrix() *
        viewer->getCamera()->getViewport()->computeWindowMatrix());
    // (452.5, 102.5) is the middle of the rectangle zoomed to below. It is turned into a world
    // point with the matrices from before the zoom, and afterwards that point must stand in the
    // middle of the window, at (300, 200).
    const osg::Vec3d target = osg::Vec3d(452.5, 102.5, 0) * windowInverse;
    viewer->zoomWindow(450, 100, 455, 105);
    EXPECT_LT(s.right, 1.0);
    const osg::Vec3d shown = project(*viewer, target);
    EXPECT_NEAR(shown.x(), 300.0, 1e-3);
    EXPECT_NEAR(shown.y(), 200.0, 1e-3);
    // The stored state has to move with the camera, or the next switch back to this lookup would
    // bring the old position.
    expectMatrixNear(s.viewMatrix, viewer->getCamera()->getViewMatrix());

    // pan keeps the world point under the cursor; a pan to the same point changes nothing.
    const osg::Vec3d grabbed =
        osg::Vec3d(100, 50, 0) *
        osg::Matrixd::inverse(viewer->getCamera()->getViewMatrix() *
                              viewer->getCamera()->getProjectionMatrix() *
                              viewer->getCamera()->getViewport()->computeWindowMatrix());
    viewer->pan(100, 50, 250, 120);
    const osg::Vec3d moved = project(*viewer, grabbed);
    EXPECT_NEAR(moved.x(), 250.0, 1e-3);
    EXPECT_NEAR(moved.y(), 120.0, 1e-3);
    const osg::Matrixd still = viewer->getCamera()->getViewMatrix();
    viewer->pan(30, 30, 30, 30);
    expectMatrixNear(viewer->getCamera()->getViewMatrix(), still, 1e-9);

    // resizeGL with no width does nothing.
    const osg::Matrixd projection = viewer->getCamera()->getProjectionMatrix();
    const osg::Matrixd ui = viewer->getUICamera()->getProjectionMatrix();
    // A width of 0 has no usable aspect ratio. The call must leave both the scene's projection and
    // the overlay's as they were.
    viewer->resizeGL(0, 300);
    expectMatrixNear(viewer->getCamera()->getProjectionMatrix(), projection);
    expectMatrixNear(viewer->getUICamera()->getProjectionMatrix(), ui);
}

TEST_F(ViewerTest, ZoomBoundsAndLookups) {
    viewer->setLookupSwitchAnimate(false);
    Counter changed;
    viewer->sigViewChanged.connect(&changed, &Counter::hit);
    for (int lookup = 0; lookup <= 6; ++lookup) {
        // Set back on each pass, so that each switch is checked for exactly one signal, and not
        // merely the total.
        changed.count = 0;
        viewer->setViewLookup(iView::iViewLookup(lookup));
        EXPECT_EQ(changed.count, 1) << lookup;
        EXPECT_EQ(viewer->getCameraManipulator(), nullptr);
        expectMatrixNear(viewer->getCamera()->getViewMatrix(), viewer->getView(lookup)->state.viewMatrix);
    }
    viewer->setViewLookup(iView::Top);

    // A known box: quads from (-5, -1) to (5, 3); the largest extent 10.
    std::vector<osg::ref_ptr<osg::Node>> nodes(quads, quads + 3);
    viewer->zoomBounds(nodes);
    iView::iViewState& s = viewer->getCurrentView()->state;
    // Distance is five times the largest extent: 5 * 10 = 50. The box's centre is (0, 1, 0), so
    // the eye ends at (0, 1, 50). The right extent is half the diagonal of the 10 x 4 box,
    // sqrt(116) / 2 = 5.39.
    EXPECT_NEAR(s.distance, 50.0, 1e-4);
    const osg::Vec3d eye = osg::Vec3d() * viewer->getCamera()->getInverseViewMatrix();
    EXPECT_NEAR(eye.x(), 0.0, 1e-4);
    EXPECT_NEAR(eye.y(), 1.0, 1e-4);
    EXPECT_NEAR(eye.z(), 50.0, 1e-4);
    EXPECT_NEAR(s.right, std::sqrt(10.0 * 10.0 + 4.0 * 4.0) / 2.0, 1e-4);

    // Geometry only under a disabled (here: absent) mask leaves the camera untouched.
    osg::ref_ptr<tHiddenQuad> hidden = new tHiddenQuad;
    hidden->setPosition(osg::Vec3f(50, 50, 0));
    layer->addObject(hidden.get(), false);
    // The geometry is really built, so the mask alone decides that it does not count. Were it
    // measured, the camera would leave for (50, 50).
    hidden->updateGeometry(true);
    const osg::Matrixd before = viewer->getCamera()->getViewMatrix();
    viewer->zoomBounds({hidden.get()});
    expectMatrixNear(viewer->getCamera()->getViewMatrix(), before);
    EXPECT_NEAR(s.distance, 50.0, 1e-4);

    // The free view: no animation, manipulator attached, resumes where it was.
    iCameraManipulator* manipulator = viewer->getManipulator();
    ASSERT_NE(manipulator, nullptr);
    manipulator->setDistance(33.0);
    manipulator->setCenter(osg::Vec3d(1, 2, 3));
    // Read while the manipulator is not yet attached. Entering the free view must take up this
    // position and not send the manipulator to a home position.
    const osg::Matrixd where = manipulator->getMatrix();
    viewer->setLookupSwitchAnimate(true);
    changed.count = 0;
    viewer->setViewLookup(iView::Perspective);
    EXPECT_EQ(changed.count, 1);
    EXPECT_FALSE(viewer->isLookupAnimationRunning());
    EXPECT_EQ(viewer->getCameraManipulator(), manipulator);
    expectMatrixNear(manipulator->getMatrix(), where, 1e-5);
}

TEST_F(ViewerTest, TrackballRefusalsByLookup) {
    using Event = osgGA::GUIEventAdapter;
    struct Case {
        int lookup;
        unsigned int button;
        unsigned int modifier;
        bool moves;
    };
    const unsigned int R = Event::RIGHT_MOUSE_BUTTON, M = Event::MIDDLE_MOUSE_BUTTON, C = Event::MODKEY_CTRL;
    // Lookup 6 lets plain right and middle drags through but refuses right with Ctrl; 7 accepts
    // all three. The loop below adds the same three drags for lookups 0 to 5, each refused: 6 + 6
    // * 3 = 24 cases.
    std::vector<Case> cases = {{6, R, 0, true}, {6, M, 0, true}, {6, R, C, false},
                               {7, R, 0, true}, {7, M, 0, true}, {7, R, C, true}};
    for (int lookup = 0; lookup <= 5; ++lookup)
        for (const auto& bm : {std::pair{R, 0u}, std::pair{M, 0u}, std::pair{R, C}})
            cases.push_back({lookup, bm.first, bm.second, false});
    viewer->setLookupSwitchAnimate(false);
    for (const Case& c : cases) {
        viewer->setViewLookup(iView::iViewLookup(c.lookup));
        // A new manipulator for each case, so that no drag or button state is carried over from
        // the one before.
        osg::ref_ptr<iCameraManipulator> manipulator = new iCameraManipulator;
        manipulator->setDistance(50.0);
        osg::ref_ptr<Event> init = new Event;
        // Through init the manipulator learns which viewer it belongs to, and so which lookup is
        // current. The ASSERT makes sure of it, because without a viewer the refusals could not be
        // tested.
        manipulator->init(*init, *viewer);
        ASSERT_EQ(manipulator->getViewer(), viewer.get());
        const osg::Matrixd before = manipulator->getMatrix();
        auto send = [&](Event::EventType type, float x, float y, double time) {
            osg::ref_ptr<Event> e = new Event;
            e->setEventType(type);
            e->setX(x);
            e->setY(y);
            // With an input range from -1 to 1 the event's x and y already are the normalised
            // coordinates the trackball works with.
            e->setInputRange(-1, -1, 1, 1);
            e->setButtonMask(c.button);
            e->setModKeyMask(c.modifier);
            e->setTime(time);
            manipulator->handle(*e, *viewer);
        };
        // A drag is measured between two events, so the push gives the starting point and the
        // later drag event, 0.1 across and 0.15 up, makes the movement.
        send(Event::PUSH, 0.1f, 0.1f, 0.0);
        send(Event::DRAG, 0.2f, 0.25f, 0.01);
        const osg::Matrixd after = manipulator->getMatrix();
        bool same = true;
        for (int i = 0; i < 16; ++i)
            same = same && std::fabs(after.ptr()[i] - before.ptr()[i]) < 1e-12;
        EXPECT_EQ(!same, c.moves) << "lookup " << c.lookup << " button " << c.button << " modifier "
                                  << c.modifier;
    }
}

TEST_F(ViewerTest, OnScreenButtons) {
    iViewerButtonsLayout* layout = viewer->getButtonsLayout();
    ASSERT_EQ(layout->getButtons(0).size(), 3u);
    ASSERT_EQ(layout->getButtons(1).size(), 3u);
    // The cast is unchecked and the index is not tested. It relies on the two assertions above,
    // which make sure that rows 0 and 1 hold three buttons each.
    auto button = [&](int position, int i) {
        return static_cast<iViewerBaseButton*>(layout->getButtons(position)[std::size_t(i)].get());
    };
    layout->relayout();
    // The row starts 8 pixels from the left edge and steps by 24 + 4 = 28: 8, 36, 64. The height
    // is 400 - 8 - 24 = 368, with y counted from the bottom.
    const int xs[3] = {8, 36, 64};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(button(0, i)->getX(), xs[i]);
        EXPECT_EQ(button(0, i)->getY(), 368);
        EXPECT_EQ(button(0, i)->getWidth(), 24);
    }
    // The right-hand row ends 8 pixels before the edge: 600 - 8 - 24 = 568 for its last button,
    // and two steps of 28 back, 512, for its first.
    EXPECT_EQ(button(1, 2)->getX(), 568);
    EXPECT_EQ(button(1, 2)->getY(), 368);
    EXPECT_EQ(button(1, 0)->getX(), 512);
    // The buttons hang under the screen-overlay camera.
    EXPECT_TRUE(viewer->getUICamera()->containsNode(button(0, 0)));

    // Hiding the middle button moves the third into its place; the hidden one keeps its own.
    button(0, 1)->setVisible(false);
    EXPECT_EQ(button(0, 2)->getX(), 36);
    EXPECT_EQ(button(0, 1)->getX(), 36);
    EXPECT_EQ(button(0, 1)->getNodeMask(), 0u);
    button(0, 1)->setVisible(true);
    EXPECT_EQ(button(0, 2)->getX(), 64);

    const std::size_t count = layout->getButtons(2).size();
    layout->addButton(nullptr, iViewerButtonsLayout::BottomLeft);
    EXPECT_EQ(layout->getButtons(2).size(), count);

    // Flags: 0 hides everything, and entering shows nothing; 4 enables only pan.
    viewer->setViewerButtonsFlags(0);
    viewer->mouseEnterEvent();
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(button(p, i)->getVisible());
    viewer->setViewerButtonsFlags(4);
    viewer->mouseEnterEvent();
    EXPECT_TRUE(button(1, 0)->getVisible()); // pan
    EXPECT_FALSE(button(1, 1)->getVisible());
    EXPECT_FALSE(button(0, 0)->getVisible());
    EXPECT_EQ(button(1, 0)->getX(), 568); // the only button of its row ends at the margin
    // All bits set allows every button, but they appear on entering the view, so the leave and
    // enter that follow show both halves.
    viewer->setViewerButtonsFlags(0xFFFFFFFFu);
    viewer->mouseLeaveEvent();
    EXPECT_FALSE(button(0, 0)->getVisible());
    viewer->mouseEnterEvent();
    EXPECT_TRUE(button(0, 0)->getVisible());
    // The free view offers no buttons.
    viewer->setViewLookup(iView::Perspective);
    viewer->mouseEnterEvent();
    for (int p = 0; p < 2; ++p)
        for (int i = 0; i < 3; ++i)
            EXPECT_FALSE(button(p, i)->getVisible());

    // Scales: 1.2 on enter, 1.13 on press, 1 on leave.
    iViewerBaseButton* push = button(0, 0);
    push->mouseEnterEvent(osg::Vec2i(10, 370));
    // The factors are floats widened to double. 1.2f is not exactly 1.2, so the expected value has
    // to be widened in the same way for == to hold.
    EXPECT_EQ(push->getScale(), osg::Vec3d(double(1.2f), double(1.2f), 1.0));
    Counter released;
    push->sigReleased.connect(&released, &Counter::hit);
    push->mousePressEvent(0, osg::Vec2i(10, 370));
    EXPECT_EQ(push->getScale(), osg::Vec3d(double(1.13f), double(1.13f), 1.0));
    push->mouseReleaseEvent(0, osg::Vec2i(300, 10)); // off the button
    // The release is reported although the pointer has left the button; the press decides who gets
    // it.
    EXPECT_EQ(released.count, 1);
    push->mouseLeaveEvent(osg::Vec2i(300, 10));
    EXPECT_EQ(push->getScale(), osg::Vec3d(1, 1, 1));

    // A slider reports its drag until it is released; other buttons are ignored.
    auto* slider = dynamic_cast<iViewerSliderButton*>(button(1, 0));
    ASSERT_NE(slider, nullptr);
    struct Recorder : sigslot::has_slots<> {
        std::vector<std::array<int, 4>> moves;
        std::vector<std::pair<int, int>> presses;
        void moved(int a, int b, int c, int d) { moves.push_back({a, b, c, d}); }
        void pressed(int x, int y) { presses.push_back({x, y}); }
    } recorder;
    slider->sigSliderMoved.connect(&recorder, &Recorder::moved);
    slider->sigSliderPressed.connect(&recorder, &Recorder::pressed);
    slider->mousePressEvent(1, osg::Vec2i(5, 5));
    EXPECT_TRUE(recorder.presses.empty());
    slider->mousePressEvent(0, osg::Vec2i(570, 370));
    ASSERT_EQ(recorder.presses.size(), 1u);
    EXPECT_EQ(recorder.presses[0], std::make_pair(570, 370));
    slider->mouseMoveEvent(osg::Vec2i(575, 360));
    slider->mouseMoveEvent(osg::Vec2i(580, 362));
    ASSERT_EQ(recorder.moves.size(), 2u);
    // Each report holds the previous position and the step from it: from the press at (570, 370)
    // to (575, 360) is (5, -10). The second starts at (575, 360), not at the press, and gives (5,
    // 2).
    EXPECT_EQ(recorder.moves[0], (std::array<int, 4>{570, 370, 5, -10}));
    EXPECT_EQ(recorder.moves[1], (std::array<int, 4>{575, 360, 5, 2}));
    slider->mouseReleaseEvent(0, osg::Vec2i(0, 0));
    slider->mouseMoveEvent(osg::Vec2i(590, 390));
    EXPECT_EQ(recorder.moves.size(), 2u);

    // A null image: an untextured 24 x 24 quad.
    osg::ref_ptr<iViewerButton> plain = new iViewerButton(viewer.get(), QImage());
    EXPECT_EQ(plain->getImage(), nullptr);
    EXPECT_TRUE(plain->getStateSet() == nullptr ||
                plain->getStateSet()->getTextureAttribute(0, osg::StateAttribute::TEXTURE) == nullptr);
    auto* geode = dynamic_cast<osg::Geode*>(plain->getChild(0));
    ASSERT_NE(geode, nullptr);
    const osg::BoundingBox quad = geode->getDrawable(0)->getBoundingBox();
    EXPECT_EQ(quad._max - quad._min, osg::Vec3(24, 24, 0));
    EXPECT_NE(button(0, 0)->getImage(), nullptr); // the resource images exist
    EXPECT_EQ(button(0, 0)->getImage()->s(), 24);

    // setButtonsVisible restores each signal's blocking state.
    button(0, 0)->sigVisibilityChanged.block(true);
    layout->setButtonsVisible(0, false);
    EXPECT_TRUE(button(0, 0)->sigVisibilityChanged.blocked());
    EXPECT_FALSE(button(0, 1)->sigVisibilityChanged.blocked());
    button(0, 0)->sigVisibilityChanged.block(false);
}

TEST_F(ViewerTest, DragPayloads) {
    // Writes the drag format by hand: the source layer's name, then the entries as QStrings, with
    // no count in front. A reader has to go on until the stream ends.
    auto payload = [](const QString& source, const QStringList& entries) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << source;
        for (const QString& e : entries)
            out << e;
        auto* mime = new QMimeData;
        mime->setData("iapplication/dragdrop.data", bytes);
        return std::unique_ptr<QMimeData>(mime);
    };
    // An object travels as its address written as a decimal number, so a payload can name
    // anything; decodeData has to compare the number with objects it knows before using it as a
    // pointer.
    auto address = [](const void* p) { return QString("%1").arg(qulonglong(reinterpret_cast<quintptr>(p))); };
    QString source;
    std::vector<osg::ref_ptr<osg::Node>> nodes;
    // Live addresses decode to their objects; any other number is skipped untouched.
    osg::ref_ptr<tQuad> stray = new tQuad;
    // The object dies when the lambda returns, so the text holds the address of something that no
    // longer exists. The other stranger, stray, is alive but was not added to a layer; both must
    // be left out.
    const QString freed = [&] {
        osg::ref_ptr<tQuad> gone = new tQuad;
        return address(gone.get());
    }();
    auto mime = payload("iGeometricsLayer", {address(quads[2].get()), freed, address(stray.get()), "12", "x",
                                             address(quads[0].get())});
    EXPECT_TRUE(viewer->decodeData(mime.get(), source, nodes));
    EXPECT_EQ(source, QString("iGeometricsLayer"));
    ASSERT_EQ(nodes.size(), 2u);
    // The order is that of the payload, quads[2] before quads[0], and not that of the layer.
    EXPECT_EQ(nodes[0].get(), quads[2].get());
    EXPECT_EQ(nodes[1].get(), quads[0].get());
    // Without entries, without the format: nothing.
    nodes.clear();
    EXPECT_FALSE(viewer->decodeData(payload("iGeometricsLayer", {}).get(), source, nodes));
    QMimeData other;
    other.setText("hello");
    EXPECT_FALSE(viewer->decodeData(&other, source, nodes));
    EXPECT_TRUE(nodes.empty());

    // Drag events without a source object (another application) are not accepted.
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer.get(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer.get(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_TRUE(viewer->acceptDrops()); // set when shown

    // A drop callback registered for the pair is asked, and performs the drop.
    auto one = payload("iGeometricsLayer", {address(quads[1].get())});
    // The second argument says whether the drag comes from this application, the third whether to
    // perform the drop or just ask. The result is 0 when no callback is registered for the pair,
    // -1 when the payload is refused, and 1 when the callback agrees. This check has to stay ahead
    // of the registration below.
    EXPECT_EQ(viewer->processDrag(one.get(), true, false), 0); // no callback yet
    ASSERT_TRUE(iDragDropInterface::registerCallback("iGeometricsLayer", "iViewer", "tViewerDropCb"));
    EXPECT_EQ(viewer->processDrag(one.get(), false, false), -1); // from another application
    EXPECT_TRUE(dropLog().calls.empty());
    EXPECT_EQ(viewer->processDrag(one.get(), true, false), 1);
    EXPECT_EQ(viewer->processDrag(one.get(), true, true), 1);
    // Asking calls canDrop and performing calls drop alone: two calls to processDrag, two entries.
    // The foreign drag before them left no trace.
    EXPECT_EQ(dropLog().calls, (std::vector<std::string>{"canDrop", "drop"}));
    EXPECT_EQ(dropLog().nodes, 1u);
    EXPECT_EQ(dropLog().target, static_cast<Kestrum*>(static_cast<iBaseView*>(viewer.get())));
    EXPECT_EQ(quads[1]->getColor(), osg::Vec4f(0, 0, 1, 1));
    // The callback is registered by now, so -1 comes from the payload: "1" names no known object,
    // and nothing is left to drop.
    EXPECT_EQ(viewer->processDrag(payload("iGeometricsLayer", {"1"}).get(), true, true), -1);
}

TEST_F(ViewerTest, DrawnFrameShowsBackgroundAndQuads) {
    viewer->setLookupSwitchAnimate(false);
    viewer->setViewLookup(iView::Top);
    for (int i = 0; i < 2; ++i)
        iViewerManager::getInstance()->paintViewers();
    QImage shown = drawnFrame(*viewer);
    ASSERT_EQ(shown.size(), QSize(600, 400));
    EXPECT_TRUE(shown.save(screenshotPath("viewer-top.png")));
    // Row 395 counts from the top, so this point is near the lower edge, clear of the quads. The
    // expected values are the default background times 255: 0.2431 gives 62, 0.2902 gives 74 and
    // 0.3843 gives 98.
    const QColor corner(shown.pixel(300, 395));
    EXPECT_NEAR(corner.red(), 62, 2);
    EXPECT_NEAR(corner.green(), 74, 2);
    EXPECT_NEAR(corner.blue(), 98, 2);
    // The green quad about the origin at the centre; the red one 4 units to the left.
    const osg::Vec3d red = project(*viewer, osg::Vec3d(-4, 0, 0));
    const QColor centre(shown.pixel(300, 200));
    EXPECT_GT(centre.green(), 200);
    EXPECT_LT(centre.red(), 40);
    // project counts y from the bottom and the picture from the top, hence 400 - y.
    const QColor left(shown.pixel(int(red.x()), 400 - int(red.y())));
    EXPECT_GT(left.red(), 200);
    EXPECT_LT(left.green(), 40);

    // Masks off: nothing but the background at the centre.
    viewer->setRendererMaskEnabled(1, false);
    shown = drawnFrame(*viewer);
    // Blue alone tells the cases apart: the green quad has 0 there, the background 98.
    EXPECT_NEAR(QColor(shown.pixel(300, 200)).blue(), 98, 2);
    viewer->setRendererMaskEnabled(1, true);

    // More lookups, for a look.
    for (const auto& [lookup, name] :
         {std::pair{iView::Parallel, "viewer-parallel.png"}, std::pair{iView::Front, "viewer-front.png"}}) {
        viewer->setViewLookup(lookup);
        // Entering the view makes the buttons appear, so that they are in the saved pictures.
        // These pictures are saved without being checked.
        viewer->mouseEnterEvent();
        drawnFrame(*viewer).save(screenshotPath(name));
    }
    viewer->setViewLookup(iView::Perspective);
    drawnFrame(*viewer).save(screenshotPath("viewer-perspective.png"));
}

} // namespace
