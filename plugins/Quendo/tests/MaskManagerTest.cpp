// The render-mask manager: the conditions filter follows the layer of load conditions.

#include "plugins/Quendo/mCaricoGroup3DRenderer.h"
#include "plugins/Quendo/mLoadConditionRMaskManager.h"
#include "plugins/Quendo/tests/QuendoTestSupport.h"

#include "family/model/mLoadConditionGroup.h"

#include <gtest/gtest.h>

namespace quendo_mask_manager_test {

using quendo_test::ConditionsDocument;
using Filter = mCaricoGroup3DRenderer::ConditionsFilter;

namespace {

// Checks that the manager keeps the renderer's static list of shown condition ids in step with the
// layer of load conditions. Once bound, adding a condition to the layer appends its id and
// removing one takes the id out, with a redraw counted by the document when the list changes. The
// filter is shared by the whole process, so the tests clear it before they build their document
// and manager.
Filter& shown() {
    return mCaricoGroup3DRenderer::getConditionsFilter();
}

} // namespace

TEST(MaskManager, FollowsTheConditionsAddedAndRemoved) {
    shown().clear();
    ConditionsDocument document;
    mLoadConditionRMaskManager manager;
    // Binding comes before the first addObject, so the ids seen below come from the layer's
    // notifications.
    ASSERT_TRUE(manager.bindToConditionsLayer());
    osg::ref_ptr<mLoadConditionGroup> a = new mLoadConditionGroup, b = new mLoadConditionGroup,
                                      c = new mLoadConditionGroup;

    document.conditions->addObject(a.get(), true);
    EXPECT_EQ(shown(), Filter{a->getUniqueId()});
    EXPECT_EQ(document.redraws(), 1);
    // Calling the slot directly repeats the notification for a listed id: no second entry and no
    // redraw.
    manager.slotConditionAdded(a.get()); // listed already
    EXPECT_EQ(shown(), Filter{a->getUniqueId()});
    EXPECT_EQ(document.redraws(), 1);
    document.conditions->addObject(b.get(), true);
    document.conditions->addObject(c.get(), true);
    EXPECT_EQ(shown(), (Filter{a->getUniqueId(), b->getUniqueId(), c->getUniqueId()}));
    // The count is cumulative: one redraw each for a, b and c.
    EXPECT_EQ(document.redraws(), 3);

    // Hidden by the user, then removed: nothing changes.
    shown().erase(shown().begin() + 1);
    // The id of b has already left the filter, so its removal finds nothing to erase and the count
    // stays at 3. Removing a, still listed, raises it to 4.
    document.conditions->removeObject(b.get(), true);
    EXPECT_EQ(document.redraws(), 3);
    document.conditions->removeObject(a.get(), true);
    EXPECT_EQ(shown(), Filter{c->getUniqueId()});
    EXPECT_EQ(document.redraws(), 4);
    osg::ref_ptr<osg::Node> plain = new osg::Node;
    manager.slotConditionAdded(plain.get()); // not a document object
    EXPECT_EQ(document.redraws(), 4);

    document.conditions->removeAllObjects();
    EXPECT_TRUE(shown().empty());
}

TEST(MaskManager, AReloadedDocumentShowsEveryConditionAgain) {
    shown().clear();
    ConditionsDocument document;
    mLoadConditionRMaskManager manager;
    ASSERT_TRUE(manager.bindToConditionsLayer());
    osg::ref_ptr<mLoadConditionGroup> a = new mLoadConditionGroup, b = new mLoadConditionGroup;
    document.conditions->addObject(a.get(), true);
    document.conditions->addObject(b.get(), true);
    // The filter goes from {b} to empty, then {a}, then {a, b}. An id of b left behind by the
    // removal would give {b, a} instead, as listed ids are not added again.
    shown() = {b->getUniqueId()}; // a hidden in the options

    document.conditions->removeAllObjects();
    document.conditions->addObject(a.get(), true);
    document.conditions->addObject(b.get(), true);
    EXPECT_EQ(shown(), (Filter{a->getUniqueId(), b->getUniqueId()}));
    shown().clear();
}

TEST(MaskManager, WithoutTheConditionsLayerNothingIsConnected) {
    shown().clear();
    ConditionsDocument document(false);
    mLoadConditionRMaskManager manager;
    // Binding looks for the layer once, at this call, and reports its absence by returning false.
    EXPECT_FALSE(manager.bindToConditionsLayer());
    // A layer of that name made later is not followed.
    iNodeLayer* later = iLayersManager::registerNodeLayerClass("iNodeLayer", "mLoadConditionsLayer");
    ASSERT_NE(later, nullptr);
    osg::ref_ptr<mLoadConditionGroup> a = new mLoadConditionGroup;
    later->addObject(a.get(), true);
    EXPECT_TRUE(shown().empty());
    EXPECT_EQ(document.redraws(), 0);
}

} // namespace quendo_mask_manager_test
