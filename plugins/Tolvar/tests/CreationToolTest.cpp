// The pile-wall creation tool pushed on a geometrics layer with no viewer: the preview it builds,
// what "Ok" and "Annulla" leave in the document and in the undo history, and how its values and
// the preview wall's follow each other.

#include "plugins/Tolvar/TolvarTables.h"
#include "plugins/Tolvar/pCreatePileSheetPilingIA.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iInteractorManager.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/model/tests/FerrowTestSupport.h"
#include "product/model/pSheetPilingGroup.h"
#include "translation/Lingwe.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace ferrow_test;

// A wall of another class derived from the product's wall base.
class tOtherWall : public pSheetPilingGroup {
    // The parent is named here as well as in the C++ base list, because walls() collects its
    // classes by name, starting from "pSheetPilingGroup".
    KORRIN_CLASS(tOtherWall, pSheetPilingGroup, 1)

public:
    tOtherWall() = default;
    // Shallow by default, as osg copy constructors usually are. The base copies everything, since
    // the class adds no fields.
    tOtherWall(const tOtherWall& source, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY)
        : pSheetPilingGroup(source, copyop) {}
    // Both streaming bodies are empty because the class has no data of its own to store.
    void read(iInStream&, int) {}
    void write(iOutStream&) {}

protected:
    // Walls are reference counted, so the protected destructor rules out a wall on the stack or a
    // plain delete. Hold one in a ref_ptr.
    ~tOtherWall() override = default;
};
KESTRUM_REGISTER(tOtherWall)

namespace {

// push() starts a run of the tool, finish() ends it with Ok or Annulla, and walls() and steps()
// read what the run left in the document and in the history.
class CreationTool : public Document {
protected:
    CreationTool() {
        Kestrum::setClassAlias(tolvar::ToolClass, iTranslate(tolvar::ToolAlias));
        layer = dynamic_cast<iGeometricsLayer*>(geometrics);
        tools = std::make_unique<iInteractorManager>();
        // No current viewer is set, unlike in the fixture of CreationPlaneTest.cpp, so the tool
        // has to build its preview without one.
        tools->setLayersManager(manager.get());
    }
    ~CreationTool() override {
        // A test that stops halfway leaves its tool pushed. Tools go first, then their manager,
        // then the layer objects, so a tool is gone before the objects it may refer to are freed.
        while (tools->getCount() > 0)
            tools->popInteractor();
        tools.reset();
        manager->freeLayerObjects();
    }

    // The fixture keeps no reference to the tool. Use the returned pointer until finish(), which
    // takes the tool off the manager's stack.
    pCreatePileSheetPilingIA* push() {
        auto* tool = new pCreatePileSheetPilingIA;
        // EXPECT and not ASSERT: the fatal gtest macros need a function that returns void.
        EXPECT_TRUE(tools->pushInteractor(tool, false));
        return tool;
    }
    // Finds walls by class: the names of the classes under pSheetPilingGroup become a filter for
    // the search below the layer's object group. Both pPileSheetPilingGroup and tOtherWall
    // therefore count, while a preview does not, because it hangs under the tool's own layer.
    std::vector<pSheetPilingGroup*> walls() {
        iClassNameSet classes;
        Kestrum::getChildrenClassesList("pSheetPilingGroup", classes, true);
        iNodeList found;
        layer->getObjectsList(layer->getObjects(), found, &classes);
        // The pointers own nothing, so compare or read them while the layer or a ref_ptr still
        // holds the walls.
        std::vector<pSheetPilingGroup*> out;
        for (const auto& node : found)
            out.push_back(dynamic_cast<pSheetPilingGroup*>(node.get()));
        return out;
    }
    // Tests compare the whole list of names, so an extra step fails them just as a missing or
    // renamed one does.
    std::vector<std::string> steps() const {
        std::vector<std::string> names;
        for (const auto& step : manager->getUndoRedoManager()->getUndoList())
            names.push_back(step->getName());
        return names;
    }
    // Either ending is followed by one turn of loop(), after which the stack must be empty. Checks
    // on the document belong after this call.
    void finish(bool accept) {
        if (accept)
            tools->closeCurrentInteractor();
        else
            tools->cancelCurrentInteractor();
        tools->loop();
        EXPECT_EQ(tools->getCount(), 0);
    }

    iGeometricsLayer* layer = nullptr;
    std::unique_ptr<iInteractorManager> tools;
};

} // namespace

TEST_F(CreationTool, WithoutAWallThePreviewShowsTheToolsValuesAtOnce) {
    pCreatePileSheetPilingIA* tool = push();
    EXPECT_EQ(tool->getCurrentMessage(), "Impostare i dati della paratia e cliccare Ok");
    pPileSheetPilingGroup* preview = tool->getPreviewWall();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->getNumParents(), 1u);
    EXPECT_EQ(preview->getParent(0), tool->getILayer());
    // No setter has been called yet, so these are the tool's starting values, and they must have
    // reached the preview during the push itself.
    EXPECT_EQ(preview->get_numpiles(), 10);
    EXPECT_EQ(preview->get_pileslength(), 10.0);
    EXPECT_EQ(preview->get_pilesdistance(), 0.8);
    EXPECT_EQ(preview->get_depth(), 3.0);
    EXPECT_EQ(preview->get_baseTrave(), 0.7);
    EXPECT_EQ(preview->get_altezzaTrave(), 0.7);
    // The tool starts without a section or a material, and canAccept() below still has to say yes.
    EXPECT_EQ(preview->get_pilesection().get(), nullptr);
    EXPECT_EQ(preview->get_material().get(), nullptr);
    EXPECT_TRUE(tool->canAccept());
    // The preview is no part of the document.
    EXPECT_TRUE(walls().empty());
    EXPECT_TRUE(steps().empty());

    // Clicks only advance the base tool's step counter: the tool never ends by itself.
    tool->start();
    for (int i = 0; i < 3; ++i) {
        tool->click(iIAPoint());
        tool->release(iIAPoint());
    }
    // StateEnded or a later state would mean that the tool had finished. Three clicks with their
    // releases have to stay below it.
    EXPECT_LT(tool->getState(), int(iInteractor::StateEnded));
    EXPECT_EQ(tool->getCurrentMessage(), "Impostare i dati della paratia e cliccare Ok");
    EXPECT_EQ(tool->getPreviewWall(), preview);
}

TEST_F(CreationTool, OkAddsOneWallWithOneUndoStepAndUndoTakesItAway) {
    mMaterialGroup* concrete = add<mMaterialGroup>(materials, "C25/30");
    pCreatePileSheetPilingIA* tool = push();
    // The reference keeps the node alive past finish(), so that it can be compared with the wall
    // found in the document.
    osg::ref_ptr<pPileSheetPilingGroup> preview = tool->getPreviewWall();
    tool->set_numpiles(7);
    tool->set_material(pMaterialObserver(concrete));
    finish(true);

    const std::vector<pSheetPilingGroup*> made = walls();
    ASSERT_EQ(made.size(), 1u);
    // Ok puts the preview node itself into the document, not a copy of it. Its parent changes from
    // the tool's layer to the layer's object group.
    EXPECT_EQ(made[0], preview.get());
    EXPECT_EQ(preview->get_numpiles(), 7);
    EXPECT_EQ(preview->get_material().get(), concrete);
    EXPECT_EQ(preview->getParent(0), layer->getObjects());
    // Setting the pile count and the material before Ok leaves no steps of its own: the whole run
    // is one entry.
    EXPECT_EQ(steps(), std::vector<std::string>{"Crea una paratia di pali"});

    // A second run finds the wall: no preview, nothing to accept, "Ok" adds nothing; the status
    // line says why instead of asking for Ok.
    tool = push();
    EXPECT_EQ(tool->getPreviewWall(), nullptr);
    EXPECT_FALSE(tool->canAccept());
    EXPECT_EQ(tool->getCurrentMessage(),
              QString::fromUtf8("Il documento ha già una paratia: se ne può creare una sola per documento"));
    finish(true);
    EXPECT_EQ(walls().size(), 1u);
    EXPECT_EQ(steps().size(), 1u);

    // One undo is enough to empty the document, because the second run added no step on top of the
    // first.
    manager->undo(0, true);
    EXPECT_TRUE(walls().empty());
}

TEST_F(CreationTool, AnExistingWallOfAnyWallClassMeansNoPreviewAndNoChange) {
    struct Case {
        const char* what;
        // A factory instead of a node, so that a row builds its wall when its turn comes.
        std::function<osg::Node*()> make;
        bool accept;
    };
    const Case cases[] = {
        {"a pile wall, Ok", [] { return new pPileSheetPilingGroup; }, true},
        {"a pile wall, Annulla", [] { return new pPileSheetPilingGroup; }, false},
        {"another wall class, Ok", [] { return new tOtherWall; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        osg::ref_ptr<osg::Node> existing = c.make();
        layer->addObject(existing.get(), true);
        // Adding the wall may itself be recorded. With the history emptied here, the empty steps()
        // below speaks for the tool alone.
        manager->getUndoRedoManager()->flush();
        pCreatePileSheetPilingIA* tool = push();
        EXPECT_EQ(tool->getPreviewWall(), nullptr);
        // The tool's layer is empty too, so no preview is drawn that getPreviewWall() fails to
        // mention.
        EXPECT_EQ(tool->getILayer()->getNumChildren(), 0u);
        EXPECT_FALSE(tool->canAccept());
        EXPECT_EQ(tool->getCurrentMessage(),
                  QString::fromUtf8("Il documento ha già una paratia: se ne può creare una sola per documento"));
        finish(c.accept);
        ASSERT_EQ(walls().size(), 1u);
        EXPECT_EQ(walls()[0], existing.get());
        EXPECT_TRUE(steps().empty());
        // The rows share one document. Without this the second row would find two walls where it
        // expects one.
        layer->removeAllObjects();
    }
}

TEST_F(CreationTool, AnnullaLeavesTheDocumentAndTheHistoryAsTheyWere) {
    pCreatePileSheetPilingIA* tool = push();
    // Held by reference so that its parents can still be counted after the tool has been
    // cancelled.
    osg::ref_ptr<pPileSheetPilingGroup> preview = tool->getPreviewWall();
    ASSERT_TRUE(preview.valid());
    finish(false);
    EXPECT_TRUE(walls().empty());
    EXPECT_TRUE(steps().empty());
    // The manager emptied the preview group.
    EXPECT_EQ(preview->getNumParents(), 0u);
}

TEST_F(CreationTool, ThePreviewsOwnChangesReachTheToolExceptItsThreeCorrections) {
    pCreatePileSheetPilingIA* tool = push();
    pPileSheetPilingGroup* wall = tool->getPreviewWall();
    ASSERT_NE(wall, nullptr);

    // Changes made on the wall come back to the tool.
    mMaterialGroup* steel = add<mMaterialGroup>(materials, "S355");
    // The section is in no layer and the wall is given an observer, so this reference is what
    // keeps it alive through the table below.
    osg::ref_ptr<mRectangularSectionGroup> section = new mRectangularSectionGroup;
    section->set_base(0.6);
    section->set_height(0.6);
    wall->set_pilesdistance(1.25);
    wall->set_depth(4.5);
    wall->set_altezzaTrave(0.9);
    wall->set_material(pMaterialObserver(steel));
    wall->set_pilesection(mSectionObserver(section.get()));
    EXPECT_EQ(tool->get_pilesdistance(), 1.25);
    EXPECT_EQ(tool->get_depth(), 4.5);
    EXPECT_EQ(tool->get_altezzaTrave(), 0.9);
    EXPECT_EQ(tool->get_material().get(), steel);
    EXPECT_EQ(tool->get_pilesection().get(), section.get());

    // The wall's corrections stay on the wall; the tool keeps what was set.
    struct Case {
        const char* what;
        std::function<void()> set;
        std::function<double()> onTool;
        std::function<double()> onWall;
        // Expected values after the setter has run on the tool. They differ where the wall
        // corrects its own copy: 0 piles become 1, and a 0.4 m beam becomes 0.6 m, the base of the
        // section assigned above. The 2.0 m length stays on both sides, although the depth is 4.5
        // m.
        double tool, wall;
    };
    const Case cases[] = {
        {"no piles", [&] { tool->set_numpiles(0); }, [&] { return double(tool->get_numpiles()); },
         [&] { return double(wall->get_numpiles()); }, 0.0, 1.0},
        {"piles shorter than the excavation", [&] { tool->set_pileslength(2.0); },
         [&] { return tool->get_pileslength(); }, [&] { return wall->get_pileslength(); }, 2.0, 2.0},
        {"a beam narrower than the 0.6 m section", [&] { tool->set_baseTrave(0.4); },
         [&] { return tool->get_baseTrave(); }, [&] { return wall->get_baseTrave(); }, 0.4, 0.6},
    };
    // The rows act on the same tool and wall, so what one row sets is still in force for the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        EXPECT_NEAR(c.onTool(), c.tool, 1e-12);
        EXPECT_NEAR(c.onWall(), c.wall, 1e-12);
    }
}
