/*
 * Turns value objects into flat lists of text pairs, so that tests can compare objects of many
 * classes with one generic routine. A single class list, expanded through a macro, declares the
 * addFields and fillAll overloads, and the templates fieldsOf and filled select an overload from
 * the type they are given. A reset, for instance, can be tested by listing a default object and a
 * filled one, running the reset on the filled object, and passing its new listing to
 * fieldDifferences together with the one expectedAfter builds from the first two.
 */
#pragma once
// Test-side listing of every member of the solver's value classes, as name and printed value,
// nested members and list entries included ("Wall.Material.Sweight", "Layers[1].Soil.Fi",
// "Wall.LineElements{2}[0].Start"). Two objects compare whole through their listings, so a member
// that a reset, a copy or a record forgets shows up by name. A list or map prints its size under
// its own name, then its entries. Doubles print in their shortest exact form.
//
// fillAll gives every member of an object a distinct value that differs from its default (bools
// flipped, lists of two entries), starting from a default object.

#include "engine/cantilever/data/ActionResults.h"
#include "engine/cantilever/data/CheckResults.h"
#include "engine/cantilever/data/FennicInput.h"
#include "engine/cantilever/data/FennicResults.h"
#include "engine/cantilever/data/ServiceResults.h"
#include "engine/cantilever/data/WorkingData.h"

#include <string>
#include <vector>

namespace fennic::testing {

// One line of a listing. Both parts are owned strings and refer to nothing in the listed object,
// so a listing taken before an operation still shows the old state after the object has changed or
// gone.
struct Field {
    // The path from the listed object down to the member. fieldDifferences, valueOf and
    // expectedAfter all find entries by it, so a change in how names are spelled also breaks the
    // names written out in tests.
    std::string name;
    // Numbers are held as text, so two of them match only when they print alike; there is no
    // tolerance for rounding.
    std::string value;
    // Compares name, then value, as exact strings. The vector's own == relies on it, so two whole
    // listings are equal only if they have the same length and the same entries in the same order.
    bool operator==(const Field&) const = default;
};
using FieldList = std::vector<Field>;

// The one place where a class is registered: X is applied to each name in turn, and the macro
// stays defined so that an including source can expand the list again with its own X. Every line
// but the last must end in a backslash, so a class added at the end needs one put on the line
// before it. Lines are joined before comments are removed, so a // comment between the entries
// would swallow the rest of the list.
#define FENNIC_TEST_CLASSES(X)                                                                               \
    X(FennicData)                                                                                            \
    X(mWallProperty)                                                                                         \
    X(mTooth)                                                                                                \
    X(mLineElement)                                                                                          \
    X(mSoilProperty)                                                                                         \
    X(mSoilLayProperty)                                                                                      \
    X(mBoundLayProperty)                                                                                     \
    X(mCalcoloProperty)                                                                                      \
    X(mCentersGrid)                                                                                          \
    X(mloadPropertyBase)                                                                                     \
    X(uLoadProperty)                                                                                         \
    X(nLoadProperty)                                                                                         \
    X(linLoadProperty)                                                                                       \
    X(pLoadProperty)                                                                                         \
    X(cLoadProperty)                                                                                         \
    X(mLoadConditionCoeff)                                                                                   \
    X(mLoadCondition)                                                                                        \
    X(mPartialFacSoilPar)                                                                                    \
    X(mSpettro)                                                                                              \
    X(mCombFramework)                                                                                        \
    X(mCriterionsGroup)                                                                                      \
    X(mCriterionsWall)                                                                                       \
    X(mCantElevCriterion)                                                                                    \
    X(mCantFondCriterion)                                                                                    \
    X(mCriterionsPile)                                                                                       \
    X(mFilePile)                                                                                             \
    X(mMatProperty)                                                                                          \
    X(mPile)                                                                                                 \
    X(mReinforcementSetData)                                                                                 \
    X(LayProperty)                                                                                           \
    X(dataPileGroup)                                                                                         \
    X(mCriterionPile)                                                                                        \
    X(qlvpiledata)                                                                                           \
    X(qlhpiledata)                                                                                           \
    X(qlsCoeffGroup)                                                                                         \
    X(qlsurfdata)                                                                                            \
    X(verDataGroup)                                                                                          \
    X(verSezRett)                                                                                            \
    X(verSezCirc)                                                                                            \
    X(mGeometryProperty)                                                                                     \
    X(mStresses)                                                                                             \
    X(mStressState)                                                                                          \
    X(mConcreteProperty)                                                                                     \
    X(mSteelProperty)                                                                                        \
    X(mMaterialProperty)                                                                                     \
    X(mStressLimitationSet)                                                                                  \
    X(mStressLimitation)                                                                                     \
    X(mCrackControlData)                                                                                     \
    X(mFunParameters)                                                                                        \
    X(mClippedLay)                                                                                           \
    X(mDataCalc)                                                                                             \
    X(mSollDiagrams)                                                                                         \
    X(pushResultsBase)                                                                                       \
    X(pushResultsLay)                                                                                        \
    X(pushResults)                                                                                           \
    X(pLoadResults)                                                                                          \
    X(mResultsCond)                                                                                          \
    X(mResultsComm)                                                                                          \
    X(mPressFond)                                                                                            \
    X(mCantStemDiagrams)                                                                                     \
    X(mCantFondDiagrams)                                                                                     \
    X(mFondDiagrams)                                                                                         \
    X(mStrVerify)                                                                                            \
    X(mEnvelopediagrams)                                                                                     \
    X(mEnvelopeGroup)                                                                                        \
    X(mOverturnVerify)                                                                                       \
    X(mSlidingVerify)                                                                                        \
    X(mQlimSurfVerify)                                                                                       \
    X(mFilePileVerify)                                                                                       \
    X(mQlimPileVerify)                                                                                       \
    X(mClipData)                                                                                             \
    X(mSlopeVerify)                                                                                          \
    X(mDispVerify)                                                                                           \
    X(mCrackStateControl)                                                                                    \
    X(mCrackControlResults)                                                                                  \
    X(mCrackResults)                                                                                         \
    X(mStemCrackVerify)                                                                                      \
    X(mFondCrackVerify)                                                                                      \
    X(mCrackVerify)                                                                                          \
    X(mStressLimResults)                                                                                     \
    X(mStemStressLimVerify)                                                                                  \
    X(mFondStressLimVerify)                                                                                  \
    X(mStressLimVerify)                                                                                      \
    X(mSectionCaVerify)                                                                                      \
    X(mCantStemReinf)                                                                                        \
    X(mCantFondReinf)                                                                                        \
    X(mFondReinf)                                                                                            \
    X(mReinforcements)                                                                                       \
    X(mCombResults)                                                                                          \
    X(mResults)

// Distinct values for fillAll: each call gives a new one.
struct Filler {
    // Shared by all the kinds of value below, and moved on by one with each draw. Starting from 0,
    // the calls d, i, s, p, d give 100.25, 101, "s2", the point (103.25, 103.75) and 104.25.
    // Passing the same Filler by reference through nested objects keeps their values distinct too;
    // a fresh one would start again at 100.25.
    int next = 0;
    // The quarter keeps doubles apart from the whole numbers of i(), and it would be lost if the
    // value passed through an int on its way. Quarters are exact in binary, so no rounding blurs
    // two neighbouring draws.
    double d() { return 100.25 + next++; }
    // Draws from the same counter as d(), so an int and a double taken from one Filler differ in
    // their whole part as well.
    int i() { return 100 + next++; }
    std::string s() { return "s" + std::to_string(next++); }
    // Uses one step of the counter for both coordinates. They differ from each other, so swapped
    // coordinates show up in a comparison.
    arma::vec2 p() {
        // Drawn once and kept, because a second call of d() would move the counter again. The half
        // added to it ends in .75, which d() never returns, so the second coordinate cannot equal
        // a later draw.
        const double x = d();
        return arma::vec2{x, x + 0.5};
    }
};

// Declares the pair of overloads for one class. The closing semicolon is part of the macro because
// the class list puts no separator between its entries.
#define FENNIC_DECLARE_FIELDS(T)                                                                             \
    void addFields(FieldList& list, const std::string& prefix, const T& object);                             \
    void fillAll(T& object, Filler& filler);
// Yields two declarations per class, such as addFields and fillAll for mTooth; each needs a
// definition in a source file once it is called. Overloads are chosen by static type, so an object
// of a class that publicly derives from a listed one, but is not listed itself, would bind to the
// base overload and its own members would be left out without an error.
FENNIC_TEST_CLASSES(FENNIC_DECLARE_FIELDS)
#undef FENNIC_DECLARE_FIELDS

template <class T> FieldList fieldsOf(const T& object) {
    // addFields takes the list by reference, so each call of fieldsOf starts with an empty one of
    // its own and listings of different objects do not mix.
    FieldList list;
    // The empty prefix marks the outermost object: its members carry no path in front, which is
    // the form that top-level names such as "Actions" take in expectedAfter.
    addFields(list, "", object);
    return list;
}

// T cannot be deduced, so callers name it, as in filled<mTooth>(). It must be default
// constructible, and copyable or movable to be returned.
template <class T> T filled() {
    // A new object each time, because fillAll flips bools from their present state: a second pass
    // over the same object would turn them back to their defaults.
    T object;
    // A new counter as well, so the values drawn begin at the same point in each call and two
    // filled objects of one class can serve as expected and actual.
    Filler filler;
    fillAll(object, filler);
    return object;
}

// The names whose values differ, or that only one listing has, one a line ("" when none).
std::string fieldDifferences(const FieldList& expected, const FieldList& actual);
// The value of one field, or "<absent>".
std::string valueOf(const FieldList& list, const std::string& name);
// The listing an operation that resets some members and keeps others should leave: the entries of
// the kept members ("Actions", or nested: "CrackState.Domain") from the filled listing, every
// other entry from the default one.
FieldList expectedAfter(const FieldList& defaults, const FieldList& filled,
                        const std::vector<std::string>& kept);
// The number of distinct top-level member names (the part before the first '.', '[' or '{').
std::size_t topLevelCount(const FieldList& list);

} // namespace fennic::testing
