// The registration records of the plug-in's four classes, all in this one file and in this
// order. Every class has class version 1 and a default-constructing factory; none writes
// anything into project files.

#include "plugins/Pimbo/iImagesClasses.h"
#include "plugins/Pimbo/iViewerShotIACBItem.h"

/* 1 */ KESTRUM_REGISTER(iImageViewerDropCb)
/* 2 */ KESTRUM_REGISTER(iImagesView)
/* 3 */ KESTRUM_REGISTER(iPropertyEditorImagesGCb)
/* 4 */ KESTRUM_REGISTER(iViewerShotIACBItem)
