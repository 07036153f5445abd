/*
 * Shapes are put into an iGeometricsLayer, rebuilds are queued or finalize steps announced, and
 * manager->loop() then runs one tick that does the pending work. Shapes, test callbacks and signal
 * spies append strings to the shared geomLog(), so the number and order of its entries show what
 * ran and when. The fixture starts each test with a new manager and an empty log. Since adding a
 * shape already queues a rebuild, several tests run one tick and clear the log before the part
 * they measure. Highlight and material checks depend on an OSG update traversal instead of the
 * tick. The snap tests use static state of iGeometricsLayer, which outlives a single test.
 */
#include "GeometricTestHelpers.h"

#include <gtest/gtest.h>

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iMaterialGroup.h"
#include "framework/scene/interaction/iBaseSnap.h"

#include <osg/LightModel>
#include <osg/Material>
#include <osg/MatrixTransform>
#include <osg/StateSet>
#include <osgUtil/UpdateVisitor>

#include <memory>

namespace {

// A callback that logs its three phases ("begin:", "main:", "end:" and the object's name; the
// main phase adds ":blocked" while the object's sigFinalize is blocked). For the object named
// "chain" its main phase announces the step "second".
class tCallback : public iGeometricGroupCallback {
    // Layer tests refer to this class by the string "tCallback", so the declaration here and the
    // registration further down must both keep that name.
    KESTRUM_DECLARE(tCallback, iGeometricGroupCallback, 1)

public:
    tCallback() { ++live; }
    ~tCallback() override { --live; }
    // Existing instances, tSecondCallback ones included, since constructing the derived class runs
    // this constructor too. The count is shared by the whole process and is not reset by the
    // fixture, so tests that compare it with exact numbers need it to be back at zero when they
    // start.
    static inline int live = 0;

protected:
    // Lets a derived class reuse the three phases with its own log entries. An empty prefix also
    // marks the base class in the main phase.
    virtual std::string prefix() const { return ""; }
    void beginFinalizeImplementation(iGeometricsLayer*, iGeometricGroup* object) override {
        geomLog().push_back(prefix() + "begin:" + object->get_name());
    }
    void finalizeImplementation(iGeometricsLayer*, iGeometricGroup* object) override {
        // The expected logs contain only plain "main:" entries, so a main phase that ran with
        // sigFinalize still blocked would fail the comparison.
        geomLog().push_back(prefix() + "main:" + object->get_name() +
                            (object->sigFinalize.blocked() ? ":blocked" : ""));
        // The prefix test limits the extra announcement to the base class. With object "chain",
        // tCallback announces "second" and tSecondCallback then handles it; without the test,
        // tSecondCallback would announce "second" again from its own main phase.
        if (object->get_name() == "chain" && prefix().empty())
            object->finalize("second");
    }
    void endFinalizeImplementation(iGeometricsLayer*, iGeometricGroup* object) override {
        geomLog().push_back(prefix() + "end:" + object->get_name());
    }
};

class tSecondCallback : public tCallback {
    KESTRUM_DECLARE(tSecondCallback, tCallback, 1)

protected:
    std::string prefix() const override { return "second-"; }
};

// Snaps with a serial number per object made.
class tSnapA : public iBaseSnap {
    KESTRUM_DECLARE(tSnapA, iBaseSnap, 1)

public:
    // Pre-increment numbers the objects from 1. Comparing serials shows whether an object was
    // replaced, which comparing addresses could miss, because a new object may reuse freed memory.
    tSnapA() : serial(++made) {}
    static inline int made = 0;
    int serial;
};

// Has its own counter, so a serial can be compared only with another serial of the same class.
class tSnapB : public iBaseSnap {
    KESTRUM_DECLARE(tSnapB, iBaseSnap, 1)

public:
    tSnapB() : serial(++made) {}
    static inline int made = 0;
    int serial;
};

// Tries the two test classes in turn. A null pointer or any other snap fails both casts and gives
// -1, which no real serial can equal.
int serialOf(iBaseSnap* snap) {
    if (auto* a = dynamic_cast<tSnapA*>(snap))
        return a->serial;
    if (auto* b = dynamic_cast<tSnapB*>(snap))
        return b->serial;
    return -1;
}

} // namespace

// Tests pass class names as strings, and objects are made from those names. A name without a
// registration, such as "tNoSuchSnap", gives no object.
KESTRUM_REGISTER(tCallback)
KESTRUM_REGISTER(tSecondCallback)
KESTRUM_REGISTER(tSnapA)
KESTRUM_REGISTER(tSnapB)

namespace {

// Deriving from sigslot::has_slots ties the connections to the spy's lifetime, so a spy local to a
// test can be destroyed before the layer it watches.
class LayerSpy : public sigslot::has_slots<> {
public:
    // The layer's signals go to the same log as the callback phases, so one comparison checks how
    // the two interleave.
    void watch(iGeometricsLayer* layer) {
        layer->sigFinalizeStarted.connect(this, &LayerSpy::started);
        layer->sigFinalizeFinished.connect(this, &LayerSpy::finished);
        layer->sigObjectFinalizeStarted.connect(this, &LayerSpy::objectStarted);
        layer->sigObjectFinalizeFinished.connect(this, &LayerSpy::objectFinished);
    }
    void started() { geomLog().push_back("sigFinalizeStarted"); }
    void finished() { geomLog().push_back("sigFinalizeFinished"); }
    void objectStarted(iGeometricGroup* o) {
        geomLog().push_back("sigObjectFinalizeStarted:" + o->get_name());
    }
    void objectFinished(iGeometricGroup* o) {
        geomLog().push_back("sigObjectFinalizeFinished:" + o->get_name());
    }
    // Not connected by watch(); a test connects it itself to the signal it wants to time. The name
    // is read on each call, so it can be set after construction. The std::string conversion is
    // needed because two char pointers cannot be added.
    void loop() { geomLog().push_back("loop:" + std::string(name)); }
    const char* name = "";
};

class GeometricsLayer : public testing::Test {
protected:
    // The manager is created before the layer is requested through the static function. The cast
    // leaves layer null if the result has another type, which the first test asserts against.
    GeometricsLayer() : manager(new iLayersManager) {
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        geomLog().clear();
    }

    // The name is set before the object is added, so log entries from then on carry it. Passing
    // false for add leaves the shape outside the layer, for building a parent with children first
    // or for testing an object the layer does not know. The returned reference keeps the shape
    // alive after the layer removes it.
    template <class T = tShape> osg::ref_ptr<T> shape(const std::string& name, bool add = true) {
        osg::ref_ptr<T> object = new T;
        object->set_name(name);
        if (add)
            layer->addObject(object.get(), true);
        return object;
    }

    // Lives until the fixture is destroyed, after the references held in the test body are gone.
    // The layer below is a plain pointer that the fixture does not delete.
    std::unique_ptr<iLayersManager> manager;
    iGeometricsLayer* layer = nullptr;
};

// Looks only at the node's own state set, not at state inherited from its parents. Null means no
// state set or no material in it.
osg::Material* materialOf(osg::Node* node) {
    osg::StateSet* state = node->getStateSet();
    return state ? dynamic_cast<osg::Material*>(state->getAttribute(osg::StateAttribute::MATERIAL)) : nullptr;
}

// Runs the nodes' update callbacks without a viewer. It is separate from manager->loop(), so
// neither stands in for the other.
void updateTraversal(osg::Node* root) {
    osgUtil::UpdateVisitor visitor;
    root->accept(visitor);
}

} // namespace

TEST_F(GeometricsLayer, RootHoldsInputPlanesObjectsAndInteractiveGroup) {
    ASSERT_NE(layer, nullptr);
    auto* root = dynamic_cast<osg::MatrixTransform*>(layer->getRoot());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getDataVariance(), osg::Object::DYNAMIC);
    ASSERT_EQ(root->getNumChildren(), 3u);
    EXPECT_EQ(root->getChild(0), layer->getIPlanes());
    EXPECT_EQ(root->getChild(1), layer->getObjects());
    EXPECT_EQ(root->getChild(2), layer->getInteractiveLayer());
    // containsNode() checks direct children only, so the layer's root must hang immediately under
    // the layers root.
    EXPECT_TRUE(iLayersManager::getLayersRoot()->containsNode(root));

    struct Case {
        osg::Group* group;
        osg::StateAttribute::GLModeValue blend;
    };
    // The groups share everything except the second blend bit. OVERRIDE makes the objects group's
    // blending win over state set further down, while PROTECTED keeps the interactive group's
    // blending from being overridden from above.
    for (const Case& c :
         {Case{layer->getObjects(), osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE},
          Case{layer->getInteractiveLayer(), osg::StateAttribute::ON | osg::StateAttribute::PROTECTED}}) {
        osg::StateSet* state = c.group->getStateSet();
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->getMode(GL_BLEND), c.blend);
        EXPECT_EQ(state->getRenderingHint(), int(osg::StateSet::TRANSPARENT_BIN));
        auto* lightModel =
            dynamic_cast<osg::LightModel*>(state->getAttribute(osg::StateAttribute::LIGHTMODEL));
        ASSERT_NE(lightModel, nullptr);
        EXPECT_TRUE(lightModel->getTwoSided());
        // The state set keeps OVERRIDE on an attribute without modes (the ON bit is for modes).
        EXPECT_NE(state->getAttributePair(osg::StateAttribute::LIGHTMODEL)->second &
                      osg::StateAttribute::OVERRIDE,
                  0u);
    }
}

TEST_F(GeometricsLayer, FiveDeferredUpdatesInOneTickRebuildOnce) {
    osg::ref_ptr<tShape> a = shape("a");
    // A cleared async flag marks an object whose updates are deferred to the tick.
    EXPECT_FALSE(a->getAsyncUpdate()); // queued on adding
    // With the request made on adding, six requests are pending before the tick, yet one rebuild
    // follows. The second loop adds none, so the queue was emptied.
    for (int i = 0; i < 5; ++i)
        a->updateGeometryLater();
    EXPECT_EQ(logCount("object:a"), 0u);
    manager->loop();
    EXPECT_EQ(logCount("object:a"), 1u);
    manager->loop();
    EXPECT_EQ(logCount("object:a"), 1u);
}

TEST_F(GeometricsLayer, ForcedUpdateRebuildsAtOnceAndAgainAtTheTick) {
    osg::ref_ptr<tShape> a = shape("a");
    manager->loop();
    geomLog().clear();
    // The forced rebuild happens inside the call, giving 1, and the object is queued as well, so
    // the next tick brings the count to 2.
    a->updateGeometry(true);
    EXPECT_EQ(logCount("object:a"), 1u);
    manager->loop();
    EXPECT_EQ(logCount("object:a"), 2u);
}

TEST_F(GeometricsLayer, LockedLayerQueuesNothing) {
    osg::ref_ptr<tShape> queued = shape("queued"); // queued before the lock: async flag clear
    manager->loop();
    // The return value is the previous lock state: false here, true when the lock is released
    // below.
    EXPECT_FALSE(layer->lockUnLockGeometricUpdate(true));
    osg::ref_ptr<tShape> added = shape("added");
    // An object added under the lock is not queued and keeps its async flag set, which is why its
    // next updateGeometryLater() rebuilds at once.
    EXPECT_TRUE(added->getAsyncUpdate());
    geomLog().clear();
    added->updateGeometryLater();  // rebuilt at once: nothing defers it
    queued->updateGeometryLater(); // neither rebuilt nor queued
    EXPECT_EQ(geomLog(), std::vector<std::string>{"object:added"});
    manager->loop();
    EXPECT_EQ(geomLog(), std::vector<std::string>{"object:added"});

    EXPECT_TRUE(layer->lockUnLockGeometricUpdate(false));
    manager->loop();
    EXPECT_EQ(geomLog().size(), 1u); // unlocking does not catch up
    // The request made on "queued" under the lock is lost, so a full update has to be asked for.
    // Counting from the last clear, "added" reaches 2, one direct rebuild plus this tick, and
    // "queued" reaches 1.
    layer->forceGeometricUpdate();
    manager->loop();
    EXPECT_EQ(logCount("object:queued"), 1u);
    EXPECT_EQ(logCount("object:added"), 2u);
    EXPECT_FALSE(added->getAsyncUpdate());
}

TEST_F(GeometricsLayer, RemovedObjectLeavesTheQueueWithItsAsyncFlagSet) {
    osg::ref_ptr<tShape> a = shape("a");
    layer->removeObject(a.get(), true);
    EXPECT_TRUE(a->getAsyncUpdate());
    manager->loop();
    EXPECT_EQ(logCount("object:a"), 0u);
    // Its updates no longer reach the layer.
    a->setAsyncUpdate(false);
    // Clearing the flag first matters: with it set, this call would rebuild at once. With it clear
    // the object waits for a layer that no longer takes its requests, so the count stays 0.
    a->updateGeometryLater();
    manager->loop();
    EXPECT_EQ(logCount("object:a"), 0u);
}

TEST_F(GeometricsLayer, ObjectUpdatedDuringAnothersRebuildIsRebuiltAtTheNextPass) {
    osg::ref_ptr<tShape> a = shape("a");
    osg::ref_ptr<tShape> b = shape("b");
    manager->loop();
    // The first tick rebuilds a, whose hook queues b while the queue is being worked through. b
    // waits for the second tick, and the third finds nothing, so the log stops at two entries.
    a->onRebuild = [&] { b->updateGeometryLater(); };
    geomLog().clear();
    a->updateGeometryLater();
    manager->loop();
    EXPECT_EQ(geomLog(), std::vector<std::string>{"object:a"});
    manager->loop();
    EXPECT_EQ(geomLog(), (std::vector<std::string>{"object:a", "object:b"}));
    manager->loop();
    EXPECT_EQ(geomLog().size(), 2u);
}

TEST_F(GeometricsLayer, ObjectDestroyedWhileQueuedIsNeverTouched) {
    iGeometricsLayer::registerGeometryCallback("tShape", "tCallback", "nullcallbackid");
    // A child that cannot be deleted stays attached to its parent and leaves the layer with it,
    // still queued and with a step announced; the parent's removal destroys both.
    osg::ref_ptr<tShape> parent = shape("parent", false);
    // Does not own the child, so it can report the moment the child is destroyed.
    osg::observer_ptr<tShape> child;
    {
        // The inner scope drops this reference, leaving the parent as the child's owner on the
        // test's side.
        osg::ref_ptr<tShape> made = shape("child", false);
        made->setFlag(iNodeFlag::Deletable, false);
        parent->addChild(made.get());
        child = made.get();
    }
    layer->addObject(parent.get(), true);
    // Announcing creates the callback at once, before any tick, so the live count is already 1.
    child->finalize("nullcallbackid");
    EXPECT_EQ(tCallback::live, 1);

    layer->removeObject(parent.get(), true);
    // Releases the test's last hold on the parent and, through it, on the child. The assertion
    // below then shows that neither the rebuild queue nor the announced step keeps the child
    // alive.
    parent = nullptr;
    ASSERT_FALSE(child.valid());
    // Both the rebuild and the finalize step of the destroyed child were pending. The tick must
    // run neither, and the callback must still be freed although its main phase never ran.
    manager->loop();
    EXPECT_EQ(logCount("object:child"), 0u);
    EXPECT_EQ(logCount("main:child"), 0u);
    EXPECT_EQ(tCallback::live, 0);
}

TEST_F(GeometricsLayer, CallbackPhasesRunInOrderWithTheirSignals) {
    iGeometricsLayer::registerGeometryCallback("tShape", "tCallback", "nullcallbackid");
    iGeometricsLayer::registerGeometryCallback("tShape", "tSecondCallback", "second");
    LayerSpy spy;
    spy.watch(layer);
    osg::ref_ptr<tShape> one = shape("one");
    osg::ref_ptr<tShape> chain = shape("chain");
    // Uses up the rebuilds queued by adding the shapes, so that no "object:" entries mix with the
    // finalize log.
    manager->loop();
    geomLog().clear();

    one->finalize("nullcallbackid");
    chain->finalize("nullcallbackid");
    one->finalize("nullcallbackid"); // announced already: dropped
    one->finalize("unknown step");   // matches no registration
    // One callback for each of the two objects; the repeated and the unknown announcement create
    // none.
    EXPECT_EQ(tCallback::live, 2);
    EXPECT_TRUE(geomLog().empty()); // nothing runs before the tick

    // A phase is run for all announced objects before the next phase begins. "second" is announced
    // in the main pass, when the begin pass is over, so it logs second-main and second-end but no
    // second-begin. For the same reason chain has one started signal and two finished signals.
    manager->loop();
    // The step "second" announced by chain's main phase joins the running passes.
    EXPECT_EQ(geomLog(),
              (std::vector<std::string>{
                  "sigFinalizeStarted", "begin:one", "sigObjectFinalizeStarted:one", "begin:chain",
                  "sigObjectFinalizeStarted:chain", "main:one", "main:chain", "second-main:chain", "end:one",
                  "sigObjectFinalizeFinished:one", "end:chain", "sigObjectFinalizeFinished:chain",
                  "second-end:chain", "sigObjectFinalizeFinished:chain", "sigFinalizeFinished"}));
    EXPECT_EQ(tCallback::live, 0);
    EXPECT_FALSE(chain->sigFinalize.blocked());

    geomLog().clear();
    // A tick with no announced steps still sends the layer's own started and finished signals, but
    // no signals for objects.
    manager->loop();
    EXPECT_EQ(geomLog(), (std::vector<std::string>{"sigFinalizeStarted", "sigFinalizeFinished"}));
}

TEST_F(GeometricsLayer, CallbacksFollowTheExactClassAndAreCreatedOncePerAnnouncement) {
    // Registered twice: still one callback per announcement.
    iGeometricsLayer::registerGeometryCallback("tShape", "tCallback", "nullcallbackid");
    iGeometricsLayer::registerGeometryCallback("tShape", "tCallback", "nullcallbackid");
    // A callback class that cannot be created adds nothing, and the valid registration for the
    // same step keeps working.
    iGeometricsLayer::registerGeometryCallback("tShape", "tNoSuchCallback", "nullcallbackid");
    osg::ref_ptr<tShape> base = shape("base");
    osg::ref_ptr<tShapeChild> derived = shape<tShapeChild>("derived");
    osg::ref_ptr<tShape> outside = shape("outside", false);
    base->finalize("nullcallbackid");
    derived->finalize("nullcallbackid"); // a registration for the base class does not apply
    outside->finalize("nullcallbackid"); // not in the layer
    EXPECT_EQ(tCallback::live, 1);

    // A blocked sigFinalize announces nothing.
    {
        // The block lasts until the closing brace, after which the same announcement works again.
        sigslot::block_guard block(base->sigFinalize);
        // Runs the step still pending from above, bringing the live count to 0. Otherwise the
        // check below could not tell an old callback from a newly created one.
        layer->finalizeAll();
        geomLog().clear();
        base->finalize("nullcallbackid");
        EXPECT_EQ(tCallback::live, 0);
    }
    base->finalize("nullcallbackid");
    // Runs the announced steps immediately, without a manager tick.
    layer->finalizeAll();
    EXPECT_EQ(geomLog(), (std::vector<std::string>{"begin:base", "main:base", "end:base"}));
    EXPECT_EQ(tCallback::live, 0);
}

TEST_F(GeometricsLayer, UpdateTraversalHighlightsGreysAndAppliesMaterials) {
    iNodeLayer* materials = iLayersManager::registerNodeLayerClass("iMaterialsLayer", "iMaterialsLayer");
    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    materials->addObject(material.get(), true);
    material->set_diffuse(osg::Vec4f(0, 0, 1, 1)); // fills the material's state set

    osg::ref_ptr<tShape> selected = shape("selected");
    osg::ref_ptr<tShape> plain = shape("plain");
    osg::ref_ptr<tShape> locked = shape("locked");
    osg::ref_ptr<tShape> unhighlighted = shape("unhighlighted");
    osg::ref_ptr<tShape> textured = shape("textured");
    osg::ref_ptr<tShape> coloured = shape("coloured");
    locked->set_selectable(false);
    unhighlighted->setFlag(iNodeFlag::SelectionHighlight, false);
    layer->addObjectSelection(selected.get());
    layer->addObjectSelection(unhighlighted.get());
    // With its colour switched off this object takes the material's state set in the traversal,
    // while "coloured" has the same material but keeps its colour on.
    textured->set_usecolor(false);
    textured->set_material(iMaterialGroupObserver(material.get()));
    coloured->set_material(iMaterialGroupObserver(material.get()));
    EXPECT_EQ(coloured->getStateSet(), material->getStateSet()); // the link shares the state

    for (osg::Node* node : {selected.get(), plain.get(), locked.get()})
        EXPECT_NE(dynamic_cast<iGeometricsLayerUpdateCallback*>(node->getUpdateCallback()), nullptr);

    // Highlight and grey are applied here, not when the selection or the selectable flag changes.
    updateTraversal(layer->getRoot());

    osg::Material* highlight = materialOf(selected.get());
    ASSERT_NE(highlight, nullptr);
    EXPECT_EQ(highlight->getEmission(osg::Material::FRONT), osg::Vec4f(0.95f, 0.61f, 0.11f, 1.f));
    EXPECT_EQ(highlight->getDiffuse(osg::Material::BACK), osg::Vec4f(0, 0, 0, 0.65f));
    EXPECT_EQ(highlight->getColorMode(), osg::Material::AMBIENT_AND_DIFFUSE);
    EXPECT_EQ(selected->getStateSet()->getMode(GL_LIGHTING),
              osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);
    EXPECT_EQ(selected->getStateSet()->getMode(GL_BLEND),
              osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);

    osg::Material* grey = materialOf(locked.get());
    ASSERT_NE(grey, nullptr);
    EXPECT_EQ(grey->getAmbient(osg::Material::FRONT), osg::Vec4f(0.2f, 0.2f, 0.2f, 0.2f));
    EXPECT_EQ(grey->getSpecular(osg::Material::FRONT), osg::Vec4f(0.2f, 0.2f, 0.2f, 0.2f));

    EXPECT_EQ(materialOf(unhighlighted.get()), nullptr); // drawn with its normal state
    EXPECT_EQ(materialOf(plain.get()), nullptr);
    EXPECT_EQ(textured->getStateSet(), material->getStateSet());
    EXPECT_NE(coloured->getStateSet(), material->getStateSet()); // uses its colour: the shared state is left
    // The material's state set is shared by the objects linked to it, so writing a highlight or
    // grey into it would recolour them all.
    EXPECT_EQ(materialOf(material.get()), material->getMaterial()); // and never changed

    // Deselected, the highlight goes at the next traversal.
    layer->removeObjectSelection(selected.get());
    updateTraversal(layer->getRoot());
    EXPECT_EQ(materialOf(selected.get()), nullptr);

    // Filtered out by the selection filter: greyed like an unselectable object.
    layer->setSelectionFilter({"tShapeChild"});
    // "plain" is a tShape and the filter names only tShapeChild, so the object that was drawn
    // normally above turns grey at the next traversal.
    layer->setSelectionFilterActive(true);
    updateTraversal(layer->getRoot());
    ASSERT_NE(materialOf(plain.get()), nullptr);
    EXPECT_EQ(materialOf(plain.get())->getAmbient(osg::Material::FRONT), osg::Vec4f(0.2f, 0.2f, 0.2f, 0.2f));
}

TEST_F(GeometricsLayer, EveryNodeGetsAnUpdateCallbackUnlessItHasOne) {
    osg::ref_ptr<iNodeGroup> node = new iNodeGroup;
    osg::ref_ptr<osg::NodeCallback> own = new osg::NodeCallback;
    osg::ref_ptr<iNodeGroup> withCallback = new iNodeGroup;
    // Set before adding, so the layer finds the node's callback slot taken and must leave it as it
    // is.
    withCallback->setUpdateCallback(own.get());
    layer->addObject(node.get(), true);
    layer->addObject(withCallback.get(), true);
    auto* callback = dynamic_cast<iGeometricsLayerUpdateCallback*>(node->getUpdateCallback());
    ASSERT_NE(callback, nullptr);
    EXPECT_EQ(callback->getLayer(), layer);
    EXPECT_EQ(withCallback->getUpdateCallback(), own.get());
}

// isObjectFiltered() returns true for an object that passes the filter, not for one held back. An
// inactive or empty filter lets the objects through; otherwise the class must be accepted by the
// listed names.
TEST_F(GeometricsLayer, SelectionFilterTest) {
    osg::ref_ptr<tShape> base = shape("base");
    osg::ref_ptr<tShapeChild> derived = shape<tShapeChild>("derived");
    EXPECT_TRUE(layer->isObjectFiltered(base.get())); // filter inactive
    layer->setSelectionFilter({"tShapeChild"});
    EXPECT_TRUE(layer->isObjectFiltered(base.get())); // still inactive
    layer->setSelectionFilterActive(true);
    EXPECT_FALSE(layer->isObjectFiltered(base.get()));
    EXPECT_TRUE(layer->isObjectFiltered(derived.get()));
    layer->setSelectionFilter({});
    EXPECT_TRUE(layer->isObjectFiltered(base.get())); // active but empty
}

TEST_F(GeometricsLayer, HideUnselectedKeepsTheParentsOfTheSelection) {
    osg::ref_ptr<tShape> group = shape("group", false);
    osg::ref_ptr<tShape> picked = shape("picked", false);
    osg::ref_ptr<tShape> sibling = shape("sibling", false);
    group->addChild(picked.get());
    group->addChild(sibling.get());
    layer->addObject(group.get(), true);
    osg::ref_ptr<tShape> other = shape("other");
    layer->addObjectSelection(picked.get());

    // The selected shape lies inside "group", and a zero node mask on a parent stops OSG from
    // visiting its whole subtree. The group must therefore stay visible although it is not
    // selected, while its other child is hidden.
    layer->hideUnSelected(nullptr);
    EXPECT_TRUE(group->isFlagSet(iNodeFlag::Visible));
    EXPECT_NE(group->getNodeMask(), 0u);
    EXPECT_TRUE(picked->isFlagSet(iNodeFlag::Visible));
    EXPECT_FALSE(sibling->isFlagSet(iNodeFlag::Visible));
    EXPECT_FALSE(other->isFlagSet(iNodeFlag::Visible));
    EXPECT_TRUE(iNodeGroup::isNodeFlagSet(layer->getObjects(), iNodeFlag::Visible));

    layer->showAll();
    for (tShape* s : {group.get(), picked.get(), sibling.get(), other.get()})
        EXPECT_TRUE(s->get_visible()) << s->get_name();
    layer->hideSelected();
    EXPECT_FALSE(picked->get_visible());
    layer->showSelected();
    EXPECT_TRUE(picked->get_visible());
    layer->hideAll();
    EXPECT_FALSE(other->get_visible());
    // Hiding everything also clears the mask of the objects group itself, so the traversal stops
    // there.
    EXPECT_EQ(layer->getObjects()->getNodeMask(), 0u);
}

TEST_F(GeometricsLayer, ForceGeometricUpdateQueuesEveryGeometricObject) {
    osg::ref_ptr<tShape> outer = shape("outer", false);
    osg::ref_ptr<tShape> inner = shape("inner", false);
    outer->addChild(inner.get());
    layer->addObject(outer.get(), true);
    osg::ref_ptr<iNodeGroup> node = new iNodeGroup;
    // A node without geometry takes part too, to show that a forced update copes with it in the
    // layer.
    layer->addObject(node.get(), true);
    manager->loop();
    geomLog().clear();
    layer->forceGeometricUpdate();
    manager->loop();
    EXPECT_EQ(logCount("object:outer"), 1u);
    // The inner shape was added only through its parent, so the forced update has to walk down the
    // tree to reach it.
    EXPECT_EQ(logCount("object:inner"), 1u);
    // Through the renderer base, as renderer option panels do.
    iGeometryRenderer::forceGeometricLayerUpdate();
    manager->loop();
    // The log was not cleared in between, so this is one rebuild from each of the two forced
    // updates.
    EXPECT_EQ(logCount("object:inner"), 2u);
}

TEST_F(GeometricsLayer, MaterialSwitchesSetTheObjectState) {
    iNodeLayer* materials = iLayersManager::registerNodeLayerClass("iMaterialsLayer", "iMaterialsLayer");
    osg::ref_ptr<iMaterialGroup> material = new iMaterialGroup;
    materials->addObject(material.get(), true);
    osg::ref_ptr<tShape> object = shape("o");
    object->set_material(iMaterialGroupObserver(material.get()));
    EXPECT_EQ(object->getStateSet(), material->getStateSet());
    object->set_usecolor(false);
    // Switching the colour off and on again ends with a state set of the object's own. Turning on
    // usematerial goes back to the shared one.
    object->set_usecolor(true);
    EXPECT_NE(object->getStateSet(), material->getStateSet());
    object->set_usematerial(true);
    EXPECT_EQ(object->getStateSet(), material->getStateSet());
    // An empty observer removes the link. The object must then have its own state set, since later
    // changes to it would otherwise reach the material.
    object->set_material(iMaterialGroupObserver());
    ASSERT_NE(object->getStateSet(), nullptr);
    EXPECT_NE(object->getStateSet(), material->getStateSet());
}

TEST_F(GeometricsLayer, EditingLayerHangsUnderThisOneAndLoopsAfterIt) {
    iGeometricsLayer* editing = layer->getEditingLayer();
    ASSERT_NE(editing, nullptr);
    // Asking again returns the same layer instead of making another.
    EXPECT_EQ(layer->getEditingLayer(), editing);
    ASSERT_EQ(layer->getRoot()->getNumChildren(), 4u);
    // The editing layer's objects group is attached directly, not its root, and its interactive
    // group goes inside this layer's interactive group.
    EXPECT_EQ(layer->getRoot()->getChild(3), editing->getObjects());
    EXPECT_TRUE(layer->getInteractiveLayer()->containsNode(editing->getInteractiveLayer()));
    EXPECT_EQ(editing->getObjects()->getStateSet()->getMode(GL_BLEND),
              osg::StateAttribute::ON | osg::StateAttribute::OVERRIDE);

    osg::ref_ptr<tShape> handle = new tShape;
    handle->set_name("handle");
    editing->addObject(handle.get(), true);
    LayerSpy main;
    main.name = "main";
    layer->sigEndLoop.connect(&main, &LayerSpy::loop);
    manager->loop();
    // The editing layer's loop is connected first, so it runs before the later listener.
    EXPECT_EQ(geomLog(), (std::vector<std::string>{"object:handle", "loop:main"}));
}

// The registry is static, so the list sizes checked here require that no snap was registered
// earlier in the process.
TEST(GeometricsSnaps, RegistryKeepsOneObjectPerClassInNameOrder) {
    EXPECT_TRUE(iGeometricsLayer::registerSnapClass("tSnapB"));
    ASSERT_EQ(iGeometricsLayer::getSnapObjectsList().size(), 1u);
    // The serial is kept rather than the pointer, because the next registration replaces the
    // object.
    const int firstB = serialOf(iGeometricsLayer::getSnapObject("tSnapB"));

    EXPECT_TRUE(iGeometricsLayer::registerSnapClass("tSnapA"));
    const std::vector<iBaseSnap*>& snaps = iGeometricsLayer::getSnapObjectsList();
    ASSERT_EQ(snaps.size(), 2u);
    EXPECT_STREQ(snaps[0]->getClassName(), "tSnapA"); // name order, not registration order
    EXPECT_STREQ(snaps[1]->getClassName(), "tSnapB");
    EXPECT_NE(serialOf(snaps[1]), firstB); // every object was replaced

    const int a = serialOf(snaps[0]);
    const int b = serialOf(snaps[1]);
    // A repeated name is refused and leaves the existing objects alone, as the unchanged serials
    // of both classes show.
    EXPECT_FALSE(iGeometricsLayer::registerSnapClass("tSnapA"));
    EXPECT_EQ(serialOf(iGeometricsLayer::getSnapObject("tSnapA")), a);
    EXPECT_EQ(serialOf(iGeometricsLayer::getSnapObject("tSnapB")), b);

    // A name the registry cannot create, or that is no snap, yields no object.
    EXPECT_TRUE(iGeometricsLayer::registerSnapClass("tNoSuchSnap"));
    // The result tells only that the name was new, not that an object was made: both calls return
    // true, yet the list stays at 2.
    EXPECT_TRUE(iGeometricsLayer::registerSnapClass("iNodeGroup"));
    EXPECT_EQ(iGeometricsLayer::getSnapObjectsList().size(), 2u);
    EXPECT_EQ(iGeometricsLayer::getSnapObject("tNoSuchSnap"), nullptr);
    EXPECT_EQ(iGeometricsLayer::getSnapObject("iBaseSnap"), nullptr);
}

TEST(GeometricsSnaps, FilterSignalsOnlyWhenReplaced) {
    class Counter : public sigslot::has_slots<> {
    public:
        int n = 0;
        void changed() { ++n; }
    } counter;
    iGeometricsLayer::sigSnapFilterChanged.connect(&counter, &Counter::changed);
    EXPECT_FALSE(iGeometricsLayer::getSnapFilterActive());
    iGeometricsLayer::setSnapFilter({"tShape"});
    EXPECT_EQ(counter.n, 1);
    EXPECT_EQ(iGeometricsLayer::getSnapFilter(), std::set<std::string>{"tShape"});
    iGeometricsLayer::setSnapFilterActive(true);
    EXPECT_TRUE(iGeometricsLayer::getSnapFilterActive());
    // Switching the filter on does not signal, so the count is still the 1 from replacing the set.
    EXPECT_EQ(counter.n, 1);
    // The switch is static and would otherwise stay on for tests that run later.
    iGeometricsLayer::setSnapFilterActive(false);
}

TEST_F(GeometricsLayer, RenderersOfFilteredClassesAreHidden) {
    useRenderer("tBoxShape", "tRenderer");
    osg::ref_ptr<tBoxShape> object = shape<tBoxShape>("box");
    manager->loop();
    // The pointer is used again after each rebuild below, which relies on the container keeping
    // the same renderer node.
    osg::Node* renderer = rendererContainer(object.get())->getChild(0);
    EXPECT_EQ(renderer->getNodeMask(), 1u);

    iGeometryRenderer::getClassFilter().insert("tBoxShape");
    // The filter has its effect when the object is rebuilt, so a forced update is made after each
    // change instead of waiting for a tick.
    object->updateGeometry(true);
    EXPECT_EQ(renderer->getNodeMask(), 0u);
    EXPECT_EQ(renderer->asGroup()->getNumChildren(), 0u); // a hidden renderer is not rebuilt
    // The filter is reached through a static function and outlives this test, so it is emptied
    // here. The next rebuild then restores the mask to 1 and gives the renderer its one child
    // back.
    iGeometryRenderer::getClassFilter().clear();
    object->updateGeometry(true);
    EXPECT_EQ(renderer->getNodeMask(), 1u);
    EXPECT_EQ(renderer->asGroup()->getNumChildren(), 1u);
}
