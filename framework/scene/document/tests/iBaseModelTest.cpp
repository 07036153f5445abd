/*
 * Tests the object model mainly by comparing the whole list of signals an operation emits,
 * together with the tree, ids and selection it leaves. The fixture makes a new model with the id L
 * and connects a spy before the test body runs. A test builds named objects, often clears the spy
 * just before the step of interest, and then compares, so an extra, absent or reordered signal
 * fails. Objects are held by ref_ptr, so they can still be examined after the model has let go of
 * them.
 */
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iTransformGroup.h"

#include "SignalSpy.h"

#include <gtest/gtest.h>

#include <osg/Geode>

namespace {

// A model whose id the tests can set, as the layers manager does for a layer.
class TestModel : public iBaseModel {
public:
    using iBaseModel::removeObjectImplementation;
    using iBaseModel::setModelId;
    using iBaseModel::beginLock;
    using iBaseModel::endLock;
    // Starts false, so a loop that did not reach the callback below would fail the tests that
    // expect true.
    bool lockedInCallbacks = false;
    void processPendingCallBacks() override { lockedInCallbacks = isLocked(); }
};

// Gives each test its own model and spy, so no signal or object carries over from one test to the
// next.
class Model : public testing::Test {
protected:
    Model() : model(new TestModel) {
        // The spy prints scene-graph names, so the root needs one to show up as "root" in the
        // expected lists.
        model->getRoot()->setName("root");
        model->setModelId("L");
        // Connected last, so nothing emitted by the set-up above gets into the list.
        spy.watch(*model);
    }

    // The expected lists rely on set_name() also setting the scene-graph name that the spy prints.
    template <class T = iNodeGroup> osg::ref_ptr<T> object(const std::string& name) {
        osg::ref_ptr<T> o = new T;
        o->set_name(name);
        return o;
    }

    // Declared before the spy and so destroyed after it: the model still exists while the spy goes
    // away.
    osg::ref_ptr<TestModel> model;
    SignalSpy spy;
};

using Events = std::vector<std::string>;

} // namespace

// Automatic names use a process-wide counter; every other test names its objects, so in a
// fresh process (each test runs in its own under CTest) the first generated name ends in _0.
TEST_F(Model, AutomaticNames) {
    // The automatic name is the class alias, an underscore and the counter, so the alias is set
    // before any object is made.
    Kestrum::setClassAlias("iTransformGroup", "Trasformazione");
    osg::ref_ptr<iTransformGroup> a = new iTransformGroup, b = new iTransformGroup;
    model->addObject(a.get(), true);
    model->addObject(b.get(), true);
    EXPECT_EQ(a->get_name(), "Trasformazione_0");
    EXPECT_EQ(b->get_name(), "Trasformazione_1");
    EXPECT_EQ(a->getName(), "Trasformazione_0");

    osg::ref_ptr<iNodeGroup> named = object("Palo 1");
    model->addObject(named.get(), true);
    EXPECT_EQ(named->get_name(), "Palo 1");

    // With automatic naming off, an object without a name keeps its empty name when added instead
    // of taking the next number.
    EXPECT_TRUE(model->setAutoNaming(false));
    osg::ref_ptr<iNodeGroup> unnamed = new iNodeGroup;
    model->addObject(unnamed.get(), true);
    EXPECT_EQ(unnamed->get_name(), "");
}

TEST_F(Model, SignalsAreDeclaredInTableOrder) {
    // Members declared one after another lie at rising addresses, so comparing addresses checks
    // the order of declaration. A signal moved in the class must be moved here too.
    const void* order[] = {&model->sigObjectAdded,
                           &model->sigObjectRemoved,
                           &model->sigBeginRemovingAllObjects,
                           &model->sigAllObjectsRemoved,
                           &model->sigBeginRemovingSelectedObjects,
                           &model->sigSelectedObjectsRemoved,
                           &model->sigObjectsGroupChanged,
                           &model->sigBeginParentChanging,
                           &model->sigEndParentChanging,
                           &model->sigParentChanged,
                           &model->sigModelChanged,
                           &model->sigCurrentRootObjectChanged,
                           &model->sigObjectSelectionAdded,
                           &model->sigObjectSelectionRemoved,
                           &model->sigObjectsSelectionCleared,
                           &model->sigObjectsSelectionChanged,
                           &model->sigSelectionFilterChanged,
                           &model->sigNodeFlagChanged,
                           &model->sigNodeFlagsChanged,
                           &model->sigNodesFlagsChanged,
                           &model->sigInstantiableClassesChanged,
                           &model->sigBeginLoop,
                           &model->sigEndLoop};
    // Comparing neighbours is enough to prove the whole order. The message counts from 1 and names
    // the later one of the pair: i = 1 reports signal 2.
    for (std::size_t i = 1; i < std::size(order); ++i)
        EXPECT_LT(order[i - 1], order[i]) << "signal " << i + 1;
}

TEST_F(Model, RecursiveAddRegistersDescendantsParentFirst) {
    osg::ref_ptr<iNodeGroup> a = object("A"), b = object("B"), c = object("C"), hidden = object("X");
    osg::ref_ptr<osg::Group> plain = new osg::Group, container = new osg::Group;
    osg::ref_ptr<osg::Geode> geode = new osg::Geode;
    plain->setName("P");
    // This name marks a container of renderer nodes. The model must neither register it nor enter
    // it, which is why X, a document object, must stay unknown below.
    container->setName("__#iGeometricRendererNodes#__");
    a->addChild(b);
    a->addChild(geode);
    a->addChild(container);
    a->addChild(plain);
    container->addChild(hidden);
    b->addChild(c);
    c->setLayerId("other");

    model->addObject(a.get(), true);

    // Depth first: B and its child C come before P, the later child of A. The geode, the container
    // and X do not appear, which leaves four objects.
    EXPECT_EQ(spy.events, (Events{"sigObjectAdded(A)", "sigObjectsGroupChanged()", "sigObjectAdded(B)",
                                  "sigObjectsGroupChanged()", "sigObjectAdded(C)", "sigObjectsGroupChanged()",
                                  "sigObjectAdded(P)", "sigObjectsGroupChanged()"}));
    EXPECT_EQ(model->getObjectsCount(), 4);
    EXPECT_EQ(a->getLayerId(), "L");
    // A plain group has no layer id accessor of its own, so the id is read through the static
    // function.
    EXPECT_EQ(iNodeGroup::getNodeLayerId(plain.get()), "L");
    EXPECT_EQ(c->getLayerId(), "other"); // an existing layer id stays
    EXPECT_EQ(hidden->getLayerId(), "");
    EXPECT_EQ(a->getParent(0), model->getRoot());

    // The object walk: document objects only, renderer containers and geodes not entered.
    iNodeList list;
    model->getObjectsList(model->getRoot(), list);
    std::vector<std::string> names;
    for (auto& n : list)
        names.push_back(n->getName());
    // P counts as one of the four registered objects but is absent here, since it is not a
    // document object.
    EXPECT_EQ(names, (std::vector<std::string>{"A", "B", "C"}));

    // Flag changes of registered objects reach the model's listeners.
    spy.clear();
    b->setFlag(4, false);
    // Flag 4 is bit 0x10, so ffffffff becomes ffffffef. The change was made on the object itself,
    // so the model only forwards the two signals and adds none of its own.
    EXPECT_EQ(spy.events, (Events{"sigNodeFlagChanged(B,4,0)", "sigNodeFlagsChanged(B,ffffffff,ffffffef)"}));
}

TEST_F(Model, RemoveAllObjectsEmitsItsFourSignals) {
    osg::ref_ptr<iNodeGroup> a = object("A"), b = object("B");
    model->addObject(a.get(), true);
    model->addObject(b.get(), true);
    // The selection and the current root both point at A, so the removal has to reset both.
    model->addObjectSelection(a.get());
    model->setCurrentRootObject(a.get());
    spy.clear();

    model->removeAllObjects();

    // The removal is told as a whole: there is no sigObjectRemoved for A or B and no selection
    // signal, although A was selected. Listeners that track single objects must also handle
    // sigAllObjectsRemoved.
    EXPECT_EQ(spy.events, (Events{"sigBeginRemovingAllObjects()", "sigCurrentRootObjectChanged(A,root)",
                                  "sigAllObjectsRemoved()", "sigObjectsGroupChanged()"}));
    EXPECT_EQ(model->getObjectsCount(), 0);
    EXPECT_EQ(model->getSelectionCount(), 0u);
    EXPECT_FALSE(model->isObjectSelected(a.get()));
    EXPECT_EQ(model->getRoot()->getNumChildren(), 0u);
    EXPECT_EQ(a->getLayerId(), "L"); // left as it was
}

TEST_F(Model, ChangeParentRefusalsEmitNothing) {
    osg::ref_ptr<iNodeGroup> p = object("P"), q = object("Q");
    osg::ref_ptr<iTransformGroup> t = object<iTransformGroup>("T");
    osg::ref_ptr<osg::Group> outside = new osg::Group;
    osg::ref_ptr<osg::Group> container = new osg::Group;
    container->setName("__#iGeometricRendererNodes#__");
    model->addObject(p.get(), true);
    model->addObject(q.get(), true);
    model->addChildObject(p.get(), t.get(), true);
    // Attached directly, without the model, so that P really is its parent and only the
    // container's name is left as the reason for the refusal below.
    p->addChild(container);
    spy.clear();

    struct Case {
        const char* name;
        osg::Node* node;
        osg::Group* from;
        osg::Group* to;
    };
    // Each row breaks one condition and keeps the others valid, so a failure points at a single
    // check.
    const Case refusals[] = {
        {"equal parents", t.get(), p.get(), p.get()},
        {"no old parent", t.get(), nullptr, q.get()},
        {"no new parent", t.get(), p.get(), nullptr},
        {"new parent outside the model", t.get(), p.get(), outside.get()},
        {"renderer container", container.get(), p.get(), q.get()},
    };
    for (const Case& c : refusals) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(model->changeParent(c.node, c.from, c.to));
        EXPECT_TRUE(spy.events.empty());
    }
    EXPECT_EQ(t->getParent(0), p.get());

    // A position and a rotation make the local matrix differ from the identity; otherwise the
    // comparison after the move would prove little.
    t->set_position(osg::Vec3f(1, 2, 3));
    t->set_rotation(osg::Vec3f(0.5f, 0, 0));
    const osg::Matrixd local = t->getMatrix();
    ASSERT_TRUE(model->changeParent(t.get(), p.get(), q.get()));
    // A move emits no sigObjectAdded or sigObjectRemoved: T stays registered throughout. The
    // arguments are the node, the old parent and the new one.
    EXPECT_EQ(spy.events, (Events{"sigBeginParentChanging(T,P,Q)", "sigEndParentChanging(T,P,Q)",
                                  "sigParentChanged(T,P,Q)", "sigObjectsGroupChanged()"}));
    EXPECT_EQ(t->getNumParents(), 1u);
    EXPECT_EQ(t->getParent(0), q.get());
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(t->getMatrix()(r, c), local(r, c), 1e-6);
}

TEST_F(Model, RemovalSkipsUndeletableObjects) {
    osg::ref_ptr<iNodeGroup> parent = object("P"), keep = object("K"), go = object("G");
    model->addObject(parent.get(), true);
    model->addChildObject(parent.get(), keep.get(), true);
    model->addChildObject(parent.get(), go.get(), true);
    // Flag 2 off makes an object undeletable.
    keep->setFlag(2, false);
    // A second spy keeps the objects' own signals out of the model's list.
    SignalSpy objects;
    objects.watch(*keep);
    objects.watch(*go);
    objects.watch(*parent);
    spy.clear();

    // Refused without a signal, and K stays where it was.
    model->removeObject(keep.get(), true);
    EXPECT_TRUE(spy.events.empty());
    EXPECT_EQ(keep->getParent(0), parent.get());

    // Makes P the current root, so that removing it has to put the model's root back; the signal
    // of this step itself is cleared away next.
    model->setCurrentRootObject(parent.get());
    spy.clear();
    model->removeObject(parent.get(), true);
    // The deletable child goes first; the other leaves with its parent without a signal.
    EXPECT_EQ(spy.events, (Events{"sigObjectRemoved(G)", "sigObjectsGroupChanged()", "sigObjectRemoved(P)",
                                  "sigCurrentRootObjectChanged(P,root)", "sigObjectsGroupChanged()"}));
    EXPECT_EQ(objects.events, (Events{"sigRemoved(G)", "sigRemoved(P)"}));
    EXPECT_EQ(model->getObjectsCount(), 1); // K was never unregistered
    EXPECT_EQ(model->getRoot()->getNumChildren(), 0u);
    EXPECT_EQ(keep->getParent(0), parent.get());
    // The id was the model's own L, so the removal clears it. removeAllObjects() leaves it, and a
    // foreign id survives either way of removal shown in RemovalKeepsAForeignLayerId.
    EXPECT_EQ(parent->getLayerId(), "");
    // G was detached from P on its own, whereas K still hangs under P.
    EXPECT_EQ(go->getNumParents(), 0u);

    // A removed object no longer forwards its flag signals.
    spy.clear();
    go->setFlag(4, false);
    EXPECT_TRUE(spy.events.empty());
}

TEST_F(Model, RemovalKeepsAForeignLayerId) {
    osg::ref_ptr<iNodeGroup> a = object("A");
    // Set before the add, which does not replace an existing id, so at removal the id differs from
    // the model's L.
    a->setLayerId("other");
    model->addObject(a.get(), true);
    model->removeObject(a.get(), true);
    EXPECT_EQ(a->getLayerId(), "other");
}

TEST_F(Model, RemoveObjectImplementationKeepsTheTree) {
    osg::ref_ptr<iNodeGroup> a = object("A"), b = object("B");
    model->addObject(a.get(), true);
    model->addChildObject(a.get(), b.get(), true);
    spy.clear();
    iNodeList removed;
    // Unregisters the subtree, children before parents, and lists what it removed. It neither
    // detaches the nodes nor emits sigObjectsGroupChanged, so A still hangs under the root while
    // the object count is already 0.
    model->removeObjectImplementation(a.get(), true, removed);
    ASSERT_EQ(removed.size(), 2u);
    EXPECT_EQ(removed[0], b.get());
    EXPECT_EQ(removed[1], a.get());
    EXPECT_EQ(spy.events, (Events{"sigObjectRemoved(B)", "sigObjectRemoved(A)"}));
    EXPECT_EQ(a->getParent(0), model->getRoot());
    EXPECT_EQ(model->getObjectsCount(), 0);
}

TEST_F(Model, CloneNamesCopiesAndChoosesIds) {
    osg::ref_ptr<iTransformGroup> a = object<iTransformGroup>("A");
    osg::ref_ptr<iNodeGroup> child = object("B"), frozen = object("F");
    a->addChild(child);
    // Flag 9 off makes an object refuse to be cloned.
    frozen->setFlag(9, false);
    model->addObject(a.get(), true);
    model->addObject(frozen.get(), true);

    iNodeList clones;
    // The third argument asks for the clones to be added and selected, the fourth for new unique
    // ids. Here the copy gets an id of its own but stays outside the model.
    ASSERT_TRUE(model->cloneObjects({a, child}, clones, false, true));
    ASSERT_EQ(clones.size(), 1u); // the child goes with its parent
    iTransformGroup* clone = dynamic_cast<iTransformGroup*>(clones[0].get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->get_name(), "Copia di A");
    EXPECT_NE(clone->getUniqueId(), a->getUniqueId());
    ASSERT_EQ(clone->getNumChildren(), 1u);
    iNodeGroup* childClone = dynamic_cast<iNodeGroup*>(clone->getChild(0));
    ASSERT_NE(childClone, nullptr);
    // The child is copied as well, not shared between the original and the clone.
    EXPECT_NE(childClone, child.get());
    EXPECT_EQ(childClone->get_name(), "Copia di B");
    EXPECT_EQ(clone->getNumParents(), 0u); // not added

    clones.clear();
    ASSERT_TRUE(model->cloneObjects({a}, clones, false, false));
    // With false as the last argument the clone carries the same id as its source.
    EXPECT_EQ(dynamic_cast<iNodeGroup*>(clones[0].get())->getUniqueId(), a->getUniqueId());

    clones.clear();
    EXPECT_FALSE(model->cloneObjects({frozen}, clones, true, true));
    EXPECT_TRUE(clones.empty());

    // With add and select the clone joins the model, selected.
    spy.clear();
    clones.clear();
    ASSERT_TRUE(model->cloneObjects({child}, clones, true, true));
    EXPECT_EQ(clones[0]->getName(), "Copia di B");
    EXPECT_TRUE(model->isObjectSelected(clones[0].get()));
    // The copy goes directly under the root, although B itself hangs under A.
    EXPECT_EQ(clones[0]->getParent(0), model->getRoot());
}

TEST_F(Model, IndexByUniqueId) {
    osg::ref_ptr<iNodeGroup> a = object("A"), b = object("B");
    model->addObject(a.get(), true);
    model->addObject(b.get(), true);
    const std::int32_t oldId = a->getUniqueId();
    EXPECT_EQ(model->findObjectByUniqueId(oldId), a.get());

    // The index does not see an id change without an add or a removal.
    a->setUniqueId(Kestrum::generateUniqueId());
    EXPECT_EQ(model->findObjectByUniqueId(oldId), a.get());
    EXPECT_EQ(model->findObjectByUniqueId(a->getUniqueId()), nullptr);

    // Removing B refreshes the index for the other objects too: from here A is found by its new id
    // and no longer by the old one.
    model->removeObject(b.get(), true);
    EXPECT_EQ(model->findObjectByUniqueId(b->getUniqueId()), nullptr);
    EXPECT_EQ(model->findObjectByUniqueId(a->getUniqueId()), a.get());
    EXPECT_EQ(model->findObjectByUniqueId(oldId), nullptr);
}

TEST_F(Model, FindByNameIsExact) {
    // One name is the beginning of the other, so a search by prefix or part of a name would show
    // itself below.
    osg::ref_ptr<iNodeGroup> a = object("Palo 1"), b = object("Palo 10");
    model->addObject(a.get(), true);
    model->addChildObject(a.get(), b.get(), true);
    EXPECT_EQ(model->findObjectByName("Palo 10"), b.get());
    EXPECT_EQ(model->findObjectByName("palo 1"), nullptr);
    EXPECT_EQ(model->findObjectByName("Palo"), nullptr);
}

TEST_F(Model, InstantiableClasses) {
    // A name of no known class is refused and emits nothing.
    EXPECT_FALSE(model->registerInstantiableClass("iNoSuchClass"));
    EXPECT_TRUE(spy.events.empty());
    EXPECT_TRUE(model->registerInstantiableClass("iTransformGroup"));
    EXPECT_EQ(spy.events, (Events{"sigInstantiableClassesChanged()"}));
    spy.clear();
    // A repeated registration also gives true, but emits nothing and adds no second entry. The
    // result therefore says that the class is listed, not that the list has changed.
    EXPECT_TRUE(model->registerInstantiableClass("iTransformGroup"));
    EXPECT_TRUE(spy.events.empty());
    EXPECT_EQ(model->getInstantiableClasses(), (std::vector<std::string>{"iTransformGroup"}));

    EXPECT_EQ(model->newInstantiableObject("iNodeGroup"), nullptr); // registered, not listed
    Kestrum::setClassAlias("iTransformGroup", "Trasformazione");
    osg::ref_ptr<iNodeGroup> made = model->newInstantiableObject("iTransformGroup");
    ASSERT_TRUE(made.valid());
    EXPECT_STREQ(made->className(), "iTransformGroup");
    // rfind() limited to position 0 can only match at the start, so this tests the beginning of
    // the name. Here a blank follows the alias, not the underscore of automatic names.
    EXPECT_EQ(made->get_name().rfind("Trasformazione ", 0), 0u);
    EXPECT_EQ(made->getNumParents(), 0u);

    osg::ref_ptr<iNodeGroup> current = object("C");
    model->addObject(current.get(), true);
    // Makes the current root differ from the root, so the parent of the added object shows which
    // one was used.
    model->setCurrentRootObject(current.get());
    osg::ref_ptr<iNodeGroup> added = model->addNewInstantiableObject("iTransformGroup");
    ASSERT_TRUE(added.valid());
    EXPECT_EQ(added->getParent(0), model->getRoot()); // the root, not the current root
}

TEST_F(Model, FlagsThroughTheModel) {
    osg::ref_ptr<iNodeGroup> a = object("A");
    osg::ref_ptr<osg::Group> plain = new osg::Group;
    plain->setName("P");
    model->addObject(a.get(), true);
    model->addObject(plain.get(), true);
    spy.clear();

    // An unchanged value: only the object's own signals, forwarded.
    model->setNodeFlag(a.get(), 1, true);
    EXPECT_EQ(spy.events, (Events{"sigNodeFlagChanged(A,1,1)", "sigNodeFlagsChanged(A,ffffffff,ffffffff)"}));
    spy.clear();
    model->setNodeFlag(a.get(), 1, false);
    // A real change gives sigNodeFlagChanged twice: first forwarded from the object, then from the
    // model itself, with sigNodesFlagsChanged as the close. Flag 1 is bit 0x2, hence fffffffd.
    EXPECT_EQ(spy.events, (Events{"sigNodeFlagChanged(A,1,0)", "sigNodeFlagsChanged(A,ffffffff,fffffffd)",
                                  "sigNodeFlagChanged(A,1,0)", "sigNodesFlagsChanged()"}));
    spy.clear();
    model->setNodeFlag(plain.get(), 1, false);
    // A plain group has no flag signals to forward, so only the model's own two remain.
    EXPECT_EQ(spy.events, (Events{"sigNodeFlagChanged(P,1,0)", "sigNodesFlagsChanged()"}));
    spy.clear();
    model->setNodeFlags(plain.get(), std::bitset<32>(0xFFu));
    // The old value fffffffd shows that the previous step was stored for the plain group. The new
    // set replaces all 32 bits and is not merged with the old one.
    EXPECT_EQ(spy.events, (Events{"sigNodeFlagsChanged(P,fffffffd,ff)", "sigNodesFlagsChanged()"}));
}

TEST_F(Model, LoopAndDeferredUpdate) {
    model->postDeferredUpdate();
    model->loop();
    model->loop();
    // The posted update is delivered inside the first loop, between its begin and end signals, and
    // is then used up: the second loop has no sigModelChanged.
    EXPECT_EQ(spy.events, (Events{"sigBeginLoop()", "sigModelChanged()", "sigEndLoop()", "sigBeginLoop()",
                                  "sigEndLoop()"}));
    EXPECT_FALSE(model->isLocked());
    // The lock is held while the callbacks run and is released again by the end of the loop.
    EXPECT_TRUE(model->lockedInCallbacks);
}

TEST_F(Model, ALockHeldBeforeTheLoopIsHeldAfterIt) {
    // An outer lock must survive the loop, so the loop may release only the lock it took itself.
    model->beginLock();
    model->loop();
    EXPECT_TRUE(model->lockedInCallbacks);
    EXPECT_TRUE(model->isLocked());
    model->endLock();
    // Once the outer lock is gone, another loop must leave the model unlocked.
    model->loop();
    EXPECT_FALSE(model->isLocked());
}

TEST_F(Model, ModelIdAndOwnership) {
    // An empty id is ignored and the model keeps the one it has.
    model->setModelId("");
    EXPECT_EQ(model->getModelId(), "L");
    osg::ref_ptr<iNodeGroup> a = object("A"), b = object("B");
    b->setLayerId("other");
    model->addObject(a.get(), true);
    model->addChildObject(a.get(), b.get(), true);
    // Ownership goes by layer id: A took over L when added, while B kept "other". B lies under A,
    // so it counts as relative instead.
    EXPECT_TRUE(model->isOwned(a.get()));
    EXPECT_FALSE(model->isOwned(b.get()));
    EXPECT_TRUE(model->isRelative(b.get()));
    EXPECT_EQ(model->getFirstNearParent(b.get()), a.get());
    // The container comes first and the contained object second; the reverse order gives false.
    EXPECT_TRUE(model->containObject(a.get(), b.get()));
    EXPECT_FALSE(model->containObject(b.get(), a.get()));
}

TEST_F(Model, CopyStartsEmptyWithItsOwnRoot) {
    osg::ref_ptr<iNodeGroup> a = object("A");
    model->addObject(a.get(), true);
    model->addObjectSelection(a.get());

    // TestModel declares no clone() of its own, so the result is used only as an iBaseModel.
    osg::ref_ptr<iBaseModel> copy = static_cast<iBaseModel*>(model->clone(osg::CopyOp::SHALLOW_COPY));
    ASSERT_TRUE(copy.valid());
    EXPECT_NE(copy->getRoot(), model->getRoot());
    EXPECT_EQ(copy->getCurrentRootObject(), copy->getRoot());
    EXPECT_EQ(copy->getRoot()->getNumChildren(), 0u);
    EXPECT_EQ(copy->getObjectsCount(), 0);
    EXPECT_EQ(copy->getSelectionCount(), 0u);

    osg::ref_ptr<iNodeGroup> b = object("B");
    // An object added to the copy must be found through the copy alone, which shows that the two
    // models do not share an index.
    copy->addObject(b.get(), true);
    EXPECT_EQ(copy->findObjectByUniqueId(b->getUniqueId()), b.get());
    EXPECT_EQ(model->findObjectByUniqueId(b->getUniqueId()), nullptr);
    // Lets go of the copy before the last check: its end must not detach the objects of the source
    // model.
    copy = nullptr;
    EXPECT_EQ(a->getParent(0), model->getRoot());
}
