// The registration records of the plug-in's thirty classes, all in this one file and in this
// order (the order of static initialisation across files is not fixed). Every class has class
// version 1 and a default-constructing factory; the stream functions are the classes' own.

#include "plugins/Lorvin/mFillLayerGroup.h"
#include "plugins/Lorvin/mGroundwaterGroup.h"
#include "plugins/Lorvin/mGroundwaterGroupCallback.h"
#include "plugins/Lorvin/mSelectorLayerWidget.h"
#include "plugins/Lorvin/mStratigrafiaExceptionBlock.h"
#include "plugins/Lorvin/mStratigrafiaGroupCallback.h"
#include "plugins/Lorvin/mStratigrafiaMonteGroup.h"
#include "plugins/Lorvin/mStratigrafiaValleGroup.h"
#include "plugins/Lorvin/mStratigrafiaValleGroupCallback.h"
#include "plugins/Lorvin/mStratigraphyPanels.h"
#include "plugins/Lorvin/mStratigraphyTools.h"
#include "plugins/Lorvin/mStratoPerPuntiGroup.h"
#include "plugins/Lorvin/mStratoPropertyItems.h"
#include "plugins/Lorvin/mStratoRenderers.h"
#include "plugins/Lorvin/mStratoRettilineoGroup.h"

/*  1 */ KESTRUM_REGISTER(mCreateGroundwaterIA)
/*  2 */ KESTRUM_REGISTER(mCreateGroundwaterIACBItem)
/*  3 */ KESTRUM_REGISTER(mCreateStratMonteIA)
/*  4 */ KESTRUM_REGISTER(mCreateStratMonteIACBItem)
/*  5 */ KESTRUM_REGISTER(mCreateStratValleIA)
/*  6 */ KESTRUM_REGISTER(mCreateStratValleIACBItem)
/*  7 */ KESTRUM_REGISTER(mCreateStratoIA)
/*  8 */ KESTRUM_REGISTER(mCreateStratoIACBItem)
/*  9 */ KESTRUM_REGISTER(mFillLayerGroup)
/* 10 */ KESTRUM_REGISTER(mGroundwaterGroup)
/* 11 */ KESTRUM_REGISTER(mGroundwaterGroup2DRenderer)
/* 12 */ KESTRUM_REGISTER(mGroundwaterGroup3DRenderer)
/* 13 */ KESTRUM_REGISTER(mGroundwaterGroupCallback)
/* 14 */ KESTRUM_REGISTER(mPropEditItemLayersDataArray)
/* 15 */ KESTRUM_REGISTER(mPropEditItemLinearLayersDataArray)
/* 16 */ KESTRUM_REGISTER(mPropEditorStratoBaseGCb)
/* 17 */ KESTRUM_REGISTER(mPropEditorStratoPerPuntiGCb)
/* 18 */ KESTRUM_REGISTER(mPropertyEditorProfiloItem)
/* 19 */ KESTRUM_REGISTER(mSelectorLayerWidget)
/* 20 */ KESTRUM_REGISTER(mStratigrafiaExceptionBlock)
/* 21 */ KESTRUM_REGISTER(mStratigrafiaGroupCallback)
/* 22 */ KESTRUM_REGISTER(mStratigrafiaMonteGroup)
/* 23 */ KESTRUM_REGISTER(mStratigrafiaValleGroup)
/* 24 */ KESTRUM_REGISTER(mStratigrafiaValleGroupCallback)
/* 25 */ KESTRUM_REGISTER(mStratoGroup2DRenderer)
/* 26 */ KESTRUM_REGISTER(mStratoGroup3DRenderer)
/* 27 */ KESTRUM_REGISTER(mStratoGroupCBItem)
/* 28 */ KESTRUM_REGISTER(mStratoPerPuntiGroup)
/* 29 */ KESTRUM_REGISTER(mStratoRettilineoGroup)
/* 30 */ KESTRUM_REGISTER(mTerrenoInfoRendererCB)
