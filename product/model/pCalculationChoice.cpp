/*
 * Picks the calculation that the commands work on, explains why its results cannot be shown, and
 * withdraws validity when the model changes. followModelChanges ties one process-wide follower to
 * a manager's signal, and each signal runs invalidateCalculations on the layer's calculations.
 * That clears the failure text and the flag, the two values resultsUnavailableReason reads, so
 * after a model change it answers with the out-of-date text instead of an old failure.
 */
#include "product/model/pCalculationChoice.h"

#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "platform/nodwell/sigslot.h"
#include "product/model/pCalculationGroup.h"
#include "translation/Lingwe.h"

namespace brenmo {

const char* const NoCalculationText = "Nessun calcolo selezionato: selezionarne uno";
const char* const CalculationOutOfDateText = "Risultati non aggiornati: eseguire il calcolo";
const char* const CalculationFailedText = "Calcolo non riuscito, nessun risultato: ";

namespace {

// Lives for the whole process: it never outlives a manager it follows in a harmful way (a
// manager's signal disconnects it when the manager goes).
class ModelFollower : public sigslot::has_slots<> {
public:
    void slotModelAboutToChange(const std::string&) { invalidateCalculations(); }
};

// Created on first use and never deleted, so no destructor of it runs at program exit.
ModelFollower& follower() {
    static auto* instance = new ModelFollower;
    return *instance;
}

} // namespace

pCalculationGroup* selectedCalculation() {
    return korrin::firstSelectedOf<pCalculationGroup>(iLayersManager::getLayer("mCalcoliLayer"));
}

std::string resultsUnavailableReason(const pCalculationGroup* calculation) {
    if (!calculation)
        return iTranslate(NoCalculationText);
    // The failure text counts only while the flag is false, and it comes before the general
    // out-of-date text.
    if (!calculation->get_isValid()) {
        if (!calculation->getRunFailure().empty())
            return iTranslate(CalculationFailedText) + calculation->getRunFailure();
        return iTranslate(CalculationOutOfDateText);
    }
    return std::string();
}

void invalidateCalculations() {
    for (pCalculationGroup* calculation :
         korrin::objectsOf<pCalculationGroup>(iLayersManager::getLayer("mCalcoliLayer"))) {
        calculation->setRunFailure(std::string());
        calculation->set_isValid(false);
    }
}

void followModelChanges(iLayersManager* manager) {
    if (!manager)
        return;
    // Connecting twice would deliver twice.
    manager->modelAboutToChange.disconnect(&follower());
    manager->modelAboutToChange.connect(&follower(), &ModelFollower::slotModelAboutToChange);
}

} // namespace brenmo
