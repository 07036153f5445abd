// The registration records of the plug-in's classes, all in this one file and in this order
// (the order of static initialisation across files is not fixed). Each record gives the class
// name, the parent class name, the class version and a default-constructing factory; none of
// the classes stores anything in project files.

#include "plugins/Virrel/pCalcCommands.h"
#include "plugins/Virrel/pCalcControlBarItem.h"
#include "plugins/Virrel/pCalculationsLayer.h"
#include "plugins/Virrel/pCalculationsView.h"
#include "plugins/Virrel/pDiagrammiIA.h"
#include "plugins/Virrel/pDiagrammiIACBItem.h"
#include "plugins/Virrel/pRisultatiBaseIA.h"
#include "plugins/Virrel/pSetReinforcementIA.h"

/*  1 */ KESTRUM_REGISTER(pCalcControlBarItem)
/*  2 */ KESTRUM_REGISTER(pCalculateIA)
/*  3 */ KESTRUM_REGISTER(pCalculationsLayer)
/*  4 */ KESTRUM_REGISTER(pCalculationsView)
/*  5 */ KESTRUM_REGISTER(pDiagrammiIA)
/*  6 */ KESTRUM_REGISTER(pDiagrammiIACBItem)
/*  7 */ KESTRUM_REGISTER(pRemoveCalcResultsIA)
/*  8 */ KESTRUM_REGISTER(pRisultatiBaseIA)
/*  9 */ KESTRUM_REGISTER(pRisultatiVerificheIA)
/* 10 */ KESTRUM_REGISTER(pRisultatiVerificheIACBItem)
/* 11 */ KESTRUM_REGISTER(pSetReinforcementIA)
/* 12 */ KESTRUM_REGISTER(pSetReinforcementIACBItem)
