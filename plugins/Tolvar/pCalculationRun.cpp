#include "plugins/Tolvar/pCalculationRun.h"

#include "plugins/Tolvar/input/pCalcInput.h"

#include "engine/wall/driver/xSolver.h"
#include "product/model/pCalculationGroup.h"

namespace tolvar {

namespace {

void emptyResults(pCalculationGroup& calculation) {
    calculation.getCalcResults().reset();
    calculation.getUlsCheckRes().reset();
    calculation.getSlsCheckRes().reset();
}

} // namespace

bool runCalculation(pCalculationGroup& calculation, iGeometricsLayer* layer, ErrorList& errors,
                    std::vector<osg::ref_ptr<xCheckInfo>>& checkResults) {
    // A run that stops early leaves empty results.
    emptyResults(calculation);
    xSolver solver;
    if (!buildCalculationModel(calculation, layer, solver, errors))
        return false;
    const xParaErrorsType worst =
        solver.solve(calculation.getCalcResults(), calculation.getUlsCheckRes(), calculation.getSlsCheckRes(), errors);
    // Any error of the engine, whatever its code, fails the whole run.
    if (worst == PARAERR_ERROR || xParaError::getWorstErr(errors) == PARAERR_ERROR) {
        emptyResults(calculation);
        return false;
    }
    calculation.getUlsCheckRes().getSfMin(&checkResults);
    calculation.getSlsCheckRes().getSfMin(&checkResults);
    return true;
}

} // namespace tolvar
