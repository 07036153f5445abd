// The loads check on a geometrics layer: one warning per load without a load condition.

#include "plugins/Quendo/mCarichiExceptionBlock.h"
#include "plugins/Quendo/mQuendoLoads.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iExceptionItem.h"
#include "family/model/mLoadConditionGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace quendo_loads_check_test {

namespace {

// Runs the loads check over two geometrics layers and compares its findings with the loads that
// were left without a condition. SetUp registers the layer the check is expected to read and a
// second one of the same class under another name. Each test fills these layers or leaves them
// empty, then passes a block to run(), which executes the check and hands back its items in order.
// TearDown empties the layers again.
class LoadsCheck : public ::testing::Test {
protected:
    void SetUp() override {
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        other = iLayersManager::registerNodeLayerClass("iGeometricsLayer", "tOtherLayer");
        ASSERT_NE(other, nullptr);
    }
    void TearDown() override { manager.emptyAllLayers(); }

    // The pointers refer to the block's own items, so the block must outlive the returned vector.
    std::vector<const iExceptionItem*> run(mCarichiExceptionBlock& block) {
        std::vector<const iExceptionItem*> items;
        block.handleExceptions();
        for (const iExceptionItem& item : block.getItems())
            items.push_back(&item);
        return items;
    }

    iLayersManager manager;
    iGeometricsLayer* layer = nullptr;
    iNodeLayer* other = nullptr;
};

} // namespace

TEST_F(LoadsCheck, NoLoadsGiveAnEmptyBlockWithItsTitle) {
    std::unique_ptr<Kestrum> made(Kestrum::newClass("mCarichiExceptionBlock"));
    auto* block = dynamic_cast<mCarichiExceptionBlock*>(made.get());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->getTitle(), "Controllo carichi");
    EXPECT_TRUE(run(*block).empty());
}

TEST_F(LoadsCheck, EveryLoadWithoutAConditionGivesOneWarningInTheLayersOrder) {
    osg::ref_ptr<mLoadConditionGroup> condition = new mLoadConditionGroup;
    layer->addObject(condition.get(), true);
    const std::vector<osg::ref_ptr<mCaricoGroup>> loads = {
        new mCaricoNastriformeGroup, new mCaricoUniformeGroup,    new mCaricoLineareGroup,
        new mCaricoPuntiformeGroup,  new mCoppiaConcentrataGroup, new mCoppiaDistribuitaGroup,
    };
    std::vector<mCaricoGroup*> expected;
    for (std::size_t i = 0; i < loads.size(); ++i) {
        layer->addObject(loads[i].get(), true);
        // Even indexes stay bare and are expected in the findings: 0 strip, 2 linear, 4
        // concentrated couple. Loads 1, 3 and 5 get the condition and must give no item.
        if (i % 2 == 0)
            expected.push_back(loads[i].get());
        else
            loads[i]->set_loadcondition(condition.get());
    }
    {
        // This load has no condition either, but sits in the other layer. If the check went beyond
        // its own layer, four items would come back instead of three.
        osg::ref_ptr<mCaricoLineareGroup> elsewhere = new mCaricoLineareGroup;
        other->addObject(elsewhere.get(), true);
    }

    mCarichiExceptionBlock block;
    const auto items = run(block);
    ASSERT_EQ(items.size(), expected.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(items[i]->getId(), "karvo::mLoadNoCondition");
        EXPECT_EQ(items[i]->getType(), iExceptionItem::Warning);
        EXPECT_EQ(items[i]->getMessage(), "Condizione di carico non assegnata");
        EXPECT_EQ(items[i]->getDescription(), "Il carico non verra' considerato ai fini del calcolo");
        EXPECT_EQ(items[i]->getIAClass(), "");
        // Comparing by index also fixes the order: findings must follow the order in which the
        // loads were added.
        EXPECT_EQ(items[i]->getObject(), expected[i]);
    }
}

} // namespace quendo_loads_check_test
