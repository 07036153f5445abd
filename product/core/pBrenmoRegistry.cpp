// The registration records of every class of the library, then the library's load-time work.
// Within this one file static objects are made in order, so the work runs after the
// registrations (every registry is a function-local static, so no other order matters).

#include "product/core/pAnchorCriterionGroup.h"
#include "product/core/pAnchorGroup.h"
#include "product/core/pAnchorMaterialGroup.h"
#include "product/core/pAnchorSelectors.h"
#include "product/core/pPropertyEditorItemCombinationSet.h"
#include "product/core/pAppliedConstraintGroup.h"
#include "product/core/pCalcScenarioGroup.h"
#include "product/core/pCalculationGroup.h"
#include "product/core/pConstraintBaseGroup.h"
#include "product/core/pConstraintGroup.h"
#include "product/core/pNTSpectrumGroup.h"
#include "product/core/pOndrelUI.h"
#include "product/core/pSheetPilingGroup.h"
#include "product/core/pSpringGroup.h"
#include "product/core/pVeskCriterionClsBaseGroup.h"
#include "product/core/pVeskCriterionClsCircularGroup.h"
#include "product/core/pVeskCriterionClsRectangularGroup.h"
#include "product/core/pVeskReinforcementSetBaseGroup.h"

#include "translation/Lingwe.h"

KESTRUM_REGISTER(pAppliedConstraintGroup)
KESTRUM_REGISTER(pCalcScenarioECGroup)
KESTRUM_REGISTER(pCalcScenarioGroup)
KESTRUM_REGISTER(pCalcScenarioNTGroup)
KESTRUM_REGISTER(pCalculationGroup)
KESTRUM_REGISTER(pConstraintBaseGroup)
KESTRUM_REGISTER(pConstraintGroup)
KESTRUM_REGISTER(pNTSpectrumGroup)
KESTRUM_REGISTER(pOndrelUI)
KESTRUM_REGISTER(pSheetPilingGroup)
KESTRUM_REGISTER(pSpringGroup)
KESTRUM_REGISTER(pVeskCriterionClsBaseGroup)
KESTRUM_REGISTER(pVeskCriterionClsCircularGroup)
KESTRUM_REGISTER(pVeskCriterionClsRectangularGroup)
KESTRUM_REGISTER(pVeskReinforcementSetBaseGroup)
KESTRUM_REGISTER(pAnchorCriterionGroup)
KESTRUM_REGISTER(pAnchorGroup)
KESTRUM_REGISTER(pAnchorMaterialGroup)
KESTRUM_REGISTER(pPropertyEditorItempAnchorCriterionsSelector)
KESTRUM_REGISTER(pPropertyEditorItempAnchorMaterialsSelector)
KESTRUM_REGISTER(pPropertyEditorItemCombinationSet)

namespace {

// When the library is loaded: the product's text domain.
struct BrenmoLoad {
    BrenmoLoad() { iBindLocale("Vesk"); }
};

const BrenmoLoad brenmoLoad;

} // namespace
