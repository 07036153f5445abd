#!/bin/sh
# The value classes of the solver carry the library's export macro: the default constructor of
# each, its vtable where it has one, and the member functions defined in the library are in the
# dynamic symbol table (nm -D --defined-only).
# Usage: check-fennic-exports.sh <libFennic.so>
set -u
lib=${1:?usage: check-fennic-exports.sh <libFennic.so>}
symbols=$(nm -D --defined-only -C "$lib" | sed 's/^[0-9a-f]* [A-Za-z] //') || exit 2
status=0
present() {
    printf '%s\n' "$symbols" | grep -qxF "$1" || { echo "FAIL: $lib does not export $1"; status=1; }
}
for class in FennicData mWallProperty mTooth mLineElement mSoilProperty mSoilLayProperty \
    mBoundLayProperty mCalcoloProperty mCentersGrid mloadPropertyBase uLoadProperty nLoadProperty \
    linLoadProperty pLoadProperty cLoadProperty mLoadConditionCoeff mLoadCondition \
    mPartialFacSoilPar mSpettro mCombFramework mCriterionsGroup mCriterionsWall mCantElevCriterion \
    mCantFondCriterion mCriterionsPile mFilePile mMatProperty mPile mReinforcementSetData \
    LayProperty dataPileGroup mCriterionPile qlvpiledata qlhpiledata qlsCoeffGroup qlsurfdata \
    mGeometryProperty mStresses mStressState mConcreteProperty mSteelProperty mMaterialProperty \
    mStressLimitationSet mStressLimitation mCrackControlData mFunParameters mClippedLay mDataCalc \
    mSollDiagrams pushResultsBase pushResultsLay pushResults pLoadResults mResultsCond mResultsComm \
    mPressFond mCantStemDiagrams mCantFondDiagrams mFondDiagrams mStrVerify mEnvelopediagrams mEnvelopeGroup \
    mOverturnVerify mSlidingVerify mQlimSurfVerify mFilePileVerify mQlimPileVerify mClipData mSlopeVerify \
    mDispVerify mCrackStateControl mCrackControlResults mCrackResults mStemCrackVerify mFondCrackVerify \
    mCrackVerify mStressLimResults mStemStressLimVerify mFondStressLimVerify mStressLimVerify \
    mSectionCaVerify mCantStemReinf mCantFondReinf mFondReinf mReinforcements mCombResults mResults; do
    present "$class::$class()"
    present "$class::reset()"
    present "vtable for $class"
done
for class in verDataGroup verSezRett verSezCirc; do
    present "$class::$class()"
done
present "FennicData::callStatusCallback(mStatusType, std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&, std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> > const&, bool) const"
present "qlhpiledata::getBtypeString[abi:cxx11](int)"
present "mCombFramework::getIsvalid() const"
[ $status -eq 0 ] && echo "every value class exported"
exit $status
