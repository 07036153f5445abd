#include "plugins/Tolvar/pCalculationRun.h"

#include "plugins/Tolvar/input/pCalcInput.h"

#include "engine/wall/driver/xSolver.h"
#include "product/model/pCalculationGroup.h"

namespace tolvar {

void runCalculation(pCalculationGroup& calculation, iGeometricsLayer* layer, ErrorList& errors,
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
