#pragma once
// The calculation of the pile wall, run by the check manager after a check run without errors
// (post-check key "Vorlak::PileSPCalcExec"): it maps the document onto the input of the wall
// calculation engine, solves, stores the results in the selected calculation object and marks
// it valid unless the run failed (the run itself: pCalculationRun.h); a failed run stores no
// results and leaves its reason on the calculation (pCalculationGroup::getRunFailure). Every
// message becomes a check item ("xSolver::" and the message code), every failed design check an
// error item ("xChecks::" and the object id); failed checks leave the calculation valid. The
// items stand by weight: the errors that failed the run, then the failed design checks, then
// the engine's warnings and information, each group in the engine's order.

#include "plugins/Tolvar/pPileSPBaseExceptionBlock.h"

#include <string>

class pPileSPCalcExceptionBlock : public pPileSPBaseExceptionBlock {
    KESTRUM_DECLARE(pPileSPCalcExceptionBlock, pPileSPBaseExceptionBlock, 1)

public:
    pPileSPCalcExceptionBlock() = default;

    void handleExceptions() override;
    std::string getTitle() override;
};
