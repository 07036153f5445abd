// Views outliving their layer: a palette, a list view and a plain view bound to a layer that is
// destroyed under them let go of it without touching it, and a view that goes first leaves
// nothing behind in the layer. Also: a layer that empties itself keeps its objects alive until
// its views have heard of it.

#include "framework/gui/widgets/iLayerCompoundView.h"
#include "framework/gui/widgets/iLayerListView.h"
#include "framework/gui/widgets/tests/LayerViewTest.h"

#include <QAction>

#include <osg/observer_ptr>

#include <memory>

namespace {

// A plain view that counts how often it is told to unbind.
class CountingView : public iBaseView {
public:
    void setViewModel(iBaseModel* model) override {
        if (!model)
            ++unbinds;
        iBaseView::setViewModel(model);
    }
    int unbinds = 0;
};

// A layer that lives on the stack, as no document layer does: the same rules hold.
class StackLayer : public iNodeLayer {
public:
    ~StackLayer() override = default;
};

// Records whether an object was still alive when its layer announced it had emptied itself.
class AliveWhenTold : public sigslot::has_slots<sigslot::multi_threaded_local> {
public:
    void told() {
        ++calls;
        alive = watched.valid();
    }
    int calls = 0;
    osg::observer_ptr<osg::Node> watched;
    bool alive = false;
};

class ViewLifetime : public LayerViewTest {};

TEST_F(ViewLifetime, ViewsBoundToALayerThatDiesLetGoOfIt) {
    osg::ref_ptr<iNodeLayer> layer = new iNodeLayer;
    osg::Node* first = add(layer.get(), "lvWall", "Paratia 1");
    add(layer.get(), "lvWall", "Paratia 2");

    auto palette = std::make_unique<iLayerCompoundView>();
    palette->setViewModel(layer.get());
    auto* list = new iLayerListView;
    palette->setLayerView(list);
    CountingView plain;
    plain.setViewModel(layer.get());
    CountingView copy(plain); // a copy follows the model's lifetime too
    layer->addObjectSelection(first);
    ASSERT_TRUE(palette->getDeleteAction()->isEnabled());
    ASSERT_TRUE(palette->getDuplicateAction()->isEnabled());
    ASSERT_EQ(list->count(), 2);

    layer = nullptr; // the last reference: the layer and its objects are destroyed

    EXPECT_EQ(palette->getViewModel(), nullptr);
    EXPECT_EQ(list->getViewModel(), nullptr);
    EXPECT_EQ(plain.getViewModel(), nullptr);
    EXPECT_EQ(copy.getViewModel(), nullptr);
    EXPECT_EQ(plain.unbinds, 1);
    EXPECT_EQ(copy.unbinds, 1);
    EXPECT_FALSE(palette->getDeleteAction()->isEnabled());
    EXPECT_FALSE(palette->getDuplicateAction()->isEnabled());
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(plain.connected_signals(), 0u);
    EXPECT_EQ(list->connected_signals(), 0u);
    palette.reset(); // destroying the views afterwards touches nothing of the layer
}

TEST_F(ViewLifetime, AViewDestroyedFirstLeavesNothingConnected) {
    osg::ref_ptr<iNodeLayer> layer = new iNodeLayer;
    const std::size_t before = layer->sigDestroyed.connection_count();
    const std::size_t added = layer->sigObjectAdded.connection_count(); // the layer's own index
    {
        CountingView view;
        view.setViewModel(layer.get());
        EXPECT_EQ(layer->sigDestroyed.connection_count(), before + 1);
        EXPECT_EQ(layer->sigObjectAdded.connection_count(), added + 1);
    }
    EXPECT_EQ(layer->sigDestroyed.connection_count(), before);
    EXPECT_EQ(layer->sigObjectAdded.connection_count(), added);
    CountingView other; // bound elsewhere: the layer's death must not reach it
    osg::ref_ptr<iNodeLayer> second = new iNodeLayer;
    other.setViewModel(second.get());
    layer = nullptr;
    EXPECT_EQ(other.getViewModel(), second.get());
    EXPECT_EQ(other.unbinds, 0);
}

TEST_F(ViewLifetime, RebindingMovesTheLifetimeConnection) {
    osg::ref_ptr<iNodeLayer> a = new iNodeLayer;
    osg::ref_ptr<iNodeLayer> b = new iNodeLayer;
    const std::size_t aBefore = a->sigDestroyed.connection_count();
    const std::size_t bBefore = b->sigDestroyed.connection_count();
    CountingView view;
    view.setViewModel(a.get());
    view.setViewModel(b.get());
    EXPECT_EQ(a->sigDestroyed.connection_count(), aBefore);
    EXPECT_EQ(b->sigDestroyed.connection_count(), bBefore + 1);
    a = nullptr;
    EXPECT_EQ(view.getViewModel(), b.get());
    view.setViewModel(nullptr);
    EXPECT_EQ(b->sigDestroyed.connection_count(), bBefore);
    view.setViewModel(b.get());
    b = nullptr;
    EXPECT_EQ(view.getViewModel(), nullptr);
}

TEST_F(ViewLifetime, ALayerNotReferenceCountedIsFollowedTheSameWay) {
    auto palette = std::make_unique<iLayerCompoundView>();
    iLayerListView* list = nullptr;
    CountingView plain;
    {
        StackLayer layer;
        osg::ref_ptr<osg::Node> held = add(&layer, "lvWall", "Paratia");
        palette->setViewModel(&layer);
        list = new iLayerListView;
        palette->setLayerView(list);
        plain.setViewModel(&layer);
        ASSERT_EQ(list->count(), 1);
        layer.removeAllObjects();
        held = nullptr;
    }
    EXPECT_EQ(palette->getViewModel(), nullptr);
    EXPECT_EQ(list->getViewModel(), nullptr);
    EXPECT_EQ(plain.getViewModel(), nullptr);
    EXPECT_EQ(plain.unbinds, 1);
    EXPECT_EQ(plain.connected_signals(), 0u);
}

TEST_F(ViewLifetime, EmptyingALayerKeepsItsObjectsUntilTheViewsKnow) {
    osg::ref_ptr<iNodeLayer> layer = new iNodeLayer;
    AliveWhenTold probe;
    probe.watched = add(layer.get(), "lvWall", "Paratia"); // held by the layer alone
    ASSERT_EQ(probe.watched->referenceCount(), 1);
    auto list = std::make_unique<iLayerListView>();
    list->setViewModel(layer.get());
    layer->addObjectSelection(probe.watched.get());
    layer->sigAllObjectsRemoved.connect(&probe, &AliveWhenTold::told);
    layer->removeAllObjects();
    EXPECT_EQ(probe.calls, 1);
    EXPECT_TRUE(probe.alive);
    EXPECT_FALSE(probe.watched.valid()); // and freed once everyone was told
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(layer->getSelectionCount(), 0u);
}

} // namespace
