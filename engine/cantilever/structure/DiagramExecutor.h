#pragma once
// The internal-action diagrams of the whole wall for one load combination and one seismic run:
// the stem first, then the toe and the heel, one progress step after each half.

#include "engine/cantilever/common/FennicCode.h"
#include "engine/cantilever/data/ActionResults.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"

namespace fennic {

// stemSollDiagGet into StemDiagrams (a failure returns at once, no step reported), one step,
// fondSollDiagGet into FondDiagrams (a failure returns, one step reported), one more step, then
// IsExecute. Each step advances the solver's step counter and reports the current progress text.
// The target is expected fresh: both halves append to their records.
FENNIC_EXPORT FennicCode sollCombExec(int s, const FennicData& data, const mCombFramework& comb,
                                      mStrVerify& target);

} // namespace fennic
