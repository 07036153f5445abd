// Validity rules, the seismic flag, the clearing of load conditions and the failure-mode texts.
#include "engine/cantilever/data/FennicInput.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace {

// The object to be judged is built inside isValid when the test runs, so rows for soils,
// materials, criteria, combinations, spectra and load conditions can share one test.
struct ValidityRow {
    std::string name;
    std::function<bool()> isValid;
    bool expected;
};

// Gives GoogleTest a readable text for the row in place of a dump of its bytes.
void PrintTo(const ValidityRow& row, std::ostream* os) {
    *os << row.name;
}

class ValidityTest : public ::testing::TestWithParam<ValidityRow> {};

TEST_P(ValidityTest, AnswersAsTheRuleSays) {
    EXPECT_EQ(GetParam().isValid(), GetParam().expected) << GetParam().name;
}

// GoogleTest accepts only letters, digits and underscores in a parameter name, so any other
// character is replaced: "a/b" would become "a_b". Names that differ only in replaced characters
// would collide, and duplicates within one instantiation are refused.
std::string rowName(const ::testing::TestParamInfo<ValidityRow>& info) {
    std::string name;
    for (char c : info.param.name) {
        // The cast matters because std::isalnum has undefined behaviour for negative values, which
        // a plain char can hold for non-ASCII text.
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return name;
}

// Soils: every double zero, then one value changed.
using SoilSetter = void (mSoilProperty::*)(double);
mSoilProperty zeroSoil() {
    mSoilProperty s;
    // The setters share one signature, so they can be looped over as member function pointers. A
    // value added to the soil rule needs its setter here too, unless its default already passes;
    // otherwise the valid baseline fails, and the rows that expect false would pass for the wrong
    // reason.
    for (SoilSetter set :
         {&mSoilProperty::setFi, &mSoilProperty::setC, &mSoilProperty::setAdhesion, &mSoilProperty::setDelta,
          &mSoilProperty::setGamma, &mSoilProperty::setGammaSat, &mSoilProperty::setOCR,
          &mSoilProperty::setPoisson, &mSoilProperty::setE, &mSoilProperty::setEed, &mSoilProperty::setG}) {
        (s.*set)(0.0);
    }
    return s;
}
// Since zeroSoil() is valid by itself, the answer of such a row depends only on the one value
// written last. The setter and the value are captured by copy because the row outlives this call.
ValidityRow soilRow(std::string name, SoilSetter set, double v, bool expected) {
    return {std::move(name),
            [set, v] {
                mSoilProperty s = zeroSoil();
                (s.*set)(v);
                return s.getIsvalid();
            },
            expected};
}

std::vector<ValidityRow> soilRows() {
    // The first two rows separate unset from zero: a default soil is invalid, one with zeros is
    // valid. The Poisson rows then place the upper limit, with 0.5 still accepted and 0.51
    // refused.
    std::vector<ValidityRow> rows = {
        {"default_all_unset", [] { return mSoilProperty().getIsvalid(); }, false},
        {"all_doubles_zero", [] { return zeroSoil().getIsvalid(); }, true},
        soilRow("Poisson_0_5", &mSoilProperty::setPoisson, 0.5, true),
        soilRow("Poisson_0_51", &mSoilProperty::setPoisson, 0.51, false),
    };
    // These are the same eleven values that zeroSoil() sets, so each of them is shown to be tested
    // by the rule.
    const std::pair<const char*, SoilSetter> each[] = {{"Fi", &mSoilProperty::setFi},
                                                       {"C", &mSoilProperty::setC},
                                                       {"Adhesion", &mSoilProperty::setAdhesion},
                                                       {"Delta", &mSoilProperty::setDelta},
                                                       {"Gamma", &mSoilProperty::setGamma},
                                                       {"GammaSat", &mSoilProperty::setGammaSat},
                                                       {"OCR", &mSoilProperty::setOCR},
                                                       {"Poisson", &mSoilProperty::setPoisson},
                                                       {"E", &mSoilProperty::setE},
                                                       {"Eed", &mSoilProperty::setEed},
                                                       {"G", &mSoilProperty::setG}};
    for (const auto& [name, set] : each) {
        // A negative value counts as unset. With the others at zero, Fi = -1 alone must make the
        // soil invalid, in the row named Fi_unset.
        rows.push_back(soilRow(std::string(name) + "_unset", set, -1.0, false));
    }
    return rows;
}
// ValuesIn copies the rows into the suite, so passing a temporary vector is fine.
INSTANTIATE_TEST_SUITE_P(SoilProperty, ValidityTest, ::testing::ValuesIn(soilRows()), rowName);

// Name and weight are the only two values a row varies, and both must be good for the material to
// be valid.
ValidityRow materialRow(std::string name, std::string text, double weight, bool expected) {
    return {std::move(name),
            [text, weight] {
                mMatProperty m;
                m.Name = text;
                m.setSweight(weight);
                return m.getIsvalid();
            },
            expected};
}
// A weight of 0 is accepted and -1 is not, so the limit includes zero. The row with an empty name
// has a good weight, which shows that the name is tested independently.
INSTANTIATE_TEST_SUITE_P(MatProperty, ValidityTest,
                         ::testing::Values(materialRow("empty_name_weight_5", "", 5.0, false),
                                           materialRow("name_weight_0", "C25/30", 0.0, true),
                                           materialRow("name_weight_unset", "C25/30", -1.0, false),
                                           ValidityRow{"default", [] { return mMatProperty().getIsvalid(); },
                                                       false}),
                         rowName);

// Criteria: Rck … CF 0, ALFACC 0.85, StepArmatura 0, then one value changed.
mCriterionsGroup validCriteria() {
    // Efu and K are not set here. The baseline row still expects a valid group, so the default of
    // Efu must pass the rule, although Efu_unset below shows that -1 does not.
    mCriterionsGroup c;
    c.setRck(0.0);
    c.setFyk(0.0);
    c.setEc0(0.0);
    c.setEcu(0.0);
    c.setEs(0.0);
    c.setGAMMAC(0.0);
    c.setGAMMAS(0.0);
    c.setCF(0.0);
    c.setALFACC(0.85);
    c.setStepArmatura(0);
    return c;
}
using CriteriaSetter = void (mCriterionsGroup::*)(double);
// Works like soilRow: the baseline is valid, so the changed criterion alone decides the result. It
// takes only setters with a double parameter.
ValidityRow criteriaRow(std::string name, CriteriaSetter set, double v, bool expected) {
    return {std::move(name),
            [set, v] {
                mCriterionsGroup c = validCriteria();
                (c.*set)(v);
                return c.getIsvalid();
            },
            expected};
}
std::vector<ValidityRow> criteriaRows() {
    // ALFACC is the one criterion with an upper limit tested here: 0 and 1 are accepted, -0.01 and
    // 1.01 refused, so both ends belong to the range. K may be negative without making the group
    // invalid, which is why it is absent from the loop below.
    std::vector<ValidityRow> rows = {
        {"default", [] { return mCriterionsGroup().getIsvalid(); }, false},
        {"zero_values_ALFACC_0_85_step_0", [] { return validCriteria().getIsvalid(); }, true},
        criteriaRow("ALFACC_1_01", &mCriterionsGroup::setALFACC, 1.01, false),
        criteriaRow("ALFACC_1", &mCriterionsGroup::setALFACC, 1.0, true),
        criteriaRow("ALFACC_0", &mCriterionsGroup::setALFACC, 0.0, true),
        criteriaRow("ALFACC_negative", &mCriterionsGroup::setALFACC, -0.01, false),
        criteriaRow("K_unset_is_not_tested", &mCriterionsGroup::setK, -1.0, true),
        {"StepArmatura_unset",
         [] {
             // StepArmatura is changed through its own lambda instead of criteriaRow; like the
             // other criteria, it accepts 0 and refuses -1.
             mCriterionsGroup c = validCriteria();
             c.setStepArmatura(-1);
             return c.getIsvalid();
         },
         false},
    };
    // ALFACC and StepArmatura are missing from this table because the rows above already cover
    // them.
    const std::pair<const char*, CriteriaSetter> each[] = {
        {"Rck", &mCriterionsGroup::setRck},       {"Fyk", &mCriterionsGroup::setFyk},
        {"Ec0", &mCriterionsGroup::setEc0},       {"Ecu", &mCriterionsGroup::setEcu},
        {"Efu", &mCriterionsGroup::setEfu},       {"Es", &mCriterionsGroup::setEs},
        {"GAMMAC", &mCriterionsGroup::setGAMMAC}, {"GAMMAS", &mCriterionsGroup::setGAMMAS},
        {"CF", &mCriterionsGroup::setCF}};
    for (const auto& [name, set] : each) {
        rows.push_back(criteriaRow(std::string(name) + "_unset", set, -1.0, false));
    }
    return rows;
}
INSTANTIATE_TEST_SUITE_P(CriterionsGroup, ValidityTest, ::testing::ValuesIn(criteriaRows()), rowName);

// Combinations: a name and every factor 0, then one factor unset.
mCombFramework zeroCombination() {
    mCombFramework c;
    // The name is part of the valid baseline: the row empty_name removes only this and expects the
    // combination to become invalid.
    c.setName("SLU");
    // The list holds pointers because the loop has to change the members of c itself; a list of
    // values would zero copies and leave the combination unset.
    for (mPartialFacSoilPar* f : {&c.FactorPhi, &c.FactorC, &c.FactorCu, &c.FactorGamma}) {
        f->setCoeffActionGEO(0.0);
        f->setCoeffResistanceGEO(0.0);
    }
    for (mLoadConditionCoeff* f : {&c.CoeffStructural, &c.CoeffGeotechnical}) {
        f->setFav(0.0);
        f->setUnFav(0.0);
    }
    // The ten scalar factors have setters of one type, so auto can deduce a common member pointer
    // from the list.
    for (auto set :
         {&mCombFramework::setFS, &mCombFramework::setR0, &mCombFramework::setR1, &mCombFramework::setR2,
          &mCombFramework::setR3, &mCombFramework::setR4, &mCombFramework::setGammaB,
          &mCombFramework::setGammaS, &mCombFramework::setGammaST, &mCombFramework::setGammaT}) {
        (c.*set)(0.0);
    }
    return c;
}
// The change is a function rather than a setter and a value, since many of the factors sit inside
// nested members such as c.FactorPhi, which a setter of mCombFramework does not reach.
ValidityRow combinationRow(std::string name, std::function<void(mCombFramework&)> change, bool expected) {
    return {std::move(name),
            [change] {
                mCombFramework c = zeroCombination();
                change(c);
                return c.getIsvalid();
            },
            expected};
}
std::vector<ValidityRow> combinationRows() {
    // Two rows mark what the rule leaves out. The spectrum may hold negative values even with
    // TypeComb 1, which makes the combination seismic, and a condition with nothing filled in may
    // be present. Both have their own getIsvalid(), which the combination does not apply.
    std::vector<ValidityRow> rows = {
        {"default", [] { return mCombFramework().getIsvalid(); }, false},
        combinationRow(
            "name_and_factors_0", [](mCombFramework&) {}, true),
        combinationRow(
            "whatever_the_spectrum_holds",
            [](mCombFramework& c) {
                c.Spettro.setKh(-1.0);
                c.Spettro.setSt(-1.0);
                c.setTypeComb(1);
            },
            true),
        combinationRow(
            "whatever_the_conditions_hold",
            [](mCombFramework& c) { c.Conditions.push_back(mLoadCondition()); }, true),
        combinationRow(
            "empty_name", [](mCombFramework& c) { c.setName(""); }, false),
    };
    // For the nested factor groups one of the two values is unset in each row, either the action
    // or the resistance, Fav or UnFav. The scalar factors each have a row of their own.
    const std::pair<const char*, std::function<void(mCombFramework&)>> each[] = {
        {"FactorPhi_action", [](mCombFramework& c) { c.FactorPhi.setCoeffActionGEO(-1.0); }},
        {"FactorC_resistance", [](mCombFramework& c) { c.FactorC.setCoeffResistanceGEO(-1.0); }},
        {"FactorCu_action", [](mCombFramework& c) { c.FactorCu.setCoeffActionGEO(-1.0); }},
        {"FactorGamma_resistance", [](mCombFramework& c) { c.FactorGamma.setCoeffResistanceGEO(-1.0); }},
        {"CoeffStructural_Fav", [](mCombFramework& c) { c.CoeffStructural.setFav(-1.0); }},
        {"CoeffGeotechnical_UnFav", [](mCombFramework& c) { c.CoeffGeotechnical.setUnFav(-1.0); }},
        {"FS", [](mCombFramework& c) { c.setFS(-1.0); }},
        {"R0", [](mCombFramework& c) { c.setR0(-1.0); }},
        {"R1", [](mCombFramework& c) { c.setR1(-1.0); }},
        {"R2", [](mCombFramework& c) { c.setR2(-1.0); }},
        {"R3", [](mCombFramework& c) { c.setR3(-1.0); }},
        {"R4", [](mCombFramework& c) { c.setR4(-1.0); }},
        {"GammaB", [](mCombFramework& c) { c.setGammaB(-1.0); }},
        {"GammaS", [](mCombFramework& c) { c.setGammaS(-1.0); }},
        {"GammaST", [](mCombFramework& c) { c.setGammaST(-1.0); }},
        {"GammaT", [](mCombFramework& c) { c.setGammaT(-1.0); }},
    };
    // The baseline has every factor at 0, which is valid, so the single -1 is what turns the
    // answer to false.
    for (const auto& [name, change] : each) {
        rows.push_back(combinationRow(std::string(name) + "_unset", change, false));
    }
    return rows;
}
INSTANTIATE_TEST_SUITE_P(CombFramework, ValidityTest, ::testing::ValuesIn(combinationRows()), rowName);

// The argument says whether the spectrum is needed at all. With false, even a default spectrum or
// one with Kh = -1 passes. With true, a name is required and a negative Amax is refused; the row
// that sets only a name shows that the default values are acceptable.
INSTANTIATE_TEST_SUITE_P(
    Spettro, ValidityTest,
    ::testing::Values(ValidityRow{"seismic_without_name", [] { return mSpettro().getIsvalid(true); }, false},
                      ValidityRow{"not_seismic_default", [] { return mSpettro().getIsvalid(false); }, true},
                      ValidityRow{"not_seismic_negative_values",
                                  [] {
                                      mSpettro s;
                                      s.setKh(-1.0);
                                      return s.getIsvalid(false);
                                  },
                                  true},
                      ValidityRow{"seismic_with_name",
                                  [] {
                                      mSpettro s;
                                      s.setNameSpettro("SLV");
                                      return s.getIsvalid(true);
                                  },
                                  true},
                      ValidityRow{"seismic_with_name_negative_Amax",
                                  [] {
                                      mSpettro s;
                                      s.setNameSpettro("SLV");
                                      s.setAmax(-0.1);
                                      return s.getIsvalid(true);
                                  },
                                  false}),
    rowName);

// Load conditions: a named condition with one load in each of the five lists the rule names.
mLoadCondition fiveListCondition() {
    // The couple lists are left empty on purpose: this baseline must be valid, which shows that
    // the rule does not ask for couples.
    mLoadCondition c;
    c.Name = "Q1";
    // resize(1) adds one default-constructed load. The rule is satisfied by the presence of an
    // entry, so no values need to be filled in.
    c.UniformLoads.resize(1);
    c.StripLoads.resize(1);
    c.LineLoads.resize(1);
    c.PointLoads.resize(1);
    c.WallPointLoads.resize(1);
    // Fav is 0 to show that zero is an allowed coefficient; the rows Fav_unset and UnFav_unset use
    // -1 to make each one fail.
    c.Coefficients.setFav(0.0);
    c.Coefficients.setUnFav(1.5);
    return c;
}
// Each row removes or spoils one thing in a valid condition, so a false answer points to that
// requirement alone.
ValidityRow conditionRow(std::string name, std::function<void(mLoadCondition&)> change, bool expected) {
    return {std::move(name),
            [change] {
                mLoadCondition c = fiveListCondition();
                change(c);
                return c.getIsvalid();
            },
            expected};
}
// All five load lists must be non-empty at the same time. The first row has a name, good
// coefficients and two strip loads, yet it is invalid because the other four lists are empty.
INSTANTIATE_TEST_SUITE_P(
    LoadCondition, ValidityTest,
    ::testing::Values(ValidityRow{"named_with_strip_loads_only",
                                  [] {
                                      mLoadCondition c;
                                      c.Name = "Q1";
                                      c.StripLoads.resize(2);
                                      c.Coefficients.setFav(0.0);
                                      c.Coefficients.setUnFav(1.5);
                                      return c.getIsvalid();
                                  },
                                  false},
                      conditionRow(
                          "one_load_in_each_of_the_five_lists", [](mLoadCondition&) {}, true),
                      conditionRow(
                          "without_a_name", [](mLoadCondition& c) { c.Name.clear(); }, false),
                      conditionRow(
                          "without_uniform_loads", [](mLoadCondition& c) { c.UniformLoads.clear(); }, false),
                      conditionRow(
                          "without_strip_loads", [](mLoadCondition& c) { c.StripLoads.clear(); }, false),
                      conditionRow(
                          "without_line_loads", [](mLoadCondition& c) { c.LineLoads.clear(); }, false),
                      conditionRow(
                          "without_point_loads", [](mLoadCondition& c) { c.PointLoads.clear(); }, false),
                      conditionRow(
                          "without_wall_point_loads", [](mLoadCondition& c) { c.WallPointLoads.clear(); },
                          false),
                      conditionRow(
                          "Fav_unset", [](mLoadCondition& c) { c.Coefficients.setFav(-1.0); }, false),
                      conditionRow(
                          "UnFav_unset", [](mLoadCondition& c) { c.Coefficients.setUnFav(-1.0); }, false)),
    rowName);

TEST(SeismicTest, TypeCombAloneMakesACombinationSeismic) {
    mCombFramework c;
    // setSismica() writes only the flag that getSismicaFlag() returns; getSismica() ignores it and
    // looks at TypeComb.
    c.setSismica(true);
    EXPECT_FALSE(c.getSismica());
    EXPECT_TRUE(c.getSismicaFlag());
    c.setTypeComb(1);
    EXPECT_TRUE(c.getSismica());
    // Switching the flag off does not undo the seismic state either: with TypeComb still 1 the
    // answer stays true, and only the change to 2 makes it false.
    c.setSismica(false);
    EXPECT_TRUE(c.getSismica());
    c.setTypeComb(2);
    EXPECT_FALSE(c.getSismica());
}

TEST(LoadConditionTest, ClearEmptiesBothCoupleListsAndRestoresInertia) {
    mLoadCondition c;
    c.Name = "Coppie";
    c.WallPointCouples.resize(2);
    c.WallLineCouples.resize(3);
    // The default is true, so it is set to false first; otherwise the check after clear() would
    // pass even if clear() left the value alone.
    c.setInertialeffects(false);
    c.clear();
    EXPECT_TRUE(c.WallPointCouples.empty());
    EXPECT_TRUE(c.WallLineCouples.empty());
    EXPECT_TRUE(c.getInertialeffects());
    EXPECT_TRUE(c.Name.empty());
}

TEST(BreakingTypeTest, NamesTheThreeFailureModesAndNothingElse) {
    // No catalogue of the library is bound here: the source texts come back.
    const std::pair<int, const char*> rows[] = {
        {0, "Palo Corto"}, {1, "Palo Intermedio"}, {2, "Palo Lungo"}, {3, ""}, {-1, ""}};
    for (const auto& [type, text] : rows) {
        EXPECT_EQ(qlhpiledata::getBtypeString(type), text) << type;
    }
}

} // namespace
