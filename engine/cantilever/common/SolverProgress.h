#pragma once
// The solver's progress state, shared by the phase drivers and the executors of one solve: the
// step counter (set to 0 at the start of every phase and stage, advanced by the executors before
// each step they report) and the progress text (written by the drivers, read by everyone who
// reports a step or a status). Library-wide, so one solve runs at a time in a process.

#include "engine/cantilever/data/FennicBasics.h"

#include <string>

class FennicData;

namespace fennic {

// The step counter and the progress text, by reference.
FENNIC_EXPORT int& solverStepCounter();
FENNIC_EXPORT std::string& solverProgressText();

// Advances the step counter by one and reports the step with the current progress text through
// data.callSolverStep.
FENNIC_EXPORT void advanceSolverStep(const FennicData& data);

} // namespace fennic
