// The dimension creation tools on a real viewer looking from the front (Xvfb, Mesa's software
// renderer): each tool's object stands at the world point under the cursor after its end and
// again after a save and load; the three dimensions are drawn and captured.
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iCreateQuoteIA.h"
#include "framework/scene/interaction/iInputPlane.h"
#include "framework/scene/interaction/tests/QuoteTestRenderers.h"
#include "framework/scene/viewer/iViewer.h"
#include "framework/scene/viewer/iViewerManager.h"

#include <osg/Image>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace quote_test {
KORRIN_REGISTER(tLinearQuoteRenderer)
KORRIN_REGISTER(tLeaderRenderer)
} // namespace quote_test

using namespace quote_test;

namespace {

QString screenshotPath(const QString& name) {
    const char* binary = std::getenv("VESK_BINARY_DIR");
    const QString dir = QString::fromLocal8Bit(binary ? binary : ".") + "/screenshots";
    QDir().mkpath(dir);
    return dir + "/" + name;
}

double distance(const osg::Vec3d& a, const osg::Vec3d& b) {
    return (a - b).length();
}

// Writes the object and reads it back into a fresh one of its class.
template <class T> osg::ref_ptr<T> savedAndLoaded(T* object) {
    std::stringbuf buffer;
    iOutStream out(&buffer);
    EXPECT_TRUE(Kestrum::writeObject(object, out));
    iInStream in(&buffer);
    osg::ref_ptr<T> read = new T;
    Kestrum::readObject(read.get(), in);
    return read;
}

class CreateQuoteViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(registerRenderers());
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        viewer = std::make_unique<iViewer>();
        viewer->resize(500, 400);
        viewer->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        viewer->init();
        viewer->setViewModel(layer);
        if (viewer->getGLWindow()) {
            EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer->getGLWindow()));
        }
        QTest::qWait(20);
        viewer->resizeGL(500, 400);
        viewer->setLookupSwitchAnimate(false);
        viewer->setViewLookup(iView::Front);
        while (viewer->isLookupAnimationRunning())
            viewer->lookupAnimation();
        plane = viewer->getIPlane();
        ASSERT_NE(plane, nullptr);
        ASSERT_FALSE(plane->getWorldMatrix().isIdentity()); // the front plane is not the plan
    }
    void TearDown() override {
        viewer.reset();
        layersManager.reset();
    }
    // A cursor point on the working plane, in its coordinates and in the world.
    iIAPoint at(float x, float y) {
        const osg::Vec3f local(x, y, 0);
        const osg::Vec3f world = osg::Vec3f(osg::Vec3d(local) * plane->getWorldMatrix());
        return iIAPoint(osg::Vec3f(), osg::Vec3f(), local, world);
    }
    template <class Tool> void bind(Tool& tool) {
        tool.setViewer(viewer.get());
        tool.setGeometricsLayer(layer);
        tool.start();
    }
    QImage drawnFrame() {
        for (int i = 0; i < 3; ++i)
            iViewerManager::getInstance()->paintViewers();
        viewer->updateGL();
        QWindow* window = viewer->getGLWindow();
        return window->screen()->grabWindow(window->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<iLayersManager> layersManager{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<iViewer> viewer;
    iInputPlane* plane = nullptr;
};

} // namespace

TEST_F(CreateQuoteViewerTest, ObjectsStandAtTheWorldPointOnAFrontPlane) {
    // A linear dimension from local (-2, -1) to (2, -1), its line 1 above.
    iCreateLinearQuoteIA linearTool;
    bind(linearTool);
    osg::ref_ptr<iLinearQuote> linear = linearTool.getPreview();
    const iIAPoint first = at(-2, -1), second = at(2, -1);
    linearTool.release(first);
    linearTool.move(second);
    EXPECT_NEAR(distance(linear->getNormal(), plane->getNormal()), 0.0, 1e-6);
    linearTool.release(second);
    linearTool.move(at(0, 0));
    linearTool.release(at(0, 0));
    ASSERT_EQ(linear->getNumParents(), 1u);
    EXPECT_NEAR(linear->get_offset(), 1.0, 1e-5);
    const osg::Matrixd m = linear->getWorldMatrix();
    EXPECT_NEAR(distance(m.getTrans(), first.getGlobalPos()), 0.0, 1e-5);
    const osg::Vec3d along = osg::Vec3d(second.getGlobalPos() - first.getGlobalPos()) / 4.0;
    EXPECT_NEAR(distance(osg::Vec3d(m(0, 0), m(0, 1), m(0, 2)), along), 0.0, 1e-5);
    // The dimension line's end, at offset 1 along local y, is the world point of local (2, 0).
    EXPECT_NEAR(distance(osg::Vec3d(4, 1, 0) * m, at(2, 0).getGlobalPos()), 0.0, 1e-5);
    {
        osg::ref_ptr<iLinearQuote> read = savedAndLoaded(linear.get());
        EXPECT_NEAR(distance(read->getWorldMatrix().getTrans(), first.getGlobalPos()), 0.0, 1e-5);
        EXPECT_NEAR(distance(osg::Vec3d(4, 1, 0) * read->getWorldMatrix(), at(2, 0).getGlobalPos()), 0.0,
                    1e-5);
    }

    // A leader anchored at local (-3, 1).
    iCreateLeaderIA leaderTool;
    bind(leaderTool);
    osg::ref_ptr<iLeader> leader = leaderTool.getPreview();
    leaderTool.move(at(-3, 1));
    leaderTool.release(at(-3, 1));
    ASSERT_EQ(leader->getNumParents(), 1u);
    EXPECT_NEAR(distance(leader->getWorldMatrix().getTrans(), at(-3, 1).getGlobalPos()), 0.0, 1e-5);
    EXPECT_NEAR(distance(savedAndLoaded(leader.get())->getWorldMatrix().getTrans(), at(-3, 1).getGlobalPos()),
                0.0, 1e-5);

    // A point dimension at local (1.5, 2).
    iCreatePointQuoteIA pointTool;
    bind(pointTool);
    osg::ref_ptr<iPointQuote> point = pointTool.getPreview();
    pointTool.move(at(1.5f, 2));
    pointTool.release(at(1.5f, 2));
    ASSERT_EQ(point->getNumParents(), 1u);
    EXPECT_EQ(point->getParent(0), layer->getCurrentRootObject());
    EXPECT_EQ(point->getText(), "(1.5, 2, 0)");
    EXPECT_NEAR(distance(point->getWorldMatrix().getTrans(), at(1.5f, 2).getGlobalPos()), 0.0, 1e-5);
    {
        osg::ref_ptr<iPointQuote> read = savedAndLoaded(point.get());
        EXPECT_EQ(read->getText(), "(1.5, 2, 0)");
        EXPECT_NEAR(distance(read->getWorldMatrix().getTrans(), at(1.5f, 2).getGlobalPos()), 0.0, 1e-5);
    }

    // Drawn: the three dimensions in the front view.
    layer->forceGeometricUpdate();
    // The lines set the frame (the screen-sized label has no model size to zoom on).
    std::vector<osg::ref_ptr<osg::Node>> lines{linear.get(), leader.get()};
    viewer->zoomBounds(lines);
    const QImage shown = drawnFrame();
    ASSERT_EQ(shown.size(), QSize(500, 400));
    EXPECT_TRUE(shown.save(screenshotPath("dimensions-front.png")));
    // Where the world points fall on the screen (image rows from the top).
    auto pixelAt = [&](const osg::Vec3f& world, int dx, int dy) {
        osg::Camera* camera = viewer->getCamera();
        const osg::Vec3d w = osg::Vec3d(world) * camera->getViewMatrix() * camera->getProjectionMatrix() *
                             camera->getViewport()->computeWindowMatrix();
        return QColor(
            shown.pixel(int(std::lround(w.x())) + dx, shown.height() - 1 - int(std::lround(w.y())) + dy));
    };
    auto nearWhite = [&](const osg::Vec3f& world) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor c = pixelAt(world, dx, dy);
                if (c.red() > 230 && c.green() > 230 && c.blue() > 230)
                    return true;
            }
        return false;
    };
    // An extension line of the dimension and the middle of the leader's line.
    EXPECT_TRUE(nearWhite(at(-2, -0.5f).getGlobalPos()));
    EXPECT_TRUE(nearWhite(at(2, -0.5f).getGlobalPos()));
    EXPECT_TRUE(nearWhite(at(-2.75f, 1.25f).getGlobalPos()));
    // The label hangs right of and below the point dimension's position (within a few pixels of
    // rounding), filled with its colour.
    const int w = point->getLabelImage()->s() / 2;
    const int h = point->getLabelImage()->t() / 2;
    int filled = 0, firstRow = 1000, firstColumn = 1000;
    for (int dy = -4; dy < h + 8; ++dy)
        for (int dx = -4; dx < 2 * w; ++dx) {
            const QColor c = pixelAt(at(1.5f, 2).getGlobalPos(), dx, dy);
            if (std::abs(c.red() - 242) < 4 && std::abs(c.green() - 155) < 4 && std::abs(c.blue() - 28) < 4) {
                ++filled;
                firstRow = std::min(firstRow, dy);
                firstColumn = std::min(firstColumn, dx);
            }
        }
    EXPECT_GT(filled, w * h / 3);
    EXPECT_LE(std::abs(firstRow), 5);
    EXPECT_LE(std::abs(firstColumn), 5);
}
