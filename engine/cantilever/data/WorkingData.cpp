/*
 * Puts the working records of a thrust section into their empty state, with each constructor
 * calling its class's own reset so both routes give the same values.
 */
#include "engine/cantilever/data/WorkingData.h"

mClippedLay::mClippedLay() {
    mClippedLay::reset();
}

void mClippedLay::reset() {
    LayerId = 0;
    IsUnderWater = false;
    Area = 0.0;
    Polygon.clear();
    Centroid.zeros();
}

mDataCalc::mDataCalc() {
    mDataCalc::reset();
}

void mDataCalc::reset() {
    PushTop.zeros();
    Heel.zeros();
    Profile.clear();
    ProfileSlopes.clear();
    ProfileIntercepts.clear();
    PushInclination.clear();
    ClippedLayers.clear();
    m_ZFalda = m_FifondEq = m_AfondEq = m_Theta = 0.0;
}
