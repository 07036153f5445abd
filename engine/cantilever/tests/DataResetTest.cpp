// Which members reset() and clear() restore and which they keep, checked whole through the field
// listings; amplify; the material pair.
#include "engine/cantilever/tests/FieldsOf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fennic::testing;

namespace {

// One row holds three recipes that each build an object and list its fields. The record type is
// hidden behind std::function, so one non-template test body can serve every record, and nothing
// is built until the test calls the recipe.
struct ResetRow {
    std::string name;
    std::function<FieldList()> defaults;
    std::function<FieldList()> filledListing;
    std::function<FieldList()> afterOperation;
    std::vector<std::string> kept; // top-level members the operation leaves as they were
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ResetRow. It makes a failing row print its name, since the std::function members have no
// readable form.
void PrintTo(const ResetRow& row, std::ostream* os) {
    *os << row.name;
}

// T has to be written out at each call, because it cannot be deduced from a lambda passed for a
// std::function parameter. The same T then fixes all three listings, so a row cannot compare two
// different records.
template <class T>
ResetRow resetRow(std::string name, std::function<void(T&)> operation, std::vector<std::string> kept) {
    // The closures outlive this call, so they capture nothing by reference; the operation is
    // copied into the last one.
    return {std::move(name), [] { return fieldsOf(T()); }, [] { return fieldsOf(filled<T>()); },
            [operation] {
                // A separate filled object is built here and another for filledListing. The
                // comparison of kept members therefore needs filled<T>() to give the same values
                // on each call.
                T object = filled<T>();
                operation(object);
                return fieldsOf(object);
            },
            std::move(kept)};
}

// The fixture has no state of its own. It is shared by the five instantiations below, whose
// prefixes keep their tests apart; within one of them the row names must be unique, as they become
// the test names.
class ResetTableTest : public ::testing::TestWithParam<ResetRow> {};

// The test fails in both directions: when the operation leaves a member filled that should return
// to its default, and when it restores one that is listed as kept.
TEST_P(ResetTableTest, RestoresWhatItShouldAndKeepsTheRest) {
    const ResetRow& row = GetParam();
    // The expected listing combines the two reference listings. For mMaterialProperty_reset,
    // Concrete and Steel are expected as in the filled object and the remaining fields as in a
    // newly constructed one.
    const FieldList expected = expectedAfter(row.defaults(), row.filledListing(), row.kept);
    // An empty text means that the listings agree; otherwise the differences themselves appear in
    // the failure message.
    EXPECT_EQ(fieldDifferences(expected, row.afterOperation()), "");
}

// An empty kept list demands that the whole record equal a default one. The material pair shows
// the contrast: reset() leaves Concrete and Steel filled, while clear() returns them to their
// defaults as well.
INSTANTIATE_TEST_SUITE_P(
    Serviceability, ResetTableTest,
    ::testing::Values(
        resetRow<mMaterialProperty>("mMaterialProperty_reset", [](mMaterialProperty& m) { m.reset(); },
                                    {"Concrete", "Steel"}),
        resetRow<mMaterialProperty>("mMaterialProperty_clear", [](mMaterialProperty& m) { m.clear(); }, {}),
        resetRow<mFunParameters>("mFunParameters_reset", [](mFunParameters& p) { p.reset(); },
                                 {"Stresses", "StressState", "Geometry", "Material"}),
        resetRow<mDataCalc>("mDataCalc_reset", [](mDataCalc& d) { d.reset(); }, {}),
        resetRow<mClippedLay>("mClippedLay_reset", [](mClippedLay& c) { c.reset(); }, {})),
    [](const ::testing::TestParamInfo<ResetRow>& info) { return info.param.name; });

// For mStrVerify the stem and foundation diagrams survive reset() and go only with clear(). The
// other records here have just a reset(), and it must restore everything.
INSTANTIATE_TEST_SUITE_P(
    ActionResults, ResetTableTest,
    ::testing::Values(
        resetRow<mStrVerify>("mStrVerify_reset", [](mStrVerify& v) { v.reset(); },
                             {"StemDiagrams", "FondDiagrams"}),
        resetRow<mStrVerify>("mStrVerify_clear", [](mStrVerify& v) { v.clear(); }, {}),
        resetRow<mPressFond>("mPressFond_reset", [](mPressFond& p) { p.reset(); }, {}),
        resetRow<pLoadResults>("pLoadResults_reset", [](pLoadResults& p) { p.reset(); }, {}),
        resetRow<pushResults>("pushResults_reset", [](pushResults& p) { p.reset(); }, {}),
        resetRow<mResultsComm>("mResultsComm_reset", [](mResultsComm& a) { a.reset(); }, {}),
        resetRow<mCantStemDiagrams>("mCantStemDiagrams_reset", [](mCantStemDiagrams& d) { d.reset(); }, {}),
        resetRow<mFondDiagrams>("mFondDiagrams_reset", [](mFondDiagrams& d) { d.reset(); }, {}),
        resetRow<mEnvelopeGroup>("mEnvelopeGroup_reset", [](mEnvelopeGroup& e) { e.reset(); }, {})),
    [](const ::testing::TestParamInfo<ResetRow>& info) { return info.param.name; });

// Members listed as kept by reset(), such as Actions, are expected to be restored by the clear()
// of the same record. A new member that reset() should leave alone must be added to the kept list
// of its row.
INSTANTIATE_TEST_SUITE_P(
    CheckResults, ResetTableTest,
    ::testing::Values(
        resetRow<mOverturnVerify>("mOverturnVerify_reset", [](mOverturnVerify& v) { v.reset(); },
                                  {"Actions"}),
        resetRow<mOverturnVerify>("mOverturnVerify_clear", [](mOverturnVerify& v) { v.clear(); }, {}),
        resetRow<mDispVerify>("mDispVerify_reset", [](mDispVerify& v) { v.reset(); },
                              {"Actions", "PressFond"}),
        resetRow<mDispVerify>("mDispVerify_clear", [](mDispVerify& v) { v.clear(); }, {}),
        resetRow<mSlidingVerify>("mSlidingVerify_reset", [](mSlidingVerify& v) { v.reset(); }, {}),
        resetRow<mQlimSurfVerify>("mQlimSurfVerify_reset", [](mQlimSurfVerify& v) { v.reset(); }, {}),
        resetRow<mQlimPileVerify>("mQlimPileVerify_reset", [](mQlimPileVerify& v) { v.reset(); }, {}),
        resetRow<mFilePileVerify>("mFilePileVerify_reset", [](mFilePileVerify& v) { v.reset(); }, {}),
        resetRow<mSlopeVerify>("mSlopeVerify_reset", [](mSlopeVerify& v) { v.reset(); }, {}),
        resetRow<mClipData>("mClipData_reset", [](mClipData& c) { c.reset(); }, {})),
    [](const ::testing::TestParamInfo<ResetRow>& info) { return info.param.name; });

// Here clear() is not always complete: mCrackStateControl keeps its Domain even then. The records
// that contain it inherit this, so their clear() rows use the dotted path CrackState.Domain to
// exempt that one nested member while the rest of CrackState must return to its defaults.
INSTANTIATE_TEST_SUITE_P(
    ServiceResults, ResetTableTest,
    ::testing::Values(
        resetRow<mCrackVerify>("mCrackVerify_reset", [](mCrackVerify& v) { v.reset(); },
                               {"StrVerify", "Stem", "Fond"}),
        resetRow<mCrackVerify>("mCrackVerify_clear", [](mCrackVerify& v) { v.clear(); }, {}),
        resetRow<mStressLimVerify>("mStressLimVerify_reset", [](mStressLimVerify& v) { v.reset(); },
                                   {"StrVerify", "Stem", "Fond"}),
        resetRow<mStressLimVerify>("mStressLimVerify_clear", [](mStressLimVerify& v) { v.clear(); }, {}),
        resetRow<mCrackStateControl>("mCrackStateControl_reset", [](mCrackStateControl& c) { c.reset(); },
                                     {"Stresses", "Domain"}),
        resetRow<mCrackStateControl>("mCrackStateControl_clear", [](mCrackStateControl& c) { c.clear(); },
                                     {"Domain"}),
        resetRow<mCrackControlResults>("mCrackControlResults_reset",
                                       [](mCrackControlResults& c) { c.reset(); },
                                       {"StressState", "CrackState"}),
        resetRow<mCrackControlResults>("mCrackControlResults_clear",
                                       [](mCrackControlResults& c) { c.clear(); }, {"CrackState.Domain"}),
        resetRow<mCrackResults>("mCrackResults_reset", [](mCrackResults& c) { c.reset(); },
                                {"Geometry", "Stresses", "Control"}),
        resetRow<mStressLimResults>("mStressLimResults_reset", [](mStressLimResults& r) { r.reset(); },
                                    {"Geometry", "Stresses", "StressState", "CrackState"}),
        resetRow<mStressLimResults>("mStressLimResults_clear", [](mStressLimResults& r) { r.clear(); },
                                    {"CrackState.Domain"}),
        resetRow<mStemCrackVerify>("mStemCrackVerify_reset", [](mStemCrackVerify& v) { v.reset(); },
                                   {"Sections"}),
        resetRow<mFondCrackVerify>("mFondCrackVerify_reset", [](mFondCrackVerify& v) { v.reset(); },
                                   {"HeelSections", "TipSections"}),
        resetRow<mStemStressLimVerify>("mStemStressLimVerify_reset",
                                       [](mStemStressLimVerify& v) { v.reset(); }, {"Sections", "Limits"}),
        resetRow<mFondStressLimVerify>("mFondStressLimVerify_reset",
                                       [](mFondStressLimVerify& v) { v.reset(); },
                                       {"HeelSections", "TipSections", "Limits"})),
    [](const ::testing::TestParamInfo<ResetRow>& info) { return info.param.name; });

// These records keep nothing. For mResults the operation under test is clear(), for the other
// three it is reset().
INSTANTIATE_TEST_SUITE_P(
    RootAndReinforcement, ResetTableTest,
    ::testing::Values(resetRow<mFondReinf>("mFondReinf_reset", [](mFondReinf& r) { r.reset(); }, {}),
                      resetRow<mReinforcements>("mReinforcements_reset",
                                                [](mReinforcements& r) { r.reset(); }, {}),
                      resetRow<mCombResults>("mCombResults_reset", [](mCombResults& r) { r.reset(); }, {}),
                      resetRow<mResults>("mResults_clear", [](mResults& r) { r.clear(); }, {})),
    [](const ::testing::TestParamInfo<ResetRow>& info) { return info.param.name; });

// A reset through the base reference of a thrust record restores the derived lists too.
TEST(ThrustTest, ResetThroughTheBaseReachesTheDerivedRecord) {
    pushResults thrust = filled<pushResults>();
    // The call goes through the base type on purpose: if reset() were bound statically to
    // mSollDiagrams, Pressures and Layers would stay filled. The row pushResults_reset calls it on
    // the derived type and would not notice that.
    mSollDiagrams& base = thrust;
    base.reset();
    EXPECT_TRUE(thrust.Pressures.empty());
    EXPECT_TRUE(thrust.Layers.empty());
    EXPECT_TRUE(thrust.Name.empty());
}

TEST(ClipDataTest, OwnerFollowsTheWallTag) {
    // Element can point to either kind of owner, and IsWall alone tells which getter may return
    // it; the other getter answers null. The owners are declared before the pieces, so the stored
    // addresses stay valid throughout.
    const mWallProperty wall;
    const mBoundLayProperty region;
    mClipData soilPiece;
    // IsWall is left at its default here, which must therefore mean a soil piece.
    soilPiece.Element = &region;
    EXPECT_EQ(soilPiece.getWall(), nullptr);
    EXPECT_EQ(soilPiece.getLayer(), &region);

    mClipData wallPiece;
    wallPiece.Element = &wall;
    wallPiece.IsWall = true;
    EXPECT_EQ(wallPiece.getLayer(), nullptr);
    EXPECT_EQ(wallPiece.getWall(), &wall);
}

TEST(ClipDataTest, ACopyPointsToTheSameElementAndOwnsItsValues) {
    const mBoundLayProperty region;
    mClipData original;
    original.Element = &region;
    // A triangle whose second vertex has x = 1. Changing that coordinate to 5 in the copy must
    // leave 1 in the original, which would fail if the two shared their vertices.
    original.Polygon = {arma::vec2{0.0, 0.0}, arma::vec2{1.0, 0.0}, arma::vec2{0.0, 1.0}};
    original.PieceWeight = 120.0;
    mClipData copy = original;
    EXPECT_EQ(copy.getLayer(), &region);
    copy.Polygon[1](0) = 5.0;
    copy.PieceWeight = 7.0;
    EXPECT_EQ(original.Polygon[1](0), 1.0);
    EXPECT_EQ(original.PieceWeight, 120.0);
}

// Either part that ran makes the check count as run.
template <class Verify> void expectExecuteOfEitherPart() {
    // All four combinations are tried, so an implementation that read only one part, or required
    // both, would fail on at least one of the mixed rows.
    const std::pair<bool, bool> rows[] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& [stem, fond] : rows) {
        // A new object for each row keeps a flag set by an earlier row from influencing the next
        // one.
        Verify v;
        v.Stem.setIsExecute(stem);
        v.Fond.setIsExecute(fond);
        EXPECT_EQ(v.getIsExecute(), stem || fond) << "stem " << stem << ", foundation " << fond;
    }
}

TEST(ServiceResultsTest, CrackCheckRanWhenEitherPartRan) {
    expectExecuteOfEitherPart<mCrackVerify>();
}

TEST(ServiceResultsTest, StressCheckRanWhenEitherPartRan) {
    expectExecuteOfEitherPart<mStressLimVerify>();
}

TEST(StressesTest, AmplifyScalesBothActions) {
    mStresses s;
    s.setN(10.0);
    s.setM(-4.0);
    // 10 × 0.5 gives 5 and -4 × 0.5 gives -2, so the sign is preserved. These values are exact in
    // binary, which is why plain equality is enough.
    s.amplify(0.5);
    EXPECT_EQ(s.getN(), 5.0);
    EXPECT_EQ(s.getM(), -2.0);
}

// A reset through the material's own reference reaches only AlfaC, as its data model says.
TEST(MaterialTest, ResetAloneRestoresOnlyTheHomogenisationCoefficient) {
    mMaterialProperty m;
    m.Concrete.setECU(0.003);
    m.Concrete.setGammaC(1.2);
    m.setAlfaC(6.0);
    // AlfaC goes from 6 back to 15, while the ECU of the concrete stays at the 0.003 set above.
    m.reset();
    EXPECT_EQ(m.getAlfaC(), 15.0);
    EXPECT_EQ(m.Concrete.getECU(), 0.003);
    // The same object is used on purpose: the concrete still holds its changed values after
    // reset(), so the return to 0.0035 and 1.5 can only come from clear().
    m.clear();
    EXPECT_EQ(m.Concrete.getECU(), 0.0035);
    EXPECT_EQ(m.Concrete.getGammaC(), 1.5);
}

} // namespace
