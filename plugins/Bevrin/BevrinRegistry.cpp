// The registration records of the plug-in's twelve classes, all in this one file and in this
// order (the order of static initialisation across files is not fixed). Every class has class
// version 1 and a default-constructing factory; none writes anything into project files.

#include "plugins/Bevrin/pAnchorRenderers.h"
#include "plugins/Bevrin/pConstraintRenderers.h"
#include "plugins/Bevrin/pConstraintTools.h"
#include "plugins/Bevrin/pCreateAnchorGroupIA.h"
#include "plugins/Bevrin/pCreateAnchorGroupIACBItem.h"

/*  1 */ KESTRUM_REGISTER(pAnchorGroup2DRenderer)
/*  2 */ KESTRUM_REGISTER(pAnchorGroup3DRenderer)
/*  3 */ KESTRUM_REGISTER(pConstraintGroup2DRenderer)
/*  4 */ KESTRUM_REGISTER(pConstraintGroup3DRenderer)
/*  5 */ KESTRUM_REGISTER(pCreateAnchorGroupIA)
/*  6 */ KESTRUM_REGISTER(pCreateAnchorGroupIACBItem)
/*  7 */ KESTRUM_REGISTER(pCreateConstraintGroupIA)
/*  8 */ KESTRUM_REGISTER(pCreateConstraintGroupIACBItem)
/*  9 */ KESTRUM_REGISTER(pCreateSpringGroupIA)
/* 10 */ KESTRUM_REGISTER(pCreateSpringGroupIACBItem)
/* 11 */ KESTRUM_REGISTER(pSpringGroup2DRenderer)
/* 12 */ KESTRUM_REGISTER(pSpringGroup3DRenderer)
