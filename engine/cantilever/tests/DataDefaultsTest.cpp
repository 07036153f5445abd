// Defaults, reset() and clear(), copies and moves of every value class of the solver, compared whole
// through their field listings.
#include "engine/cantilever/tests/FieldsOf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace fennic::testing;

namespace {

// The test parameter needs one type for all rows, while each row is about a different class. The
// functions hide that class and hand back field listings, so the tests below never name it.
struct DefaultsRow {
    std::string name;
    // A nested object counts as one member, whatever it holds. The foundation criterion, which
    // derives from mCriterionsGroup, has 33: the 29 of the group and four more.
    std::size_t memberCount;              // members of the class in the data model, its bases' included
    // The value is the text that the listing prints, and a dotted name such as Soil.Fi reaches
    // into a nested object.
    std::vector<Field> named;             // defaults the data model names
    // Left empty, it means that clear() must bring back every default.
    std::vector<std::string> keptByClear; // top-level members that clear() leaves as they were
    // These are functions and not stored listings, so the objects are built when a test asks for
    // them and not while the table is put together.
    std::function<FieldList()> defaults;
    std::function<FieldList()> filledListing;
    std::function<FieldList()> filledThenCleared; // a new object assigned for the classes without clear()
    // Construction and assignment, by copy and by move, are four operations that a class can
    // define separately, so each has its own entry.
    std::function<FieldList()> copyConstructed;
    std::function<FieldList()> copyAssigned;
    std::function<FieldList()> moveConstructed;
    std::function<FieldList()> moveAssigned;
};

// GoogleTest finds this function by argument-dependent lookup and uses it to print the parameter,
// so it must stay in the namespace of DefaultsRow. Without it the parameter would be printed as
// raw bytes.
void PrintTo(const DefaultsRow& row, std::ostream* os) {
    *os << row.name;
}

// Builds the row of class T, which must be default constructible, copyable and movable, and known
// to both fieldsOf() and filled(). The name is passed as text because C++ gives no portable way to
// get it from T. It also becomes part of the test name, so it has to be unique and made of
// letters, digits and underscores.
template <class T>
DefaultsRow rowOf(std::string name, std::size_t memberCount, std::vector<Field> named,
                  std::vector<std::string> keptByClear = {}) {
    DefaultsRow row;
    row.keptByClear = std::move(keptByClear);
    row.name = std::move(name);
    row.memberCount = memberCount;
    row.named = std::move(named);
    // The lambdas capture nothing and get the class from the template alone, so they stay valid
    // after this function returns and the row is copied into the test parameters.
    row.defaults = [] { return fieldsOf(T()); };
    row.filledListing = [] { return fieldsOf(filled<T>()); };
    // The condition asks whether clear() compiles for T, and the branch not taken is not
    // instantiated, so classes without clear() still build. A class changes branch by itself when
    // it gains or loses that method.
    if constexpr (requires(T t) { t.clear(); }) {
        row.filledThenCleared = [] {
            T object = filled<T>();
            object.clear();
            return fieldsOf(object);
        };
    } else {
        // The section records have no clear(): a new object is how their defaults come back.
        row.filledThenCleared = [] {
            // The object is filled first, so the assignment has to overwrite values that differ
            // from the defaults. Starting from a new object would prove nothing.
            T object = filled<T>();
            object = T();
            return fieldsOf(object);
        };
    }
    row.copyConstructed = [] {
        // The source is const, so the copy must work from a const reference and cannot take
        // anything out of the source.
        const T source = filled<T>();
        T copy(source);
        return fieldsOf(copy);
    };
    row.copyAssigned = [] {
        const T source = filled<T>();
        // The target is built first and assigned afterwards, because T copy = source would call
        // the copy constructor again and leave the assignment untested.
        T copy;
        copy = source;
        return fieldsOf(copy);
    };
    row.moveConstructed = [] {
        T source = filled<T>();
        // A class without a move constructor falls back to copying here, and that passes too: the
        // rule is that the target has every value, not that the move is cheap. The source is not
        // listed, since its content after a move is not specified.
        T target(std::move(source));
        return fieldsOf(target);
    };
    row.moveAssigned = [] {
        T source = filled<T>();
        // As with the copy, the target must exist before the move for the assignment operator to
        // be the one that runs.
        T target;
        target = std::move(source);
        return fieldsOf(target);
    };
    return row;
}

// Shorthand for a run of members that share one default. For example, allAre({"Fav", "UnFav"},
// "-1") gives the two fields Fav = -1 and UnFav = -1. The parameter is an initializer_list so that
// the table can pass a plain braced list of names.
std::vector<Field> allAre(std::initializer_list<const char*> names, const char* value) {
    std::vector<Field> fields;
    for (const char* n : names) {
        fields.push_back({n, value});
    }
    return fields;
}

// Joins groups of defaults within one table entry, keeping their order. The left side is taken by
// value, so it can be extended without touching the caller's list. A bare braced list cannot be an
// operand of +, which is why the table writes std::vector<Field>{...} for single fields. The row
// of qlsurfdata joins 24 + 4 + 2 = 30 fields this way.
std::vector<Field> operator+(std::vector<Field> a, const std::vector<Field>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// These texts must match what the listing prints. Null stands for unset callbacks as well as for
// null pointers.
const char* const kNull = "null";
// A list has an entry under its own name that gives its length, so an empty one can be checked
// although it has no elements to list. A matrix is printed differently, as "0 x 0".
const char* const kEmptyList = "size 0";
const char* const kOrigin = "(0, 0)";

// One row for each class. Values are compared as text, so they must be written as the listing
// prints them: 1000000 in full, booleans as true or false, and an empty string as a pair of
// quotes. When a class gains a member, its listing, its filled() values and the count in its row
// have to change together, and so do the counts of the classes derived from it.
std::vector<DefaultsRow> defaultsRows() {
    // Members with the same name can have different defaults in different classes: Rck is -1 in
    // mCriterionsGroup and 0 in mCriterionPile, so values cannot be carried from one row to
    // another. Some rows repeat a default of a nested object, such as Material.Concrete.ECU in
    // mFunParameters. That checks that the owner leaves the default of the nested class in place.
    return {
        rowOf<FennicData>("FennicData", 15,
                          {{"ZFalda", "1000000"},
                           {"HasFalda", "false"},
                           {"HasFillValley", "false"},
                           {"StatusCallback", kNull},
                           {"StatusUserData", kNull},
                           {"BeginCallback", kNull},
                           {"StepCallback", kNull},
                           {"EndCallback", kNull},
                           {"ProgressUserData", kNull},
                           {"ProfileOrigin", kOrigin},
                           {"Profile", kEmptyList},
                           {"Layers", kEmptyList},
                           {"FillValley.Boundary", kEmptyList},
                           {"Wall.LineElements", kEmptyList},
                           {"Options.DesignCode", "1"}}),
        rowOf<mCalcoloProperty>("mCalcoloProperty", 28,
                                {{"DesignCode", "1"},
                                 {"pushPassiveRate", "50"},
                                 {"Amplifypushwater", "true"},
                                 {"Corrtermcohesion", "true"},
                                 {"Rankine", "true"},
                                 {"Wlim", "0.8"},
                                 {"Slim", "0.4"},
                                 {"Widthstripe", "0.5"},
                                 {"Stepradius", "0.5"},
                                 {"PercShearStrPile", "20"},
                                 {"Significantdeep", "3"},
                                 {"ShearStrengthPile", "true"},
                                 {"CentersGrid.Centres", kEmptyList}}),
        rowOf<mCentersGrid>("mCentersGrid", 6, {{"Step", "0"}, {"Nxstep", "0"}, {"MaxRadii", kEmptyList}}),
        rowOf<mWallProperty>("mWallProperty", 26,
                             {{"Area", "1"},
                              {"L", "1"},
                              {"H", "1"},
                              {"TypeWall", "0"},
                              {"LineElements", kEmptyList},
                              {"Heel", kOrigin},
                              {"WeightPoint", kOrigin},
                              {"WallOutline", kEmptyList},
                              {"StemOutline", kEmptyList},
                              {"Material.Sweight", "-1"},
                              {"FoundationCriterion.FiSup", "14"}}),
        rowOf<mTooth>("mTooth", 5, {{"HAStooth", "false"}, {"Htooth", "0"}}),
        rowOf<mLineElement>("mLineElement", 2, {{"Start", kOrigin}, {"End", kOrigin}}),
        rowOf<mSoilProperty>(
            "mSoilProperty", 12,
            allAre({"Fi", "C", "Adhesion", "Delta", "Gamma", "GammaSat", "OCR", "Poisson", "E", "Eed", "G"},
                   "-1") +
                std::vector<Field>{{"Density", "false"}}),
        rowOf<mSoilLayProperty>("mSoilLayProperty", 4, {{"Z", "0"}, {"H", "0"}, {"Soil.Fi", "-1"}}),
        rowOf<mBoundLayProperty>(
            "mBoundLayProperty", 5,
            {{"Quota", "0"}, {"Angle", "0"}, {"Boundary", kEmptyList}, {"Polygons", kEmptyList}}),
        rowOf<mloadPropertyBase>("mloadPropertyBase", 6, {{"Name", "\"\""}, {"Id", "0"}, {"X", "0"}}),
        rowOf<uLoadProperty>("uLoadProperty", 7, {{"Q", "0"}}),
        rowOf<nLoadProperty>("nLoadProperty", 9, {{"Q0", "0"}, {"Q1", "0"}, {"Ext", "0"}}),
        rowOf<linLoadProperty>("linLoadProperty", 8, {{"Qx", "0"}, {"Qy", "0"}}),
        rowOf<pLoadProperty>("pLoadProperty", 8, {{"Fx", "0"}, {"Fy", "0"}}),
        rowOf<cLoadProperty>("cLoadProperty", 7, {{"M", "0"}}),
        rowOf<mLoadConditionCoeff>("mLoadConditionCoeff", 2, {{"Fav", "-1"}, {"UnFav", "-1"}}),
        rowOf<mLoadCondition>("mLoadCondition", 11,
                              {{"Inertialeffects", "true"},
                               {"WallPointCouples", kEmptyList},
                               {"WallLineCouples", kEmptyList},
                               {"Coefficients.Fav", "-1"}}),
        rowOf<mPartialFacSoilPar>("mPartialFacSoilPar", 2,
                                  {{"CoeffActionGEO", "-1"}, {"CoeffResistanceGEO", "-1"}}),
        rowOf<mSpettro>("mSpettro", 5,
                        {{"St", "1"}, {"NameSpettro", "\"\""}, {"Kv", "0"}, {"Kh", "0"}, {"Amax", "0"}}),
        rowOf<mCombFramework>(
            "mCombFramework", 29,
            allAre({"FS", "R0", "R1", "R2", "R3", "R4", "GammaB", "GammaS", "GammaST", "GammaT",
                    "CoeffStructural.Fav", "CoeffGeotechnical.UnFav", "FactorCu.CoeffActionGEO"},
                   "-1") +
                std::vector<Field>{{"TypeComb", "0"},
                                   {"Sismica", "false"},
                                   {"Spostamenti", "false"},
                                   {"Spettro.St", "1"},
                                   {"Conditions", kEmptyList}}),
        rowOf<mCriterionsGroup>("mCriterionsGroup", 29,
                                {{"Efu", "1000"},
                                 {"StepArmatura", "-1"},
                                 {"K", "1"},
                                 {"Rck", "-1"},
                                 {"Escludiverificasls", "true"},
                                 {"Ecludicontrollofessurazione", "true"},
                                 {"Classesp", "-1"},
                                 {"CrackLimits", kEmptyList}}),
        rowOf<mCriterionsWall>("mCriterionsWall", 31, {{"IntMin", "15"}, {"IntMax", "40"}, {"Efu", "1000"}}),
        rowOf<mCantElevCriterion>("mCantElevCriterion", 38,
                                  {{"IntMinmonc", "15"},
                                   {"IntMaxmonc", "40"},
                                   {"Lmonc", "1"},
                                   {"Withmonc", "false"},
                                   {"IntMin", "15"},
                                   {"IntMax", "40"}}),
        rowOf<mCantFondCriterion>("mCantFondCriterion", 33,
                                  {{"FiSup", "14"}, {"FiInf", "14"}, {"IntMin", "15"}, {"IntMax", "40"}}),
        rowOf<mCriterionsPile>("mCriterionsPile", 45,
                               {{"D", "0"}, {"GammaS", "0"}, {"S", "0"}, {"GAMMAS", "-1"}}),
        rowOf<mFilePile>("mFilePile", 6,
                         {{"Pos", "1"},
                          {"Length", "4"},
                          {"Diam", "0.4"},
                          {"WeightPalo", "0"},
                          {"SoilLayers", kEmptyList}}),
        rowOf<mMatProperty>("mMatProperty", 2, {{"Name", "\"\""}, {"Sweight", "-1"}}),
        rowOf<mPile>("mPile", 6,
                     {{"HASpile", "false"}, {"Distpile", "1"}, {"NpileFile", "0"}, {"Rows", kEmptyList}}),
        rowOf<mReinforcementSetData>("mReinforcementSetData", 25,
                                     {{"Flag1", "true"},
                                      {"Param10", "15"},
                                      {"Param11", "15"},
                                      {"Flag6", "false"},
                                      {"Param15", "80"},
                                      {"Flag5", "true"},
                                      {"Param14", "0"}}),
        rowOf<LayProperty>("LayProperty", 7, {{"Density", "0"}, {"FI", "0"}}),
        rowOf<dataPileGroup>("dataPileGroup", 7, {{"Layers", kEmptyList}, {"Q0", "0"}}),
        rowOf<mCriterionPile>("mCriterionPile", 14,
                              allAre({"Rck", "Fyk", "Ec0", "Ecu", "Efu", "Es", "GAMMAC", "GAMMAS", "ALFACC",
                                      "Ntond", "Cfc", "Dtond", "Spcweight"},
                                     "0") +
                                  std::vector<Field>{{"K", "1"}}),
        rowOf<qlvpiledata>("qlvpiledata", 15, {{"Kishida", "true"}, {"Nc", "1"}, {"Nq", "1"}, {"Cond", "0"}}),
        rowOf<qlhpiledata>("qlhpiledata", 14, {{"Btype", "0"}, {"Cond", "0"}, {"CritPile.K", "1"}}),
        rowOf<qlsCoeffGroup>(
            "qlsCoeffGroup", 26,
            allAre({"Nc", "Nq", "Ng", "Ic", "Iq", "Ig", "Bc",   "Bq",   "Bg",   "Sc", "Sq", "Sg",
                    "Dc", "Dq", "Dg", "Gc", "Gq", "Gg", "PSIc", "PSIq", "PSIg", "Zc", "Zq", "Zg"},
                   "1") +
                allAre({"Irc", "Ir"}, "0")),
        rowOf<qlsurfdata>(
            "qlsurfdata", 50,
            allAre({"Nc", "Nq", "Ng", "Ic", "Iq", "Ig", "Bc",   "Bq",   "Bg",   "Sc", "Sq", "Sg",
                    "Dc", "Dq", "Dg", "Gc", "Gq", "Gg", "PSIc", "PSIq", "PSIg", "Zc", "Zq", "Zg"},
                   "1") +
                allAre({"Irc", "Ir", "QL", "D"}, "0") +
                std::vector<Field>{{"COND", "1"}, {"Buoyancy", "false"}}),
        rowOf<verDataGroup>("verDataGroup", 19,
                            {{"Alpha", "1.570796"},
                             {"Asw", "100.53"},
                             {"GAMMAS", "1.15"},
                             {"EYU", "1000"},
                             {"Cfc", "50"},
                             {"S", "250"}}),
        rowOf<verSezRett>("verSezRett", 32,
                          {{"B", "300"},
                           {"H", "600"},
                           {"Nsup", "2"},
                           {"FIsup", "16"},
                           {"Ninf", "4"},
                           {"FIinf", "14"},
                           {"FibreTeseInf", "true"},
                           {"Alpha", "1.570796"}}),
        rowOf<verSezCirc>("verSezCirc", 22, {{"D", "400"}, {"Nton", "8"}, {"FIton", "20"}, {"RCK", "20"}}),
        rowOf<mGeometryProperty>("mGeometryProperty", 8,
                                 allAre({"B", "H", "C", "As", "Beta", "AsTesa"}, "0")),
        rowOf<mStresses>("mStresses", 2, allAre({"N", "M"}, "0")),
        rowOf<mStressState>("mStressState", 7, allAre({"SigmaC_sup", "SigmaS_inf", "EpsS_sup", "Yn"}, "0")),
        rowOf<mConcreteProperty>("mConcreteProperty", 18,
                                 {{"ECU", "0.0035"},
                                  {"GammaC", "1.5"},
                                  {"EC2", "0.002"},
                                  {"ALFACC", "0.85"},
                                  {"Eta", "1"},
                                  {"Rck", "0"},
                                  {"Fbd", "0"}}),
        rowOf<mSteelProperty>("mSteelProperty", 6,
                              {{"EUK", "0.0675"}, {"K", "1"}, {"GammaS", "0"}, {"Es", "0"}}),
        rowOf<mMaterialProperty>("mMaterialProperty", 3,
                                 {{"AlfaC", "15"}, {"Concrete.GammaC", "1.5"}, {"Steel.EUK", "0.0675"}}),
        rowOf<mStressLimitationSet>("mStressLimitationSet", 4,
                                    {{"K1", "0.6"}, {"K2", "0.45"}, {"K3", "0.8"}, {"Reduction", "1"}}),
        rowOf<mStressLimitation>("mStressLimitation", 2, allAre({"SigmaC_lim", "SigmaS_lim"}, "0")),
        rowOf<mCrackControlData>("mCrackControlData", 3, {{"TypeComb", "0"}, {"Kt", "0.6"}, {"K1", "0.8"}}),
        rowOf<mFunParameters>("mFunParameters", 6,
                              {{"Check", "-1"},
                               {"Cracked", "true"},
                               {"Material.AlfaC", "15"},
                               {"Material.Concrete.ECU", "0.0035"},
                               {"Stresses.N", "0"}},
                              // clear() resets the record and its actions, geometry and materials;
                              // the stress state keeps its values.
                              {"StressState"}),
        rowOf<mClippedLay>("mClippedLay", 5,
                           {{"LayerId", "0"},
                            {"IsUnderWater", "false"},
                            {"Area", "0"},
                            {"Polygon", kEmptyList},
                            {"Centroid", kOrigin}}),
        rowOf<mSollDiagrams>("mSollDiagrams", 6,
                             {{"StartPoint", kOrigin}, {"EndPoint", kOrigin}, {"V", kEmptyList}}),
        rowOf<pushResultsBase>("pushResultsBase", 7, {{"Name", "\"\""}, {"Abscissae", kEmptyList}}),
        rowOf<pushResultsLay>("pushResultsLay", 3,
                              {{"Resultant", kOrigin}, {"ApplPoint", kOrigin}, {"Pressures", kEmptyList}}),
        rowOf<pushResults>("pushResults", 9, {{"Pressures", kEmptyList}, {"Layers", kEmptyList}}),
        rowOf<pLoadResults>(
            "pLoadResults", 11,
            {{"SubLoadMatrix", "0 x 0"}, {"Positions", kEmptyList}, {"SubLoadLays", kEmptyList}}),
        rowOf<mResultsCond>("mResultsCond", 6, {{"CondID", "0"}, {"PointResults", kEmptyList}}),
        rowOf<mResultsComm>("mResultsComm", 13,
                            {{"M", "0"},
                             {"Theta", "0"},
                             {"Resultant", kOrigin},
                             {"CondResults", kEmptyList},
                             {"SoilPush.Layers", kEmptyList}}),
        rowOf<mPressFond>("mPressFond", 7,
                          {{"IsEquilib", "true"},
                           {"IsParalyze", "true"},
                           {"Br", "0"},
                           {"Pvalle", "0"},
                           {"Pmonte", "0"},
                           {"Pmean", "0"}}),
        rowOf<mCantStemDiagrams>("mCantStemDiagrams", 8, {{"IsExecute", "false"}, {"StartPoint", kOrigin}}),
        rowOf<mCantFondDiagrams>("mCantFondDiagrams", 10,
                                 {{"PileActions", kEmptyList}, {"EndPoint", kOrigin}}),
        rowOf<mFondDiagrams>("mFondDiagrams", 5, {{"IsExecute", "false"}, {"PressFond.IsEquilib", "true"}}),
        rowOf<mStrVerify>("mStrVerify", 3, {{"IsExecute", "false"}, {"StemDiagrams.IsExecute", "false"}}),
        rowOf<mEnvelopediagrams>("mEnvelopediagrams", 9, {{"NMax", kEmptyList}, {"VMin", kEmptyList}}),
        rowOf<mEnvelopeGroup>("mEnvelopeGroup", 4, {{"IsExecute", "false"}, {"Tip.MMax", kEmptyList}}),
        rowOf<mOverturnVerify>("mOverturnVerify", 5,
                               {{"SF", "1000000"}, {"IsExecute", "false"}, {"Mr", "0"}, {"Ms", "0"}}),
        rowOf<mSlidingVerify>("mSlidingVerify", 8,
                              {{"SF", "1000000"}, {"LocalForce", kOrigin}, {"IsActivePassPush", "false"}}),
        rowOf<mQlimSurfVerify>("mQlimSurfVerify", 5,
                               {{"SF", "1000000"}, {"SurfData.COND", "1"}, {"PressFond.IsParalyze", "true"}}),
        rowOf<mFilePileVerify>("mFilePileVerify", 8,
                               {{"Nt", "1"}, {"Ntmin", "1"}, {"SF", "1000000"}, {"VData.Kishida", "true"}}),
        rowOf<mQlimPileVerify>("mQlimPileVerify", 4, {{"SF", "1000000"}, {"PileRows", kEmptyList}}),
        rowOf<mClipData>(
            "mClipData", 20,
            {{"Element", kNull}, {"IsWall", "false"}, {"BasePoint", kOrigin}, {"PointLoad", "0"}}),
        rowOf<mSlopeVerify>(
            "mSlopeVerify", 15,
            {{"SF", "1000000"}, {"Ngmin", "0"}, {"Slices", kEmptyList}, {"CentreVrdPile", kEmptyList}}),
        rowOf<mDispVerify>("mDispVerify", 7, {{"SF", "1000000"}, {"Theta", "0"}, {"DispW", kOrigin}}),
        // The clear() of these classes keeps the cracking domain: the only members they never reset.
        rowOf<mCrackStateControl>("mCrackStateControl", 4, {{"IsCracked", "false"}, {"SF", "0"}}, {"Domain"}),
        rowOf<mCrackControlResults>("mCrackControlResults", 6, {{"Wk", "0"}, {"CrackState.SF", "0"}},
                                    {"CrackState.Domain"}),
        rowOf<mCrackResults>("mCrackResults", 5, {{"Sf", "0"}, {"X", "0"}}, {"Control.CrackState.Domain"}),
        rowOf<mStemCrackVerify>("mStemCrackVerify", 3, {{"IsExecute", "false"}, {"Wmax", "0"}}),
        rowOf<mFondCrackVerify>("mFondCrackVerify", 5, {{"IsExecute", "false"}, {"Sigmat", "0"}}),
        rowOf<mCrackVerify>("mCrackVerify", 3,
                            {{"Stem.IsExecute", "false"}, {"StrVerify.IsExecute", "false"}}),
        rowOf<mStressLimResults>("mStressLimResults", 6, {{"Sf", "1000"}, {"X", "0"}}, {"CrackState.Domain"}),
        rowOf<mStemStressLimVerify>("mStemStressLimVerify", 3,
                                    {{"IsExecute", "false"}, {"Limits.SigmaC_lim", "0"}}),
        rowOf<mFondStressLimVerify>("mFondStressLimVerify", 4,
                                    {{"IsExecute", "false"}, {"TipSections", kEmptyList}}),
        rowOf<mStressLimVerify>("mStressLimVerify", 3, {{"Fond.IsExecute", "false"}}),
        rowOf<mSectionCaVerify>("mSectionCaVerify", 13, {{"SfPlus", "1000"}, {"SfNeg", "1000"}, {"Nd", "0"}}),
        rowOf<mCantStemReinf>(
            "mCantStemReinf", 14,
            {{"SFmiddle", "0"}, {"SFjoint", "0"}, {"Point4", kOrigin}, {"IsExecute", "false"}}),
        rowOf<mCantFondReinf>("mCantFondReinf", 7,
                              {{"SF", "1000000"}, {"Inter", "0"}, {"Sections", kEmptyList}}),
        rowOf<mFondReinf>("mFondReinf", 7, {{"SF", "1000000"}, {"Heel.SF", "1000000"}, {"FiSup", "0"}}),
        rowOf<mReinforcements>(
            "mReinforcements", 4,
            {{"IsCdExecute", "false"}, {"IsVerExecute", "false"}, {"Foundation.SF", "1000000"}}),
        rowOf<mCombResults>("mCombResults", 10,
                            {{"StrVerify.IsExecute", "false"},
                             {"StrVerify.StemDiagrams.IsExecute", "false"},
                             {"StrVerify.FondDiagrams.IsExecute", "false"},
                             {"OverturnVerify.IsExecute", "false"},
                             {"OverturnVerify.SF", "1000000"},
                             {"SlidingVerify.IsExecute", "false"},
                             {"SlidingVerify.SF", "1000000"},
                             {"QlimSurfVerify.IsExecute", "false"},
                             {"QlimSurfVerify.SF", "1000000"},
                             {"QlimVPileVerify.IsExecute", "false"},
                             {"QlimVPileVerify.SF", "1000000"},
                             {"QlimHPileVerify.IsExecute", "false"},
                             {"QlimHPileVerify.SF", "1000000"},
                             {"SlopeVerify.IsExecute", "false"},
                             {"SlopeVerify.SF", "1000000"},
                             {"StressLimVerify.Stem.IsExecute", "false"},
                             {"StressLimVerify.Fond.IsExecute", "false"},
                             {"CrackVerify.Stem.IsExecute", "false"},
                             {"CrackVerify.Fond.IsExecute", "false"},
                             {"DispVerify.IsExecute", "false"},
                             {"DispVerify.SF", "1000000"}}),
        rowOf<mResults>("mResults", 3,
                        {{"CombResults", kEmptyList},
                         {"Envelope.IsExecute", "false"},
                         {"Reinforcements.IsCdExecute", "false"}}),
        rowOf<mDataCalc>(
            "mDataCalc", 11,
            allAre({"Profile", "ProfileSlopes", "ProfileIntercepts", "PushInclination", "ClippedLayers"},
                   kEmptyList) +
                allAre({"PushTop", "Heel"}, kOrigin) +
                allAre({"ZFalda", "FifondEq", "AfondEq", "Theta"}, "0")),
    };
}

// The fixture needs no state of its own, because the row holds everything. Each TEST_P below runs
// once for every row, so a failure names one class and one rule.
class DefaultsTest : public ::testing::TestWithParam<DefaultsRow> {};

// Checks the defaults against values written by hand. The other tests compare listings with each
// other, so a wrong default in the class would pass them unnoticed.
TEST_P(DefaultsTest, NamedDefaultsHoldOnTheDefaultObject) {
    // The listing is made once and then searched for each name, so all checks of a row look at the
    // same object.
    const FieldList defaults = GetParam().defaults();
    for (const Field& f : GetParam().named) {
        EXPECT_EQ(valueOf(defaults, f.name), f.value) << GetParam().name << "::" << f.name;
    }
}

// The remaining tests see only what fieldsOf() reports. Comparing with a count written by hand
// reveals a member that was dropped from the listing or added to it without updating the row.
// Entries with dotted names belong to their top-level member and are not counted on their own.
TEST_P(DefaultsTest, ListingNamesEveryMemberOfTheClass) {
    EXPECT_EQ(topLevelCount(GetParam().defaults()), GetParam().memberCount);
}

// The clear and copy tests depend on this one. If filled() gave a member its default value,
// clear() could skip that member, or a copy could lose it, and the comparison would still succeed.
// A level filled with 1000000, for instance, would look cleared from the start.
TEST_P(DefaultsTest, FillingChangesEveryMember) {
    const FieldList defaults = GetParam().defaults();
    const FieldList full = GetParam().filledListing();
    // Goes through the default listing and not the filled one, because the elements of filled
    // lists have no counterpart in a default object. The lists themselves are still covered by
    // their size entries, which must differ from "size 0".
    for (const Field& f : defaults) {
        EXPECT_NE(valueOf(full, f.name), f.value) << GetParam().name << "::" << f.name << " kept its default";
    }
}

// The expected listing takes the defaults, except for the kept members, which take their filled
// values. For mFunParameters, Material.AlfaC must be back at 15 while StressState still holds what
// filled() wrote. The check works in both directions, so a clear() that began to reset a kept
// member would fail as well, until the row is changed.
TEST_P(DefaultsTest, ClearRestoresEveryDefault) {
    const FieldList expected =
        expectedAfter(GetParam().defaults(), GetParam().filledListing(), GetParam().keptByClear);
    // The differences come back as text, empty when the listings agree. Comparing that text with
    // "" makes a failure print the fields that differ.
    EXPECT_EQ(fieldDifferences(expected, GetParam().filledThenCleared()), "");
}

// Each function fills an object of its own, so the comparison relies on filled() giving equal
// objects at every call. Random or counted values that carry on between calls would break it. Only
// values are compared here: that a copy does not share storage with its source is the subject of
// CopyTest.
TEST_P(DefaultsTest, CopiesAndMovesKeepEveryValue) {
    const FieldList full = GetParam().filledListing();
    // EXPECT and not ASSERT, so one failing operation does not hide the result of the other three.
    // The added text says which of them failed.
    EXPECT_EQ(fieldDifferences(full, GetParam().copyConstructed()), "") << "copy construction";
    EXPECT_EQ(fieldDifferences(full, GetParam().copyAssigned()), "") << "copy assignment";
    EXPECT_EQ(fieldDifferences(full, GetParam().moveConstructed()), "") << "move construction";
    EXPECT_EQ(fieldDifferences(full, GetParam().moveAssigned()), "") << "move assignment";
}

INSTANTIATE_TEST_SUITE_P(ValueClasses, DefaultsTest, ::testing::ValuesIn(defaultsRows()),
                         [](const ::testing::TestParamInfo<DefaultsRow>& info) { return info.param.name; });

// A reset through a base reference restores the derived class's own defaults as well.
TEST(ResetTest, ResetThroughTheBaseReachesTheDerivedClass) {
    mCantFondCriterion foundation;
    // Both numbers differ from the defaults 14 and 15, so finding those again can only be the work
    // of reset().
    foundation.setFiSup(20);
    foundation.setIntMin(25.0);
    // The limits are empty in a new object, so indexing inserts an entry that reset() then has to
    // remove.
    foundation.CrackLimits[3] = 0.3;
    foundation.ConcreteStressLimits[2] = 150.0;
    foundation.SteelStressLimits[2] = 3600.0;
    // The call goes through the base type on purpose. If reset() were not virtual, or the derived
    // class did not override it, FiSup would stay at 20 and IntMin at 25.
    mCriterionsGroup& base = foundation;
    base.reset();
    EXPECT_EQ(foundation.getFiSup(), 14);
    EXPECT_EQ(foundation.getIntMin(), 15.0);
    // The limits are also listed for mCriterionsGroup, so these checks show that the members of
    // the base are reset along with those of the derived class.
    EXPECT_TRUE(foundation.CrackLimits.empty());
    EXPECT_TRUE(foundation.ConcreteStressLimits.empty());
    EXPECT_TRUE(foundation.SteelStressLimits.empty());
}

TEST(ResetTest, ClearedFennicDataHasNoLayersNoWaterAndNoLineElements) {
    FennicData data = filled<FennicData>();
    // Without these two conditions the checks after clear() would hold for an object that never
    // had layers or line elements.
    ASSERT_FALSE(data.Layers.empty());
    ASSERT_FALSE(data.Wall.LineElements.empty());
    data.clear();
    EXPECT_TRUE(data.Layers.empty());
    // The absence of water is stored as the level 1000000 and not as zero, so a clear() that set
    // the number to zero would fail here.
    EXPECT_EQ(data.getZFalda(), 1000000.0);
    EXPECT_TRUE(data.Wall.LineElements.empty());
}

// The value the data model gives, not the full-precision right angle.
TEST(ResetTest, StirrupAngleIsTheRoundedRightAngle) {
    const verSezRett section;
    // Compared as numbers and not through the listing: a right angle in full precision,
    // 1.5707963268, rounds to the same six decimals and would give the same text.
    EXPECT_EQ(section.getAlpha(), 1.570796);
    // The two values differ by about 0.0000003. This line fails if the default is ever replaced by
    // a computed right angle, which would slightly change the results that depend on it.
    EXPECT_NE(section.getAlpha(), std::acos(-1.0) / 2.0);
}

} // namespace
