// The calculation the commands act on, and the validity of the calculations kept in step with the
// model: every step of the model stored for undo clears it (the results stay), a step of the
// display or of the results does not, an undo of a model step does not bring it back, and a
// saved and reopened calculation keeps it.

#include "BrenmoTestSupport.h"

#include "framework/scene/document/iUndoRedoManager.h"
#include "family/model/mCalcBaseGroup.h"
#include "product/model/pCalculationChoice.h"
#include "product/model/pCalculationGroup.h"

#include <QTemporaryDir>

namespace brenmo_calculation_choice_test {

using namespace brenmo_test;

namespace {

class CalculationChoice : public Document {
protected:
    CalculationChoice() {
        first = add<pCalculationGroup>(calculations, "first");
        second = add<pCalculationGroup>(calculations, "second");
        brenmo::followModelChanges(manager.get());
        // Followed once, however often it is asked for.
        brenmo::followModelChanges(manager.get());
    }

    // Valid, with one combination of results.
    static void calculated(pCalculationGroup* calculation) {
        calculation->getCalcResults().combinations.resize(1);
        calculation->set_isValid(true);
    }

    pCalculationGroup* named(const std::string& name) { return find<pCalculationGroup>(calculations, name); }

    pCalculationGroup* first;
    pCalculationGroup* second;
};

struct Flips : sigslot::has_slots<> {
    int count = 0;
    void onValid(Kestrum*, bool) { ++count; }
};

} // namespace

TEST_F(CalculationChoice, TheFirstSelectedCalculationWhateverHowManyAreSelected) {
    EXPECT_EQ(brenmo::selectedCalculation(), nullptr);
    EXPECT_EQ(brenmo::resultsUnavailableReason(nullptr), brenmo::NoCalculationText);

    // Two selected: the first in the order of selection, for every command alike.
    calculations->addObjectSelection(second);
    calculations->addObjectSelection(first);
    EXPECT_EQ(brenmo::selectedCalculation(), second);

    calculations->clearObjectSelection();
    calculations->addObjectSelection(first);
    EXPECT_EQ(brenmo::selectedCalculation(), first);
    EXPECT_EQ(brenmo::resultsUnavailableReason(first), brenmo::CalculationOutOfDateText);
    calculated(first);
    EXPECT_EQ(brenmo::resultsUnavailableReason(first), "");

    // Another object of the layer that is no calculation of the product is not taken.
    calculations->clearObjectSelection();
    calculations->addObjectSelection(add<mCalcBaseGroup>(calculations, "family"));
    EXPECT_EQ(brenmo::selectedCalculation(), nullptr);
    calculations->addObjectSelection(second);
    EXPECT_EQ(brenmo::selectedCalculation(), second);
}

// A failed run leaves its reason; a change of the model or cleared results make it out of date.
TEST_F(CalculationChoice, AFailedRunGivesItsFailureUntilTheModelChanges) {
    const std::string failure = "Combinazione 'A': equilibrio impossibile";
    struct Case {
        const char* name;
        std::function<void(pCalculationGroup*)> after;
    } cases[] = {
        {"a step of the model", [](pCalculationGroup*) { brenmo::invalidateCalculations(); }},
        {"results cleared", [](pCalculationGroup* c) { c->clearResults(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first->set_isValid(false);
        first->setRunFailure(failure);
        EXPECT_EQ(brenmo::resultsUnavailableReason(first), std::string(brenmo::CalculationFailedText) + failure);
        c.after(first);
        EXPECT_TRUE(first->getRunFailure().empty());
        EXPECT_EQ(brenmo::resultsUnavailableReason(first), brenmo::CalculationOutOfDateText);
    }
    // A valid calculation holds results whatever an earlier run left.
    first->setRunFailure(failure);
    calculated(first);
    EXPECT_EQ(brenmo::resultsUnavailableReason(first), "");
    // A copy starts without it.
    osg::ref_ptr<pCalculationGroup> copy = new pCalculationGroup(*first);
    EXPECT_TRUE(copy->getRunFailure().empty());
}

TEST_F(CalculationChoice, AModelStepClearsEveryCalculationADisplayOrResultsStepNone) {
    calculated(first);
    calculated(second);
    Flips flips;
    first->isValidChanged.connect(&flips, &Flips::onValid);

    manager->storeForUndo("Modifica visibile", iUndoStepKind::Display);
    manager->storeForUndo("Calcolo", iUndoStepKind::Results);
    EXPECT_TRUE(first->get_isValid());
    EXPECT_TRUE(second->get_isValid());
    EXPECT_EQ(flips.count, 0);

    manager->storeForUndo("Modifica carico");
    EXPECT_FALSE(first->get_isValid());
    EXPECT_FALSE(second->get_isValid());
    EXPECT_EQ(flips.count, 1) << "cleared once, though followed twice";
    // The results stay.
    EXPECT_EQ(first->getCalcResults().combinations.size(), 1u);
    EXPECT_EQ(second->getCalcResults().combinations.size(), 1u);
    EXPECT_TRUE(manager->dbChanged());
}

TEST_F(CalculationChoice, UndoOfAModelStepKeepsTheCalculationsOutOfDateUndoOfAResultsStepRestoresThem) {
    calculated(first);
    manager->storeForUndo("Calcolo", iUndoStepKind::Results);
    manager->storeForUndo("Modifica carico");
    ASSERT_FALSE(first->get_isValid());

    // Undo of the edit: the model of the results is back, and yet they are not valid again.
    manager->undo(0, true);
    ASSERT_NE(named("first"), nullptr);
    EXPECT_FALSE(named("first")->get_isValid());
    EXPECT_EQ(named("first")->getCalcResults().combinations.size(), 1u);

    // Undo of the results step: the calculation as it was before it, valid.
    manager->undo(0, true);
    ASSERT_NE(named("first"), nullptr);
    EXPECT_TRUE(named("first")->get_isValid());
}

TEST_F(CalculationChoice, AnOutOfDateCalculationSavedAndOpenedIsStillOutOfDateWithItsResults) {
    calculated(first);
    manager->storeForUndo("Modifica carico");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string path = dir.filePath("stale.vsk").toStdString();
    ASSERT_TRUE(manager->saveAs(path)) << manager->getLastError();
    ASSERT_TRUE(manager->load(path)) << manager->getLastError();
    pCalculationGroup* reopened = named("first");
    ASSERT_NE(reopened, nullptr);
    EXPECT_FALSE(reopened->get_isValid());
    EXPECT_EQ(reopened->getCalcResults().combinations.size(), 1u);
}

TEST_F(CalculationChoice, EveryReplacementOfTheResultsGivesANewRevision) {
    const auto start = first->getResultsRevision();
    struct Seen : sigslot::has_slots<> {
        int count = 0;
        void onResults(pCalculationGroup*) { ++count; }
    } seen;
    first->resultsChanged.connect(&seen, &Seen::onResults);
    first->noteResultsChanged();
    const auto run = first->getResultsRevision();
    EXPECT_NE(run, start);
    first->clearResults();
    EXPECT_NE(first->getResultsRevision(), run);
    EXPECT_NE(second->getResultsRevision(), first->getResultsRevision());
    EXPECT_EQ(seen.count, 2);
    // A validity change alone is no new result.
    const auto cleared = first->getResultsRevision();
    first->set_isValid(true);
    EXPECT_EQ(first->getResultsRevision(), cleared);
}

} // namespace brenmo_calculation_choice_test
