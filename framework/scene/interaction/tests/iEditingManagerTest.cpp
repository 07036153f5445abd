// Object editing without a viewer: when editing may start, the handles built through a geometry
// handler, what a moved or deleted handle asks of the handler, the ends of editing (switch-off,
// document load, undo, redo) and what they give back to the tools and the manipulators.
#include "framework/scene/interaction/iEditingManager.h"

#include "framework/scene/document/iGeometricGroup.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/entities/iGeometryHandler.h"
#include "framework/scene/interaction/iBaseHandle.h"
#include "framework/scene/interaction/iBaseManipulator.h"
#include "framework/scene/interaction/iBaseSnap.h"
#include "framework/scene/interaction/iInteractor.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/interaction/iSelectIA.h"

#include <QByteArray>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// An object whose editable points are kept by the test handler, per object name.
class tEditQuad : public iGeometricGroup {
    KORRIN_CLASS(tEditQuad, iGeometricGroup, 1)
public:
    tEditQuad() = default;
    tEditQuad(const tEditQuad& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}

protected:
    ~tEditQuad() override = default;
};

// A class with no handler registered.
class tPlainQuad : public iGeometricGroup {
    KORRIN_CLASS(tPlainQuad, iGeometricGroup, 1)
public:
    tPlainQuad() = default;
    tPlainQuad(const tPlainQuad& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY) : iGeometricGroup(s, c) {}

protected:
    ~tPlainQuad() override = default;
};

std::map<std::string, std::vector<osg::Vec3f>>& pointsOf() {
    static std::map<std::string, std::vector<osg::Vec3f>> points;
    return points;
}

std::vector<std::string>& handlerLog() {
    static std::vector<std::string> log;
    return log;
}

std::string text(const osg::Vec3f& v) {
    std::ostringstream out;
    out << v.x() << "," << v.y() << "," << v.z();
    return out.str();
}

// Reports the points of pointsOf()[name]; point 0 may not be deleted.
class tPointsHandler : public iGeometryHandler {
    KORRIN_CLASS(tPointsHandler, iGeometryHandler, 1)
public:
    tPointsHandler() = default;
    tPointsHandler(const tPointsHandler& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryHandler(s, c) {}

    bool getHandles(iGeometricGroup* object, osg::Vec3Array& points) override {
        for (const osg::Vec3f& p : pointsOf()[object->get_name()])
            points.push_back(p);
        return true;
    }
    void setHandle(iGeometricGroup* object, int index, const osg::Vec3f& position) override {
        handlerLog().push_back("set " + object->get_name() + " " + std::to_string(index) + " " + text(position));
    }
    bool canDeleteHandle(iGeometricGroup*, int index) override { return index != 0; }
    void deleteHandle(iGeometricGroup* object, int index) override {
        handlerLog().push_back("delete " + object->get_name() + " " + std::to_string(index));
    }
    void initHandle(iGeometricGroup* object, iBaseHandle* handle) override {
        handlerLog().push_back("init " + object->get_name() + " " + std::to_string(handle->getIndex()));
    }

protected:
    ~tPointsHandler() override = default;
};

// Registered for tEditQuad too, but refuses every object.
class tRefusingHandler : public iGeometryHandler {
    KORRIN_CLASS(tRefusingHandler, iGeometryHandler, 1)
public:
    tRefusingHandler() = default;
    tRefusingHandler(const tRefusingHandler& s, const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometryHandler(s, c) {}

protected:
    ~tRefusingHandler() override = default;
};

KORRIN_REGISTER(tEditQuad)
KORRIN_REGISTER(tPlainQuad)
KORRIN_REGISTER(tPointsHandler)
KORRIN_REGISTER(tRefusingHandler)

const bool handlersRegistered = iGeometryHandlerManager::registerGeometricHandler("tEditQuad", "tPointsHandler") &&
                                iGeometryHandlerManager::registerGeometricHandler("tEditQuad", "tRefusingHandler");

class tOtherTool : public iInteractor {
    KESTRUM_DECLARE(tOtherTool, iInteractor, 1)
};
KESTRUM_REGISTER(tOtherTool)

struct EditingSpy : sigslot::has_slots<> {
    std::vector<std::string> log;
    void started() { log.push_back("started"); }
    void ended() { log.push_back("ended"); }
    void selection() { log.push_back("selection"); }
    void updated(iGeometricGroup* object) { log.push_back("updated " + object->get_name()); }
};

class EditingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(handlersRegistered);
        ASSERT_NE(iEditingManager::getInstance(), nullptr);
        // Undo snapshots go to a folder of this test.
        qputenv("TEMP", folder.path().toLocal8Bit());
        layersManager.reset(new iLayersManager);
        iBaseSnap::clearExclusionList();
        handlerLog().clear();
        pointsOf() = {{"A", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}, {"B", {{0, 0, 0}, {0, 2, 0}}}};
        // Registered under another name, so that a tool without a layer of its own finds none.
        layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::registerNodeLayerClass("iGeometricsLayer", "geo"));
        ASSERT_NE(layer, nullptr);
        a = add<tEditQuad>("A", {10, 5, 0});
        b = add<tEditQuad>("B", {-4, 0, 0});
        interactors = std::make_unique<iInteractorManager>();
        manipulators = std::make_unique<GantorManager>();
        manipulators->setGeometricsLayer(layer);
        tool = new iSelectIA;
        tool->setGeometricsLayer(layer);
        ASSERT_TRUE(interactors->pushInteractor(tool));
        editing()->sigEditingStarted.connect(&spy, &EditingSpy::started);
        editing()->sigEditingEnded.connect(&spy, &EditingSpy::ended);
    }
    void TearDown() override {
        editing()->setEditing(false, "");
        editing()->sigEditingStarted.disconnect(&spy);
        editing()->sigEditingEnded.disconnect(&spy);
        while (interactors->getCount() > 0)
            interactors->popInteractor();
        manipulators.reset();
        interactors.reset();
        layer->clearObjectSelection();
        layer->removeAllObjects();
        layersManager.reset();
        iBaseSnap::clearExclusionList();
        qunsetenv("TEMP");
    }

    static iEditingManager* editing() { return iEditingManager::getInstance(); }

    template <class T> T* add(const std::string& name, const osg::Vec3f& position) {
        osg::ref_ptr<T> object = new T;
        object->set_name(name);
        object->setPosition(position);
        object->setScale({2, 2, 2});
        layer->addObject(object.get(), false);
        return object.get();
    }
    void selectAB() {
        layer->addObjectSelection(a);
        layer->addObjectSelection(b);
    }
    // The handles of the editing layer, in the order they were added.
    std::vector<iBaseHandle*> handles() {
        std::vector<iBaseHandle*> out;
        iNodeList nodes;
        layer->getEditingLayer()->getObjectsList(layer->getEditingLayer()->getObjects(), nodes);
        for (const auto& n : nodes)
            if (auto* h = dynamic_cast<iBaseHandle*>(n.get()))
                out.push_back(h);
        return out;
    }
    std::string documentBytes() {
        std::stringbuf buffer(std::ios::in | std::ios::out | std::ios::binary);
        iOutStream out(&buffer);
        layersManager->saveToStream(out);
        return buffer.str();
    }
    void expectEditingOff() {
        EXPECT_FALSE(editing()->getEditing());
        EXPECT_EQ(tool->getGeometricsLayer(), layer);
        EXPECT_EQ(interactors->getGeometricsLayer(), nullptr);
        EXPECT_EQ(manipulators->getGeometricsLayer(), layer);
        EXPECT_TRUE(handles().empty());
        EXPECT_FALSE(tool->isGeometryLayerLocked());
    }

    QTemporaryDir folder;
    std::unique_ptr<iLayersManager> layersManager;
    iGeometricsLayer* layer = nullptr;
    tEditQuad* a = nullptr;
    tEditQuad* b = nullptr;
    std::unique_ptr<iInteractorManager> interactors;
    std::unique_ptr<GantorManager> manipulators;
    iSelectIA* tool = nullptr;
    EditingSpy spy;
};

} // namespace

// A refused request changes nothing and leaves editing off, so that a later valid request
// switches it on.
TEST_F(EditingTest, RefusedSwitchOnLeavesEditingOffAndALaterRequestSucceeds) {
    selectAB();
    struct Case {
        const char* what;
        std::function<void()> spoil;
        std::function<void()> mend;
    };
    const Case cases[] = {
        {"two tools on the stack",
         [this] {
             auto* other = new tOtherTool;
             other->setStacked(true);
             other->setGeometricsLayer(this->layer);
             ASSERT_TRUE(this->interactors->pushInteractor(other));
         },
         [this] { this->interactors->popInteractor(); }},
        {"a current tool that is not the selection tool",
         [this] {
             this->interactors->popInteractor();
             auto* other = new tOtherTool;
             other->setGeometricsLayer(this->layer);
             ASSERT_TRUE(this->interactors->pushInteractor(other));
         },
         [this] {
             this->interactors->popInteractor();
             this->tool = new iSelectIA;
             this->tool->setGeometricsLayer(this->layer);
             ASSERT_TRUE(this->interactors->pushInteractor(this->tool));
         }},
        {"a selection tool without a layer", [this] { this->tool->setGeometricsLayer(nullptr); },
         [this] { this->tool->setGeometricsLayer(this->layer); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil();
        spy.log.clear();
        editing()->setEditing(true, "tPointsHandler");
        EXPECT_FALSE(editing()->getEditing());
        EXPECT_TRUE(spy.log.empty());
        EXPECT_TRUE(handles().empty());
        EXPECT_EQ(manipulators->getGeometricsLayer(), layer);
        EXPECT_EQ(interactors->getGeometricsLayer(), nullptr);
        // Switching off what never started does nothing.
        editing()->setEditing(false, "");
        EXPECT_TRUE(spy.log.empty());

        c.mend();
        editing()->setEditing(true, "tPointsHandler");
        EXPECT_TRUE(editing()->getEditing());
        EXPECT_EQ(spy.log, std::vector<std::string>{"started"});
        EXPECT_EQ(editing()->getWorkingLayer(), layer->getEditingLayer());
        editing()->setEditing(false, "");
        EXPECT_EQ(spy.log, (std::vector<std::string>{"started", "ended"}));
        expectEditingOff();
    }
}

// Three and two points give five handles at the points' world positions, indexed per object,
// deletable as the handler says; the layers of the tool, the interactor manager and the
// manipulators manager move to the editing layer and back.
TEST_F(EditingTest, HandlesFollowTheHandlerAndTheLayersMoveToTheEditingLayer) {
    selectAB();
    EditingSpy selection;
    layer->sigObjectsSelectionChanged.connect(&selection, &EditingSpy::selection);
    editing()->setEditing(true, "tPointsHandler");
    ASSERT_TRUE(editing()->getEditing());
    iGeometricsLayer* editingLayer = layer->getEditingLayer();
    EXPECT_EQ(tool->getGeometricsLayer(), editingLayer);
    EXPECT_EQ(interactors->getGeometricsLayer(), editingLayer);
    EXPECT_EQ(manipulators->getGeometricsLayer(), editingLayer);
    EXPECT_TRUE(tool->isGeometryLayerLocked());
    // The edited objects are not snapped to while their handles are dragged.
    EXPECT_TRUE(iBaseSnap::isExcluded(a));
    EXPECT_TRUE(iBaseSnap::isExcluded(b));

    const std::vector<iBaseHandle*> made = handles();
    ASSERT_EQ(made.size(), 5u);
    // world = 2 p + position.
    const osg::Vec3f world[5] = {{10, 5, 0}, {12, 5, 0}, {12, 7, 0}, {-4, 0, 0}, {-4, 4, 0}};
    const int index[5] = {0, 1, 2, 0, 1};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_STREQ(made[i]->getClassName(), "iPointHandle");
        EXPECT_EQ(made[i]->getIndex(), index[i]);
        EXPECT_NEAR((made[i]->getPosition() - world[i]).length(), 0.f, 1e-5f);
        EXPECT_EQ(iNodeGroup::isNodeFlagSet(made[i], iNodeFlag::Deletable), index[i] != 0);
    }
    const auto& data = editing()->getEditingData();
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0]->getObject(), a);
    EXPECT_EQ(data[1]->getObject(), b);
    ASSERT_EQ(data[0]->getHandles().size(), 3u);
    ASSERT_EQ(data[1]->getHandles().size(), 2u);
    EXPECT_EQ(data[0]->getHandles()[2].get(), made[2]);
    EXPECT_EQ(data[1]->getHandles()[0].get(), made[3]);
    EXPECT_EQ(handlerLog(), (std::vector<std::string>{"init A 0", "init A 1", "init A 2", "init B 0", "init B 1"}));

    selection.log.clear();
    editing()->setEditing(false, "");
    expectEditingOff();
    // The manipulators are rebuilt for the restored selection.
    EXPECT_EQ(selection.log, std::vector<std::string>{"selection"});
    EXPECT_FALSE(iBaseSnap::isExcluded(a));
    EXPECT_FALSE(iBaseSnap::isExcluded(b));
    layer->sigObjectsSelectionChanged.disconnect(&selection);
}

// A moved handle tells the handler its position in the object's frame, then the object is
// updated; a deleted handle is removed from its record, the rest renumbered.
TEST_F(EditingTest, MovedAndDeletedHandlesReachTheHandler) {
    layer->addObjectSelection(a);
    a->sigGeometryUpdated.connect(&spy, &EditingSpy::updated);
    editing()->setEditing(true, "tPointsHandler");
    std::vector<iBaseHandle*> made = handles();
    ASSERT_EQ(made.size(), 3u);
    handlerLog().clear();
    spy.log.clear();

    made[1]->setPosition({14, 9, 0});
    const std::vector<std::string> moved{"set A 1 2,2,0"};
    EXPECT_EQ(handlerLog(), moved);
    EXPECT_EQ(spy.log, std::vector<std::string>{"updated A"});

    // The user deletes the middle handle: the editing layer removes the selected handle.
    handlerLog().clear();
    spy.log.clear();
    iGeometricsLayer* editingLayer = layer->getEditingLayer();
    editingLayer->addObjectSelection(made[1]);
    editingLayer->removeSelectedObjects();
    EXPECT_EQ(handlerLog(), std::vector<std::string>{"delete A 1"});
    EXPECT_EQ(spy.log, std::vector<std::string>{"updated A"});
    const auto& record = editing()->getEditingData().at(0)->getHandles();
    ASSERT_EQ(record.size(), 2u);
    EXPECT_EQ(record[0].get(), made[0]);
    EXPECT_EQ(record[1].get(), made[2]);
    EXPECT_EQ(made[2]->getIndex(), 1);
    EXPECT_EQ(handles().size(), 2u);

    // Ending editing removes the handles without asking the handler to delete points.
    handlerLog().clear();
    editing()->setEditing(false, "");
    EXPECT_TRUE(handlerLog().empty());
    a->sigGeometryUpdated.disconnect(&spy);
}

// A handler class that no selected class registers, or one that refuses the objects, builds no
// handle; editing is on all the same.
TEST_F(EditingTest, AHandlerThatGivesNoPointsLeavesAnEmptyEditingLayer) {
    tPlainQuad* plain = add<tPlainQuad>("P", {0, 0, 0});
    pointsOf()["P"] = {{0, 0, 0}};
    layer->addObjectSelection(plain);
    layer->addObjectSelection(a);
    for (const char* handlerClass : {"tNoSuchHandler", "tRefusingHandler"}) {
        SCOPED_TRACE(handlerClass);
        editing()->setEditing(true, handlerClass);
        EXPECT_TRUE(editing()->getEditing());
        EXPECT_EQ(editing()->getWorkingLayer(), layer->getEditingLayer());
        EXPECT_TRUE(handles().empty());
        editing()->setEditing(false, "");
        expectEditingOff();
    }
}

// Loading a document, undo and redo end editing and give the tool its layer back.
TEST_F(EditingTest, LoadUndoAndRedoEndEditing) {
    const char* ways[] = {"load", "undo", "redo"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        layer->clearObjectSelection();
        layer->addObjectSelection(a);
        const std::string bytes = documentBytes();
        if (std::string(way) == "redo") {
            layersManager->storeForUndo("step");
            layersManager->undo(0, true);
            ASSERT_TRUE(layersManager->getUndoRedoManager()->canRedo());
        } else if (std::string(way) == "undo") {
            layersManager->storeForUndo("step");
        }
        // The objects may have been read anew: select the current one.
        a = dynamic_cast<tEditQuad*>(layer->findObjectByName("A"));
        ASSERT_NE(a, nullptr);
        layer->clearObjectSelection();
        layer->addObjectSelection(a);
        editing()->setEditing(true, "tPointsHandler");
        ASSERT_TRUE(editing()->getEditing());
        ASSERT_EQ(handles().size(), 3u);
        spy.log.clear();
        if (std::string(way) == "load")
            ASSERT_TRUE(layersManager->replaceDocument(bytes));
        else if (std::string(way) == "undo")
            layersManager->undo(0, true);
        else
            layersManager->redo(0);
        EXPECT_EQ(spy.log, std::vector<std::string>{"ended"});
        expectEditingOff();
        a = dynamic_cast<tEditQuad*>(layer->findObjectByName("A"));
        ASSERT_NE(a, nullptr);
    }
    b = dynamic_cast<tEditQuad*>(layer->findObjectByName("B"));
}

// Cancelling the selection tool (Escape in the view reaches the current tool as a cancel) ends
// editing as it ends every tool: the handles go, the tool selects in the document's layer again
// with the edited object still selected; editing can start again, and once it is off a cancel
// changes nothing more.
TEST_F(EditingTest, CancellingTheSelectionToolEndsEditing) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        layer->clearObjectSelection();
        layer->addObjectSelection(a);
        editing()->setEditing(true, "tPointsHandler");
        ASSERT_TRUE(editing()->getEditing());
        ASSERT_EQ(handles().size(), 3u);
        spy.log.clear();
        interactors->cancelCurrentInteractor();
        EXPECT_EQ(spy.log, std::vector<std::string>{"ended"});
        expectEditingOff();
        EXPECT_TRUE(layer->isObjectSelected(a));
        EXPECT_FALSE(iBaseSnap::isExcluded(a));
        spy.log.clear();
        tool->cancel();
        EXPECT_TRUE(spy.log.empty());
        EXPECT_EQ(interactors->getCurrentInteractor(), tool);
    }
}

// A new document ("Nuovo" empties the layers) ends editing: no handle stays drawn.
TEST_F(EditingTest, ANewDocumentEndsEditing) {
    layer->addObjectSelection(a);
    editing()->setEditing(true, "tPointsHandler");
    ASSERT_TRUE(editing()->getEditing());
    ASSERT_EQ(handles().size(), 3u);
    spy.log.clear();
    layersManager->emptyAllLayers();
    EXPECT_EQ(spy.log, std::vector<std::string>{"ended"});
    EXPECT_FALSE(editing()->getEditing());
    EXPECT_TRUE(handles().empty());
    EXPECT_EQ(tool->getGeometricsLayer(), layer);
    a = b = nullptr;
}

// Once the selection tool is deleted the manager never touches it again: the working layer is
// null and switching off restores the managers' layers.
TEST_F(EditingTest, SwitchingOffAfterTheToolWasDeletedLeavesTheToolAlone) {
    selectAB();
    editing()->setEditing(true, "tPointsHandler");
    ASSERT_TRUE(editing()->getEditing());
    ASSERT_EQ(handles().size(), 5u);
    interactors->popInteractor();
    tool = nullptr;
    EXPECT_EQ(editing()->getWorkingLayer(), nullptr);
    spy.log.clear();
    editing()->setEditing(false, "");
    EXPECT_EQ(spy.log, std::vector<std::string>{"ended"});
    EXPECT_FALSE(editing()->getEditing());
    EXPECT_EQ(interactors->getGeometricsLayer(), nullptr);
    EXPECT_EQ(manipulators->getGeometricsLayer(), layer);
    EXPECT_TRUE(handles().empty());
    EXPECT_FALSE(iBaseSnap::isExcluded(a));

    // A new selection tool can edit again.
    tool = new iSelectIA;
    tool->setGeometricsLayer(layer);
    ASSERT_TRUE(interactors->pushInteractor(tool));
    editing()->setEditing(true, "tPointsHandler");
    EXPECT_TRUE(editing()->getEditing());
    EXPECT_EQ(handles().size(), 5u);
}

// The selection tools as they are made: one step without snaps, their prompts; a copy of the
// pick tool has a hover handler of its own (each tool deletes its own).
TEST(SelectionToolsTest, ConstructionAndCopies) {
    iSelectIA pick;
    EXPECT_EQ(pick.getNumSteps(), 1);
    EXPECT_FALSE(pick.getAcceptSnap());
    EXPECT_FALSE(pick.getAllowConstructionLines());
    EXPECT_EQ(pick.getCurrentMessage().toStdString(),
              "Cliccare col pulsante sinistro del mouse per selezionare un oggetto");
    EXPECT_EQ(pick.getCurrentStepType(), iInteractor::IaPoint3D);
    EXPECT_EQ(pick.getHitCount(), 0);
    ASSERT_NE(pick.getHoveredHandler(), nullptr);
    {
        iSelectIA copy(pick);
        ASSERT_NE(copy.getHoveredHandler(), nullptr);
        EXPECT_NE(copy.getHoveredHandler(), pick.getHoveredHandler());
    }
    EXPECT_NE(pick.getHoveredHandler()->metaObject(), nullptr);

    iSelectWindowIA window;
    EXPECT_TRUE(window.isStacked());
    EXPECT_EQ(window.getNumSteps(), 1);
    EXPECT_FALSE(window.getAcceptSnap());
    EXPECT_EQ(window.getSelectionMode(), iSelectWindowIA::InsideRect);
    EXPECT_EQ(window.getCurrentMessage().toStdString(),
              "Cliccare col pulsante sinistro del mouse e trascinare per definire la finestra di selezione");
    EXPECT_FALSE(window.getRubberBand().camera.valid());
    EXPECT_STREQ(window.getParentClassName(), "iStackedInteractor");
    EXPECT_STREQ(pick.getParentClassName(), "iInteractor");
    EXPECT_EQ(Kestrum::getClassAlias("iSelectIA"), "Selezione");
    EXPECT_EQ(Kestrum::getClassAlias("iSelectWindowIA"), "Selezione finestra");
}
