/*
 * Sets the starting values of the service-check records. Each constructor runs its own class's
 * reset, so new and reset records agree in the fields that reset covers. Records that hold other
 * records reset only their own scalars, and nested values need separate calls.
 */
#include "engine/cantilever/data/ServiceData.h"

mGeometryProperty::mGeometryProperty() {
    mGeometryProperty::reset();
}

void mGeometryProperty::reset() {
    m_B = m_H = m_C = m_Fieq = m_Spacing = m_As = m_Beta = m_AsTesa = 0.0;
}

mStresses::mStresses() {
    mStresses::reset();
}

void mStresses::reset() {
    m_N = m_M = 0.0;
}

// Scales both actions together, so the eccentricity M/N is kept for a nonzero factor and N: N 100
// and M 50 with factor 1.5 become 150 and 75.
void mStresses::amplify(double factor) {
    m_N *= factor;
    m_M *= factor;
}

mStressState::mStressState() {
    mStressState::reset();
}

void mStressState::reset() {
    m_SigmaC_sup = m_SigmaC_inf = m_SigmaS_sup = m_SigmaS_inf = m_EpsS_sup = m_EpsS_inf = m_Yn = 0.0;
}

mConcreteProperty::mConcreteProperty() {
    mConcreteProperty::reset();
}

void mConcreteProperty::reset() {
    m_Rck = m_Fck = m_Fcd = m_Ecm = m_Ect = m_Fcm = m_Fctm = m_Fctk = m_Fctd = 0.0;
    m_Fcfm = m_Fcteff = m_Fbk = m_Fbd = 0.0;
    m_EC2 = 0.002;
    m_ECU = 0.0035;
    m_ALFACC = 0.85;
    m_GammaC = 1.5;
    m_Eta = 1.0;
}

mSteelProperty::mSteelProperty() {
    mSteelProperty::reset();
}

void mSteelProperty::reset() {
    m_Fyk = m_Fyd = m_Es = 0.0;
    m_EUK = 0.0675;
    m_K = 1.0;
    m_GammaS = 0.0;
}

mMaterialProperty::mMaterialProperty() {
    Concrete.reset();
    Steel.reset();
    mMaterialProperty::reset();
}

// A reused material therefore keeps its strengths after this call; use clear() to drop them too.
void mMaterialProperty::reset() {
    m_AlfaC = 15.0;
}

void mMaterialProperty::clear() {
    reset();
    Concrete.reset();
    Steel.reset();
}

mStressLimitationSet::mStressLimitationSet() {
    mStressLimitationSet::reset();
}

void mStressLimitationSet::reset() {
    m_K1 = 0.6;
    m_K2 = 0.45;
    m_K3 = 0.8;
    m_Reduction = 1.0;
}

mStressLimitation::mStressLimitation() {
    mStressLimitation::reset();
}

void mStressLimitation::reset() {
    m_SigmaC_lim = m_SigmaS_lim = 0.0;
}

mCrackControlData::mCrackControlData() {
    mCrackControlData::reset();
}

void mCrackControlData::reset() {
    m_TypeComb = 0;
    m_Kt = 0.6;
    m_K1 = 0.8;
}

mFunParameters::mFunParameters() {
    Stresses.reset();
    StressState.reset();
    Geometry.reset();
    // Uses clear() because reset() would restore AlfaC alone and pass over Concrete and Steel.
    Material.clear();
    mFunParameters::reset();
}

void mFunParameters::reset() {
    // Neither value depends on the member records, so these must be set again whenever Stresses
    // change.
    m_Check = -1;
    m_Cracked = true;
}
