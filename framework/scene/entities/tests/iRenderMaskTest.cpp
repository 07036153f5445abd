// Render masks against real viewer widgets on a display of their own: a renderer is rebuilt
// only when its mask has bit 0 or 1 or a visible viewer shows it; the class filter and the
// renderer's "visible" property hide it.

#include "RendererTestClasses.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/viewer/iViewerManager.h"

#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include <memory>

// A renderer whose mask is the one asked for when it is made, logging "mask" for each
// applyRenderMask and "rebuild" for each rebuild.
class rMaskLogged : public iGeometryRenderer {
    KORRIN_CLASS(rMaskLogged, iGeometryRenderer, 1)

public:
    rMaskLogged() { setRenderMask(nextMask); }
    rMaskLogged(const rMaskLogged& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : iGeometryRenderer(source, copyop) {}
    static inline int nextMask = 1;
    std::vector<std::string> log;

protected:
    ~rMaskLogged() override = default;
    void applyRenderMask() override {
        log.push_back("mask");
        iGeometryRenderer::applyRenderMask();
    }
    void rebuildGeometry(iGeometricGroup*) override {
        log.push_back("rebuild");
        addChild(new osg::Geode);
    }
};
KORRIN_REGISTER(rMaskLogged)

R_SHAPE(rMaskShape, iGeometricGroup)
KORRIN_REGISTER(rMaskShape)

namespace {

// A document with a geometrics layer and one viewer widget whose enabled renderer-mask items
// cover `shown`.
class RenderMasks : public testing::Test {
protected:
    RenderMasks() : manager(new iLayersManager) {
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        viewer = std::make_unique<QWidget>();
        viewer->resize(200, 150);
        iViewerManager::addViewer(viewer.get(), [this](unsigned int mask) { return (shown & mask) != 0; });
        static bool registered =
            iGeometryRendererManager::registerGeometricRenderer("rMaskShape", "rMaskLogged", 1);
        EXPECT_TRUE(registered);
    }
    ~RenderMasks() override {
        iGeometryRenderer::getClassFilter().clear();
        viewer.reset(); // leaves the viewer list with its widget
    }

    void show(bool visible) {
        if (visible) {
            viewer->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
        } else {
            viewer->hide();
        }
    }

    osg::ref_ptr<rMaskShape> shape(int mask) {
        rMaskLogged::nextMask = mask;
        osg::ref_ptr<rMaskShape> object = new rMaskShape;
        return object;
    }

    static rMaskLogged* rendererOf(osg::Group* object) { return placedRenderer<rMaskLogged>(object); }

    std::unique_ptr<iLayersManager> manager;
    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<QWidget> viewer;
    unsigned int shown = 0;
};

using Log = std::vector<std::string>;

} // namespace

TEST_F(RenderMasks, RebuiltOnlyWhereAVisibleViewerShowsTheMask) {
    struct Case {
        int mask;
        bool viewerShown;
        unsigned int viewerItems;
        bool rebuilt;
    };
    const Case cases[] = {
        {4, false, 0, false}, // no viewer shows bit 2
        {4, false, 4, false}, // the viewer that shows it is hidden
        {4, true, 1, false},  // a visible viewer, but not with bit 2
        {4, true, 4, true},
        {4, true, 6, true},
        {1, false, 0, true}, // bits 0 and 1 are always rebuilt
        {2, false, 0, true},
        {3, false, 0, true},
        {8, true, 4, false},
    };
    for (const Case& c : cases) {
        show(c.viewerShown);
        shown = c.viewerItems;
        osg::ref_ptr<rMaskShape> object = shape(c.mask);
        object->updateGeometry(true);
        rMaskLogged* renderer = rendererOf(object.get());
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->log, c.rebuilt ? (Log{"mask", "rebuild"}) : Log{"mask"})
            << "mask " << c.mask << " shown " << c.viewerShown << " items " << c.viewerItems;
        EXPECT_EQ(renderer->getNodeMask(), unsigned(c.mask));
        EXPECT_EQ(renderer->getNumChildren(), c.rebuilt ? 1u : 0u);
        EXPECT_FALSE(iNodeGroup::isNodeFlagSet(renderer, iNodeFlag::Selectable));
    }
    EXPECT_EQ(iGeometryRendererManager::canRender(4), true);
    show(false);
    EXPECT_FALSE(iGeometryRendererManager::canRender(4));
}

TEST_F(RenderMasks, Mask4IsRebuiltAtTheForcedUpdateOnceAViewerShowsIt) {
    shown = 4;
    show(false);
    osg::ref_ptr<rMaskShape> object = shape(4);
    object->updateGeometry(true);
    rMaskLogged* renderer = rendererOf(object.get());
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->log, Log{"mask"});
    show(true);
    object->updateGeometry(true);
    EXPECT_EQ(renderer->log, (Log{"mask", "mask", "rebuild"}));
    // A destroyed viewer leaves the list.
    viewer.reset();
    EXPECT_FALSE(iGeometryRendererManager::canRender(4));
}

TEST_F(RenderMasks, ClassFilterHidesAndSetClassFilterRestores) {
    show(true);
    shown = 4;
    osg::ref_ptr<rMaskShape> object = shape(4);
    layer->addObject(object.get(), true);
    object->updateGeometry(true);
    rMaskLogged* renderer = rendererOf(object.get());
    ASSERT_NE(renderer, nullptr);
    ASSERT_EQ(renderer->getNodeMask(), 4u);

    iGeometryRenderer::getClassFilter().insert("rMaskShape");
    renderer->log.clear();
    object->updateGeometry(true);
    EXPECT_EQ(renderer->getNodeMask(), 0u);
    EXPECT_EQ(renderer->log, Log{"mask"});

    // Replacing the filter queues the layer's objects; the layer's next pass restores the mask.
    iGeometryRenderer::setClassFilter({"SomeOtherClass"});
    EXPECT_EQ(renderer->getNodeMask(), 0u);
    layer->beginFrame();
    EXPECT_EQ(renderer->getNodeMask(), 4u);
    EXPECT_EQ(renderer->log, (Log{"mask", "mask", "rebuild"}));
}

TEST_F(RenderMasks, HiddenRendererStaysHiddenAndComesBackWithItsCurrentMask) {
    show(true);
    shown = 4;
    osg::ref_ptr<rMaskShape> object = shape(4);
    object->updateGeometry(true);
    rMaskLogged* renderer = rendererOf(object.get());
    ASSERT_NE(renderer, nullptr);

    renderer->set_visible(false);
    EXPECT_EQ(renderer->getNodeMask(), 0u);
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(renderer, iNodeFlag::Visible));
    renderer->log.clear();
    object->updateGeometry(true);
    object->updateGeometry(true);
    EXPECT_EQ(renderer->getNodeMask(), 0u); // not back at the next updates
    EXPECT_EQ(renderer->log, (Log{"mask", "mask"}));
    EXPECT_FALSE(iNodeGroup::isNodeFlagSet(renderer, iNodeFlag::Unlocked));

    // While hidden, the class gets filtered: showing brings back the current mask, 0.
    iGeometryRenderer::getClassFilter().insert("rMaskShape");
    object->updateGeometry(true);
    renderer->set_visible(true);
    EXPECT_EQ(renderer->getNodeMask(), 0u);
    renderer->set_visible(false);

    // Filter lifted while hidden: shown again with the render mask, and drawn again at once.
    iGeometryRenderer::getClassFilter().clear();
    object->updateGeometry(true);
    EXPECT_EQ(renderer->getNodeMask(), 0u);
    renderer->log.clear();
    renderer->set_visible(true);
    EXPECT_TRUE(iNodeGroup::isNodeFlagSet(renderer, iNodeFlag::Visible));
    EXPECT_EQ(renderer->getNodeMask(), 4u);
    EXPECT_EQ(renderer->log, (Log{"mask", "rebuild"}));
    EXPECT_EQ(renderer->getNumChildren(), 1u);
}
