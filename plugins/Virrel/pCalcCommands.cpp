#include "plugins/Virrel/pCalcCommands.h"

#include "framework/mainui/Sarnet.h"
#include "framework/mainui/SarnetMainUI.h"
#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iExceptionManagerInterface.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iExceptionBlock.h"
#include "framework/scene/interaction/iExceptionItem.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "product/model/pCalculationChoice.h"
#include "product/model/pCalculationGroup.h"
#include "translation/Lingwe.h"

#include <QCoreApplication>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

// The display of one run seen on its way to the check list: every block handed to it, to count
// their errors once the run is over (the check manager keeps them alive until its next clear).
class RunWatcher : public iExceptionManagerInterface {
public:
    explicit RunWatcher(iExceptionManagerInterface* shown) : _shown(shown) {}
    void start(const std::string& title) override { _shown->start(title); }
    void end() override { _shown->end(); }
    void clear() override {
        _blocks.clear();
        _shown->clear();
    }
    void handleBlock(iExceptionBlock* block) override {
        if (block)
            _blocks.push_back(block);
        _shown->handleBlock(block);
    }
    int errors() const {
        int count = 0;
        for (const iExceptionBlock* block : _blocks)
            count += block->getNumErrors();
        return count;
    }

private:
    iExceptionManagerInterface* _shown;
    std::vector<iExceptionBlock*> _blocks;
};

// The line "Calcolo" that the check list ends with when the run calculated nothing.
class NotCalculatedBlock : public iExceptionBlock {
public:
    std::string getTitle() override { return iTranslate("Calcolo"); }
};

// The last such line, alive until a later run has cleared the check list that shows it.
std::unique_ptr<NotCalculatedBlock>& notCalculatedLine() {
    static std::unique_ptr<NotCalculatedBlock> line;
    return line;
}

// Written once the command has ended and the tool before it has taken the status bar back, so
// that the answer is what the status bar keeps showing.
void writeStatus(const std::string& text, int type) {
    const QString message = QString::fromStdString(text);
    QTimer::singleShot(0, QCoreApplication::instance(), [message, type] {
        if (auto* ui = dynamic_cast<SarnetMainUI*>(Sarnet::getMainUI("dEdivoru")))
            ui->slotWriteStatusMessage(message, type);
    });
}

// Why nothing was calculated, in the check list's and the status bar's words.
std::string notCalculatedReason(int errors) {
    if (errors == 1)
        return iTranslate("il controllo dei dati ha trovato un errore");
    if (errors > 1)
        return iTranslate("il controllo dei dati ha trovato ") + std::to_string(errors) +
               iTranslate(" errori");
    return iTranslate("nessun modulo di calcolo ha potuto calcolare il modello");
}

} // namespace

pCalculateIA::pCalculateIA() {
    setAllowConstructionLines(false);
    setAcceptSnap(false);
}

pCalculateIA::~pCalculateIA() = default;

void pCalculateIA::end() {
    // A step of the results: the model stays as it is, so the other calculations stay valid.
    storeForUndo(getClassAlias(), iUndoStepKind::Results);
    // The calculation block renews the results of the calculation it computes, even when the
    // run fails: the same revision afterwards means that it did not run.
    pCalculationGroup* calculation = brenmo::selectedCalculation();
    const std::uint64_t revision = calculation ? calculation->getResultsRevision() : 0;
    iLayersManager* layers = iLayersManager::getInstance();
    iExceptionManagerInterface* shown = layers ? layers->getExceptionManagerInterface() : nullptr;
    {
        static iExceptionManagerInterface silent;
        RunWatcher watcher(shown ? shown : &silent);
        if (layers)
            layers->setExceptionManagerInterface(&watcher);
        iExceptionManager manager;
        manager.start(iTranslate("Calcolo"), this,
                      iExceptionManager::RunChecks | iExceptionManager::RunPostChecks);
        if (layers)
            layers->setExceptionManagerInterface(shown);
        // The run has cleared the list: a line of an earlier run may go.
        notCalculatedLine().reset();
        const bool calculated = calculation && calculation->getResultsRevision() != revision;
        if (!calculated && shown) {
            // "Calcolo" always answers: the list and the status bar say that nothing was
            // calculated, and why.
            const std::string why = notCalculatedReason(watcher.errors());
            auto line = std::make_unique<NotCalculatedBlock>();
            shown->handleBlock(line.get());
            iExceptionItem item(
                "Virrel::notcalculated", iExceptionItem::Error, nullptr,
                iTranslate("Nessun calcolo eseguito"),
                iTranslate("Nessun calcolo eseguito: ") + why +
                    iTranslate(". I risultati del calcolo non sono cambiati: correggere gli errori "
                               "elencati e ripetere il calcolo"),
                nullptr);
            line->pushItem(item);
            shown->end();
            notCalculatedLine() = std::move(line);
            writeStatus(iTranslate("Nessun calcolo eseguito: ") + why, 2);
        } else if (calculated) {
            const std::string why = brenmo::resultsUnavailableReason(calculation);
            writeStatus(why.empty() ? std::string(iTranslate("Calcolo eseguito")) : why, why.empty() ? 0 : 2);
        }
        iInteractor::end();
    }
}

pRemoveCalcResultsIA::pRemoveCalcResultsIA() {
    setAllowConstructionLines(false);
    setAcceptSnap(false);
}

pRemoveCalcResultsIA::~pRemoveCalcResultsIA() = default;

void pRemoveCalcResultsIA::end() {
    iNodeLayer* layer = iLayersManager::getLayer("mCalcoliLayer");
    if (!layer) {
        iInteractor::end();
        return;
    }
    storeForUndo(getClassAlias(), iUndoStepKind::Results);
    for (const auto& node : korrin::selectedOf(layer, pCalculationGroup::staticClassName()))
        if (auto* calculation = dynamic_cast<pCalculationGroup*>(node.get()))
            calculation->clearResults();
    iInteractor::end();
}

namespace virrel {

void runDataCheck(Kestrum* caller) {
    iExceptionManager manager;
    manager.start(iTranslate("Controllo dati"), caller, iExceptionManager::RunChecks);
}

} // namespace virrel
