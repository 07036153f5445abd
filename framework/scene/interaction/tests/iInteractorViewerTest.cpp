// Interactors and snaps on a real viewer (Xvfb, Mesa's software renderer): the viewer binding of
// a tool, the working-plane matrices, typed points on the working plane, the manager with a
// viewer, and the gathering of snap candidates. One fixture: a 400 x 300 top view over a
// geometrics layer with three quads drawn by a test renderer.
#include "framework/scene/viewer/tests/ViewerTestSupport.h"
#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/entities/iGeometryRenderer.h"
#include "framework/scene/entities/iGeometryRendererManager.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/tests/InteractorTestTools.h"
#include "framework/scene/viewer/iViewer.h"

#include <osg/Geode>
#include <osg/Geometry>
#include <osgUtil/IntersectionVisitor>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace ia_test {

KESTRUM_REGISTER(tTool)
KESTRUM_REGISTER(tImmediateTool)

std::vector<std::string>& events() {
    static std::vector<std::string> log;
    return log;
}

int& liveTools() {
    static int count = 0;
    return count;
}

void resetStatics() {
    events().clear();
    iInteractor::resetLastInputPos();
    iBaseSnap::setOrthoSnapBevahior(iBaseSnap::OrthoSnapDepth);
    iBaseSnap::setPrecision(1.0e8f);
    iBaseSnap::clearExclusionList();
    iGeometricsLayer::setSnapFilter({});
    iGeometricsLayer::setSnapFilterActive(false);
}

} // namespace ia_test

using namespace ia_test;

namespace {

osg::Geometry* quadGeometry(const osg::Vec3& corner, float size) {
    osg::Geometry* quad = osg::createTexturedQuadGeometry(corner, osg::Vec3(size, 0, 0), osg::Vec3(0, size, 0));
    return quad;
}

// A flat quad 2 x 2 about the object's origin in its XY plane.
class tSnapQuadRenderer : public iGeometryRenderer {
    KORRIN_CLASS(tSnapQuadRenderer, iGeometryRenderer, 1)

public:
    tSnapQuadRenderer() = default;
    tSnapQuadRenderer(const tSnapQuadRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(s, c) {}

protected:
    ~tSnapQuadRenderer() override = default;
    void rebuildGeometry(iGeometricGroup*) override {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(quadGeometry(osg::Vec3(-1, -1, 0), 2));
        addChild(geode.get());
    }
};

// Three geometries in one Geode: the quad and two small squares beside it.
class tTripleRenderer : public tSnapQuadRenderer {
    KORRIN_CLASS(tTripleRenderer, tSnapQuadRenderer, 1)

public:
    tTripleRenderer() = default;
    tTripleRenderer(const tTripleRenderer& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : tSnapQuadRenderer(s, c) {}

protected:
    ~tTripleRenderer() override = default;
    void rebuildGeometry(iGeometricGroup*) override {
        osg::ref_ptr<osg::Geode> geode = new osg::Geode;
        geode->addDrawable(quadGeometry(osg::Vec3(-1, -1, 0), 2));
        geode->addDrawable(quadGeometry(osg::Vec3(1.5f, 0, 0), 0.2f));
        geode->addDrawable(quadGeometry(osg::Vec3(1.5f, -1, 0), 0.2f));
        addChild(geode.get());
    }
};

class tSnapQuad : public iGeometricGroup {
    KORRIN_CLASS(tSnapQuad, iGeometricGroup, 1)

public:
    tSnapQuad() = default;
    tSnapQuad(const tSnapQuad& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}

protected:
    ~tSnapQuad() override = default;
};

class tTripleQuad : public iGeometricGroup {
    KORRIN_CLASS(tTripleQuad, iGeometricGroup, 1)

public:
    tTripleQuad() = default;
    tTripleQuad(const tTripleQuad& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}

protected:
    ~tTripleQuad() override = default;
};

KORRIN_REGISTER(tSnapQuadRenderer)
KORRIN_REGISTER(tTripleRenderer)
KORRIN_REGISTER(tSnapQuad)
KORRIN_REGISTER(tTripleQuad)

const bool renderersRegistered =
    iGeometryRendererManager::registerGeometricRenderer("tSnapQuad", "tSnapQuadRenderer", 1) &&
    iGeometryRendererManager::registerGeometricRenderer("tTripleQuad", "tTripleRenderer", 1);

// Counts the intersection traversals that reach it.
class tCountingGroup : public osg::Group {
public:
    void traverse(osg::NodeVisitor& nv) override {
        if (dynamic_cast<osgUtil::IntersectionVisitor*>(&nv))
            ++visits;
        osg::Group::traverse(nv);
    }
    int visits = 0;
};

// A snap that applies where it finds candidates, moving the point to the first record's origin.
class tCandidateSnap : public iBaseSnap {
public:
    explicit tCandidateSnap(bool needGeometry) { setNeedGeometry(needGeometry); }
    bool collectGeometry(const std::list<iSnapGeometry>& geometries) override {
        records = geometries.size();
        return !getNeedGeometry() || !geometries.empty();
    }
    bool snap(iViewer*, osg::Vec3f& point, const osg::Vec2f&) override {
        seen = point;
        point = osg::Vec3f(42, 0, 0);
        return true;
    }
    std::size_t records = 0;
    osg::Vec3f seen;
};

QString screenshotPath(const QString& name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

class InteractorViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(renderersRegistered);
        resetStatics();
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        const osg::Vec3f places[3] = {{-4, 0, 0}, {0, 0, 0}, {4, 2, 0}};
        for (int i = 0; i < 3; ++i) {
            quads[i] = i == 2 ? static_cast<iGeometricGroup*>(new tTripleQuad) : new tSnapQuad;
            quads[i]->setPosition(places[i]);
            layer->addObject(quads[i].get(), false);
            quads[i]->updateGeometry(true);
        }
        viewer = makeViewer(layer);
        manager = std::make_unique<iInteractorManager>();
        manager->setCurrentViewer(viewer.get());
    }
    void TearDown() override {
        while (manager->getCount() > 0) {
            manager->getCurrentInteractor()->setPersistent(false);
            manager->popInteractor();
        }
        manager.reset();
        viewer.reset();
        for (auto& q : quads) {
            layer->removeObject(q.get(), true);
            q = nullptr;
        }
        resetStatics();
    }
    std::unique_ptr<iViewer> makeViewer(iBaseModel* model) {
        return viewer_test::makeSettledViewer(model);
    }
    // The window position of a world point.
    osg::Vec3d project(const osg::Vec3d& world) {
        return viewer_test::windowPosition(*viewer, world);
    }
    std::list<iSnapGeometry> gather(const osg::Vec3d& world) {
        const osg::Vec3d w = project(world);
        std::list<iSnapGeometry> out;
        iBaseSnap::hitGeometries(layer, viewer.get(), float(w.x()), float(w.y()), 15, out);
        return out;
    }
    osg::Geode* geodeOf(iGeometricGroup* object) {
        osg::Group* container = object->getChild(0)->asGroup();
        return container->getChild(0)->asGroup()->getChild(0)->asGeode();
    }

    std::unique_ptr<iLayersManager> layersManager{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    osg::ref_ptr<iGeometricGroup> quads[3];
    std::unique_ptr<iViewer> viewer;
    std::unique_ptr<iInteractorManager> manager;
};

TEST_F(InteractorViewerTest, ViewerBindingAndPlaneMatrices) {
    tTool tool;
    struct ViewerSpy : sigslot::has_slots<> {
        int count = 0;
        void hit(iViewer*, iViewer*) { ++count; }
    } spy;
    tool.sigViewerChanged.connect(&spy, &ViewerSpy::hit);
    tool.setViewer(viewer.get());
    EXPECT_EQ(spy.count, 1);
    tool.setViewer(viewer.get());
    EXPECT_EQ(spy.count, 1);
    EXPECT_EQ(tool.getViewer(), viewer.get());
    // The viewer's model is the layer when none is stored.
    EXPECT_EQ(tool.getGeometricsLayer(), layer);

    // The preview follows the working plane, or stays at the identity when told not to.
    osg::ref_ptr<iInputPlane> plane = new iInputPlane;
    plane->setMatrix(osg::Matrixd::rotate(osg::PI_2, osg::X_AXIS) * osg::Matrixd::translate(1, 2, 3));
    viewer->setIPlane(plane.get());
    auto* preview = dynamic_cast<iTransformGroup*>(tool.getILayer());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->getMatrix().compare(plane->getMatrix()) == 0 ||
                (preview->getMatrix().getTrans() - osg::Vec3d(1, 2, 3)).length() < 1e-6);
    EXPECT_NEAR((tool.getLocalToWorldMatrix().getTrans() - osg::Vec3d(1, 2, 3)).length(), 0.0, 1e-6);
    const osg::Vec3d back = osg::Vec3d(1, 2, 3) * tool.getWorldToLocalMatrix();
    EXPECT_NEAR(back.length(), 0.0, 1e-6);
    tool.setILayerFollowIPlane(false);
    EXPECT_TRUE(preview->getMatrix().isIdentity());
    tool.setILayerFollowIPlane(true);

    // On that plane (normal (0, -1, 0)... rotated: the plane's z axis), a direction along x.
    const osg::Matrixd frame = tool.computeIPlaneMatrix(osg::Vec3f(0, 0, 0), osg::Vec3f(1, 0, 0));
    const osg::Vec3f n = plane->getNormal();
    EXPECT_NEAR((osg::Vec3f(frame(2, 0), frame(2, 1), frame(2, 2)) - n).length(), 0.f, 1e-5f);

    // A new viewer: the old one's view changes reach the tool no more.
    std::unique_ptr<iViewer> second = makeViewer(layer);
    tool.setViewer(second.get());
    EXPECT_EQ(spy.count, 2);
    const osg::Matrixd onSecond = preview->getMatrix();
    osg::ref_ptr<iInputPlane> elsewhere = new iInputPlane;
    elsewhere->setMatrix(osg::Matrixd::translate(9, 9, 9));
    viewer->setIPlane(elsewhere.get());
    EXPECT_EQ(preview->getMatrix(), onSecond);
    second->setIPlane(elsewhere.get());
    EXPECT_NEAR((preview->getMatrix().getTrans() - osg::Vec3d(9, 9, 9)).length(), 0.0, 1e-6);
    // The viewer's model comes before the layer registered as "iGeometricsLayer".
    osg::ref_ptr<iGeometricsLayer> own = new iGeometricsLayer;
    second->setViewModel(own.get());
    tTool onOwn;
    onOwn.setViewer(second.get());
    EXPECT_EQ(onOwn.getGeometricsLayer(), own.get());
    onOwn.setViewer(nullptr);
    // A viewer that is gone counts as none.
    second.reset();
    EXPECT_EQ(tool.getViewer(), nullptr);
    EXPECT_TRUE(tool.getLocalToWorldMatrix().isIdentity());
    viewer->resetIPlane();
}

// Slots of the viewer's signal that rebind or delete a tool while the signal delivers.
TEST_F(InteractorViewerTest, RebindingAndDeletingInsideTheViewersSignal) {
    std::unique_ptr<iViewer> second = makeViewer(layer);
    struct Slots : sigslot::has_slots<> {
        tTool* tool = nullptr;
        iViewer* to = nullptr;
        int calls = 0;
        void rebind() {
            ++calls;
            tool->setViewer(to);
        }
        void destroy() {
            ++calls;
            delete tool;
            tool = nullptr;
        }
    };

    // Rebound from inside the old viewer's emission: the tool follows the new viewer only.
    tTool tool;
    tool.setViewer(viewer.get());
    Slots rebinder;
    rebinder.tool = &tool;
    rebinder.to = second.get();
    viewer->sigViewChanged.connect(&rebinder, &Slots::rebind);
    osg::ref_ptr<iInputPlane> plane = new iInputPlane;
    plane->setMatrix(osg::Matrixd::translate(5, 0, 0));
    viewer->setIPlane(plane.get());
    EXPECT_EQ(rebinder.calls, 1);
    EXPECT_EQ(tool.getViewer(), second.get());
    auto* preview = dynamic_cast<iTransformGroup*>(tool.getILayer());
    ASSERT_NE(preview, nullptr);
    EXPECT_NEAR(preview->getMatrix().getTrans().length(), 0.0, 1e-9); // the second viewer's plane
    viewer->resetIPlane();
    EXPECT_NEAR(preview->getMatrix().getTrans().length(), 0.0, 1e-9);
    viewer->sigViewChanged.disconnect(&rebinder);

    // Deleted by an earlier slot of the same emission: the tool's own slot is not called.
    Slots deleter;
    viewer->sigViewChanged.connect(&deleter, &Slots::destroy);
    deleter.tool = new tTool;
    deleter.tool->setViewer(viewer.get());
    const int live = liveTools();
    viewer->setIPlane(plane.get());
    EXPECT_EQ(deleter.calls, 1);
    EXPECT_EQ(liveTools(), live - 1);
    viewer->sigViewChanged.disconnect(&deleter);
    viewer->resetIPlane();
}

TEST_F(InteractorViewerTest, ProjectionToTheWindow) {
    tTool tool;
    tool.setViewer(viewer.get());
    osg::Vec3f window;
    ASSERT_TRUE(tool.project3DTo2D(osg::Vec3f(0, 0, 0), window));
    EXPECT_NEAR(window.x(), 200.f, 1e-3f);
    EXPECT_NEAR(window.y(), 150.f, 1e-3f);
    // The top view spans 16 units over the 300 pixels of the height.
    ASSERT_TRUE(tool.project3DTo2D(osg::Vec3f(8, 8, 0), window));
    EXPECT_NEAR(window.x(), 200.f + 150.f, 1e-2f);
    EXPECT_NEAR(window.y(), 300.f, 1e-2f);
}

TEST_F(InteractorViewerTest, ManagerWithAViewer) {
    // The plane comes back at the pop.
    iInputPlane* original = viewer->getIPlane();
    auto* tool = new tTool;
    tool->setRestoreInputPlane(true);
    ASSERT_TRUE(manager->pushInteractor(tool));
    EXPECT_EQ(tool->getViewer(), viewer.get());
    EXPECT_EQ(tool->getPrevIPlane(), original);
    osg::ref_ptr<iInputPlane> other = new iInputPlane;
    viewer->setIPlane(other.get());
    tool->start();
    tool->cancel();
    manager->loop();
    EXPECT_EQ(viewer->getIPlane(), original);

    // Bound through the viewer, immediate and refused tools leave no group behind.
    EXPECT_EQ(layer->getInteractiveLayer()->getNumChildren(), 0u);
    EXPECT_TRUE(manager->pushInteractor(new tImmediateTool));
    EXPECT_EQ(layer->getInteractiveLayer()->getNumChildren(), 0u);
    EXPECT_EQ(liveTools(), 0);

    // Typed points land on the working plane: the front view's plane.
    viewer->resetIPlane();
    viewer->setViewLookup(iView::Front);
    auto* typed = new tTool;
    typed->setNumSteps(2);
    typed->addStep("punto", iInteractor::IaPoint3D);
    ASSERT_TRUE(manager->pushInteractor(typed));
    typed->start();
    tInputHandler handler;
    handler.dataAccepted("1 2 0");
    const iIAPoint p = typed->getLastReleasedPos();
    EXPECT_NEAR((p.getLocalPos() - osg::Vec3f(1, 2, 0)).length(), 0.f, 1e-6f);
    EXPECT_NEAR((p.getGlobalPos() - osg::Vec3f(1, 0, -2)).length(), 0.f, 1e-6f);
    viewer->setViewLookup(iView::Top);
}

// The manager's current view is an observer: closed, the view leaves it null, and a view set
// after another is the one followed.
TEST_F(InteractorViewerTest, TheCurrentViewerIsLetGoWhenTheViewGoes) {
    std::unique_ptr<iViewer> second = makeViewer(layer);
    manager->setCurrentViewer(second.get());
    manager->setCurrentViewer(viewer.get());
    second.reset();
    EXPECT_EQ(manager->getCurrentViewer(), viewer.get()) << "only the current view is let go";
    manager->setCurrentViewer(nullptr);
    std::unique_ptr<iViewer> third = makeViewer(layer);
    manager->setCurrentViewer(third.get());
    third.reset();
    EXPECT_EQ(manager->getCurrentViewer(), nullptr);
    // A second manager (not the instance) follows its view as well.
    iInteractorManager other;
    std::unique_ptr<iViewer> fourth = makeViewer(layer);
    other.setCurrentViewer(fourth.get());
    fourth.reset();
    EXPECT_EQ(other.getCurrentViewer(), nullptr);
    manager->setCurrentViewer(viewer.get());
}

TEST_F(InteractorViewerTest, SnapDriverPicksOnlyWhenNeeded) {
    osg::ref_ptr<tCountingGroup> counter = new tCountingGroup;
    viewer->getViewLayer()->addChild(counter.get());
    const osg::Vec3d w = project(osg::Vec3d(0, 0, 0));
    const osg::Vec2f cursor(float(w.x()), float(w.y()));
    tCandidateSnap grid(false), point(true);
    osg::Vec3f p(0.1f, 0.2f, 0);

    EXPECT_EQ(iBaseSnap::snapMulti({}, layer, viewer.get(), p, cursor), nullptr);
    point.setActive(false);
    EXPECT_EQ(iBaseSnap::snapMulti({&point}, layer, viewer.get(), p, cursor), nullptr);
    EXPECT_EQ(counter->visits, 0);
    EXPECT_EQ(p, osg::Vec3f(0.1f, 0.2f, 0));

    // Only a snap without geometry: no pick, and it runs on the plane point.
    EXPECT_EQ(iBaseSnap::snapMulti({&grid, &point}, layer, viewer.get(), p, cursor), &grid);
    EXPECT_EQ(counter->visits, 0);
    EXPECT_EQ(grid.seen, osg::Vec3f(0.1f, 0.2f, 0));

    point.setActive(true);
    p.set(0.1f, 0.2f, 0);
    EXPECT_EQ(iBaseSnap::snapMulti({&point}, layer, viewer.get(), p, cursor), &point);
    EXPECT_EQ(counter->visits, 1);
    EXPECT_EQ(point.records, 1u);
    viewer->getViewLayer()->removeChild(counter.get());
}

TEST_F(InteractorViewerTest, GatheringRules) {
    // The middle quad: one record, owned through the renderer container of a layer object.
    std::list<iSnapGeometry> out = gather(osg::Vec3d(0, 0, 0));
    ASSERT_EQ(out.size(), 1u);
    osg::Geode* geode = geodeOf(quads[1].get());
    EXPECT_EQ(out.front().geometry, geode->getDrawable(0));
    EXPECT_TRUE(iOOBBBoxPointIn(&out.front().box, osg::Vec3f(0, 0, 0)));
    EXPECT_TRUE(out.front().region.pointIn(osg::Vec3f(0.5f, 0, 0)));
    EXPECT_FALSE(out.front().region.pointIn(osg::Vec3f(2, 0, 0))); // 2 units are 37.5 pixels
    EXPECT_TRUE(out.front().region.segmentNear(osg::Vec3f(-5, 0.2f, 0), osg::Vec3f(5, 0.2f, 0)));
    EXPECT_FALSE(out.front().region.segmentNear(osg::Vec3f(-5, 3, 0), osg::Vec3f(5, 3, 0)));
    // The record's matrix places the geometry at the object.
    EXPECT_NEAR((out.front().matrix.getTrans() - osg::Vec3d(0, 0, 0)).length(), 0.0, 1e-6);

    // The quad at (4, 2): three geometries in its Geode, one of them under the cursor.
    out = gather(osg::Vec3d(4, 2, 0));
    EXPECT_EQ(out.size(), 3u);
    ASSERT_FALSE(out.empty());
    EXPECT_NEAR((out.front().matrix.getTrans() - osg::Vec3d(4, 2, 0)).length(), 0.0, 1e-6);

    // Nothing under the cursor.
    EXPECT_TRUE(gather(osg::Vec3d(0, 6, 0)).empty());

    // The exclusion list, for a Geode and for an object.
    struct Exclusion {
        const char* name;
        osg::ref_ptr<osg::Node> node;
    };
    const Exclusion exclusions[] = {{"geode", geode}, {"object", quads[1].get()}};
    for (const Exclusion& e : exclusions) {
        SCOPED_TRACE(e.name);
        iBaseSnap::addExclusionList({e.node});
        EXPECT_TRUE(gather(osg::Vec3d(0, 0, 0)).empty());
        iBaseSnap::removeExclusionList({e.node});
        EXPECT_EQ(gather(osg::Vec3d(0, 0, 0)).size(), 1u);
    }

    // The snap filter.
    iGeometricsLayer::setSnapFilter({"tTripleQuad"});
    iGeometricsLayer::setSnapFilterActive(true);
    EXPECT_TRUE(gather(osg::Vec3d(0, 0, 0)).empty());
    EXPECT_EQ(gather(osg::Vec3d(4, 2, 0)).size(), 3u);
    iGeometricsLayer::setSnapFilterActive(false);
    EXPECT_EQ(gather(osg::Vec3d(0, 0, 0)).size(), 1u);

    // Flag 4 clear (not to be snapped to), then a hidden object.
    quads[1]->setFlag(4, false);
    EXPECT_TRUE(gather(osg::Vec3d(0, 0, 0)).empty());
    quads[1]->setFlag(4, true);
    quads[1]->setFlag(0, false);
    EXPECT_TRUE(gather(osg::Vec3d(0, 0, 0)).empty());
    quads[1]->setFlag(0, true);
    EXPECT_EQ(gather(osg::Vec3d(0, 0, 0)).size(), 1u);

    // A geometry that belongs to no layer object is no candidate.
    osg::ref_ptr<osg::Geode> loose = new osg::Geode;
    loose->addDrawable(quadGeometry(osg::Vec3(-1, 5, 0), 2));
    viewer->getViewLayer()->addChild(loose.get());
    EXPECT_TRUE(gather(osg::Vec3d(0, 6, 0)).empty());
    viewer->getViewLayer()->removeChild(loose.get());

    // A picture of the fixture.
    viewer->updateGL();
    QWindow* window = viewer->getGLWindow();
    if (window)
        window->screen()->grabWindow(window->winId()).toImage().save(screenshotPath("interactor-snap-fixture.png"));
}

TEST_F(InteractorViewerTest, PerspectiveRegionIsTheWindowSquare) {
    viewer->setViewLookup(iView::Perspective);
    osg::Camera* camera = viewer->getCamera();
    camera->setViewMatrixAsLookAt(osg::Vec3d(3, -12, 15), osg::Vec3d(0, 0, 0), osg::Vec3d(0, 0, 1));
    camera->setProjectionMatrixAsPerspective(30.0, 400.0 / 300.0, 1.0, 10000.0);
    ASSERT_EQ(viewer->getCurrentView()->projectionType, 0);

    // The corner (1, 1, 0) of the middle quad, drawn under the cursor.
    const osg::Vec3d corner(1, 1, 0);
    std::list<iSnapGeometry> out = gather(corner);
    ASSERT_FALSE(out.empty());
    const iSnapRegion& region = out.front().region;
    EXPECT_TRUE(region.perspective);
    EXPECT_TRUE(region.pointIn(osg::Vec3f(corner)));
    // 30 pixels to the right of the cursor.
    const osg::Vec3d w = project(corner);
    std::list<iSnapGeometry> shifted;
    iBaseSnap::hitGeometries(layer, viewer.get(), float(w.x() + 30), float(w.y()), 15, shifted);
    for (const iSnapGeometry& g : shifted)
        EXPECT_FALSE(g.region.pointIn(osg::Vec3f(corner)));
    // A point behind the camera never is, even where it would project into the square.
    const osg::Vec3d eye(3, -12, 15);
    const osg::Vec3d behind = eye + (eye - corner);
    EXPECT_FALSE(region.pointIn(osg::Vec3f(behind)));
    // An edge through the corner is near; one far from it is not.
    EXPECT_TRUE(region.segmentNear(osg::Vec3f(-1, 1, 0), osg::Vec3f(1, 1, 0)));
    EXPECT_FALSE(region.segmentNear(osg::Vec3f(-1, -1, 0), osg::Vec3f(-1, 1, 0)));
    viewer->setViewLookup(iView::Top);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
