// The six load-creation tools over a small document, selection through the layer's API: the
// preview on the one selected target, the values that reach it and come back corrected, the
// commit as one undo step under the target, and a commit whose target is gone.

#include "plugins/tests/integration/loads/QuendoToolFixture.h"

#include "framework/scene/document/iTransformGroup.h"

#include <functional>

using namespace quendo_test;

// Drives the load-creation tools through the real interactor manager on the fixture's small
// document. Each test changes the layer's selection, the running tool answers by building or
// dropping a preview load, and the test reads that load through getCarico. Values set on the tool
// go to the preview, and a value the load corrects returns to the tool. The selection is the state
// shared by layer and tool, so it outlives a closed tool and is still there when the next one
// starts. Ending a tool takes two steps, a close or cancel and then the manager's loop, which
// removes it.
KORRIN_REGISTER(tTestWall)
KORRIN_REGISTER(tFemWall)

namespace {

using Tools = ToolDocument;

// One tool kind: how to run it, and what its preview load is.
struct Kind {
    const char* name;
    // Pushes and starts a tool of the kind on the given document.
    std::function<mCreaCaricoIA*(Tools&)> run;
    // Casts back to the concrete tool type, so it must be given a tool that the same Kind's run
    // returned.
    std::function<mCaricoGroup*(mCreaCaricoIA*)> preview;
    const char* loadClass;
};

// The two lambdas capture nothing, so a Kind can be copied into a table freely. The static_cast is
// unchecked: a tool of another class passed to preview would be undefined behaviour.
template <class Tool> Kind kind(const char* name, const char* loadClass) {
    return {name, [](Tools& t) -> mCreaCaricoIA* { return t.run<Tool>(); },
            [](mCreaCaricoIA* tool) -> mCaricoGroup* { return static_cast<Tool*>(tool)->getCarico(); }, loadClass};
}

} // namespace

// Uses the fixture's default argument, so no control bar is built or connected to the manager.
class LoadTools : public ToolDocument {};

TEST_F(LoadTools, TheLinearToolOnOneSelectedWallShowsItsPreviewAtOnce) {
    select({wall});
    // The wall is already selected here and no selection signal follows, so the preview has to
    // come from reading the selection at start.
    auto* tool = run<mCreaCaricoLineareIA>();
    EXPECT_TRUE(tool->canAccept());
    auto* load = dynamic_cast<mCaricoLineareGroup*>(tool->getCarico());
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->get_forza(), osg::Vec2d(0, 1000));
    EXPECT_EQ(load->get_pos(), 0.0);
    EXPECT_EQ(load->get_asseriferimento(), mLoadConstraintBaseGroup::AsseX);
    EXPECT_EQ(load->get_target().get(), wall);
    EXPECT_EQ(load->get_femtarget(), 0);
    // The first condition added to the conditions layer is the default one.
    EXPECT_EQ(load->get_loadcondition().get(), first);

    // The preview hangs under a transform node of the preview group, in the wall's frame.
    osg::Group* preview = tool->getILayer();
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(preview->getNumChildren(), 1u);
    auto* holder = dynamic_cast<iTransformGroup*>(preview->getChild(0));
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->getNumChildren(), 1u);
    EXPECT_EQ(holder->getChild(0), load);
    // One parent means the load hangs under the holder and not under the wall as well.
    EXPECT_EQ(load->getNumParents(), 1u);
    // The matrices are compared exactly, without a tolerance.
    EXPECT_TRUE(holder->getWorldMatrix() == wall->getWorldMatrix());
    // Nothing is added to the document before "Ok".
    EXPECT_EQ(wall->getNumChildren(), 0u);
    EXPECT_EQ(undoSteps(), 0u);
}

// Covers both ways from two targets to one. The tool has to follow the current selection and not
// remember which target came first.
TEST_F(LoadTools, TwoTargetsGiveNoPreviewAndDeselectingEitherShowsTheOther) {
    select({wall, profile});
    auto* tool = run<mCreaCaricoLineareIA>();
    EXPECT_EQ(tool->getCarico(), nullptr);
    EXPECT_FALSE(tool->canAccept());
    EXPECT_EQ(tool->getILayer()->getNumChildren(), 0u);

    // The count drops from two to one without a new select, so the removal signal alone must bring
    // the preview.
    geometrics->removeObjectSelection(profile);
    ASSERT_NE(tool->getCarico(), nullptr);
    EXPECT_EQ(tool->getCarico()->get_target().get(), wall);
    EXPECT_TRUE(tool->canAccept());

    geometrics->addObjectSelection(profile);
    EXPECT_EQ(tool->getCarico(), nullptr);
    geometrics->removeObjectSelection(wall);
    ASSERT_NE(tool->getCarico(), nullptr);
    EXPECT_EQ(tool->getCarico()->get_target().get(), profile);
    // A count of one shows that the wall's earlier preview did not stay beside the profile's.
    EXPECT_EQ(tool->getILayer()->getNumChildren(), 1u);
}

// Runs the six kinds through one table. The straight layer has no column because no kind accepts
// it.
TEST_F(LoadTools, EachToolTakesOnlyItsTargetsAndShowsItsSteps) {
    const char* const wallOrProfile =
        "Selezionare il muro o il profilo del terrapieno, impostare i valori e cliccare Ok";
    const char* const profileOnly = "Selezionare il profilo del terrapieno, impostare i valori e cliccare Ok";
    const char* const couple = "Impostare i dati relativi alla coppia e cliccare Ok";
    const struct {
        Kind kind;
        bool onWall, onProfile;
        const char* prompt;
        const char* done;
    } cases[] = {
        {kind<mCreaCaricoLineareIA>("linear", "mCaricoLineareGroup"), true, true, wallOrProfile, "Carico creato"},
        {kind<mCreaCaricoPuntiformeIA>("point", "mCaricoPuntiformeGroup"), true, true, wallOrProfile, "Carico creato"},
        {kind<mCreaCaricoNastriformeIA>("strip", "mCaricoNastriformeGroup"), false, true, profileOnly, "Carico creato"},
        {kind<mCreaCaricoUniformeIA>("uniform", "mCaricoUniformeGroup"), false, true, profileOnly, "Carico creato"},
        {kind<mCreaCoppiaConcentrataIA>("concentrated", "mCoppiaConcentrataGroup"), true, false, couple,
         "Coppia creata"},
        {kind<mCreaCoppiaDistribuitaIA>("distributed", "mCoppiaDistribuitaGroup"), true, false, couple,
         "Coppia creata"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.name);
        // The previous case leaves the straight layer selected, so the selection is emptied before
        // the next tool starts.
        select({});
        mCreaCaricoIA* tool = c.kind.run(*this);
        ASSERT_EQ(tool->getSteps().size(), 2u);
        EXPECT_EQ(tool->getSteps()[0].message, c.prompt);
        EXPECT_EQ(tool->getSteps()[1].message, c.done);
        // The step count stays -1 although getSteps holds two entries, so the two must not be
        // taken for the same number.
        EXPECT_EQ(tool->getNumSteps(), -1);
        for (const auto& [object, expected] :
             {std::pair<osg::Node*, bool>{wall, c.onWall}, {profile, c.onProfile}, {straight, false}}) {
            // Clears before it adds, so the tool sees one object at a time. For the linear tool
            // the preview goes from wall to profile and is then dropped on the straight layer.
            select({object});
            mCaricoGroup* load = c.kind.preview(tool);
            EXPECT_EQ(load != nullptr, expected) << object->getName();
            EXPECT_EQ(tool->canAccept(), expected) << object->getName();
            if (load) {
                EXPECT_STREQ(load->getClassName(), c.kind.loadClass);
                EXPECT_EQ(load->get_target().get(), object);
            }
        }
        // Cancelling alone leaves the tool with the manager. The loop removes it, so that the next
        // case does not start on top of it.
        manager->cancelCurrentInteractor();
        manager->loop();
    }
}

TEST_F(LoadTools, AChangedForceReachesThePreviewAndTheNextPreviewIsANewLoad) {
    select({wall});
    auto* tool = run<mCreaCaricoLineareIA>();
    // An observer does not keep the load alive, which is what lets valid() report its deletion
    // further down. A ref_ptr here would hold the old preview in memory.
    osg::observer_ptr<mCaricoGroup> before = tool->getCarico();
    tool->set_forza(osg::Vec2d(5, 250));
    EXPECT_EQ(static_cast<mCaricoLineareGroup*>(tool->getCarico())->get_forza(), osg::Vec2d(5, 250));
    EXPECT_EQ(static_cast<mCaricoLineareGroup*>(tool->getCarico())->getForceVector(), osg::Vec2d(5, 250));

    select({otherWall});
    ASSERT_NE(tool->getCarico(), nullptr);
    EXPECT_EQ(tool->getCarico()->get_target().get(), otherWall);
    // This load was never given a force directly. It has (5, 250) because the tool keeps its
    // values between previews.
    EXPECT_EQ(static_cast<mCaricoLineareGroup*>(tool->getCarico())->get_forza(), osg::Vec2d(5, 250));
    EXPECT_FALSE(before.valid()); // the first preview is gone

    // The same object again: a new load, not the previous one.
    osg::observer_ptr<mCaricoGroup> second = tool->getCarico();
    // With nothing selected the preview is dropped, so selecting the same wall again has to build
    // another load.
    select({});
    select({otherWall});
    ASSERT_NE(tool->getCarico(), nullptr);
    EXPECT_FALSE(second.valid());
    EXPECT_EQ(tool->getILayer()->getNumChildren(), 1u);
}

// Setting 30 emits once, the load cuts it to 10 and hands that back, and the tool emits a second
// time. The load already holds 10 by then, so the exchange ends.
TEST_F(LoadTools, ACorrectedPositionMakesOneRoundTripAndStops) {
    select({wall});
    auto* tool = run<mCreaCaricoLineareIA>();
    tool->set_asseriferimento(mLoadConstraintBaseGroup::AsseY);
    ASSERT_EQ(tool->getCarico()->getPropertyValue<mLoadConstraintBaseGroup::mAsseRiferimento>("asseriferimento"),
              mLoadConstraintBaseGroup::AsseY);
    // Connected after the axis is set, so just the position signals are counted. As a local it is
    // destroyed, and disconnected, before the fixture takes the tool down.
    Counter changes;
    tool->posChanged.connect(&changes, &Counter::onDouble);
    tool->set_pos(30); // the wall is 10 m long
    // This raw pointer holds while the selection stays as it is. It is not used again after the
    // selection is emptied below.
    auto* load = static_cast<mCaricoApplicatoGroup*>(tool->getCarico());
    EXPECT_EQ(load->get_pos(), 10.0);
    EXPECT_EQ(tool->get_pos(), 10.0);
    EXPECT_EQ(changes.calls, 2); // 30, then 10 once
    // Positions along the Y axis run downwards, so pos 10 lies at y = -10.
    EXPECT_NEAR(load->getPosition().y(), -10.0, 1e-6);

    // A position the load keeps passes as it is; the load is placed on the wall.
    tool->set_pos(4);
    EXPECT_EQ(load->get_pos(), 4.0);
    EXPECT_NEAR(load->getPosition().y(), -4.0, 1e-6);

    // Entered before a target is selected: the new preview corrects it.
    select({});
    // No preview exists to correct the value, so the tool keeps 25 until the wall is selected.
    tool->set_pos(25);
    select({wall});
    EXPECT_EQ(tool->get_pos(), 10.0);
}

TEST_F(LoadTools, AStripLongerThanTheRoomLeftIsShortenedInTheLoadAndInTheTool) {
    select({profile});
    auto* tool = run<mCreaCaricoNastriformeIA>();
    ASSERT_NE(tool->getCarico(), nullptr);
    // The start comes first because the room for the width is measured from it: 12 - 4 = 8.
    tool->set_x(4);
    tool->set_b(100); // the profile ends at x = 12
    EXPECT_EQ(tool->getCarico()->get_b(), 8.0);
    EXPECT_EQ(tool->getCarico()->getExtension(), 8.0);
    EXPECT_EQ(tool->get_b(), 8.0);
    // The width gives way and the start stays where it was put.
    EXPECT_EQ(tool->get_x(), 4.0);

    // A negative start comes back as the start the load keeps.
    tool->set_x(-3);
    EXPECT_EQ(tool->getCarico()->get_x(), 0.0);
    EXPECT_EQ(tool->get_x(), 0.0);
}

// The object committed is the preview itself, moved from the preview group to the target, not a
// copy of it.
TEST_F(LoadTools, OkAddsOneObjectUnderTheTargetAsOneUndoStepNamedByTheTool) {
    const struct {
        Kind kind;
        bool onWall;
        const char* undoName;
    } cases[] = {
        {kind<mCreaCaricoLineareIA>("linear", "mCaricoLineareGroup"), true, "Crea carico lineare"},
        {kind<mCreaCaricoPuntiformeIA>("point", "mCaricoPuntiformeGroup"), true, "Crea carico puntiforme"},
        {kind<mCreaCaricoNastriformeIA>("strip", "mCaricoNastriformeGroup"), false, "Crea carico nastriforme"},
        {kind<mCreaCaricoUniformeIA>("uniform", "mCaricoUniformeGroup"), false, "Crea carico uniforme"},
        {kind<mCreaCoppiaConcentrataIA>("concentrated", "mCoppiaConcentrataGroup"), true, "Crea coppia concentrata"},
        {kind<mCreaCoppiaDistribuitaIA>("distributed", "mCoppiaDistribuitaGroup"), true, "Crea coppia distribuita"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind.name);
        // The cast gives both branches of the conditional one pointer type.
        osg::Group* target = c.onWall ? static_cast<osg::Group*>(wall) : profile;
        select({target});
        mCreaCaricoIA* tool = c.kind.run(*this);
        // Held by reference so that its identity, parents and id can still be checked once the
        // tool is gone.
        osg::ref_ptr<mCaricoGroup> load = c.kind.preview(tool);
        ASSERT_NE(load, nullptr);
        // Keeps the preview group alive past the tool's removal, so that its emptiness can be
        // read.
        osg::ref_ptr<osg::Group> preview = tool->getILayer();
        // Counts are taken anew for each case because the document is shared. The wall receives
        // four of the six loads, so the point case already finds the linear load on it.
        const unsigned children = target->getNumChildren();
        const std::size_t steps = undoSteps();

        accept();
        EXPECT_EQ(manager->getCount(), 0); // closed and removed
        EXPECT_EQ(undoSteps(), steps + 1);
        EXPECT_EQ(lastUndoName(), c.undoName);
        ASSERT_EQ(target->getNumChildren(), children + 1);
        EXPECT_EQ(target->getChild(children), load.get());
        ASSERT_EQ(load->getNumParents(), 1u); // the target only
        EXPECT_EQ(load->getParent(0), target);
        EXPECT_EQ(geometrics->findObjectByUniqueId(load->getUniqueId()), load.get());
        EXPECT_EQ(preview->getNumChildren(), 0u);
        EXPECT_EQ(load->get_loadcondition().get(), first);
    }
}

TEST_F(LoadTools, ACommitWhoseTargetIsGoneAddsNothingAndStoresNoStep) {
    // The layer holds the wall and the test just observes it, so removal from the layer deletes
    // it.
    osg::observer_ptr<tFemWall> doomed = add<tFemWall>("Paratia 3");
    select({doomed.get()});
    auto* tool = run<mCreaCaricoLineareIA>();
    ASSERT_NE(tool->getCarico(), nullptr);
    osg::ref_ptr<mCaricoGroup> load = tool->getCarico();
    {
        // The wall leaves the document without the tool hearing of it.
        sigslot::block_guard quiet(geometrics->sigObjectsSelectionChanged);
        // With the signal blocked until the closing brace, the tool keeps a preview whose target
        // no longer exists. Unblocked, the selection change could make it drop the preview before
        // the commit.
        geometrics->removeObject(doomed.get(), true);
    }
    ASSERT_FALSE(doomed.valid());
    ASSERT_EQ(tool->getCarico(), load.get());

    // Counted after the wall has left, so its removal does not enter the comparison.
    const std::size_t objects = geometrics->getObjectsCount();
    accept();
    EXPECT_EQ(manager->getCount(), 0); // the tool still closes
    EXPECT_EQ(undoSteps(), 0u);
    EXPECT_EQ(geometrics->getObjectsCount(), objects);
    EXPECT_EQ(geometrics->findObjectByUniqueId(load->getUniqueId()), nullptr);
}

TEST_F(LoadTools, TheCouplesStartOnTheYAxisAndEveryAppliedToolPassesItsFemTarget) {
    select({wall});
    auto* couple = run<mCreaCoppiaConcentrataIA>();
    EXPECT_EQ(couple->get_asseriferimento(), mLoadConstraintBaseGroup::AsseY);
    // Lies within the wall's 10 m, so it is kept as entered.
    couple->set_pos(6);
    auto* load = static_cast<mCaricoApplicatoGroup*>(couple->getCarico());
    EXPECT_EQ(load->get_asseriferimento(), mLoadConstraintBaseGroup::AsseY);
    EXPECT_EQ(load->get_pos(), 6.0);
    EXPECT_EQ(load->get_femtarget(), 0);
    couple->set_coppia(-300);
    EXPECT_EQ(static_cast<mCoppiaConcentrataGroup*>(load)->getCoupleValue(), -300.0);
    // The wall stays selected, so the point tool below starts with a preview at once.
    manager->cancelCurrentInteractor();
    manager->loop();

    auto* point = run<mCreaCaricoPuntiformeIA>();
    point->set_femtarget(1);
    // Reselecting forces a new load, which shows that the tool hands its stored index to a later
    // preview. The change to 0 then goes to the live one.
    select({});
    select({wall});
    EXPECT_EQ(point->getCarico()->get_femtarget(), 1);
    point->set_femtarget(0);
    EXPECT_EQ(point->getCarico()->get_femtarget(), 0);
    // The condition chosen in the tool reaches the preview.
    point->set_condition(mLoadConditionObserver(second));
    EXPECT_EQ(point->getCarico()->get_loadcondition().get(), second);
}
