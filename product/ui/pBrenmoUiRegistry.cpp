// The registration records of the product's user-interface classes: the product's UI mode and
// the property items of the anchor's choosers and of the combination table.

#include "product/ui/pAnchorSelectors.h"
#include "product/ui/pOndrelUI.h"
#include "product/ui/pPropertyEditorItemCombinationSet.h"

KESTRUM_REGISTER(pOndrelUI)
KESTRUM_REGISTER(pPropertyEditorItempAnchorCriterionsSelector)
KESTRUM_REGISTER(pPropertyEditorItempAnchorMaterialsSelector)
KESTRUM_REGISTER(pPropertyEditorItemCombinationSet)
