// The strip and the uniform tool in a program without the stratigraphy plug-in: the class of
// the embankment profile is not registered, so the tools have no target class, never build a
// preview and their rebuild emits nothing.

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/model/tests/FerrowFixtures.h"
#include "plugins/Quendo/mQuendoTools.h"

#include <gtest/gtest.h>

#include <memory>

namespace quendo_tools_without_stratigraphy_test {

namespace {

struct UpdateCounter : sigslot::has_slots<sigslot::multi_threaded_local> {
    int calls = 0;
    void count() { ++calls; }
};

template <class Tool> void checkWithoutProfileClass() {
    ASSERT_FALSE(Kestrum::findClass("mStratoPerPuntiGroup"));
    iLayersManager layers;
    auto* geometrics =
        dynamic_cast<iGeometricsLayer*>(iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
    ASSERT_NE(geometrics, nullptr);
    osg::ref_ptr<ferrow_test::tTestWall> wall = new ferrow_test::tTestWall;
    geometrics->addObject(wall.get(), true);
    iInteractorManager manager;
    auto* tool = new Tool;
    ASSERT_TRUE(manager.pushInteractor(tool, false));
    EXPECT_TRUE(tool->getTargetClasses().empty());
    tool->start();
    UpdateCounter updates;
    tool->sigUpdated.connect(&updates, &UpdateCounter::count);
    geometrics->addObjectSelection(wall.get());
    updates.calls = 0;
    tool->rebuildPreview();
    EXPECT_EQ(updates.calls, 0);
    EXPECT_EQ(tool->getCarico(), nullptr);
    EXPECT_EQ(tool->getILayer()->getNumChildren(), 0u);
    EXPECT_FALSE(tool->canAccept());
    manager.cancelCurrentInteractor();
    manager.loop();
    layers.freeLayerObjects();
}

} // namespace

TEST(ToolsWithoutStratigraphy, TheStripToolNeverBuildsAPreview) {
    checkWithoutProfileClass<mCreaCaricoNastriformeIA>();
}

TEST(ToolsWithoutStratigraphy, TheUniformToolNeverBuildsAPreview) {
    checkWithoutProfileClass<mCreaCaricoUniformeIA>();
}

} // namespace quendo_tools_without_stratigraphy_test
