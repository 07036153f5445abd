// The registration records of every class of the family's user-interface library, then the
// library's load-time work. Within this one file static objects are made in order, so the work
// runs after the registrations.

#include "family/ui/combinations/mPropertyEditorItemSetCombinazioni.h"
#include "family/ui/m2DBaseRenderer.h"
#include "family/ui/m3DBaseRenderer.h"
#include "family/ui/mCreaCaricoIA.h"
#include "family/ui/mCreaCaricoIACBItem.h"
#include "family/ui/mInfoRenderer.h"
#include "family/ui/mKarvoLayersManager.h"
#include "family/ui/mKarvoMainUI.h"
#include "family/ui/mPropertyEditorCaricoGroupCb.h"
#include "family/ui/mSectionCatalogueItems.h"

#include "framework/gui/widgets/iPropertyEditor.h"
#include "translation/Lingwe.h"

KESTRUM_REGISTER(m3DBaseRenderer)
KESTRUM_REGISTER(m2DBaseRenderer)
KESTRUM_REGISTER(mInfoRenderer)
KESTRUM_REGISTER(mInfoRendererCallBack)
KESTRUM_REGISTER(mKarvoLayersManager)
KESTRUM_REGISTER(mKarvoMainUI)
KESTRUM_REGISTER(mCreaCaricoIA)
KESTRUM_REGISTER(mCreaCaricoIACBItem)
KESTRUM_REGISTER(mPropertyEditorCaricoGroupCb)
KESTRUM_REGISTER(mPropertyEditorItemRecalculate)
KESTRUM_REGISTER(mPropertyEditorSectionGroupCb)
KESTRUM_REGISTER(mPropertyEditorCriterionGCb)
KESTRUM_REGISTER(mPropertyEditorItemSetCombinazioni)

namespace {

// When the library is loaded: the family's text domain.
struct FerrowUiLoad {
    FerrowUiLoad() { iBindLocale("Karvo"); }
};

const FerrowUiLoad ferrowUiLoad;

// The family's combination sets are edited in the property grid by their own item.
const bool kCombinazioniBound = iPropertyEditor::registerPropertyItemClass(
    "mCombinazioniCarico", "mPropertyEditorItemSetCombinazioni", nullptr);

} // namespace
