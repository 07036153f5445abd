/*
 * Gives the wall, its shear key and its beam elements their starting values, each constructor
 * going through its own class's reset so that a new record and a reset one match.
 */
#include "engine/cantilever/data/WallData.h"

mTooth::mTooth() {
    mTooth::reset();
}

void mTooth::reset() {
    m_HAStooth = false;
    m_Dtooth = m_Htooth = m_Btooth = m_Atooth = 0.0;
}

mLineElement::mLineElement() {
    mLineElement::reset();
}

void mLineElement::reset() {
    Start.zeros();
    End.zeros();
}

mWallProperty::mWallProperty() {
    mWallProperty::reset();
}

void mWallProperty::reset() {
    Name.clear();
    RefPoint.zeros();
    Material.reset();
    Heel.zeros();
    WeightPoint.zeros();
    WallOutline.clear();
    StemOutline.clear();
    StemCriterion.reset();
    FoundationCriterion.reset();
    Tooth.reset();
    Pile.reset();
    LineElements.clear();
    m_TypeWall = 0;
    // With Area and L at 1.0, an unfilled wall's weight Area · L · Sweight equals its Sweight.
    m_Area = 1.0;
    m_Alpha = m_Theta = 0.0;
    m_L = 1.0;
    m_H = 1.0;
    m_Headthick = m_Lheel = m_Ltip = m_HheelInc = m_HheelExt = m_HtipInc = m_HtipExt = m_Gamma = 0.0;
}
