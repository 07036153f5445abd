// The calculation commands and the option panel of the selected calculations, over the check
// document of the pile-wall plug-in with its real model check and calculation run registered
// with the real check manager, under the real interactor manager and the application's action
// registry (offscreen).

#include "plugins/Tolvar/tests/TolvarCheckDocument.h"
#include "plugins/Virrel/pCalcCommands.h"
#include "plugins/Virrel/pCalcControlBarItem.h"
#include "plugins/Virrel/pRisultatiBaseIA.h"
#include "product/model/pCalculationChoice.h"

#include "framework/gui/shell/iControlBarItem.h"
#include "framework/gui/shell/iPluginInterface.h"
#include "framework/mainui/Sarnet.h"
#include "framework/scene/document/iExceptionManagerInterface.h"
#include "framework/scene/document/iUndoRedoManager.h"
#include "framework/scene/interaction/iExceptionBlock.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "framework/scene/interaction/iInteractorManager.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QHBoxLayout>
#include <QMenu>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <string>
#include <vector>

namespace virrel_commands_test {

namespace {

// What the check-result list was shown: the run titles and the blocks with their classes.
class Display : public iExceptionManagerInterface {
public:
    void start(const std::string& title) override { titles.push_back(title); }
    void clear() override { blocks.clear(); }
    void handleBlock(iExceptionBlock* block) override { blocks.push_back(block); }

    bool ran(const std::string& className) const {
        for (iExceptionBlock* block : blocks)
            if (className == block->getClassName())
                return true;
        return false;
    }
    bool reported(const std::string& description) const {
        for (iExceptionBlock* block : blocks)
            for (const iExceptionItem& item : block->getItems())
                if (item.getType() == iExceptionItem::Error && item.getDescription().rfind(description, 0) == 0)
                    return true;
        return false;
    }

    std::vector<std::string> titles;
    std::vector<iExceptionBlock*> blocks;
};

// The registrations the plug-ins make at start-up: this plug-in's own init (actions, aliases,
// panels), over a layers manager of its own before the first document, and the pile-wall
// plug-in's check and calculation.
class PluginInit : public testing::Environment {
public:
    void SetUp() override {
        {
            iLayersManager layers;
            ASSERT_TRUE(iPluginInit(0, nullptr));
        }
        iExceptionManager::registerExceptionHandler("Vorlak::PileSPCheck", "pPileSPExceptionBlock");
        iExceptionManager::registerPostExceptionHandler("Vorlak::PileSPCalcExec", "pPileSPCalcExceptionBlock");
    }
};
testing::Environment* const pluginInit = testing::AddGlobalTestEnvironment(new PluginInit);

class CalculationCommands : public tolvar_test::CheckDocument {
protected:
    CalculationCommands() {
        manager->setExceptionManagerInterface(&display);
    }
    ~CalculationCommands() override {
        iExceptionManager().clear();
        manager->setExceptionManagerInterface(nullptr);
    }

    void push(const char* toolClass) {
        auto* tool = dynamic_cast<iInteractor*>(Kestrum::newClassOf(toolClass, "iInteractor"));
        ASSERT_NE(tool, nullptr) << toolClass;
        ASSERT_TRUE(interactors.pushInteractor(tool));
    }
    std::vector<std::string> undoNames() {
        std::vector<std::string> names;
        for (const auto& item : manager->getUndoRedoManager()->getUndoList())
            names.push_back(item->getName());
        return names;
    }

    Display display;
    iInteractorManager interactors;
};

TEST_F(CalculationCommands, ACalculationWhoseModelCheckFailsShowsTheErrorAndDoesNotCalculate) {
    calculations->clearObjectSelection();
    push("pCalculateIA");
    EXPECT_EQ(display.titles, std::vector<std::string>{"Calcolo"});
    EXPECT_TRUE(display.ran("pPileSPExceptionBlock"));
    EXPECT_TRUE(display.reported("Calcolo non definito"));
    EXPECT_FALSE(display.ran("pPileSPCalcExceptionBlock"));
    EXPECT_FALSE(calculation->get_isValid());
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Calcolo"});
    // "Calcolo" always answers: the list ends with a line "Calcolo" that says nothing was
    // calculated, and why (the one error of the model check).
    ASSERT_FALSE(display.blocks.empty());
    iExceptionBlock* last = display.blocks.back();
    EXPECT_EQ(last->getTitle(), "Calcolo");
    ASSERT_EQ(last->getItems().size(), 1u);
    EXPECT_EQ(last->getItems()[0].getMessage(), "Nessun calcolo eseguito");
    EXPECT_TRUE(display.reported("Nessun calcolo eseguito: il controllo dei dati ha trovato un errore."))
        << last->getItems()[0].getDescription();
}

TEST_F(CalculationCommands, ACalculationThatPassesTheModelCheckRunsTheCalculation) {
    push("pCalculateIA");
    EXPECT_EQ(display.titles, std::vector<std::string>{"Calcolo"});
    EXPECT_TRUE(display.ran("pPileSPExceptionBlock"));
    EXPECT_TRUE(display.ran("pPileSPCalcExceptionBlock"));
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Calcolo"});
    EXPECT_FALSE(display.reported("Nessun calcolo eseguito"));
}

// This document has no ground: the calculation runs and fails. It stores no results, stays out
// of date, and the result commands give the failure as their reason, in the tool tip of the
// actions that are off, until the model changes.
TEST_F(CalculationCommands, AFailedCalculationKeepsNoResultsAndTheResultCommandsSayWhy) {
    calculation->set_isValid(true);
    pCalcControlBarItem panel;
    QAction* diagrams = Sarnet::getAction("Virrel::diagrammi");
    ASSERT_TRUE(diagrams->isEnabled());
    const QString ownTip = diagrams->toolTip();
    push("pCalculateIA");
    ASSERT_TRUE(display.ran("pPileSPCalcExceptionBlock"));
    EXPECT_FALSE(calculation->get_isValid());
    EXPECT_TRUE(calculation->getCalcResults().combinations.empty());
    ASSERT_FALSE(calculation->getRunFailure().empty());
    const std::string why = brenmo::resultsUnavailableReason(calculation);
    EXPECT_EQ(why, std::string(brenmo::CalculationFailedText) + calculation->getRunFailure());
    for (const char* id : {"Virrel::diagrammi", "Virrel::armatura", "Virrel::relazionecalcolo"}) {
        QAction* action = Sarnet::getAction(id);
        EXPECT_FALSE(action->isEnabled()) << id;
        EXPECT_TRUE(action->toolTip().contains(QString::fromStdString(why).toHtmlEscaped()) ||
                    action->toolTip().contains(QString::fromStdString(why)))
            << id << " " << action->toolTip().toStdString();
    }
    // The failure's text is the first error of the calculation's line.
    bool first = false;
    for (iExceptionBlock* block : display.blocks)
        if (std::string(block->getClassName()) == "pPileSPCalcExceptionBlock" && !block->getItems().empty())
            first = calculation->getRunFailure().rfind(block->getItems()[0].getDescription(), 0) == 0;
    EXPECT_TRUE(first) << calculation->getRunFailure();
    // A change of the model: out of date again, the failure forgotten.
    brenmo::invalidateCalculations();
    EXPECT_EQ(brenmo::resultsUnavailableReason(calculation), brenmo::CalculationOutOfDateText);
    panel.updateActionsState();
    EXPECT_FALSE(diagrams->toolTip().contains(QString::fromStdString(why))) << diagrams->toolTip().toStdString();
    // Failing again from out of date (the flag stays off): the actions give the new reason.
    display.blocks.clear();
    push("pCalculateIA");
    EXPECT_EQ(brenmo::resultsUnavailableReason(calculation), why);
    EXPECT_TRUE(diagrams->toolTip().contains(QString::fromStdString(why))) << diagrams->toolTip().toStdString();
    // Valid again: the actions have their own tool tips back.
    calculation->set_isValid(true);
    EXPECT_TRUE(diagrams->isEnabled());
    EXPECT_EQ(diagrams->toolTip(), ownTip);
}

TEST_F(CalculationCommands, TheDataCheckRunsTheChecksOnlyAndStoresNoUndoStep) {
    QAction* check = Sarnet::getAction("Virrel::exceptionCheck");
    ASSERT_NE(check, nullptr);
    check->trigger(); // the check runs without a calculation panel (from the ribbon)
    EXPECT_EQ(display.titles, std::vector<std::string>{"Controllo dati"});
    EXPECT_TRUE(display.ran("pPileSPExceptionBlock"));
    EXPECT_FALSE(display.ran("pPileSPCalcExceptionBlock"));
    EXPECT_TRUE(undoNames().empty());
    EXPECT_FALSE(calculation->get_isValid());

    pCalcControlBarItem panel; // shown in the panel's menu too, it still runs once
    display.titles.clear();
    check->trigger();
    EXPECT_EQ(display.titles, std::vector<std::string>{"Controllo dati"});
    EXPECT_TRUE(undoNames().empty());
}

TEST_F(CalculationCommands, RemovingResultsClearsOnlyTheSelectedCalculations) {
    calculation->set_isValid(true);
    pCalculationGroup* other = addCalculation("other");
    other->set_isValid(true);
    auto* grid = add<mCenterGridGroup>(calculations, "not a calculation");
    calculations->addObjectSelection(grid);
    push("pRemoveCalcResultsIA");
    EXPECT_FALSE(calculation->get_isValid());
    EXPECT_TRUE(other->get_isValid());
    EXPECT_EQ(undoNames(), std::vector<std::string>{"Elimina risultati"});

    calculations->clearObjectSelection();
    push("pRemoveCalcResultsIA");
    EXPECT_TRUE(other->get_isValid());
    EXPECT_EQ(undoNames().size(), 2u);
    EXPECT_TRUE(display.titles.empty());
}

TEST_F(CalculationCommands, ThePanelEnablesTheResultToolsForAValidSelectedCalculation) {
    pCalculationGroup* other = addCalculation("other");
    other->set_isValid(true);
    pCalcControlBarItem panel;
    panel.resize(panel.sizeHint());
    panel.show();
    QAction* diagrams = Sarnet::getAction("Virrel::diagrammi");
    QAction* reinforcement = Sarnet::getAction("Virrel::armatura");
    QAction* report = Sarnet::getAction("Virrel::relazionecalcolo");
    auto enabled = [&] {
        return diagrams->isEnabled() && reinforcement->isEnabled() && report->isEnabled();
    };
    auto disabled = [&] {
        return !diagrams->isEnabled() && !reinforcement->isEnabled() && !report->isEnabled();
    };
    EXPECT_TRUE(disabled()) << "one invalid calculation";

    struct Case {
        const char* name;
        std::vector<pCalculationGroup*> selected;
        bool enabled;
    } cases[] = {
        {"none", {}, false},
        {"one valid", {other}, true},
        {"one invalid", {calculation}, false},
        {"two, the first invalid", {calculation, other}, false},
        {"two, the first valid", {other, calculation}, true},
    };
    calculation->set_isValid(false);
    for (const Case& c : cases) {
        calculations->clearObjectSelection();
        for (pCalculationGroup* s : c.selected)
            calculations->addObjectSelection(s);
        EXPECT_EQ(c.enabled ? enabled() : disabled(), true) << c.name;
    }
    calculations->clearObjectSelection();
    calculations->addObjectSelection(other);
    ASSERT_TRUE(enabled());
    other->clearResults();
    EXPECT_TRUE(disabled()) << "results cleared while shown";
    EXPECT_TRUE(Sarnet::getAction("Virrel::calculate")->isEnabled());
    EXPECT_TRUE(Sarnet::getAction("Virrel::removecalcresults")->isEnabled());

    // Left to right: the run button with its menu, then one button per action.
    std::vector<QString> texts;
    for (int i = 0; i < panel.stripLayout()->count(); ++i)
        if (auto* button = qobject_cast<QToolButton*>(panel.stripLayout()->itemAt(i)->widget()))
            texts.push_back(button->text());
    EXPECT_EQ(texts, (std::vector<QString>{"Esegui", "Elimina risultati", "Diagrammi", "Armatura", "Stampa relazione"}));
    ASSERT_NE(panel.getRunMenu(), nullptr);
    std::vector<QString> menu;
    for (QAction* a : panel.getRunMenu()->actions())
        menu.push_back(a->text());
    EXPECT_EQ(menu, (std::vector<QString>{"Calcolo", "Controllo dati..."}));
    EXPECT_EQ(panel.getRunButton()->popupMode(), QToolButton::InstantPopup);

    QDir().mkpath("screenshots");
    panel.grab().save("screenshots/virrel-calculation-panel.png");
}

// What a tool says in the status bar, the last message.
struct Said : sigslot::has_slots<> {
    QString text;
    void slot(QString message, iInteractor::MessageType) { text = message; }
};

TEST_F(CalculationCommands, EveryCommandTakesTheSameCalculationWhateverIsSelected) {
    pCalculationGroup* other = addCalculation("other");
    other->set_scenario(calculation->get_scenario());
    other->set_centergrid(calculation->get_centergrid());
    pCalcControlBarItem panel;
    QAction* report = Sarnet::getAction("Virrel::relazionecalcolo");
    struct Case {
        const char* name;
        std::vector<pCalculationGroup*> selected;
        pCalculationGroup* taken; // null: every command says why it does nothing
    } cases[] = {
        {"two, the other first", {other, calculation}, other},
        {"one", {calculation}, calculation},
        {"none", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calculation->clearResults();
        other->clearResults();
        calculations->clearObjectSelection();
        for (pCalculationGroup* s : c.selected)
            calculations->addObjectSelection(s);

        // "Controllo dati...": the model check finds the calculation or says none is selected.
        display.blocks.clear();
        Sarnet::getAction("Virrel::exceptionCheck")->trigger();
        EXPECT_EQ(display.reported("Calcolo non definito"), c.taken == nullptr);

        // "Calcolo" computes that one only: its results are replaced (this document has no
        // ground, so the run ends in errors), the other's are not. Then it is taken as valid
        // results, the other one staying out of date.
        const auto calculationRevision = calculation->getResultsRevision();
        const auto otherRevision = other->getResultsRevision();
        push("pCalculateIA");
        EXPECT_EQ(display.reported("Calcolo non definito"), c.taken == nullptr);
        EXPECT_EQ(calculation->getResultsRevision() != calculationRevision, c.taken == calculation);
        EXPECT_EQ(other->getResultsRevision() != otherRevision, c.taken == other);
        if (c.taken)
            c.taken->set_isValid(true);

        // The panel, "Diagrammi" and "Armatura" take it; "Stampa relazione" is on for it.
        EXPECT_EQ(pCalcControlBarItem::selectedCalcolo(), c.taken);
        panel.updateActionsState();
        EXPECT_EQ(report->isEnabled(), c.taken != nullptr);
        for (const char* toolClass : {"pDiagrammiIA", "pSetReinforcementIA"}) {
            std::unique_ptr<Kestrum> made(Kestrum::newClassOf(toolClass, "iInteractor"));
            auto* tool = dynamic_cast<pRisultatiBaseIA*>(made.get());
            ASSERT_NE(tool, nullptr) << toolClass;
            EXPECT_EQ(tool->getCurrentCalcolo(), c.taken) << toolClass;
        }

        // Each results tool and the report tool started: with none, the same reason in the
        // status bar; with the one taken valid (the other out of date), no reason (a tool's own
        // prompt, such as the diagrams tool's, may show).
        for (const char* toolClass : {"pDiagrammiIA", "pSetReinforcementIA", "pRelazioneCalcoloIA"}) {
            std::unique_ptr<Kestrum> made(Kestrum::newClassOf(toolClass, "iInteractor"));
            auto* tool = dynamic_cast<iInteractor*>(made.get());
            ASSERT_NE(tool, nullptr) << toolClass;
            Said said;
            tool->sigMessageChanged.connect(&said, &Said::slot);
            tool->start();
            if (c.taken) {
                EXPECT_NE(said.text.toStdString(), std::string(brenmo::NoCalculationText)) << toolClass;
                EXPECT_NE(said.text.toStdString(), std::string(brenmo::CalculationOutOfDateText)) << toolClass;
            } else {
                EXPECT_EQ(said.text.toStdString(), std::string(brenmo::NoCalculationText)) << toolClass;
            }
        }
    }
}

} // namespace

} // namespace virrel_commands_test
