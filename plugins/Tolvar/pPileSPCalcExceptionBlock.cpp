#include "plugins/Tolvar/pPileSPCalcExceptionBlock.h"

#include "plugins/Tolvar/pCalculationRun.h"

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
    tolvar::runCalculation(*calculation, layer, errors, checkResults);
    tolvar::pushSolverErrors(this, errors, "xSolver::");
    tolvar::pushCheckResults(this, checkResults, "xChecks::");
    calculation->set_isValid(xParaError::getWorstErr(errors) != PARAERR_ERROR);
    calculation->noteResultsChanged();
}

std::string pPileSPCalcExceptionBlock::getTitle() {
    return iTranslate("Esecuzione calcolo paratia su pali");
}
