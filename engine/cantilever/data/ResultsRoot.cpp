/*
 * Returns one run's results, or the whole root, to the empty state; the constructors share these
 * resets.
 */
#include "engine/cantilever/data/ResultsRoot.h"

mCombResults::mCombResults() {
    mCombResults::reset();
}

void mCombResults::reset() {
    StrVerify.clear();
    OverturnVerify.clear();
    SlidingVerify.reset();
    QlimSurfVerify.reset();
    QlimVPileVerify.reset();
    QlimHPileVerify.reset();
    SlopeVerify.reset();
    // Its reset() does nothing, so clear() is needed to empty the section lists.
    StressLimVerify.clear();
    CrackVerify.clear();
    DispVerify.clear();
}

mResults::mResults() {
    mResults::reset();
}

void mResults::reset() {
    CombResults.clear();
    Envelope.reset();
    Reinforcements.reset();
}
