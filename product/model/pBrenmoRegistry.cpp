// The registration records of every class of the library, then the library's load-time work.
// Within this one file static objects are made in order, so the work runs after the
// registrations (every registry is a function-local static, so no other order matters).

#include "product/model/pAnchorCriterionGroup.h"
#include "product/model/pAnchorGroup.h"
#include "product/model/pAnchorMaterialGroup.h"
#include "product/model/pAppliedConstraintGroup.h"
#include "product/model/pCalcScenarioGroup.h"
#include "product/model/pCalculationGroup.h"
#include "product/model/pConstraintBaseGroup.h"
#include "product/model/pConstraintGroup.h"
#include "product/model/pNTSpectrumGroup.h"
#include "product/model/pSheetPilingGroup.h"
#include "product/model/pSpringGroup.h"
#include "product/model/pVeskCriterionClsBaseGroup.h"
#include "product/model/pVeskCriterionClsCircularGroup.h"
#include "product/model/pVeskCriterionClsRectangularGroup.h"
#include "product/model/pVeskReinforcementSetBaseGroup.h"

#include "translation/Lingwe.h"

KESTRUM_REGISTER(pAppliedConstraintGroup)
KESTRUM_REGISTER(pCalcScenarioECGroup)
KESTRUM_REGISTER(pCalcScenarioGroup)
KESTRUM_REGISTER(pCalcScenarioNTGroup)
KESTRUM_REGISTER(pCalculationGroup)
KESTRUM_REGISTER(pConstraintBaseGroup)
KESTRUM_REGISTER(pConstraintGroup)
KESTRUM_REGISTER(pNTSpectrumGroup)
KESTRUM_REGISTER(pSheetPilingGroup)
KESTRUM_REGISTER(pSpringGroup)
KESTRUM_REGISTER(pVeskCriterionClsBaseGroup)
KESTRUM_REGISTER(pVeskCriterionClsCircularGroup)
KESTRUM_REGISTER(pVeskCriterionClsRectangularGroup)
KESTRUM_REGISTER(pVeskReinforcementSetBaseGroup)
KESTRUM_REGISTER(pAnchorCriterionGroup)
KESTRUM_REGISTER(pAnchorGroup)
KESTRUM_REGISTER(pAnchorMaterialGroup)

namespace {

// When the library is loaded: the product's text domain.
struct BrenmoLoad {
    BrenmoLoad() { iBindLocale("Vesk"); }
};

const BrenmoLoad brenmoLoad;

} // namespace
