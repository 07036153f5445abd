// Snaps and the working grid on a real viewer (Xvfb, Mesa's software renderer): the precedence
// of the five registered snaps through snapMulti, the viewer's grid operations, and a grid drawn
// in a top view. One fixture: a 400 x 300 top view over a geometrics layer with one cross of two
// lines, scaled so that each arm is 10 pixels long on the screen.
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iGridGroup.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/iViewerManager.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osg/Viewport>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

// Two lines crossing at the origin at 0.5 of each, one unit from the centre to each end.
class tCrossRenderer : public iGeometryRenderer {
    // Drawn by hand rather than loaded, so the snap test knows where the ends, the lines and the
    // crossing are.
    KORRIN_CLASS(tCrossRenderer, iGeometryRenderer, 1)

public:
    tCrossRenderer() = default;
    tCrossRenderer(const tCrossRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(s, c) {}

protected:
    // OSG objects are reference counted, so the destructor is protected: instances live on the
    // heap and go away through ref_ptr, not through delete or scope.
    ~tCrossRenderer() override = default;
    // GL_LINES takes the vertices in pairs, 0-1 for the horizontal line and 2-3 for the vertical
    // one. No vertex sits at the origin, so a snap to an end and a snap to the crossing give
    // different points.
    void rebuildGeometry(iGeometricGroup*) override {
        osg::ref_ptr<osg::Geometry> lines = new osg::Geometry;
        osg::ref_ptr<osg::Vec3Array> v = new osg::Vec3Array;
        v->push_back(osg::Vec3f(-1, 0, 0));
        v->push_back(osg::Vec3f(1, 0, 0));
        v->push_back(osg::Vec3f(0, -1, 0));
        v->push_back(osg::Vec3f(0, 1, 0));
        lines->setVertexArray(v.get());
        lines->addPrimitiveSet(new osg::DrawArrays(GL_LINES, 0, 4));
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(lines.get());
        addChild(geode.get());
    }
};

// Adds no geometry of its own; the shape comes from the renderer that is tied to this class name
// by the registration below.
class tCross : public iGeometricGroup {
    KORRIN_CLASS(tCross, iGeometricGroup, 1)

public:
    tCross() = default;
    tCross(const tCross& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}

protected:
    ~tCross() override = default;
};

KORRIN_REGISTER(tCrossRenderer)
KORRIN_REGISTER(tCross)

const bool rendererRegistered = iGeometryRendererManager::registerGeometricRenderer("tCross", "tCrossRenderer", 1);

// Deliberately not in alphabetical order: the test registers in this order and expects a sorted
// list back, so the result can't merely echo the order of registration.
const char* const SnapNames[] = {"iPointSnap", "iCentroidSnap", "iIntersectionSnap", "iNearestSnap", "iGridSnap"};

// Builds the path under VESK_BINARY_DIR, or under the current directory when the variable is
// unset, as in "./screenshots/working-grid-top.png". mkpath creates missing parents and accepts a
// directory that already exists, so repeated runs work.
QString screenshotPath(const QString& name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

// Compares element by element with a tolerance of 1e-5, because matrices that went through
// rotations and products rarely match bit for bit. The label tells which viewer operation failed,
// followed by the row and column.
void expectMatrixNear(const osg::Matrixd& a, const osg::Matrixd& b, const char* what) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(a(r, c), b(r, c), 1e-5) << what << " (" << r << ", " << c << ")";
}

class SnapGridViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rendererRegistered);
        // The snap settings are static and outlive a fixture, so each test starts by putting them
        // into a known state.
        iBaseSnap::setOrthoSnapBevahior(iBaseSnap::OrthoSnapDepth);
        iBaseSnap::clearExclusionList();
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        viewer = std::make_unique<iViewer>();
        viewer->resize(400, 300);
        viewer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        viewer->init();
        viewer->setViewModel(layer);
        // The GL window is a separate native window from the viewer widget, so its exposure is
        // awaited on its own; drawing and grabbing need it on the screen.
        if (viewer->getGLWindow()) {
            ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer->getGLWindow()));
        }
        QTest::qWait(20);
        // Sets the GL size explicitly, since project() reads the camera's viewport and the pixel
        // distances of the tests depend on it.
        viewer->resizeGL(400, 300);
        // With the animation off the camera should reach the top view at once; the loop below
        // steps through whatever animation is still running, so no test measures a camera in
        // motion.
        viewer->setLookupSwitchAnimate(false);
        viewer->setViewLookup(iView::Top);
        while (viewer->isLookupAnimationRunning())
            viewer->lookupAnimation();
    }
    // Takes grid and cross out while viewer and layer still exist, then destroys the viewer ahead
    // of the layers manager, which lives until the fixture itself is destroyed.
    void TearDown() override {
        viewer->setGrid(nullptr);
        if (cross)
            layer->removeObject(cross.get(), true);
        viewer.reset();
    }
    // World to window pixels. OSG multiplies row vectors from the left, so the matrices read in
    // the order they apply: view, projection, window. The y of the result grows upwards from the
    // bottom edge, unlike the rows of a QImage.
    osg::Vec3d project(const osg::Vec3d& world) {
        osg::Camera* camera = viewer->getCamera();
        return world * camera->getViewMatrix() * camera->getProjectionMatrix() *
               camera->getViewport()->computeWindowMatrix();
    }
    // World units per pixel in the top view.
    double unitsPerPixel() { return 1.0 / (project(osg::Vec3d(1, 0, 0)) - project(osg::Vec3d(0, 0, 0))).length(); }

    // Declared first, so it exists before SetUp registers the layer and is destroyed after the
    // other members.
    std::unique_ptr<iLayersManager> layersManager{new iLayersManager};
    // A plain pointer to the registered layer; the fixture doesn't delete it.
    iGeometricsLayer* layer = nullptr;
    osg::ref_ptr<tCross> cross;
    std::unique_ptr<iViewer> viewer;
};

TEST_F(SnapGridViewerTest, RegisteredSnapsAndTheirPrecedence) {
    for (const char* name : SnapNames)
        iGeometricsLayer::registerSnapClass(name);
    const std::vector<iBaseSnap*> snaps = iGeometricsLayer::getSnapObjectsList();
    ASSERT_EQ(snaps.size(), 5u);
    // Alphabetical; the last one that applies wins.
    const char* order[] = {"iCentroidSnap", "iGridSnap", "iIntersectionSnap", "iNearestSnap", "iPointSnap"};
    const char* aliases[] = {"Snap centroide", "Snap griglia", "Snap intersezione", "Snap vicino", "Snap punto"};
    // The expected state straight after registration: only the grid and point snaps are on. The
    // array is used again at the end to restore the shared snap objects.
    const bool active[] = {false, true, false, false, true};
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(snaps[i]->getClassName(), order[i]);
        EXPECT_EQ(Kestrum::getClassAlias(std::string(order[i])), aliases[i]);
        EXPECT_EQ(snaps[i]->getActive(), active[i]) << order[i];
    }

    // The cross: arms of 10 px; the cursor at (2 px, 3 px) from its centre.
    const double L = 10.0 * unitsPerPixel();
    cross = new tCross;
    // The renderer's arms are one unit long, so a scale of L makes them 10 pixels. If a unit
    // covered 25 pixels, unitsPerPixel() would be 0.04, L 0.4, and the arm 0.4 * 25 = 10 pixels.
    cross->set_scale(osg::Vec3f(float(L), float(L), float(L)));
    layer->addObject(cross.get(), false);
    cross->updateGeometry(true);
    osg::ref_ptr<iGridGroup> grid = new iGridGroup;
    // Steps of 100 pixels leave the origin as the closest grid node to a cursor 2 and 3 pixels
    // away from it.
    grid->set_hstep(10 * L);
    grid->set_vstep(10 * L);
    viewer->setGrid(grid.get());
    viewer->updateGL();

    const osg::Vec3d at(0.2 * L, 0.3 * L, 0);
    const osg::Vec3d w = project(at);
    const osg::Vec2f cursor(float(w.x()), float(w.y()));
    struct Step {
        const char* winner;
        osg::Vec3d point;
    };
    // The expected winners, in reverse of the list order. All five snaps start active and each
    // round switches off its winner, which uncovers the next one down. The last three share the
    // origin, so there only the class name tells them apart.
    const Step steps[] = {
        {"iPointSnap", {0, L, 0}},       // the nearest end: 7.3 px
        {"iNearestSnap", {0, 0.3 * L, 0}}, // the foot on the vertical line: 2 px
        {"iIntersectionSnap", {0, 0, 0}},
        {"iGridSnap", {0, 0, 0}},
        {"iCentroidSnap", {0, 0, 0}},
    };
    for (iBaseSnap* s : snaps)
        s->setActive(true);
    for (const Step& step : steps) {
        // Starts afresh from the cursor's position in each round, since snapMulti writes the
        // snapped position into it.
        osg::Vec3f point(at);
        iBaseSnap* winner = iBaseSnap::snapMulti(snaps, layer, viewer.get(), point, cursor);
        ASSERT_NE(winner, nullptr) << step.winner;
        EXPECT_STREQ(winner->getClassName(), step.winner);
        // A thousandth of L is a hundredth of a pixel, wide enough for float rounding and far too
        // tight to confuse two different targets.
        EXPECT_NEAR((osg::Vec3d(point) - step.point).length(), 0.0, L * 1e-3) << step.winner;
        winner->setActive(false);
    }
    // All five are inactive by now: no winner may be reported and the point must come back
    // untouched.
    osg::Vec3f point(at);
    EXPECT_EQ(iBaseSnap::snapMulti(snaps, layer, viewer.get(), point, cursor), nullptr);
    EXPECT_EQ(point, osg::Vec3f(at));

    // Back to the defaults of the registry.
    for (int i = 0; i < 5; ++i)
        snaps[i]->setActive(active[i]);
}

TEST_F(SnapGridViewerTest, TheViewersGrid) {
    // The ref_ptrs keep both grids alive after the viewer lets go of them, so the containsNode
    // checks below still get valid pointers.
    osg::ref_ptr<iGridGroup> first = new iGridGroup;
    osg::ref_ptr<iGridGroup> second = new iGridGroup;
    EXPECT_EQ(viewer->getGridBevahior(), iViewer::GridFollowsPlane);
    viewer->setGrid(first.get());
    EXPECT_TRUE(viewer->getViewLayer()->containsNode(first.get()));
    EXPECT_EQ(viewer->getGrid(), first.get());
    viewer->setGrid(second.get());
    EXPECT_FALSE(viewer->getViewLayer()->containsNode(first.get()));
    EXPECT_TRUE(viewer->getViewLayer()->containsNode(second.get()));

    // Behaviour 1: the grid lies on the current input plane after every change.
    iGridGroup* grid = second.get();
    viewer->setViewLookup(iView::Front);
    expectMatrixNear(grid->getMatrix(), viewer->getIPlane()->getMatrix(), "lookup switch");
    // Guards the comparison above: had both matrices stayed at identity, they would match without
    // the grid having followed anything.
    EXPECT_FALSE(grid->getMatrix().isIdentity());
    osg::ref_ptr<iInputPlane> plane = new iInputPlane;
    // Both rotated and moved, so a grid that took over only one of the two parts would fail.
    plane->setMatrix(osg::Matrixd::rotate(0.3, osg::Y_AXIS) * osg::Matrixd::translate(1, 2, 3));
    viewer->setIPlane(plane.get());
    expectMatrixNear(grid->getMatrix(), plane->getMatrix(), "setIPlane");
    viewer->resetIPlane();
    expectMatrixNear(grid->getMatrix(), viewer->getView(iView::Front)->getInputPlane()->getMatrix(), "resetIPlane");
    // Pushes the grid off the plane first; otherwise the check after resetAll would pass even if
    // resetAll did nothing to it.
    grid->setMatrix(osg::Matrixd::translate(9, 9, 9));
    ASSERT_NE(iViewerManager::getInstance(), nullptr);
    iViewerManager::getInstance()->resetAll();
    expectMatrixNear(grid->getMatrix(), viewer->getIPlane()->getMatrix(), "resetAll");

    // Behaviour 0: the grid stays where it is.
    viewer->setGridBevahior(iViewer::GridFixed);
    // The same operations as above run in a row with a single check at the end, so a change by any
    // of them that a later one doesn't undo shows up here.
    const osg::Matrixd fixed = osg::Matrixd::translate(4, 5, 6);
    grid->setMatrix(fixed);
    viewer->setViewLookup(iView::Top);
    viewer->setIPlane(plane.get());
    viewer->resetIPlane();
    iViewerManager::getInstance()->resetAll();
    expectMatrixNear(grid->getMatrix(), fixed, "behaviour 0");
    viewer->setGridBevahior(iViewer::GridFollowsPlane);

    viewer->setGrid(nullptr);
    EXPECT_EQ(viewer->getGrid(), nullptr);
    EXPECT_FALSE(viewer->getViewLayer()->containsNode(second.get()));
}

TEST_F(SnapGridViewerTest, AGridInTheTopView) {
    osg::ref_ptr<iGridGroup> grid = new iGridGroup;
    grid->set_hstep(2.0);
    grid->set_vstep(2.0);
    grid->set_nhs(20);
    grid->set_nvs(15);
    grid->set_nhq(5);
    grid->set_vvq(5);
    viewer->setGrid(grid.get());
    viewer->updateGL();
    viewer->updateGL();
    QWindow* window = viewer->getGLWindow();
    ASSERT_NE(window, nullptr);
    // Grabs from the screen, so the test judges the pixels that were really shown.
    const QImage shown =
        window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shown.isNull());
    EXPECT_TRUE(shown.save(screenshotPath("working-grid-top.png")));

    // The x axis runs red through the grid's centre row, the y axis green through its column.
    const osg::Vec3d centre = project(osg::Vec3d(0, 0, 0));
    // Window y counts from the bottom and image rows from the top, hence the flip: in an image 300
    // high, y = 150 becomes row 149.
    const int cx = int(std::lround(centre.x())), cy = shown.height() - 1 - int(std::lround(centre.y()));
    // Looks one pixel to either side across the line, as rounding may put the axis on a
    // neighbouring row. Red must lead both other channels by more than 40, so (200, 150, 150)
    // counts and a grey grid line doesn't.
    auto reddish = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy) {
            const QColor c = shown.pixelColor(x, y + dy);
            if (c.red() > c.green() + 40 && c.red() > c.blue() + 40)
                return true;
        }
        return false;
    };
    // The same test turned by 90 degrees: the y axis is vertical, so the search runs over
    // neighbouring columns.
    auto greenish = [&](int x, int y) {
        for (int dx = -1; dx <= 1; ++dx) {
            const QColor c = shown.pixelColor(x + dx, y);
            if (c.green() > c.red() + 40 && c.green() > c.blue() + 40)
                return true;
        }
        return false;
    };
    // Seven units lie midway between 6 and 8, multiples of the step of 2, which keeps the samples
    // away from the centre where the two axes cross. The pixel distance serves for both
    // directions.
    const int off = int(std::lround((project(osg::Vec3d(7, 0, 0)) - centre).length()));
    EXPECT_TRUE(reddish(cx + off, cy)) << cx << "," << cy;
    EXPECT_TRUE(reddish(cx - off, cy));
    EXPECT_TRUE(greenish(cx, cy + off));
    EXPECT_TRUE(greenish(cx, cy - off));
    // Hidden axes leave no red there.
    grid->set_axisvisible(false);
    // The hidden axis only disappears from the window after a redraw, so the second grab has to
    // come after this call.
    viewer->updateGL();
    const QImage hidden =
        window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QColor c = hidden.pixelColor(cx + off, cy);
    EXPECT_FALSE(c.red() > c.green() + 40 && c.red() > c.blue() + 40);
}

} // namespace

// Qt needs the application object before any widget is made, and it has to outlive the tests,
// which create and destroy a viewer each. The return value carries the test result to the caller.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
