#pragma once
// Every input class of the cantilever-wall solver.

#include "engine/cantilever/data/CapacityData.h"
#include "engine/cantilever/data/FennicData.h"
#include "engine/cantilever/data/LoadData.h"
#include "engine/cantilever/data/SectionData.h"
#include "engine/cantilever/data/ServiceData.h"
