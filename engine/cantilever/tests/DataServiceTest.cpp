// Which members reset() and clear() restore and which they keep, checked whole through the field
// listings; amplify; the material pair.
#include "engine/cantilever/tests/FieldsOf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace fennic::testing;

namespace {

// The three std::function members hide the record type, so rows for unrelated classes can share
// one parameter type and one test body. They also put off building the objects until the test body
// calls them, not when the tests are registered.
struct ResetRow {
    std::string name;
    std::function<FieldList()> defaults;
    std::function<FieldList()> filledListing;
    std::function<FieldList()> afterOperation;
    std::vector<std::string> kept; // top-level members the operation leaves as they were
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ResetRow; without it a failing row would be printed as raw bytes.
void PrintTo(const ResetRow& row, std::ostream* os) {
    *os << row.name;
}

// T cannot be deduced from a lambda, so each call names it explicitly, and the lambda then
// converts to std::function.
template <class T>
ResetRow resetRow(std::string name, std::function<void(T&)> operation, std::vector<std::string> kept) {
    return {std::move(name), [] { return fieldsOf(T()); }, [] { return fieldsOf(filled<T>()); },
            [operation] {
                // Each call works on a fresh filled object, so rows cannot affect one another. The
                // operation is captured by copy because the row outlives this function's
                // parameters.
                T object = filled<T>();
                operation(object);
                return fieldsOf(object);
            },
            std::move(kept)};
}

class ResetTableTest : public ::testing::TestWithParam<ResetRow> {};

TEST_P(ResetTableTest, RestoresWhatItShouldAndKeepsTheRest) {
    const ResetRow& row = GetParam();
    // An empty kept list claims that the operation brings the whole object back to the listing of
    // a default-constructed T.
    const FieldList expected = expectedAfter(row.defaults(), row.filledListing(), row.kept);
    EXPECT_EQ(fieldDifferences(expected, row.afterOperation()), "");
}

// The last argument turns row.name into the test name's suffix, so names must be unique within an
// instantiation and hold only letters, digits and underscores.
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

// A second instantiation of the same suite needs its own prefix.
INSTANTIATE_TEST_SUITE_P(
    ActionResults, ResetTableTest,
    ::testing::Values(
        resetRow<mStrVerify>("mStrVerify_reset", [](mStrVerify& v) { v.reset(); },
                             {"StemDiagrams", "FondDiagrams"}),
        resetRow<mStrVerify>("mStrVerify_clear", [](mStrVerify& v) { v.clear(); }, {}),
        resetRow<mPressFond>("mPressFond_reset", [](mPressFond& p) { p.reset(); }, {}),
        resetRow<pLoadResults>("pLoadResults_reset", [](pLoadResults& p) { p.reset(); }, {"SubLoadLays"}),
        resetRow<pushResults>("pushResults_reset", [](pushResults& p) { p.reset(); }, {}),
        resetRow<mResultsComm>("mResultsComm_reset", [](mResultsComm& a) { a.reset(); }, {}),
        resetRow<mCantStemDiagrams>("mCantStemDiagrams_reset", [](mCantStemDiagrams& d) { d.reset(); }, {}),
        resetRow<mFondDiagrams>("mFondDiagrams_reset", [](mFondDiagrams& d) { d.reset(); }, {}),
        resetRow<mEnvelopeGroup>("mEnvelopeGroup_reset", [](mEnvelopeGroup& e) { e.reset(); }, {})),
    [](const ::testing::TestParamInfo<ResetRow>& info) { return info.param.name; });

// A reset through the base reference of a thrust record restores the derived lists too.
TEST(ThrustTest, ResetThroughTheBaseReachesTheDerivedRecord) {
    pushResults thrust = filled<pushResults>();
    mSollDiagrams& base = thrust;
    base.reset();
    EXPECT_TRUE(thrust.Pressures.empty());
    EXPECT_TRUE(thrust.Layers.empty());
    EXPECT_TRUE(thrust.Name.empty());
}

TEST(StressesTest, AmplifyScalesBothActions) {
    mStresses s;
    s.setN(10.0);
    s.setM(-4.0);
    // The products 5 and -2 are exact in binary, so EXPECT_EQ needs no tolerance.
    s.amplify(0.5);
    EXPECT_EQ(s.getN(), 5.0);
    EXPECT_EQ(s.getM(), -2.0);
}

// A reset through the material's own reference reaches only AlfaC, as its data model says.
TEST(MaterialTest, ResetAloneRestoresOnlyTheHomogenisationCoefficient) {
    mMaterialProperty m;
    // The values set here differ from the defaults 0.0035, 1.5 and 15, so a kept value can be told
    // from a restored one.
    m.Concrete.setECU(0.003);
    m.Concrete.setGammaC(1.2);
    m.setAlfaC(6.0);
    m.reset();
    EXPECT_EQ(m.getAlfaC(), 15.0);
    EXPECT_EQ(m.Concrete.getECU(), 0.003);
    // This must follow the check of the kept 0.003, since clear() overwrites it with 0.0035.
    m.clear();
    EXPECT_EQ(m.Concrete.getECU(), 0.0035);
    EXPECT_EQ(m.Concrete.getGammaC(), 1.5);
}

} // namespace
