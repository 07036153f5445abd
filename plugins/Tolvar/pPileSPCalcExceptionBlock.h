#pragma once
// The calculation of the pile wall, run by the check manager after a check run without errors
// (post-check key "Vorlak::PileSPCalcExec"): it maps the document onto the input of the wall
// calculation engine, solves, stores the results in the selected calculation object and marks
// it valid unless the run's messages hold an error (the run itself: pCalculationRun.h). Every message becomes a check item
// ("xSolver::" and the message code), every failed design check an error item ("xChecks::" and
// the object id); failed checks leave the calculation valid.

#include "plugins/Tolvar/pPileSPBaseExceptionBlock.h"

#include <string>

class pPileSPCalcExceptionBlock : public pPileSPBaseExceptionBlock {
    KESTRUM_DECLARE(pPileSPCalcExceptionBlock, pPileSPBaseExceptionBlock, 1)

public:
    pPileSPCalcExceptionBlock() = default;

    void handleExceptions() override;
    std::string getTitle() override;
};
