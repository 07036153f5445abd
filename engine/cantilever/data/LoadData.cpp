/*
 * Sets the defaults of loads, conditions, partial factors and combinations, and tests whether the
 * factor records have been filled in. Factors start at -1.0, so a fresh record fails its own test
 * until a value of zero or more is set. A combination asks its soil factors and load-factor pairs
 * first, then its own numbers. These tests change nothing and just return the answer.
 */
#include "engine/cantilever/data/LoadData.h"

mloadPropertyBase::mloadPropertyBase() {
    // The qualified call names this class's version: while a base is being constructed, an
    // override in a derived class is not reached. That is why each derived load calls its own
    // reset() again in its constructor.
    mloadPropertyBase::reset();
}

void mloadPropertyBase::reset() {
    Name.clear();
    m_Id = m_Asse = 0;
    m_Posizione = m_X = m_Y = 0.0;
}

uLoadProperty::uLoadProperty() {
    uLoadProperty::reset();
}

void uLoadProperty::reset() {
    m_Q = 0.0;
    // The base part has to be reset explicitly, since an override replaces the base version.
    // Without this call, clear() would leave the old name, identifier and position in place.
    mloadPropertyBase::reset();
}

nLoadProperty::nLoadProperty() {
    nLoadProperty::reset();
}

void nLoadProperty::reset() {
    m_Q0 = m_Q1 = m_Ext = 0.0;
    mloadPropertyBase::reset();
}

linLoadProperty::linLoadProperty() {
    linLoadProperty::reset();
}

void linLoadProperty::reset() {
    m_Qx = m_Qy = 0.0;
    mloadPropertyBase::reset();
}

pLoadProperty::pLoadProperty() {
    pLoadProperty::reset();
}

void pLoadProperty::reset() {
    m_Fx = m_Fy = 0.0;
    mloadPropertyBase::reset();
}

cLoadProperty::cLoadProperty() {
    cLoadProperty::reset();
}

void cLoadProperty::reset() {
    m_M = 0.0;
    mloadPropertyBase::reset();
}

mLoadConditionCoeff::mLoadConditionCoeff() {
    mLoadConditionCoeff::reset();
}

void mLoadConditionCoeff::reset() {
    m_Fav = m_UnFav = -1.0;
}

bool mLoadConditionCoeff::getIsvalid() const {
    return m_Fav >= 0.0 && m_UnFav >= 0.0;
}

mLoadCondition::mLoadCondition() {
    mLoadCondition::reset();
}

void mLoadCondition::reset() {
    Name.clear();
    UniformLoads.clear();
    StripLoads.clear();
    LineLoads.clear();
    PointLoads.clear();
    WallPointLoads.clear();
    WallLineLoads.clear();
    WallPointCouples.clear();
    WallLineCouples.clear();
    Coefficients.reset();
    m_Inertialeffects = true;
}

bool mLoadCondition::getIsvalid() const {
    // WallLineLoads and the two couple lists are not tested, so they may be empty in a valid
    // condition.
    return !Name.empty() && !UniformLoads.empty() && !StripLoads.empty() && !LineLoads.empty() &&
           !PointLoads.empty() && !WallPointLoads.empty() && Coefficients.getIsvalid();
}

mPartialFacSoilPar::mPartialFacSoilPar() {
    mPartialFacSoilPar::reset();
}

void mPartialFacSoilPar::reset() {
    m_CoeffActionGEO = m_CoeffResistanceGEO = -1.0;
}

bool mPartialFacSoilPar::getIsvalid() const {
    return m_CoeffActionGEO >= 0.0 && m_CoeffResistanceGEO >= 0.0;
}

mSpettro::mSpettro() {
    mSpettro::reset();
}

void mSpettro::reset() {
    m_NameSpettro.clear();
    m_Kv = m_Kh = m_Amax = 0.0;
    // An amplification of 1.0 is neutral. With these defaults the seismic test fails on the empty
    // name alone, as the zeros and 1.0 pass it.
    m_St = 1.0;
}

bool mSpettro::getIsvalid(bool seismic) const {
    if (!seismic) {
        return true;
    }
    return !m_NameSpettro.empty() && m_Kv >= 0.0 && m_Kh >= 0.0 && m_St >= 0.0 && m_Amax >= 0.0;
}

mCombFramework::mCombFramework() {
    mCombFramework::reset();
}

void mCombFramework::reset() {
    FactorPhi.reset();
    FactorC.reset();
    FactorCu.reset();
    FactorGamma.reset();
    CoeffStructural.reset();
    CoeffGeotechnical.reset();
    Conditions.clear();
    Spettro.reset();
    m_Name.clear();
    // Zero also makes getSismica() answer false, whatever m_Sismica holds.
    m_TypeComb = 0;
    m_Sismica = false;
    m_Strutturale = m_Ribaltamento = m_Scorrimento = m_CaricoLimite = m_StabilitaGlobale = false;
    m_Tensioniesercizio = m_Fessurazione = m_Spostamenti = false;
    m_FS = m_R0 = m_R1 = m_R2 = m_R3 = m_R4 = -1.0;
    m_GammaB = m_GammaS = m_GammaST = m_GammaT = -1.0;
}

bool mCombFramework::getIsvalid() const {
    if (m_Name.empty()) {
        return false;
    }
    for (const mPartialFacSoilPar* f : {&FactorPhi, &FactorC, &FactorCu, &FactorGamma}) {
        if (!f->getIsvalid()) {
            return false;
        }
    }
    if (!CoeffStructural.getIsvalid() || !CoeffGeotechnical.getIsvalid()) {
        return false;
    }
    for (double v : {m_FS, m_R0, m_R1, m_R2, m_R3, m_R4, m_GammaB, m_GammaS, m_GammaST, m_GammaT}) {
        // Written as a negated comparison so that NaN is refused too; v < 0.0 would let it
        // through. Thus -1.0 and NaN fail, while 0.0 passes.
        if (!(v >= 0.0)) {
            return false;
        }
    }
    return true;
}
