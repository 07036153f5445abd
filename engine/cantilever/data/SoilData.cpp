/*
 * Marks unset soil values with -1 and tests whether a soil is complete, so a new or reset soil is
 * invalid until all its numeric values are set.
 */
#include "engine/cantilever/data/SoilData.h"

mSoilProperty::mSoilProperty() {
    mSoilProperty::reset();
}

void mSoilProperty::reset() {
    m_Density = false;
    m_Fi = m_C = m_Adhesion = m_Delta = m_Gamma = m_GammaSat = m_OCR = m_Poisson = m_E = m_Eed = m_G = -1.0;
}

bool mSoilProperty::getIsvalid() const {
    for (double v :
         {m_Fi, m_C, m_Adhesion, m_Delta, m_Gamma, m_GammaSat, m_OCR, m_Poisson, m_E, m_Eed, m_G}) {
        // Written as a negation so that NaN is rejected as well as negatives; zero passes.
        if (!(v >= 0.0)) {
            return false;
        }
    }
    // The loop has excluded negatives, so Poisson lies in 0 to 0.5, both ends accepted.
    return m_Poisson <= 0.5;
}

mSoilLayProperty::mSoilLayProperty() {
    mSoilLayProperty::reset();
}

void mSoilLayProperty::reset() {
    Soil.reset();
    m_Z = m_H = m_Angle = 0.0;
}

mBoundLayProperty::mBoundLayProperty() {
    mBoundLayProperty::reset();
}

void mBoundLayProperty::reset() {
    Boundary.clear();
    Polygons.clear();
    Soil.reset();
    m_Quota = m_Angle = 0.0;
}
