// The stratigraphy tools pushed on a geometrics layer with no viewer: what they create, when,
// where and with which undo step, what they leave alone, and how their properties reach the
// objects they made.

#include "plugins/Lorvin/LorvinTables.h"
#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "plugins/Lorvin/mStratigrafiaValleGroup.h"
#include "plugins/Lorvin/mStratigraphyTools.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/model/mTerrenoGroup.h"
#include "family/model/tests/FerrowFixtures.h"
#include "family/model/tests/FerrowTestSupport.h"
#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <osg/Matrixd>

#include <cmath>
#include <functional>
#include <memory>

namespace lorvin_stratigraphy_tools_test {

using namespace ferrow_test;

namespace {

// Counts emissions and ignores the value sent. Its connections end with it, so a spy declared
// inside a test is disconnected before the fixture takes down the tools and layers.
template <class T> struct Spy : public sigslot::has_slots<sigslot::multi_threaded_local> {
    int count = 0;
    void slot(Kestrum*, T) { ++count; }
};

// The test wall with its top at the head's right corner (0.3, 0, 0) instead of the origin, so
// that the wall's placement moves and turns the top point.
class tCornerTopWall : public tTestWall {
public:
    int getTopPointIndex() const override { return 5; }

protected:
    ~tCornerTopWall() override = default;
};

class StratigraphyTools : public Document {
protected:
    StratigraphyTools() {
        for (const lorvin::ClassText& row : lorvin::toolAliases())
            Kestrum::setClassAlias(row.className, iTranslate(row.text));
        layer = dynamic_cast<iGeometricsLayer*>(geometrics);
        // The tools run on their own manager with no view attached. It needs the layers manager
        // before the first push, because the uphill tool looks for its wall and makes its object
        // while it is being pushed.
        tools = std::make_unique<iInteractorManager>();
        tools->setLayersManager(manager.get());
    }
    ~StratigraphyTools() override {
        // The tools go first, while the layers and the objects they point to still exist. Freeing
        // the layer objects earlier would leave a running tool to close down over a document that
        // is already empty.
        while (tools->getCount() > 0)
            tools->popInteractor();
        tools.reset();
        manager->freeLayerObjects();
    }

    // The manager takes the tool over, and the pointer returned is for looking at it. A closed or
    // cancelled tool stays in the manager until loop() runs, so it must not be used after that.
    // With replace set, the running tool is cancelled first.
    template <class T> T* push(bool replace = false) {
        auto* tool = new T;
        EXPECT_TRUE(tools->pushInteractor(tool, replace));
        return tool;
    }
    // The local reference ends on return, and from then on the layer's reference keeps the wall
    // alive. The pointer is good until the layer's objects are removed.
    template <class W = tTestWall> W* addWall() {
        osg::ref_ptr<W> wall = new W;
        layer->addObject(wall.get(), true);
        return wall.get();
    }
    // Derived classes count too, and the search goes down into the objects, so asking for
    // mGroundwaterBaseGroup finds a mGroundwaterGroup that hangs under a stratigraphy.
    std::size_t count(const char* className) {
        iClassNameSet classes;
        Kestrum::getChildrenClassesList(className, classes, true);
        iNodeList found;
        layer->getObjectsList(layer->getObjects(), found, &classes);
        return found.size();
    }
    // The names come newest first: an edit stored after a creation is listed before it.
    std::vector<std::string> steps() const {
        std::vector<std::string> names;
        for (const auto& step : manager->getUndoRedoManager()->getUndoList())
            names.push_back(step->getName());
        return names;
    }
    // The uphill stratigraphy made and accepted by its tool.
    mStratigrafiaMonteGroup* acceptedStratigraphy() {
        // Needs exactly one wall and no uphill stratigraphy in the layer, or the result is null.
        // The object is read from the tool before loop() takes the tool away. The creation step
        // stays in the undo list, so callers flush it before they check steps().
        auto* tool = push<mCreateStratMonteIA>();
        mStratigrafiaMonteGroup* made = tool->getCreated();
        tools->closeCurrentInteractor();
        tools->loop();
        return made;
    }

    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<iInteractorManager> tools;
};

} // namespace

TEST_F(StratigraphyTools, TheUphillToolCreatesItsStratigraphyWhenPushedAtTheWallsTop) {
    tCornerTopWall* wall = addWall<tCornerTopWall>();
    // Turned a quarter about Z, then moved: the corner (0.3, 0, 0) lands on (3, 1.3, 0).
    wall->setWorldMatrix(osg::Matrixd::rotate(M_PI / 2, osg::Z_AXIS) * osg::Matrixd::translate(3, 1, 0));

    // No start() is called. The object, its wall link and its undo step must all exist as soon as
    // the push returns.
    auto* tool = push<mCreateStratMonteIA>();
    mStratigrafiaMonteGroup* made = tool->getCreated();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(count("mStratigrafiaMonteGroup"), 1u);
    EXPECT_EQ(made->get_wall().get(), wall);
    EXPECT_TRUE(tool->canAccept());
    EXPECT_EQ(steps(), std::vector<std::string>{"Crea stratigrafia monte"});

    // A pure translation: no turn, no scale (the placement is kept in single precision).
    const osg::Matrixd placed = made->getWorldMatrix();
    const osg::Matrixd expected = osg::Matrixd::translate(3, 1.3, 0);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(placed(r, c), expected(r, c), 1e-6) << r << "," << c;

    const mStratigraphy records = made->get_layersdataarray();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].quota, 0.0);
    EXPECT_EQ(records[0].angle, 0.0);
    EXPECT_EQ(records[0].terreno.get(), nullptr);
    EXPECT_EQ(records[0].profile, (mPointsArray{{0, 0}, {15, 0}}));

    // The tool's records follow into the stratigraphy while it runs.
    mStratigraphy three = records;
    // One record and a changed copy of it make two, the count expected below.
    three.push_back(records[0]);
    three.back().quota = 2.0;
    tool->set_strat(three);
    EXPECT_EQ(made->get_layersdataarray().size(), 2u);
}

TEST_F(StratigraphyTools, CancelRemovesTheStratigraphyAndWithdrawsOnlyItsOwnStep) {
    struct Case {
        const char* what;
        bool editInBetween;
        std::vector<std::string> stepsLeft;
    };
    const Case cases[] = {
        {"nothing stored meanwhile", false, {}},
        {"an edit stored meanwhile stays", true, {"Modifica proprietà", "Crea stratigrafia monte"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the steps that an earlier case left, since each case compares the whole list.
        manager->getUndoRedoManager()->flush();
        addWall();
        auto* tool = push<mCreateStratMonteIA>();
        // The test holds its own reference, so the object outlives its removal from the layer and
        // can still be compared with the tool's pointer after the cancel.
        osg::ref_ptr<mStratigrafiaMonteGroup> made = tool->getCreated();
        ASSERT_TRUE(made.valid());
        // The edit puts a newer step on top of the creation step. The tool may withdraw its own
        // step only while that is the newest one, so here both stay, although the stratigraphy
        // itself is removed.
        if (c.editInBetween) {
            manager->storeForUndo("Modifica proprietà");
            made->set_lungvalle(7.0);
        }
        tools->cancelCurrentInteractor();
        EXPECT_EQ(count("mStratigrafiaMonteGroup"), 0u);
        // The tool keeps its object until it goes.
        EXPECT_EQ(tool->getCreated(), made.get());
        EXPECT_EQ(steps(), c.stepsLeft);
        // Cancelling undoes the work at once, but the tool leaves the manager in the loop.
        tools->loop();
        EXPECT_EQ(tools->getCount(), 0);
        layer->removeAllObjects();
    }
}

TEST_F(StratigraphyTools, TheUphillToolCreatesNothingWithoutExactlyOneWallOrWithAStratigraphy) {
    struct Case {
        const char* what;
        std::function<void()> prepare;
        std::size_t stratigraphies;
    };
    const Case cases[] = {
        {"no wall", [] {}, 0},
        {"two walls",
         [this] {
             addWall();
             addWall();
         },
         0},
        {"an uphill stratigraphy exists",
         [this] {
             addWall();
             acceptedStratigraphy();
             // Removes the step of the stratigraphy just accepted, so an empty list below means
             // that the refused tool stored nothing.
             manager->getUndoRedoManager()->flush();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.prepare();
        auto* tool = push<mCreateStratMonteIA>();
        EXPECT_EQ(tool->getCreated(), nullptr);
        EXPECT_FALSE(tool->canAccept());
        EXPECT_EQ(count("mStratigrafiaMonteGroup"), c.stratigraphies);
        EXPECT_TRUE(steps().empty());
        // A tool that made nothing still sits in the manager and has to be cancelled and looped
        // out before the next case. The layer is then emptied, because walls left behind would
        // change the number the next case counts on.
        tools->cancelCurrentInteractor();
        tools->loop();
        layer->removeAllObjects();
    }
}

TEST_F(StratigraphyTools, TheGroundwaterToolCreatesItsLevelUnderTheFirstStratigraphyAtStart) {
    addWall();
    mStratigrafiaMonteGroup* stratigraphy = acceptedStratigraphy();
    ASSERT_NE(stratigraphy, nullptr);
    manager->getUndoRedoManager()->flush();

    auto* tool = push<mCreateGroundwaterIA>();
    EXPECT_EQ(tool->getCreated(), nullptr); // nothing until the first event over a view
    EXPECT_FALSE(tool->canAccept());
    // Before the start this changes the tool alone, as there is no water yet. The value is handed
    // over when the water is created, hence the 1.5 checked below.
    tool->set_quota(1.5);
    tool->start();
    mGroundwaterGroup* water = tool->getCreated();
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(tool->canAccept());
    // One parent, the stratigraphy: the water hangs under it and is not also placed directly in
    // the layer.
    ASSERT_EQ(water->getNumParents(), 1u);
    EXPECT_EQ(water->getParent(0), stratigraphy);
    EXPECT_EQ(water->get_target().get(), stratigraphy);
    EXPECT_EQ(water->get_quota(), 1.5);
    EXPECT_EQ(steps(), std::vector<std::string>{"Crea falda"});

    // A second start (another event) creates nothing more.
    tool->start();
    EXPECT_EQ(count("mGroundwaterBaseGroup"), 1u);

    // An equal level sends nothing; a new one moves the water at once.
    Spy<double> toolSpy, waterSpy;
    tool->quotaChanged.connect(&toolSpy, &Spy<double>::slot);
    water->quotaChanged.connect(&waterSpy, &Spy<double>::slot);
    // The level is already 1.5, so neither the tool nor the water may send a signal.
    tool->set_quota(1.5);
    EXPECT_EQ(toolSpy.count, 0);
    EXPECT_EQ(waterSpy.count, 0);
    tool->set_quota(3.25);
    EXPECT_EQ(toolSpy.count, 1);
    EXPECT_EQ(water->get_quota(), 3.25);
    tools->closeCurrentInteractor();
    tools->loop();

    // With a groundwater in the model a new run creates nothing.
    auto* again = push<mCreateGroundwaterIA>();
    again->start();
    EXPECT_EQ(again->getCreated(), nullptr);
    EXPECT_FALSE(again->canAccept());
    EXPECT_EQ(count("mGroundwaterBaseGroup"), 1u);
    // The one step left is that of the first, accepted water.
    EXPECT_EQ(steps().size(), 1u);
}

TEST_F(StratigraphyTools, AToolCancelledByTheNextPushBehavesAsAnnulla) {
    addWall();
    acceptedStratigraphy();
    manager->getUndoRedoManager()->flush();
    auto* tool = push<mCreateGroundwaterIA>();
    tool->start();
    ASSERT_NE(tool->getCreated(), nullptr);
    ASSERT_EQ(steps().size(), 1u);

    // Replacing cancels the groundwater tool inside this call. Its water and its step are gone
    // straight away, and the old tool pointer is not used again.
    push<mCreateStratoIA>(true);
    EXPECT_EQ(count("mGroundwaterBaseGroup"), 0u);
    EXPECT_TRUE(steps().empty());
    EXPECT_EQ(tools->getCount(), 1);
}

TEST_F(StratigraphyTools, MessagesFollowTheState) {
    struct Case {
        std::function<iInteractor*()> make;
        const char* running;
        const char* finished;
    };
    const Case cases[] = {
        {[] { return new mCreateStratMonteIA; }, "Impostare i dati della stratigrafia e cliccare Ok",
         "Stratigrafia creata"},
        {[] { return new mCreateGroundwaterIA; }, "Impostare i dati della falda e cliccare Ok", "Falda creata"},
        {[] { return new mCreateStratValleIA; }, "Impostare i dati della stratigrafia e cliccare Ok",
         "Stratigrafia creata"},
        {[] { return new mCreateStratoIA; },
         "Scegliere lo strato corrente, impostare il numero di strati da creare e cliccare Ok", "Strati aggiunti"},
    };
    for (const Case& c : cases) {
        // The tool is not pushed and the layer has no wall, so the messages can depend on start
        // and close alone, not on whether an object was made.
        const std::unique_ptr<iInteractor> tool(c.make());
        SCOPED_TRACE(tool->getClassName());
        EXPECT_EQ(tool->getCurrentMessage(), c.finished); // not started yet
        tool->start();
        EXPECT_EQ(tool->getCurrentMessage(), c.running);
        tool->close();
        EXPECT_EQ(tool->getCurrentMessage(), c.finished);
    }
}

TEST_F(StratigraphyTools, TheAddLayersToolCarriesItsParametersAndChangesNothing) {
    addWall();
    acceptedStratigraphy();
    manager->getUndoRedoManager()->flush();
    iNodeList before;
    layer->getObjectsList(layer->getObjects(), before);
    auto* tool = push<mCreateStratoIA>();
    EXPECT_EQ(tool->get_nstrati(), 1);
    EXPECT_FALSE(tool->get_aggiungiprima());
    EXPECT_EQ(tool->get_angolo(), 0.0);
    EXPECT_EQ(tool->get_currstrato().get(), nullptr);
    // The tool can be accepted even though no current layer has been chosen.
    EXPECT_TRUE(tool->canAccept());
    tool->start();
    tools->closeCurrentInteractor();
    tools->loop();
    EXPECT_TRUE(steps().empty());
    iNodeList after;
    layer->getObjectsList(layer->getObjects(), after);
    EXPECT_EQ(after, before);
}

TEST_F(StratigraphyTools, TheDownhillToolsSoilIsTheFirstOfTheSoilsLayer) {
    // The soil is picked while the tool is being constructed, so each check builds a new tool; one
    // made earlier would not notice a soil added later.
    EXPECT_EQ(std::unique_ptr<mCreateStratValleIA>(new mCreateStratValleIA)->get_terreno().get(), nullptr);
    iNodeLayer* soils = Document::layer("mTerreniLayer");
    EXPECT_EQ(std::unique_ptr<mCreateStratValleIA>(new mCreateStratValleIA)->get_terreno().get(), nullptr);
    mTerrenoGroup* first = add<mTerrenoGroup>(soils, "Ghiaia");
    add<mTerrenoGroup>(soils, "Limo");
    EXPECT_EQ(std::unique_ptr<mCreateStratValleIA>(new mCreateStratValleIA)->get_terreno().get(), first);
}

TEST_F(StratigraphyTools, TheDownhillToolCreatesItsStratigraphyAtStartAndFollowsItsValues) {
    tTestWall* wall = addWall();
    iNodeLayer* soils = Document::layer("mTerreniLayer");
    // Added before the push, because the tool looks for its soil when it is built.
    mTerrenoGroup* soil = add<mTerrenoGroup>(soils, "Ghiaia");
    auto* tool = push<mCreateStratValleIA>();
    EXPECT_EQ(tool->getCreated(), nullptr);
    tool->set_angolo(5.0);
    tool->start();
    mStratigrafiaValleGroup* made = tool->getCreated();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(tool->canAccept());
    EXPECT_EQ(made->get_wall().get(), wall);
    EXPECT_EQ(made->get_quota(), 0.5);
    EXPECT_EQ(made->get_angolo(), 5.0);
    EXPECT_EQ(made->get_terreno().get(), soil);
    EXPECT_EQ(steps(), std::vector<std::string>{"Crea stratigrafia valle"});

    // Once the object exists, each value set on the tool goes on to it at once. An empty observer
    // is passed on as well and clears the soil.
    tool->set_quota(1.25);
    tool->set_terreno(mTerrenoObserver());
    EXPECT_EQ(made->get_quota(), 1.25);
    EXPECT_EQ(made->get_terreno().get(), nullptr);

    tools->cancelCurrentInteractor();
    EXPECT_EQ(count("mStratigrafiaValleGroup"), 0u);
    EXPECT_TRUE(steps().empty());
}

} // namespace lorvin_stratigraphy_tools_test
