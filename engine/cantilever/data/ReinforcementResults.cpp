/*
 * Returns the reinforcement results to their empty state, from single section checks up to the
 * record holding stem and foundation. Resetting the outer record cascades through the inner ones,
 * so one call clears the whole tree.
 */
#include "engine/cantilever/data/ReinforcementResults.h"

mSectionCaVerify::mSectionCaVerify() {
    mSectionCaVerify::reset();
}

void mSectionCaVerify::reset() {
    m_Base = m_Altezza = m_Copriferro = m_X = m_Muplus = m_Muneg = m_Nd = m_Mdplus = m_Mdneg = 0.0;
    m_NAxisplus = m_NAxisneg = 0.0;
    m_SfPlus = m_SfNeg = 1000.0;
}

mCantStemReinf::mCantStemReinf() {
    mCantStemReinf::reset();
}

void mCantStemReinf::reset() {
    Sections.clear();
    Point1.zeros();
    Point2.zeros();
    Point3.zeros();
    Point4.zeros();
    m_FibaseMonte = m_FibaseValle = m_Fimonc = 0;
    // Both safety factors start at 0.0 here, but at 1000000.0 in the foundation records: unfilled,
    // a stem reads as very low and a foundation as very high.
    m_LnMonc = m_Intbase = m_Intmonc = m_SFmiddle = m_SFjoint = 0.0;
    m_IsExecute = false;
}

mCantFondReinf::mCantFondReinf() {
    mCantFondReinf::reset();
}

void mCantFondReinf::reset() {
    Sections.clear();
    Point1.zeros();
    Point2.zeros();
    Point3.zeros();
    Point4.zeros();
    m_Inter = 0.0;
    m_SF = 1000000.0;
}

mFondReinf::mFondReinf() {
    mFondReinf::reset();
}

void mFondReinf::reset() {
    Heel.reset();
    Tip.reset();
    m_FiSup = m_FiInf = 0;
    m_SF = 1000000.0;
    m_Inter = 0.0;
    m_IsExecute = false;
}

mReinforcements::mReinforcements() {
    mReinforcements::reset();
}

void mReinforcements::reset() {
    Stem.reset();
    Foundation.reset();
    m_IsCdExecute = m_IsVerExecute = false;
}
