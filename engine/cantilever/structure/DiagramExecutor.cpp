/*
 * Runs the stem and then the foundation computation into one mStrVerify, passing back the first
 * failing code.
 */
#include "engine/cantilever/structure/DiagramExecutor.h"

#include "engine/cantilever/common/SolverProgress.h"
#include "engine/cantilever/structure/FoundationDiagrams.h"
#include "engine/cantilever/structure/StemActions.h"

namespace fennic {

FennicCode sollCombExec(int s, const FennicData& data, const mCombFramework& comb, mStrVerify& target) {
    FennicCode code = stemSollDiagGet(s, data, comb, target.StemDiagrams);
    if (code != FENNIC_DONE) {
        return code;
    }
    advanceSolverStep(data);
    code = fondSollDiagGet(s, data, comb, target.FondDiagrams);
    if (code != FENNIC_DONE) {
        return code;
    }
    advanceSolverStep(data);
    // Reached only when both halves succeed; after a failure the target may hold partial diagrams,
    // and the flag is not set here.
    target.setIsExecute(true);
    return FENNIC_DONE;
}

} // namespace fennic
