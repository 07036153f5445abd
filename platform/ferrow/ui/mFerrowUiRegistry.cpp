// The registration records of every class of the family's user-interface library, then the
// library's load-time work. Within this one file static objects are made in order, so the work
// runs after the registrations.

#include "platform/ferrow/ui/m2DBaseRenderer.h"
#include "platform/ferrow/ui/m3DBaseRenderer.h"
#include "platform/ferrow/ui/mCreaCaricoIA.h"
#include "platform/ferrow/ui/mCreaCaricoIACBItem.h"
#include "platform/ferrow/ui/mInfoRenderer.h"
#include "platform/ferrow/ui/mKarvoLayersManager.h"
#include "platform/ferrow/ui/mKarvoMainUI.h"
#include "platform/ferrow/ui/mPropertyEditorCaricoGroupCb.h"
#include "platform/ferrow/ui/mSectionCatalogueItems.h"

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

namespace {

// When the library is loaded: the family's text domain.
struct FerrowUiLoad {
    FerrowUiLoad() { iBindLocale("Karvo"); }
};

const FerrowUiLoad ferrowUiLoad;

} // namespace
