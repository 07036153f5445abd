/*
 * Keeps the step counter and progress text in function-local statics, so an increment made before
 * a report is seen by every caller.
 */
#include "engine/cantilever/common/SolverProgress.h"

#include "engine/cantilever/data/FennicData.h"

namespace fennic {

int& solverStepCounter() {
    static int counter = 0;
    return counter;
}

std::string& solverProgressText() {
    static std::string text;
    return text;
}

void advanceSolverStep(const FennicData& data) {
    int& counter = solverStepCounter();
    ++counter;
    data.callSolverStep(counter, solverProgressText());
}

} // namespace fennic
