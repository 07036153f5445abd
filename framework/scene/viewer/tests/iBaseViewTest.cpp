/*
 * Checks how a view binds to a model: which signals reach which slots, which models are refused,
 * and what becomes of the connections on rebinding, copying, assignment and destruction. tView
 * turns slot calls into text entries of a log, and signalCases pairs a signal with the entry its
 * slot must leave. The tests fire signals by hand or through model operations and compare the log.
 * Filter setters are checked the same way, through the processFilters entry.
 */
#include "framework/scene/viewer/iBaseView.h"

#include "framework/scene/document/iBaseModel.h"
#include "framework/scene/document/iNodeLayer.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPixmap>

#include <osg/Group>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Null becomes the text "null", so a slot called with a null node leaves a readable entry instead
// of crashing the test.
std::string show(const osg::Node* node) {
    return node ? node->getName() : "null";
}

// A view that writes every slot call, with its arguments, and every processFilters call into a
// log that may outlive it.
class tView : public iBaseView {
public:
    // A log passed in must outlive the view; without one the view writes to its own.
    explicit tView(std::vector<std::string>* log = nullptr) : _log(log ? log : &_ownLog) {}
    // Points the copy at its own log. A defaulted copy would take over the source's pointer, and
    // the entries of the two views could not be told apart.
    tView(const tView& other) : iBaseView(other), _log(&_ownLog) {}
    // Assigns the base part alone, so that source and target go on writing to separate logs.
    tView& operator=(const tView& other) {
        iBaseView::operator=(other);
        return *this;
    }

    std::vector<std::string>& log() { return *_log; }

    void slotObjectAdded(osg::Node* n) override { add("slotObjectAdded(" + show(n) + ")"); }
    void slotObjectRemoved(osg::Node* n) override { add("slotObjectRemoved(" + show(n) + ")"); }
    void slotAllObjectsRemoved() override { add("slotAllObjectsRemoved()"); }
    void slotBeginRemovingSelectedObjects() override { add("slotBeginRemovingSelectedObjects()"); }
    void slotSelectedObjectsRemoved() override { add("slotSelectedObjectsRemoved()"); }
    void slotObjectsGroupChanged() override { add("slotObjectsGroupChanged()"); }
    void slotModelChanged() override { add("slotModelChanged()"); }
    void slotCurrentRootObjectChanged(osg::Group* a, osg::Group* b) override {
        add("slotCurrentRootObjectChanged(" + show(a) + "," + show(b) + ")");
    }
    void slotObjectSelectionAdded(osg::Node* n) override { add("slotObjectSelectionAdded(" + show(n) + ")"); }
    void slotObjectSelectionRemoved(osg::Node* n) override { add("slotObjectSelectionRemoved(" + show(n) + ")"); }
    void slotObjectsSelectionCleared() override { add("slotObjectsSelectionCleared()"); }
    void slotObjectsSelectionChanged() override { add("slotObjectsSelectionChanged()"); }
    void slotSelectionFilterChanged() override { add("slotSelectionFilterChanged()"); }
    void slotNodeFlagChanged(osg::Node* n, unsigned int flag, bool value) override {
        add("slotNodeFlagChanged(" + show(n) + "," + std::to_string(flag) + "," + (value ? "1" : "0") + ")");
    }
    void slotNodeFlagsChanged(osg::Node* n, std::bitset<32> a, std::bitset<32> b) override {
        // The bit sets are written as decimal numbers: bits 0 and 2 set give 5.
        add("slotNodeFlagsChanged(" + show(n) + "," + std::to_string(a.to_ulong()) + "," +
            std::to_string(b.to_ulong()) + ")");
    }
    void slotNodesFlagsChanged() override { add("slotNodesFlagsChanged()"); }
    void slotBeginParentChanging(osg::Node* n, osg::Group* a, osg::Group* b) override {
        add("slotBeginParentChanging(" + show(n) + "," + show(a) + "," + show(b) + ")");
    }
    void slotParentChanged(osg::Node* n, osg::Group* a, osg::Group* b) override {
        add("slotParentChanged(" + show(n) + "," + show(a) + "," + show(b) + ")");
    }
    void slotEndParentChanging(osg::Node* n, osg::Group* a, osg::Group* b) override {
        add("slotEndParentChanging(" + show(n) + "," + show(a) + "," + show(b) + ")");
    }
    // Logged like a slot, so a test can count how often a setter ran the filters and with which
    // flag.
    void processFilters(bool select) override { add(std::string("processFilters(") + (select ? "1" : "0") + ")"); }

private:
    void add(const std::string& entry) { _log->push_back(entry); }

    std::vector<std::string> _ownLog;
    std::vector<std::string>* _log;
};

// Two models of different classes and three nodes to pass as signal arguments.
class ViewBase : public testing::Test {
protected:
    // The expected entries in signalCases spell out these three names; changing one here breaks
    // the comparison there.
    ViewBase() {
        node->setName("n");
        groupA->setName("a");
        groupB->setName("b");
    }

    osg::ref_ptr<iBaseModel> model = new iBaseModel;
    osg::ref_ptr<iNodeLayer> layer = new iNodeLayer;
    osg::ref_ptr<osg::Node> node = new osg::Node;
    osg::ref_ptr<osg::Group> groupA = new osg::Group;
    osg::ref_ptr<osg::Group> groupB = new osg::Group;
};

// One row of the table: the signal's name for failure messages, a function that emits it on a
// given model, and the exact entry expected in the log.
struct SignalCase {
    const char* signal;
    // Takes a node and two groups in every row, so that one loop can fire them all; a lambda
    // ignores what its signal does not carry.
    std::function<void(iBaseModel&, osg::Node*, osg::Group*, osg::Group*)> fire;
    const char* slot;
};

const std::vector<SignalCase>& signalCases() {
    using N = osg::Node*;
    using G = osg::Group*;
    // Where a signal carries two values of one type they differ, such as groups a and b or bit
    // sets 5 and 6, so that swapped arguments would show in the log.
    static const std::vector<SignalCase> cases = {
        {"sigObjectAdded", [](iBaseModel& m, N n, G, G) { m.sigObjectAdded(n); }, "slotObjectAdded(n)"},
        {"sigObjectRemoved", [](iBaseModel& m, N n, G, G) { m.sigObjectRemoved(n); }, "slotObjectRemoved(n)"},
        {"sigAllObjectsRemoved", [](iBaseModel& m, N, G, G) { m.sigAllObjectsRemoved(); },
         "slotAllObjectsRemoved()"},
        {"sigBeginRemovingSelectedObjects", [](iBaseModel& m, N, G, G) { m.sigBeginRemovingSelectedObjects(); },
         "slotBeginRemovingSelectedObjects()"},
        {"sigSelectedObjectsRemoved", [](iBaseModel& m, N, G, G) { m.sigSelectedObjectsRemoved(); },
         "slotSelectedObjectsRemoved()"},
        {"sigObjectsGroupChanged", [](iBaseModel& m, N, G, G) { m.sigObjectsGroupChanged(); },
         "slotObjectsGroupChanged()"},
        {"sigModelChanged", [](iBaseModel& m, N, G, G) { m.sigModelChanged(); }, "slotModelChanged()"},
        {"sigCurrentRootObjectChanged", [](iBaseModel& m, N, G a, G b) { m.sigCurrentRootObjectChanged(a, b); },
         "slotCurrentRootObjectChanged(a,b)"},
        {"sigObjectSelectionAdded", [](iBaseModel& m, N n, G, G) { m.sigObjectSelectionAdded(n); },
         "slotObjectSelectionAdded(n)"},
        {"sigObjectSelectionRemoved", [](iBaseModel& m, N n, G, G) { m.sigObjectSelectionRemoved(n); },
         "slotObjectSelectionRemoved(n)"},
        {"sigObjectsSelectionCleared", [](iBaseModel& m, N, G, G) { m.sigObjectsSelectionCleared(); },
         "slotObjectsSelectionCleared()"},
        {"sigObjectsSelectionChanged", [](iBaseModel& m, N, G, G) { m.sigObjectsSelectionChanged(); },
         "slotObjectsSelectionChanged()"},
        {"sigSelectionFilterChanged", [](iBaseModel& m, N, G, G) { m.sigSelectionFilterChanged(); },
         "slotSelectionFilterChanged()"},
        {"sigNodeFlagChanged", [](iBaseModel& m, N n, G, G) { m.sigNodeFlagChanged(n, 4u, false); },
         "slotNodeFlagChanged(n,4,0)"},
        {"sigNodeFlagsChanged",
         [](iBaseModel& m, N n, G, G) { m.sigNodeFlagsChanged(n, std::bitset<32>(5), std::bitset<32>(6)); },
         "slotNodeFlagsChanged(n,5,6)"},
        {"sigNodesFlagsChanged", [](iBaseModel& m, N, G, G) { m.sigNodesFlagsChanged(); },
         "slotNodesFlagsChanged()"},
        {"sigBeginParentChanging", [](iBaseModel& m, N n, G a, G b) { m.sigBeginParentChanging(n, a, b); },
         "slotBeginParentChanging(n,a,b)"},
        {"sigParentChanged", [](iBaseModel& m, N n, G a, G b) { m.sigParentChanged(n, a, b); },
         "slotParentChanged(n,a,b)"},
        {"sigEndParentChanging", [](iBaseModel& m, N n, G a, G b) { m.sigEndParentChanging(n, a, b); },
         "slotEndParentChanging(n,a,b)"},
    };
    return cases;
}

// Emits every connected signal of the model once.
void emitAll(iBaseModel& m, osg::Node* n, osg::Group* a, osg::Group* b) {
    for (const SignalCase& c : signalCases())
        c.fire(m, n, a, b);
}

} // namespace

TEST_F(ViewBase, EachModelSignalReachesItsSlotOnceAlsoAfterBindingTwice) {
    // Pins the size of the table, because other tests take 19 entries as proof that each signal
    // arrived once.
    ASSERT_EQ(signalCases().size(), 19u);
    tView view;
    view.setViewModel(model.get());
    // Binding the same model again must not add a second set of connections; that would leave two
    // entries per signal below.
    view.setViewModel(model.get());
    ASSERT_EQ(view.getViewModel(), model.get());
    for (const SignalCase& c : signalCases()) {
        SCOPED_TRACE(c.signal);
        // Emptied before each signal, so the comparison with a one-entry list also catches a
        // signal that reaches a wrong or an additional slot.
        view.log().clear();
        c.fire(*model, node.get(), groupA.get(), groupB.get());
        EXPECT_EQ(view.log(), std::vector<std::string>{c.slot});
    }
}

TEST_F(ViewBase, SignalsTheViewDoesNotListenToReachNoSlot) {
    tView view;
    view.setViewModel(model.get());
    // These four signals have no row in signalCases, and emitting them must leave the log empty.
    model->sigBeginRemovingAllObjects();
    model->sigInstantiableClassesChanged();
    model->sigBeginLoop();
    model->sigEndLoop();
    EXPECT_TRUE(view.log().empty());
}

TEST_F(ViewBase, RealModelOperationsReachTheView) {
    // The model's own operations, not hand-made emissions: adding an object and selecting it.
    tView view;
    // Bound before the object is added, otherwise the view would miss the signals of the addition.
    view.setViewModel(layer.get());
    osg::ref_ptr<iNodeGroup> object = new iNodeGroup;
    // The expected "(o)" also relies on set_name reaching the node name that show reads.
    object->set_name("o");
    layer->addObject(object.get(), true);
    layer->addObjectSelection(object.get());
    const std::vector<std::string>& log = view.log();
    // Searches for single entries instead of comparing the whole log, so neither their order nor
    // further entries matter here.
    EXPECT_NE(std::find(log.begin(), log.end(), "slotObjectAdded(o)"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "slotObjectsGroupChanged()"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "slotObjectSelectionAdded(o)"), log.end());
    EXPECT_NE(std::find(log.begin(), log.end(), "slotObjectsSelectionChanged()"), log.end());
}

TEST_F(ViewBase, CanSetModelByExactClassName) {
    struct Case {
        std::set<std::string> filter;
        // Chooses between the layer and null. The table is built without the fixture's pointer,
        // which the loop puts in.
        bool withModel; // else null
        bool expected;
    };
    // layer is an iNodeLayer (derived from iBaseModel).
    const Case cases[] = {
        {{}, false, false},                           // null is never accepted
        {{"iNodeLayer"}, false, false},               // not even with a filter
        {{}, true, true},                             // an empty filter takes every model
        {{"iNodeLayer"}, true, true},                 // the class itself
        {{"iGhostLayer", "iNodeLayer"}, true, true},  // one of several
        {{"iBaseModel"}, true, false},                // a parent class does not count
        {{"inodelayer"}, true, false},                // case-sensitive
        {{"iNodeLayer "}, true, false},               // byte-wise
    };
    for (const Case& c : cases) {
        // A new view for each case, so no filter carries over from the case before.
        tView view;
        view.setModelFilter(c.filter);
        EXPECT_EQ(view.canSetModel(c.withModel ? layer.get() : nullptr), c.expected)
            << "filter size " << c.filter.size() << (c.filter.empty() ? "" : " first " + *c.filter.begin());
    }
}

TEST_F(ViewBase, ARefusedModelLeavesThePreviousBindingConnected) {
    tView view;
    view.setModelFilter({"iNodeLayer"});
    view.setViewModel(layer.get());
    view.setViewModel(model.get()); // an iBaseModel: not in the filter
    EXPECT_EQ(view.getViewModel(), layer.get());

    // Silence from the refused model and 19 entries from the layer show that the refusal neither
    // connects the new model nor disconnects the old one.
    emitAll(*model, node.get(), groupA.get(), groupB.get());
    EXPECT_TRUE(view.log().empty());
    emitAll(*layer, node.get(), groupA.get(), groupB.get());
    EXPECT_EQ(view.log().size(), 19u);
}

TEST_F(ViewBase, BindingAnotherModelDisconnectsTheFormerOne) {
    tView view;
    view.setViewModel(model.get());
    view.setViewModel(layer.get());
    EXPECT_EQ(view.getViewModel(), layer.get());
    // The former model is fired first, while the log is still empty, so any entry at this point
    // would come from a connection left behind.
    emitAll(*model, node.get(), groupA.get(), groupB.get());
    EXPECT_TRUE(view.log().empty());
    emitAll(*layer, node.get(), groupA.get(), groupB.get());
    EXPECT_EQ(view.log().size(), 19u);
}

TEST_F(ViewBase, NullUnbindsThoughCanSetModelRefusesIt) {
    // Counted before binding, since the layer has a listener of its own on this signal; the number
    // to return to is therefore not assumed to be zero.
    const std::size_t unbound = layer->sigObjectAdded.connection_count(); // the model's own index
    tView view;
    view.setViewModel(layer.get());
    EXPECT_FALSE(view.canSetModel(nullptr));
    // Null is no acceptable model for canSetModel, yet setViewModel takes it as the request to
    // unbind.
    view.setViewModel(nullptr);
    EXPECT_EQ(view.getViewModel(), nullptr);
    emitAll(*layer, node.get(), groupA.get(), groupB.get());
    EXPECT_TRUE(view.log().empty());
    // Back at the starting count, so unbinding removed the connection itself and did not merely
    // silence the slot.
    EXPECT_EQ(layer->sigObjectAdded.connection_count(), unbound);

    // Bound again, it hears the model once per signal.
    view.setViewModel(layer.get());
    // The log was empty until here, so 19 entries mean that unbinding and binding again doubled
    // nothing.
    emitAll(*layer, node.get(), groupA.get(), groupB.get());
    EXPECT_EQ(view.log().size(), 19u);
}

TEST_F(ViewBase, ChangingTheModelFilterDoesNotUnbind) {
    tView view;
    view.setViewModel(layer.get());
    // The filter is consulted when a model is offered. A new one that excludes the bound layer
    // changes the answer of canSetModel, but not the binding.
    view.setModelFilter({"iGhostLayer"});
    EXPECT_EQ(view.getViewModel(), layer.get());
    EXPECT_FALSE(view.canSetModel(layer.get()));
    emitAll(*layer, node.get(), groupA.get(), groupB.get());
    EXPECT_EQ(view.log().size(), 19u);
}

TEST_F(ViewBase, FilterSettersRunTheFiltersOnceWithTheCurrentFlag) {
    struct Case {
        const char* setter;
        std::function<void(iBaseView&)> call;
    };
    const Case cases[] = {
        {"classes", [](iBaseView& v) { v.setFilterByClasses({"iNodeGroup"}); }},
        {"properties", [](iBaseView& v) { v.setFilterByProperties({"name"}); }},
        {"name", [](iBaseView& v) { v.setFilterByName("abc"); }},
    };
    // Two flag values with three setters make six runs, each on a new view.
    for (bool flag : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.setter) + (flag ? " selecting" : " not selecting"));
            tView view;
            view.setSelectObjectsWhenFiltering(flag);
            EXPECT_TRUE(view.log().empty()) << "setting the flag runs nothing";
            c.call(view);
            // Comparing with a one-entry list checks both that the filters ran exactly once and
            // that they received the flag set before.
            EXPECT_EQ(view.log(), std::vector<std::string>{flag ? "processFilters(1)" : "processFilters(0)"});
        }
    }
    // Apart from the calls, the setters must store what they were given, which the getters show
    // here.
    tView view;
    view.setFilterByClasses({"a", "b"});
    view.setFilterByProperties({"p"});
    view.setFilterByName("x");
    EXPECT_EQ(view.getClassFilter(), (std::set<std::string>{"a", "b"}));
    EXPECT_EQ(view.getPropertyFilter(), (std::set<std::string>{"p"}));
    EXPECT_EQ(view.getNameFilter(), "x");
}

TEST_F(ViewBase, ACopyNamesTheModelButHearsNothing) {
    tView view;
    view.setViewModel(layer.get());
    view.setModelFilter({"iNodeLayer"});
    view.setFilterByClasses({"c"});
    view.setFilterByName("n");
    view.setSelectObjectsWhenFiltering(true);
    // The two filter setters above each left a processFilters entry; without this the count for
    // the original at the end would be 21 instead of 19.
    view.log().clear();

    // The copy takes over the model pointer and the settings but no connections, so getViewModel
    // on a copy does not tell whether it hears the model.
    tView copy(view);
    EXPECT_EQ(copy.getViewModel(), layer.get());
    EXPECT_EQ(copy.getModelFilter(), view.getModelFilter());
    EXPECT_EQ(copy.getClassFilter(), view.getClassFilter());
    EXPECT_EQ(copy.getNameFilter(), "n");
    EXPECT_TRUE(copy.getSelectObjectsWhenFiltering());

    emitAll(*layer, node.get(), groupA.get(), groupB.get());
    EXPECT_TRUE(copy.log().empty());
    EXPECT_EQ(view.log().size(), 19u) << "the original keeps its connections";
}

TEST_F(ViewBase, AnAssignedViewStopsHearingItsFormerModel) {
    tView source;
    source.setViewModel(model.get());
    tView target;
    target.setViewModel(layer.get());

    // The target drops its connections to the layer and takes the source's model by pointer only.
    // Afterwards it hears neither model, as its empty log shows.
    target = source;
    EXPECT_EQ(target.getViewModel(), model.get());
    emitAll(*layer, node.get(), groupA.get(), groupB.get());
    emitAll(*model, node.get(), groupA.get(), groupB.get());
    EXPECT_TRUE(target.log().empty());
    // Both models were fired, but the source is bound to one of them, hence 19 and not 38.
    EXPECT_EQ(source.log().size(), 19u);
}

TEST_F(ViewBase, ADestroyedViewReceivesNothing) {
    // Declared before the view and passed in, so that it can still be read once the view is gone.
    std::vector<std::string> log;
    auto view = std::make_unique<tView>(&log);
    view->setViewModel(layer.get());
    // Proves that the connection works before the view is destroyed; without this, the silence
    // afterwards would prove nothing.
    layer->sigModelChanged();
    ASSERT_EQ(log.size(), 1u);
    const std::size_t bound = layer->sigModelChanged.connection_count();
    view.reset();
    // Compared with the count taken while bound, as the model may have other listeners; exactly
    // one connection has to go.
    EXPECT_EQ(layer->sigModelChanged.connection_count(), bound - 1);
    // Fires every signal of the table, since a connection left on any of them would call into the
    // destroyed view.
    emitAll(*layer, node.get(), groupA.get(), groupB.get());
    EXPECT_EQ(log.size(), 1u);
}

TEST(ViewBaseRegistry, IsCreatedByNameAndHasNoIcon) {
    // The caller owns the object made from the class name, so the unique_ptr deletes it at the end
    // of the test.
    std::unique_ptr<Kestrum> object(Kestrum::newClass("iBaseView"));
    ASSERT_NE(object, nullptr);
    iBaseView* view = dynamic_cast<iBaseView*>(object.get());
    ASSERT_NE(view, nullptr);
    EXPECT_STREQ(view->getParentClassName(), "Kestrum");
    EXPECT_EQ(view->getClassVersion(), 1);
    // Nothing of a view is stored.
    EXPECT_FALSE(iBaseView::staticClass()->getReadFunction());
    // With neither a read nor a write function, the class offers no way to store a view.
    EXPECT_FALSE(iBaseView::staticClass()->getWriteFunction());
    EXPECT_EQ(view->getViewModel(), nullptr);
    EXPECT_TRUE(view->getModelFilter().empty());
    EXPECT_FALSE(view->getSelectObjectsWhenFiltering());

    // QGuiApplication keeps references to argc and argv, so these variables must live as long as
    // it does; being declared first, they are destroyed after it.
    int argc = 1;
    char name[] = "korrin_viewer_tests";
    char* argv[] = {name, nullptr};
    // A QPixmap needs an application object, so one is created just before the pixmap is asked
    // for.
    QGuiApplication app(argc, argv);
    EXPECT_TRUE(view->getObjectPixmap(nullptr).isNull());
}
