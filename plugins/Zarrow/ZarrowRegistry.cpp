// The registration records of the plug-in's five classes, all in this one file and in this
// order. Every class has class version 1 and a default-constructing factory; none of them is
// ever stored, so none has stream functions.

#include "plugins/Zarrow/iClipBoxTools.h"
#include "plugins/Zarrow/iMakeBoxFrom1PointIACBItem.h"

/* 1 */ KESTRUM_REGISTER(iActivateBoxIA)
/* 2 */ KESTRUM_REGISTER(iResetClipBoxIA)
/* 3 */ KESTRUM_REGISTER(iMakeBoxFrom1PointIA)
/* 4 */ KESTRUM_REGISTER(iMakeBoxFrom2PointsIA)
/* 5 */ KESTRUM_REGISTER(iMakeBoxFrom1PointIACBItem)
