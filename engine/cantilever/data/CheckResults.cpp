/*
 * Gives the result records of the geotechnical checks their "no result" state and hands out the
 * typed source of a slip-circle piece. Constructors and reset() share one set of defaults. Most
 * records reset their nested data too, but overturning and displacement keep theirs in reset() and
 * drop it only in clear().
 */
#include "engine/cantilever/data/CheckResults.h"

mOverturnVerify::mOverturnVerify() {
    mOverturnVerify::reset();
}

void mOverturnVerify::reset() {
    m_Mr = m_Ms = 0.0;
    m_SF = 1000000.0;
    m_IsExecute = false;
}

// Use this rather than reset() when the stored actions must go too; reset() alone allows the
// scalars to be recomputed against the same Actions.
void mOverturnVerify::clear() {
    reset();
    Actions.reset();
}

mSlidingVerify::mSlidingVerify() {
    mSlidingVerify::reset();
}

void mSlidingVerify::reset() {
    Actions.reset();
    LocalForce.zeros();
    PassivePush.reset();
    m_IsExecute = m_IsActivePassPush = false;
    m_ISS = m_RS = 0.0;
    m_SF = 1000000.0;
}

mQlimSurfVerify::mQlimSurfVerify() {
    mQlimSurfVerify::reset();
}

void mQlimSurfVerify::reset() {
    Actions.reset();
    PressFond.reset();
    SurfData.reset();
    m_SF = 1000000.0;
    m_IsExecute = false;
}

mFilePileVerify::mFilePileVerify() {
    mFilePileVerify::reset();
}

void mFilePileVerify::reset() {
    VData.reset();
    HData.reset();
    // Bar counts start at 1, not 0. The row has no IsExecute flag, so SF at 1000000.0 is its only
    // sign that no result is stored.
    m_Nt = m_Ntmin = 1;
    m_SF = 1000000.0;
    m_PosRispG = m_R = m_Rd = 0.0;
}

mQlimPileVerify::mQlimPileVerify() {
    mQlimPileVerify::reset();
}

void mQlimPileVerify::reset() {
    Actions.reset();
    PileRows.clear();
    m_IsExecute = false;
    m_SF = 1000000.0;
}

mClipData::mClipData() {
    mClipData::reset();
}

void mClipData::reset() {
    Element = nullptr;
    IsWall = IsLoaded = IsUnderWater = false;
    Width = BaseLength = Area = 0.0;
    BasePoint.zeros();
    Centroid.zeros();
    Polygon.clear();
    PieceWeight = LeverArm = Phi = Cohesion = Alpha = PorePressure = 0.0;
    UniformLoad = StripLoad = LineLoad = PointLoad = 0.0;
}

const mWallProperty* mClipData::getWall() const {
    // The cast from void* checks nothing, so IsWall and Element must be set together. After
    // reset() both getters return null: this one because IsWall is false, getLayer() because
    // Element is null.
    return IsWall ? static_cast<const mWallProperty*>(Element) : nullptr;
}

const mBoundLayProperty* mClipData::getLayer() const {
    return IsWall ? nullptr : static_cast<const mBoundLayProperty*>(Element);
}

mSlopeVerify::mSlopeVerify() {
    mSlopeVerify::reset();
}

void mSlopeVerify::reset() {
    Centre.zeros();
    CentreSF.clear();
    CentreRadius.clear();
    Slices.clear();
    CirclePoints.clear();
    // The three per-centre moment lists run parallel to CentreSF and are emptied with it.
    CentreMstab.clear();
    CentreMdestab.clear();
    CentreVrdPile.clear();
    m_IsExecute = false;
    m_SF = 1000000.0;
    m_Rmin = 0.0;
    // 0 is also a valid centre index, so it means something only once CentreSF has entries.
    m_Ngmin = 0;
    m_VrdPile = m_Mstab = m_Mdestab = 0.0;
}

mDispVerify::mDispVerify() {
    mDispVerify::reset();
}

void mDispVerify::reset() {
    DispW.zeros();
    DispS.zeros();
    m_Theta = 0.0;
    m_IsExecute = false;
    m_SF = 1000000.0;
}

void mDispVerify::clear() {
    reset();
    Actions.reset();
    PressFond.reset();
}
