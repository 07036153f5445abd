#pragma once
// The immediate commands on calculation objects.
//
// pCalculateIA stores an undo step named by its class alias ("Calcolo"), then runs every
// registered check and, when none reported an error, every post-check (the calculation) through
// a check manager titled "Calcolo". The run always answers: when it calculated nothing (a check
// reported an error), the check list ends with the line "Calcolo" and its error "Nessun calcolo
// eseguito" saying why, and the status bar says it too; after a calculation the status bar says
// whether it gave results ("Calcolo eseguito") or why not. pRemoveCalcResultsIA stores an undo step named by its alias
// ("Elimina risultati") and clears the results of the selected calculation objects of
// "mCalcoliLayer" (nothing, and no undo step, without that layer).
//
// Both are registered as their class names (parent "iImmediateInteractor", version 1), accept
// no snapping and no construction lines, and store nothing in project files.

#include "framework/scene/interaction/iInteractor.h"

#include <string>

class pCalculateIA : public iImmediateInteractor {
    KESTRUM_DECLARE(pCalculateIA, iImmediateInteractor, 1)

public:
    pCalculateIA();
    ~pCalculateIA() override;
    void end() override;
};

class pRemoveCalcResultsIA : public iImmediateInteractor {
    KESTRUM_DECLARE(pRemoveCalcResultsIA, iImmediateInteractor, 1)

public:
    pRemoveCalcResultsIA();
    ~pRemoveCalcResultsIA() override;
    void end() override;
};

namespace virrel {
// Runs the data check: every registered check, no post-check, titled "Controllo dati", with
// `caller` as the data of the run. No undo step.
void runDataCheck(Kestrum* caller);
} // namespace virrel
