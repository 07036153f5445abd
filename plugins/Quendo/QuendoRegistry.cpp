// The registration records of the plug-in's forty classes, all in this one file and in this
// order (the order of static initialisation across files is not fixed). Every class has class
// version 1 and a default-constructing factory; the stream functions are the classes' own.
// The rows of classes that are not part of the plug-in yet are kept in place as comments, with
// the static objects that follow them.

#include "plugins/Quendo/mAsseSelectorWidget.h"
#include "plugins/Quendo/mCarichiExceptionBlock.h"
#include "plugins/Quendo/mCarichiRendererOptionWidget.h"
#include "plugins/Quendo/mCaricoGroup3DRenderer.h"
#include "plugins/Quendo/mCaricoRenderers.h"
#include "plugins/Quendo/mLoadConditionRMaskManager.h"
#include "plugins/Quendo/mQuendoLoads.h"
#include "plugins/Quendo/mQuendoToolPanels.h"
#include "plugins/Quendo/mQuendoTools.h"
#include "plugins/Quendo/mQuendoScaleSettings.h"

/*  1 */ KESTRUM_REGISTER(mCarichiExceptionBlock)
/*  2 */ KESTRUM_REGISTER(mCarichiRendererOptionWidget)
/*  3 */ KESTRUM_REGISTER(mCaricoGroup3DRenderer)
//    (its state, the shown load conditions, the settings-notifier map and the arrow head, are
//    function-local statics of the class)
/*  4 */ KESTRUM_REGISTER(mCaricoLineareGroup)
/*  5 */ KESTRUM_REGISTER(mCaricoLineareGroup2DRenderer)
/*  6 */ KESTRUM_REGISTER(mCaricoLineareGroup3DRenderer)
/*  7 */ KESTRUM_REGISTER(mCaricoNastriformeBaseGroup2DRenderer)
/*  8 */ KESTRUM_REGISTER(mCaricoNastriformeBaseGroup3DRenderer)
/*  9 */ KESTRUM_REGISTER(mCaricoNastriformeGroup)
/* 10 */ KESTRUM_REGISTER(mCaricoPuntiformeGroup)
/* 11 */ KESTRUM_REGISTER(mCaricoPuntiformeGroup2DRenderer)
/* 12 */ KESTRUM_REGISTER(mCaricoPuntiformeGroup3DRenderer)
/* 13 */ KESTRUM_REGISTER(mCaricoUniformeGroup)
/* 14 */ KESTRUM_REGISTER(mCoppiaConcentrataGroup)
/* 15 */ KESTRUM_REGISTER(mCoppiaConcentrataGroup2DRenderer)
/* 16 */ KESTRUM_REGISTER(mCoppiaConcentrataGroup3DRenderer)
/* 17 */ KESTRUM_REGISTER(mCoppiaDistribuitaGroup)
/* 18 */ KESTRUM_REGISTER(mCoppiaDistribuitaGroup2DRenderer)
/* 19 */ KESTRUM_REGISTER(mCoppiaDistribuitaGroup3DRenderer)
/* 20 */ KESTRUM_REGISTER(mCreaCaricoApplicatoIA)
/* 21 */ KESTRUM_REGISTER(mCreaCaricoApplicatoIACBItem)
/* 22 */ KESTRUM_REGISTER(mCreaCaricoLineareIA)
/* 23 */ KESTRUM_REGISTER(mCreaCaricoLineareIACBItem)
/* 24 */ KESTRUM_REGISTER(mCreaCaricoNastriformeIA)
/* 25 */ KESTRUM_REGISTER(mCreaCaricoNastriformeIACBItem)
/* 26 */ KESTRUM_REGISTER(mCreaCaricoPuntiformeIA)
/* 27 */ KESTRUM_REGISTER(mCreaCaricoPuntiformeIACBItem)
/* 28 */ KESTRUM_REGISTER(mCreaCaricoUniformeIA)
/* 29 */ KESTRUM_REGISTER(mCreaCaricoUniformeIACBItem)
/* 30 */ KESTRUM_REGISTER(mCreaCoppiaConcentrataIA)
/* 31 */ KESTRUM_REGISTER(mCreaCoppiaConcentrataIACBItem)
/* 32 */ KESTRUM_REGISTER(mCreaCoppiaDistribuitaIA)
/* 33 */ KESTRUM_REGISTER(mCreaCoppiaDistribuitaIACBItem)
/* 34 */ KESTRUM_REGISTER(mPropertyEditorItemAsseSelector)
// The render-mask manager.
static mLoadConditionRMaskManager& quendoMaskManager = mLoadConditionRMaskManager::instance();
/* 35 */ KORRIN_REGISTER(doubleQuendo_scalauniformiloads)
static const quendo::StaticScaleSetting<doubleQuendo_scalauniformiloads> quendoUniformScale;
/* 36 */ KORRIN_REGISTER(doubleQuendo_scalanastriformiloads)
static const quendo::StaticScaleSetting<doubleQuendo_scalanastriformiloads> quendoStripScale;
/* 37 */ KORRIN_REGISTER(doubleQuendo_scalalineariloads)
static const quendo::StaticScaleSetting<doubleQuendo_scalalineariloads> quendoLinearScale;
/* 38 */ KORRIN_REGISTER(doubleQuendo_scalapuntiformiloads)
static const quendo::StaticScaleSetting<doubleQuendo_scalapuntiformiloads> quendoPointScale;
/* 39 */ KORRIN_REGISTER(doubleQuendo_scalacoppiedistribuiteloads)
static const quendo::StaticScaleSetting<doubleQuendo_scalacoppiedistribuiteloads> quendoDistributedCoupleScale;
/* 40 */ KORRIN_REGISTER(doubleQuendo_scalacoppieconcentrateloads)
static const quendo::StaticScaleSetting<doubleQuendo_scalacoppieconcentrateloads> quendoConcentratedCoupleScale;
