// The registration records of every class of the library, then the library's load-time work.
// Within this one file static objects are made in order, so the work runs after the
// registrations (every registry is a function-local static, so no other order matters).

#include "platform/ferrow/mCalcBaseGroup.h"
#include "platform/ferrow/mCaricoApplicatoGroup.h"
#include "platform/ferrow/mCaricoGroup.h"
#include "platform/ferrow/mCaricoLineareBaseGroup.h"
#include "platform/ferrow/mCaricoNastriformeBaseGroup.h"
#include "platform/ferrow/mCalcScenarioBaseGroup.h"
#include "platform/ferrow/mCenterGridGroup.h"
#include "platform/ferrow/mCoppiaBaseGroup.h"
#include "platform/ferrow/mCriterionGroup.h"
#include "platform/ferrow/mGeometricVolumeGroup.h"
#include "platform/ferrow/mGroundwaterBaseGroup.h"
#include "platform/ferrow/mLoadConditionGroup.h"
#include "platform/ferrow/mLoadConstraintBaseGroup.h"
#include "platform/ferrow/mMaterialGroup.h"
#include "platform/ferrow/mPileRowsGroup.h"
#include "platform/ferrow/mProjectGroup.h"
#include "platform/ferrow/mPilesCriterionGroup.h"
#include "platform/ferrow/mReinforcementSetBaseGroup.h"
#include "platform/ferrow/mRetainingStructureGroup.h"
#include "platform/ferrow/mSectionGroup.h"
#include "platform/ferrow/mSpettroBaseGroup.h"
#include "platform/ferrow/mSpettroECBaseGroup.h"
#include "platform/ferrow/mSpettroGroup.h"
#include "platform/ferrow/mSpettroNTC2018Group.h"
#include "platform/ferrow/mStratigrafiaGroup.h"
#include "platform/ferrow/mStratoBaseGroup.h"
#include "platform/ferrow/mStratoTerrenoGroup.h"
#include "platform/ferrow/mTerrenoGroup.h"
#include "platform/ferrow/mWallGroup.h"

#include "translation/Lingwe.h"

KESTRUM_REGISTER(mRetainingStructureGroup)
KESTRUM_REGISTER(mMaterialGroup)
KESTRUM_REGISTER(mIsotropicMaterialGroup)
KESTRUM_REGISTER(mCriterionGroup)
KESTRUM_REGISTER(mPilesCriterionGroup)
KESTRUM_REGISTER(mSpettroBaseGroup)
KESTRUM_REGISTER(mSpettroECBaseGroup)
KESTRUM_REGISTER(mSpettroGroup)
KESTRUM_REGISTER(mSpettroNTC2018Group)
KESTRUM_REGISTER(mReinforcementSetBaseGroup)
KESTRUM_REGISTER(mCalcScenarioBaseGroup)
KESTRUM_REGISTER(mCalcBaseGroup)
KESTRUM_REGISTER(mCenterGridGroup)
KESTRUM_REGISTER(mLoadConditionGroup)
KESTRUM_REGISTER(mTerrenoGroup)
KESTRUM_REGISTER(mGeometricVolumeGroup)
KESTRUM_REGISTER(mStratoBaseGroup)
KESTRUM_REGISTER(mStratoTerrenoGroup)
KESTRUM_REGISTER(mGroundwaterBaseGroup)
KESTRUM_REGISTER(mStratigrafiaGroup)
KESTRUM_REGISTER(mWallGroup)
KESTRUM_REGISTER(mPileRowsGroup)
KESTRUM_REGISTER(mLoadConstraintBaseGroup)
KESTRUM_REGISTER(mCaricoGroup)
KESTRUM_REGISTER(mCaricoApplicatoGroup)
KESTRUM_REGISTER(mCaricoLineareBaseGroup)
KESTRUM_REGISTER(mCaricoNastriformeBaseGroup)
KESTRUM_REGISTER(mCoppiaBaseGroup)
KESTRUM_REGISTER(mCaricoLineareBaseGroupCallback)
KESTRUM_REGISTER(mSectionGroup)
KESTRUM_REGISTER(mRectangularSectionGroup)
KESTRUM_REGISTER(mCircularSectionGroup)
KESTRUM_REGISTER(mProjectGroup)

namespace {

// When the library is loaded: the family's text domain, then the texts of the spectrum's site row
// (the registry applies them when the property is registered).
struct FerrowLoad {
    FerrowLoad() {
        iBindLocale("Karvo");
        Kestrum::setPropertyInfo("mSpettroBaseGroup", "sito", iTranslate("Sito"),
                                 iTranslate("Azione sismica"),
                                 iTranslate("Il sito per cui e' fatto lo spettro"), "", "");
    }
};

const FerrowLoad ferrowLoad;

} // namespace
