#include "plugins/Virrel/pCalcCommands.h"

#include "framework/scene/document/iClassFamily.h"
#include "framework/scene/document/iLayersManager.h"
#include "framework/scene/document/iNodeLayer.h"
#include "framework/scene/interaction/iExceptionManager.h"
#include "product/model/pCalculationGroup.h"
#include "translation/Lingwe.h"

pCalculateIA::pCalculateIA() {
    setAllowConstructionLines(false);
    setAcceptSnap(false);
}

pCalculateIA::~pCalculateIA() = default;

void pCalculateIA::end() {
    // A step of the results: the model stays as it is, so the other calculations stay valid.
    storeForUndo(getClassAlias(), iUndoStepKind::Results);
    {
        iExceptionManager manager;
        manager.start(iTranslate("Calcolo"), this,
                      iExceptionManager::RunChecks | iExceptionManager::RunPostChecks);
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
    for (const auto& node : korrin::selectedOf(layer, "pCalculationGroup"))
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
