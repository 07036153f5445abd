#pragma once
// The results root of the cantilever-wall solver and the results of one combination run.

#include "engine/cantilever/data/CheckResults.h"
#include "engine/cantilever/data/ReinforcementResults.h"
#include "engine/cantilever/data/ServiceResults.h"

// Results of one combination, or of one seismic sign of it.
class FENNIC_EXPORT mCombResults {
public:
    mCombResults();
    // Resets every member down to what the checks' own resets leave: StrVerify with its diagrams,
    // OverturnVerify with its actions, SlidingVerify, both bearing-capacity checks of the base and
    // of the piles, SlopeVerify; then clears StressLimVerify and CrackVerify; then resets
    // DispVerify with its actions and its base pressure.
    virtual void reset();
    void clear() { reset(); }

    mStrVerify StrVerify;             // internal-action diagrams of the stem and of the foundation
    mOverturnVerify OverturnVerify;   // overturning
    mSlidingVerify SlidingVerify;     // sliding
    mQlimSurfVerify QlimSurfVerify;   // bearing capacity of the shallow foundation
    mQlimPileVerify QlimVPileVerify;  // vertical limit load of the piles
    mQlimPileVerify QlimHPileVerify;  // horizontal limit load of the piles
    mSlopeVerify SlopeVerify;         // global stability
    mStressLimVerify StressLimVerify; // service-stress limitation
    mCrackVerify CrackVerify;         // crack check
    mDispVerify DispVerify;           // displacement (rotation)
};

// The results root: per combination, in the order of the combinations given to the solver, the
// list of its runs (two for a seismic combination, +kv then -kv; one otherwise; none when nothing
// was calculated), the envelopes and the designed reinforcement. The solver does not clear it:
// callers call clear() first.
class FENNIC_EXPORT mResults {
public:
    mResults();
    // Empties CombResults, resets Envelope and Reinforcements.
    virtual void reset();
    void clear() { reset(); }

    std::vector<std::vector<mCombResults>> CombResults;
    mEnvelopeGroup Envelope;
    mReinforcements Reinforcements;
};
