// The registration records of every class of the family's user-interface library.

#include "platform/ferrow/ui/m2DBaseRenderer.h"
#include "platform/ferrow/ui/m3DBaseRenderer.h"
#include "platform/ferrow/ui/mInfoRenderer.h"
#include "platform/ferrow/ui/mKarvoLayersManager.h"

KESTRUM_REGISTER(m3DBaseRenderer)
KESTRUM_REGISTER(m2DBaseRenderer)
KESTRUM_REGISTER(mInfoRenderer)
KESTRUM_REGISTER(mInfoRendererCallBack)
KESTRUM_REGISTER(mKarvoLayersManager)
