// The results-tool base and the diagrams tool in a real viewer (Xvfb, Mesa's software renderer),
// pushed through the interactor manager as the actions push them: the calculation shown, the
// renderer masks, the centre-grid drawing and the current layer, hidden while the tool runs and
// put back however it ends, the viewer switch, two results tools one after the other, the colour
// legend, and nothing reaching the document.

#include "DiagramsFixture.h"

#include "plugins/Virrel/pDiagrammiIA.h"

#include "family/model/calculation/centregrid/mCenterGridGeometryManager.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "framework/scene/viewer/iViewer.h"

#include <gtest/gtest.h>

#include <QTest>

#include <functional>
#include <memory>

using virrel_test::DiagramsDocument;

// The drawing class of the centre grids, as the centre-grids plug-in gives it.
class mCentersGridGeometryGroup : public iGeometricGroup {
    // The class name, the base name and the 1 are repeated in the registration in DrawingClass, so
    // a change here has to be made there too.
    KORRIN_CLASS(mCentersGridGeometryGroup, iGeometricGroup, 1)
public:
    mCentersGridGeometryGroup() = default;
    // Follows the OpenSceneGraph convention for copying nodes, where the CopyOp decides what is
    // shared and what is cloned.
    mCentersGridGeometryGroup(const mCentersGridGeometryGroup& s,
                              const osg::CopyOp& c = osg::CopyOp::SHALLOW_COPY)
        : iGeometricGroup(s, c) {}

protected:
    // Protected because scene-graph objects are reference counted: they are created with new and
    // freed when the last reference goes, so none may live on the stack.
    ~mCentersGridGeometryGroup() override = default;
};
KESTRUM_DESCRIBE(mCentersGridGeometryGroup)

namespace {

// Registers the drawing class while it lives.
struct DrawingClass {
    // The factory gives a new object on each call. The tests that need it create this struct
    // before the grid manager, so the class is registered when the group is made and outlives the
    // manager.
    KestrumMapItem item{"mCentersGridGeometryGroup",
                        "iGeometricGroup",
                        1,
                        []() -> Kestrum* { return new mCentersGridGeometryGroup; },
                        {},
                        {}};
};

// Makes a shown viewer of 400 by 300 with a known mask state. The window has to be exposed before
// init, because OpenGL needs a real surface to work with, and the layer is attached after that.
std::unique_ptr<iViewer> makeViewer(iGeometricsLayer* layer) {
    auto viewer = std::make_unique<iViewer>();
    viewer->resize(400, 300);
    viewer->show();
    // A non-fatal check, since the ASSERT macros cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(viewer.get()));
    viewer->init();
    viewer->setViewModel(layer);
    // Runs the event loop briefly so that pending window events are handled before the size is set
    // explicitly.
    QTest::qWait(20);
    viewer->resizeGL(400, 300);
    // Mask 1 on, 2 on, 4 off; 8, 16 and 32 are not the viewer's.
    viewer->addRendererMask(1, "model", nullptr);
    viewer->addRendererMask(2, "two", nullptr);
    viewer->addRendererMask(4, "four", nullptr);
    viewer->setRendererMaskEnabled(1, true);
    viewer->setRendererMaskEnabled(2, true);
    viewer->setRendererMaskEnabled(4, false);
    return viewer;
}

struct Masks {
    bool one, two, four;
    // Lets EXPECT_EQ compare the three flags at once.
    bool operator==(const Masks&) const = default;
};

Masks masksOf(iViewer* viewer) {
    return {viewer->isRendererMaskEnabled(1), viewer->isRendererMaskEnabled(2),
            viewer->isRendererMaskEnabled(4)};
}

// GoogleTest uses this to print the masks in a failure message.
std::ostream& operator<<(std::ostream& out, const Masks& m) {
    return out << "{1:" << m.one << " 2:" << m.two << " 4:" << m.four << "}";
}

// The state makeViewer sets up, which must be back after every run.
const Masks Before{true, true, false};
// Mask 1 is not among those the tool hides and stays on, 2 goes off, and 4 was off already. Having
// 4 off from the start shows that the tool restores the old state and does not just switch
// everything on.
const Masks Hidden{true, false, false};

// Looks at direct children only. A null group or child counts as not held, so a missing node fails
// a check and does not crash it.
bool holdsChild(osg::Group* group, osg::Node* child) {
    return group && child && group->containsNode(child);
}

class ResultsToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewer = makeViewer(d.layer);
        tools = std::make_unique<iInteractorManager>();
        tools->setCurrentViewer(viewer.get());
    }
    // The tools go first, while their viewer still exists, because a tool that ends puts the masks
    // back into it. The loop also covers tests that leave a tool running or ended but not yet
    // popped. The manager is released before the viewers it was given.
    void TearDown() override {
        while (tools->getCount())
            tools->popInteractor();
        tools.reset();
        other.reset();
        viewer.reset();
    }
    // Starts a new diagrams tool as the current one. The manager takes it over, so the tests never
    // delete it and should not use the pointer once settle has popped it.
    pDiagrammiIA* push() {
        auto* tool = new pDiagrammiIA;
        EXPECT_TRUE(tools->pushInteractor(tool, true));
        return tool;
    }
    // The manager's loop pops a tool that has ended.
    void settle() {
        tools->loop();
        QTest::qWait(10);
    }

    // Declared first and therefore destroyed last, after the viewers that show its layer.
    DiagramsDocument d;
    std::unique_ptr<iViewer> viewer, other;
    std::unique_ptr<iInteractorManager> tools;
};

struct Ending {
    const char* name;
    std::function<void(iInteractor*)> finish;
};
// Each way of ending is tried where a state has to be restored, since a restore tied to only one
// of them would leave the view changed after the others.
const Ending Endings[] = {
    {"cancel", [](iInteractor* t) { t->cancel(); }},
    {"end", [](iInteractor* t) { t->end(); }},
    {"close", [](iInteractor* t) { t->close(); }},
};

} // namespace

// The tool is pushed once and asked again after each change, so the answer must come from the
// current selection and not from one remembered at the start.
TEST_F(ResultsToolTest, TheCalculationShownIsTheFirstSelectedOne) {
    pDiagrammiIA* tool = push();
    EXPECT_EQ(tool->getCurrentCalcolo(), d.calculation);
    // With nothing selected the answer is null, which callers have to expect.
    d.calculations->clearObjectSelection();
    EXPECT_EQ(tool->getCurrentCalcolo(), nullptr);
    pCalculationGroup* second = d.addCalculation("second");
    d.calculations->addObjectSelection(d.calculation);
    d.calculations->addObjectSelection(second);
    // Two selected: the first, the one "Calcolo" computes.
    EXPECT_EQ(tool->getCurrentCalcolo(), d.calculation);
    d.calculations->removeObjectSelection(d.calculation);
    EXPECT_EQ(tool->getCurrentCalcolo(), second);
}

TEST_F(ResultsToolTest, MasksAreHiddenWhileTheToolRunsAndComeBackHoweverItEnds) {
    ASSERT_EQ(masksOf(viewer.get()), Before);
    for (const Ending& ending : Endings) {
        SCOPED_TRACE(ending.name);
        pDiagrammiIA* tool = push();
        EXPECT_EQ(masksOf(viewer.get()), Hidden);
        EXPECT_EQ(tool->getMaskedViewer(), viewer.get());
        // Asked from the class and not from an object: the table is shared by the results tools,
        // and a second tool meets what the first one noted.
        const auto& table = pRisultatiBaseIA::rendererMaskTable();
        ASSERT_EQ(table.size(), 5u);
        EXPECT_EQ(table.begin()->first, 2u);
        EXPECT_EQ(table.rbegin()->first, 32u);
        // The table keeps each mask's state from before the hiding: 2 was on, 4 was off.
        EXPECT_TRUE(table.at(2));
        EXPECT_FALSE(table.at(4));
        ending.finish(tool);
        // Checked before settle, because the ending itself must restore the masks and not wait for
        // the manager's loop. The second check, after the pop, shows that removing the tool does
        // not change them again.
        EXPECT_EQ(masksOf(viewer.get()), Before);
        settle();
        EXPECT_EQ(tools->getCount(), 0);
        EXPECT_EQ(masksOf(viewer.get()), Before);
    }
}

TEST_F(ResultsToolTest, AViewerSwitchMovesTheHiddenMasksAndTheLegend) {
    // Gets the same mask state as the first viewer, so Before and Hidden apply to both.
    other = makeViewer(d.layer);
    pDiagrammiIA* tool = push();
    tool->set_combinazione(0);
    tool->set_tipodiagramma(pDiagrammiIA::SpintaTerreno);
    ASSERT_TRUE(tool->legendCamera.valid());
    EXPECT_TRUE(holdsChild(viewer->getViewLayer(), tool->legendCamera.get()));

    // The old viewer gets its masks back and the new one is hidden in its place, with the legend
    // moving along. At any time only one viewer is masked.
    tool->setViewer(other.get());
    EXPECT_EQ(masksOf(viewer.get()), Before);
    EXPECT_EQ(masksOf(other.get()), Hidden);
    EXPECT_EQ(tool->currentViewer, other.get());
    ASSERT_TRUE(tool->legendCamera.valid());
    EXPECT_TRUE(holdsChild(other->getViewLayer(), tool->legendCamera.get()));
    // Searches for a camera of any kind, which would also catch a legend left behind under a
    // different object than the current one.
    for (iViewer* v : {viewer.get()})
        for (unsigned int i = 0; i < v->getViewLayer()->getNumChildren(); ++i)
            EXPECT_EQ(dynamic_cast<osg::Camera*>(v->getViewLayer()->getChild(i)), nullptr);

    // A change that does not start from the remembered viewer changes nothing.
    other->setRendererMaskEnabled(2, true);
    // The remembered viewer is now `other`, while this signal claims the change starts from
    // `viewer`. Mask 2, switched on by hand just before, is the probe: a handler that acted on the
    // signal would hide it again.
    tool->sigViewerChanged.emit(viewer.get(), other.get());
    EXPECT_EQ(masksOf(viewer.get()), Before);
    EXPECT_TRUE(other->isRendererMaskEnabled(2));
    EXPECT_EQ(tool->currentViewer, other.get());
    // Takes the probe back so that the tool ends from its normal hidden state.
    other->setRendererMaskEnabled(2, false);

    tool->cancel();
    EXPECT_EQ(masksOf(other.get()), Before);
    EXPECT_EQ(masksOf(viewer.get()), Before);
}

TEST_F(ResultsToolTest, ASecondResultsToolTakesOverAndTheMasksComeBackOnce) {
    pDiagrammiIA* first = push();
    (void)first;
    // When the second tool starts, mask 2 is already off because of the first. Noting that as the
    // state to restore would lose the user's setting, and the check for Before after the end
    // guards against it.
    pDiagrammiIA* second = push(); // cancels the running tool, after the new one's init
    settle();
    EXPECT_EQ(tools->getCount(), 1);
    EXPECT_EQ(tools->getCurrentInteractor(), second);
    EXPECT_EQ(masksOf(viewer.get()), Hidden);
    // The first tool ends after the second has started, yet its restore must not take the current
    // layer away from the second.
    EXPECT_EQ(iLayersManager::getCurrentLayer(), second->getOverlayLayer());
    second->end();
    settle();
    EXPECT_EQ(masksOf(viewer.get()), Before);
    // The layer from before the first tool comes back, not the first tool's overlay, which has
    // gone with it.
    EXPECT_EQ(iLayersManager::getCurrentLayer(), iLayersManager::getLayer("iGeometricsLayer"));
    // A third run starts from the restored view.
    pDiagrammiIA* third = push();
    EXPECT_EQ(masksOf(viewer.get()), Hidden);
    third->close();
    EXPECT_EQ(masksOf(viewer.get()), Before);
}

TEST_F(ResultsToolTest, TheCentreGridsAreHiddenWhileTheToolRunsAndComeBackAsTheyWere) {
    // Registered before the manager needs it, as the drawing group is created from this class by
    // name.
    DrawingClass drawing;
    auto manager = std::make_unique<mCenterGridGeometryManager>();
    manager->setGeometricsLayer(d.layer);
    iGeometricGroup* grids = manager->getCenterGridsManager();
    ASSERT_NE(grids, nullptr);
    // The hidden case is the telling one: a tool that simply showed the grids at the end would
    // pass with true and fail with false.
    for (bool visible : {true, false}) {
        SCOPED_TRACE(visible);
        grids->set_visible(visible);
        pDiagrammiIA* tool = push();
        EXPECT_FALSE(grids->get_visible());
        tool->cancel();
        settle();
        EXPECT_EQ(grids->get_visible(), visible);
    }
}

TEST_F(ResultsToolTest, WithoutADrawingGroupNothingIsHiddenAndTheGridsComeBackVisible) {
    DrawingClass drawing;
    auto manager = std::make_unique<mCenterGridGeometryManager>();
    // Until it has a geometrics layer the manager has no drawing group, so the tool starts with
    // nothing to hide.
    ASSERT_EQ(manager->getCenterGridsManager(), nullptr);
    pDiagrammiIA* tool = push();
    // The drawing group appears, hidden, while the tool runs: the value kept at init (true) is
    // the one given back.
    manager->setGeometricsLayer(d.layer);
    iGeometricGroup* grids = manager->getCenterGridsManager();
    ASSERT_NE(grids, nullptr);
    // Hidden by the test, so the visibility found afterwards can only come from the tool's end.
    grids->set_visible(false);
    tool->end();
    EXPECT_TRUE(grids->get_visible());
}

TEST_F(ResultsToolTest, TheCurrentLayerComesBackByName) {
    for (const Ending& ending : Endings) {
        SCOPED_TRACE(ending.name);
        // Set anew in each round, and different from the layer the other tests start on, so that
        // falling back to a default would be noticed.
        ASSERT_TRUE(iLayersManager::setCurrentLayer("mCalcoliLayer"));
        pDiagrammiIA* tool = push();
        EXPECT_EQ(iLayersManager::getCurrentLayer(), tool->getOverlayLayer());
        EXPECT_EQ(tool->getGeometricsLayer(), tool->getOverlayLayer());
        // The overlay hangs below the tool's own node, and that node below the interactive layer
        // of the document: what the tool draws stays apart from the document's objects.
        EXPECT_TRUE(holdsChild(tool->getILayer(), tool->getOverlayLayer()->getObjects()));
        EXPECT_TRUE(holdsChild(d.layer->getInteractiveLayer(), tool->getILayer()));
        ending.finish(tool);
        settle();
        EXPECT_EQ(iLayersManager::getCurrentLayer(), d.calculations);
    }
}

// Uses no fixture: the layers are made by hand and the manager gets no viewer, so the tool must
// also start and end without one.
TEST(ResultsToolLayers, ALayerGoneMeanwhileLeavesNoLayerCurrent) {
    auto manager = std::make_unique<iLayersManager>();
    iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
    iLayersManager::registerNodeLayerClass("iNodeLayer", "tScratch");
    ASSERT_TRUE(iLayersManager::setCurrentLayer("tScratch"));
    iInteractorManager tools;
    auto* tool = new pDiagrammiIA;
    ASSERT_TRUE(tools.pushInteractor(tool, true));
    // The document is replaced: "tScratch" is no more, another layer is current.
    manager->freeLayerObjects();
    iLayersManager::registerNodeLayerClass("iGeometricsLayer", "iGeometricsLayer");
    ASSERT_TRUE(
        iLayersManager::setCurrentLayer(iLayersManager::registerNodeLayerClass("iNodeLayer", "tOther")));
    tool->cancel();
    // The layer is looked up again by its name, "tScratch", which no longer exists. The result is
    // no current layer, rather than "tOther" staying current or a pointer to a freed layer.
    EXPECT_EQ(iLayersManager::getCurrentLayer(), nullptr);
    tools.loop();
    EXPECT_EQ(tools.getCount(), 0);
}

TEST_F(ResultsToolTest, TheLegendGoesWithTheToolAndNothingReachesTheDocument) {
    // Adds up the objects of all layers, so anything the tool put into any one of them changes the
    // sum.
    const auto objectCount = [] {
        std::vector<iNodeLayer*> layers;
        iLayersManager::getLayersList(layers);
        std::size_t n = 0;
        for (iNodeLayer* layer : layers) {
            iNodeList objects;
            layer->getObjectsList(layer->getObjects(), objects);
            n += objects.size();
        }
        return n;
    };
    const std::size_t objects = objectCount();
    iUndoRedoManager* undo = iLayersManager::getInstance()->getUndoRedoManager();
    // Without an undo manager both counts are 0 and the comparison below holds trivially.
    const std::size_t steps = undo ? undo->getUndoList().size() : 0;
    const unsigned int viewChildren = viewer->getViewLayer()->getNumChildren();

    for (const Ending& ending : Endings) {
        SCOPED_TRACE(ending.name);
        // Before any legend the view layer is not touched.
        pDiagrammiIA* quiet = push();
        quiet->set_combinazione(0); // kind 7: the outlines alone
        // The legend camera is created only when a legend is first needed.
        EXPECT_EQ(quiet->legendCamera.get(), nullptr);
        ending.finish(quiet);
        settle();
        EXPECT_EQ(viewer->getViewLayer()->getNumChildren(), viewChildren);

        pDiagrammiIA* tool = push();
        tool->set_combinazione(0);
        tool->set_tipodiagramma(pDiagrammiIA::Sollecitazioni);
        ASSERT_TRUE(tool->legendCamera.valid());
        EXPECT_TRUE(holdsChild(viewer->getViewLayer(), tool->legendCamera.get()));
        EXPECT_EQ(tool->legendCamera->getNumChildren(), 1u);
        // Draws a few frames so that anything added during drawing, and not only when the kind is
        // set, is included in the count.
        for (int k = 0; k < 4; ++k) {
            viewer->updateGL();
            QTest::qWait(10);
        }
        EXPECT_EQ(objectCount(), objects);
        ending.finish(tool);
        settle();
        // The legend camera must be gone from the view layer, or each run would leave one more
        // behind.
        EXPECT_EQ(viewer->getViewLayer()->getNumChildren(), viewChildren);
        EXPECT_EQ(objectCount(), objects);
        EXPECT_EQ(undo ? undo->getUndoList().size() : 0, steps);
    }
}

TEST_F(ResultsToolTest, TheSafetyMapHasItsLegendOnlyForAMapWithARange) {
    pDiagrammiIA* tool = push();
    tool->set_combinazione(0);
    tool->set_tipodiagramma(pDiagrammiIA::MappaSicurezza);
    ASSERT_TRUE(tool->legendCamera.valid());
    EXPECT_EQ(tool->legendCamera->getNumChildren(), 1u);
    // The outlines and the map. The cases below tell them apart: the map without a legend still
    // gives 2, the outlines alone give 1.
    EXPECT_EQ(tool->overlayGroup->getNumChildren(), 2u);

    // Every centre with the same factor: the map without legend.
    for (xGridPointResults& r : d.calculation->getUlsCheckRes().slope.results[0].get_gridPointRes())
        r.sf = 1.5;
    // The results were changed directly, without the tool being told. Setting a new character size
    // makes it draw again from them.
    tool->set_charsize(11.0);
    EXPECT_EQ(tool->overlayGroup->getNumChildren(), 2u);
    // The camera stays in place and only its content is removed, so the legend of another kind can
    // use it again.
    EXPECT_EQ(tool->legendCamera->getNumChildren(), 0u);

    // A combination whose check did not run: the outlines alone, no legend.
    d.calculation->getUlsCheckRes().slope.results[0].setCombIndex(4);
    tool->set_charsize(12.0);
    EXPECT_EQ(tool->overlayGroup->getNumChildren(), 1u);
    EXPECT_EQ(tool->legendCamera->getNumChildren(), 0u);

    // Another kind's legend comes back into the same camera; the kind 7 clears it.
    tool->set_tipodiagramma(pDiagrammiIA::SpintaTerreno);
    EXPECT_EQ(tool->legendCamera->getNumChildren(), 1u);
    tool->set_tipodiagramma(pDiagrammiIA::NessunDiagramma);
    EXPECT_EQ(tool->legendCamera->getNumChildren(), 0u);
    tool->cancel();
}
