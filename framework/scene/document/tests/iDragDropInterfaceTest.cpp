// The drop registry: handlers found by their exact pair of class names, the undo step of a drop.

#include "framework/scene/document/iDragDropInterface.h"

#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeGroup.h"
#include "framework/scene/document/iUndoRedoManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The log is a function-local static, so it is built on first use and handlers can write to it at
// any time. It lives as long as the process, which is why SetUp empties it before each test.
std::vector<std::string>& dropLog() {
    static std::vector<std::string> log;
    return log;
}

// Accepts and drops exactly one node; logs each call with the number of nodes.
class tAcceptDrop : public iDropCallback {
    KESTRUM_DECLARE(tAcceptDrop, iDropCallback, 1)

public:
    // Logs before it decides, so a refused query leaves a trace as well: an empty list adds
    // "accept:can:0" and returns false.
    bool canDrop(Kestrum*, const std::vector<osg::ref_ptr<osg::Node>>& nodes) override {
        dropLog().push_back("accept:can:" + std::to_string(nodes.size()));
        return nodes.size() == 1;
    }
    bool drop(Kestrum*, const std::vector<osg::ref_ptr<osg::Node>>& nodes) override {
        dropLog().push_back("accept:drop:" + std::to_string(nodes.size()));
        return nodes.size() == 1;
    }
};

// Overrides drop only. A canDrop query is answered by the base class and leaves nothing in the
// log.
class tRefuseDrop : public iDropCallback {
    KESTRUM_DECLARE(tRefuseDrop, iDropCallback, 1)

public:
    bool drop(Kestrum*, const std::vector<osg::ref_ptr<osg::Node>>&) override {
        dropLog().push_back("refuse:drop");
        return false;
    }
};

// A registered class that is no drop handler.
class tNotADropHandler : public Kestrum {
    KESTRUM_DECLARE(tNotADropHandler, Kestrum, 1)
};

} // namespace

// The fixture names handlers by string, so a handler can be created only if its class is
// registered under that name.
KESTRUM_REGISTER(tAcceptDrop)
KESTRUM_REGISTER(tRefuseDrop)
KESTRUM_REGISTER(tNotADropHandler)

namespace {

class Drop : public testing::Test {
protected:
    // Runs once for the whole suite, because a pair can be registered only once: in SetUp these
    // assertions would fail from the second test on.
    static void SetUpTestSuite() {
        ASSERT_TRUE(iDragDropInterface::registerCallback("X", "Y", "tAcceptDrop"));
        ASSERT_TRUE(iDragDropInterface::registerCallback("Y", "X", "tRefuseDrop"));
        ASSERT_TRUE(iDragDropInterface::registerCallback("X", "Z", "tRefuseDrop"));
        // Registration succeeds for a class name nobody registered, and on the next line for a
        // class that is no handler. Such an entry shows its effect only when canDrop or drop is
        // called.
        ASSERT_TRUE(iDragDropInterface::registerCallback("X", "Unknown", "tNoSuchHandler"));
        ASSERT_TRUE(iDragDropInterface::registerCallback("X", "Plain", "tNotADropHandler"));
    }
    void SetUp() override { dropLog().clear(); }

    std::size_t undoSteps() const { return manager->getUndoRedoManager()->getUndoList().size(); }

    // The drop calls are not given a manager, yet their undo step turns up in this one, so it must
    // exist before a test drops anything.
    std::unique_ptr<iLayersManager> manager = std::make_unique<iLayersManager>();
    std::vector<osg::ref_ptr<osg::Node>> one{new iNodeGroup};
};

TEST_F(Drop, EachPairFindsItsOwnHandler) {
    EXPECT_EQ(iDragDropInterface::getCallbackClass("X", "Y"), "tAcceptDrop");
    EXPECT_EQ(iDragDropInterface::getCallbackClass("Y", "X"), "tRefuseDrop");
    EXPECT_EQ(iDragDropInterface::getCallbackClass("X", "Z"), "tRefuseDrop");
    EXPECT_EQ(iDragDropInterface::getCallbackClass("Y", "Z"), "");
    // Differs from a registered pair in the case of one letter only.
    EXPECT_EQ(iDragDropInterface::getCallbackClass("x", "Y"), "") << "names compare exactly";

    // A second handler for a pair is refused; the first stays.
    EXPECT_FALSE(iDragDropInterface::registerCallback("X", "Y", "tRefuseDrop"));
    EXPECT_EQ(iDragDropInterface::getCallbackClass("X", "Y"), "tAcceptDrop");

    EXPECT_TRUE(iDragDropInterface::canDrop(nullptr, "X", "Y", one));
    // An empty list is not filtered out beforehand: it reaches the handler, which refuses it
    // because 0 is not 1.
    EXPECT_FALSE(iDragDropInterface::canDrop(nullptr, "X", "Y", {}));
    EXPECT_FALSE(iDragDropInterface::canDrop(nullptr, "Y", "X", one)); // the base answers false
    EXPECT_EQ(dropLog(), (std::vector<std::string>{"accept:can:1", "accept:can:0"}));
}

TEST_F(Drop, WithoutUsableHandlerNothingHappens) {
    const std::size_t before = undoSteps();
    // Three ways to have no usable handler: a pair never registered, a handler class that does not
    // exist, and a class of the wrong type.
    for (const char* target : {"Z2", "Unknown", "Plain"}) {
        EXPECT_FALSE(iDragDropInterface::canDrop(nullptr, "X", target, one)) << target;
        EXPECT_FALSE(iDragDropInterface::drop(nullptr, "X", target, one)) << target;
    }
    // Y to X and X to Z are both registered, but pairs do not chain, so Y to Z still finds
    // nothing.
    EXPECT_FALSE(iDragDropInterface::drop(nullptr, "Y", "Z", one));
    EXPECT_EQ(undoSteps(), before) << "no undo step without a handler";
    EXPECT_FALSE(manager->dbChanged());
}

TEST_F(Drop, EveryDropThroughAHandlerStoresAnUndoStep) {
    // Steps are counted from here, so the test does not depend on the list starting empty.
    const std::size_t before = undoSteps();
    EXPECT_TRUE(iDragDropInterface::drop(nullptr, "X", "Y", one));
    ASSERT_EQ(undoSteps(), before + 1);
    EXPECT_EQ(manager->getUndoRedoManager()->getUndoList().front()->getName(), "Rilascia oggetto");

    // Refused by the handler: the step stays all the same.
    EXPECT_FALSE(iDragDropInterface::drop(nullptr, "X", "Z", one));
    ASSERT_EQ(undoSteps(), before + 2);
    EXPECT_EQ(manager->getUndoRedoManager()->getUndoList().front()->getName(), "Rilascia oggetto");
    EXPECT_TRUE(manager->dbChanged());
    // No "accept:can" entry appears: drop does not ask canDrop first, so a caller that wants the
    // check has to make it.
    EXPECT_EQ(dropLog(), (std::vector<std::string>{"accept:drop:1", "refuse:drop"}));
}

} // namespace
