/*
 * Checks the selection kept by a model: which nodes are in it, and which signals announce a
 * change, in what order and how often. The fixture records the model's signals as text, and most
 * tests clear that record after building their tree, so that just the calls under test are
 * compared. Beyond adding and removing, the tests cover proxies that stand for another node, the
 * lock, data attached to selected nodes, and what happens to the selection when nodes leave the
 * model. The node pointers in the selection do not own anything, which makes that last part matter
 * most.
 */
#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iTransformGroup.h"

#include "SignalSpy.h"

#include <gtest/gtest.h>

namespace {

using Events = std::vector<std::string>;

class Selection : public testing::Test {
protected:
    // The recorder starts here, so objects added by a test are recorded as well. Tests that
    // compare the full list clear it after their setup.
    Selection() : model(new iBaseModel) {
        model->getRoot()->setName("root");
        spy.watch(*model);
    }

    // Creates a named node and puts it below the given parent, or lets the model place it when
    // there is none. The returned reference keeps the node alive even after the model has removed
    // it.
    template <class T = iNodeGroup>
    osg::ref_ptr<T> add(const std::string& name, osg::Group* parent = nullptr) {
        osg::ref_ptr<T> o = new T;
        o->set_name(name);
        if (parent)
            model->addChildObject(parent, o.get(), true);
        else
            model->addObject(o.get(), true);
        return o;
    }

    // The names come in the order in which the model lists its selection, and the comparisons
    // depend on that order.
    std::vector<std::string> selectedNames() const {
        iNodeList list;
        model->getSelectionList(list);
        std::vector<std::string> names;
        for (auto& n : list)
            names.push_back(n->getName());
        return names;
    }

    osg::ref_ptr<iBaseModel> model;
    SignalSpy spy;
};

// Reads the selection data of a node while the model announces its removal from the selection.
class DataReader : public sigslot::has_slots<> {
public:
    // Connects on construction, so the reader has to be created before the removal it is meant to
    // observe.
    DataReader(iBaseModel& m) : model(m) { m.sigObjectSelectionRemoved.connect(this, &DataReader::removed); }
    void removed(osg::Node* n) {
        dataSeen = model.getSelectionData(n);
        selectedSeen = model.isObjectSelected(n);
        countSeen = model.getSelectionCount();
    }
    iBaseModel& model;
    void* dataSeen = nullptr;
    bool selectedSeen = false;
    // Starts at a value the test cannot produce, so the expected 0 proves that the slot really
    // ran.
    std::uint32_t countSeen = 99;
};

} // namespace

TEST_F(Selection, AddAndRemoveAnnounceEachNode) {
    osg::ref_ptr<iNodeGroup> a = add("A"), b = add("B");
    spy.clear();
    model->addObjectSelection(a.get());
    model->addObjectSelection(a.get()); // already selected
    model->addObjectSelection(b.get());
    model->removeObjectSelection(a.get());
    model->removeObjectSelection(a.get()); // no longer selected
    // Five calls, three of them effective. Each effective call sends the signal for its node first
    // and the general change second, and the two repeated calls are silent.
    EXPECT_EQ(spy.events, (Events{"sigObjectSelectionAdded(A)", "sigObjectsSelectionChanged()",
                                  "sigObjectSelectionAdded(B)", "sigObjectsSelectionChanged()",
                                  "sigObjectSelectionRemoved(A)", "sigObjectsSelectionChanged()"}));
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"B"}));
}

TEST_F(Selection, ProxySelectsItsTarget) {
    osg::ref_ptr<iNodeGroup> proxy = add("proxy"), target = add("target"), other = add("other");
    model->addProxySelector(proxy.get(), target.get());
    EXPECT_TRUE(proxy->isFlagSet(8));
    EXPECT_EQ(model->getProxySelector(proxy.get()), target.get());

    // The call is redirected: the target becomes selected and the proxy does not. Removing the
    // proxy from the selection is redirected the same way.
    model->addObjectSelection(proxy.get());
    EXPECT_FALSE(model->isObjectSelected(proxy.get()));
    EXPECT_TRUE(model->isObjectSelected(target.get()));
    model->removeObjectSelection(proxy.get());
    EXPECT_FALSE(model->isObjectSelected(target.get()));

    // The same live target again changes nothing; flag 8 cleared meanwhile stays clear.
    proxy->setFlag(8, false);
    model->addProxySelector(proxy.get(), target.get());
    EXPECT_FALSE(proxy->isFlagSet(8));
    // Another target replaces the record.
    model->addProxySelector(proxy.get(), other.get());
    EXPECT_TRUE(proxy->isFlagSet(8));
    EXPECT_EQ(model->getProxySelector(proxy.get()), other.get());

    // With the record gone, flag 8 is cleared as well and the node can again be selected in its
    // own right.
    model->removeProxySelector(proxy.get());
    EXPECT_FALSE(proxy->isFlagSet(8));
    EXPECT_EQ(model->getProxySelector(proxy.get()), nullptr);
    model->addObjectSelection(proxy.get());
    EXPECT_TRUE(model->isObjectSelected(proxy.get()));
}

TEST_F(Selection, DeadProxyTargetActsAsNoRecord) {
    osg::ref_ptr<iNodeGroup> proxy = add("proxy");
    // Not added to the model, so this reference is the last one. Resetting it destroys the target,
    // which shows that the proxy record does not keep it alive.
    osg::ref_ptr<iNodeGroup> target = new iNodeGroup;
    model->addProxySelector(proxy.get(), target.get());
    target = nullptr;
    EXPECT_EQ(model->getProxySelector(proxy.get()), nullptr);
    model->addObjectSelection(proxy.get());
    EXPECT_TRUE(model->isObjectSelected(proxy.get()));
}

TEST_F(Selection, RemovedNodeDataIsReadableDuringTheSignal) {
    osg::ref_ptr<iNodeGroup> a = add("A");
    model->addObjectSelection(a.get());
    int payload = 0;
    EXPECT_EQ(model->setSelectionData(a.get(), &payload), nullptr);
    DataReader reader(*model);
    // While the signal is running, the node still counts as selected and its data can be read, but
    // the selection count has already dropped to 0. After the call both the data and the selected
    // state are gone.
    model->removeObjectSelection(a.get());
    EXPECT_EQ(reader.dataSeen, &payload);
    EXPECT_TRUE(reader.selectedSeen);
    EXPECT_EQ(reader.countSeen, 0u);
    EXPECT_EQ(model->getSelectionData(a.get()), nullptr);
    EXPECT_FALSE(model->isObjectSelected(a.get()));
}

TEST_F(Selection, ClearAnnouncesOnceWithoutPerNodeSignals) {
    osg::ref_ptr<iNodeGroup> a = add("A"), b = add("B"), c = add("C");
    model->selectAll();
    spy.clear();
    model->clearObjectSelection();
    // Two events for three nodes. A listener that tracks single nodes has to handle the cleared
    // signal too, since no removal is announced for A, B or C.
    EXPECT_EQ(spy.events, (Events{"sigObjectsSelectionCleared()", "sigObjectsSelectionChanged()"}));
    EXPECT_EQ(model->getSelectionCount(), 0u);
}

TEST_F(Selection, SelectAllAnnouncesTheChangeOnce) {
    osg::ref_ptr<iNodeGroup> a = add("A"), b = add("B", a.get());
    spy.clear();
    model->selectAll();
    // The parent is announced before its child, and the general change follows once at the end,
    // not after each node.
    EXPECT_EQ(spy.events, (Events{"sigObjectSelectionAdded(A)", "sigObjectSelectionAdded(B)",
                                  "sigObjectsSelectionChanged()"}));

    model->clearObjectSelection();
    EXPECT_FALSE(model->lockSelection(true));
    spy.clear();
    model->selectAll();
    // A locked selection stays empty, yet the general change is still announced. Listeners cannot
    // take that signal as proof that something differs.
    EXPECT_EQ(spy.events, (Events{"sigObjectsSelectionChanged()"}));
    EXPECT_EQ(model->getSelectionCount(), 0u);
    EXPECT_TRUE(model->getSelectionLocked());
}

TEST_F(Selection, Invert) {
    osg::ref_ptr<iNodeGroup> a = add("A"), b = add("B"), c = add("C", b.get());
    spy.clear();
    // With nothing selected, inverting does nothing and sends no signal; it does not select
    // everything.
    model->invertObjectSelection();
    EXPECT_TRUE(spy.events.empty());

    model->addObjectSelection(a.get());
    // B becomes the current root and C is its child. A was selected and drops out, B is the root
    // itself, so C alone remains.
    model->setCurrentRootObject(b.get());
    spy.clear();
    model->invertObjectSelection();
    // The current root is left out.
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"C"}));
    EXPECT_EQ(spy.events, (Events{"sigObjectsSelectionCleared()", "sigObjectsSelectionChanged()",
                                  "sigObjectSelectionAdded(C)", "sigObjectsSelectionChanged()"}));
}

TEST_F(Selection, SelectByNameIsCaseSensitive) {
    osg::ref_ptr<iNodeGroup> p1 = add("Palo 1"), p2 = add("Palo 2"), p3 = add("palo 3"), t = add("Tirante");
    model->addObjectSelection(t.get());
    // Replaces the selection, so Tirante drops out. "palo 3" differs from "Pal" in the case of its
    // first letter and is not matched.
    model->selectByName("Pal");
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Palo 1", "Palo 2"}));

    spy.clear();
    // Neither a name without a match nor an empty one clears the selection, and neither sends a
    // signal.
    model->selectByName("Trave");
    model->selectByName("");
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Palo 1", "Palo 2"}));
    EXPECT_TRUE(spy.events.empty());
}

TEST_F(Selection, RemoveSelectedParentAndChild) {
    osg::ref_ptr<iNodeGroup> parent = add("P"), child = add("C", parent.get()), other = add("O");
    // The parent is selected first, yet the expected events below show the child being removed
    // before it.
    model->addObjectSelection(parent.get());
    model->addObjectSelection(child.get());
    spy.clear();

    model->removeSelectedObjects();

    EXPECT_EQ(spy.events,
              (Events{"sigBeginRemovingSelectedObjects()", "sigObjectRemoved(C)", "sigObjectRemoved(P)",
                      "sigSelectedObjectsRemoved()", "sigObjectsGroupChanged()"}));
    // Two nodes were removed, but the change of the group is announced once, after the removal is
    // complete.
    EXPECT_EQ(spy.count("sigObjectsGroupChanged"), 1u);
    EXPECT_EQ(model->getSelectionCount(), 0u);
    // The test's reference keeps P alive, so it can still be asked and must no longer hang in the
    // tree. O is the one node left below the root.
    EXPECT_EQ(parent->getNumParents(), 0u);
    EXPECT_EQ(model->getRoot()->getNumChildren(), 1u);
    EXPECT_EQ(model->getObjectsCount(), 1);
    // Both signals must be usable again afterwards. If one stayed blocked, later changes to the
    // model would go unannounced.
    EXPECT_FALSE(model->sigObjectsGroupChanged.blocked());
    EXPECT_FALSE(model->sigObjectsSelectionChanged.blocked());

    spy.clear();
    model->removeSelectedObjects(); // nothing selected
    EXPECT_TRUE(spy.events.empty());
}

TEST_F(Selection, SelectionDataListsAndRoots) {
    osg::ref_ptr<iNodeGroup> parent = add("P");
    osg::ref_ptr<iTransformGroup> child = add<iTransformGroup>("C", parent.get());
    int payload = 0;
    // P is not selected yet, so the data is not kept: reading it back gives null.
    EXPECT_EQ(model->setSelectionData(parent.get(), &payload), nullptr);
    EXPECT_EQ(model->getSelectionData(parent.get()), nullptr);

    model->addObjectSelection(parent.get());
    model->addObjectSelection(child.get());
    osg::ref_ptr<osg::Node> earlier = new osg::Group;
    iNodeList list{earlier};
    model->getSelectionList(list);
    ASSERT_EQ(list.size(), 3u); // appended after what the vector held
    EXPECT_EQ(list[0], earlier);
    EXPECT_EQ(list[1], parent.get());
    EXPECT_EQ(list[2], child.get());

    // Matches the class of C but not that of P, so the filtered list below holds one of the two
    // selected nodes.
    const iClassNameSet transforms{"iTransformGroup"};
    list.clear();
    model->getSelectionList(list, &transforms);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], child.get());

    // Without a filter the child's parent is selected, so only the parent is a root; a filter
    // matching only the child leaves its parent out of the test and both come back.
    list.clear();
    model->getSelectionRoots(list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0], parent.get());
    list.clear();
    model->getSelectionRoots(list, &transforms);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0], parent.get());
    EXPECT_EQ(list[1], child.get());
}

TEST_F(Selection, FilterLockAndFlags) {
    model->setSelectionFilter({"iNodeGroup"});
    model->setSelectionFilterActive(true);
    model->setSelectionFilterActive(true);
    // Three calls and three events: switching the filter on a second time is announced again
    // although nothing changed.
    EXPECT_EQ(spy.events, (Events{"sigSelectionFilterChanged()", "sigSelectionFilterChanged()",
                                  "sigSelectionFilterChanged()"}));
    EXPECT_EQ(model->getSelectionFilter().count("iNodeGroup"), 1u);

    osg::ref_ptr<iNodeGroup> a = add("A"), b = add("B");
    model->addObjectSelection(a.get());
    model->addObjectSelection(b.get());
    // B already has flag 0 cleared, so the call on the whole selection brings a real change for A
    // alone.
    b->setFlag(0, false);
    spy.clear();
    model->setFlagOnSelected(0, false);
    // A: forwarded object signals, then the model's own; B already hidden: forwarded only.
    EXPECT_EQ(spy.count("sigNodesFlagsChanged"), 1u);
    EXPECT_FALSE(a->isFlagSet(0));
    // Clearing flag 0 also sets the OSG node mask to 0, which keeps traversals from entering the
    // node.
    EXPECT_EQ(a->getNodeMask(), 0u);

    // Under the lock neither clearing nor removing a single node has an effect, so A and B both
    // stay selected.
    model->lockSelection(true);
    model->clearObjectSelection();
    model->removeObjectSelection(a.get());
    EXPECT_EQ(model->getSelectionCount(), 2u);
}

TEST_F(Selection, CloneSelected) {
    osg::ref_ptr<iNodeGroup> a = add("A"), b = add("B");
    model->addObjectSelection(a.get());
    // The list starts with A in it and ends with one entry, the clone. Here the list is replaced,
    // unlike getSelectionList, which appends.
    iNodeList clones{a};
    ASSERT_TRUE(model->cloneSelectedObjects(clones, true, nullptr, true));
    ASSERT_EQ(clones.size(), 1u);
    EXPECT_EQ(clones[0]->getName(), "Copia di A");
    // The selection has moved from the original to its clone.
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Copia di A"}));
}

// The selection keeps plain node pointers, so a removed node must leave it even while the
// selection is locked, or when it goes with a parent instead of being removed itself.
TEST_F(Selection, RemovedNodesNeverStayInTheSelection) {
    osg::ref_ptr<iNodeGroup> a = add("A");
    // Plain pointers on purpose: the reference returned by add ends with the statement, so the
    // tree alone keeps P and K alive and removing P destroys both.
    iNodeGroup* parent = add("P").get();
    iNodeGroup* stuck = add("K", parent).get();
    stuck->setFlag(2, false);
    model->addObjectSelection(a.get());
    model->addObjectSelection(stuck);
    model->lockSelection(true);

    // A is still held by the test, so it can be asked afterwards whether it is selected. P and K
    // cannot, which is why the count and the list are checked for them.
    model->removeObject(a.get(), true);
    EXPECT_FALSE(model->isObjectSelected(a.get()));
    model->removeObject(parent, true); // frees P and K
    EXPECT_EQ(model->getSelectionCount(), 0u);
    iNodeList list;
    model->getSelectionList(list);
    EXPECT_TRUE(list.empty());

    osg::ref_ptr<iNodeGroup> b = add("B");
    // The lock is still on from before and has to be lifted so that B can be selected. It is then
    // set again to show that removeAllObjects empties a locked selection too.
    model->lockSelection(false);
    model->addObjectSelection(b.get());
    model->lockSelection(true);
    model->removeAllObjects();
    EXPECT_EQ(model->getSelectionCount(), 0u);
    EXPECT_FALSE(model->isObjectSelected(b.get()));
}
