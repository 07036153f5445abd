/*
 * Returns the solver's result records to their blank state, at construction and on reuse. Each
 * constructor runs its own class's reset, so a new record and a reset one agree, except for
 * mStrVerify, whose reset touches just a flag. Derived thrust records empty their own lists and
 * then call the base reset, while composite records pass the reset on to their members.
 */
#include "engine/cantilever/data/ActionResults.h"

mSollDiagrams::mSollDiagrams() {
    // Naming the class fixes which version runs. A virtual call made here would not reach a
    // derived override either, so each derived constructor calls its own reset.
    mSollDiagrams::reset();
}

void mSollDiagrams::reset() {
    StartPoint.zeros();
    EndPoint.zeros();
    Abscissae.clear();
    N.clear();
    V.clear();
    M.clear();
}

pushResultsBase::pushResultsBase() {
    pushResultsBase::reset();
}

void pushResultsBase::reset() {
    Name.clear();
    mSollDiagrams::reset();
}

pushResultsLay::pushResultsLay() {
    pushResultsLay::reset();
}

void pushResultsLay::reset() {
    Resultant.zeros();
    ApplPoint.zeros();
    Pressures.clear();
}

pushResults::pushResults() {
    pushResults::reset();
}

void pushResults::reset() {
    Pressures.clear();
    Layers.clear();
    // Continues through pushResultsBase to mSollDiagrams; without it Abscissae would keep stations
    // that the emptied Pressures no longer match.
    pushResultsBase::reset();
}

pLoadResults::pLoadResults() {
    pLoadResults::reset();
}

void pLoadResults::reset() {
    Positions.clear();
    Depths.clear();
    // Drops the dimensions as well; zeros() would keep the old rows and columns beside empty
    // Depths and Positions.
    SubLoadMatrix.reset();
    SubLoadLays.clear();
    pushResultsBase::reset();
}

mResultsCond::mResultsCond() {
    mResultsCond::reset();
}

void mResultsCond::reset() {
    Name.clear();
    UniformResults.clear();
    StripResults.clear();
    LineResults.clear();
    PointResults.clear();
    m_CondID = 0;
}

mResultsComm::mResultsComm() {
    mResultsComm::reset();
}

void mResultsComm::reset() {
    Resultant.zeros();
    Weight.zeros();
    WeightPoint.zeros();
    SoilWeights.clear();
    SoilWeightPoints.clear();
    Depths.clear();
    Diagrams.reset();
    SoilPush.reset();
    WaterPush.reset();
    SeismWaterPush.reset();
    CondResults.clear();
    m_M = 0.0;
    m_Theta = 0.0;
}

mPressFond::mPressFond() {
    mPressFond::reset();
}

void mPressFond::reset() {
    Diagram.reset();
    m_Br = m_Pvalle = m_Pmonte = m_Pmean = 0.0;
    m_IsEquilib = true;
    m_IsParalyze = true;
}

mCantStemDiagrams::mCantStemDiagrams() {
    mCantStemDiagrams::reset();
}

void mCantStemDiagrams::reset() {
    Actions.reset();
    Abscissae.clear();
    N.clear();
    M.clear();
    V.clear();
    StartPoint.zeros();
    EndPoint.zeros();
    m_IsExecute = false;
}

mCantFondDiagrams::mCantFondDiagrams() {
    mCantFondDiagrams::reset();
}

void mCantFondDiagrams::reset() {
    SoilLoads.clear();
    SoilPress.clear();
    PileActions.clear();
    PilePositions.clear();
    Abscissae.clear();
    N.clear();
    V.clear();
    M.clear();
    StartPoint.zeros();
    EndPoint.zeros();
}

mFondDiagrams::mFondDiagrams() {
    mFondDiagrams::reset();
}

void mFondDiagrams::reset() {
    Actions.reset();
    PressFond.reset();
    Heel.reset();
    Tip.reset();
    m_IsExecute = false;
}

mStrVerify::mStrVerify() {
    mStrVerify::reset();
}

void mStrVerify::reset() {
    m_IsExecute = false;
}

// Needed to discard old diagrams: after reset() alone they stay readable although m_IsExecute is
// false.
void mStrVerify::clear() {
    reset();
    StemDiagrams.reset();
    FondDiagrams.reset();
}

mEnvelopediagrams::mEnvelopediagrams() {
    mEnvelopediagrams::reset();
}

void mEnvelopediagrams::reset() {
    Abscissae.clear();
    NMax.clear();
    MMax.clear();
    VMax.clear();
    NMin.clear();
    MMin.clear();
    VMin.clear();
    StartPoint.zeros();
    EndPoint.zeros();
}

mEnvelopeGroup::mEnvelopeGroup() {
    mEnvelopeGroup::reset();
}

void mEnvelopeGroup::reset() {
    Stem.reset();
    Heel.reset();
    Tip.reset();
    m_IsExecute = false;
}
