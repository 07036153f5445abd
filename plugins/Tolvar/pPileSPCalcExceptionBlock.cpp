#include "plugins/Tolvar/pPileSPCalcExceptionBlock.h"

#include "plugins/Tolvar/input/pCalcInput.h"

#include "engine/wall/driver/xSolver.h"
#include "framework/scene/document/iGeometricsLayer.h"
#include "framework/scene/document/iLayersManager.h"
#include "product/model/pCalculationChoice.h"
#include "product/model/pCalculationGroup.h"
#include "translation/Lingwe.h"

void pPileSPCalcExceptionBlock::handleExceptions() {
    auto* layer = dynamic_cast<iGeometricsLayer*>(iLayersManager::getLayer("iGeometricsLayer"));
    if (!layer)
        return;
    pCalculationGroup* calculation = brenmo::selectedCalculation();
    if (!calculation)
        return;
    tolvar::ErrorList errors;
    std::vector<osg::ref_ptr<xCheckInfo>> checkResults;
    tolvar::runCalculation(this, *calculation, layer, errors, checkResults);
    tolvar::pushSolverErrors(this, errors, "xSolver::");
    tolvar::pushCheckResults(this, checkResults, "xChecks::");
    calculation->set_isValid(xParaError::getWorstErr(errors) != PARAERR_ERROR);
    calculation->noteResultsChanged();
}

std::string pPileSPCalcExceptionBlock::getTitle() {
    return iTranslate("Esecuzione calcolo paratia su pali");
}

namespace tolvar {

void runCalculation(iExceptionBlock*, pCalculationGroup& calculation, iGeometricsLayer* layer, ErrorList& errors,
                    std::vector<osg::ref_ptr<xCheckInfo>>& checkResults) {
    // A run that stops early leaves empty results.
    calculation.getCalcResults().reset();
    calculation.getUlsCheckRes().reset();
    calculation.getSlsCheckRes().reset();
    xSolver solver;
    if (!buildCalculationModel(calculation, layer, solver, errors))
        return;
    const xParaErrorsType worst =
        solver.solve(calculation.getCalcResults(), calculation.getUlsCheckRes(), calculation.getSlsCheckRes(), errors);
    if (worst != PARAERR_ERROR) {
        calculation.getUlsCheckRes().getSfMin(&checkResults);
        calculation.getSlsCheckRes().getSfMin(&checkResults);
    }
}

} // namespace tolvar
