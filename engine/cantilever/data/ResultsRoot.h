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
    FENNIC_VALUE_CLASS(mCombResults);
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

// The checks a caller can ask the results about (mResults::getIsExecute).
enum mVerifyType : std::int32_t {
    mVerifyStem = 0,            // structure of the stem
    mVerifyFoundation = 1,      // structure of the foundation
    mVerifyOverturning = 2,     // overturning
    mVerifySliding = 3,         // sliding
    mVerifyShallowCapacity = 4, // bearing capacity of the shallow foundation
    mVerifyPileVertical = 5,    // bearing capacity of the piles under vertical loads
    mVerifyPileHorizontal = 6,  // bearing capacity of the piles under horizontal loads
    mVerifyGlobalStability = 7, // global stability
    mVerifyStemStress = 8,      // service stresses of the stem
    mVerifyFoundationStress = 9, // service stresses of the foundation
    mVerifyStemCrack = 10,      // cracking of the stem
    mVerifyFoundationCrack = 11, // cracking of the foundation
    mVerifyDisplacement = 12,   // displacements of the stem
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
    FENNIC_VALUE_CLASS(mResults);
    void clear() { reset(); }

    // Whether the check of the type was carried out (its IsExecute flag is set) anywhere in the
    // calculation: types 0 and 1 read the structural check of the designed stem and foundation,
    // the others any run of any combination. False for a type outside 0 … 12.
    bool getIsExecute(mVerifyType type) const;
    // The same for the combination with this index (0-based, in the order given to the solver):
    // any of its runs; types 0 and 1 read that the run's stem, resp. foundation, diagrams were
    // computed. False for an index outside the combination lists or a type outside 0 … 12.
    bool getIsExecute(mVerifyType type, int combination) const;

    std::vector<std::vector<mCombResults>> CombResults;
    mEnvelopeGroup Envelope;
    mReinforcements Reinforcements;
};
