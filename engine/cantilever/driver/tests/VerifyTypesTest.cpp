// The verification queries of the results over flags set by hand: which check each type reads,
// over the whole calculation and for one combination, and the answers outside the types and the
// combination lists.

#include "engine/cantilever/common/LoadTime.h"
#include "engine/cantilever/data/ResultsRoot.h"

#include <gtest/gtest.h>

namespace {

const mVerifyType allTypes[] = {
    mVerifyStem,           mVerifyFoundation,       mVerifyOverturning, mVerifySliding,        mVerifyShallowCapacity,
    mVerifyPileVertical,   mVerifyPileHorizontal,   mVerifyGlobalStability, mVerifyStemStress, mVerifyFoundationStress,
    mVerifyStemCrack,      mVerifyFoundationCrack,  mVerifyDisplacement,
};

// Sets the flag that type `t` reads in one run.
void setRunFlag(mCombResults& r, int t) {
    switch (t) {
    case 0: r.StrVerify.StemDiagrams.setIsExecute(true); break;
    case 1: r.StrVerify.FondDiagrams.setIsExecute(true); break;
    case 2: r.OverturnVerify.setIsExecute(true); break;
    case 3: r.SlidingVerify.setIsExecute(true); break;
    case 4: r.QlimSurfVerify.setIsExecute(true); break;
    case 5: r.QlimVPileVerify.setIsExecute(true); break;
    case 6: r.QlimHPileVerify.setIsExecute(true); break;
    case 7: r.SlopeVerify.setIsExecute(true); break;
    case 8: r.StressLimVerify.Stem.setIsExecute(true); break;
    case 9: r.StressLimVerify.Fond.setIsExecute(true); break;
    case 10: r.CrackVerify.Stem.setIsExecute(true); break;
    case 11: r.CrackVerify.Fond.setIsExecute(true); break;
    case 12: r.DispVerify.setIsExecute(true); break;
    }
}

TEST(VerifyTypes, FreshResultsAndUnknownTypes) {
    mResults r;
    r.CombResults.resize(2);
    r.CombResults[0].resize(2);
    for (const mVerifyType t : allTypes) {
        EXPECT_FALSE(r.getIsExecute(t)) << t;
        EXPECT_FALSE(r.getIsExecute(t, 0)) << t;
    }
    for (int t = 0; t < 13; ++t) {
        setRunFlag(r.CombResults[0][1], t);
    }
    r.Reinforcements.Stem.setIsExecute(true);
    r.Reinforcements.Foundation.setIsExecute(true);
    for (const int t : {13, -1, 100}) {
        EXPECT_FALSE(r.getIsExecute(static_cast<mVerifyType>(t))) << t;
        EXPECT_FALSE(r.getIsExecute(static_cast<mVerifyType>(t), 0)) << t;
    }
}

// Each type reads its own flag and no other: with only the flag of type t set in the second run
// of the second combination, exactly type t answers true for that combination, and over the
// whole calculation too for types 2 to 12.
TEST(VerifyTypes, EachTypeReadsItsOwnFlag) {
    for (int t = 0; t < 13; ++t) {
        mResults r;
        r.CombResults.resize(3);
        r.CombResults[1].resize(2);
        setRunFlag(r.CombResults[1][1], t);
        for (int u = 0; u < 13; ++u) {
            const mVerifyType type = static_cast<mVerifyType>(u);
            EXPECT_EQ(r.getIsExecute(type, 1), u == t) << t << " " << u;
            EXPECT_FALSE(r.getIsExecute(type, 0)) << t << " " << u;
            EXPECT_FALSE(r.getIsExecute(type, 2)) << t << " " << u;
            EXPECT_EQ(r.getIsExecute(type), u == t && u >= 2) << t << " " << u;
        }
    }
}

// One combination in which only the overturning check completed.
TEST(VerifyTypes, SingleOverturning) {
    mResults r;
    r.CombResults.resize(1);
    r.CombResults[0].resize(1);
    r.CombResults[0][0].OverturnVerify.setIsExecute(true);
    EXPECT_TRUE(r.getIsExecute(mVerifyOverturning));
    EXPECT_TRUE(r.getIsExecute(mVerifyOverturning, 0));
    EXPECT_FALSE(r.getIsExecute(mVerifySliding));
    EXPECT_FALSE(r.getIsExecute(mVerifyOverturning, 1)); // the index equals the number of combinations
    EXPECT_FALSE(r.getIsExecute(mVerifyOverturning, -1));
}

// Types 0 and 1: the structural check of the design over the whole calculation, the diagrams of
// the combination for one combination.
TEST(VerifyTypes, StructureMeansTwoThings) {
    mResults r;
    r.CombResults.resize(2);
    r.CombResults[0].resize(1);
    r.CombResults[1].resize(1);
    for (auto& runs : r.CombResults) {
        runs[0].StrVerify.StemDiagrams.setIsExecute(true);
        runs[0].StrVerify.FondDiagrams.setIsExecute(true);
    }
    EXPECT_FALSE(r.getIsExecute(mVerifyStem));
    EXPECT_FALSE(r.getIsExecute(mVerifyFoundation));
    EXPECT_TRUE(r.getIsExecute(mVerifyStem, 0));
    EXPECT_TRUE(r.getIsExecute(mVerifyFoundation, 1));
    r.Reinforcements.Stem.setIsExecute(true);
    EXPECT_TRUE(r.getIsExecute(mVerifyStem));
    EXPECT_FALSE(r.getIsExecute(mVerifyFoundation));
    r.Reinforcements.Foundation.setIsExecute(true);
    EXPECT_TRUE(r.getIsExecute(mVerifyFoundation));
}

TEST(VerifyTypes, PilesVerticalOnly) {
    mResults r;
    r.CombResults.resize(2);
    r.CombResults[1].resize(1);
    r.CombResults[1][0].QlimVPileVerify.setIsExecute(true);
    EXPECT_TRUE(r.getIsExecute(mVerifyPileVertical));
    EXPECT_FALSE(r.getIsExecute(mVerifyPileHorizontal));
    EXPECT_TRUE(r.getIsExecute(mVerifyPileVertical, 1));
    EXPECT_FALSE(r.getIsExecute(mVerifyPileVertical, 0)); // an empty run list
}

// The maps are filled at load; later fills add nothing and change nothing.
TEST(VerifyTypes, FilledOnceAtLoad) {
    mResults r;
    r.CombResults.resize(1);
    r.CombResults[0].resize(1);
    r.CombResults[0][0].DispVerify.setIsExecute(true);
    fennic::execVerType();
    fennic::execVerTypeComb();
    EXPECT_TRUE(r.getIsExecute(mVerifyDisplacement));
    EXPECT_TRUE(r.getIsExecute(mVerifyDisplacement, 0));
}

} // namespace
