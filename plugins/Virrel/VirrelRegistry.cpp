// The registration records of the plug-in's classes, all in this one file and in this order
// (the order of static initialisation across files is not fixed). Each record gives the class
// name, the parent class name, the class version and a default-constructing factory; none of
// the classes stores anything in project files. The rows of the results tools, which are not
// part of the plug-in yet, are kept in place as comments.

#include "plugins/Virrel/pCalcCommands.h"
#include "plugins/Virrel/pCalcControlBarItem.h"
#include "plugins/Virrel/pCalculationsLayer.h"
#include "plugins/Virrel/pCalculationsView.h"

/*  1 */ KESTRUM_REGISTER(pCalcControlBarItem)
/*  2 */ KESTRUM_REGISTER(pCalculateIA)
/*  3 */ KESTRUM_REGISTER(pCalculationsLayer)
/*  4 */ KESTRUM_REGISTER(pCalculationsView)
//  5 pDiagrammiIA (pRisultatiBaseIA): result diagrams and tables
//  6 pDiagrammiIACBItem (iOCControlBarItem): its panel
/*  7 */ KESTRUM_REGISTER(pRemoveCalcResultsIA)
//  8 pRisultatiBaseIA (iInteractor): the base of the results tools
//  9 pRisultatiVerificheIA (iInteractor): the check-results tool
// 10 pRisultatiVerificheIACBItem (iOCControlBarItem): its panel
// 11 pSetReinforcementIA (pRisultatiBaseIA): the reinforcement drawing
// 12 pSetReinforcementIACBItem (iOCControlBarItem): its panel
