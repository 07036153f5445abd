// The registration records of every class of the library, then the library's load-time work.
// Within this one file static objects are made in order, so the work runs after the
// registrations (every registry is a function-local static, so no other order matters).

#include "family/model/mCalcBaseGroup.h"
#include "family/model/mCaricoApplicatoGroup.h"
#include "family/model/mCaricoGroup.h"
#include "family/model/mCaricoLineareBaseGroup.h"
#include "family/model/mCaricoNastriformeBaseGroup.h"
#include "family/model/mCalcScenarioBaseGroup.h"
#include "family/model/mCenterGridGroup.h"
#include "family/model/mCoppiaBaseGroup.h"
#include "family/model/mCriterionGroup.h"
#include "family/model/mGeometricVolumeGroup.h"
#include "family/model/mGroundwaterBaseGroup.h"
#include "family/model/mLoadConditionGroup.h"
#include "family/model/mLoadConstraintBaseGroup.h"
#include "family/model/mMaterialGroup.h"
#include "family/model/mPileRowsGroup.h"
#include "family/model/mProjectGroup.h"
#include "family/model/mPilesCriterionGroup.h"
#include "family/model/mReinforcementSetBaseGroup.h"
#include "family/model/mRetainingStructureGroup.h"
#include "family/model/mSectionGroup.h"
#include "family/model/mSpettroBaseGroup.h"
#include "family/model/mSpettroECBaseGroup.h"
#include "family/model/mSpettroGroup.h"
#include "family/model/mSpettroNTC2018Group.h"
#include "family/model/mStratigrafiaGroup.h"
#include "family/model/mStratoBaseGroup.h"
#include "family/model/mStratoTerrenoGroup.h"
#include "family/model/mTerrenoGroup.h"
#include "family/model/mWallGroup.h"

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
