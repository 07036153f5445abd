#include "plugins/Tolvar/pPileSPCalcExceptionBlock.h"

#include "plugins/Tolvar/pCalculationRun.h"

#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "product/model/pCalculationChoice.h"
#include "product/model/pCalculationGroup.h"
#include "translation/Lingwe.h"

namespace {

// The reason a failed run leaves on its calculation: the first error, and how many more the
// check list holds.
std::string failureOf(const tolvar::ErrorList& failures) {
    if (failures.empty())
        return iTranslate("il calcolo non ha dato risultati");
    std::string why = failures.front().getText();
    if (failures.size() == 2)
        why += iTranslate(" e un altro errore nella lista dei controlli");
    else if (failures.size() > 2)
        why += iTranslate(" e altri ") + std::to_string(failures.size() - 1) +
               iTranslate(" errori nella lista dei controlli");
    return why;
}

} // namespace

void pPileSPCalcExceptionBlock::handleExceptions() {
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    if (!layer)
        return;
    pCalculationGroup* calculation = brenmo::selectedCalculation();
    if (!calculation)
        return;
    tolvar::ErrorList errors;
    std::vector<osg::ref_ptr<xCheckInfo>> checkResults;
    const bool calculated = tolvar::runCalculation(*calculation, layer, errors, checkResults);
    // What failed comes first: the slope search alone may give hundreds of warnings.
    tolvar::ErrorList failures;
    tolvar::ErrorList notes;
    for (const xParaError& error : errors)
        (error.getType() == xParaError::TYPE_ERROR ? failures : notes).push_back(error);
    tolvar::pushSolverErrors(this, failures, "xSolver::");
    tolvar::pushCheckResults(this, checkResults, "xChecks::");
    tolvar::pushSolverErrors(this, notes, "xSolver::");
    // The reason first: the validity's change makes the result commands say it.
    calculation->setRunFailure(calculated ? std::string() : failureOf(failures));
    calculation->set_isValid(calculated);
    calculation->noteResultsChanged();
}

std::string pPileSPCalcExceptionBlock::getTitle() {
    return iTranslate("Esecuzione calcolo paratia su pali");
}
