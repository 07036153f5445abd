#include "framework/scene/interaction/iBaseSnap.h"

KESTRUM_REGISTER(iBaseSnap)

iBaseSnap::iBaseSnap() = default;
iBaseSnap::~iBaseSnap() = default;
