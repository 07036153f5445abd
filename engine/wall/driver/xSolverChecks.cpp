// The complete run of the driver: the analysis of the combinations followed by the
// limit-state checks over their results.
#include "engine/wall/driver/xSolver.h"

#include "engine/wall/checks/xCappingBeam.h"
#include "engine/wall/checks/xLimitStates.h"
#include "engine/wall/analysis/xSheetpilingRes.h"
#include "translation/Lingwe.h"

#include <algorithm>

namespace {

xPile_Sheetpiling* wallOf(const xSheetpilingData& data) {
    return dynamic_cast<xPile_Sheetpiling*>(data.wall.get());
}

} // namespace

xParaErrorsType xSolver::solve(xSheetpilingRes& results, xUltimateLimitStates& uls,
                               xServiceabilityLimitStates& sls, std::vector<xParaError>& messages) {
    // The analysis and the checks see the run's working input (the toe support added, the
    // vertical seismic coefficients reversed); the caller's data come back as they were given.
    const dastel::InputKeeper keep(data);
    return analyseAndCheck(results, uls, sls, messages);
}

xParaErrorsType xSolver::analyseAndCheck(xSheetpilingRes& results, xUltimateLimitStates& uls,
                                         xServiceabilityLimitStates& sls, std::vector<xParaError>& messages) {
    if (analyseCombinations(results, messages) != PARAERR_NONE)
        return PARAERR_ERROR;
    // solveCombinations has refused a missing wall already.
    const std::int64_t id = wallOf(data)->getIdObj();
    DastelErrorType code = checkULS(results, uls, messages);
    if (code != DASTEL_OK) {
        messages.push_back(xParaError(code, id));
        return PARAERR_ERROR;
    }
    code = sls.displacements.check(model.femData.getJtsoil(), data, results.combinations);
    if (code != DASTEL_OK) {
        messages.push_back(xParaError(code, id));
        return PARAERR_ERROR;
    }
    return PARAERR_NONE;
}

DastelErrorType xSolver::checkULS(const xSheetpilingRes& results, xUltimateLimitStates& uls,
                                  std::vector<xParaError>& messages) {
    xPile_Sheetpiling* wall = wallOf(data);
    if (!wall)
        return DASTEL_ERR_NO_PILE_WALL;
    const std::vector<xCombResults>& R = results.combinations;
    osg::ref_ptr<xReinforcement_Settings>& reinf = wall->checkSettings.reinfSettings;
    const xCrossSecProp* section = wall->section.get();

    DastelErrorType code = uls.structural.collectStress(wall->getIdObj(), data.loadCombs, R);
    if (code == DASTEL_OK)
        code = uls.structural.design(section, reinf);
    if (code == DASTEL_OK)
        code = uls.structural.check(section, reinf);
    if (code == DASTEL_OK)
        code = uls.slope.check(data, messages);
    if (code == DASTEL_OK)
        code = uls.structAnchor.check(data, model.femAnchors, R);
    if (code == DASTEL_OK)
        code = uls.geoAnchor.check(data, model.femAnchors, R);
    if (code == DASTEL_OK)
        code = uls.pile.check(model.femData.nodes, data, model.layers, R);
    if (code == DASTEL_OK)
        code = uls.rigidBody.check(model, data, R);
    // The rigid-body motion of a wall held at two or more levels (anchors, imposed
    // displacements, spring supports) is not checked: say so once.
    if (code == DASTEL_OK && dastel::supportLevels(model).size() >= 2 &&
        std::any_of(data.loadCombs.begin(), data.loadCombs.end(),
                    [](const xLoadComb& c) { return c.checkActive(CHECK_RIGID_BODY_MOTION); }))
        messages.push_back(xParaError(
            static_cast<DastelErrorType>(-1),
            iTranslate("Informazione: verifica di moto rigido non eseguita: più livelli di ancoraggio"),
            wall->getIdObj(), xParaError::TYPE_INFO));
    if (code == DASTEL_OK)
        code = designTrave(R, data.loadCombs, uls.structAnchor, data, uls.trave);
    if (code == DASTEL_OK)
        code = hyDroCheck(wall->getIdObj(), data.waterTable, data.soilLayers, data.loadCombs, -wall->getLength(),
                          -wall->getDepth(), uls.hydraulic);
    return code;
}

DastelErrorType xSolver::checkSLS(const xSheetpilingRes& results, xServiceabilityLimitStates& sls) {
    return sls.displacements.check(model.femData.getJtsoil(), data, results.combinations);
}
