// The registration records of the plug-in's eleven classes, all in this one file and in this
// order (the order of static initialisation across files is not fixed). Each record gives the
// class name, the parent class name, the class version, a default-constructing factory and the
// class's own stream functions (none for all but the wall).

#include "plugins/Tolvar/pCreatePileSheetPilingIA.h"
#include "plugins/Tolvar/pCreatePileSheetPilingIACBItem.h"
#include "plugins/Tolvar/pPileSPCalcExceptionBlock.h"
#include "plugins/Tolvar/pPileSPExceptionBlock.h"
#include "plugins/Tolvar/pPileSheetPilingGroup.h"
#include "plugins/Tolvar/pPileSheetPilingGroupRenderers.h"
#include "plugins/Tolvar/pRelazioneCalcoloIA.h"
#include "plugins/Tolvar/pRelazioneCalcoloIACBItem.h"
#include "plugins/Tolvar/pSoilSpringIntervalWidget.h"

/*  1 */ KESTRUM_REGISTER(pCreatePileSheetPilingIA)
/*  2 */ KESTRUM_REGISTER(pCreatePileSheetPilingIACBItem)
/*  3 */ KESTRUM_REGISTER(pPileSPBaseExceptionBlock)
/*  4 */ KESTRUM_REGISTER(pPileSPCalcExceptionBlock)
/*  5 */ KESTRUM_REGISTER(pPileSPExceptionBlock)
/*  6 */ KESTRUM_REGISTER(pPileSheetPilingGroup)
/*  7 */ KESTRUM_REGISTER(pPileSheetPilingGroup2DRenderer)
/*  8 */ KESTRUM_REGISTER(pPileSheetPilingGroup3DRenderer)
/*  9 */ KESTRUM_REGISTER(pPropertyEditorItempSpringIntervalDataArray)
/* 10 */ KESTRUM_REGISTER(pRelazioneCalcoloIA)
/* 11 */ KESTRUM_REGISTER(pRelazioneCalcoloIACBItem)
