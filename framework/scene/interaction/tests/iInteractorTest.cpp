// Interactors without a viewer: the state machine and its messages, the layer binding, the
// interactor manager's stack and signals, typed coordinates, and the snap framework's boxes and
// driver.
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/tests/InteractorTestTools.h"

#include <gtest/gtest.h>

#include <osg/Group>

#include <clocale>
#include <cmath>
#include <functional>
#include <memory>

namespace ia_test {

KESTRUM_REGISTER(tTool)
KESTRUM_REGISTER(tOtherTool)
KESTRUM_REGISTER(tStackedTool)
KESTRUM_REGISTER(tImmediateTool)

std::vector<std::string>& events() {
    // A function-local static is built at the first call, so the log can be used whatever the
    // order in which other statics are initialised. The tests share it, so they clear it before
    // comparing whole lists.
    static std::vector<std::string> log;
    return log;
}

// resetStatics leaves this count alone, so a tool leaked by one test would show up as a wrong
// count in a later one.
int& liveTools() {
    static int count = 0;
    return count;
}

// These settings are static and outlive a test, so a snap mode or an excluded node left by one
// test would change the next. The fixture calls this both before and after each test.
void resetStatics() {
    events().clear();
    iInteractor::resetLastInputPos();
    iBaseSnap::setOrthoSnapBevahior(iBaseSnap::OrthoSnapDepth);
    iBaseSnap::setPrecision(1.0e8f);
    iBaseSnap::clearExclusionList();
}

} // namespace ia_test

using namespace ia_test;

namespace {

// The last two positions are equal, which fits a tool without a viewer, whose local and world
// matrices are identity. The first two stay zero.
iIAPoint at(float x, float y, float z = 0) {
    return iIAPoint(osg::Vec3f(), osg::Vec3f(), osg::Vec3f(x, y, z), osg::Vec3f(x, y, z));
}

// Keeps the texts in the order they were emitted and drops their type. It must be connected before
// the tool starts, or the first prompt is missed.
struct MessageLog : public sigslot::has_slots<> {
    explicit MessageLog(iInteractor& tool) { tool.sigMessageChanged.connect(this, &MessageLog::hit); }
    void hit(QString text, iInteractor::MessageType) { texts.push_back(text.toStdString()); }
    // The marker tells "no message yet" apart from a message whose text is empty.
    std::string last() const { return texts.empty() ? std::string("<none>") : texts.back(); }
    std::vector<std::string> texts;
};

// ---- state machine ---------------------------------------------------------------------------------

struct StateCase {
    const char* name;
    std::function<void(tTool&, MessageLog&)> run;
};

const StateCase stateCases[] = {
    {"two steps, three messages",
     [](tTool& t, MessageLog& log) {
         // The step count has to be set before the messages are added, because it limits how many
         // are kept. Two steps take three: one prompt for each step and a closing message.
         t.setNumSteps(2);
         t.addStep("m0");
         t.addStep("m1");
         t.addStep("m2");
         t.start();
         EXPECT_EQ(log.last(), "m0");
         t.click(at(1, 1));
         t.release(at(1, 1));
         EXPECT_EQ(log.last(), "m1");
         EXPECT_EQ(t.getState(), iInteractor::StateWorking);
         t.click(at(2, 2));
         t.release(at(2, 2));
         // The second release completes the last step: the tool ends by itself, shows the closing
         // message and has its step counter back at 0.
         EXPECT_EQ(t.getState(), iInteractor::StateEnded);
         EXPECT_EQ(log.last(), "m2");
         EXPECT_EQ(t.getCurrentStep(), 0);
     }},
    {"no steps never ends by itself",
     [](tTool& t, MessageLog&) {
         // The step count is left at its default here. Five clicks raise the counter to 5 and the
         // tool keeps working, with an empty message because none was added.
         t.start();
         for (int i = 0; i < 5; ++i) {
             t.click(at(i, 0));
             t.release(at(i, 0));
         }
         EXPECT_EQ(t.getState(), iInteractor::StateWorking);
         EXPECT_EQ(t.getCurrentStep(), 5);
         EXPECT_EQ(t.getCurrentMessage(), QString());
         EXPECT_EQ(t.getCurrentStepType(), iInteractor::IaNone);
     }},
    {"unlimited tool",
     [](tTool& t, MessageLog& log) {
         // With -1 the tool has no last step and keeps at most three messages, so "fourth" is
         // dropped. The first is the prompt while it runs; the second is shown before the start
         // and after the end.
         t.setNumSteps(-1);
         t.addStep("working");
         t.addStep("idle");
         t.addStep("third");
         t.addStep("fourth");
         EXPECT_EQ(t.getSteps().size(), 3u);
         EXPECT_EQ(t.getCurrentMessage(), QString("idle"));
         t.start();
         EXPECT_EQ(log.last(), "working");
         t.click(at(0, 0));
         t.release(at(0, 0));
         t.click(at(1, 0));
         t.release(at(1, 0));
         EXPECT_EQ(t.getState(), iInteractor::StateWorking);
         EXPECT_EQ(t.getCurrentStepType(), iInteractor::IaPoint3D);
         t.end(); // the closing message, not the prompt of the run that is over
         EXPECT_EQ(log.last(), "idle");
         EXPECT_EQ(t.getCurrentMessage(), QString("idle"));
     }},
    {"addStep before setNumSteps keeps one step",
     [](tTool& t, MessageLog&) {
         // While no step count is set there is room for a single message. Raising the count
         // afterwards does not bring back the one that was dropped.
         t.addStep("a");
         t.addStep("b");
         t.setNumSteps(3);
         EXPECT_EQ(t.getSteps().size(), 1u);
     }},
    {"goBack",
     [](tTool& t, MessageLog&) {
         t.setNumSteps(5);
         t.start();
         t.click(at(7, 7));
         t.release(at(7, 7));
         EXPECT_EQ(t.getCurrentStep(), 1);
         // Going back from step 1 reaches step 0 and makes the tool idle. A second call at step 0
         // changes nothing.
         t.goBack();
         EXPECT_EQ(t.getState(), iInteractor::StateIdle);
         EXPECT_EQ(t.getCurrentStep(), 0);
         t.goBack();
         EXPECT_EQ(t.getState(), iInteractor::StateIdle);
         t.start();
         for (int i = 0; i < 3; ++i) {
             t.click(at(i, 0));
             t.release(at(i, 0));
         }
         // From step 3 the tool goes back to step 2 and keeps working, since steps remain. The
         // current position then reads the same as the first one, although the last release was at
         // (2, 0).
         t.goBack();
         EXPECT_EQ(t.getCurrentStep(), 2);
         EXPECT_EQ(t.getState(), iInteractor::StateWorking);
         EXPECT_EQ(pointText(t.getCurrentPos()), pointText(t.getFirstPos()));
     }},
    {"cancel of a persistent tool",
     [](tTool& t, MessageLog&) {
         t.setPersistent(true);
         t.start();
         t.click(at(1, 0));
         t.cancel();
         // A persistent tool is made ready for another run by a cancel, while an ordinary one
         // stays in the canceled state, which lets the manager's loop remove it.
         EXPECT_EQ(t.getState(), iInteractor::StateIdle);
         tTool other;
         other.start();
         other.cancel();
         EXPECT_EQ(other.getState(), iInteractor::StateCanceled);
     }},
    {"continuous restart keeps the step count",
     [](tTool& t, MessageLog&) {
         t.setNumSteps(4);
         t.setContinuos(true);
         t.start();
         t.click(at(1, 0));
         t.release(at(1, 0));
         t.click(at(2, 0));
         t.release(at(2, 0));
         // Two of the four steps are done at this point. A continuous tool goes on from step 2
         // when started again; once the option is off, the same call begins at step 0.
         t.start();
         EXPECT_EQ(t.getCurrentStep(), 2);
         t.setContinuos(false);
         t.start();
         EXPECT_EQ(t.getCurrentStep(), 0);
     }},
    {"end keeps clicked, reset clears it",
     [](tTool& t, MessageLog&) {
         t.start();
         t.click(at(1, 0));
         // A move between click and release counts as dragging. Ending the tool stops the drag but
         // leaves the clicked flag set, and it takes a reset to clear that.
         t.move(at(2, 0));
         EXPECT_TRUE(t.getDragging());
         t.end();
         EXPECT_TRUE(t.getClicked());
         EXPECT_FALSE(t.getDragging());
         t.reset();
         EXPECT_FALSE(t.getClicked());
         EXPECT_EQ(t.getState(), iInteractor::StateIdle);
     }},
    {"close",
     [](tTool& t, MessageLog&) {
         t.start();
         t.close();
         EXPECT_EQ(t.getState(), iInteractor::StateClosed);
     }},
};

// Gives a test a layers manager with one registered geometrics layer, an interactor manager bound
// to it and a spy on its signals. No viewer exists, so projection and view matrices are not
// available to the tools.
class InteractorTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetStatics();
        layer = dynamic_cast<iGeometricsLayer*>(
            iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer"));
        ASSERT_NE(layer, nullptr);
        manager = std::make_unique<iInteractorManager>();
        manager->setLayersManager(layersManager.get());
        spy = std::make_unique<ManagerSpy>(*manager);
        // Cleared last, so that nothing logged during the set-up appears in the event lists the
        // tests compare.
        events().clear();
    }
    void TearDown() override {
        // Tools still on the stack belong to the manager; delete them here.
        while (manager->getCount() > 0) {
            iInteractor* top = manager->getCurrentInteractor();
            // The manager does not remove a persistent tool when it pops, so without this the loop
            // would never reach an empty stack.
            top->setPersistent(false);
            manager->popInteractor();
        }
        // The spy was built on the manager, so it goes first.
        spy.reset();
        manager.reset();
        resetStatics();
    }
    // Declared before the interactor manager, which is given a raw pointer to it, so that it is
    // also destroyed after it.
    std::unique_ptr<iLayersManager> layersManager{new iLayersManager};
    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<iInteractorManager> manager;
    std::unique_ptr<ManagerSpy> spy;
};

TEST_F(InteractorTest, StateTable) {
    for (const StateCase& c : stateCases) {
        SCOPED_TRACE(c.name);
        tTool tool;
        // Built after the tool and so destroyed before it, in line with the connection it holds to
        // the tool's signal.
        MessageLog log(tool);
        c.run(tool, log);
    }
}

TEST_F(InteractorTest, OptionsSignalAndRunningModes) {
    tTool tool;
    std::vector<std::string> seen;
    struct Spy : sigslot::has_slots<> {
        std::vector<std::string>* seen;
        void continuos(bool on) { seen->push_back(on ? "continuos on" : "continuos off"); }
        void linked(bool on) { seen->push_back(on ? "linked on" : "linked off"); }
        void updated() { seen->push_back("updated"); }
    } s;
    s.seen = &seen;
    tool.sigContinuosChanged.connect(&s, &Spy::continuos);
    tool.sigLinkedChanged.connect(&s, &Spy::linked);
    tool.sigUpdated.connect(&s, &Spy::updated);
    tool.setContinuos(true);
    tool.setLinked(true);
    // An option sends its own signal first and the general update signal after it, so a listener
    // to the latter already finds the new value announced.
    EXPECT_EQ(seen, (std::vector<std::string>{"continuos on", "updated", "linked on", "updated"}));
    EXPECT_FALSE(tool.lockGeometricLayer(true));
    EXPECT_TRUE(tool.lockGeometricLayer(false));

    tStackedTool stacked;
    tImmediateTool immediate;
    EXPECT_TRUE(stacked.isStacked());
    EXPECT_TRUE(stacked.getAllowConstructionLines());
    EXPECT_TRUE(immediate.isImmediate());
    EXPECT_FALSE(immediate.getAllowConstructionLines());
    EXPECT_EQ(tool.getIPlaneConstraint(3), 7);

    // A copy shares the preview group and has no connections.
    tool.setNumSteps(2);
    // The spy is still connected to the original's sigUpdated, so a connection count of 0 on the
    // copy shows that copying leaves the listeners out.
    tTool copy(tool);
    EXPECT_EQ(copy.getILayer(), tool.getILayer());
    EXPECT_EQ(copy.getNumSteps(), 2);
    EXPECT_EQ(copy.sigUpdated.connection_count(), 0u);
}

// The layer fallbacks without a viewer, the preview group's move between layers, and the undo
// marks.
TEST_F(InteractorTest, LayerBindingAndUndoMarks) {
    tTool tool;
    EXPECT_EQ(tool.getGeometricsLayer(), layer); // the layer registered as "iGeometricsLayer"
    osg::ref_ptr<iGeometricsLayer> other = new iGeometricsLayer;
    // Setting a layer moves the preview group: it is taken out of the old layer's interactive
    // layer and put into the new one's, so it is never shown in both.
    tool.setGeometricsLayer(other.get());
    EXPECT_TRUE(other->getInteractiveLayer()->containsNode(tool.getILayer()));
    EXPECT_EQ(tool.getGeometricsLayer(), other.get());
    tool.setGeometricsLayer(layer);
    EXPECT_FALSE(other->getInteractiveLayer()->containsNode(tool.getILayer()));
    EXPECT_TRUE(layer->getInteractiveLayer()->containsNode(tool.getILayer()));
    // This tool was never pushed, so no pop will take its preview group out of the layer. It has
    // to be removed by hand before the tool goes.
    layer->getInteractiveLayer()->removeChild(tool.getILayer());

    // A stored layer that is gone falls back to the registered one.
    tTool second;
    osg::ref_ptr<iGeometricsLayer> shortLived = new iGeometricsLayer;
    second.setGeometricsLayer(shortLived.get());
    // Dropping the last reference deletes the layer, which shows that the tool does not keep its
    // layer alive. It must notice this and not return a dangling pointer.
    shortLived = nullptr;
    EXPECT_EQ(second.getGeometricsLayer(), layer);

    // Without a viewer: identity matrices and no projection.
    EXPECT_TRUE(tool.getLocalToWorldMatrix().isIdentity());
    EXPECT_TRUE(tool.getWorldToLocalMatrix().isIdentity());
    // The starting value cannot be mistaken for a result, so the check below shows that a failed
    // projection leaves the output argument as it was.
    osg::Vec3f window(-1, -1, -1);
    EXPECT_FALSE(tool.project3DTo2D(osg::Vec3f(1, 2, 3), window));
    EXPECT_EQ(window, osg::Vec3f(-1, -1, -1));

    struct Modified : sigslot::has_slots<> {
        std::vector<bool> values;
        void hit(bool v) { values.push_back(v); }
    } modified;
    layersManager->modifiedChanged.connect(&modified, &Modified::hit);
    tool.storeForUndo("Linea");
    EXPECT_TRUE(layersManager->dbChanged());
    // Taking back the only undo mark also takes back the modified state, with one signal for each
    // change of it: true, then false.
    tool.cancelUndoStore();
    EXPECT_FALSE(layersManager->dbChanged());
    EXPECT_EQ(modified.values, (std::vector<bool>{true, false}));
}

struct FrameCase {
    osg::Vec3f direction;
    osg::Vec3f xRow, yRow, zRow; // expected rotation rows; all zero for a pure translation
};

TEST_F(InteractorTest, ComputeIPlaneMatrixWithoutViewer) {
    const float h = float(std::sqrt(0.5));
    // The x row is the normalised direction and the y row is z cross x. For (3, 3, 0) that gives x
    // = (h, h, 0) and y = (-h, h, 0), with h about 0.7071. A zero direction, or one along the
    // normal, gives no x axis in the plane, so the result is a plain translation.
    const FrameCase cases[] = {
        {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
        {{0, 1, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
        {{3, 3, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, 1}},
        {{0, 0, 2}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, // along the normal (0, 0, 1)
    };
    tTool tool;
    const osg::Vec3f origin(5, 6, 7);
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction.x() << " " << c.direction.y() << " "
                                        << c.direction.z());
        // OSG keeps the axes in the rows of the matrix and the translation in the last row, so
        // rows 0 to 2 are compared with the expected axes and getTrans with the origin.
        const osg::Matrixd m = tool.computeIPlaneMatrix(origin, c.direction);
        const osg::Vec3f rows[3] = {c.xRow, c.yRow, c.zRow};
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(m(r, k), rows[r][k], 1e-6) << "row " << r;
        EXPECT_EQ(osg::Vec3f(m.getTrans()), origin);
    }
}

// ---- manager --------------------------------------------------------------------------------------

TEST_F(InteractorTest, ImmediateToolOnEmptyStack) {
    auto* tool = new tImmediateTool;
    tool->addStep("subito");
    // An immediate tool runs from start to end inside this call and is deleted before it returns,
    // so the pointer must not be used afterwards. The event list below fixes that order, with the
    // delete as the last entry.
    EXPECT_TRUE(manager->pushInteractor(tool, true));
    EXPECT_EQ(events(), (std::vector<std::string>{"init", "Changing", "message subito", "start", "message subito",
                                                  "end", "message subito", "Finished", "Changing", "delete"}));
    EXPECT_EQ(liveTools(), 0);
    EXPECT_EQ(manager->getCurrentInteractor(), nullptr);
    EXPECT_EQ(manager->getCount(), 0);
    // No preview group is left behind.
    EXPECT_EQ(layer->getInteractiveLayer()->getNumChildren(), 0u);
}

// The final message of a tool that ended stays on show over the tool below it until the user's
// next action or the next tool; a cancelled run, or one that ended without a message, holds
// nothing; a warning or an error still passes.
TEST_F(InteractorTest, FinalMessageStaysUntilTheNextAction) {
    // Persistent, so it survives every run on top of it and its prompt "scegli" is what should
    // show whenever no message is held.
    auto* below = new tTool;
    below->setPersistent(true);
    below->setNumSteps(1);
    below->addStep("scegli");
    ASSERT_TRUE(manager->pushInteractor(below));
    const auto lastMessage = [&] { return spy->messages.empty() ? std::string() : spy->messages.back().first; };
    // Runs a one-step tool over the one below, either to its end or to a cancel. The second
    // message, if added, is the closing one. The loop at the end must pop the tool, because a
    // second tool of the same stacked class would be refused.
    const auto runOnTop = [&](bool withFinal, bool cancel) {
        auto* top = new tStackedTool;
        top->setNumSteps(1);
        top->addStep("punto");
        if (withFinal)
            top->addStep("misurato");
        EXPECT_TRUE(manager->pushInteractor(top));
        top->start();
        EXPECT_EQ(lastMessage(), "punto");
        if (cancel) {
            top->cancel();
        } else {
            top->click(at(1, 1));
            top->release(at(1, 1));
        }
        manager->loop(); // pops the top tool; the one below is current again
        EXPECT_EQ(manager->getCurrentInteractor(), below);
    };

    runOnTop(true, false);
    EXPECT_EQ(lastMessage(), "misurato");
    EXPECT_TRUE(manager->isHoldingMessage());
    below->start(); // started by the pointer's motion over the view
    // Neither starting the tool below nor moving over the view counts as an action by the user, so
    // its prompt must not replace the held result.
    below->move(at(2, 2));
    EXPECT_EQ(lastMessage(), "misurato");
    below->emitMessage("attenzione", iInteractor::MsgWarning);
    EXPECT_EQ(lastMessage(), "attenzione");
    manager->userActed(); // a press, a key or a typed point
    EXPECT_FALSE(manager->isHoldingMessage());
    // Ending the hold brings back the prompt of the current tool, and a further action with
    // nothing held leaves it in place.
    EXPECT_EQ(lastMessage(), "scegli");
    manager->userActed();
    EXPECT_EQ(lastMessage(), "scegli");

    // The next tool ends the hold: its prompt shows at once.
    runOnTop(true, false);
    ASSERT_TRUE(manager->isHoldingMessage());
    auto* next = new tStackedTool;
    next->addStep("nuovo");
    // The push alone is enough to end the hold and show the new prompt; the tool has not been
    // started yet.
    ASSERT_TRUE(manager->pushInteractor(next));
    EXPECT_FALSE(manager->isHoldingMessage());
    EXPECT_EQ(lastMessage(), "nuovo");
    next->cancel();
    manager->loop();

    // Cancelled, or ended without a final message: the prompt below at once.
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancelled" : "no final message");
        // In the second round the tool completes its step but has no closing message, so there is
        // nothing to hold.
        runOnTop(false, cancel);
        EXPECT_FALSE(manager->isHoldingMessage());
        EXPECT_EQ(lastMessage(), "scegli");
    }
}

// Each row gets the shared manager with an empty stack and an empty log. What it leaves on the
// stack is removed after it, so rows do not depend on each other.
TEST_F(InteractorTest, ManagerTable) {
    struct Case {
        const char* name;
        std::function<void(iInteractorManager&, iGeometricsLayer*)> run;
    };
    const Case cases[] = {
        {"immediate over a running tool",
         [](iInteractorManager& m, iGeometricsLayer*) {
             auto* running = new tTool;
             ASSERT_TRUE(m.pushInteractor(running));
             events().clear();
             // The immediate tool comes and goes above the running one without a change of current
             // tool being announced, hence no "Started". The last event is its deletion.
             EXPECT_TRUE(m.pushInteractor(new tImmediateTool));
             EXPECT_EQ(m.getCurrentInteractor(), running);
             EXPECT_EQ(std::count(events().begin(), events().end(), "Started"), 0);
             EXPECT_EQ(events().back(), "delete");
         }},
        {"duplicate stacked class",
         [](iInteractorManager& m, iGeometricsLayer* layer) {
             ASSERT_TRUE(m.pushInteractor(new tTool));
             ASSERT_TRUE(m.pushInteractor(new tStackedTool));
             // Counted before the third tool is created. An equal count after the refusal shows
             // that the manager deleted the duplicate, so a caller must not use the pointer after
             // this kind of failure.
             const int live = liveTools();
             const unsigned int groups = layer->getInteractiveLayer()->getNumChildren();
             EXPECT_FALSE(m.pushInteractor(new tStackedTool));
             EXPECT_EQ(liveTools(), live);
             EXPECT_EQ(m.getCount(), 2);
             EXPECT_EQ(layer->getInteractiveLayer()->getNumChildren(), groups);
         }},
        {"cancelCurrent over a persistent tool",
         [](iInteractorManager& m, iGeometricsLayer*) {
             auto* persistent = new tTool;
             persistent->setPersistent(true);
             ASSERT_TRUE(m.pushInteractor(persistent));
             persistent->start();
             persistent->click(at(1, 1));
             auto* next = new tOtherTool;
             // The second argument cancels the current tool first. A persistent one falls back to
             // idle and stays on the stack underneath, so the count is 2.
             ASSERT_TRUE(m.pushInteractor(next, true));
             EXPECT_EQ(persistent->getState(), iInteractor::StateIdle);
             EXPECT_EQ(m.getCount(), 2);
             EXPECT_EQ(m.getCurrentInteractor(), next);
             next->start();
             next->end();
             events().clear();
             // The ended tool is still on the stack until the loop runs. The loop pops it and
             // announces the persistent one once as the current tool.
             m.loop();
             EXPECT_EQ(m.getCurrentInteractor(), persistent);
             EXPECT_EQ(std::count(events().begin(), events().end(), "Started"), 1);
             // Closed, it stays current: the loop pops without effect.
             persistent->close();
             m.loop();
             m.loop();
             EXPECT_EQ(m.getCurrentInteractor(), persistent);
             EXPECT_EQ(persistent->getState(), iInteractor::StateClosed);
         }},
        {"cancelCurrent over a normal tool removes it",
         [](iInteractorManager& m, iGeometricsLayer*) {
             ASSERT_TRUE(m.pushInteractor(new tTool));
             const int live = liveTools();
             ASSERT_TRUE(m.pushInteractor(new tOtherTool, true));
             // An ordinary tool that is cancelled by the push is removed and deleted at once. One
             // tool has gone and one has come, so the number alive is unchanged.
             EXPECT_EQ(m.getCount(), 1);
             EXPECT_EQ(liveTools(), live);
         }},
        {"continuous tool restarts at its end point",
         [](iInteractorManager& m, iGeometricsLayer*) {
             auto* tool = new tTool;
             tool->setNumSteps(1);
             tool->setContinuos(true);
             ASSERT_TRUE(m.pushInteractor(tool));
             tool->start();
             tool->click(at(4, 5, 6));
             tool->release(at(4, 5, 6));
             ASSERT_EQ(tool->getState(), iInteractor::StateEnded);
             events().clear();
             // The loop starts the ended tool again where it would otherwise pop it, and then
             // sends a move to the last point. The new run therefore begins at (4, 5, 6) without
             // waiting for the pointer.
             m.loop();
             EXPECT_EQ(events().front(), "start");
             EXPECT_NE(std::find(events().begin(), events().end(), "move 4,5,6"), events().end());
             EXPECT_EQ(tool->getState(), iInteractor::StateStarted);
             EXPECT_EQ(m.getCurrentInteractor(), tool);
         }},
        {"ended persistent tool is reset, ended normal tool popped",
         [](iInteractorManager& m, iGeometricsLayer*) {
             auto* persistent = new tTool;
             persistent->setPersistent(true);
             ASSERT_TRUE(m.pushInteractor(persistent));
             persistent->start();
             persistent->end();
             // For a persistent tool the loop turns the ended state into idle and keeps it on the
             // stack; the ordinary tool below in this row is popped instead.
             m.loop();
             EXPECT_EQ(persistent->getState(), iInteractor::StateIdle);
             auto* normal = new tOtherTool;
             ASSERT_TRUE(m.pushInteractor(normal));
             normal->start();
             normal->cancel();
             m.loop();
             EXPECT_EQ(m.getCurrentInteractor(), persistent);
         }},
        {"loop updates a working tool once",
         [](iInteractorManager& m, iGeometricsLayer*) {
             auto* tool = new tTool;
             ASSERT_TRUE(m.pushInteractor(tool));
             tool->start();
             // The start leaves one update pending and the first loop uses it up, so the second
             // loop adds none. After a call of update() the next loop brings the total to 2.
             m.loop();
             m.loop();
             EXPECT_EQ(tool->updates, 1);
             tool->update();
             m.loop();
             EXPECT_EQ(tool->updates, 2);
         }},
        {"pop on an empty stack",
         [](iInteractorManager& m, iGeometricsLayer*) {
             m.popInteractor();
             // The change is announced even if there is nothing to remove, and no other event
             // follows.
             EXPECT_EQ(events(), (std::vector<std::string>{"Changing"}));
             EXPECT_EQ(m.getCurrentInteractor(), nullptr);
         }},
        {"the preview group is emptied and removed at the pop",
         [](iInteractorManager& m, iGeometricsLayer* layer) {
             auto* tool = new tTool;
             ASSERT_TRUE(m.pushInteractor(tool));
             // Held by a counted reference, so the group can still be examined after the pop has
             // deleted the tool.
             osg::ref_ptr<osg::Group> preview = tool->getILayer();
             EXPECT_TRUE(layer->getInteractiveLayer()->containsNode(preview.get()));
             preview->addChild(new osg::Group);
             tool->start();
             tool->cancel();
             m.loop();
             EXPECT_EQ(preview->getNumChildren(), 0u);
             EXPECT_FALSE(layer->getInteractiveLayer()->containsNode(preview.get()));
             EXPECT_EQ(m.getCount(), 0);
         }},
        {"the snap behaviour follows the current tool",
         [](iInteractorManager& m, iGeometricsLayer*) {
             auto* tool = new tTool;
             tool->setSnapBevahior(iBaseSnap::OrthoSnapScreen);
             ASSERT_TRUE(m.pushInteractor(tool));
             EXPECT_EQ(iBaseSnap::getOrthoSnapBevahior(), iBaseSnap::OrthoSnapScreen);
             ASSERT_TRUE(m.pushInteractor(new tStackedTool));
             // The snap mode is a static of iBaseSnap, so the manager has to set it whenever the
             // current tool changes. The stacked tool brings its own mode, and popping it restores
             // the one of the tool below.
             EXPECT_EQ(iBaseSnap::getOrthoSnapBevahior(), iBaseSnap::OrthoSnapDepth);
             tool->setPersistent(false);
             m.getCurrentInteractor()->cancel();
             m.loop();
             EXPECT_EQ(iBaseSnap::getOrthoSnapBevahior(), iBaseSnap::OrthoSnapScreen);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events().clear();
        // A failed ASSERT in a row returns from its lambda alone, so the clean-up and the leak
        // checks below still run.
        c.run(*manager, layer);
        while (manager->getCount() > 0) {
            manager->getCurrentInteractor()->setPersistent(false);
            manager->popInteractor();
        }
        EXPECT_EQ(liveTools(), 0);
        EXPECT_EQ(layer->getInteractiveLayer()->getNumChildren(), 0u);
    }
}

TEST_F(InteractorTest, ReleaseRelaysThenClearsTypedInput) {
    tInputHandler handler;
    manager->setInputHandler(&handler);
    auto* tool = new tTool;
    ASSERT_TRUE(manager->pushInteractor(tool));
    tool->start();
    events().clear();
    tool->click(at(1, 2));
    tool->release(at(1, 2));
    // The release reaches the tool and its listeners before the typed text is cleared, so they run
    // while the text is still there. The message texts are empty because the tool has no steps.
    const std::vector<std::string> expected = {"click 1,2,0",   "Clicked 1,2,0", "message ",
                                               "release 1,2,0", "Released 1,2,0", "input \"\"",
                                               "message "};
    EXPECT_EQ(events(), expected);
    // Cancel and close clear it before they reach the tool.
    events().clear();
    manager->closeCurrentInteractor();
    EXPECT_EQ(events()[0], "input \"\"");
    EXPECT_EQ(events()[1], "close");
    // The handler is a local and ends with this test, while the manager lives on into TearDown. It
    // must be detached before that.
    manager->setInputHandler(nullptr);
}

TEST_F(InteractorTest, AboutToEmptyLayersCancelsTheCurrentTool) {
    auto* tool = new tTool;
    ASSERT_TRUE(manager->pushInteractor(tool));
    tool->start();
    // The signal only cancels the tool; it stays on the stack until the next loop removes it. That
    // keeps the pop out of the emission.
    layersManager->aboutToEmptyLayers.emit();
    EXPECT_EQ(tool->getState(), iInteractor::StateCanceled);
    manager->loop();
    EXPECT_EQ(manager->getCount(), 0);
}

// Tools deleted from inside the signals that they or the manager emit, and pushes from the
// manager's own signals.
TEST_F(InteractorTest, DeletionsInsideEmissions) {
    // Slots that call back into the manager while it, or one of its tools, is still in the middle
    // of emitting a signal.
    struct Popper : sigslot::has_slots<> {
        iInteractorManager* m = nullptr;
        void pop() { m->popInteractor(); }
        void pushImmediate() { m->pushInteractor(new tImmediateTool); }
    } popper;
    popper.m = manager.get();

    // The tool's own end: it is deleted inside its sigEnded, inside its release.
    auto* tool = new tTool;
    tool->setNumSteps(1);
    ASSERT_TRUE(manager->pushInteractor(tool));
    tool->sigEnded.connect(&popper, &Popper::pop);
    tool->start();
    tool->click(at(1, 1));
    // The release ends the tool, the end signal pops it and the pop deletes it, all before this
    // call returns. The code that emits and relays the signal must not touch the tool after that,
    // and neither may the test.
    tool->release(at(1, 1));
    EXPECT_EQ(liveTools(), 0);
    EXPECT_EQ(manager->getCount(), 0);

    // A pop asked for while the same tool is being popped takes it once.
    auto* first = new tTool;
    ASSERT_TRUE(manager->pushInteractor(first));
    ASSERT_TRUE(manager->pushInteractor(new tOtherTool));
    manager->sigInteractorFinished.connect(&popper, &Popper::pop);
    // The finished signal goes out while the top tool is being popped, and its slot asks for
    // another pop. That nested request must not take the tool below, so one tool remains.
    manager->popInteractor();
    manager->sigInteractorFinished.disconnect(&popper);
    EXPECT_EQ(manager->getCount(), 1);
    EXPECT_EQ(liveTools(), 1);
    EXPECT_EQ(manager->getCurrentInteractor(), first);

    // An immediate tool pushed while the manager announces a new current tool.
    manager->sigInteractorStarted.connect(&popper, &Popper::pushImmediate);
    // The push cancels and removes the first tool, then announces the new one, and the slot pushes
    // an immediate tool during that announcement. It must come and go without being announced
    // itself, or the slot would push without end. One tool and one preview group are left.
    ASSERT_TRUE(manager->pushInteractor(new tOtherTool, true));
    manager->sigInteractorStarted.disconnect(&popper);
    EXPECT_EQ(manager->getCount(), 1);
    EXPECT_EQ(liveTools(), 1);
    EXPECT_EQ(layer->getInteractiveLayer()->getNumChildren(), 1u);
}

TEST_F(InteractorTest, DestroyedManagerIsNoLongerTheInstance) {
    EXPECT_EQ(iInteractorManager::getInteractorManager(), manager.get());
    // The newest manager takes over as the instance. When it is destroyed the instance becomes
    // null, even though the older one still exists.
    auto later = std::make_unique<iInteractorManager>();
    EXPECT_EQ(iInteractorManager::getInteractorManager(), later.get());
    later.reset();
    EXPECT_EQ(iInteractorManager::getInteractorManager(), nullptr);
    // The older manager does not come back, and destroying it leaves the instance alone.
    auto third = std::make_unique<iInteractorManager>();
    manager.reset();
    EXPECT_EQ(iInteractorManager::getInteractorManager(), third.get());
    // TearDown works on this member, which was reset above, so it needs a live manager again.
    manager = std::move(third);
}

// ---- typed input -------------------------------------------------------------------------------------

struct TypedCase {
    const char* text;
    int numSteps;
    iInteractor::iInteractorTypes type;
    // Whether the point reaches the tool. Input that is neither fed nor refused is ignored without
    // a message.
    bool fed;
    osg::Vec3f expected;
    // Whether the manager answers with a warning; the typed text is then kept so that it can be
    // corrected.
    bool refused;
};

TEST_F(InteractorTest, TypedInputTable) {
    // The process locale would read "2,5"; the input reads the point whatever it is.
    std::setlocale(LC_ALL, "de_DE.UTF-8");
    // Missing coordinates become 0 and a fourth number is dropped. An @ anywhere makes the whole
    // entry relative to the last released point: "10 @0" after (1, 2, 3) gives (1 + 10, 2 + 0, 3 +
    // 0) = (11, 2, 3). A number that does not fit the step type, trailing letters, a decimal comma
    // or an infinity is refused, while blank text or a lone @ is ignored.
    const TypedCase cases[] = {
        {"10 20", 5, iInteractor::IaPoint2D, true, {10, 20, 0}, false},
        {"10 20 30 40", 5, iInteractor::IaPoint3D, true, {10, 20, 30}, false},
        {"5", 5, iInteractor::IaPoint3D, true, {5, 0, 0}, false},
        {"@10 0", 5, iInteractor::IaPoint2D, true, {11, 2, 3}, false},
        {"10 @0", 5, iInteractor::IaPoint2D, true, {11, 2, 3}, false},
        {"  -2.5   1e1 ", 5, iInteractor::IaPoint3D, true, {-2.5f, 10, 0}, false},
        {"7", 5, iInteractor::IaInteger, true, {7, 0, 0}, false},
        {"0.25", 5, iInteractor::IaValue, true, {0.25f, 0, 0}, false},
        {"1 2 3", -1, iInteractor::IaNone, true, {1, 2, 3}, false},
        {"@", 5, iInteractor::IaPoint3D, false, {}, false},
        {"   ", 5, iInteractor::IaPoint3D, false, {}, false},
        {"", 5, iInteractor::IaPoint3D, false, {}, false},
        {"1 2", 0, iInteractor::IaNone, false, {}, false},
        {"1,5", 5, iInteractor::IaValue, false, {}, true},
        {"2.5", 5, iInteractor::IaInteger, false, {}, true},
        {"10 abc", 5, iInteractor::IaPoint2D, false, {}, true},
        {"inf", 5, iInteractor::IaValue, false, {}, true},
    };
    tInputHandler handler;
    manager->setInputHandler(&handler);
    for (const TypedCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto* tool = new tTool;
        tool->setNumSteps(c.numSteps);
        // A tool with no steps is left without a step type, which is the case where typed text has
        // nowhere to go.
        if (c.numSteps != 0)
            tool->addStep("passo", c.type);
        ASSERT_TRUE(manager->pushInteractor(tool));
        tool->start();
        // The last point released: local (1, 2, 3).
        tool->click(at(1, 2, 3));
        tool->release(at(1, 2, 3));
        // The set-up click above has filled the logs, so they are emptied to leave the effects of
        // the typed text alone.
        events().clear();
        handler.shown.clear();
        spy->messages.clear();
        handler.dataAccepted(c.text);
        if (c.fed) {
            // A typed point is played as a move, a click and a release at the same place. The
            // signals and messages in between take up the other entries, which is why the three
            // calls are found at 0, 2 and 5.
            ASSERT_GE(events().size(), 8u);
            const std::string p = pointText(iIAPoint(osg::Vec3f(), osg::Vec3f(), c.expected, c.expected));
            EXPECT_EQ(events()[0], "move " + p);
            EXPECT_EQ(events()[2], "click " + p);
            EXPECT_EQ(events()[5], "release " + p);
            EXPECT_EQ(handler.shown, std::vector<std::string>{""});
            const iIAPoint last = tool->getLastReleasedPos();
            EXPECT_NEAR((last.getLocalPos() - c.expected).length(), 0.f, 1e-5f);
            EXPECT_NEAR((last.getGlobalPos() - c.expected).length(), 0.f, 1e-5f);
            // Typed input has no pointer position behind it, so the window position stays zero.
            EXPECT_EQ(last.getWindowPos(), osg::Vec3f(0, 0, 0));
        } else {
            // Nothing reaches the tool (only the manager's warning is logged).
            for (const std::string& e : events())
                EXPECT_EQ(e.rfind("message ", 0), 0u) << e;
            EXPECT_TRUE(handler.shown.empty()); // the typed text stays
        }
        if (c.refused) {
            ASSERT_EQ(spy->messages.size(), 1u);
            EXPECT_EQ(spy->messages[0].first, "Valore non valido");
            EXPECT_EQ(spy->messages[0].second, int(iInteractor::MsgWarning));
        } else {
            // Rows that are fed may bring prompts from the tool. Rows that are ignored must bring
            // no message at all.
            EXPECT_TRUE(spy->messages.empty() || c.fed);
        }
        tool->cancel();
        // The cancelled tool has to be popped here, because the next row expects its own tool to
        // be the only one.
        manager->loop();
        ASSERT_EQ(manager->getCount(), 0);
    }
    std::setlocale(LC_ALL, "C");
    // No running tool: nothing happens.
    events().clear();
    handler.dataAccepted("1 2 3");
    EXPECT_TRUE(events().empty());
    manager->setInputHandler(nullptr);
}

// ---- snap framework -----------------------------------------------------------------------------------

struct BoxCase {
    const char* name;
    iOOBBox a, b;
    bool overlap;
};

// half is the half extent along each axis, so the default box has sides of length 1.
iOOBBox axisBox(const osg::Vec3f& centre, double half = 0.5) {
    iOOBBox box;
    iOOBBSet(box, centre, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, half, half, half);
    return box;
}

// The same unit box turned by 45 degrees about z. Its edges now reach about 0.7071 from the centre
// along x and y, where the unturned box reaches 0.5.
iOOBBox turnedBox(const osg::Vec3f& centre) {
    const float h = float(std::sqrt(0.5));
    iOOBBox box;
    iOOBBSet(box, centre, {h, h, 0}, {-h, h, 0}, {0, 0, 1}, 0.5, 0.5, 0.5);
    return box;
}

TEST(SnapBoxTest, PointInAndOverlapTable) {
    const iOOBBox unit = axisBox({0, 0, 0});
    EXPECT_TRUE(iOOBBBoxPointIn(&unit, {0.5f, 0.2f, -0.3f}));
    EXPECT_TRUE(iOOBBBoxPointIn(&unit, {0.5f, 0.5f, 0.5f}));
    // Points on a face or a corner count as inside, while 2e-6 beyond a face is already outside,
    // so any tolerance in the check has to be smaller than that. A null box contains nothing.
    EXPECT_FALSE(iOOBBBoxPointIn(&unit, {0.5f + 2e-6f, 0, 0}));
    EXPECT_FALSE(iOOBBBoxPointIn(&unit, {0, -0.5f - 2e-6f, 0}));
    EXPECT_FALSE(iOOBBBoxPointIn(nullptr, {0, 0, 0}));

    // Along x the plain box reaches 0.5 and the turned one half the diagonal of a unit square, so
    // they part at a centre distance of about 1.2071.
    const double limit = 0.5 + 0.5 * std::sqrt(2.0); // 1.2071
    // In the last row the boxes overlap along both x and y, since 1.2 is below 1.2071. Along the
    // diagonal the centres are about 1.697 apart and the reaches add up to 1.2071, so only an axis
    // of the turned box separates them. A test on the axes of one box would miss it.
    const BoxCase cases[] = {
        {"touching face to face", unit, axisBox({1, 0, 0}), true},
        {"one unit apart", unit, axisBox({2, 0, 0}), false},
        {"one unit apart along z", unit, axisBox({0, 0, -2}), false},
        {"one inside the other", axisBox({0, 0, 0}, 5), unit, true},
        {"turned 45 degrees at 1.2", unit, turnedBox({1.2f, 0, 0}), true},
        {"turned 45 degrees at 1.3", unit, turnedBox({1.3f, 0, 0}), false},
        {"turned 45 degrees just inside the limit", unit, turnedBox({float(limit - 1e-3), 0, 0}), true},
        {"turned box and a box along its diagonal", turnedBox({0, 0, 0}), axisBox({1.2f, 1.2f, 0}), false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(iOOBBBoxIntBox(&c.a, &c.b), c.overlap);
        // Run both ways round, because the answer must not depend on which box comes first.
        EXPECT_EQ(iOOBBBoxIntBox(&c.b, &c.a), c.overlap);
    }
}

// A snap that applies by moving the point to its own target, and counts what it is asked.
class tTargetSnap : public iBaseSnap {
public:
    tTargetSnap(const osg::Vec3f& target, bool applies, bool needGeometry) : _target(target), _applies(applies) {
        setNeedGeometry(needGeometry);
    }
    bool collectGeometry(const std::list<iSnapGeometry>&) override {
        ++collected;
        return true;
    }
    bool snap(iViewer*, osg::Vec3f& point, const osg::Vec2f&) override {
        ++snapped;
        // Taken before the point is moved, so a test can see what the snaps that ran earlier had
        // made of it.
        seen = point;
        if (_applies)
            point = _target;
        return _applies;
    }
    int collected = 0;
    int snapped = 0;
    osg::Vec3f seen;

private:
    osg::Vec3f _target;
    bool _applies;
};

TEST(SnapDriverTest, LaterSnapWinsAndInactiveSnapsDoNotRun) {
    resetStatics();
    osg::ref_ptr<iGeometricsLayer> layer = new iGeometricsLayer;
    tTargetSnap first({1, 1, 1}, true, false), second({2, 2, 2}, true, false), notApplying({9, 9, 9}, false, false),
        inactive({7, 7, 7}, true, false);
    inactive.setActive(false);
    osg::Vec3f point(0, 0, 0);
    // The point goes from (0, 0, 0) to (1, 1, 1) by the first snap and on to (2, 2, 2) by the
    // second. The last one runs but does not apply, so the second is still the one returned.
    const std::vector<iBaseSnap*> snaps = {&first, &inactive, &second, &notApplying};
    EXPECT_EQ(iBaseSnap::snapMulti(snaps, layer.get(), nullptr, point, osg::Vec2f(10, 10)), &second);
    EXPECT_EQ(point, osg::Vec3f(2, 2, 2));
    EXPECT_EQ(second.seen, osg::Vec3f(1, 1, 1)); // every snap runs on the same point
    EXPECT_EQ(notApplying.snapped, 1);
    EXPECT_EQ(inactive.collected, 0);
    EXPECT_EQ(second.getGeometricsLayer(), layer.get());
    // An inactive snap is passed over entirely: it is not even given the layer.
    EXPECT_EQ(inactive.getGeometricsLayer(), nullptr);

    osg::Vec3f untouched(3, 4, 5);
    EXPECT_EQ(iBaseSnap::snapMulti({}, layer.get(), nullptr, untouched, osg::Vec2f()), nullptr);
    // With no snap able to run the result is null and the point keeps its value, the same as for
    // an empty list.
    EXPECT_EQ(iBaseSnap::snapMulti({&inactive}, layer.get(), nullptr, untouched, osg::Vec2f()), nullptr);
    EXPECT_EQ(untouched, osg::Vec3f(3, 4, 5));
}

TEST(SnapDriverTest, StaticsAndExclusionList) {
    resetStatics();
    EXPECT_FLOAT_EQ(iBaseSnap::getPrecision(), 1.0e8f);
    osg::ref_ptr<osg::Node> a = new osg::Group, b = new osg::Group;
    iBaseSnap::addExclusionList({a, b, a});
    EXPECT_EQ(iBaseSnap::getExclusionList().size(), 2u);
    // One reference is held by the local pointer and one by the list. The node was passed twice
    // but is stored once, so the count is 2 and not 3.
    EXPECT_EQ(a->referenceCount(), 2);
    iBaseSnap::removeExclusionList({a});
    EXPECT_FALSE(iBaseSnap::isExcluded(a.get()));
    EXPECT_TRUE(iBaseSnap::isExcluded(b.get()));
    // Removing the node releases the list's reference and leaves the local one.
    EXPECT_EQ(a->referenceCount(), 1);
    iBaseSnap::clearExclusionList();
    EXPECT_TRUE(iBaseSnap::getExclusionList().empty());
}

// Refusals that need no layer at all: this test runs last in its process, since it frees the
// layers.
class InteractorNoLayerTest : public ::testing::Test {};

// gtest runs suites in the order they are defined unless shuffling is turned on, so this suite has
// to stay at the end of the file.
TEST_F(InteractorNoLayerTest, PushWithoutLayerLeavesTheTool) {
    resetStatics();
    std::unique_ptr<iLayersManager> layers{new iLayersManager};
    layers->freeLayerObjects();
    ASSERT_EQ(iLayersManager::getLayer("iGeometricsLayer"), nullptr);
    iInteractorManager manager;
    // A local object, so the manager must not delete it when it refuses the push. This differs
    // from a refused duplicate, which the manager does delete.
    tTool tool;
    EXPECT_EQ(tool.getGeometricsLayer(), nullptr);
    EXPECT_FALSE(manager.pushInteractor(&tool));
    EXPECT_EQ(manager.getCount(), 0);
    EXPECT_EQ(manager.getCurrentInteractor(), nullptr);
    EXPECT_EQ(tool.getState(), iInteractor::StateIdle);
    EXPECT_EQ(events(), std::vector<std::string>{}); // not even init()
}

} // namespace
