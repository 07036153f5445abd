/*
 * Returns the crack and stress-limit results to their starting state at two depths. The virtual
 * reset restores a class's own scalars, while clear goes on into nested records and section lists.
 * Clearing a whole check runs down through its stem and foundation parts, so a caller reusing a
 * result should choose clear.
 */
#include "engine/cantilever/data/ServiceResults.h"

mCrackStateControl::mCrackStateControl() {
    mCrackStateControl::reset();
}

void mCrackStateControl::reset() {
    m_IsCracked = false;
    m_SF = 0.0;
}

// A Domain filled earlier survives this, so refill it before reading it with the new SF.
void mCrackStateControl::clear() {
    Stresses.reset();
    reset();
}

mCrackControlResults::mCrackControlResults() {
    mCrackControlResults::reset();
}

void mCrackControlResults::reset() {
    m_Asmin = m_Em = m_Srmax = m_Wk = 0.0;
}

void mCrackControlResults::clear() {
    reset();
    StressState.reset();
    // These two calls have the same effect as CrackState.clear().
    CrackState.Stresses.reset();
    CrackState.reset();
}

mCrackResults::mCrackResults() {
    mCrackResults::reset();
}

void mCrackResults::reset() {
    m_X = m_Sf = 0.0;
}

void mCrackResults::clear() {
    reset();
    Geometry.reset();
    Stresses.reset();
    // Needs clear(), since Control.reset() would leave the old stresses and cracking state behind.
    Control.clear();
}

mStemCrackVerify::mStemCrackVerify() {
    mStemCrackVerify::reset();
}

void mStemCrackVerify::reset() {
    m_IsExecute = false;
    m_Wmax = 0.0;
}

void mStemCrackVerify::clear() {
    reset();
    // Destroys the elements, so their Domain polylines go too, unlike when an element is cleared
    // in place.
    Sections.clear();
}

mFondCrackVerify::mFondCrackVerify() {
    mFondCrackVerify::reset();
}

void mFondCrackVerify::reset() {
    m_IsExecute = false;
    m_Wmax = m_Sigmat = 0.0;
}

void mFondCrackVerify::clear() {
    reset();
    HeelSections.clear();
    TipSections.clear();
}

mCrackVerify::mCrackVerify() {
    mCrackVerify::reset();
}

// There are no scalars of its own to restore; calling reset() on a used check leaves its results
// in place.
void mCrackVerify::reset() {}

void mCrackVerify::clear() {
    reset();
    StrVerify.clear();
    Stem.clear();
    Fond.clear();
}

mStressLimResults::mStressLimResults() {
    mStressLimResults::reset();
}

void mStressLimResults::reset() {
    m_X = 0.0;
    // Starts high, unlike the crack check's 0.0, so an unchecked section does not read as failing.
    m_Sf = 1000.0;
}

void mStressLimResults::clear() {
    reset();
    Geometry.reset();
    Stresses.reset();
    StressState.reset();
    CrackState.clear();
}

mStemStressLimVerify::mStemStressLimVerify() {
    mStemStressLimVerify::reset();
}

void mStemStressLimVerify::reset() {
    m_IsExecute = false;
}

void mStemStressLimVerify::clear() {
    reset();
    Sections.clear();
    // Limits belong to the part and not to a section, so emptying the list does not touch them.
    Limits.reset();
}

mFondStressLimVerify::mFondStressLimVerify() {
    mFondStressLimVerify::reset();
}

void mFondStressLimVerify::reset() {
    m_IsExecute = false;
}

void mFondStressLimVerify::clear() {
    reset();
    HeelSections.clear();
    TipSections.clear();
    Limits.reset();
}

mStressLimVerify::mStressLimVerify() {
    mStressLimVerify::reset();
}

void mStressLimVerify::reset() {}

void mStressLimVerify::clear() {
    reset();
    StrVerify.clear();
    Stem.clear();
    Fond.clear();
}
